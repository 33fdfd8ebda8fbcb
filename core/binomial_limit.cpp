// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/binomial_limit.h"

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>

#include "core/boost_math_policy.h"
#include "core/poisson_law.h"

namespace velmarine {
namespace {

namespace bm = boost::math;

using BinomialLaw = bm::binomial_distribution<Extended, QuietMathPolicy>;
using PoissonLaw = bm::poisson_distribution<Extended, QuietMathPolicy>;

Extended Probability(Extended p) {
    return std::isfinite(p) ? std::clamp(p, Extended{0}, Extended{1}) : 0;
}

// Half the width of the summed values around lambda: beyond 14 standard
// deviations (and 40 values, for small means) both laws hold less than
// 1e-40, far below the smallest distance there is (about 1e-10 at n = 10^9).
std::int64_t HalfWidth(Extended lambda) {
    return static_cast<std::int64_t>(std::ceil(14 * std::sqrt(lambda))) + 40;
}

}  // namespace

bool BinomialLimitDomain(std::int64_t n, Extended lambda) {
    return lambda > 0 && lambda <= kLawMeanLast && n <= kBinomialTrialsLast &&
           static_cast<Extended>(n) >= lambda;  // NaN fails lambda > 0
}

Extended BinomialPmf(std::int64_t k, std::int64_t n, Extended lambda) {
    if (!BinomialLimitDomain(n, lambda) || k < 0 || k > n) return 0;
    const BinomialLaw law(static_cast<Extended>(n), lambda / static_cast<Extended>(n));
    return Probability(bm::pdf(law, static_cast<Extended>(k)));
}

Extended BinomialPoissonDistance(std::int64_t n, Extended lambda) {
    if (!BinomialLimitDomain(n, lambda)) return 0;
    const PoissonLaw poisson(lambda);
    const std::int64_t centre = static_cast<std::int64_t>(std::floor(lambda));
    const std::int64_t low = std::max<std::int64_t>(0, centre - HalfWidth(lambda));
    const std::int64_t high = std::min<std::int64_t>(n, centre + HalfWidth(lambda));
    const auto pmf = [&poisson](std::int64_t k) {
        return Probability(bm::pdf(poisson, static_cast<Extended>(k)));
    };
    // The mass outside low..high: the Poisson law's tails, which hold all of
    // its mass beyond n when high is n, and the binomial's, negligible there
    // but taken whole (their differences from the Poisson tails are smaller still).
    Extended outside = 0;
    if (low > 0) outside += Probability(bm::cdf(poisson, static_cast<Extended>(low - 1)));
    outside += Probability(bm::cdf(bm::complement(poisson, static_cast<Extended>(high))));

    Extended sum = 0;
    const Extended nn = static_cast<Extended>(n);
    if (static_cast<Extended>(n) == lambda) {
        // p = 1: Y = n surely.
        for (std::int64_t k = low; k <= high; ++k) sum += k == n ? 1 - pmf(k) : pmf(k);
        return std::clamp((sum + outside) / 2, Extended{0}, Extended{1});
    }
    const BinomialLaw binomial(nn, lambda / nn);
    if (low > 0) outside += Probability(bm::cdf(binomial, static_cast<Extended>(low - 1)));
    if (high < n)
        outside += Probability(bm::cdf(bm::complement(binomial, static_cast<Extended>(high))));

    // log(B(k) / P(k)) = Σ_{j<k} log(1 − j/n) + (n − k)·log(1 − p) + λ.
    const Extended logStay = std::log1p(-lambda / nn);
    const Extended base = nn * logStay + lambda;
    Extended falling = 0;  // Σ_{j<k} log(1 − j/n)
    for (std::int64_t j = 0; j < low; ++j) falling += std::log1p(-static_cast<Extended>(j) / nn);
    for (std::int64_t k = low; k <= high; ++k) {
        const Extended ratio = falling + base - static_cast<Extended>(k) * logStay;
        sum += pmf(k) * std::fabs(std::expm1(ratio));
        falling += std::log1p(-static_cast<Extended>(k) / nn);
    }
    return std::clamp((sum + outside) / 2, Extended{0}, Extended{1});
}

Extended BarbourHallBound(std::int64_t n, Extended lambda) {
    if (!BinomialLimitDomain(n, lambda)) return 0;
    return -std::expm1(-lambda) * lambda / static_cast<Extended>(n);
}

}  // namespace velmarine
