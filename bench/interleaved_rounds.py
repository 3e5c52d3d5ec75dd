#!/usr/bin/env python3
"""Times several commands in interleaved rounds and gives medians of ratios.

Usage: interleaved_rounds.py [--rounds N] [--pin CPU] [--remove FILE]
                             [--empty FOLDER] [--output FILE] [--json FILE]
                             [--label TEXT] [--ignore-failure] NAME=COMMAND...

Each round runs every command in the order given, each once to warm up and
once timed, so that a machine whose speed comes and goes weighs on all of
them alike.  A command is split on blanks and started directly (no shell);
its standard output goes to the --output file, emptied before its clock
starts; standard input and error are /dev/null.  --remove names a file
removed before every run, outside the clock (the import file the last run
wrote); --empty names a folder emptied the same way (the files a loop of
runs wrote, so that each run writes new names).  With --pin the runs are
bound to that one processor.  A run that exits with anything but 0 stops
the rounds, unless --ignore-failure (a --check that lists places exits 1).

Prints, for each command, the median wall time with the range of the
rounds, and beside the first command (the reference, `cat` say) and beside
the second (the build before) the median of the rounds' ratios with their
range: each ratio is taken within one round, so a slow round slows both of
its runs.  The JSON holds every time.
"""
import argparse
import json
import os
import shutil
import statistics
import sys
import time


def run_once(argv, output):
    """The wall time of one run of argv, its standard output to `output`."""
    null = os.open(os.devnull, os.O_RDWR)
    out = os.open(output, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, null, 0),
                                           (os.POSIX_SPAWN_DUP2, out, 1),
                                           (os.POSIX_SPAWN_DUP2, null, 2)])
        _, status = os.waitpid(pid, 0)
        elapsed = time.perf_counter() - start
    finally:
        os.close(null)
        os.close(out)
    return elapsed, os.waitstatus_to_exitcode(status)


def ratio_line(name, times, reference, ref_times):
    ratios = [a / b for a, b in zip(times, ref_times)]
    return (f"  {name} / {reference}: {statistics.median(ratios):.3f} "
            f"({min(ratios):.3f} to {max(ratios):.3f})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("--pin", type=int)
    parser.add_argument("--remove")
    parser.add_argument("--empty")
    parser.add_argument("--output", default=os.devnull)
    parser.add_argument("--json")
    parser.add_argument("--label", default="")
    parser.add_argument("--ignore-failure", action="store_true")
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    if args.pin is not None:
        os.sched_setaffinity(0, {args.pin})
    commands = []
    for text in args.commands:
        name, _, command = text.partition("=")
        argv = command.split()
        if not argv:
            sys.exit(f"no command in {text!r}")
        program = argv[0] if os.sep in argv[0] else shutil.which(argv[0])
        commands.append((name, [os.path.realpath(program)] + argv[1:]))
    times = {name: [] for name, _ in commands}
    for _ in range(args.rounds):
        for name, argv in commands:
            for timed in (False, True):
                if args.remove and os.path.lexists(args.remove):
                    os.unlink(args.remove)
                if args.empty:
                    for entry in os.scandir(args.empty):
                        os.unlink(entry.path)
                elapsed, code = run_once(argv, args.output)
                if code != 0 and not args.ignore_failure:
                    sys.exit(f"{name} exited with {code}: {' '.join(argv)}")
                if timed:
                    times[name].append(elapsed)
    print(args.label)
    for name, _ in commands:
        t = times[name]
        print(f"  {name}: median {statistics.median(t):.4f} s ({min(t):.4f} to {max(t):.4f})")
    names = [name for name, _ in commands]
    for reference in names[:2]:
        for name in names:
            if name != reference and not (reference == names[1] and name == names[0]):
                print(ratio_line(name, times[name], reference, times[reference]))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"label": args.label, "pin": args.pin, "times": times}, f, indent=1)


if __name__ == "__main__":
    main()
