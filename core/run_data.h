// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one process-wide record of the current run: drawn values, their tally,
// the reference-curve tables and the summary that a replot reads back.

#include <array>
#include <cstdint>
#include <string>

#include "core/extended.h"

namespace velmarine {

// Every table is indexed 0..65000 inclusive. Drawn values lie in 0..60000, so
// a value always indexes the tally and the curve tables inside bounds.
inline constexpr std::int32_t kTableLast = 65000;
inline constexpr std::size_t kTableSize = kTableLast + 1;
// The draw and the tally clear entries 0..64000; entries above stay 0.
inline constexpr std::int32_t kClearedLast = 64000;
// Largest value that can be drawn and tallied.
inline constexpr std::int32_t kValueLast = 60000;

using SampleArray = std::array<std::int32_t, kTableSize>;
using HistogramArray = std::array<std::int32_t, kTableSize>;
using CurveArray = std::array<Extended, kTableSize>;

struct RunSummary {
    std::int32_t N = 0;
    std::int32_t Lambda = 0;
    Extended Mean = 0;
    Extended Std = 0;
    std::int32_t PlotLow = 0;
    std::int32_t PlotHigh = 0;
    std::uint32_t StartTick = 0;
    // Seed of the last run's draw, written when the run starts (from the
    // clock or from the user), so that the same lambda, N and Seed replay it.
    std::uint32_t Seed = 0;
    // Picks of the last run's draw that landed above the urn's filled slots
    // and were drawn again (UrnDraw::redraws).
    std::int64_t UrnRedraws = 0;
    // Where the values come from: drawn by a run, or loaded data (a list,
    // whose values SampleList keeps in the order given, or a frequency
    // table, which has only its tally). Loaded data is named by Name.
    enum class Source { Drawn, List, Table };
    Source From = Source::Drawn;
    std::string Name = {};
};

// Loaded data rather than a run: the mean stands for the requested one.
inline bool IsLoaded(const RunSummary& s) { return s.From != RunSummary::Source::Drawn; }
// The mean of the law the calculator and the table fit: the requested one
// of a run, the sample's own for loaded data.
inline Extended LawMeanOf(const RunSummary& s) {
    return IsLoaded(s) ? s.Mean : static_cast<Extended>(s.Lambda);
}

// Every table starts at 0. The program's own instance lives in static
// storage, which is zero before anything runs: its constructor sets the
// summary alone and leaves the tables (about 2.6 MB) to that zero, so that
// their pages are not touched, nor counted in the process's memory, until a
// run writes them.
struct RunData {
    RunData() : SampleList{}, Histogram{}, PoissonCurve{}, GaussCurve{} {}
    // For an object in static storage only: the tables keep the zero it
    // already holds.
    struct InZeroedStorage {};
    explicit RunData(InZeroedStorage) {}

    SampleArray SampleList;  // SampleList[1..N]: the values in drawing order
    HistogramArray Histogram;
    CurveArray PoissonCurve;  // written over the plot window only
    CurveArray GaussCurve;
    RunSummary Summary{};
};

// The program's single instance, in zero-filled static storage, alive from
// start to exit.
RunData& TheRunData();

}  // namespace velmarine
