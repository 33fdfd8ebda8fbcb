// SPDX-License-Identifier: GPL-3.0-or-later
// The page's binding: plain C functions over the presentation layer, called
// from web/src/presenter.ts. Texts come back as NUL-terminated UTF-8 in a buffer
// that the next call returning text overwrites; points as (x, y) doubles.
//
// The page keeps two runs: the one being drawn and the last completed one.
// "Fin" abandons the first, and the tips, the copied data and "Tracé" read
// the second, so an abandoned run leaves the page as the last completed run
// left it; only while a live run shows the first do the tips, the data and
// the caption read it (ShownRun).

#include <array>
#include <cstdint>
#include <emscripten/emscripten.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/run_data.h"
#include "core/run_statistics.h"
#include "core/urn_sampler.h"
#include "present/calculator.h"
#include "present/fit_table.h"
#include "present/form.h"
#include "present/inputs.h"
#include "present/live_run.h"
#include "present/names.h"
#include "present/number_text.h"
#include "present/run.h"
#include "present/texts.h"

namespace {

using namespace velmarine;
using namespace velmarine::present;

struct State {
    RunData runs[2];  // about 2.6 MB each: static storage
    RunData* working = &runs[0];
    RunData* completed = &runs[1];
    NumberStyle style = FrenchStyle();
    PerBox<std::string> boxTexts;
    PerSeries<Points> series;
    std::string fitLine;
    FitTable table = EmptyFitTable();  // the one the page shows, which it copies
    std::string text;
};

State& PageState() {
    static State state;
    return state;
}

const char* Text(std::string value) {
    PageState().text = std::move(value);
    return PageState().text.c_str();
}

struct Live {
    LiveRun run;
    LiveFrame frame;
    // The frame's tally plot as Chart2's series numbers and their points.
    std::array<std::pair<Series, const Points*>, 3> tally{};
};

Live& LiveState() {
    static Live live;
    return live;
}

// The run the charts show, which the tips, the copied data and the caption
// read: the working one while a live run shows it, else the completed one.
const RunData& ShownRun() {
    return LiveState().run.Running() || LiveState().run.Complete() ? *PageState().working
                                                                   : *PageState().completed;
}

bool ValidLiveFigure(int index) {
    return index >= 0 && index < static_cast<int>(kLiveBoxes.size());
}
bool ValidLiveSeries(int index) { return index >= 0 && index < 3; }

IntRange SpinRange(int spin) { return spin == 1 ? kPointsRange : kLambdaRange; }

bool ValidBox(int number) { return number >= 1 && number <= static_cast<int>(kBoxCount); }
bool ValidSeries(int number) { return number >= 1 && number <= static_cast<int>(kSeriesCount); }

}  // namespace

