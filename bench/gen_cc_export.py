#!/usr/bin/env python3
"""Writes a CC export of RECIPES made-up recipes to standard output.

Usage: gen_cc_export.py RECIPES [SEED]

Every recipe follows the fixed-column layout the batch converter reads and
mixes the cases its writer normalises: fractions, units to map, invalid
units, garlic cloves, size words, notes in lines 6 to 8.  Lines end CR LF.
"""
import random
import sys

WORDS = ("apple bean beef butter carrot celery cheese chicken chives cream egg flour garlic "
         "ham honey leek lemon milk mushroom noodles oats onion parsley pepper potato rice "
         "salt spinach sugar thyme tomato vanilla walnut water yeast").split()
UNITS = ("c", "cu", "ts", "T", "tb", "TB", "Tb", "oz", "OZ", "0z", "lb", "pd", "ea", "me", "lg",
         "sm", "sl", "ja", "ca", "pk", "pa", "pn", "pi", "pc", "da", "ds", "cl", "qt", "pt", "g",
         "kg", "ml", "l", "zz", "bx", "", "")
QUANTITIES = ("1", "2", "3", "12", "1/2", "1/3", "2/3", "3/4", "1/4", "1/8", "1 1/2", "2-1/4",
              ".5", "1.25", "0.33", "", "abc", "1 /4")
CATEGORIES = ("MAIN DISH", "desserts", "Soups", "BEEF", "vegetables", "Breakfast", "baking",
              "QUICK", "")


def place(*parts):
    line = ""
    for col, text in parts:
        if len(line) < col - 1:
            line += " " * (col - 1 - len(line))
        line = line[:col - 1] + text + line[col - 1 + len(text):]
    return line


def phrase(rng, low, high):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(low, high)))


def recipe(rng, number):
    title = "%s %s no. %d" % (rng.choice(WORDS).title(), rng.choice(WORDS), number)
    cats = [rng.choice(CATEGORIES) for _ in range(3)]
    lines = ["    ***** %s *****" % title, "", "    " + "=" * 60,
             place((5, "Categories:"), (17, cats[0]), (33, cats[1]), (49, cats[2])), "",
             place((5, "Prep time:  0:%02d" % rng.randint(5, 59)), (53, "Servings:"),
                   (63, "%4d" % rng.randint(0, 12)))]
    if rng.random() < 0.2:
        lines.append("    Note: " + phrase(rng, 4, 9))
    else:
        lines.append(place((5, "Difficulty: easy"), (35, "Oven: 350 F")))
    lines.append(place((5, "Source: generated"), (35, "Course: any")))
    lines.append(place((5, "Amount"), (17, "Unit"), (23, "Ingredient")))
    lines.append(place((5, "-----------"), (17, "----"), (23, "-" * 28)))
    for _ in range(rng.randint(3, 14)):
        text = phrase(rng, 1, 5)
        if rng.random() < 0.2:
            text += " - " + rng.choice(("chopped", "diced", "sliced", "minced"))
        lines.append(place((8, rng.choice(QUANTITIES) or " "), (rng.choice((17, 18)),
                           rng.choice(UNITS) or " "), (23, text.upper() if rng.random() < 0.3
                                                            else text)))
    lines += ["", "    DIRECTIONS", ""]
    for _ in range(rng.randint(2, 10)):
        lines.append("    " + phrase(rng, 6, 12)[:72].capitalize() + ".")
    lines += ["", "    *** Recipe exported from CC v1.5s ***", ""]
    return lines


def main():
    count = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1994)
    out = sys.stdout.buffer
    for number in range(1, count + 1):
        out.write(("\r\n".join(recipe(rng, number)) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
