#!/usr/bin/env python3
"""A Markdown table of the figures in one or more results folders of run_all.sh.

Usage: python3 bench/results_table.py FOLDER [FOLDER...]

One column for each folder (named by the folder), one row for each figure:
the ratios to cat from hyperfine's JSON (median of the rounds, with the range
of the rounds' pairs), the medians behind them, the interactive runs, the
instruction counts and peak memory from the folder's text files.
"""
import json
import os
import re
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hyperfine_pair import summary  # noqa: E402

PAIRS = [
    ("skimo-wide", "skimo / cat, wide CC export (68.2 MB)", ("skimo", "cat")),
    ("skimo-wide-pinned", "the same, pinned to one processor", ("skimo", "cat")),
    ("skimo-old", "skimo / cat, old CC export (73.7 MB)", ("skimo", "cat")),
    ("skimo-old-pinned", "the same, pinned", ("skimo", "cat")),
    ("sievo-wide", "sievo / cat, wide Micro Cookbook export (25.2 MB)", ("sievo", "cat")),
    ("sievo-wide-pinned", "the same, pinned", ("sievo", "cat")),
    ("sievo-old", "sievo / cat, old Micro Cookbook export (25.2 MB)", ("sievo", "cat")),
    ("sievo-old-pinned", "the same, pinned", ("sievo", "cat")),
    ("small-files-wide", "400 small wide CC exports: skimo -q loop / cat loop", ("skimo -q", "cat")),
    ("small-files-old", "400 small old CC exports: the same", ("skimo -q", "cat")),
    ("floor-cc", "line_floor / cat, wide CC export (68.2 MB)", ("line_floor", "cat")),
    ("floor-cc-pinned", "the same, pinned", ("line_floor", "cat")),
    ("floor-mcb", "line_floor / cat, wide Micro Cookbook export (25.2 MB)", ("line_floor", "cat")),
    ("floor-mcb-pinned", "the same, pinned", ("line_floor", "cat")),
]


def pair_cell(folder, name, names):
    path = os.path.join(folder, name + ".json")
    if not os.path.exists(path):
        return "", ""
    _, f = summary(path, list(names), name)
    a, b = names
    ratio = "%.2f (%.2f to %.2f)" % (f["ratio"], f["pair_ratios"]["min"], f["pair_ratios"]["max"])
    times = "%.4f / %.4f s" % (f[a]["median"], f[b]["median"])
    return ratio, times


def interactive_cell(folder, data):
    path = os.path.join(folder, "interactive-%s.json" % data)
    if not os.path.exists(path):
        return ""
    d = json.load(open(path))
    i, s = statistics.median(d["interactive"]), statistics.median(d["scripted"])
    return "%.2f (%.4f / %.4f s)" % (i / s, i, s)


def text_lines(folder, name, pattern):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return []
    return [m for m in (re.search(pattern, line) for line in open(path)) if m]


def main():
    folders = sys.argv[1:]
    head = "| figure | " + " | ".join(os.path.basename(os.path.normpath(f)) for f in folders) + " |"
    print(head)
    print("|---" * (len(folders) + 1) + "|")
    for name, label, names in PAIRS:
        cells = [pair_cell(f, name, names) for f in folders]
        print("| %s: ratio of medians (pairs' range) | %s |" % (label, " | ".join(c[0] for c in cells)))
        print("| %s: medians | %s |" % (label.split(":")[0], " | ".join(c[1] for c in cells)))
    for data in ("wide", "old"):
        print("| interactive / scripted sievo, %s 25.2 MB export (medians) | %s |" % (
            data, " | ".join(interactive_cell(f, data) for f in folders)))
    for program, unit in (("skimo", "line"), ("sievo", "record")):
        for data in ("wide", "old"):
            cells = []
            for f in folders:
                found = text_lines(f, "instruction-counts.txt",
                                   r"^%s, %s .*?(\d+) per %s \(main thread (\d+)\)" % (program, data, unit))
                cells.append("%s (main thread %s)" % found[0].groups() if found else "")
            print("| %s instructions per %s, %s data | %s |" % (program, unit, data, " | ".join(cells)))
    for program in ("skimo", "sievo"):
        cells = []
        for f in folders:
            found = text_lines(f, "peak-memory.txt", r"^%s peak memory \(KB\): (.*)" % program)
            if found:
                values = found[0].group(1).split()
                cells.append(", ".join("%s: %.1f MiB" % (values[i], int(values[i + 1]) / 1024)
                                       for i in range(0, len(values) - 1, 2)))
            else:
                cells.append("")
        print("| %s peak memory, wide data | %s |" % (program, " | ".join(cells)))


if __name__ == "__main__":
    main()
