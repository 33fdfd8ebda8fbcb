// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reference_curves.h"

#include <algorithm>
#include <cmath>

#include "core/urn_sampler.h"

namespace velmarine {

Extended LNFact(std::int32_t k) {
    const Extended kk = k;
    if (k >= kLNFactStirlingFrom) return kk * logl(kk) - kk + 0.5L * logl(2 * kPi * kk);
    Extended f = 1;
    for (std::int32_t i = 2; i <= k; ++i) f *= i;
    return k == 0 ? 0 : logl(f);
}

Extended PoissonCount(std::int32_t k, Extended mu, std::int32_t n) {
    // ln 0 leaves both forms undefined; the law of mean 0 puts all its mass at 0.
    if (mu <= 0) return k == 0 ? Extended(n) : 0;
    const Extended kk = k;
    if (k <= kPoissonExactLast) {
        const Extended t = Puissance(mu, kk) * n;
        const Extended a = expl(-mu) * t;
        return a / expl(LNFact(k));
    }
    return expl(kk * logl(mu) - mu - (kk * logl(kk) - kk + 0.5L * logl(2 * kPi * kk))) * n;
}

Extended GaussCount(std::int32_t k, Extended mu, Extended sigma, std::int32_t nbox) {
    const Extended g = expl((mu - k) * (k - mu) / (2 * sigma * sigma));
    return g / (sqrtl(kGaussTwoPi) * sigma) * nbox;
}

void ComputeReferenceCurves(const RunSummary& s, std::int32_t nbox, CurveArray& poisson,
                            CurveArray& gauss) {
    // A summary from a run always has its window inside the tables and Std at
    // or above its floor; these guards only keep any other summary in bounds
    // and free of 0 / 0.
    const std::int32_t first = std::max(s.PlotLow, 0);
    const std::int32_t last = std::min(s.PlotHigh, kTableLast);
    const Extended sigma = std::max(s.Std, kStdFloor);
    for (std::int32_t k = first; k <= last; ++k) poisson[k] = PoissonCount(k, s.Mean, s.N);
    for (std::int32_t k = first; k <= last; ++k) gauss[k] = GaussCount(k, s.Mean, sigma, nbox);
}

}  // namespace velmarine
