// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

#include "core/quad.h"

namespace velmarine {
namespace {

// A binary128 number from its two words.
Quad QuadOf(std::uint64_t high, std::uint64_t low) {
    const std::uint64_t words[2] = {low, high};
    Quad x;
    std::memcpy(&x, words, sizeof x);
    return x;
}

bool SameBits(Quad a, Quad b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Operands that reach every branch of the product: exact products, halfway
// cases either side of even, a carry of the rounding into the next binade,
// the largest normal result and the first overflow, the smallest normal
// result and the subnormal ones below it, zeros, infinities and NaN.
struct Pair {
    const char* name;
    Quad a;
    Quad b;
};

constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
constexpr std::uint64_t kFraction = (std::uint64_t{1} << 48) - 1;

std::uint64_t High(int biased, std::uint64_t fraction, bool negative = false) {
    return (negative ? std::uint64_t{1} << 63 : 0) | static_cast<std::uint64_t>(biased) << 48 |
           (fraction & kFraction);
}

const Pair kPairs[] = {
    {"exact", Quad(3), Quad(0.25)},
    {"third by three", Quad(1) / 3, Quad(3)},
    {"signs", -Quad(1) / 3, Quad(7) / 5},
    {"both negative", -Quad(2) / 3, -Quad(11) / 7},
    // (1 + 2^-112)^2 = 1 + 2^-111 + 2^-224: the last term is below half a place.
    {"one ulp squared", QuadOf(High(16383, 0), 1), QuadOf(High(16383, 0), 1)},
    // (1 + 2^-56)^2 = 1 + 2^-55 + 2^-112: exact.
    {"exact at the last place", QuadOf(High(16383, 0), std::uint64_t{1} << 56),
     QuadOf(High(16383, 0), std::uint64_t{1} << 56)},
    // 3 (1 + 2^-112) and 3 (1 + 3 2^-112): 1.5 and 4.5 places above 3, ties.
    {"tie to even, up", QuadOf(High(16383, 0), 1), Quad(3)},
    {"tie to even, down", QuadOf(High(16383, 0), 3), Quad(3)},
    {"carry into the exponent", QuadOf(High(16383, kFraction), kAllOnes),
     QuadOf(High(16383, kFraction), kAllOnes)},
    {"carry after the shift", QuadOf(High(16383, kFraction), kAllOnes),
     Quad(2) - QuadOf(High(16383, 0), 1)},
    {"largest normal", QuadOf(High(32766, kFraction), kAllOnes), Quad(1)},
    {"overflow", QuadOf(High(32766, kFraction), kAllOnes), Quad(2)},
    {"overflow by rounding", QuadOf(High(16383 + 8191, kFraction), kAllOnes),
     QuadOf(High(16383 + 8191, kFraction), kAllOnes)},
    {"smallest normal", QuadOf(High(1, 0), 0), Quad(1)},
    {"to subnormal", QuadOf(High(1, 0), 0), Quad(0.5)},
    {"subnormal rounding", QuadOf(High(1, 0x123456789abc), 0x0fedcba987654321), Quad(1) / 3},
    {"subnormal operand", QuadOf(High(0, 0x5), 7), Quad(12345)},
    {"zero", Quad(0), Quad(5)},
    {"negative zero", -Quad(0), Quad(5)},
    {"infinity", QuadOf(High(0x7fff, 0), 0), Quad(2)},
    {"infinity by zero", QuadOf(High(0x7fff, 0), 0), Quad(0)},
    {"NaN", QuadOf(High(0x7fff, 1), 0), Quad(2)},
};

TEST(QuadArithmetic, ProductIsTheOperatorsBitForBit) {
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(p.name);
        const Quad expected = p.a * p.b;
        const Quad got = QuadMul(p.a, p.b);
        if (expected != expected) {
            EXPECT_NE(got, got);
        } else {
            EXPECT_TRUE(SameBits(got, expected));
            EXPECT_TRUE(SameBits(QuadMul(p.b, p.a), expected));
        }
    }
    // Random significands at exponents near 1 (where the curves live), across
    // the whole range, and with trailing zeros or ones (ties and carries).
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 400000; ++i) {
        const auto exponent = [&](int spread) {
            return spread ? 16383 - spread + static_cast<int>(random() % (2 * spread))
                          : 1 + static_cast<int>(random() % 32766);
        };
        const int spread = i % 3 == 0 ? 0 : 60;
        std::uint64_t lowA = random(), lowB = random();
        if (i % 5 == 1) lowA &= ~((std::uint64_t{1} << (random() % 64)) - 1);
        if (i % 5 == 2) lowB |= (std::uint64_t{1} << (random() % 64)) - 1;
        const Quad a = QuadOf(High(exponent(spread), random(), random() & 1), lowA);
        const Quad b = QuadOf(High(exponent(spread), random(), random() & 1), lowB);
        const Quad expected = a * b;
        ASSERT_TRUE(SameBits(QuadMul(a, b), expected)) << "case " << i;
    }
}

// Sums that reach every branch: exponents equal and one, two, many and more
// than the significand apart, a carry, cancellation of one bit and of
// almost all, exact cancellation, ties, and results at both ends of the
// normal range.
const Pair kSums[] = {
    {"exact", Quad(3), Quad(0.25)},
    {"third and one", Quad(1) / 3, Quad(1)},
    {"carry", Quad(1.5), Quad(1.75)},
    {"carry and round", QuadOf(High(16383, kFraction), kAllOnes), QuadOf(High(16383, 0), 1)},
    {"round up into the next binade", QuadOf(High(16383, kFraction), kAllOnes),
     QuadOf(High(16383 - 113, 0), 0)},
    {"tie, down to even", Quad(1), QuadOf(High(16383 - 113, 0), 0)},
    {"tie, up to even", QuadOf(High(16383, 0), 1), QuadOf(High(16383 - 113, 0), 0)},
    {"just above a tie", Quad(1), QuadOf(High(16383 - 113, 0), 1)},
    {"far below", Quad(1), QuadOf(High(16383 - 200, 0x1234), 5)},
    {"far below, subtracted from a power of two", Quad(1), -QuadOf(High(16383 - 200, 0x1234), 5)},
    {"one bit of cancellation", Quad(1), -QuadOf(High(16382, kFraction), kAllOnes - 7)},
    {"two apart, subtracted", Quad(1), -QuadOf(High(16381, 0x9876), 0x5555)},
    {"almost all cancelled", QuadOf(High(16383, 0x4444), 0x1111),
     -QuadOf(High(16383, 0x4444), 0x1110)},
    {"exact cancellation", Quad(1) / 3, -(Quad(1) / 3)},
    {"signs", -Quad(2) / 3, Quad(1) / 7},
    {"largest", QuadOf(High(32766, kFraction), kAllOnes), QuadOf(High(32766 - 113, 0), 0)},
    {"overflow", QuadOf(High(32766, kFraction), kAllOnes), QuadOf(High(32766, 0), 0)},
    {"to subnormal", QuadOf(High(1, 5), 3), -QuadOf(High(1, 4), 3)},
    {"smallest normal", QuadOf(High(2, 0), 0), -QuadOf(High(1, 0), 0)},
    {"zero", Quad(0), Quad(5)},
    {"subnormal operand", QuadOf(High(0, 0x5), 7), Quad(12345)},
    {"infinity", QuadOf(High(0x7fff, 0), 0), Quad(2)},
    {"NaN", QuadOf(High(0x7fff, 1), 0), Quad(2)},
};

TEST(QuadArithmetic, SumIsTheOperatorsBitForBit) {
    for (const Pair& p : kSums) {
        SCOPED_TRACE(p.name);
        const Quad expected = p.a + p.b;
        const Quad got = QuadAdd(p.a, p.b);
        if (expected != expected) {
            EXPECT_NE(got, got);
        } else {
            EXPECT_TRUE(SameBits(got, expected));
            EXPECT_TRUE(SameBits(QuadAdd(p.b, p.a), expected));
        }
    }
    // Exponents a few apart (the curves' series), up to far apart and across
    // the range, with significands alike (cancellation) or trailing zeros
    // and ones (ties).
    std::mt19937_64 random(20240602);
    for (int i = 0; i < 400000; ++i) {
        const int spread = i % 4 == 0 ? 0 : i % 4 == 1 ? 2 : i % 4 == 2 ? 130 : 16000;
        const int ea = 16383 - 20 + static_cast<int>(random() % 40);
        const int eb =
            std::clamp(ea - spread + static_cast<int>(random() % (2 * spread + 1)), 1, 32766);
        std::uint64_t highA = random(), lowA = random();
        std::uint64_t highB = random(), lowB = random();
        if (i % 3 == 0) {
            highB = highA;
            lowB = lowA ^ (random() % 16);
        }
        if (i % 5 == 1) lowA &= ~((std::uint64_t{1} << (random() % 64)) - 1);
        if (i % 5 == 2) lowB |= (std::uint64_t{1} << (random() % 64)) - 1;
        const Quad a = QuadOf(High(ea, highA, random() & 1), lowA);
        const Quad b = QuadOf(High(eb, highB, random() & 1), lowB);
        const Quad expected = a + b;
        ASSERT_TRUE(SameBits(QuadAdd(a, b), expected)) << "case " << i;
    }
}

// Quotients by a whole number: exact ones, the divisors at both ends of
// their range and at powers of two, results at the bottom of the normal
// range and below it, and operands the quick path leaves to the operator.
TEST(QuadArithmetic, QuotientByAWholeNumberIsTheOperatorsBitForBit) {
    struct Case {
        const char* name;
        Quad a;
        std::int32_t d;
    };
    const Case cases[] = {
        {"one by one", Quad(1), 1},
        {"exact", Quad(12), 4},
        {"third", Quad(1), 3},
        {"negative", -Quad(7) / 5, 3},
        {"largest divisor", Quad(1), 2147483647},
        {"power of two", QuadOf(High(16383, kFraction), kAllOnes), 1 << 30},
        {"all ones by three", QuadOf(High(16383, kFraction), kAllOnes), 3},
        {"a curve's k", Quad(1), 65000},
        {"largest normal", QuadOf(High(32766, kFraction), kAllOnes), 7},
        {"smallest normal", QuadOf(High(1, 0), 0), 1},
        {"to subnormal", QuadOf(High(1, 0), 0), 3},
        {"just normal", QuadOf(High(3, 0x1234), 0x5678), 3},
        {"subnormal operand", QuadOf(High(0, 0x5), 7), 3},
        {"zero", Quad(0), 9},
        {"negative zero", -Quad(0), 9},
        {"infinity", QuadOf(High(0x7fff, 0), 0), 3},
        {"NaN", QuadOf(High(0x7fff, 1), 0), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quad expected = c.a / c.d;
        const Quad got = QuadDiv(c.a, c.d);
        if (expected != expected)
            EXPECT_NE(got, got);
        else
            EXPECT_TRUE(SameBits(got, expected));
    }
    // Random operands near 1 and across the range, with trailing zeros or
    // ones, by the curves' divisors (3 and k up to 65000) and by any.
    std::mt19937_64 random(20240603);
    for (int i = 0; i < 400000; ++i) {
        const int exponent = i % 3 == 0 ? 1 + static_cast<int>(random() % 32766)
                                        : 16383 - 60 + static_cast<int>(random() % 120);
        std::uint64_t low = random();
        if (i % 5 == 1) low &= ~((std::uint64_t{1} << (random() % 64)) - 1);
        if (i % 5 == 2) low |= (std::uint64_t{1} << (random() % 64)) - 1;
        const Quad a = QuadOf(High(exponent, random(), random() & 1), low);
        const auto d = static_cast<std::int32_t>(i % 4 == 0   ? 3
                                                 : i % 4 == 1 ? 1 + random() % 65000
                                                 : i % 4 == 2 ? std::uint64_t{1} << (random() % 31)
                                                              : 1 + random() % 2147483647);
        const Quad expected = a / d;
        ASSERT_TRUE(SameBits(QuadDiv(a, d), expected)) << "case " << i << ", d = " << d;
    }
}

// Scaling by a power of two: normal numbers, results that leave the normal
// range at either end (rounded as the product rounds them), and operands
// the exponent alone cannot carry.
TEST(QuadArithmetic, ScalingIsTheProductByAPowerOfTwo) {
    const Quad xs[] = {
        Quad(1) / 3,
        -Quad(7) / 5,
        QuadOf(High(16383, kFraction), kAllOnes),
        QuadOf(High(2, 0x1234), 0x5679),    // halved twice: a subnormal, rounded
        QuadOf(High(1, 0), 3),              // smallest normal
        QuadOf(High(32765, kFraction), 1),  // doubled twice: overflow
        QuadOf(High(0, 0x5), 7),            // subnormal
        Quad(0),
        -Quad(0),
        QuadOf(High(0x7fff, 0), 0),  // infinity
        QuadOf(High(0x7fff, 1), 0),  // NaN
    };
    for (const Quad x : xs)
        for (const int n : {-64, -3, -2, -1, 0, 1, 2, 64}) {
            Quad power = 1;
            for (int i = 0; i < n; ++i) power *= 2;
            for (int i = 0; i > n; --i) power /= 2;
            const Quad expected = x * power;
            const Quad got = QuadScale(x, n);
            if (expected != expected)
                EXPECT_NE(got, got);
            else
                EXPECT_TRUE(SameBits(got, expected)) << static_cast<double>(x) << " by 2^" << n;
        }
}

#if LDBL_MANT_DIG == 64
// On x86-64 the rounding to the x87 type is done on the bit pattern: it
// must give the conversion's own result, rounding carries and all.
TEST(QuadArithmetic, RoundingToExtendedIsTheConversionsOwn) {
    const Quad cases[] = {
        Quad(1) / 3,
        -Quad(2) / 3,
        QuadOf(High(16383, 0), std::uint64_t{1} << 48),        // exactly half: to even (down)
        QuadOf(High(16383, 0), std::uint64_t{3} << 48),        // exactly half: to even (up)
        QuadOf(High(16383, 0), (std::uint64_t{1} << 48) + 1),  // just above half
        QuadOf(High(16383, kFraction), kAllOnes),              // carry into the exponent
        QuadOf(High(32766, kFraction), kAllOnes),              // rounds to infinity
        QuadOf(High(1, 0), 1),                                 // smallest normal and a bit
        QuadOf(High(0, 0x1234), 0x5678),                       // subnormal
        Quad(0),
        -Quad(0),
        QuadOf(High(0x7fff, 0), 0),  // infinity
    };
    for (const Quad x : cases) {
        const Extended expected = static_cast<Extended>(x);
        const Extended got = QuadToExtended(x);
        EXPECT_EQ(std::memcmp(&got, &expected, 10), 0) << static_cast<double>(x);
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t low = random();
        if (i % 4 == 1) low &= ~((std::uint64_t{1} << 48) - 1);  // near the tie
        if (i % 4 == 2) low |= (std::uint64_t{1} << 49) - 1;     // carries
        const Quad x =
            QuadOf(High(1 + static_cast<int>(random() % 32766), random(), random() & 1), low);
        const Extended expected = static_cast<Extended>(x);
        const Extended got = QuadToExtended(x);
        ASSERT_EQ(std::memcmp(&got, &expected, 10), 0) << "case " << i;
    }
}
#endif

}  // namespace
}  // namespace velmarine
