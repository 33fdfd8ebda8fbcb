// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of the charts' tooltips, read from the stored run. Each takes the
// pointer's place on the chart's horizontal axis and speaks of the nearest
// whole number there; it is empty when that number lies outside what the
// chart shows.

#include <QString>

#include "core/run_data.h"

namespace velmarine {

// Chart1: the rank i of the nearest draw and its value, "tirage 312\nvaleur 47",
// for i in 1..N.
QString ValueTip(const RunData& run, double key);

// Chart2: the value k, its tally and the Poisson and normal counts plotted at
// k, "valeur 49\ntirages : 57\nPoisson : ...\nGauss : ...", for k inside
// the plot window.
QString TallyTip(const RunData& run, double key);

}  // namespace velmarine
