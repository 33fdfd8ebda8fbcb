// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Extended-precision arithmetic shared by the whole core. The probability
// tables need more than double: 300! and 50000^200 lie far outside its range,
// and the urn's rounded counts need at least a 64-bit significand. `long
// double` gives both on x86 (the x87 80-bit type, 64-bit significand) and on
// arm64 Linux (IEEE binary128, 113-bit significand); both build the same urns.

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace velmarine {

using Extended = long double;

// MSVC and Apple silicon make long double plain double; PowerPC's
// double-double has the digits but only the range of double.
static_assert(std::numeric_limits<Extended>::max_exponent >= 16384,
              "the core needs a long double with the exponent range of the x87 extended type "
              "or IEEE binary128 (up to 1e4932); this target's is narrower, as where long "
              "double is plain double (MSVC, Apple silicon)");
static_assert(std::numeric_limits<Extended>::digits == 64 ||
                  std::numeric_limits<Extended>::digits == 113,
              "the core needs a long double with the 64-bit significand of the x87 extended "
              "type or the 113-bit one of IEEE binary128; this target's has neither");

inline constexpr Extended kPi = std::numbers::pi_v<Extended>;

// Nearest integer, ties to even (the default rounding mode), as a 32-bit
// integer. std::round would send ties away from zero and move window bounds.
inline std::int32_t Round(Extended x) { return static_cast<std::int32_t>(lrintl(x)); }

}  // namespace velmarine
