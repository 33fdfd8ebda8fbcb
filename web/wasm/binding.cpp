// SPDX-License-Identifier: GPL-3.0-or-later
// The page's binding: plain C functions over the presentation layer, called
// from web/src/bridge.ts. Texts come back as NUL-terminated UTF-8 in a buffer
// that the next call returning text overwrites; points as two columns of
// doubles, their x's then their y's, in a buffer that the next call returning
// points overwrites, which the page copies at once.
//
// The page performs its runs through the run driver (present/run_driver.h):
// it sets the inputs, calls VmAdvance, shows what VmShown lists, and waits as
// VmAdvance says. The binding is the driver's view: it keeps what the driver
// showed until the page reads it.
//
// The page keeps two runs: the one being drawn and the last completed one.
// "Fin" abandons the first, and the tips, the copied data and "Tracé" read
// the second, so an abandoned run leaves the page as the last completed run
// left it; only while a live run shows the first do the tips, the data and
// the caption read it (ShownRun).

#include <algorithm>
#include <array>
#include <cstdint>
#include <emscripten/emscripten.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/class_run.h"
#include "core/run_data.h"
#include "core/run_statistics.h"
#include "core/urn_sampler.h"
#include "present/binomial.h"
#include "present/calculator.h"
#include "present/class_view.h"
#include "present/data_input.h"
#include "present/fit_table.h"
#include "present/form.h"
#include "present/help.h"
#include "present/inputs.h"
#include "present/json.h"
#include "present/link.h"
#include "present/live_run.h"
#include "present/names.h"
#include "present/number_text.h"
#include "present/page_texts.h"
#include "present/process.h"
#include "present/process_picture.h"
#include "present/qr.h"
#include "present/run.h"
#include "present/run_driver.h"
#include "present/texts.h"
#include "present/urn_view.h"

namespace {

using namespace velmarine;
using namespace velmarine::present;

// The driver's view: the inputs the page set last, and what the driver
// showed since the page last read it.
class PageView final : public RunView {
public:
    RunInputs inputs;
    PerSeries<Points> series;
    std::string fitLine;
    std::string estimateLine;
    LiveFrame frame;
    // The frame's tally plot as Chart2's series numbers and their points.
    std::array<std::pair<Series, const Points*>, 3> frameTally{};

    // A link's seed, which the next run draws with while "graine imposée"
    // stays empty (VmSeedForNextRun); the draw that shows it uses it up.
    std::optional<std::string> linkSeed;
    RunInputs ReadInputs() override {
        if (!linkSeed) return inputs;
        RunInputs in = inputs;
        in.seed = *linkSeed;
        return in;
    }
    double NowMilliseconds() override { return emscripten_get_now(); }
    void ShowBox(Box box, const std::string& text) override { boxes_[box] = text; }
    void ShowSeed(const std::string& text) override {
        seed_ = text;
        if (text != kBlankText) linkSeed.reset();
    }
    void ClearCharts() override {
        series = {};
        fitLine.clear();
        estimateLine.clear();
        cleared_ = true;
        values_.reset();
        tally_.reset();
    }
    void ShowValues(const Points& values, const ChartFrame& frame) override {
        series[Series::Values] = values;
        values_ = frame;
    }
    void ShowTally(const TallyPlot& plot, const ChartFrame& frame) override {
        const PerSeries<Points> all = SeriesPoints(series[Series::Values], plot);
        series = all;
        fitLine = plot.fitLine;
        estimateLine = plot.estimateLine;
        tally_ = frame;
    }
    void ShowLiveFrame(const LiveFrame& f) override {
        frame = f;
        // The boxes that follow the values go with the others, by name.
        for (const auto& [box, text] : f.figures) boxes_[box] = text;
        const TallyPlot& t = frame.tally;
        frameTally = {std::pair{t.tally, &t.tallyPoints}, std::pair{t.poisson, &t.poissonPoints},
                      std::pair{t.gauss, &t.gaussPoints}};
        framed_ = true;
    }
    void OfferTrace() override { trace_ = true; }
    void ShowLiveControls(bool running, bool paused) override { live_ = {running, paused}; }

    // What was shown since the last call, as JSON, in the order the page
    // applies it: {"live":{"running","paused"},"clear":true,
    // "boxes":{"Edit1":" ",...},"seed":"…","values":{frame},"tally":{frame},
    // "frame":{"values":{frame},"tally":{frame}},"trace":true}, each only when
    // it was shown; a frame is {"xLow","xHigh","yLow","yHigh"}.
    std::string TakeShown() {
        Json j;
        j.Open('{');
        if (live_)
            j.Key("live")
                .Open('{')
                .Flag("running", live_->first)
                .Flag("paused", live_->second)
                .Close('}');
        if (cleared_) j.Flag("clear", true);
        j.Key("boxes").Open('{');
        for (const Box box : kAllBoxes)
            if (boxes_[box]) j.Field(ObjectName(box), *boxes_[box]);
        j.Close('}');
        if (seed_) j.Field("seed", *seed_);
        if (values_) Frame(j.Key("values"), *values_);
        if (tally_) Frame(j.Key("tally"), *tally_);
        if (framed_) {
            j.Key("frame").Open('{');
            Frame(j.Key("values"), frame.valuesFrame);
            Frame(j.Key("tally"), frame.tallyFrame);
            j.Close('}');
        }
        if (trace_) j.Flag("trace", true);
        j.Close('}');
        boxes_ = {};
        seed_.reset();
        cleared_ = trace_ = framed_ = false;
        values_.reset();
        tally_.reset();
        live_.reset();
        return j.Text();
    }

private:
    static void Frame(Json& j, const ChartFrame& f) {
        j.Open('{')
            .Real("xLow", f.key.low)
            .Real("xHigh", f.key.high)
            .Real("yLow", f.value.low)
            .Real("yHigh", f.value.high)
            .Close('}');
    }

