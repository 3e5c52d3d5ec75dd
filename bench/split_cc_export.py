#!/usr/bin/env python3
"""Cuts a CC export into COUNT files of LOW to HIGH bytes, at recipe starts.

Usage: split_cc_export.py EXPORT FOLDER COUNT LOW HIGH [SEED]

Each file takes whole recipes (a recipe starts at a line holding "***** "
in columns 5 to 10) until it reaches a size drawn between LOW and HIGH
(K allowed: 2K); a file never ends inside a recipe, so a recipe larger than
HIGH (rare) makes a larger file.  Files are named 000.cc, 001.cc, ...; the export
must hold enough recipes.  Deterministic.
"""
import os
import random
import re
import sys

from wide_ranges import parse_size


def main():
    source, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    low, high = parse_size(sys.argv[4]), parse_size(sys.argv[5])
    rng = random.Random(int(sys.argv[6]) if len(sys.argv) > 6 else 1)
    data = open(source, "rb").read()
    starts = [m.start() + len(m.group(1)) for m in
              re.finditer(rb"(^|\r\n|\n|\r)....\*\*\*\*\* ", data)]
    os.makedirs(folder, exist_ok=True)
    at = 0
    place = 0
    for number in range(count):
        want = rng.randint(low, high)
        end_place = place + 1
        while end_place < len(starts) and starts[end_place] - starts[place] < want:
            end_place += 1
        if (starts[min(end_place, len(starts) - 1)] - starts[place] > high and
                end_place - 1 > place and starts[end_place - 1] - starts[place] >= low):
            end_place -= 1  # one recipe fewer keeps it within LOW to HIGH
        if end_place >= len(starts):
            sys.exit("%s holds too few recipes for %d files" % (source, count))
        at, end = starts[place], starts[end_place]
        with open(os.path.join(folder, "%03d.cc" % number), "wb") as out:
            out.write(data[at:end])
        place = end_place


if __name__ == "__main__":
    main()
