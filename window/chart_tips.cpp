// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_tips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "window/number_format.h"

namespace velmarine {
namespace {

// Four significant digits are easy to read aloud; the result boxes keep 15.
constexpr int kTipDigits = 4;

// The whole number nearest to key, when it lies in low..high. The test is made
// on the real number, so that a pointer far out on a zoomed-out axis never
// overflows an integer.
std::optional<std::int32_t> NearestIn(double key, std::int32_t low, std::int32_t high) {
    if (!std::isfinite(key)) return std::nullopt;
    const double nearest = std::floor(key + 0.5);
    if (nearest < low || nearest > high) return std::nullopt;
    return static_cast<std::int32_t>(nearest);
}

}  // namespace

QString ValueTip(const RunData& run, double key) {
    const auto i = NearestIn(key, 1, std::min(run.Summary.N, kTableLast));
    if (!i) return QString();
    return QStringLiteral("tirage %1\nvaleur %2")
        .arg(FormatInteger(*i), FormatInteger(run.SampleList[*i]));
}

QString TallyTip(const RunData& run, double key) {
    const auto k = NearestIn(key, std::max(run.Summary.PlotLow, 0),
                             std::min(run.Summary.PlotHigh, kTableLast));
    if (!k) return QString();
    return QStringLiteral("valeur %1\ntirages : %2\nPoisson : %3\nGauss : %4")
        .arg(FormatInteger(*k), FormatInteger(run.Histogram[*k]),
             FormatSignificant(run.PoissonCurve[*k], kTipDigits),
             FormatSignificant(run.GaussCurve[*k], kTipDigits));
}

}  // namespace velmarine
