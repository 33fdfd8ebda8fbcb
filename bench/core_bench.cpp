// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the simulation core. The urn draw is measured beside the
// standard library's Poisson generator at the same means, so the two figures
// can be compared directly; the urn builds and the statistics are timed alone.
// The reference curves are timed twice: with the terms that depend on k alone
// kept from the call before (a replot, a live frame) and without (the first
// plot at a new mean).

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/poisson_fit.h"
#include "core/process.h"
#include "core/reference_curves.h"
#include "core/run_data.h"
#include "core/run_statistics.h"
#include "core/urn_sampler.h"
#include "present/number_text.h"
#include "present/process_picture.h"

namespace {

using velmarine::HistogramArray;
using velmarine::SampleArray;

constexpr std::int32_t kRunSize = 60000;

// The program's draw: time-seeded, urn rebuilt and SampleList zeroed at every call, 60000 values.
void BM_TirageUrne(benchmark::State& state) {
    const auto lambda = static_cast<std::int32_t>(state.range(0));
    auto samples = std::make_unique<SampleArray>();
    for (auto _ : state) {
        velmarine::TirageUrne(lambda, kRunSize, *samples);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRunSize);
}

// Yardstick: 60000 std::poisson_distribution<int> values on a std::mt19937_64 seeded per run.
void BM_StdPoisson(benchmark::State& state) {
    const auto lambda = static_cast<std::int32_t>(state.range(0));
    auto samples = std::make_unique<SampleArray>();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        std::mt19937_64 generator(seed++);
        std::poisson_distribution<int> law(lambda);
        for (std::int32_t i = 1; i <= kRunSize; ++i) (*samples)[i] = law(generator);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRunSize);
}

// Fast urn build alone: evaluates only the values near lambda that can reach a slot.
void BM_BuildUrn(benchmark::State& state) {
    const auto lambda = static_cast<std::int32_t>(state.range(0));
    auto urn = std::make_unique<velmarine::Urn>();
    for (auto _ : state) {
        velmarine::BuildUrn(lambda, *urn);
        benchmark::DoNotOptimize(urn->m);
        benchmark::ClobberMemory();
    }
}

// Reference urn build: evaluates every k in 0..60000, whatever lambda.
void BM_BuildUrnFull(benchmark::State& state) {
    const auto lambda = static_cast<std::int32_t>(state.range(0));
    auto urn = std::make_unique<velmarine::Urn>();
    auto probs = std::make_unique<velmarine::ProbTable>();
    for (auto _ : state) {
        velmarine::BuildUrnFull(lambda, *urn, *probs);
        benchmark::DoNotOptimize(urn->m);
        benchmark::ClobberMemory();
    }
}

// Tally and every figure of a 60000-value run, over one fixed seeded draw.
void BM_RunStatistics(benchmark::State& state) {
    const auto lambda = static_cast<std::int32_t>(state.range(0));
    auto samples = std::make_unique<SampleArray>();
    auto histogram = std::make_unique<HistogramArray>();
    velmarine::TirageUrne(lambda, kRunSize, *samples, 20240601);
    for (auto _ : state) {
        const velmarine::RunFigures figures =
            velmarine::RunStatistics(*samples, kRunSize, lambda, *histogram);
        benchmark::DoNotOptimize(figures);
        benchmark::ClobberMemory();
    }
}

// Goodness of fit of one fixed seeded 60000-value run to the law of its mean.
void BM_FitPoisson(benchmark::State& state) {
    const auto lambda = static_cast<std::int32_t>(state.range(0));
    auto samples = std::make_unique<SampleArray>();
    auto histogram = std::make_unique<HistogramArray>();
    velmarine::TirageUrne(lambda, kRunSize, *samples, 20240601);
    const auto mean = velmarine::RunStatistics(*samples, kRunSize, lambda, *histogram).Mean;
    for (auto _ : state) {
        const velmarine::PoissonFit fit = velmarine::FitPoisson(*histogram, kRunSize, mean);
        benchmark::DoNotOptimize(fit);
    }
}

// The summary of one fixed seeded 60000-value run at a mean, and the two
// curve tables to fill over its plot window.
struct CurvesOfARun {
    std::unique_ptr<velmarine::CurveArray> poisson = std::make_unique<velmarine::CurveArray>();
    std::unique_ptr<velmarine::CurveArray> gauss = std::make_unique<velmarine::CurveArray>();
    velmarine::RunSummary summary;

