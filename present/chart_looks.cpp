// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/chart_looks.h"

#include <cstdio>

#include "present/catalogue.h"

namespace velmarine::present {

const std::array<SeriesLook, kSeriesCount> kSeriesLooks = {{
    // The values in drawing order: small red dots.
    {Series::Values, "Chart1", SeriesKind::Points, kRed, false, 0, kRed, MarkerShape::Circle, 3, 0,
     "", false},
    // The tally as hatched bars, 0.7 wide, with a 2 px red outline.
    {Series::TallyBars, "Chart2", SeriesKind::Bars, kRed, true, 2, kRed, MarkerShape::None, 0, 0.7,
     ToTranslate("Manip"), false},
    // The tally as a red area down to 0.
    {Series::TallyArea, "Chart2", SeriesKind::Area, kRed, true, 1, kRed, MarkerShape::None, 0, 0,
     ToTranslate("Manip"), true},
    {Series::GaussLine, "Chart2", SeriesKind::Line, kBlue, true, 3, kBlue, MarkerShape::None, 0, 0,
     ToTranslate("Gauss"), true},
    {Series::PoissonPoints, "Chart2", SeriesKind::Points, kYellow, true, 1, kLime,
     MarkerShape::Circle, 7, 0, ToTranslate("Poisson"), false},
    {Series::GaussPoints, "Chart2", SeriesKind::Points, kBlue, true, 1, kBlue, MarkerShape::Square,
     7, 0, ToTranslate("Gauss"), false},
    {Series::PoissonLine, "Chart2", SeriesKind::Line, kLime, true, 2, kLime, MarkerShape::None, 0,
     0, ToTranslate("Poisson"), true},
    // The binomial's counts: small purple dots over the other series, in the
    // legend while they are shown.
    {Series::Binomial, "Chart2", SeriesKind::Points, kPurple, false, 0, kPurple,
     MarkerShape::Circle, 5, 0, ToTranslate("Binomiale"), false},
}};

const SeriesLook& LookOf(Series series) {
    return kSeriesLooks[static_cast<std::size_t>(Number(series) - 1)];
}

std::string HexText(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

}  // namespace velmarine::present
