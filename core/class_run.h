// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A class that draws together with no server: each pupil's seed follows from
// the class code and the pupil's number, so the teacher's screen redraws every
// pupil's run, value for value, without receiving anything; then the pupils'
// means, their 95 % intervals for λ and the exact coverage of those
// intervals, which is a sum over the law of a pupil's total, not a simulation.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended.h"
#include "core/run_data.h"
#include "core/run_statistics.h"
#include "core/urn_sampler.h"

namespace velmarine {

inline constexpr std::int32_t kClassPupilsLast = 1000;

// Pupil p's seed for a class code (as ParseClassCode writes it: upper-case
// ASCII letters and digits): h, the 64-bit FNV-1a hash of the code's bytes
// put through SplitMix64's output mix, gives base = the top 32 bits of h;
// the seed is Wellons's 32-bit mix "lowbias32" (a bijection of the 32-bit
// integers) of base + p, modulo 2^32. Distinct pupils of one class therefore
// always have distinct seeds.
std::uint32_t PupilSeed(std::string_view code, std::int32_t pupil);

// Which 95 % interval a pupil's mean gives for λ, from n values of total t:
// Garwood's exact one (PoissonMeanInterval), or the usual approximation
// x̄ ± 1,96·√(x̄/n), x̄ = t/n (Wald's), its low end cut at 0.
enum class IntervalKind { Exact, Wald };
MeanInterval ClassInterval(IntervalKind kind, std::int64_t total, std::int32_t n);
bool IntervalHolds(const MeanInterval& interval, Extended lambda);

// The exact probability that a pupil's interval holds λ: the sum of P(T = t)
// over the totals t whose interval holds it, T following the Poisson law of
// mean nλ (the law of the total of n values). Those totals are one range,
// the ends found by bisection on ClassInterval itself, so the coverage and
// the rows' "holds λ" always agree.
Extended ExactCoverage(IntervalKind kind, std::int32_t lambda, std::int32_t n);

// One pupil's run, drawn as the pupil's own screen draws it.
struct PupilRun {
    std::int32_t pupil = 0;
    std::uint32_t seed = 0;
    std::int64_t total = 0;
};

// The class drawn a few pupils at a time, so that a face stays responsive
// between steps: each pupil's N values from TirageUrne with their seed,
// summed and tallied into one table of the whole class.
class ClassDraw {
public:
    ClassDraw(std::string_view code, std::int32_t pupils, std::int32_t lambda, std::int32_t n);
    // Draws pupils until about `values` values more are drawn (at least one
    // pupil); false once every pupil is drawn.
    bool Step(std::int64_t values);
    bool Done() const { return static_cast<std::int32_t>(runs_.size()) == pupils_; }
    std::int32_t Drawn() const { return static_cast<std::int32_t>(runs_.size()); }
    std::int32_t Pupils() const { return pupils_; }
    std::int32_t Lambda() const { return lambda_; }
    std::int32_t N() const { return n_; }
    const std::vector<PupilRun>& Runs() const { return runs_; }
    // The whole class's values tallied, k at [k].
    const HistogramArray& Tally() const { return *tally_; }

private:
    std::string code_;
    std::int32_t pupils_, lambda_, n_;
    std::vector<PupilRun> runs_;
    std::unique_ptr<Urn> urn_;
    std::unique_ptr<HistogramArray> tally_;
    std::unique_ptr<SampleArray> values_;
};

}  // namespace velmarine
