#!/usr/bin/env python3
"""Writes the table of 128-bit powers of five the decimal reader multiplies by
(foundation/base/kof_powers_of_five.inc).

Entry q (from -342 to 308) is 5^q scaled by a power of two so that its top
bit is bit 127, kept to 128 bits, as two 64-bit words (high, low):

- q >= 0: 5^q truncated;
- -27 <= q < 0: floor(2^(z + 127) / 5^-q) + 1, z the bit length of 5^-q
  (5^-q fits 64 bits, so this one step up is the exact reciprocal's
  ceiling or one above it);
- q < -27: floor(2^(2z + 128) / 5^-q) + 1 truncated to its top 128 bits.

  gen-powers-of-five.py            rewrite the table
  gen-powers-of-five.py --check    only tell whether it is current (exit 1)
"""

import argparse
import os
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
TABLE = 'foundation/base/kof_powers_of_five.inc'
SMALLEST, LARGEST = -342, 308


def entry(q):
    if q >= 0:
        v = 5 ** q
        while v < (1 << 127):
            v <<= 1
        while v >= (1 << 128):
            v >>= 1
        return v
    power = 5 ** -q
    z = power.bit_length()
    if q >= -27:
        return (1 << (z + 127)) // power + 1
    v = (1 << (2 * z + 128)) // power + 1
    while v >= (1 << 128):
        v >>= 1
    return v


def text():
    lines = [
        '// Written by scripts/gen-powers-of-five.py; do not edit. Included by',
        '// kof_number_text.cpp: 5^q for q from %d to %d, scaled to a top bit at' % (SMALLEST, LARGEST),
        '// 127 and kept to 128 bits (the script tells how each is rounded), as',
        '// {high word, low word}.',
        'constexpr int k_smallest_wide_power_of_five = %d;' % SMALLEST,
        'constexpr int k_largest_wide_power_of_five = %d;' % LARGEST,
        'constexpr uint64_t k_wide_powers_of_five[%d][2] = {' % (LARGEST - SMALLEST + 1),
    ]
    for q in range(SMALLEST, LARGEST + 1):
        v = entry(q)
        assert (1 << 127) <= v < (1 << 128)
        lines.append('    {0x%016xull, 0x%016xull},  // %d' % (v >> 64, v & ((1 << 64) - 1), q))
    lines.append('};')
    return '\n'.join(lines) + '\n'


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--check', action='store_true', help='only tell whether the table is current')
    a = ap.parse_args()
    path = os.path.join(ROOT, TABLE)
    wanted = text()
    try:
        current = open(path, encoding='utf-8').read()
    except FileNotFoundError:
        current = None
    if a.check:
        if current != wanted:
            print(f'{TABLE} is not current: run scripts/gen-powers-of-five.py', file=sys.stderr)
            return 1
        return 0
    if current != wanted:
        with open(path, 'w', encoding='utf-8') as f:
            f.write(wanted)
    return 0


if __name__ == '__main__':
    sys.exit(main())
