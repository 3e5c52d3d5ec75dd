#!/usr/bin/env python3
"""Writes a Micro Cookbook export of at least SIZE bytes whose values come from
wide ranges.

Usage: gen_wide_mcb.py SIZE [SEED] [--line-ends crlf|lf|cr|mixed]

Unlike sievo_gen_export.awk, which repeats ten amounts, twenty unit texts
and ten names, every field here is drawn afresh: unit texts holding each of
the interpreter's 19 test texts, in its case and in others, inside longer
texts, after an amount ('8 oz can', '1.5-oz', '1e2oz'), and unknown ones;
amount texts of every form (see wide_ranges.quantity); titles, categories,
notes, names and directions of every length up to the 100-character record
limit and some past it; servings the interpreter takes and refuses (0,
negative, hexadecimal, past 16 bits); 8-bit bytes and mixed letter case;
records with fields missing, a quote left open, odd separators, unknown tags
and, now and then, records out of their usual order.
Deterministic: the same arguments give the same bytes.
"""
import argparse
import random
import sys

from wide_ranges import (Texts, common_arguments, parse_size, quantity, swapcase, upper,
                         write_recipes, writer)

TEST_TEXTS = ("cup", "lb", "pound", "oz", "tsp", "Tsp", "tbl", "tbs", "tb", "Tbl", "pt", "dash",
              "drop", "Pack", "Pkg", "Can", "can", "Taste", "qt")
# Unit texts as exports have them, most holding a test text, some in a case
# that none matches ('Cup', 'TSP') or none at all ('teaspoon', 'ounces').
WORDS = ("cups", "Cup", "CUP", "teaspoon", "Tbsp", "tbsp", "TBSP", "tablespoon", "ounce",
         "ounces", "OZ", "Oz", "pint", "quart", "gallon", "ml", "g", "kg", "lbs", "LB", "pounds",
         "Pound", "package", "Package", "Pkg.", "pkg", "pack", "packet", "cans", "CAN", "to taste",
         "TASTE", "Dash", "drops", "pinch", "slice", "clove", "stick", "each", "large", "tbsps")


def cased(rng, text):
    how = rng.random()
    if how < 0.7:
        return text
    if how < 0.8:
        return upper(text)
    if how < 0.9:
        return upper(text[:1]) + text[1:]
    return swapcase(text)


def unit_text(rng, texts):
    pick = rng.random()
    if pick < 0.10:
        return ""
    if pick < 0.45:
        text = cased(rng, rng.choice(TEST_TEXTS))
    elif pick < 0.75:
        text = rng.choice(WORDS)
    elif pick < 0.85:
        text = texts.upto(12)  # unknown
    else:  # an amount in front of an ounce or another unit: '8 oz can', '16-oz'
        amount = rng.choice((
            lambda: str(rng.randint(1, 64)), lambda: "%d.%d" % (rng.randint(0, 99), rng.randint(0, 9)),
            lambda: "." + str(rng.randint(1, 99)), lambda: "%de%d" % (rng.randint(1, 9), rng.randint(0, 3)),
            lambda: rng.choice(("-", "+")) + str(rng.randint(1, 9)), lambda: quantity(rng, 6),
            lambda: str(rng.randint(10 ** 5, 10 ** 8)),
        ))()
        sep = rng.choice(("", " ", " ", "-", "  ", " -", "- "))
        text = amount + sep + rng.choice(("oz", "oz", "oz", "Oz", "OZ", "lb", "cup", "tsp"))
        if rng.random() < 0.3:
            text += rng.choice((" can", " Can", " pkg", " jar", "."))
    if rng.random() < 0.1:  # around other text
        text = rng.choice(("", "8 ", "sm ", "(")) + text + rng.choice(("", "s", ".", " ea", ")"))
    return text[:rng.choice((10, 10, 10, 14))]


