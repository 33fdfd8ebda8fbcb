// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names for what the form numbers: the fourteen result boxes (object names
// Edit1..Edit14) and the eight chart series (Series1..Series8), and small
// tables indexed by them.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmarine::present {

// A result box, named after what it shows; its value is the number in its
// object name, Edit<n>.
enum class Box : int {
    InWindowCount = 1,  // values drawn inside the plot's allowed bounds
    Mean = 2,           // experimental mean
    RunSeconds = 3,     // duration of the draw and the tally
    Std = 4,            // experimental standard deviation
    TheoStd = 5,        // theoretical standard deviation, sqrt(lambda)
    Min = 6,            // smallest of the values and lambda
    Max = 7,            // largest of the values and lambda
    Width = 8,          // "span / 8 sqrt(lambda)"
    GeneratorLow = 9,   // generator's low bound as shown
    GeneratorHigh = 10,
    WindowHigh = 11,  // window around the mean, high bound
    WindowLow = 12,
    InWindowShare = 13,  // InWindowCount as a percentage of N
    PlotSeconds = 14,    // duration of the plot
};
inline constexpr std::size_t kBoxCount = 14;

// Every box in the order of its number, Edit1 first.
inline constexpr std::array<Box, kBoxCount> kAllBoxes = {
    Box::InWindowCount, Box::Mean,      Box::RunSeconds,    Box::Std,          Box::TheoStd,
    Box::Min,           Box::Max,       Box::Width,         Box::GeneratorLow, Box::GeneratorHigh,
    Box::WindowHigh,    Box::WindowLow, Box::InWindowShare, Box::PlotSeconds,
};

constexpr int Number(Box box) { return static_cast<int>(box); }
// "Edit1".."Edit14".
std::string ObjectName(Box box);
// The box's name as written above ("RunSeconds"), by which the page finds it.
std::string_view BoxKey(Box box);

// A chart series, named after what it draws; its value is the number in its
// object name, Series<n>.
enum class Series : int {
    Values = 1,         // Chart1: the values in drawing order, as points
    TallyBars = 2,      // Chart2: the tally as bars, lambda < 5000
    TallyArea = 3,      // the tally as a filled area, lambda >= 5000
    GaussLine = 4,      // the normal counts as a line, lambda >= 50
    PoissonPoints = 5,  // the Poisson counts as points, lambda < 50
    GaussPoints = 6,    // the normal counts as points, lambda < 50
    PoissonLine = 7,    // the Poisson counts as a line, lambda >= 50
    Binomial = 8,       // the counts of B(n, lambda/n), when its box holds an n
};
inline constexpr std::size_t kSeriesCount = 8;

inline constexpr std::array<Series, kSeriesCount> kAllSeries = {
    Series::Values,        Series::TallyBars,   Series::TallyArea,   Series::GaussLine,
    Series::PoissonPoints, Series::GaussPoints, Series::PoissonLine, Series::Binomial,
};

constexpr int Number(Series series) { return static_cast<int>(series); }
// "Series1".."Series8".
std::string ObjectName(Series series);

// A fixed table with one entry per box or per series, indexed by name.
template <typename Key, typename T, std::size_t Size>
struct Table {
    std::array<T, Size> items{};

    T& operator[](Key key) { return items[static_cast<std::size_t>(Number(key) - 1)]; }
    const T& operator[](Key key) const { return items[static_cast<std::size_t>(Number(key) - 1)]; }
};

template <typename T>
using PerBox = Table<Box, T, kBoxCount>;
template <typename T>
using PerSeries = Table<Series, T, kSeriesCount>;

}  // namespace velmarine::present
