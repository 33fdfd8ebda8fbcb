// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/poisson_fit.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>
#include <vector>

#include "core/boost_math_policy.h"

namespace velmarine {
namespace {

namespace bm = boost::math;

// The inputs are checked first and the results tested.
using PoissonLaw = bm::poisson_distribution<Extended, QuietMathPolicy>;
using ChiSquareLaw = bm::chi_squared_distribution<Extended, QuietMathPolicy>;

// histogram[first..last], cut to the table.
std::int64_t CountRange(const HistogramArray& histogram, std::int32_t first, std::int32_t last) {
    first = std::max(first, 0);
    last = std::min(last, kTableLast);
    std::int64_t sum = 0;
    for (std::int32_t k = first; k <= last; ++k) sum += histogram[k];
    return sum;
}

}  // namespace

Extended ChiSquareUpperTail(Extended chi2, std::int32_t ddl) {
    if (ddl < 1 || !(chi2 > 0)) return 1;  // NaN fails chi2 > 0 too
    if (std::isinf(chi2)) return 0;
    const Extended p = bm::cdf(bm::complement(ChiSquareLaw(ddl), chi2));
    return std::isfinite(p) ? std::clamp(p, Extended{0}, Extended{1}) : 1;
}

std::vector<FitClass> PoissonFitClasses(std::int32_t n, Extended mu) {
    // A mean above the largest value cannot come from a tally; NaN fails mu > 0.
    if (n < 1 || !(mu > 0) || mu > kValueLast) return {};
    const PoissonLaw law(mu);
    const Extended total = n;
    const auto enough = [&](Extended probability) {
        return total * probability >= kFitMinExpected;
    };
    const auto lowerTail = [&](std::int32_t a) {  // P(X <= a)
        return bm::cdf(law, static_cast<Extended>(a));
    };
    const auto upperTail = [&](std::int32_t b) {  // P(X >= b)
        return b <= 0 ? Extended{1} : bm::cdf(bm::complement(law, static_cast<Extended>(b - 1)));
    };
    if (!enough(1)) return {};

    // a: the smallest k whose lower tail expects 5; b: the largest whose upper
    // tail does. Both tails only grow outward, so bisect.
    std::int32_t lo = 0;
    std::int32_t hi = kValueLast;
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (enough(lowerTail(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    const std::int32_t a = lo;
    lo = 0;
    hi = kValueLast;
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo + 1) / 2;
        if (enough(upperTail(mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    const std::int32_t b = lo;
    if (b - a < 2) return {};  // no value between the tails: two classes at most

    // P(X = k) for the values between the tails, from one Boost evaluation and
    // the exact ratio P(k + 1) = P(k) mu / (k + 1): over two thousand values
    // at mu = 50000.
    std::vector<Extended> probability(static_cast<std::size_t>(b - a - 1));
    Extended p = bm::pdf(law, static_cast<Extended>(a + 1));
    for (std::size_t i = 0; i < probability.size(); ++i) {
        probability[i] = p;
        p = p * mu / static_cast<Extended>(a + 2 + static_cast<std::int32_t>(i));
    }
    const auto at = [&](std::int32_t k) {
        return probability[static_cast<std::size_t>(k - a - 1)];
    };

    std::vector<FitClass> low{{0, a, total * lowerTail(a)}};
    std::vector<FitClass> high{{b, kOpenEnd, total * upperTail(b)}};
    const auto mode = static_cast<std::int32_t>(floorl(mu));
    // From the lower tail up to the mode.
    std::int32_t first = a + 1;
    Extended mass = 0;
    std::int32_t k = a + 1;
    for (; k < b && k <= mode; ++k) {
        mass += at(k);
        if (enough(mass)) {
            low.push_back({first, k, total * mass});
            first = k + 1;
            mass = 0;
        }
    }
    // From the upper tail down to what the lower walk left.
    std::int32_t last = b - 1;
    Extended highMass = 0;
    for (std::int32_t j = b - 1; j >= k; --j) {
        highMass += at(j);
        if (enough(highMass)) {
            high.push_back({j, last, total * highMass});
            last = j - 1;
            highMass = 0;
        }
    }
    // The rest, around the mode.
    if (first <= last) {
        const Extended rest = mass + highMass;
        if (enough(rest)) {
            low.push_back({first, last, total * rest});
        } else {
            low.back().Last = last;
            low.back().Expected += total * rest;
        }
    }
    low.insert(low.end(), high.rbegin(), high.rend());
    if (low.size() < 3) return {};
    return low;
}

std::vector<FitClassCount> PoissonFitCounts(const HistogramArray& histogram, std::int32_t n,
                                            Extended mu) {
    std::vector<FitClassCount> counts;
    for (const FitClass& c : PoissonFitClasses(n, mu)) {
        FitClassCount row;
        row.Range = c;
        row.Observed = CountRange(histogram, c.First, std::min(c.Last, kTableLast));
        const Extended d = static_cast<Extended>(row.Observed) - c.Expected;
        row.Contribution = d * d / c.Expected;
        counts.push_back(row);
    }
    return counts;
}

PoissonFit FitPoisson(const HistogramArray& histogram, std::int32_t n, Extended mu) {
    const std::vector<FitClassCount> classes = PoissonFitCounts(histogram, n, mu);
    if (classes.empty()) return {};

    Extended chi2 = 0;
    for (const FitClassCount& c : classes) chi2 += c.Contribution;
    if (!std::isfinite(chi2)) return {};

    PoissonFit fit;
    fit.Computable = true;
    fit.Classes = static_cast<std::int32_t>(classes.size());
    fit.Ddl = fit.Classes - 2;
    fit.ChiSquare = chi2;
    fit.P = ChiSquareUpperTail(chi2, fit.Ddl);
    fit.LowLast = classes.front().Range.Last;
    fit.HighFirst = classes.back().Range.First;
    return fit;
}

}  // namespace velmarine
