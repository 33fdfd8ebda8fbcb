// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the "Processus" view draws, for any face: the time line of the
// arrivals between two instants, its zoom and pan rules, and the view's small
// charts (the windows of length T, the gaps, the coloured and the other
// arrivals against their laws). A face only paints what these describe.

#include <cstdint>
#include <string>
#include <vector>

#include "present/chart_looks.h"
#include "present/number_text.h"
#include "present/process.h"
#include "present/small_chart.h"

namespace velmarine::present {

// The time line shows [from, to), in time units.
struct LineRange {
    double from = 0;
    double to = 1;
    friend bool operator==(const LineRange&, const LineRange&) = default;
};

// The line's rules: it opens on the first kLineFirstWindows windows; it
// spans at least kLineShortest units and at most the run's N, and never
// holds more than kLineArrivalBudget arrivals (at λ = 50000, 10 windows), so
// that any zoom or pan draws within a frame.
inline constexpr std::int32_t kLineFirstWindows = 10;
inline constexpr double kLineShortest = 1.0 / 16;
inline constexpr std::int64_t kLineArrivalBudget = 500'000;

LineRange InitialLineRange(const ProcessSource& source);
// The range cut to the rules: its span between the shortest and the widest
// the run allows, then moved inside [0, N].
LineRange ClampLineRange(const ProcessSource& source, LineRange range);
// The range zoomed by factor (> 1 zooms in) about the instant at, then cut.
LineRange ZoomLineRange(const ProcessSource& source, LineRange range, double at, double factor);
// The window (1..N) the keyboard's cursor reads when it moves by step
// windows from window (0 when it has none yet: the first on screen), and
// the range moved so that it shows it.
std::int32_t StepCursor(const ProcessSource& source, LineRange& range, std::int32_t window,
                        std::int32_t step);

// The line as it is drawn `columns` pixels wide.
struct LinePicture {
    LineRange range;
    // The borders of the windows on screen (whole instants), when at least
    // kBorderPixels apart; else none.
    std::vector<std::int32_t> borders;
    // Each window on screen with its count, written under it when the windows
    // are at least kCountPixels apart; else none.
    std::vector<std::int32_t> windows, counts;
    // Few arrivals: each one's instant, coloured or not.
    bool dense = false;
    std::vector<double> times;
    std::vector<std::uint8_t> coloured;
    // Dense (more arrivals than kTicksPerColumn a column): how many arrivals
    // fall in each pixel column, which the face draws as bars of height
    // column / columnTop; colours are drawn only when the ticks stand apart.
    std::vector<std::int32_t> columns;
    std::int32_t columnTop = 0;
    std::int64_t arrivals = 0;  // on screen
    std::string description;    // what a screen reader says of it
};
inline constexpr int kBorderPixels = 4;
inline constexpr int kCountPixels = 28;
inline constexpr double kTicksPerColumn = 0.5;
LinePicture MakeLinePicture(const ProcessSource& source, LineRange range, int columns, double p,
                            const NumberStyle& style);

// The view's small charts, in order: kProcessTallyChart (the windows of
// length T against P(λT)), kProcessGapsChart (the gaps against the
// exponential density scaled to the count), kProcessColouredChart and
// kProcessRestChart (against P(pλ) and P((1 − p)λ)).
std::vector<SmallChart> ProcessCharts(const ProcessView& view, const NumberStyle& style);
inline constexpr const char* kProcessTallyChart = "ProcessTally";
inline constexpr const char* kProcessGapsChart = "ProcessGaps";
inline constexpr const char* kProcessColouredChart = "ProcessColoured";
inline constexpr const char* kProcessRestChart = "ProcessRest";

// The object names of the view's parts.
inline constexpr const char* kProcessLineName = "ProcessLine";
inline constexpr const char* kProcessWindowName = "ProcessWindow";
inline constexpr const char* kProcessThinName = "ProcessThin";
inline constexpr const char* kProcessListenName = "ProcessListen";

// The view for the page, UTF-8:
// {"hasRun","loaded","caption","settingsLine","loadedNote","windowsLine","gapLine",
//  "meanGapLine","colouredLine","restLine","description","rate","quarters","thin",
//  "charts":[SmallChartJson...]}
std::string ProcessViewJson(const ProcessView& view, const NumberStyle& style);
// A line picture for the page:
// {"from","to","borders":[...],"windows":[...],"counts":[...],"dense","times":[...],
//  "coloured":[0|1...],"columns":[...],"columnTop","arrivals","description"}
std::string LinePictureJson(const LinePicture& picture);

// The view's texts, written once for every face.
inline constexpr const char* kProcessLineTitle = ToTranslate("Arrivées au fil du temps");
inline constexpr const char* kProcessTimeAxis = ToTranslate("instant");
inline constexpr const char* kProcessWindowLabel = ToTranslate("Fenêtres de longueur T");
inline constexpr const char* kProcessWindowTip =
    ToTranslate("Compte les arrivées par fenêtres de cette longueur : elles suivent P(λT)");
inline constexpr const char* kProcessThinLabel = ToTranslate("Colorer avec la probabilité p");
inline constexpr const char* kProcessThinTip = ToTranslate(
    "Chaque arrivée est colorée avec la probabilité p, indépendamment : les colorées suivent "
    "P(pλ), les autres P((1 − p)λ)");
inline constexpr const char* kProcessListen = ToTranslate("Écouter");
inline constexpr const char* kProcessListenTip =
    ToTranslate("Un clic à chaque arrivée pendant un tirage animé (Échap l'arrête)");
inline constexpr const char* kCloseProcess = ToTranslate("Fermer le processus");
inline constexpr const char* kCloseProcessTip = ToTranslate("Ferme le processus (Échap)");
// The tip of the values chart's "Processus…" (kOpenProcess).
inline constexpr const char* kProcessMenuTip = ToTranslate(
    "Montre le processus de Poisson derrière le tirage : ses arrivées, ses écarts et ses "
    "fenêtres");
inline constexpr Colour kArrivalColour{0, 0, 0};
inline constexpr Colour kColouredColour{230, 120, 0};

}  // namespace velmarine::present