    PerBox<std::optional<std::string>> boxes_;
    std::optional<std::string> seed_;
    bool cleared_ = false;
    bool trace_ = false;
    bool framed_ = false;
    std::optional<ChartFrame> values_, tally_;
    std::optional<std::pair<bool, bool>> live_;
};

struct State {
    RunData runs[2];  // about 2.6 MB each: static storage
    RunDriver driver{runs[0], runs[1], Pace::Steps, /*replotDelay=*/false};
    PageView view;
    NumberStyle style = FrenchStyle();
    FitTable table = EmptyFitTable();  // the one the page shows, which it copies
    LinkParameters link;               // the pairs given since VmLinkClear
    bool linkDataLeftOut = false;      // the last VmLinkOfShownRun left the data out
    std::string dataError;             // why the data panel's last text was refused
    std::string text;
    std::vector<double> columns;  // the points last asked for (Columns)
    Points arrivals;              // a window's arrivals (VmWindowArrivals)
    // The run on show may have changed since the process view's source was
    // made (ProcessNow): a step of the driver, "Fin" or data.
    bool processStale = true;
    // The process view last made, for its window length and p, until the
    // run on show changes: opened again, it costs nothing.
    std::optional<std::pair<std::int32_t, double>> processViewFor;
    std::string processView;
    void RunChanged() {
        processStale = true;
        processViewFor.reset();
    }
};

State& PageState() {
    static State state;
    return state;
}

const char* Text(std::string value) {
    PageState().text = std::move(value);
    return PageState().text.c_str();
}

// The run the charts show, which the tips, the copied data and the caption
// read: the drawn one while a live run shows it, else the completed one.
const RunData& ShownRun() { return PageState().driver.OnShow(); }
const RunData& Completed() { return PageState().driver.Shown(); }

// The points as x0, x1, ... then y0, y1, ...: the page copies each column
// with one copy of memory, instead of splitting pairs one by one.
const double* Columns(const Points& points) {
    std::vector<double>& c = PageState().columns;
    const std::size_t n = points.size();
    c.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        c[i] = points[i].x;
        c[n + i] = points[i].y;
    }
    return c.data();
}

bool ValidLiveSeries(int index) { return index >= 0 && index < 3; }

IntRange SpinRange(int spin) { return spin == 1 ? kPointsRange : kLambdaRange; }

// The binomial's overlay the page shows; none for an empty box or when no
// run is stored.
std::optional<BinomialOverlay>& Binomial() {
    static std::optional<BinomialOverlay> overlay;
    return overlay;
}

bool ValidSeries(int number) { return number >= 1 && number <= static_cast<int>(kSeriesCount); }

}  // namespace

