// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts a run writes: the result boxes, the shown seed, the charts' tips,
// their tab-separated data and the caption of their pictures.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/run_data.h"
#include "core/run_statistics.h"
#include "present/names.h"
#include "present/number_text.h"
#include "present/run.h"

namespace velmarine::present {

// What "Depart" writes into each box before the run: one space.
inline constexpr const char* kBlankText = " ";

// The texts of the boxes a run fills from its figures, every box but
// RunSeconds and PlotSeconds (those are durations the face measures, see
// FormatMilliseconds); those two entries are left empty.
PerBox<std::string> FigureTexts(const RunFigures& figures, const NumberStyle& style);

// The shown seed, plain decimal.
std::string SeedText(std::uint32_t seed);

// Chart1's tip at the pointer's key: the rank i of the nearest draw and its
// value, "tirage 312\nvaleur 47", for i in 1..N; empty outside.
std::string ValueTip(const RunData& run, double key);

// Chart2's tip: the value k nearest the key, its tally and the Poisson and
// normal counts plotted at k, four significant digits,
// "valeur 49\ntirages : 57\nPoisson : 56,86\nGauss : 57,03", for k in the
// plot window; empty outside.
std::string TallyTip(const RunData& run, double key, const NumberStyle& style);

// What a screen reader says at the keyboard cursor, one line with the tips'
// figures: Chart1 "tirage 312 : valeur 47", Chart2 "valeur 10 : 70 tirages ;
// Poisson 62,54 ; Gauss 61,4". Empty where the tip is.
std::string ValueReadout(const RunData& run, double key);
std::string TallyReadout(const RunData& run, double key, const NumberStyle& style);

// The charts' accessible descriptions: what each shows and the caption of
// the plotted run, Chart2's with its fit line; when no run is plotted (a
// null run), what each shows and that it is empty.
std::string ValuesChartDescription(const RunSummary* plotted);
std::string TallyChartDescription(const RunSummary* plotted, std::string_view fitLine);

// What the window announces when a run ends, plotted or not: its N, its
// mean and its fit line, "Tirage terminé : N = 1000 ; moyenne 49,0821 ;
// Poisson : χ² = 41,7 ; ddl = 44 ; p = 0,57". run holds the finished run.
// For loaded data: "Données chargées : ", its caption (only "N = 200" for
// data without a name), its estimate line and its fit line.
std::string RunEndAnnouncement(const RunData& run, const NumberStyle& style);

// The progress of a live run, "211 / 1000".
std::string LiveCountText(std::int32_t shown, std::int32_t total);

// Chart1's "Copier les données": the pictures' caption line (ImageCaption),
// header "tirage\tvaleur", then "i\tSampleList[i]" for i = 1..N, one row a
// line (each ends with '\n'); only the header when N < 1.
std::string ValuesDataText(const RunData& run);

// Chart2's: the caption line, header "valeur\ttirages\tPoisson\tGauss", then
// k, its tally and the stored Poisson and normal counts for k over the plot
// window, reals as the result boxes write them. Only the header when N < 1,
// no rows when the window is empty. With the binomial's counts (Series8's
// points, present/binomial.h) a last column "Binomiale" holds them
// (BinomialCountText).
std::string TallyDataText(const RunData& run, const NumberStyle& style,
                          const Points* binomial = nullptr);

// The caption of a stored run's pictures: ImageCaption for a run, the data's
// name and N for loaded data (DataCaption).
std::string CaptionOf(const RunSummary& s);

// The caption of copied and saved pictures, "λ = 49 ; N = 1000 ; graine 123456789".
std::string ImageCaption(std::int32_t lambda, std::int32_t n, std::uint32_t seed);

}  // namespace velmarine::present