extern "C" {

// The form table as JSON (present/form.h).
EMSCRIPTEN_KEEPALIVE const char* VmFormJson() { return Text(form::FormJson()); }

// ',' for the French decimal comma, anything else for the point.
EMSCRIPTEN_KEEPALIVE void VmSetDecimal(int decimal) {
    PageState().style = StyleForSeparator(static_cast<char>(decimal));
}

// The spin boxes' rules; spin 1 is N (SpinEdit1), spin 2 lambda (SpinEdit2).
// Its text read as a run reads it.
EMSCRIPTEN_KEEPALIVE std::int32_t VmReadSpin(const char* text, int spin) {
    return ReadSpinText(text, SpinRange(spin));
}
// Whether the spin box lets this text through as it is typed.
EMSCRIPTEN_KEEPALIVE int VmSpinTextAcceptable(const char* text, int spin) {
    return SpinTextAcceptable(text, SpinRange(spin));
}
// A value brought into the spin box's range (an arrow's step).
EMSCRIPTEN_KEEPALIVE std::int32_t VmClampSpin(std::int32_t value, int spin) {
    return ClampInput(value, SpinRange(spin));
}

// Whether the seed box lets this text through as it is typed.
EMSCRIPTEN_KEEPALIVE int VmSeedAcceptable(const char* text) { return SeedTextAcceptable(text); }

// The seed a run uses for what the seed box holds: the typed one, or one from the clock.
EMSCRIPTEN_KEEPALIVE std::uint32_t VmSeedFor(const char* text) {
    return ParseSeed(text).value_or(ClockSeed());
}

// "Depart", step 2: draws into the working run.
EMSCRIPTEN_KEEPALIVE void VmDraw(std::int32_t lambda, std::int32_t n, std::uint32_t seed) {
    Draw(*PageState().working, ClampInput(lambda, kLambdaRange), ClampInput(n, kPointsRange), seed);
}

// Step 4: the tally of the working run.
EMSCRIPTEN_KEEPALIVE void VmTally() {
    RunData& run = *PageState().working;
    Tally(run.SampleList, run.Summary.N, run.Histogram);
}

// Step 5: the figures of the working run, which becomes the completed one.
EMSCRIPTEN_KEEPALIVE void VmFinish(std::int32_t lambda) {
    State& s = PageState();
    const RunFigures figures = FinishRun(*s.working, ClampInput(lambda, kLambdaRange));
    s.boxTexts = FigureTexts(figures, s.style);
    std::swap(s.working, s.completed);
}

// The text of box Edit<number> from the last VmFinish (empty for the two durations).
EMSCRIPTEN_KEEPALIVE const char* VmBoxText(int number) {
    if (!ValidBox(number)) return Text("");
    return Text(PageState().boxTexts[static_cast<Box>(number)]);
}

EMSCRIPTEN_KEEPALIVE const char* VmSeedText(std::uint32_t seed) { return Text(SeedText(seed)); }

// A duration in milliseconds as the duration boxes write it.
EMSCRIPTEN_KEEPALIVE const char* VmSeconds(std::uint32_t milliseconds) {
    return Text(FormatMilliseconds(milliseconds, PageState().style));
}

// The plot of the completed run, the normal counts scaled to pointsShown
// values (what the points box shows now). Then VmSeriesCount, VmSeriesData
// and VmFitLine read it.
EMSCRIPTEN_KEEPALIVE void VmPlot(std::int32_t pointsShown) {
    State& s = PageState();
    const TallyPlot tally = PlotTally(*s.completed, ClampInput(pointsShown, kPointsRange), s.style);
    s.series = SeriesPoints(ValuePoints(*s.completed), tally);
    s.fitLine = tally.fitLine;
}

EMSCRIPTEN_KEEPALIVE int VmSeriesCount(int number) {
    return ValidSeries(number)
               ? static_cast<int>(PageState().series[static_cast<Series>(number)].size())
               : 0;
}

// The points of Series<number>: x0, y0, x1, y1, ...
EMSCRIPTEN_KEEPALIVE const double* VmSeriesData(int number) {
    static_assert(sizeof(Point) == 2 * sizeof(double));
    if (!ValidSeries(number) || PageState().series[static_cast<Series>(number)].empty())
        return nullptr;
    return &PageState().series[static_cast<Series>(number)].front().x;
}

EMSCRIPTEN_KEEPALIVE const char* VmFitLine() { return Text(PageState().fitLine); }

// Drops the plotted points, as clearing the charts does.
EMSCRIPTEN_KEEPALIVE void VmClearPlot() {
    PageState().series = {};
    PageState().fitLine.clear();
}

EMSCRIPTEN_KEEPALIVE const char* VmValueTip(double key) { return Text(ValueTip(ShownRun(), key)); }
EMSCRIPTEN_KEEPALIVE const char* VmTallyTip(double key) {
    return Text(TallyTip(ShownRun(), key, PageState().style));
}
EMSCRIPTEN_KEEPALIVE const char* VmValuesData() { return Text(ValuesDataText(ShownRun())); }
EMSCRIPTEN_KEEPALIVE const char* VmTallyData() {
    return Text(TallyDataText(ShownRun(), PageState().style));
}
// The plot window that bounds the calculator's range, for the completed run:
// its low and high ends, or -1 for both when there is none.
EMSCRIPTEN_KEEPALIVE std::int32_t VmBoundsLow() {
    const std::optional<ValueSpan> span = BoundsSpan(*PageState().completed);
    return span ? span->low : -1;
}
EMSCRIPTEN_KEEPALIVE std::int32_t VmBoundsHigh() {
    const std::optional<ValueSpan> span = BoundsSpan(*PageState().completed);
    return span ? span->high : -1;
}

// The range line for the bounds a..b (either order), or an empty text when
// no run is stored.
EMSCRIPTEN_KEEPALIVE const char* VmRangeLine(std::int32_t a, std::int32_t b) {
    const RunData& run = *PageState().completed;
    if (!BoundsSpan(run)) return Text("");
    return Text(RangeLine(RangeOf(run, a, b), PageState().style));
}

// The range a drag across Chart2 from key a to key b selects, written as
// "low high", or an empty text when there is none.
EMSCRIPTEN_KEEPALIVE const char* VmDraggedRange(double a, double b) {
    const std::optional<ValueSpan> span = BoundsSpan(*PageState().completed);
    if (!span) return Text("");
    const std::optional<ValueSpan> range = DraggedRange(a, b, *span);
    if (!range) return Text("");
    return Text(std::to_string(range->low) + " " + std::to_string(range->high));
}

// The quantile line for the quantile box's text: empty for an empty text or
// when no run is stored, the refusal for a text that is not a probability.
EMSCRIPTEN_KEEPALIVE const char* VmQuantileLine(const char* text) {
    const RunData& run = *PageState().completed;
    if (!BoundsSpan(run)) return Text("");
    return Text(QuantileLine(run, text, PageState().style));
}

// The table behind the fit line as JSON (present/fit_table.h): the completed
// run's when it is plotted, else (and before any run) the empty table. The
// page shows it, and VmFitTableText copies it.
EMSCRIPTEN_KEEPALIVE const char* VmFitTableJson(int plotted) {
    State& s = PageState();
    s.table = plotted != 0 && s.completed->Summary.N > 0 ? MakeFitTable(*s.completed, s.style)
                                                         : EmptyFitTable();
    return Text(FitTableJson(s.table));
}

// The last VmFitTableJson's table as tab-separated text, each part's rows in
// the order given (the row indices as shown; a count below 0 reads as 0).
EMSCRIPTEN_KEEPALIVE const char* VmFitTableText(const std::uint32_t* classOrder, int classCount,
                                                const std::uint32_t* valueOrder, int valueCount) {
    const auto order = [](const std::uint32_t* rows, int count) {
        return count > 0 && rows ? std::vector<std::size_t>(rows, rows + count)
                                 : std::vector<std::size_t>();
    };
    const State& s = PageState();
    return Text(
        FitTableText(s.table, order(classOrder, classCount), order(valueOrder, valueCount)));
}

EMSCRIPTEN_KEEPALIVE const char* VmCaption() {
    const RunSummary& r = ShownRun().Summary;
    return Text(r.N == 0 ? std::string() : ImageCaption(r.Lambda, r.N, r.Seed));
}

}  // extern "C"