extern "C" {

// The form table as JSON (present/form.h).
EMSCRIPTEN_KEEPALIVE const char* VmFormJson() { return Text(form::FormJson()); }

// The language of every text from now on, from a code of VmLanguages or a
// language tag ("en-GB"); false, and French, when there are no texts for it.
EMSCRIPTEN_KEEPALIVE int VmSetLanguage(const char* tag) {
    PageState().processViewFor.reset();
    return UseLanguage(tag ? tag : "");
}
// The languages there are texts for, as JSON: [{"code":"fr","name":"français"},...].
EMSCRIPTEN_KEEPALIVE const char* VmLanguages() { return Text(page::LanguagesJson()); }
// The code of the language in use.
EMSCRIPTEN_KEEPALIVE const char* VmLanguage() { return Text(std::string(CurrentLanguage())); }
// The page's own texts as JSON (present/page_texts.h).
EMSCRIPTEN_KEEPALIVE const char* VmPageTexts() { return Text(page::PageTextsJson()); }
EMSCRIPTEN_KEEPALIVE const char* VmHelp() { return Text(help::HelpJson()); }

// ',' for the French decimal comma, anything else for the point.
EMSCRIPTEN_KEEPALIVE void VmSetDecimal(int decimal) {
    PageState().style = StyleForSeparator(static_cast<char>(decimal));
    PageState().processViewFor.reset();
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

// The inputs the next steps read: the two spin boxes' texts, the seed box's,
// "Tracé auto" on "oui", and the Animation box's item index (0 "non" ... 4
// "au plus vite").
EMSCRIPTEN_KEEPALIVE void VmSetInputs(const char* points, const char* lambda, const char* seed,
                                      int traceAuto, int speed) {
    RunInputs& in = PageState().view.inputs;
    in.points = ParseWholeNumber(points);
    in.lambda = ParseWholeNumber(lambda);
    in.seed = seed;
    in.traceAuto = traceAuto != 0;
    in.speed = SpeedAt(speed);
    in.style = PageState().style;
}

// "Depart" and "Tracé"; 0 when refused (present/run_driver.h).
EMSCRIPTEN_KEEPALIVE int VmDepart() {
    PageState().RunChanged();
    return PageState().driver.Depart();
}
EMSCRIPTEN_KEEPALIVE int VmReplot() {
    PageState().RunChanged();
    PageState().view.inputs.style = PageState().style;
    return PageState().driver.Replot();
}
// "Fin": the run in progress is forgotten.
EMSCRIPTEN_KEEPALIVE void VmStop() {
    PageState().RunChanged();
    PageState().driver.Stop();
}
EMSCRIPTEN_KEEPALIVE int VmBusy() { return PageState().driver.Busy(); }
EMSCRIPTEN_KEEPALIVE int VmAnimating() { return PageState().driver.Animating(); }

// The next steps: 0 to call again after the page's next task, 1 at the
// display's next frame, 2 when done. Then VmShown says what to show.
EMSCRIPTEN_KEEPALIVE int VmAdvance() {
    State& s = PageState();
    s.RunChanged();
    switch (s.driver.Advance(s.view)) {
        case Next::Yield:
            return 0;
        case Next::Frame:
            return 1;
        case Next::Done:
            return 2;
    }
    return 2;
}
EMSCRIPTEN_KEEPALIVE const char* VmShown() { return Text(PageState().view.TakeShown()); }

// The live run's buttons and speed box, between frames; times come from the
// page's clock through the driver's view.
EMSCRIPTEN_KEEPALIVE void VmTogglePause() { PageState().driver.TogglePause(PageState().view); }
EMSCRIPTEN_KEEPALIVE void VmStepOnce() {
    PageState().RunChanged();
    PageState().driver.StepOnce(PageState().view);
}
EMSCRIPTEN_KEEPALIVE void VmSetSpeed(int speed) {
    PageState().driver.SetSpeed(SpeedAt(speed), PageState().view);
}
EMSCRIPTEN_KEEPALIVE int VmLivePaused() { return PageState().driver.Live().Paused(); }

EMSCRIPTEN_KEEPALIVE int VmSeriesCount(int number) {
    return ValidSeries(number)
               ? static_cast<int>(PageState().view.series[static_cast<Series>(number)].size())
               : 0;
}

// The points of Series<number> as columns (Columns).
EMSCRIPTEN_KEEPALIVE const double* VmSeriesData(int number) {
    const PerSeries<Points>& series = PageState().view.series;
    if (!ValidSeries(number) || series[static_cast<Series>(number)].empty()) return nullptr;
    return Columns(series[static_cast<Series>(number)]);
}

EMSCRIPTEN_KEEPALIVE const char* VmFitLine() { return Text(PageState().view.fitLine); }
EMSCRIPTEN_KEEPALIVE const char* VmEstimateLine() { return Text(PageState().view.estimateLine); }

// The data panel's "Appliquer": the classic set numbered set (1 for the
// first), or with set 0 the text read whole. 1 when the driver takes the
// sample (then VmAdvance shows it), 0 when the text is refused (VmDataError
// says why; nothing else changes), 2 when a run in progress refuses it.
EMSCRIPTEN_KEEPALIVE int VmDataApply(const char* text, int set) {
    State& s = PageState();
    DataSample sample;
    const auto& sets = ClassicSets();
    if (set >= 1 && static_cast<std::size_t>(set) <= sets.size()) {
        sample = SampleOf(sets[static_cast<std::size_t>(set - 1)]);
    } else {
        DataParse parsed = ParseDataInput(text ? text : "");
        if (!parsed.sample) {
            s.dataError = parsed.error;
            return 0;
        }
        sample = std::move(*parsed.sample);
    }
    s.dataError.clear();
    s.RunChanged();
    return s.driver.ShowData(std::move(sample)) ? 1 : 2;
}
EMSCRIPTEN_KEEPALIVE const char* VmDataError() { return Text(PageState().dataError); }

// The mean of the run on screen, which "Écouter" marks.
EMSCRIPTEN_KEEPALIVE double VmShownMean() { return static_cast<double>(ShownRun().Summary.Mean); }
EMSCRIPTEN_KEEPALIVE const char* VmValueTip(double key) { return Text(ValueTip(ShownRun(), key)); }
EMSCRIPTEN_KEEPALIVE const char* VmTallyTip(double key) {
    return Text(TallyTip(ShownRun(), key, PageState().style));
}
// The keyboard cursor's one-line words for a screen reader, at a key.
EMSCRIPTEN_KEEPALIVE const char* VmValueReadout(double key) {
    return Text(ValueReadout(ShownRun(), key));
}
EMSCRIPTEN_KEEPALIVE const char* VmTallyReadout(double key) {
    return Text(TallyReadout(ShownRun(), key, PageState().style));
}
// A chart's accessible description (which 0: Chart1, 1: Chart2) for the
// shown run, as plotted (or not) on that chart; Chart2's holds its fit line.
EMSCRIPTEN_KEEPALIVE const char* VmChartDescription(int which, int plotted, const char* fitLine) {
    const RunSummary* run = plotted != 0 ? &ShownRun().Summary : nullptr;
    return Text(which == 0 ? ValuesChartDescription(run)
                           : TallyChartDescription(run, fitLine ? fitLine : ""));
}
// What is said when a run ends, plotted or not: the run just finished.
EMSCRIPTEN_KEEPALIVE const char* VmRunEndAnnouncement() {
    return Text(RunEndAnnouncement(Completed(), PageState().style));
}
// The live run's progress, "211 / 1000", as the driver stands now.
EMSCRIPTEN_KEEPALIVE const char* VmLiveCountText() {
    const LiveRun& live = PageState().driver.Live();
    return Text(LiveCountText(live.Shown(), live.Total()));
}
EMSCRIPTEN_KEEPALIVE const char* VmValuesData() { return Text(ValuesDataText(ShownRun())); }
EMSCRIPTEN_KEEPALIVE const char* VmTallyData() {
    const std::optional<BinomialOverlay>& binomial = Binomial();
    return Text(
        TallyDataText(ShownRun(), PageState().style, binomial ? &binomial->points : nullptr));
}
// The plot window that bounds the calculator's range, for the completed run:
// its low and high ends, or -1 for both when there is none.
EMSCRIPTEN_KEEPALIVE std::int32_t VmBoundsLow() {
    const std::optional<ValueSpan> span = BoundsSpan(Completed());
    return span ? span->low : -1;
}
EMSCRIPTEN_KEEPALIVE std::int32_t VmBoundsHigh() {
    const std::optional<ValueSpan> span = BoundsSpan(Completed());
    return span ? span->high : -1;
}

// The range line for the bounds a..b (either order), or an empty text when
// no run is stored.
EMSCRIPTEN_KEEPALIVE const char* VmRangeLine(std::int32_t a, std::int32_t b) {
    const RunData& run = Completed();
    if (!BoundsSpan(run)) return Text("");
    return Text(RangeLine(RangeOf(run, a, b), PageState().style));
}

// The part of the range a..b that Chart2 shades, inside the plot window,
// written as "low high", or an empty text when none of it lies there or no
// run is stored.
EMSCRIPTEN_KEEPALIVE const char* VmRangeShade(std::int32_t a, std::int32_t b) {
    const RunData& run = Completed();
    if (!BoundsSpan(run)) return Text("");
    const std::optional<ValueSpan> shaded = RangeOf(run, a, b).shaded;
    if (!shaded) return Text("");
    return Text(std::to_string(shaded->low) + " " + std::to_string(shaded->high));
}

// The range a drag across Chart2 from key a to key b selects, written as
// "low high", or an empty text when there is none.
EMSCRIPTEN_KEEPALIVE const char* VmDraggedRange(double a, double b) {
    const std::optional<ValueSpan> span = BoundsSpan(Completed());
    if (!span) return Text("");
    const std::optional<ValueSpan> range = DraggedRange(a, b, *span);
    if (!range) return Text("");
    return Text(std::to_string(range->low) + " " + std::to_string(range->high));
}

// The quantile line for the quantile box's text: empty for an empty text or
// when no run is stored, the refusal for a text that is not a probability.
EMSCRIPTEN_KEEPALIVE const char* VmQuantileLine(const char* text) {
    const RunData& run = Completed();
    if (!BoundsSpan(run)) return Text("");
    return Text(QuantileLine(run, text, PageState().style));
}

// The value k the quantile line names, which Chart2 marks; -1 when the line
// names none (no run stored, or a text that is not a probability).
EMSCRIPTEN_KEEPALIVE std::int32_t VmQuantileK(const char* text) {
    const RunData& run = Completed();
    if (!BoundsSpan(run)) return -1;
    return QuantileMark(run, text).value_or(-1);
}

// The binomial's overlay for the box's text over the completed run
// (VmBinomialSet), kept for the calls below and for the copied data.
EMSCRIPTEN_KEEPALIVE void VmBinomialSet(const char* text) {
    const RunData& run = Completed();
    Binomial() = BoundsSpan(run)
                     ? BinomialOverlayOf(run, std::string_view(text ? text : ""), PageState().style)
                     : std::nullopt;
}
EMSCRIPTEN_KEEPALIVE const char* VmBinomialLine() {
    return Text(Binomial() ? Binomial()->line : "");
}
// The n the line uses, the box's raised to λ; -1 for none.
EMSCRIPTEN_KEEPALIVE std::int32_t VmBinomialN() { return Binomial() ? Binomial()->figures.n : -1; }
EMSCRIPTEN_KEEPALIVE double VmBinomialTop() { return Binomial() ? Binomial()->top : 0; }
EMSCRIPTEN_KEEPALIVE int VmBinomialCount() {
    return Binomial() ? static_cast<int>(Binomial()->points.size()) : 0;
}
// Series8's points as columns (Columns).
EMSCRIPTEN_KEEPALIVE const double* VmBinomialData() {
    if (!Binomial() || Binomial()->points.empty()) return nullptr;
    return Columns(Binomial()->points);
}

// The table behind the fit line as JSON (present/fit_table.h): the completed
// run's when it is plotted, else (and before any run) the empty table. The
// page shows it, and VmFitTableText copies it.
EMSCRIPTEN_KEEPALIVE const char* VmFitTableJson(int plotted) {
    State& s = PageState();
    s.table = plotted != 0 && Completed().Summary.N > 0 ? MakeFitTable(Completed(), s.style)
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

// The urn of the completed run as JSON (present/urn_view.h); before any run,
// its texts and no bar.
EMSCRIPTEN_KEEPALIVE const char* VmUrnJson() {
    return Text(UrnJson(MakeUrnView(Completed().Summary)));
}
// Whether a run has completed, whose urn "Urne…" shows.
EMSCRIPTEN_KEEPALIVE int VmHasUrn() { return present::HasUrn(Completed().Summary) ? 1 : 0; }
// The tip of "Urne…": what it shows, or why there is no urn to show.
EMSCRIPTEN_KEEPALIVE const char* VmUrnMenuTip() {
    return Text(present::UrnMenuTip(Completed().Summary));
}

// The line that refuses a text of length bytes, too long for a QR code
// (present/qr.h): the page's encoder holds no more than the command line's.
EMSCRIPTEN_KEEPALIVE const char* VmQrRefusal(int length) {
    return Text(QrRefusal(static_cast<std::size_t>(length < 0 ? 0 : length)));
}

// A link's pairs, decoded by the page (URLSearchParams), given one at a
// time: VmLinkClear, VmLinkAdd for each, then VmLinkRead or VmLinkOfShownRun.
EMSCRIPTEN_KEEPALIVE void VmLinkClear() { PageState().link.clear(); }
EMSCRIPTEN_KEEPALIVE void VmLinkAdd(const char* name, const char* value) {
    PageState().link.emplace_back(name ? name : "", value ? value : "");
}

// The run the pairs describe, by the layer's rules (present/link.h), as JSON
// with only the parameters that apply: {"lambda":49,"n":1000,
// "graine":123456789,"trace":true,"animation":2,"de":40,"a":60,
// "quantile":"0,5","binomiale":100,"vue":"tableau","fenetre":"0,5" (the
// process view's window length as its choice writes it),"couleur":"0,3","lang":"en",
// "projecteur":true}, a class's "classe":"ABC","eleve":7,"eleves":30,"intervalle":"wald"; loaded
// data as "donnees":{"set":1,"text":""}, the classic set's number (1 for the first) or 0 and the
// text the data panel reads, as VmDataApply takes them.
EMSCRIPTEN_KEEPALIVE const char* VmLinkRead() {
    const RunLink link = ReadRunLink(PageState().link);
    Json j;
    j.Open('{');
    const auto number = [&j](const char* key, const auto& value) {
        if (value) j.Whole(key, *value);
    };
    number("lambda", link.lambda);
    number("n", link.n);
    number("graine", link.seed);
    if (link.autoPlot) j.Flag("trace", *link.autoPlot);
    number("animation", link.animation);
    number("de", link.from);
    number("a", link.to);
    if (link.quantile) j.Field("quantile", *link.quantile);
    number("binomiale", link.binomial);
    if (link.data) {
        const auto& sets = ClassicSets();
        int set = 0;
        for (std::size_t i = 0; i < sets.size(); ++i)
            if (*link.data == sets[i].id) set = static_cast<int>(i) + 1;
        j.Key("donnees")
            .Open('{')
            .Field("set", set)
            .Field("text", set > 0 ? std::string() : DataInputOfLink(*link.data))
            .Close('}');
    }
    if (link.view) j.Field("vue", *link.view);
    if (link.processQuarters)
        j.Field("fenetre", WindowLengthText(*link.processQuarters, PageState().style));
    if (link.processThin) j.Field("couleur", *link.processThin);
    if (link.classCode) j.Field("classe", *link.classCode);
    number("eleve", link.pupil);
    number("eleves", link.pupils);
    if (link.interval) j.Field("intervalle", *link.interval);
    if (link.language) j.Field("lang", *link.language);
    if (link.projector) j.Flag("projecteur", true);
    j.Close('}');
    return Text(j.Text());
}

// The fragment of the lesson on screen (present/link.h, LinkOfShownRun): the
// pairs given (the page's settings, read by the same rules) with the shown
// run's λ, N and seed, or its loaded data, in place of any given; an empty
// text before any run. VmLinkLeftOut then says why the data was left out,
// or gives an empty text.
EMSCRIPTEN_KEEPALIVE const char* VmLinkOfShownRun() {
    State& s = PageState();
    ShownLink shown = LinkOfShownRun(ReadRunLink(s.link), ShownRun());
    s.linkDataLeftOut = shown.dataLeftOut;
    return Text(shown.fragment);
}
EMSCRIPTEN_KEEPALIVE const char* VmLinkLeftOut() {
    return Text(PageState().linkDataLeftOut ? LinkTooLongText() : std::string());
}

// The seed the next run draws with, as a link gives it, "graine imposée"
// left as it is.
EMSCRIPTEN_KEEPALIVE void VmSeedForNextRun(std::uint32_t seed) {
    PageState().view.linkSeed = std::to_string(seed);
}

EMSCRIPTEN_KEEPALIVE const char* VmCaption() {
    const RunSummary& r = ShownRun().Summary;
    return Text(r.N == 0 ? std::string() : CaptionOf(r));
}

}  // extern "C"

// The last frame of a live run, as the driver showed it.

extern "C" {

// The frame as the live run would show it now, for the benchmark: the same
// work as a frame's, shown nowhere.
EMSCRIPTEN_KEEPALIVE void VmLiveFrameAgain() {
    State& s = PageState();
    if (s.driver.Animating()) s.view.ShowLiveFrame(s.driver.FrameNow());
}

// The frame's new points for Chart1: their count, then their columns (Columns).
EMSCRIPTEN_KEEPALIVE int VmLiveNewCount() {
    return static_cast<int>(PageState().view.frame.newValues.size());
}
EMSCRIPTEN_KEEPALIVE const double* VmLiveNewData() {
    const Points& points = PageState().view.frame.newValues;
    return points.empty() ? nullptr : Columns(points);
}

// The frame's Chart2 series index (0 the tally, 1 the Poisson counts, 2 the
// normal counts): its series number, its points' count and its points.
EMSCRIPTEN_KEEPALIVE int VmLiveSeries(int index) {
    if (!ValidLiveSeries(index) ||
        PageState().view.frameTally[static_cast<std::size_t>(index)].second == nullptr)
        return 0;
    return static_cast<int>(PageState().view.frameTally[static_cast<std::size_t>(index)].first);
}
EMSCRIPTEN_KEEPALIVE int VmLiveSeriesCount(int index) {
    if (VmLiveSeries(index) == 0) return 0;
    return static_cast<int>(
        PageState().view.frameTally[static_cast<std::size_t>(index)].second->size());
}
EMSCRIPTEN_KEEPALIVE const double* VmLiveSeriesData(int index) {
    if (VmLiveSeriesCount(index) == 0) return nullptr;
    return Columns(*PageState().view.frameTally[static_cast<std::size_t>(index)].second);
}

EMSCRIPTEN_KEEPALIVE std::int32_t VmLiveFrameShown() { return PageState().view.frame.shown; }
EMSCRIPTEN_KEEPALIVE std::int32_t VmLiveFrameTotal() { return PageState().view.frame.total; }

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

// The keyboard cursor on a chart, by the presentation layer's rules.

extern "C" {

// The cursor's place in low..high after key (0 the previous value or draw,
// 1 the next, 2 a page back, 3 a page forward, 4 the first, 5 the last),
// from at, or from nowhere when hasAt is 0.
EMSCRIPTEN_KEEPALIVE std::int32_t VmMovedCursor(std::int32_t low, std::int32_t high,
                                                std::int32_t at, int hasAt, int key) {
    if (high < low || key < 0 || key > 5) return low;
    std::optional<std::int32_t> from;
    if (hasAt != 0) from = at;
    return MovedCursor(ValueSpan{low, high}, from, static_cast<CursorKey>(key));
}

// "+" (zoomIn 1) or "−" (0) about the point (key, height) of a chart (0:
// Chart1, 1: Chart2) whose axes are x low..high, y low..high: the new axes,
// x's low and high then y's. Chart2's counts keep their foot at 0.
EMSCRIPTEN_KEEPALIVE const double* VmKeyZoom(int chart, int zoomIn, double xLow, double xHigh,
                                             double yLow, double yHigh, double key, double height) {
    const double factor = zoomIn != 0 ? kZoomInFactor : kZoomOutFactor;
    const AxisRange x = ZoomedAbout({xLow, xHigh}, key, factor);
    const AxisRange y0{yLow, yHigh};
    const AxisRange y = chart == 0 ? ZoomedAbout(y0, height, factor)
                                   : TallyCountRange(y0, ZoomedAbout(y0, height, factor));
    std::array<double, 8>& n = ChartNumbers();
    n[0] = x.low;
    n[1] = x.high;
    n[2] = y.low;
    n[3] = y.high;
    return n.data();
}

}  // extern "C"

// The "Processus" view (present/process.h, present/process_picture.h).

namespace {

// The process of the run on show, kept between calls so that a frame of the
// time line does not make it again: made anew after anything that may change
// that run (a step of the driver, "Fin", data), and, during a live run, of
// the values drawn so far alone.
const ProcessSource& ProcessNow() {
    static ProcessSource source;
    State& s = PageState();
    if (s.processStale) {
        source = ProcessSourceOf(ShownRun());
        if (s.driver.Animating()) {
            const auto shown = static_cast<std::size_t>(std::max(s.driver.Live().Shown(), 0));
            if (shown < source.counts.size()) {
                source.counts.resize(shown);
                source.before.resize(shown + 1);
            }
        }
        s.processStale = false;
    }
    return source;
}

// Line ranges and cursors come back as numbers: from, to, then the cursor.
const double* LineNumbers(const LineRange& range, double cursor = 0) {
    std::array<double, 8>& n = ChartNumbers();
    n[0] = range.from;
    n[1] = range.to;
    n[2] = cursor;
    return n.data();
}

}  // namespace

extern "C" {

// The view of the run on show for the window length and p as typed, as JSON
// (ProcessViewJson); a text either refuses gives {"refusal":"…"}, what is
// expected of it.
EMSCRIPTEN_KEEPALIVE const char* VmProcessJson(const char* window, const char* thin) {
    const std::optional<std::int32_t> quarters = ParseWindowLength(window ? window : "");
    const std::optional<double> p = ParseThinProbability(thin ? thin : "");
    if (!quarters || !p) {
        Json j;
        j.Open('{')
            .Field("refusal", Translated(!quarters ? kWindowLengthExpected : kThinExpected))
            .Close('}');
        return Text(j.Text());
    }
    State& s = PageState();
    const std::pair<std::int32_t, double> asked{*quarters, *p};
    if (s.processViewFor != asked) {
        ProcessSettings settings;
        settings.quarters = *quarters;
        settings.thin = *p;
        s.processView = ProcessViewJson(MakeProcessView(ShownRun(), settings, s.style), s.style);
        s.processViewFor = asked;
    }
    return Text(s.processView);
}

// The number of windows the time line has now (the values drawn so far).
EMSCRIPTEN_KEEPALIVE std::int32_t VmProcessWindows() {
    return static_cast<std::int32_t>(ProcessNow().counts.size());
}

// The time line's first range, a range cut to its rules, and one zoomed by
// factor about the instant at: from and to (LineNumbers).
EMSCRIPTEN_KEEPALIVE const double* VmLineInitial() {
    return LineNumbers(InitialLineRange(ProcessNow()));
}
EMSCRIPTEN_KEEPALIVE const double* VmLineClamp(double from, double to) {
    return LineNumbers(ClampLineRange(ProcessNow(), {from, to}));
}
EMSCRIPTEN_KEEPALIVE const double* VmLineZoom(double from, double to, double at, double factor) {
    return LineNumbers(ZoomLineRange(ProcessNow(), {from, to}, at, factor));
}
// The keyboard's cursor moved by step windows from window (0: none yet):
// the range that shows it, then the window.
EMSCRIPTEN_KEEPALIVE const double* VmLineStep(double from, double to, std::int32_t window,
                                              std::int32_t step) {
    LineRange range{from, to};
    const std::int32_t cursor = StepCursor(ProcessNow(), range, window, step);
    return LineNumbers(range, cursor);
}

// The time line over [from, to) as it is drawn columns pixels wide, the
// arrivals coloured at p, as JSON (LinePictureJson).
EMSCRIPTEN_KEEPALIVE const char* VmLinePicture(double from, double to, int columns, double p) {
    return Text(
        LinePictureJson(MakeLinePicture(ProcessNow(), {from, to}, columns, p, PageState().style)));
}

// The tip of the values chart's "Processus…".
EMSCRIPTEN_KEEPALIVE const char* VmProcessMenuTip() { return Text(Translated(kProcessMenuTip)); }

// What the cursor on window (1..N) reads.
EMSCRIPTEN_KEEPALIVE const char* VmWindowReadout(std::int32_t window) {
    return Text(WindowReadout(ProcessNow(), window, PageState().style));
}

// Window's arrivals (1..N), for the clicks of "Écouter" and the digests'
// test: their count, then their times and their colours at p, 1 or 0, as
// columns (Columns).
EMSCRIPTEN_KEEPALIVE int VmWindowArrivals(std::int32_t window, double p) {
    const ProcessSource& source = ProcessNow();
    Points& points = PageState().arrivals;
    points.clear();
    if (window < 1 || window > static_cast<std::int32_t>(source.counts.size())) return 0;
    std::vector<double> times;
    WindowArrivals(source.seed, window, source.counts[static_cast<std::size_t>(window - 1)], times);
    for (std::size_t r = 0; r < times.size(); ++r)
        points.push_back(
            {times[r],
             ArrivalColoured(source.seed, window, static_cast<std::int32_t>(r), p) ? 1.0 : 0.0});
    return static_cast<int>(points.size());
}
EMSCRIPTEN_KEEPALIVE const double* VmWindowArrivalsData() {
    const Points& points = PageState().arrivals;
    return points.empty() ? nullptr : Columns(points);
}

}  // extern "C"

// The "Classe" view (present/class_view.h): a class drawn a few pupils at a
// time between the page's frames, and a pupil's own run.

namespace {

struct ClassState {
    std::unique_ptr<ClassDraw> draw;
    std::string code;
    // The view of the whole class for each interval, made once for its
    // language and decimal: its law of the mean and its exact coverage take
    // a second or more in the module.
    std::optional<std::string> views[2];
    std::string viewsFor;
};

ClassState& Class() {
    static ClassState state;
    return state;
}

}  // namespace

extern "C" {

// Starts drawing the class of the code and the number of pupils as typed,
// at the form's λ and N: an empty text, or the line that says why nothing is
// drawn (a refused code or count, loaded data on show); the class drawn
// before is kept then.
EMSCRIPTEN_KEEPALIVE const char* VmClassStart(const char* code, const char* pupils,
                                              std::int32_t lambda, std::int32_t n) {
    if (IsLoaded(ShownRun().Summary)) return Text(Translated(kNoClassForData));
    const std::string codeText = code ? code : "";
    const std::string pupilsText = pupils ? pupils : "";
    const std::optional<std::string> parsed = ParseClassCode(codeText);
    if (!parsed)
        return Text(RefusedLine(Translated(kClassCodeLabel), codeText, kClassCodeExpected));
    const std::optional<std::int32_t> count = ParsePupilCount(pupilsText);
    if (!count)
        return Text(RefusedLine(Translated(kClassPupilsLabel), pupilsText, kClassPupilsExpected));
    ClassState& c = Class();
    c.code = *parsed;
    c.views[0].reset();
    c.views[1].reset();
    c.draw = std::make_unique<ClassDraw>(c.code, *count, ClampInput(lambda, kLambdaRange),
                                         ClampInput(n, kPointsRange));
    return Text(std::string());
}

// Draws about `values` values more (at least one pupil): the pupils drawn so
// far, the class's count once every one is drawn; -1 with no class.
EMSCRIPTEN_KEEPALIVE std::int32_t VmClassStep(double values) {
    ClassState& c = Class();
    if (!c.draw) return -1;
    c.draw->Step(static_cast<std::int64_t>(std::max(1.0, values)));
    return c.draw->Drawn();
}

// The rows' header, tab-separated (kClassHeader).
EMSCRIPTEN_KEEPALIVE const char* VmClassHeader() { return Text(Translated(kClassHeader)); }

// "120 élèves tirés sur 1000", of the class being drawn.
EMSCRIPTEN_KEEPALIVE const char* VmClassProgress() {
    const ClassState& c = Class();
    if (!c.draw) return Text(std::string());
    return Text(ClassProgressLine(c.draw->Drawn(), c.draw->Pupils()));
}

// The view of the class drawn so far with the interval chosen (0 exact, 1
// Wald), as JSON (ClassViewJson); an empty text with no class.
EMSCRIPTEN_KEEPALIVE const char* VmClassJson(int wald) {
    ClassState& c = Class();
    if (!c.draw) return Text(std::string());
    const IntervalKind kind = wald ? IntervalKind::Wald : IntervalKind::Exact;
    if (!c.draw->Done())
        return Text(ClassViewJson(MakeClassView(*c.draw, c.code, kind, PageState().style)));
    const std::string style = std::string(CurrentLanguage()) + PageState().style.decimal;
    if (c.viewsFor != style) {
        c.views[0].reset();
        c.views[1].reset();
        c.viewsFor = style;
    }
    std::optional<std::string>& view = c.views[wald ? 1 : 0];
    if (!view) view = ClassViewJson(MakeClassView(*c.draw, c.code, kind, PageState().style));
    return Text(*view);
}

// A pupil's own run: the line that refuses the code or the pupil's number
// as typed, or an empty text; then VmPupilSeed gives the pupil's seed.
EMSCRIPTEN_KEEPALIVE const char* VmPupilRefusal(const char* code, const char* pupil) {
    const std::string codeText = code ? code : "";
    const std::string pupilText = pupil ? pupil : "";
    if (!ParseClassCode(codeText))
        return Text(RefusedLine(Translated(kClassCodeLabel), codeText, kClassCodeExpected));
    if (!ParsePupilCount(pupilText))
        return Text(RefusedLine(Translated(kPupilNumberLabel), pupilText, kClassPupilsExpected));
    return Text(std::string());
}
EMSCRIPTEN_KEEPALIVE std::uint32_t VmPupilSeed(const char* code, const char* pupil) {
    const std::optional<std::string> parsed = ParseClassCode(code ? code : "");
    const std::optional<std::int32_t> number = ParsePupilCount(pupil ? pupil : "");
    return parsed && number ? PupilSeed(*parsed, *number) : 0;
}

// What the page shows beside a pupil's run, as JSON {"caption":"classe ABC,
// élève 7","intervalLine":"Moyenne … ; IC 95 % de λ [… ; …]"}: both empty
// unless the run on show is that pupil's (drawn with their seed).
EMSCRIPTEN_KEEPALIVE const char* VmPupilLines(const char* code, std::int32_t pupil) {
    const RunData& run = ShownRun();
    const std::optional<std::string> parsed = ParseClassCode(code ? code : "");
    const bool theirs = parsed && pupil >= kClassPupilsRange.minimum &&
                        pupil <= kClassPupilsRange.maximum && run.Summary.N > 0 &&
                        !IsLoaded(run.Summary) && run.Summary.Seed == PupilSeed(*parsed, pupil);
    Json j;
    j.Open('{')
        .Field("caption", theirs ? PupilCaption(*parsed, pupil) : std::string())
        .Field("intervalLine",
               theirs ? PupilIntervalLine(SumsOfTally(run.Histogram, run.Summary.N).sum,
                                          run.Summary.N, PageState().style)
                      : std::string())
        .Close('}');
    return Text(j.Text());
}

}  // extern "C"
