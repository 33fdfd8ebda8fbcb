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

// a * b, the same correctly rounded product as the operator. Where binary128
// is emulated in software (x86-64), the general routine handles every kind
// of operand and costs about two hundred instructions; here a product of two
// normal numbers that is normal too takes the 113-bit significands' product
// in four 64-bit multiplications and rounds it to nearest, ties to even,
// and every other case goes to the operator.
inline Quad QuadMul(Quad a, Quad b);

// a + b, the operator's correctly rounded sum, likewise: two normal numbers
// whose sum is normal are added on their significands, with three bits
// below the last kept for the rounding; any other case goes to the operator.
inline Quad QuadAdd(Quad a, Quad b);

// a / d for a whole divisor 1 <= d < 2^31, the operator's correctly rounded
// quotient: where binary128 is emulated, a normal a whose quotient is normal
// is divided on its significand, two words by the processor's 128-by-64-bit
// division, about a fifth of the general routine's cost; any other case
// goes to the operator.
inline Quad QuadDiv(Quad a, std::int32_t d);

// x 2^n for n in -64..64, exact: where binary128 is emulated, a normal x
// whose result is normal has its exponent moved on the bit pattern; any
// other case goes to the operator's product by 2^n.
inline Quad QuadScale(Quad x, int n);

// x rounded to the 64-bit significand of the x87 extended type, ties to
// even, as an Extended: the same number on every platform, where long double
// is either that type (x86-64) or binary128 (which holds it exactly).
Extended QuadToExtended(Quad x);

#if defined(__x86_64__) && defined(__SIZEOF_INT128__) && LDBL_MANT_DIG == 64
inline Quad QuadMul(Quad a, Quad b) {
    using U64 = std::uint64_t;
    __extension__ typedef unsigned __int128 U128;
    U64 aw[2], bw[2];  // low word first
    __builtin_memcpy(aw, &a, sizeof aw);
    __builtin_memcpy(bw, &b, sizeof bw);
    const int ea = static_cast<int>(aw[1] >> 48 & 0x7fff);
    const int eb = static_cast<int>(bw[1] >> 48 & 0x7fff);
    // The biased exponent of the product before its normalising shift and
    // rounding, which add at most 1 each: both operands normal and the
    // result normal whatever happens.
    const int e = ea + eb - 16383;
    if (ea == 0 || eb == 0 || ea == 0x7fff || eb == 0x7fff || e < 1 || e > 32764) return a * b;
    constexpr U64 kHidden = U64{1} << 48;
    const U64 ah = (aw[1] & (kHidden - 1)) | kHidden;
    const U64 bh = (bw[1] & (kHidden - 1)) | kHidden;
    const U64 al = aw[0];
    const U64 bl = bw[0];
    // The 226-bit product hi 2^128 + w1 2^64 + w0 of the two 113-bit
    // significands, in [2^224, 2^226).
    const U128 low = static_cast<U128>(al) * bl;
    const U128 cross = static_cast<U128>(ah) * bl + static_cast<U128>(al) * bh;  // < 2^114
    const U128 t = (low >> 64) + static_cast<U64>(cross);
    const U64 w0 = static_cast<U64>(low);
    const U64 w1 = static_cast<U64>(t);
    const U128 hi = static_cast<U128>(ah) * bh + (cross >> 64) + (t >> 64);
    // The product shifted down by 112: 113 or 114 bits.
    U128 r = hi << 16 | w1 >> 48;
    int exponent = e;
    bool half = false;    // the first bit below the kept ones
    bool sticky = false;  // any bit below that one
    if (r >> 113) {
        half = (r & 1) != 0;
        sticky = (w1 & ((U64{1} << 48) - 1)) != 0 || w0 != 0;
        r >>= 1;
        ++exponent;
    } else {
        half = (w1 >> 47 & 1) != 0;
        sticky = (w1 & ((U64{1} << 47) - 1)) != 0 || w0 != 0;
    }
    if (half && (sticky || (r & 1) != 0)) {
        ++r;
        if (r >> 113) {
            r >>= 1;
            ++exponent;
        }
    }
    const U64 sign = (aw[1] ^ bw[1]) & (U64{1} << 63);
    const U64 out[2] = {static_cast<U64>(r), sign | static_cast<U64>(exponent) << 48 |
                                                 (static_cast<U64>(r >> 64) & (kHidden - 1))};
    Quad product;
    __builtin_memcpy(&product, out, sizeof product);
    return product;
}

