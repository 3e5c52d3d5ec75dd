#!/usr/bin/env python3
"""Writes a CC export of at least SIZE bytes whose values come from wide ranges.

Usage: gen_wide_cc.py SIZE [SEED] [--line-ends crlf|lf|cr|mixed] [--damaged P]

Unlike gen_cc_export.py, which repeats a few quantities, units and words,
every field here is drawn afresh: every unit code of the import format and
every CC unit the writer maps, each in lower, upper and mixed case, in
columns 17, 18 and 19, and unknown units; quantity texts of every form (see
wide_ranges.quantity) anywhere in columns 8 to 15; titles of every length up
to the start line's limit (and now and then past it, so that the recipe is
passed over), category slots, ingredient texts and direction lines of every
length up to the 80-character line limit and some past it; servings fields
the converter takes and refuses; 8-bit bytes and mixed letter case; lines 6
to 8 that turn into directions or not; recipes of 0 to 25 ingredients and now
and then about 100 rows (past the buffer's 100 places).

--damaged P puts a category line without "Categories:" in a recipe with
probability P (default 0): it ends the run, so benchmark files have none.
Deterministic: the same arguments give the same bytes.
"""
import argparse
import random
import sys

from wide_ranges import (Texts, common_arguments, parse_size, place, quantity, swapcase, upper,
                         write_recipes, writer)

UNIT_CODES = ("ml", "cc", "cl", "dl", "l ", "t ", "ts", "T ", "tb", "fl", "c ", "pt", "qt", "ga",
              "mg", "cg", "dg", "g ", "kg", "oz", "lb", "ea", "cn", "pk", "pn", "dr", "ds", "x ")
