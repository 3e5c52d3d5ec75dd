#!/usr/bin/env python3
"""Writes a CC export and a Micro Cookbook export full of awkward quantities.

Usage: quantity_exports.py SEED FOLDER   (writes FOLDER/SEED.cc, FOLDER/SEED.mcb)

Amounts with three decimals that sit on a half hundredth ('0.155', '2.675'),
long decimals, fractions with odd denominators, mixed numbers and ounce
amounts in the unit ('8.005-oz'): the values whose rounding shows whether a
build rounds every step to double.  Deterministic for a seed; lines end CR LF.
"""
import random
import sys


def amount(rng):
    kind = rng.randrange(7)
    if kind == 0:
        return "%d.%02d5" % (rng.randrange(20), rng.randrange(100))
    if kind == 1:
        return "%d.%03d" % (rng.randrange(1000), rng.randrange(1000))
    if kind == 2:
        return ".%d" % rng.randrange(1, 10000)
    if kind == 3:
        return "%d/%d" % (rng.randrange(1, 40), rng.randrange(1, 40))
    if kind == 4:
        return "%d %d/%d" % (rng.randrange(1, 30), rng.randrange(1, 17), rng.randrange(2, 33))
    if kind == 5:
        return "%d-%d/%d" % (rng.randrange(1, 9), rng.randrange(1, 9), rng.randrange(2, 13))
    return "%d.%d" % (rng.randrange(100000), rng.randrange(100))


def place(*parts):
    line = ""
    for col, text in parts:
        line = line.ljust(col - 1)[:col - 1] + text
    return line


def cc_recipe(rng, number):
    lines = ["    ***** Quantities no. %d *****" % number, "", "    " + "=" * 60,
             place((5, "Categories:"), (17, "TESTS"), (33, "numbers")), "",
             place((5, "Prep time:  0:10"), (53, "Servings:"), (63, "%4d" % rng.randrange(13))),
             place((5, "Source: generated")), place((5, "Course: any")),
             place((5, "Amount"), (17, "Unit"), (23, "Ingredient")),
             place((5, "-----------"), (17, "----"), (23, "-" * 28))]
    for i in range(rng.randrange(4, 20)):
        unit = rng.choice(("c", "ts", "tb", "oz", "lb", "g", "ea", ""))
        lines.append(place((8, amount(rng)[:8]), (17, unit or " "), (23, "item %d" % i)))
    lines += ["", "    DIRECTIONS", "", "    Weigh everything.", "",
              "    *** Recipe exported from CC v1.5s ***", ""]
    return lines


def mcb_recipe(rng, number):
    lines = ['REC,"Quantities no. %d","Generated","%d"' % (number, rng.randrange(13)),
             'CLA,"TESTS"']
    for i in range(rng.randrange(4, 20)):
        unit = rng.choice(("cup", "tsp", "Tbl", "lb", "", "Taste", "slice"))
        if rng.randrange(5) == 0:
            unit = "%s-oz can" % amount(rng)
        lines.append('ING,"%s","%s","","item %d"' % (amount(rng), unit, i))
    lines.append('DIR,"Weigh everything."')
    return lines


def main():
    seed, folder = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(seed)
    count = 20
    cc = ["CC Export file - generated quantities", ""]
    mcb = ['REM,"Generated quantities"']
    for number in range(1, count + 1):
        cc += cc_recipe(rng, number)
        mcb += mcb_recipe(rng, number)
    for name, lines in (("cc", cc), ("mcb", mcb)):
        with open("%s/%d.%s" % (folder, seed, name), "wb") as out:
            out.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
