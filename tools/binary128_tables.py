#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the constants and tables of core/binary128_exp_log.cpp: ln 2 split for
# exact argument reduction, and exp(j/64), log(1 + j/64) correctly rounded to
# binary128 (113-bit significand), from 90-digit decimal arithmetic.
from decimal import Decimal, getcontext
from fractions import Fraction
getcontext().prec = 90
def to_hex128(v, bits=113):
    # v: Decimal; round to nearest binary with `bits` significant bits, return C hex literal
    f = Fraction(v)
    if f == 0: return "0.0L"
    sign = "-" if f < 0 else ""
    f = abs(f)
    e = 0
    while f >= 2: f /= 2; e += 1
    while f < 1: f *= 2; e -= 1
    m = f * (1 << (bits - 1))
    mi = round(m)  # ties to even via Fraction round
    if mi == (1 << bits): mi //= 2; e += 1
    # mi has `bits` bits: leading 1 then bits-1
    frac = mi - (1 << (bits - 1))
    hexdigits = (bits - 1 + 3) // 4
    fs = format(frac << (hexdigits * 4 - (bits - 1)), '0%dx' % hexdigits)
    return "%s0x1.%sp%+dL" % (sign, fs, e), Fraction(mi, 1 << (bits-1)) * (Fraction(2)**e) * (-1 if sign else 1)
ln2 = Decimal(2).ln()
hi_s, hi = to_hex128(ln2, 97)
lo_s, lo = to_hex128(Decimal(ln2) - Decimal(hi.numerator)/Decimal(hi.denominator))
inv_s, _ = to_hex128(1/ln2)
print("ln2_hi", hi_s); print("ln2_lo", lo_s); print("inv_ln2", inv_s)
print("exp table")
for j in range(-23, 24):
    print("    " + to_hex128((Decimal(j)/64).exp())[0] + ",  // exp(%d/64)" % j)
print("log table")
for j in range(-19, 28):
    print("    " + (to_hex128((1 + Decimal(j)/64).ln())[0] if j else "0.0L") + ",  // log(1 + %d/64)" % j)
