// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Poisson law itself, for the probability calculator and the table
// behind the fit line: P(X = k), P(X <= k), the probability of a range of
// values, the quantile, and the counts of a tally over a range.

#include <cstdint>

#include "core/extended.h"
#include "core/run_data.h"

namespace velmarine {

// The means these functions accept: (0, 60000], as the values are, and 0,
// the law of a run whose values are all 0 (X = 0 with probability 1).
// Outside them (and for NaN) every probability below is 0 and the quantile 0.
inline constexpr Extended kLawMeanLast = kValueLast;

// P(X = k); 0 for k < 0.
Extended PoissonPmf(std::int32_t k, Extended mu);

// P(X <= k); 0 for k < 0.
Extended PoissonCdf(std::int32_t k, Extended mu);

// P(first <= X <= last), the two bounds in either order. Taken from the
// lower tails when the range lies below the mean and from the upper tails
// when it lies above, so that a range far in either tail keeps its digits
// instead of being the difference of two numbers close to 1.
Extended PoissonRangeProbability(std::int32_t first, std::int32_t last, Extended mu);

// The smallest k >= 0 with P(X <= k) >= q, for q in (0, 1); q <= 0 (and NaN)
// gives 0, q >= 1 the largest value kValueLast.
std::int32_t PoissonQuantile(Extended q, Extended mu);

// histogram[first..last], the bounds in either order and cut to the table.
std::int64_t TallyCount(const HistogramArray& histogram, std::int32_t first, std::int32_t last);

}  // namespace velmarine
