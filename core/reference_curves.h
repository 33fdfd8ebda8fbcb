// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Expected counts that the charts draw beside the tally: a Poisson law and a
// normal law, both fitted to the run's experimental figures.

#include <cstdint>
#include <memory>

#include "core/extended.h"
#include "core/quad.h"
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

// The two counts are computed in binary128 with the core's own exp and log
// (core/quad.h) and rounded to the x87 significand, so that each is the same
// number on every platform and its text the same everywhere. mu and sigma
// are taken as given; those of a run are the same number everywhere too.

// Expected Poisson count n * P(X = k) for the experimental mean mu >= 0.
// mu = 0 is the law of mean 0: n at k = 0, 0 for every k > 0. Up to k = 300
// mu^k and k! are exact running products, e^-mu mu^k n / k!.
Extended PoissonCount(std::int32_t k, Extended mu, std::int32_t n);

// Expected normal count at k for mean mu, deviation sigma (>= 1e-5) and pointsShown values.
Extended GaussCount(std::int32_t k, Extended mu, Extended sigma, std::int32_t pointsShown);

// What the Stirling form of the Poisson count needs of k alone, kept once
// computed: a run shown frame by frame computes its curves over nearly the
// same values sixty times a second, and the logarithms and exponentials of
// each are most of the cost in emulated binary128.
class StirlingTerms {
public:
    // kk ln kk - kk + ln(2 pi kk) / 2, Stirling's ln k!.
    Quad Term(std::int32_t k);
    // exp(Term(k - 1) - Term(k)), from Stirling's series for ln k! - Term(k):
    // the Stirling form at k is the one at k - 1 times mu Step(k). For k
    // above kPoissonExactLast + 1.
    Quad Step(std::int32_t k);
    // Computes and keeps Step(k) for every k in first..last at once: the
    // series of each k serves both its own step and the next one's.
    void FillSteps(std::int32_t first, std::int32_t last);

private:
    struct Free {
        void operator()(Quad* p) const;
    };
    using Table = std::unique_ptr<Quad[], Free>;
    // By k, 0 until computed (no term or step above 300 is 0). Each table
    // (about 1 MB) is zero-filled memory from the system, whose pages are
    // only mapped where a mean's window writes them.
    static Table ZeroTable();
    Table terms_;
    Table steps_;
};

// The two tables that the charts plot, over the plot window s.PlotLow..s.PlotHigh
// only: poisson[k] = PoissonCount(k, s.Mean, s.N) and gauss[k] =
// GaussCount(k, s.Mean, s.Std, pointsShown), pointsShown being the normal curve's N. Each
// curve is computed directly at the value nearest the mean and from there
// outward by exact ratios (the Stirling form's Step, the normal law's
// exp(-(2(k - mu) + 1) / 2 sigma^2)), which agree with the direct forms far
// below the last bit kept. An empty window writes nothing; entries outside
// the window are left as they were. terms, when given, keeps the k-only
// part between calls; without it a cache of this thread's keeps it.
void ComputeReferenceCurves(const RunSummary& s, std::int32_t pointsShown, CurveArray& poisson,
                            CurveArray& gauss, StirlingTerms* terms = nullptr);

}  // namespace velmarine