inline Quad QuadAdd(Quad a, Quad b) {
    using U64 = std::uint64_t;
    __extension__ typedef unsigned __int128 U128;
    U64 aw[2], bw[2];  // low word first
    __builtin_memcpy(aw, &a, sizeof aw);
    __builtin_memcpy(bw, &b, sizeof bw);
    int ea = static_cast<int>(aw[1] >> 48 & 0x7fff);
    int eb = static_cast<int>(bw[1] >> 48 & 0x7fff);
    if (ea == 0 || eb == 0 || ea == 0x7fff || eb == 0x7fff) return a + b;
    constexpr U64 kHidden = U64{1} << 48;
    // The significands with three more bits below: 116 bits.
    U128 ma = (static_cast<U128>((aw[1] & (kHidden - 1)) | kHidden) << 64 | aw[0]) << 3;
    U128 mb = (static_cast<U128>((bw[1] & (kHidden - 1)) | kHidden) << 64 | bw[0]) << 3;
    U64 sign = aw[1] & (U64{1} << 63);
    const bool subtract = ((aw[1] ^ bw[1]) >> 63) != 0;
    if (eb > ea || (eb == ea && mb > ma)) {  // a the larger in magnitude
        const U128 m = ma;
        ma = mb;
        mb = m;
        const int e = ea;
        ea = eb;
        eb = e;
        sign = bw[1] & (U64{1} << 63);
    }
    // b aligned on a, the bits shifted out kept as one sticky bit.
    const int shift = ea - eb;
    if (shift >= 120) {
        mb = 1;
    } else if (shift > 0) {
        const bool lost = (mb & ((U128{1} << shift) - 1)) != 0;
        mb = mb >> shift | static_cast<U128>(lost);
    }
    int exponent = ea;
    U128 m = 0;
    if (!subtract) {
        m = ma + mb;
        if (m >> 116) {  // a carry: one bit down, the sticky kept
            m = m >> 1 | (m & 1);
            ++exponent;
        }
    } else {
        m = ma - mb;
        if (m == 0) return Quad(0);  // x - x is +0 when rounding to nearest
        // Cancellation: at most one bit when bits were shifted out of b
        // (shift >= 2), else the difference is exact and any shift is too.
        const U64 top = static_cast<U64>(m >> 64);
        const int leading =
            top ? 127 - __builtin_clzll(top) : 63 - __builtin_clzll(static_cast<U64>(m));
        m <<= 115 - leading;
        exponent -= 115 - leading;
    }
    // To nearest, ties to even, on the three extra bits.
    const unsigned extra = static_cast<unsigned>(m & 7);
    m >>= 3;
    if (extra > 4 || (extra == 4 && (m & 1) != 0)) {
        ++m;
        if (m >> 113) {
            m >>= 1;
            ++exponent;
        }
    }
    if (exponent < 1 || exponent > 32766) return a + b;  // subnormal or overflow
    const U64 out[2] = {static_cast<U64>(m), sign | static_cast<U64>(exponent) << 48 |
                                                 (static_cast<U64>(m >> 64) & (kHidden - 1))};
    Quad sum;
    __builtin_memcpy(&sum, out, sizeof sum);
    return sum;
}

