#!/usr/bin/env python3
"""Bounds on A(n,d,w), the most words of length n, weight w and pairwise
distance d or more, for 1 <= n <= 28, 1 <= w <= n/2 and even d from 2 to 2w,
from published theorems (sources in KNOWN_CODES.md). Writes the table to
standard output: python3 data/derive_constant_weight.py >
data/known-constant-weight-codes.tsv

Upper bounds: Johnson's bounds, and the Steiner systems and packings that
meet them. Lower bounds: the designs known to exist, the Graham-Sloane
partition codes, the extended Golay code's words of weight 12, and what
those give by shortening, deriving, complementing
and lengthening (each step keeps at least the average share of a code's
words, so the counts below are codes that exist). The published cells
(known-constant-weight-published.tsv) join both: a cell takes the larger
lower and the smaller upper value, and Johnson's recursion runs on the
narrowed cells. A published value outside a proven range stops the
derivation. Only the standard library.
"""

import sys
from functools import lru_cache
from math import comb
from pathlib import Path

LONGEST = 28


def published_cells():
    """{(n, d, w): (lower, upper, tag)} of the published file, w <= n/2."""
    cells = {}
    text = (Path(__file__).parent / "known-constant-weight-published.tsv").read_text()
    for line in text.splitlines()[1:]:
        n, d, w, low, high, tag = line.split("\t")
        n, d, w = int(n), int(d), int(w)
        cell = (n, d, min(w, n - w))
        if cell in cells and cells[cell][:2] != (int(low), int(high)):
            raise SystemExit(f"A{cell}: published twice, differently")
        cells[cell] = (int(low), int(high), tag)
    return cells


PUBLISHED = published_cells()