// The live run ("Animation" other than "non"): it shows the values of the
// working run as they arrive, in place of step 4; once VmLiveComplete, the
// page goes on with VmFinish and VmPlot as a plain run does, so the completed
// run is the plain run's. Times are in seconds (performance.now() / 1000).

extern "C" {

// Starts showing the working run drawn by VmDraw at the speed of the
// Animation box's item index (0 "non" ... 4 "au plus vite").
EMSCRIPTEN_KEEPALIVE void VmLiveStart(std::int32_t lambda, int speed, double nowSeconds) {
    LiveState().frame = LiveFrame{};
    LiveState().tally = {};
    LiveState().run.Start(*PageState().working, ClampInput(lambda, kLambdaRange), SpeedAt(speed),
                          nowSeconds);
}

// Forgets the live run: "Fin", or a new "Depart".
EMSCRIPTEN_KEEPALIVE void VmLiveStop() {
    LiveState().run.Stop();
    LiveState().frame = LiveFrame{};
    LiveState().tally = {};
}

// Takes the values due by now; returns how many.
EMSCRIPTEN_KEEPALIVE std::int32_t VmLiveAdvance(double nowSeconds) {
    return LiveState().run.Advance(nowSeconds);
}
EMSCRIPTEN_KEEPALIVE void VmLiveTogglePause(double nowSeconds) {
    LiveState().run.TogglePause(nowSeconds);
}
EMSCRIPTEN_KEEPALIVE void VmLiveStep(double nowSeconds) { LiveState().run.Step(nowSeconds); }
EMSCRIPTEN_KEEPALIVE void VmLiveSetSpeed(int speed, double nowSeconds) {
    LiveState().run.SetSpeed(SpeedAt(speed), nowSeconds);
}

EMSCRIPTEN_KEEPALIVE int VmLivePaused() { return LiveState().run.Paused(); }
EMSCRIPTEN_KEEPALIVE int VmLiveComplete() { return LiveState().run.Complete(); }
EMSCRIPTEN_KEEPALIVE std::int32_t VmLiveShown() { return LiveState().run.Shown(); }

// What the charts and boxes show now; then VmLiveFrame... read it until the next call.
EMSCRIPTEN_KEEPALIVE void VmLiveTakeFrame() {
    Live& live = LiveState();
    live.frame = live.run.TakeFrame(PageState().style);
    const TallyPlot& t = live.frame.tally;
    live.tally = {std::pair{t.tally, &t.tallyPoints}, std::pair{t.poisson, &t.poissonPoints},
                  std::pair{t.gauss, &t.gaussPoints}};
}

// The frame's new points for Chart1: their count, then x0, y0, x1, y1, ...
EMSCRIPTEN_KEEPALIVE int VmLiveNewCount() {
    return static_cast<int>(LiveState().frame.newValues.size());
}
EMSCRIPTEN_KEEPALIVE const double* VmLiveNewData() {
    const Points& points = LiveState().frame.newValues;
    return points.empty() ? nullptr : &points.front().x;
}

// The frame's figure index (0..3): its box number, and its text.
EMSCRIPTEN_KEEPALIVE int VmLiveFigureBox(int index) {
    if (!ValidLiveFigure(index)) return 0;
    return static_cast<int>(LiveState().frame.figures[static_cast<std::size_t>(index)].first);
}
EMSCRIPTEN_KEEPALIVE const char* VmLiveFigureText(int index) {
    if (!ValidLiveFigure(index)) return Text("");
    return Text(LiveState().frame.figures[static_cast<std::size_t>(index)].second);
}

// The frame's Chart2 series index (0 the tally, 1 the Poisson counts, 2 the
// normal counts): its series number, its points' count and its points.
EMSCRIPTEN_KEEPALIVE int VmLiveSeries(int index) {
    if (!ValidLiveSeries(index) ||
        LiveState().tally[static_cast<std::size_t>(index)].second == nullptr)
        return 0;
    return static_cast<int>(LiveState().tally[static_cast<std::size_t>(index)].first);
}
EMSCRIPTEN_KEEPALIVE int VmLiveSeriesCount(int index) {
    if (VmLiveSeries(index) == 0) return 0;
    return static_cast<int>(LiveState().tally[static_cast<std::size_t>(index)].second->size());
}
EMSCRIPTEN_KEEPALIVE const double* VmLiveSeriesData(int index) {
    if (VmLiveSeriesCount(index) == 0) return nullptr;
    return &LiveState().tally[static_cast<std::size_t>(index)].second->front().x;
}

EMSCRIPTEN_KEEPALIVE double VmLiveTallyTop() { return LiveState().frame.tallyTop; }
EMSCRIPTEN_KEEPALIVE std::int32_t VmLiveFrameShown() { return LiveState().frame.shown; }
EMSCRIPTEN_KEEPALIVE std::int32_t VmLiveFrameTotal() { return LiveState().frame.total; }

}  // extern "C"