MAPPED = ("me", "md", "lg", "sm", "ja", "cu", "c.", "ca", "pc", "pi", "pd", "0z", "da", "pa", "sl")
TABLESPOONS = ("Tb", "tb", "TB", "tB")
UNIT_BYTES = ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-/*#"
              + "".join(chr(b) for b in range(128, 256)))
GARLIC = ("garlic", "Garlic", "GARLIC", "gaRLic")


def cased(rng, unit):
    """The unit in lower, upper, capitalised or swapped case."""
    how = rng.randrange(4)
    if how == 0:
        return unit
    if how == 1:
        return upper(unit)
    if how == 2:
        return upper(unit[:1]) + unit[1:]
    return swapcase(unit)


def unit(rng):
    pick = rng.random()
    if pick < 0.45:
        return cased(rng, rng.choice(UNIT_CODES))
    if pick < 0.65:
        return cased(rng, rng.choice(MAPPED))
    if pick < 0.70:
        return rng.choice(TABLESPOONS)
    if pick < 0.80:
        return rng.choice(UNIT_BYTES) + rng.choice(UNIT_BYTES + " ")  # unknown
    if pick < 0.84:
        return rng.choice("cCtTgGlxX")  # one character, then the line's blank
    return "  "


def title_line(rng, texts, number):
    # The closing " *****" must begin before column 76 for the line to be a
    # recipe start line: titles of 0 to 64 characters; 2 % are longer.
    length = rng.randint(0, 64) if rng.random() < 0.98 else rng.randint(65, 80)
    title = texts.exact(length).replace("*", "+")
    if length > 8 and rng.random() < 0.3:
        title = ("%s no. %d" % (title, number))[-length:]
    lead = "    " if rng.random() < 0.95 else texts.exact(4).replace("*", "+")
    return lead + "***** " + title + " *****"


def category_line(rng, texts):
    slots = []
    for _ in range(3):
        slots.append(texts.upto(rng.choice((11, 11, 16))) if rng.random() < 0.85 else "")
    line = "    Categories: " + slots[0].ljust(16)[:16] + slots[1].ljust(16)[:16] + slots[2]
    how = rng.random()
    if how < 0.5:
        line = line.rstrip()  # of 15 characters up to 80
    elif how < 0.6:
        line = line[:rng.randint(15, len(line))]
    elif how < 0.65:
        line += texts.upto(40)  # past column 59, and now and then past 80
    return line


def servings(rng, texts):
    pick = rng.random()
    if pick < 0.6:
        return "%4d" % rng.randint(1, 12)
    return rng.choice((
        lambda: "%4d" % rng.randint(0, 9999), lambda: "%4d" % rng.choice((0, 9999)),
        lambda: "%-4d" % rng.randint(1, 99),             # trailing blanks: refused
        lambda: "    ", lambda: "  +%d" % rng.randint(1, 9), lambda: "  -%d" % rng.randint(1, 9),
        lambda: " $%X" % rng.randint(0, 255), lambda: "$%x" % rng.randint(4096, 65535),
        lambda: texts.exact(4), lambda: "%d" % rng.randint(10000, 99999),
    ))()[:5]


def line6(rng, texts):
    """Prep time and servings; 15 % make a direction line of columns 5 to 33."""
    left = ("Prep time:  %d:%02d" % (rng.randint(0, 9), rng.randint(0, 59))).ljust(26)
    if rng.random() < 0.15:
        left = texts.exact(rng.randint(27, 32))
    line = "    " + left.ljust(26)[:32]
    how = rng.random()
    if how < 0.8:
        return line.ljust(52) + "Servings:" + " " + servings(rng, texts)
    if how < 0.9:
        return line[:rng.randint(0, 62)]  # no servings field
    return line.ljust(62) + servings(rng, texts) + texts.upto(20)


def line78(rng, texts, number):
    """Lines 7 and 8: mostly fields that give nothing, else notes."""
    if rng.random() < 0.7:
        line = "    " + rng.choice(("Difficulty: easy", "Source: generated", "")).ljust(26)
        return (line + " " * 4 + texts.upto(26)).rstrip() if rng.random() < 0.8 else line.rstrip()
    return "    " + texts.upto(rng.choice((40, 76, 90)))


def ingredient_line(rng, texts):
    qty = place(rng, quantity(rng, 8), 8)
    u = unit(rng)
    where = rng.choice((0, 0, 0, 1, 2))
    unit_field = (" " * where + u).ljust(6)[:6]
    if u in ("cl", "CL", "Cl", "cL") and rng.random() < 0.6:
        text = texts.exact(rng.randint(0, 12)) + " " + rng.choice(GARLIC) + " " + texts.upto(20)
    else:
        text = texts.upto(rng.choice((28, 28, 28, 40, 58)))
        if rng.random() < 0.15 and len(text) > 3:
            cut = rng.randint(1, len(text) - 1)
            text = text[:cut] + " - " + text[cut:]
    lead = rng.choice(("", "", "", " ", "  "))
    line = "       " + qty + " " + unit_field + lead + text
    if rng.random() < 0.02:
        line += texts.upto(60)  # past the line limit
    return line[:rng.randint(8, len(line))] if rng.random() < 0.02 else line


def direction_line(rng, texts):
    pick = rng.random()
    if pick < 0.05:
        return ""
    if pick < 0.08:
        return " " * rng.randint(1, 4)
    text = texts.upto(76)
    if rng.random() < 0.03:
        text += texts.upto(80)  # past the line limit
    return rng.choice(("    ", "    ", "    ", "  ab", "\t   ")) + text


def recipe(rng, texts, number, damaged):
    lines = [title_line(rng, texts, number), "", "    " + "=" * rng.choice((0, 60, 76, 90))]
    if rng.random() < damaged:
        lines.append("    Kategories: " + texts.upto(40))
    else:
        lines.append(category_line(rng, texts))
    lines += ["", line6(rng, texts), line78(rng, texts, number), line78(rng, texts, number)]
    lines.append(rng.choice(("    Amount     Unit  Ingredient", "", texts.upto(90))))
    lines.append("    -----------  ----  " + "-" * 28)
    count = rng.randint(0, 25) if rng.random() < 0.99 else rng.randint(90, 110)
    for _ in range(count):
        lines.append(ingredient_line(rng, texts) if rng.random() < 0.96 else "")
    lines += ["", "    DIRECTIONS", ""]
    for _ in range(rng.randint(0, 15) if rng.random() < 0.99 else rng.randint(60, 110)):
        lines.append(direction_line(rng, texts))
    lines += ["", "    *** Recipe exported from CC v1.5s ***"]
    if rng.random() < 0.05:
        lines.append(texts.upto(90).replace("*", "+"))  # passed over between recipes
    lines.append("")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    common_arguments(parser)
    parser.add_argument("--damaged", type=float, default=0.0)
    args = parser.parse_args()
    target = parse_size(args.size)
    rng = random.Random(args.seed)
    texts = Texts(rng)
    write = writer(sys.stdout.buffer, args.line_ends, rng)
    write_recipes(write, target, lambda number: recipe(rng, texts, number, args.damaged))


if __name__ == "__main__":
    main()
