// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two charts of the window and the looks of their eight series.

#include <QFont>
#include <QWidget>
#include <qcustomplot.h>

#include "present/chart_layout.h"
#include "present/names.h"
#include "window/chart_series.h"

namespace velmarine {

// Series1..Series7, by what they draw.
using SeriesSet = present::PerSeries<ChartSeries>;

// The charts are FastPlot widgets with FastGraph and FastBars series
// (chartdraw/fast_plottables.h): QCustomPlot's picture, drawn fast enough for a
// maximized window. Their buffers follow the pixel ratio of the screen, and
// their axes of whole numbers get whole-number ticks.
//
// Both charts let the user look closer: the wheel zooms and a left-button drag
// pans, on both axes of Chart1; Chart2's counts keep their foot at 0, the
// wheel scaling their top and a drag moving only the values. A double-click
// fits the axes to the whole run again. Their context menu copies the
// picture or the plotted numbers and saves the picture to a file
// (window/chart_menu.h). A chart's accessible name is its title, or the
// words of its keyboard cursor while it has one (window/chart_reader.h).

// Chart1, "Liste des valeurs": the drawn values in drawing order (Series1).
QCustomPlot* MakeValuesChart(QWidget* parent, const QFont& font, SeriesSet& series);

// Chart2, the tally and the reference curves: bars (Series2) or area
// (Series3) for the tally, points (Series5, Series6) or lines (Series7,
// Series4) for the Poisson and normal counts. The legend names only Series3
// "Manip", Series4 "Gauss" and Series7 "Poisson".
QCustomPlot* MakeTallyChart(QWidget* parent, const QFont& font, SeriesSet& series);

// The tally chart's legend names the series a plot draws, in the order
// Manip, Gauss, Poisson, each drawn as its series is: hatched bars or the
// area, markers or lines.
void ShowLegendOf(SeriesSet& series, present::Series tally, present::Series gauss,
                  present::Series poisson);

// Fits the axes to the points the chart holds, half a value beyond each end
// so that edge markers show whole. The tally chart's value axis always starts
// at 0. A chart without points goes back to the range 0..1.
void FitValuesChart(QCustomPlot& chart);
void FitTallyChart(QCustomPlot& chart);
// Pads Chart1's value labels by overhang pixels more than its own padding:
// the part of the chart that lies beyond the window's left edge.
void KeepValueLabelsInside(QCustomPlot& chart, int overhang);
// Gives an axis of whole numbers (ranks, values, counts) ticks on whole
// numbers only, with up to preferredSubTicks minor ticks between them (or
// QCustomPlot's own count when it is 0), each on a whole number too.
void UseWholeNumberTicks(QCPAxis& axis, int preferredSubTicks = 0);
// The font of the chart's title, lines, axes and legend.
void SetChartFont(QCustomPlot& chart, const QFont& font);
// Puts the axes on a frame's ranges.
void FrameChart(QCustomPlot& chart, const present::ChartFrame& frame);

// The lines of text under the tally chart's title, in this order whichever
// comes first: "FitLine", "RangeLine", "QuantileLine" (each a QCPTextElement
// of that object name). An empty text takes the line away, and the plot
// area grows back into its room.
void ShowChartLine(QCustomPlot& chart, const QString& name, const QString& text);
// The text of that line, empty when it is not shown.
QString ChartLineText(const QCustomPlot& chart, const QString& name);

}  // namespace velmarine