inline Quad QuadDiv(Quad a, std::int32_t d) {
    using U64 = std::uint64_t;
    __extension__ typedef unsigned __int128 U128;
    U64 aw[2];  // low word first
    __builtin_memcpy(aw, &a, sizeof aw);
    const int ea = static_cast<int>(aw[1] >> 48 & 0x7fff);
    if (ea == 0 || ea == 0x7fff || d < 1) return a / d;
    constexpr U64 kHidden = U64{1} << 48;
    const U128 ma = static_cast<U128>((aw[1] & (kHidden - 1)) | kHidden) << 64 | aw[0];
    const U64 divisor = static_cast<U64>(d);
    // With d of nd bits, the significand shifted up by nd + 2 and divided by
    // d lies in [2^114, 2^116): 113 bits, the rounding bit and at least one
    // more. The dividend takes up to 146 bits, three words w2 w1 w0; w2 < d,
    // as the quotient fits in two words.
    const int shift = (64 - __builtin_clzll(divisor)) + 2;  // 3..33
    const U64 w2 = static_cast<U64>(ma >> (128 - shift));
    const U128 low = ma << shift;
    // One step of long division: (r 2^64 + w) / d, r < d.
    const auto step = [divisor](U64& r, U64 w) {
        U64 q;
        __asm__("divq %[d]" : "=a"(q), "=d"(r) : "a"(w), "d"(r), [d] "r"(divisor) : "cc");
        return q;
    };
    U64 r = w2;
    const U64 q1 = step(r, static_cast<U64>(low >> 64));
    const U64 q0 = step(r, static_cast<U64>(low));
    const U128 q = static_cast<U128>(q1) << 64 | q0;
    // The bits below the kept 113: two or three, the remainder sticky.
    const int extra = (q >> 115) ? 3 : 2;
    U128 m = q >> extra;
    const U64 below = static_cast<U64>(q) & ((U64{1} << extra) - 1);
    const bool half = (below >> (extra - 1)) != 0;
    const bool sticky = (below & ((U64{1} << (extra - 1)) - 1)) != 0 || r != 0;
    int exponent = ea - shift + extra;
    if (half && (sticky || (m & 1) != 0)) {
        ++m;
        if (m >> 113) {
            m >>= 1;
            ++exponent;
        }
    }
    if (exponent < 1) return a / d;  // subnormal
    const U64 out[2] = {static_cast<U64>(m), (aw[1] & (U64{1} << 63)) |
                                                 static_cast<U64>(exponent) << 48 |
                                                 (static_cast<U64>(m >> 64) & (kHidden - 1))};
    Quad quotient;
    __builtin_memcpy(&quotient, out, sizeof quotient);
    return quotient;
}

inline Quad QuadScale(Quad x, int n) {
    using U64 = std::uint64_t;
    U64 w[2];  // low word first
    __builtin_memcpy(w, &x, sizeof w);
    const int e = static_cast<int>(w[1] >> 48 & 0x7fff);
    if (e == 0 || e == 0x7fff || e + n < 1 || e + n > 0x7ffe) {
        U64 factor[2] = {0, static_cast<U64>(16383 + n) << 48};
        Quad power;
        __builtin_memcpy(&power, factor, sizeof power);
        return x * power;
    }
    w[1] = (w[1] & ~(U64{0x7fff} << 48)) | static_cast<U64>(e + n) << 48;
    Quad scaled;
    __builtin_memcpy(&scaled, w, sizeof scaled);
    return scaled;
}
#else
// Elsewhere the platform's own product, sum and quotient.
inline Quad QuadMul(Quad a, Quad b) { return a * b; }
inline Quad QuadAdd(Quad a, Quad b) { return a + b; }
inline Quad QuadDiv(Quad a, std::int32_t d) { return a / d; }
inline Quad QuadScale(Quad x, int n) {
    Quad power = 1;
    for (; n > 0; --n) power *= 2;
    for (; n < 0; ++n) power /= 2;
    return x * power;
}
#endif

}  // namespace velmarine
