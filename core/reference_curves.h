// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Expected counts that the charts draw beside the tally: a Poisson law and a
// normal law, both fitted to the run's experimental figures.

#include <cstdint>
#include <vector>

#include "core/extended.h"
#include "core/run_data.h"

namespace velmarine {

// Below this k, ln k! is taken from the exact product; 1754! is the largest
// factorial that the extended range holds.
inline constexpr std::int32_t kLNFactStirlingFrom = 1750;
// Up to this k the Poisson count uses the exact formula, Stirling's form above.
inline constexpr std::int32_t kPoissonExactLast = 300;
// The normal count's constant is sqrt(6.28318), not sqrt(2 pi).
inline constexpr Extended kGaussTwoPi = 6.28318L;
// Std never falls below this, so GaussCount never divides by zero.
inline constexpr Extended kStdFloor = 1e-5L;

// ln k!. k < 1 gives 0; from 1750 on, Stirling's formula without correction terms.
Extended LNFact(std::int32_t k);

// Expected Poisson count n * P(X = k) for the experimental mean mu >= 0.
// mu = 0 is the law of mean 0: n at k = 0, 0 for every k > 0.
Extended PoissonCount(std::int32_t k, Extended mu, std::int32_t n);

// Expected normal count at k for mean mu, deviation sigma (>= 1e-5) and nbox values.
Extended GaussCount(std::int32_t k, Extended mu, Extended sigma, std::int32_t nbox);

// The part of PoissonCount above kPoissonExactLast that depends on k alone,
// Stirling's ln k!, kept once computed: a run shown frame by frame computes
// its curves over nearly the same values sixty times a second, and the two
// logarithms of each are most of the cost where long double is emulated.
class StirlingTerms {
public:
    // kk ln kk - kk + ln(2 pi kk) / 2 for k above kPoissonExactLast, exactly
    // as PoissonCount computes it.
    Extended operator()(std::int32_t k);

private:
    std::vector<Extended> values_;  // by k; NaN until computed
};

// The two tables that the charts plot, over the plot window s.PlotLow..s.PlotHigh
// only: poisson[k] = PoissonCount(k, s.Mean, s.N) and gauss[k] =
// GaussCount(k, s.Mean, s.Std, nbox), nbox being the normal curve's N, to the
// last bit. An empty window writes nothing; entries outside the window are
// left as they were. terms, when given, keeps the k-only part between calls.
void ComputeReferenceCurves(const RunSummary& s, std::int32_t nbox, CurveArray& poisson,
                            CurveArray& gauss, StirlingTerms* terms = nullptr);

}  // namespace velmarine
