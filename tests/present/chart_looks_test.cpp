// SPDX-License-Identifier: GPL-3.0-or-later
// The series' looks that both faces draw from.

#include "present/chart_looks.h"

#include <gtest/gtest.h>
#include <string>

using namespace velmarine::present;

namespace {

// Each series must have exactly one look, in kAllSeries order. Only Series::Values is drawn on
// Chart1 and every other series on Chart2. The legend string fixes which three series appear in
// it, and in what order.
TEST(ChartLooks, OneLookASeriesInOrderAndThreeInTheLegend) {
    std::string legend;
    for (const Series s : kAllSeries) {
        const SeriesLook& look = LookOf(s);
        EXPECT_EQ(look.series, s);
        EXPECT_EQ(std::string(look.chart), s == Series::Values ? "Chart1" : "Chart2");
        if (look.inLegend) legend += std::string(look.legendName) + ";";
    }
    EXPECT_EQ(legend, "Manip;Gauss;Poisson;");
    // The tally bars are drawn at 0.7 of a unit's width.
    EXPECT_EQ(LookOf(Series::TallyBars).barWidth, 0.7);
    EXPECT_EQ(HexText(kLime), "#00ff00");
    EXPECT_EQ(HexText(kHatchColour), "#010000");
}

}  // namespace
