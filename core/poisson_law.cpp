// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/poisson_law.h"

#include <algorithm>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>

#include "core/boost_math_policy.h"

namespace velmarine {
namespace {

namespace bm = boost::math;

// Every result is checked before it leaves this file.
using PoissonLaw = bm::poisson_distribution<Extended, QuietMathPolicy>;

bool InDomain(Extended mu) { return mu > 0 && mu <= kLawMeanLast; }  // NaN fails mu > 0

Extended Probability(Extended p) {
    return std::isfinite(p) ? std::clamp(p, Extended{0}, Extended{1}) : 0;
}

// P(X >= k).
Extended UpperTail(const PoissonLaw& law, std::int32_t k) {
    if (k <= 0) return 1;
    return Probability(bm::cdf(bm::complement(law, static_cast<Extended>(k - 1))));
}

Extended LowerTail(const PoissonLaw& law, std::int32_t k) {
    if (k < 0) return 0;
    return Probability(bm::cdf(law, static_cast<Extended>(k)));
}

}  // namespace

Extended PoissonPmf(std::int32_t k, Extended mu) {
    if (mu == 0) return k == 0 ? 1 : 0;
    if (k < 0 || !InDomain(mu)) return 0;
    return Probability(bm::pdf(PoissonLaw(mu), static_cast<Extended>(k)));
}

Extended PoissonCdf(std::int32_t k, Extended mu) {
    if (mu == 0) return k >= 0 ? 1 : 0;
    if (!InDomain(mu)) return 0;
    return LowerTail(PoissonLaw(mu), k);
}

Extended PoissonRangeProbability(std::int32_t first, std::int32_t last, Extended mu) {
    if (first > last) std::swap(first, last);
    if (mu == 0) return first <= 0 && last >= 0 ? 1 : 0;
    if (last < 0 || !InDomain(mu)) return 0;
    first = std::max(first, 0);
    const PoissonLaw law(mu);
    // Above the mean the upper tails are the small numbers.
    const Extended p = first > mu ? UpperTail(law, first) - UpperTail(law, last + 1)
                                  : LowerTail(law, last) - LowerTail(law, first - 1);
    return std::clamp(p, Extended{0}, Extended{1});
}

std::int32_t PoissonQuantile(Extended q, Extended mu) {
    if (!InDomain(mu) || !(q > 0)) return 0;
    if (q >= 1) return kValueLast;
    const PoissonLaw law(mu);
    // P(X <= k) grows with k: bisect for the first k that reaches q. Beyond
    // the largest value the answer would not be drawable anyway.
    std::int32_t lo = 0;
    std::int32_t hi = kValueLast;
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (LowerTail(law, mid) >= q)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

std::int64_t TallyCount(const HistogramArray& histogram, std::int32_t first, std::int32_t last) {
    if (first > last) std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, kTableLast);
    std::int64_t sum = 0;
    for (std::int32_t k = first; k <= last; ++k) sum += histogram[k];
    return sum;
}

}  // namespace velmarine
