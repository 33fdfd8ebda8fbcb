// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real figures of a run as the boxes show them, from the exact whole
// numbers they come from: a quotient or the square root of one, rounded to
// 15 significant digits by integer arithmetic alone, so that every platform
// writes the same digits, the correct ones.

#include <cstdint>

#include "core/extended.h"

namespace velmarine {

// A real number >= 0 rounded to 15 significant digits: Digits x 10^Exponent
// with 10^14 <= Digits < 10^15, or Digits = 0 for zero. A value exactly
// halfway between two such numbers takes the one farther from zero, as the
// general real format writes it.
struct Decimal15 {
    std::uint64_t Digits = 0;
    std::int32_t Exponent = 0;
    friend bool operator==(const Decimal15&, const Decimal15&) = default;
};

// numerator / denominator, for denominator > 0.
Decimal15 DecimalQuotient(std::uint64_t numerator, std::uint64_t denominator);

// sqrt(radicand).
Decimal15 DecimalRoot(std::uint64_t radicand);

// The deviation (divisor count) of count > 0 values of the given sum and sum
// of squares, sqrt(count squares - sum^2) / count: the product and the
// square need 128 bits.
Decimal15 DecimalDeviation(std::int64_t count, std::int64_t sum, std::int64_t squares);

// The mean and the deviation of the same values as Extended numbers, each
// the binary128 result of one rounded quotient (and a square root) rounded
// to the x87 significand: the same number on every platform, so that what
// is computed from them is too. The deviation is 0 when all values are equal.
Extended ExtendedMean(std::int64_t count, std::int64_t sum);
Extended ExtendedDeviation(std::int64_t count, std::int64_t sum, std::int64_t squares);

}  // namespace velmarine