// The charts' places and frames, by the presentation layer's rules.
#include "present/chart_layout.h"

namespace {

// Four numbers per answer, read by the page from the module's memory.
std::array<double, 8>& ChartNumbers() {
    static std::array<double, 8> numbers{};
    return numbers;
}

}  // namespace

extern "C" {

// The two charts in a client area of width × height: Chart1's left, top,
// width and height, then Chart2's.
EMSCRIPTEN_KEEPALIVE const double* VmChartPlaces(int width, int height) {
    const ChartRects places = ChartPlaces({width, height});
    std::array<double, 8>& n = ChartNumbers();
    std::size_t i = 0;
    for (const Rect& r : {places.values, places.tally})
        for (const int v : {r.left, r.top, r.width, r.height}) n[i++] = v;
    return n.data();
}

// The axes that frame a chart's points (chart 0: Chart1, 1: Chart2), when
// there are any: the keys' low and high, then the values'.
EMSCRIPTEN_KEEPALIVE const double* VmChartFrame(int chart, int hasPoints, double keyLow,
                                                double keyHigh, double valueLow, double valueHigh) {
    std::optional<Extent> points;
    if (hasPoints != 0) points = Extent{keyLow, keyHigh, valueLow, valueHigh};
    const ChartFrame frame = chart == 0 ? ValuesFrame(points) : TallyFrame(points);
    std::array<double, 8>& n = ChartNumbers();
    n[0] = frame.key.low;
    n[1] = frame.key.high;
    n[2] = frame.value.low;
    n[3] = frame.value.high;
    return n.data();
}

}  // extern "C"
