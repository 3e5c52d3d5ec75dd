#!/usr/bin/env python3
"""Writes hostile variants of an export file into a folder.

Usage: hostile_variants.py EXPORT OUT_DIR SEED

From one well-formed export it makes the inputs a converter meets at the
edges: LF-only and CR-only line ends, a Ctrl-Z in the middle of a line, very
long lines, odd bytes (every value 0 to 255) at random places, a cut at a
random byte, and line ends placed on and around the 64 KB edges of the
reader's blocks (a CR as the last byte of one block and its LF first in the
next, a line of exactly one block, and so on).
"""
import os
import random
import sys

BLOCK = 1 << 16


def block_edges(data, rng):
    """Lines whose ends fall at every offset from -3 to +3 around block edges."""
    lines = data.split(b"\r\n")
    out = bytearray()
    for shift in range(-3, 4):
        edge = (len(out) // BLOCK + 1) * BLOCK
        filler = edge - len(out) + shift - 1  # the CR lands on edge + shift - 1
        while filler < 0:
            edge += BLOCK
            filler = edge - len(out) + shift - 1
        out += rng.choice(lines)[:filler].ljust(filler, b"x") + b"\r\n"
        out += b"\r\n".join(lines[rng.randrange(len(lines)):][:50]) + b"\r\n"
    out += data
    return bytes(out)


def variants(data, rng):
    yield "lf", data.replace(b"\r\n", b"\n")
    yield "cr", data.replace(b"\r\n", b"\r")
    cut = rng.randrange(len(data) + 1)
    yield "cut", data[:cut]
    pos = rng.randrange(len(data) + 1)
    yield "ctrlz", data[:pos] + b"\x1a" + data[pos:]
    lines = data.split(b"\r\n")
    for _ in range(max(1, len(lines) // 50)):
        i = rng.randrange(len(lines))
        lines[i] = lines[i] + bytes(rng.choice(b"ab \"*-/.0123456789") for _ in range(
            rng.choice((100, 1000, 70000))))
    yield "long", b"\r\n".join(lines)
    odd = bytearray(data)
    for _ in range(max(1, len(odd) // 200)):
        if odd:
            odd[rng.randrange(len(odd))] = rng.randrange(256)
    yield "odd", bytes(odd)
    yield "edges", block_edges(data, rng)
    mixed = bytearray()
    for line in data.split(b"\r\n"):
        mixed += line + rng.choice((b"\r\n", b"\n", b"\r", b"\n\r", b"\r\r\n"))
    yield "mixed", bytes(mixed)


def main():
    source, folder, seed = sys.argv[1], sys.argv[2], int(sys.argv[3])
    rng = random.Random(seed)
    data = open(source, "rb").read()
    base = os.path.basename(source)
    for name, variant in variants(data, rng):
        with open(os.path.join(folder, "%s.%s" % (base, name)), "wb") as out:
            out.write(variant)


if __name__ == "__main__":
    main()
