// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reference_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/urn_sampler.h"

namespace velmarine {

namespace {

// Stirling's ln k!, without correction terms.
Extended StirlingTerm(std::int32_t k) {
    const Extended kk = k;
    return kk * logl(kk) - kk + 0.5L * logl(2 * kPi * kk);
}

Extended ExactPoissonCount(std::int32_t k, Extended mu, std::int32_t n) {
    const Extended t = Puissance(mu, static_cast<Extended>(k)) * n;
    const Extended a = expl(-mu) * t;
    return a / expl(LNFact(k));
}

// Above kPoissonExactLast, with ln mu and the Stirling term given.
Extended StirlingPoissonCount(std::int32_t k, Extended mu, Extended logMu, Extended stirling,
                              std::int32_t n) {
    const Extended kk = k;
    return expl(kk * logMu - mu - stirling) * n;
}

// The normal count with 2 sigma^2 and sqrt(6.28318) sigma given.
Extended GaussCountFrom(std::int32_t k, Extended mu, Extended twoVariances, Extended scale,
                        std::int32_t nbox) {
    return expl((mu - k) * (k - mu) / twoVariances) / scale * nbox;
}

}  // namespace

Extended LNFact(std::int32_t k) {
    if (k >= kLNFactStirlingFrom) return StirlingTerm(k);
    Extended f = 1;
    for (std::int32_t i = 2; i <= k; ++i) f *= i;
    return k == 0 ? 0 : logl(f);
}

Extended StirlingTerms::operator()(std::int32_t k) {
    if (k <= kPoissonExactLast || k > kTableLast) return StirlingTerm(k);
    if (values_.empty()) values_.assign(kTableLast + 1, std::numeric_limits<Extended>::quiet_NaN());
    Extended& value = values_[static_cast<std::size_t>(k)];
    if (std::isnan(value)) value = StirlingTerm(k);
    return value;
}

Extended PoissonCount(std::int32_t k, Extended mu, std::int32_t n) {
    // ln 0 leaves both forms undefined; the law of mean 0 puts all its mass at 0.
    if (mu <= 0) return k == 0 ? Extended(n) : 0;
    if (k <= kPoissonExactLast) return ExactPoissonCount(k, mu, n);
    return StirlingPoissonCount(k, mu, logl(mu), StirlingTerm(k), n);
}

Extended GaussCount(std::int32_t k, Extended mu, Extended sigma, std::int32_t nbox) {
    return GaussCountFrom(k, mu, 2 * sigma * sigma, sqrtl(kGaussTwoPi) * sigma, nbox);
}

void ComputeReferenceCurves(const RunSummary& s, std::int32_t nbox, CurveArray& poisson,
                            CurveArray& gauss, StirlingTerms* terms) {
    // A summary from a run always has its window inside the tables and Std at
    // or above its floor; these guards only keep any other summary in bounds
    // and free of 0 / 0.
    const std::int32_t first = std::max(s.PlotLow, 0);
    const std::int32_t last = std::min(s.PlotHigh, kTableLast);
    const Extended sigma = std::max(s.Std, kStdFloor);
    // The same operations as PoissonCount and GaussCount, with what does not
    // change with k taken once.
    const Extended mu = s.Mean;
    const Extended logMu = mu > 0 ? logl(mu) : 0;
    for (std::int32_t k = first; k <= last; ++k) {
        if (mu <= 0 || k <= kPoissonExactLast)
            poisson[k] = PoissonCount(k, mu, s.N);
        else
            poisson[k] =
                StirlingPoissonCount(k, mu, logMu, terms ? (*terms)(k) : StirlingTerm(k), s.N);
    }
    const Extended twoVariances = 2 * sigma * sigma;
    const Extended scale = sqrtl(kGaussTwoPi) * sigma;
    for (std::int32_t k = first; k <= last; ++k)
        gauss[k] = GaussCountFrom(k, mu, twoVariances, scale, nbox);
}

}  // namespace velmarine
