// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The charts' tooltips: their texts, read from the stored run, and the
// pointer's tips that show them. Each text takes the pointer's place on the
// chart's horizontal axis and speaks of the nearest whole number there; it is
// empty when that number lies outside what the chart shows.

#include <functional>

#include <QString>
#include <qcustomplot.h>

#include "core/run_data.h"

namespace velmarine {

// Chart1: the rank i of the nearest draw and its value, "tirage 312\nvaleur 47",
// for i in 1..N.
QString ValueTip(const RunData& run, double key);

// Chart2: the value k, its tally and the Poisson and normal counts plotted at
// k, "valeur 49\ntirages : 57\nPoisson : ...\nGauss : ...", for k inside
// the plot window.
QString TallyTip(const RunData& run, double key);

// Shows the chart's tooltip where the pointer rests over its plot area: the
// text tip gives for the key there, none when it is empty. The tip goes when
// the pointer leaves the plot area; moving inside it brings the next key's.
void ShowTipsOver(QCustomPlot& chart, std::function<QString(double key)> tip);

}  // namespace velmarine
