// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Extended-precision arithmetic shared by the whole core. `long double` is the
// x87 80-bit type on the targets we build for (64-bit significand), which the
// probability tables need: 300! and 50000^200 lie far outside the double range.

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace velmarine {

using Extended = long double;

static_assert(sizeof(Extended) >= 10 && std::numeric_limits<Extended>::digits == 64,
              "the core needs the 80-bit extended type (64-bit significand)");

inline constexpr Extended kPi = std::numbers::pi_v<Extended>;

// Nearest integer, ties to even (the default rounding mode), as a 32-bit
// integer. std::round would send ties away from zero and move window bounds.
inline std::int32_t Round(Extended x) { return static_cast<std::int32_t>(lrintl(x)); }

}  // namespace velmarine
