"""What the wide-range export generators draw from: texts of every length,
letter case and byte value, quantity texts of every form the quantity parser
reads, sizes given with K, M or G, and the line ends of a file.

Everything comes from one random.Random, so a seed gives the same file on
every run and every Python 3.
"""
import random

# Letters as they stand in words, with the 8-bit bytes of the PC character
# set (accented letters and others) now and then, and a tab and odd
# punctuation more rarely.  CR, LF and Ctrl-Z are never drawn: the hostile
# variants put those in on purpose.
LOWER = "abcdefghijklmnopqrstuvwxyz"
UPPER = LOWER.upper()
EIGHT_BIT = "".join(chr(b) for b in range(128, 256))
PUNCTUATION = "0123456789.,;:!?'()&%+=#@-/*\"$<>[]_\t"
_TO_UPPER = str.maketrans(LOWER, UPPER)
_SWAP = str.maketrans(LOWER + UPPER, UPPER + LOWER)


def upper(text):
    """Upper case of "a" to "z" only: 8-bit bytes stay what they are."""
    return text.translate(_TO_UPPER)


def swapcase(text):
    return text.translate(_SWAP)


def parse_size(text):
    """'65M', '400K', '1G' or a plain number of bytes."""
    scale = {"K": 1 << 10, "M": 1 << 20, "G": 1 << 30}.get(text[-1:].upper(), 1)
    return int(float(text[:-1] if scale > 1 else text) * scale)


class Texts:
    """Words of mixed letter case and texts of an exact length made of them."""

    def __init__(self, rng, words=4000):
        self.rng = rng
        self.words = [self._word() for _ in range(words)]

    def _word(self):
        rng = self.rng
        length = rng.choice((1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 6, 6, 7, 7, 8, 9, 10, 12, 14))
        letters = []
        for _ in range(length):
            pick = rng.random()
            if pick < 0.04:
                letters.append(rng.choice(EIGHT_BIT))
            elif pick < 0.07:
                letters.append(rng.choice(PUNCTUATION))
            else:
                letters.append(rng.choice(LOWER))
        word = "".join(letters)
        case = rng.random()
        if case < 0.20:
            word = upper(word)
        elif case < 0.45:
            word = upper(word[:1]) + word[1:]
        elif case < 0.55:
            word = "".join(upper(c) if rng.random() < 0.5 else c for c in word)
        return word

    def word(self):
        return self.rng.choice(self.words)

    def exact(self, length):
        """A text of exactly `length` characters, words joined by blanks."""
        if length <= 0:
            return ""
        rng, words = self.rng, self.words
        parts, size = [], 0
        while size < length:
            w = rng.choice(words)
            parts.append(w)
            size += len(w) + 1
        return " ".join(parts)[:length]

    def upto(self, longest):
        """A text of any length from 0 to `longest`, every length as likely."""
        return self.exact(self.rng.randint(0, longest))


def _digits(rng, low, high):
    return "".join(rng.choice("0123456789") for _ in range(rng.randint(low, high)))


def _number(rng):
    """A whole number of 1 to 3 digits mostly, now and then longer."""
    return _digits(rng, 1, 3) if rng.random() < 0.9 else _digits(rng, 4, 7)