def servings(rng, texts):
    if rng.random() < 0.75:
        return str(rng.randint(1, 12))
    return rng.choice((
        lambda: str(rng.randint(1, 999)), lambda: " " + str(rng.randint(1, 20)),
        lambda: str(rng.randint(1, 20)) + " ", lambda: "", lambda: "0",
        lambda: "-" + str(rng.randint(1, 5)), lambda: "+" + str(rng.randint(1, 9)),
        lambda: "$%X" % rng.randint(0, 0xFFFF), lambda: "$%x" % rng.randint(0, 255),
        lambda: str(rng.randint(32760, 99999)), lambda: "-32768", lambda: texts.upto(5),
    ))()


def quoted(rng, fields, separator=","):
    """Fields in double quotes, now and then with odd separators."""
    if rng.random() < 0.05:
        separator = rng.choice(("", ", ", " ,", ";", ",,"))
    return separator.join('"%s"' % f for f in fields)


def clean(text):
    return text.replace('"', "'")


def record(rng, tag, fields):
    line = tag + quoted(rng, fields)
    pick = rng.random()
    if pick < 0.02:
        line = line[:-1]  # the last quote left open
    elif pick < 0.04:
        line = line[:rng.randint(len(tag), len(line))]  # fields missing
    return line


def recipe(rng, texts, number):
    title_length = rng.randint(0, 66) if rng.random() < 0.97 else rng.randint(67, 110)
    title = clean(texts.exact(title_length))
    if title_length > 8 and rng.random() < 0.3:
        title = ("%s %d" % (title, number))[-title_length:]
    if rng.random() < 0.9:
        rec_fields = [title, clean(texts.upto(20)), servings(rng, texts)]
    else:
        rec_fields = rng.choice(([title], [servings(rng, texts)], [], [title, "", ""]))
    records = [record(rng, "REC,", rec_fields)]
    for _ in range(rng.choice((0, 1, 1, 2, 2, 3, 4, 5, 6, 7))):
        cats = [clean(texts.upto(rng.choice((11, 11, 20)))) for _ in range(rng.choice((1, 1, 1, 2)))]
        records.append(record(rng, "CLA,", cats))
    for _ in range(rng.randint(0, 20) if rng.random() < 0.99 else rng.randint(60, 120)):
        fields = [clean(quantity(rng, rng.choice((10, 10, 12)))),
                  clean(unit_text(rng, texts)),
                  clean(texts.upto(rng.choice((0, 20, 20, 26)))),
                  clean(texts.upto(rng.choice((28, 28, 34))))]
        records.append(record(rng, "ING,", fields))
    for _ in range(rng.randint(0, 12) if rng.random() < 0.99 else rng.randint(40, 80)):
        records.append(record(rng, "DIR,", [clean(texts.upto(rng.choice((75, 75, 94, 110))))]))
    if rng.random() < 0.05:
        records.append(record(rng, "REM,", [clean(texts.upto(60))]))
    if rng.random() < 0.03:  # unknown tags and stray lines, ignored
        records.append(rng.choice(("", "rec,\"x\"", "XYZ,\"a\"", "ING", "DIR", texts.upto(30))))
    if rng.random() < 0.03 and len(records) > 3:  # records out of their usual order
        i, j = rng.randrange(1, len(records)), rng.randrange(1, len(records))
        records[i], records[j] = records[j], records[i]
    return records


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    common_arguments(parser)
    args = parser.parse_args()
    target = parse_size(args.size)
    rng = random.Random(args.seed)
    texts = Texts(rng)
    write = writer(sys.stdout.buffer, args.line_ends, rng)
    first = ['REM,"Generated export of wide ranges, seed %d"' % args.seed]
    if rng.random() < 0.5:
        first.append(record(rng, "ING,", ["1", "cup", "", "before any recipe"]))
    write_recipes(write, target, lambda number: recipe(rng, texts, number), first)


if __name__ == "__main__":
    main()
