#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the constants and tables of core/quad_math.cpp: ln 2 split for exact
# argument reduction, 1 / ln 2, and exp(j/64), log(1 + j/64), each correctly
# rounded to binary128 (113-bit significand) from 90-digit decimal arithmetic.
# Each value is written as the exact sum of three doubles, Q3(a, b, c), so
# that every compiler reads it the same, whatever its long double is.
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 90


def round_bits(f, bits):
    """f (a Fraction) rounded to the nearest binary number of `bits` significant bits."""
    if f == 0:
        return Fraction(0)
    sign = -1 if f < 0 else 1
    f = abs(f)
    e = 0
    while f >= 2:
        f /= 2
        e += 1
    while f < 1:
        f *= 2
        e -= 1
    m = round(f * (1 << (bits - 1)))  # ties to even
    return sign * Fraction(m, 1 << (bits - 1)) * Fraction(2) ** e


def q3(f):
    """The sum of three doubles that equals f, a binary128 number."""
    parts = []
    rest = f
    for _ in range(3):
        d = float(round_bits(rest, 53)) if rest != 0 else 0.0
        parts.append(d)
        rest -= Fraction(d)
    assert rest == 0, "not a binary128 number"
    return "Q3(%s, %s, %s)" % tuple(p.hex() if p != 0 else "0.0" for p in parts)


def quad(v, bits=113):
    return round_bits(v if isinstance(v, Fraction) else Fraction(v), bits)


ln2 = Decimal(2).ln()
hi = quad(ln2, 97)
lo = quad(Decimal(ln2) - Decimal(hi.numerator) / Decimal(hi.denominator))
print("ln2_hi", q3(hi))
print("ln2_lo", q3(lo))
print("inv_ln2", q3(quad(1 / ln2)))
print("sqrt_half", q3(quad(Decimal("0.5").sqrt())))
print("pi", q3(quad(Decimal(
    "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803"))))
# Where exp overflows, and below which it is 0 even as a subnormal.
print("exp_overflow", q3(quad(Decimal("11356.523406294143949491931077970764"))))
print("exp_underflow", q3(quad(Decimal("-11433.4627673030986312944120610094"))))
print("exp series: 1/n! for n = 2..13")
factorial = 1
for n in range(1, 14):
    factorial *= n
    if n >= 2:
        print("    %s,  // 1/%d!" % (q3(quad(Fraction(1, factorial))), n))
print("atanh series: 1/(2i + 1) for i = 1..8")
for i in range(1, 9):
    print("    %s,  // 1/%d" % (q3(quad(Fraction(1, 2 * i + 1))), 2 * i + 1))
print("exp table")
for j in range(-23, 24):
    print("    %s,  // exp(%d/64)" % (q3(quad((Decimal(j) / 64).exp())), j))
print("log table")
for j in range(-19, 28):
    print("    %s,  // log(1 + %d/64)" % (q3(quad((1 + Decimal(j) / 64).ln())), j))
