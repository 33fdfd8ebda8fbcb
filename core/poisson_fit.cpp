// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/poisson_fit.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>

namespace velmarine {
namespace {

namespace bm = boost::math;
namespace pol = boost::math::policies;

// Errors come back as values (NaN, infinity) instead of exceptions. The inputs
// are checked first and the results tested, so none reaches a caller.
using Quiet =
    pol::policy<pol::domain_error<pol::ignore_error>, pol::pole_error<pol::ignore_error>,
                pol::overflow_error<pol::ignore_error>, pol::underflow_error<pol::ignore_error>,
                pol::evaluation_error<pol::ignore_error>, pol::rounding_error<pol::ignore_error>>;
using PoissonLaw = bm::poisson_distribution<Extended, Quiet>;
using ChiSquareLaw = bm::chi_squared_distribution<Extended, Quiet>;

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

PoissonFit FitPoisson(const HistogramArray& histogram, std::int32_t n, Extended mu) {
    // A mean above the largest value cannot come from a tally; NaN fails mu > 0.
    if (n < 1 || !(mu > 0) || mu > kValueLast) return {};
    const PoissonLaw law(mu);
    const Extended total = n;
    const auto enough = [&](Extended probability) {
        return total * probability >= kFitMinExpected;
    };

    // The values that may stand alone, P(X = k) >= 5 / n, form one run lo..hi
    // around the mode floor(mu), the law being unimodal. Walk out from the
    // mode by P(k + 1) = P(k) mu / (k + 1), which holds exactly for this law:
    // one Boost evaluation instead of one per value (over a thousand at
    // mu = 50000).
    const auto mode = static_cast<std::int32_t>(floorl(mu));
    const Extended atMode = bm::pdf(law, static_cast<Extended>(mode));
    if (!enough(atMode)) return {};  // no value can stand alone: two classes at most
    std::int32_t lo = mode;
    for (Extended p = atMode; lo > 0;) {
        p = p * lo / mu;
        if (!enough(p)) break;
        --lo;
    }
    std::int32_t hi = mode;
    for (Extended p = atMode; hi < kTableLast;) {
        p = p * mu / (hi + 1);
        if (!enough(p)) break;
        ++hi;
    }

    // Lowest class [0, a]: it takes every value below lo, and lo as well when
    // those alone expect less than 5. The highest, [b, infinity), likewise.
    std::int32_t a = std::max(lo - 1, 0);
    Extended lowMass = bm::cdf(law, static_cast<Extended>(a));
    if (!enough(lowMass)) lowMass = bm::cdf(law, static_cast<Extended>(++a));
    std::int32_t b = hi + 1;
    Extended highMass = bm::cdf(bm::complement(law, static_cast<Extended>(hi)));
    if (!enough(highMass)) --b;
    if (b - a < 2) return {};  // the tails meet: at most two classes
    if (b == hi) highMass = bm::cdf(bm::complement(law, static_cast<Extended>(hi - 1)));

    Extended chi2 = 0;
    const auto add = [&](std::int64_t observed, Extended expected) {
        const Extended d = static_cast<Extended>(observed) - expected;
        chi2 += d * d / expected;
    };
    add(CountRange(histogram, 0, a), total * lowMass);
    Extended p = bm::pdf(law, static_cast<Extended>(a + 1));
    for (std::int32_t k = a + 1; k < b; ++k) {
        add(histogram[k], total * p);
        p = p * mu / (k + 1);
    }
    add(CountRange(histogram, b, kTableLast), total * highMass);

    PoissonFit fit;
    fit.Classes = b - a + 1;
    fit.Ddl = fit.Classes - 2;
    fit.ChiSquare = chi2;
    fit.P = ChiSquareUpperTail(chi2, fit.Ddl);
    fit.LowLast = a;
    fit.HighFirst = b;
    fit.Computable = std::isfinite(chi2);
    return fit.Computable ? fit : PoissonFit{};
}

}  // namespace velmarine
