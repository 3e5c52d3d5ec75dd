#!/usr/bin/env python3
"""Times two commands in turns with hyperfine and sums up its JSON.

Usage: hyperfine_pair.py --json FILE --output FILE [--prepare CMD] [--rounds N]
                         [--pin CPU] [--label TEXT] [--ignore-failure]
                         NAME_A CMD_A NAME_B CMD_B

Each command is started directly (hyperfine --shell=none: no shell in the
time), its standard output going to the --output file, which hyperfine opens
afresh (and so empties) before each run starts its clock; standard input and
error are /dev/null.  --prepare runs before every run, outside the clock
(such as removing the import file the last run wrote).  The rounds are
interleaved: round i runs A once to warm up and once timed, then B the same
way, so a machine whose load comes and goes weighs on both alike (hyperfine
on its own would run all of A's runs, then all of B's).  With --pin, hyperfine
and so every run are bound to that one processor (taskset -c CPU).

Prints, for each command, the median of the rounds' wall times with the
lowest, the highest and the middle half (first to third quartile), the median
CPU time (user + system), and the ratio of the medians, with the median and
range of the ratios of the rounds' pairs.  The JSON is hyperfine's own.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys


def quartiles(values):
    ordered = sorted(values)
    if len(ordered) < 4:
        return ordered[0], ordered[-1]
    q = statistics.quantiles(ordered, n=4, method="inclusive")
    return q[0], q[2]


def summary(json_path, names, label):
    """The figures of a JSON that this script had hyperfine write, as text and as a dict."""
    results = json.load(open(json_path))["results"]
    runs = {name: [] for name in names}
    for result in results:
        for wall in result["times"]:
            runs[result["command"]].append((wall, result["user"] + result["system"]))
    lines = ["%s: %d interleaved rounds" % (label, len(runs[names[0]]))]
    figures = {"label": label, "rounds": len(runs[names[0]])}
    for name in names:
        walls = [w for w, _ in runs[name]]
        cpus = [c for _, c in runs[name]]
        q1, q3 = quartiles(walls)
        figures[name] = {"median": statistics.median(walls), "min": min(walls), "max": max(walls),
                         "q1": q1, "q3": q3, "cpu_median": statistics.median(cpus)}
        f = figures[name]
        lines.append("  %-12s median %8.4f s  (min %.4f, max %.4f, middle half %.4f to %.4f)"
                     "  CPU %.4f s" % (name, f["median"], f["min"], f["max"], q1, q3,
                                       f["cpu_median"]))
    a, b = names
    pairs = [wa / wb for (wa, _), (wb, _) in zip(runs[a], runs[b]) if wb > 0]
    ratio = figures[a]["median"] / figures[b]["median"]
    figures["ratio"] = ratio
    figures["pair_ratios"] = {"median": statistics.median(pairs), "min": min(pairs),
                              "max": max(pairs)}
    lines.append("  %s / %s: %.2f (ratio of the medians; the rounds' pairs: median %.2f, "
                 "%.2f to %.2f)" % (a, b, ratio, figures["pair_ratios"]["median"], min(pairs),
                                     max(pairs)))
    return "\n".join(lines), figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--json", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--prepare")
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("--pin")
    parser.add_argument("--label", default="")
    parser.add_argument("--ignore-failure", action="store_true",
                        help="a non-zero exit code is no failure (skimo --check exits 1 "
                             "when it lists a place)")
    parser.add_argument("commands", nargs=4, metavar="NAME_A CMD_A NAME_B CMD_B")
    args = parser.parse_args()
    name_a, cmd_a, name_b, cmd_b = args.commands
    hyperfine = shutil.which("hyperfine")
    if hyperfine is None:
        sys.exit("hyperfine is missing: WITH_BENCH=1 bash scripts/ensure-deps.sh installs it")
    argv = [hyperfine, "--shell=none", "--style=none", "--runs=1", "--warmup=1",
            "--parameter-list", "round", ",".join(str(i) for i in range(1, args.rounds + 1)),
            "--output=" + os.path.abspath(args.output), "--export-json", args.json]
    if args.prepare:
        argv += ["--prepare", args.prepare]
    if args.ignore_failure:
        argv += ["--ignore-failure"]
    # Hyperfine runs the commands in turns for each value of a parameter
    # list, also when the commands do not use it.
    # (a name for every run: a, b, a, b, ...)
    for _ in range(args.rounds):
        argv += ["--command-name", name_a, "--command-name", name_b]
    argv += [cmd_a, cmd_b]
    if args.pin is not None:
        argv = ["taskset", "-c", args.pin] + argv
    subprocess.run(argv, check=True, stdin=subprocess.DEVNULL)
    text, _ = summary(args.json, [name_a, name_b], args.label or "%s beside %s" % (name_a, name_b))
    print(text)


if __name__ == "__main__":
    main()
