// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// IEEE binary128 arithmetic that gives the same bits on every platform the
// program runs on: __float128 on x86-64, long double on arm64 Linux and in
// WebAssembly. Sums, products, quotients and conversions are correctly
// rounded on all three; exp, log and sqrt are the program's own, written
// with those operations only, so a value computed here is the same number
// on a teacher's desktop and in a pupil's browser.

#include <cfloat>
#include <cstdint>

#include "core/extended.h"

namespace velmarine {

#if LDBL_MANT_DIG == 113
using Quad = long double;
#elif defined(__SIZEOF_FLOAT128__)
__extension__ typedef __float128 Quad;
#else
#error "the core needs IEEE binary128: long double on arm64 and WebAssembly, __float128 on x86-64"
#endif
static_assert(sizeof(Quad) == 16, "binary128 takes sixteen bytes");

// exp(x), accurate to about two units in the last place for |x| up to a few
// times 10^6; +infinity above 11356.52, 0 below -11433.46, NaN for NaN.
Quad QuadExp(Quad x);

// The natural logarithm: -infinity at 0, NaN below 0 and for NaN.
Quad QuadLog(Quad x);

// pi, correctly rounded.
Quad QuadPi();

// sqrt(x) for x > 0 inside the range of double, to the last place or so.
Quad QuadSqrt(Quad x);

// x rounded to the 64-bit significand of the x87 extended type, ties to
// even, as an Extended: the same number on every platform, where long double
// is either that type (x86-64) or binary128 (which holds it exactly).
Extended QuadToExtended(Quad x);

}  // namespace velmarine