    explicit CurvesOfARun(std::int32_t lambda) {
        auto samples = std::make_unique<SampleArray>();
        auto histogram = std::make_unique<HistogramArray>();
        velmarine::TirageUrne(lambda, kRunSize, *samples, 20240601);
        summary.N = kRunSize;
        velmarine::StoreSummary(velmarine::RunStatistics(*samples, kRunSize, lambda, *histogram),
                                lambda, summary);
    }
};

// Both curve tables over the plot window of one fixed seeded 60000-value run.
void BM_ComputeReferenceCurves(benchmark::State& state) {
    CurvesOfARun run(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        velmarine::ComputeReferenceCurves(run.summary, kRunSize, *run.poisson, *run.gauss);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (run.summary.PlotHigh - run.summary.PlotLow + 1));
}

// The same tables at a mean met for the first time, as a program's first
// plot or a run at a new mean computes them: the terms of k alone are not
// kept from one iteration to the next. The kept terms' tables (1 MB each)
// are mapped from the system in fresh zero pages at each iteration, as in
// the program.

void BM_ComputeReferenceCurvesFirstCall(benchmark::State& state) {
    CurvesOfARun run(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        velmarine::StirlingTerms fresh;
        velmarine::ComputeReferenceCurves(run.summary, kRunSize, *run.poisson, *run.gauss, &fresh);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (run.summary.PlotHigh - run.summary.PlotLow + 1));
}

// The gaps of a seeded 60000-value run's Poisson process against the
// exponential, from its first windows up to the budget of 10^6 arrivals
// (about 20 windows at lambda = 50000), times and all.
void BM_ProcessGaps(benchmark::State& state) {
    const auto lambda = static_cast<std::int32_t>(state.range(0));
    auto run = std::make_unique<velmarine::RunData>();
    velmarine::TirageUrne(lambda, kRunSize, run->SampleList, 7);
    run->Summary.N = kRunSize;
    run->Summary.Lambda = lambda;
    const std::vector<std::int32_t> counts = velmarine::UnitWindowCounts(*run);
    const std::int32_t windows = velmarine::WindowsWithin(counts, velmarine::kProcessArrivalBudget);
    for (auto _ : state) {
        const velmarine::GapFit fit = velmarine::FitGaps(7, counts, windows, lambda, false);
        benchmark::DoNotOptimize(fit.ChiSquare);
    }
    state.SetItemsProcessed(state.iterations() * velmarine::ArrivalsIn(counts, windows));
}

// The time line's picture at its widest, 1000 columns: the windows that its
// arrival budget allows (at lambda = 50000, 10 of them).
void BM_ProcessLinePicture(benchmark::State& state) {
    const auto lambda = static_cast<std::int32_t>(state.range(0));
    auto run = std::make_unique<velmarine::RunData>();
    velmarine::TirageUrne(lambda, kRunSize, run->SampleList, 7);
    run->Summary.N = kRunSize;
    run->Summary.Lambda = lambda;
    const velmarine::present::ProcessSource source = velmarine::present::ProcessSourceOf(*run);
    const velmarine::present::NumberStyle style;
    std::int64_t arrivals = 0;
    for (auto _ : state) {
        const velmarine::present::LinePicture picture =
            velmarine::present::MakeLinePicture(source, {0, kRunSize}, 1000, 0.5, style);
        arrivals = picture.arrivals;
        benchmark::DoNotOptimize(picture.columnTop);
    }
    state.SetItemsProcessed(state.iterations() * arrivals);
}

void Means(benchmark::internal::Benchmark* b) {
    for (const std::int64_t lambda : {1, 49, 1000, 50000}) b->Arg(lambda);
    b->ArgName("lambda")->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_TirageUrne)->Apply(Means);
BENCHMARK(BM_StdPoisson)->Apply(Means);
BENCHMARK(BM_BuildUrn)->Apply(Means);
BENCHMARK(BM_BuildUrnFull)->Apply(Means);
BENCHMARK(BM_RunStatistics)->Apply(Means);
BENCHMARK(BM_FitPoisson)->Apply(Means);
BENCHMARK(BM_ComputeReferenceCurves)->Apply(Means);
BENCHMARK(BM_ComputeReferenceCurvesFirstCall)->Apply(Means);
BENCHMARK(BM_ProcessGaps)->Arg(50000)->ArgName("lambda")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessLinePicture)
    ->Arg(49)
    ->Arg(50000)
    ->ArgName("lambda")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