@lru_cache(maxsize=None)
def johnson(n, d, w, published=True):
    """Johnson's upper bound, applied recursively (on cells narrowed by the
    published upper values, unless told not to)."""
    w = min(w, n - w)
    if w < 0:
        return 0
    if d <= 2:
        return comb(n, w)
    if d > 2 * w:
        return 1
    bound = min(n * johnson(n - 1, d, w - 1, published) // w,
                n * johnson(n - 1, d, w, published) // (n - w))
    half = d // 2
    if half * n > w * (n - w):  # the first Johnson bound
        bound = min(bound, half * n // (w * w - w * n + half * n))
    if published and (n, d, w) in PUBLISHED:
        bound = min(bound, PUBLISHED[(n, d, w)][1])
    return bound


def schonheim_spencer(n):
    """A(n,4,3), the largest packing of triples (exact for every n)."""
    packing = n * ((n - 1) // 2) // 3
    return packing - 1 if n % 6 == 5 else packing


def steiner_systems():
    """(t, k, v) of Steiner systems S(t,k,v) known to exist, v <= 28."""
    systems = []
    for v in range(4, LONGEST + 1):
        if v % 6 in (1, 3):
            systems.append((2, 3, v))  # Kirkman
        if v % 6 in (2, 4):
            systems.append((3, 4, v))  # Hanani 1960
        if v % 12 in (1, 4):
            systems.append((2, 4, v))  # Hanani 1961
        if v % 20 in (1, 5):
            systems.append((2, 5, v))  # Hanani 1972
    systems += [(3, 5, 17), (3, 6, 26)]  # inversive planes of orders 4, 5
    systems += [(4, 5, 11), (5, 6, 12), (3, 6, 22), (4, 7, 23), (5, 8, 24)]
    return systems


def smallest_prime_from(n):
    p = max(n, 2)
    while any(p % f == 0 for f in range(2, int(p**0.5) + 1)):
        p += 1
    return p


def partition_codes(n, powers):
    """Graham-Sloane: the words of each weight split into classes by the
    sums of the first `powers` powers of their positions modulo n (one
    power) or a prime p >= n; a class keeps distance 2 * (powers + 1). The
    largest class of every weight."""
    p = n if powers == 1 else smallest_prime_from(n)
    classes = p**powers
    counts = [[0] * classes for _ in range(n + 1)]
    counts[0][0] = 1
    for position in range(n):
        shift = 0
        for power in range(powers, 0, -1):
            shift = shift * p + pow(position, power, p)
        # The class of a set with one more position: each power sum grows by
        # that position's power, digit by digit in base p.
        moved = []
        for index in range(classes):
            digits, total, scale = index, 0, 1
            add = shift
            for _ in range(powers):
                total += ((digits % p + add % p) % p) * scale
                digits //= p
                add //= p
                scale *= p
            moved.append(total)
        for taken in range(position + 1, 0, -1):
            row, below = counts[taken], counts[taken - 1]
            for index, count in enumerate(below):
                if count:
                    row[moved[index]] += count
    return [max(row) for row in counts]


def binary_lower_bounds():
    """Lower bounds on A(n,d) from the table of binary codes beside this
    file."""
    table = {}
    lines = (Path(__file__).parent / "known-binary-codes.tsv").read_text()
    for line in lines.splitlines()[1:]:
        n, d, lower = (int(field) for field in line.split()[:3])
        table[(n, d)] = lower
    return table


def cells():
    for n in range(1, LONGEST + 1):
        for w in range(1, n // 2 + 1):
            for d in range(2, 2 * w + 1, 2):
                yield n, d, w


def derive():
    lower, source = {}, {}

    def raise_to(n, d, w, count, tag):
        if w > n - w:
            w = n - w
        if w < 1 or d > 2 * w or n > LONGEST:
            return False
        if count > lower.get((n, d, w), 0):
            lower[(n, d, w)], source[(n, d, w)] = count, tag
            return True
        return False

    binary = binary_lower_bounds()
    partitions = {}
    for n in range(1, LONGEST + 1):
        partitions[(n, 4)] = partition_codes(n, 1)
        partitions[(n, 6)] = partition_codes(n, 2)
    for n, d, w in cells():
        if d == 2:
            raise_to(n, d, w, comb(n, w), "identity")
        elif d == 2 * w:
            raise_to(n, d, w, n // w, "disjoint")
        else:
            raise_to(n, d, w, 1, "identity")
        if (n, d) in partitions:
            raise_to(n, d, w, partitions[(n, d)][w], "graham-sloane")
        # Some translate of a code of length n holds at least its share of
        # the words of weight w.
        raise_to(n, d, w, -(-binary[(n, d)] * comb(n, w) // 2**n), "translate")
        if d == 4 and w == 3:
            raise_to(n, d, w, schonheim_spencer(n), "packing")
    for t, k, v in steiner_systems():
        raise_to(v, 2 * (k - t + 1), k, comb(v, t) // comb(k, t), "steiner")
    # The extended Golay code's weight enumerator, 1 + 759 z^8 + 2576 z^12 +
    # 759 z^16 + z^24: its words of weight 12 at distance 8.
    raise_to(24, 8, 12, 2576, "golay")
    for (n, d, w), (low, _, tag) in PUBLISHED.items():
        raise_to(n, d, w, low, tag)

    # Shortening keeps the words that avoid the least used position, at
    # least (n - w) / n of them; deriving keeps those through the most used
    # position, at least w / n; a constant position lengthens a code.
    changed = True
    while changed:
        changed = False
        for n, d, w in cells():
            count = lower[(n, d, w)]
            tag = source[(n, d, w)]
            tag = tag if tag.endswith("+steps") else tag + "+steps"
            for step in (
                (n - 1, d, w, -(-count * (n - w) // n)),
                (n - 1, d, w - 1, -(-count * w // n)),
                (n + 1, d, w, count),
                (n + 1, d, w + 1, count),
            ):
                changed |= raise_to(*step, tag)
    return lower, source


def main():
    lower, source = derive()
    out = sys.stdout
    out.write("n\td\tw\tlower\tupper\tsource\n")
    for n, d, w in cells():
        low, high = lower[(n, d, w)], johnson(n, d, w)
        if low > high:
            raise SystemExit(f"A({n},{d},{w}): {low} above the upper {high}")
        tag = source[(n, d, w)]
        if high < johnson(n, d, w, published=False):
            # Whose upper value it is, where no theorem above gives it.
            upper_tag = PUBLISHED.get((n, d, w), (0, 0, "published+johnson"))[2]
            if upper_tag != tag:
                tag += ";upper:" + upper_tag
        out.write(f"{n}\t{d}\t{w}\t{low}\t{high}\t{tag}\n")


if __name__ == "__main__":
    main()