def quantity(rng, longest):
    """A quantity text of one of the forms the parser reads, cut to `longest`:
    whole, decimal, fraction, whole and fraction joined by a blank or a "-",
    odd blanks, texts it rejects, and empty."""
    form = rng.random()
    if form < 0.22:  # whole
        text = _number(rng)
    elif form < 0.37:  # decimal: '1.25', '.5', '3.', '0.333'
        text = rng.choice((_digits(rng, 0, 3), "0")) + "." + _digits(rng, 0, 4)
        if text == ".":
            text = ".5"
    elif form < 0.57:  # fraction
        text = "%d/%d" % (rng.randint(0, 40), rng.choice((2, 3, 4, 8, 16, rng.randint(1, 999))))
    elif form < 0.72:  # whole and fraction
        text = "%s%s%d/%d" % (_number(rng), rng.choice((" ", "-")), rng.randint(1, 15),
                              rng.choice((2, 3, 4, 8, 16, rng.randint(1, 99))))
    elif form < 0.80:  # odd blanks and the forms the parser takes with a shrug
        text = rng.choice((
            lambda: " " * rng.randint(1, 3) + _number(rng) + "/" + _number(rng),
            lambda: _number(rng) + "/" + _number(rng) + " " * rng.randint(1, 2),
            lambda: _number(rng) + " /" + _number(rng),   # empty numerator
            lambda: _number(rng) + " " + _number(rng),    # blank and no "/"
            lambda: _number(rng) + " ." + _digits(rng, 1, 2),
            lambda: _number(rng) + "." + _digits(rng, 1, 2) + " " + "1/2",
            lambda: "1.2.3", lambda: ".", lambda: "3.", lambda: "1/2.5",
            lambda: _digits(rng, 6, 9),                   # more than 5 digits
            lambda: "." + _digits(rng, 4, 6),
        ))()
    elif form < 0.95:  # rejected
        text = rng.choice((
            lambda: _number(rng) + "  " + "1/2",          # two separators
            lambda: "-" + _number(rng) + "/2", lambda: "/" + _number(rng),
            lambda: _number(rng) + "/", lambda: _number(rng) + "/0", lambda: "0/0",
            lambda: _number(rng) + "-" + _number(rng), lambda: "1-/2", lambda: "1/-2",
            lambda: "1/2/3", lambda: "1/2 3", lambda: "1 2 3", lambda: "1 - 1/2",
            lambda: rng.choice(("abc", "some", "few", "a pinch", "Lg", "x", "\xbd", "1\xbd")),
            lambda: _number(rng) + "\t", lambda: _number(rng) + "," + _digits(rng, 1, 2),
            lambda: _number(rng) + rng.choice(LOWER + UPPER + EIGHT_BIT),
            lambda: " " * rng.randint(1, longest),        # blanks only
        ))()
    else:
        text = ""
    return text[:longest]


def place(rng, text, width):
    """The text in a field of `width` columns, most often right-justified."""
    if len(text) >= width:
        return text[:width]
    how = rng.random()
    if how < 0.6:
        return text.rjust(width)
    if how < 0.8:
        return text.ljust(width)
    left = rng.randint(0, width - len(text))
    return (" " * left + text).ljust(width)


LINE_ENDS = ("crlf", "lf", "cr", "mixed")


def writer(out, line_ends, rng):
    """A function that writes a list of lines with the file's line ends."""
    if line_ends == "mixed":
        ends = ("\r\n", "\r\n", "\n", "\r")

        def write(lines):
            out.write("".join(line + rng.choice(ends) for line in lines).encode("latin-1"))
        return write
    end = {"crlf": "\r\n", "lf": "\n", "cr": "\r"}[line_ends]

    def write(lines):
        out.write((end.join(lines) + end).encode("latin-1"))
    return write


def write_recipes(write, target, recipe, first=()):
    """Writes the lines of `first`, then the lines recipe(1), recipe(2) ... gives,
    until `target` bytes (line ends counted as two) are written, in batches."""
    batch = list(first)
    written, number = sum(len(line) + 2 for line in batch), 0
    while written < target:
        number += 1
        lines = recipe(number)
        written += sum(len(line) for line in lines) + 2 * len(lines)
        batch += lines
        if len(batch) > 20000:
            write(batch)
            batch = []
    if batch:
        write(batch)


def common_arguments(parser):
    parser.add_argument("size", help="bytes to write at least, with K, M or G: 65M")
    parser.add_argument("seed", nargs="?", type=int, default=1, help="random seed (default 1)")
    parser.add_argument("--line-ends", choices=LINE_ENDS, default="crlf",
                        help="crlf (default), lf, cr, or mixed: each line its own")
