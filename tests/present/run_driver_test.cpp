// SPDX-License-Identifier: GPL-3.0-or-later
// The run driver: the order of the steps of "Depart" and "Tracé" and where
// each face waits, which presses it refuses, and what it leaves shown.

#include "present/run_driver.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/reference_curves.h"
#include "core/run_data.h"
#include "present/data_input.h"
#include "present/names.h"
#include "present/number_text.h"
#include "present/run.h"

using namespace velmarine;
using namespace velmarine::present;

namespace {

// A view that logs what it is told, one short word a call, and whose clock
// moves by a millisecond each time it is read.
class LogView : public RunView {
public:
    RunInputs inputs;
    std::vector<std::string> log;
    PerBox<std::string> boxes;
    std::string seed;
    TallyPlot tally;
    Points values;
    double now = 1000;

    RunInputs ReadInputs() override {
        log.push_back("read");
        return inputs;
    }
    double NowMilliseconds() override { return now += 1; }
    void ShowBox(Box box, const std::string& text) override {
        boxes[box] = text;
        log.push_back(text == " " ? "blank" : "box");
    }
    void ShowSeed(const std::string& text) override {
        seed = text;
        log.push_back(text == " " ? "blank seed" : "seed");
    }
    void ClearCharts() override {
        values.clear();
        tally = {};
        log.push_back("clear");
    }
    void ShowValues(const Points& v, const ChartFrame&) override {
        values = v;
        log.push_back("values");
    }
    void ShowTally(const TallyPlot& plot, const ChartFrame&) override {
        tally = plot;
        log.push_back("tally");
    }
    void ShowLiveFrame(const LiveFrame&) override { log.push_back("frame"); }
    void OfferTrace() override { log.push_back("trace"); }
    void ShowLiveControls(bool running, bool) override {
        log.push_back(running ? "live on" : "live off");
    }
};

RunInputs Inputs(std::int64_t lambda, std::int64_t n, const std::string& seed, bool traceAuto,
                 AnimationSpeed speed = AnimationSpeed::Off) {
    RunInputs in;
    in.lambda = lambda;
    in.points = n;
    in.seed = seed;
    in.traceAuto = traceAuto;
    in.speed = speed;
    in.style = FrenchStyle();
    return in;
}

// Advances to the end, logging each wait; frames are asked for at 1/60 s.
void RunToEnd(RunDriver& driver, LogView& view) {
    for (;;) {
        const Next next = driver.Advance(view);
        if (next == Next::Done) return;
        view.log.push_back(next == Next::Yield ? "|" : "~");
        if (next == Next::Frame) view.now += 1000.0 / 60;
    }
}

// Runs of the same words in a row as "word×count".
std::string Squeezed(const std::vector<std::string>& log) {
    std::string out;
    for (std::size_t i = 0; i < log.size();) {
        std::size_t j = i;
        while (j < log.size() && log[j] == log[i]) ++j;
        if (!out.empty()) out += ' ';
        out += log[i];
        if (j - i > 1) out += "×" + std::to_string(j - i);
        i = j;
    }
    return out;
}

struct Order {
    const char* name;
    Pace pace;
    bool traceAuto;
    const char* expected;
    bool data = false;  // loaded data in place of "Depart"
};

class DriverOrder : public ::testing::TestWithParam<Order> {};

TEST_P(DriverOrder, StepsAndWaits) {
    const Order& o = GetParam();
    auto run = std::make_unique<RunData>();
    RunDriver driver(*run, *run, o.pace, false);
    LogView view;
    view.inputs = Inputs(49, 3, "7", o.traceAuto);
    DataSample sample;
    sample.counts = {3, 2};
    sample.n = 5;
    ASSERT_TRUE(o.data ? driver.ShowData(sample) : driver.Depart());
    RunToEnd(driver, view);
    EXPECT_EQ(Squeezed(view.log), o.expected);
}

// Thirteen figures, then "Tracé" offered; the plot reads the points box again.
// Loaded data blanks and clears at once, leaves "Durée s" blank among its
// figures and is plotted whatever "Tracé auto" says, without reading the
// points box for the normal curve.
INSTANTIATE_TEST_SUITE_P(
    Paces, DriverOrder,
    ::testing::Values(
        Order{"window", Pace::EachValue, false,
              "blank×14 blank seed read seed clear |×3 box×13 trace |"},
        Order{"windowPlotted", Pace::EachValue, true,
              "blank×14 blank seed read seed clear |×3 box×13 trace values | read tally box |"},
        Order{"page", Pace::Steps, false, "blank×14 blank seed | read seed clear |×2 box×13 trace"},
        Order{"pagePlotted", Pace::Steps, true,
              "blank×14 blank seed | read seed clear |×2 box×13 trace values read tally box"},
        Order{"windowData", Pace::EachValue, false,
              "blank×14 blank seed clear read box blank box×11 trace values | tally box |", true},
        Order{"windowDataPlotted", Pace::EachValue, true,
              "blank×14 blank seed clear read box blank box×11 trace values | tally box |", true},
        Order{"pageData", Pace::Steps, false,
              "blank×14 blank seed clear read box blank box×11 trace | values tally box", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunDriver, ReplotDelaysClearsThenFillsEachChart) {
    auto run = std::make_unique<RunData>();
    RunDriver driver(*run, *run, Pace::EachValue, true);
    LogView view;
    view.inputs = Inputs(49, 1000, "7", false);
    EXPECT_FALSE(driver.Replot()) << "no run to replot yet";
    driver.Depart();
    RunToEnd(driver, view);
    view.log.clear();
    view.inputs.points = 500;  // the normal counts follow what the box shows now
    ASSERT_TRUE(driver.Replot());
    RunToEnd(driver, view);
    EXPECT_EQ(Squeezed(view.log), "read clear | values | read tally box |");
    EXPECT_EQ(view.values.size(), 1000U);
    const RunData& r = *run;
    const std::int32_t k = r.Summary.PlotLow;
    EXPECT_EQ(view.tally.gaussPoints.front().y,
              static_cast<double>(GaussCount(k, r.Summary.Mean, r.Summary.Std, 500)));
    EXPECT_NE(view.tally.fitLine, "");
}

TEST(RunDriver, RefusesPressesBetweenStepsButNotBetweenFrames) {
    auto run = std::make_unique<RunData>();
    RunDriver driver(*run, *run, Pace::EachValue, false);
    LogView view;
    view.inputs = Inputs(49, 100, "1", true);
    ASSERT_TRUE(driver.Depart());
    EXPECT_EQ(driver.Advance(view), Next::Yield);  // inside the tally
    EXPECT_TRUE(driver.Busy());
    EXPECT_FALSE(driver.Depart());
    EXPECT_FALSE(driver.Replot());
    RunToEnd(driver, view);
    EXPECT_FALSE(driver.Busy());

    view.inputs = Inputs(49, 1000, "2", true, AnimationSpeed::Ten);
    ASSERT_TRUE(driver.Depart());
    EXPECT_EQ(driver.Advance(view), Next::Frame);
    EXPECT_EQ(driver.Advance(view), Next::Frame);
    EXPECT_TRUE(driver.Animating());
    EXPECT_FALSE(driver.Busy());
    EXPECT_FALSE(driver.Replot()) << "the charts show the live run until it ends";
    EXPECT_EQ(&driver.OnShow(), run.get());
    // A new run takes over from the live one, which shows no more frames.
    view.inputs = Inputs(49, 10, "3", false);
    ASSERT_TRUE(driver.Depart());
    EXPECT_FALSE(driver.Animating());
    RunToEnd(driver, view);
    EXPECT_EQ(run->Summary.N, 10);
    EXPECT_EQ(run->Summary.Seed, 3U);
}

// Loaded data is refused while a run is between two of its steps, as
// "Depart" is, whichever face's pace; a live run between frames gives way.
TEST(RunDriver, ShowDataIsRefusedAsDepartIs) {
    struct Row {
        const char* name;
        Pace pace;
        int advances;  // steps taken before the press
        bool refused;
    };
    const Row rows[] = {
        {"window inside the tally", Pace::EachValue, 1, true},
        {"window deeper in the tally", Pace::EachValue, 20, true},
        {"page after blanking", Pace::Steps, 1, true},
        {"page after the draw", Pace::Steps, 2, true},
        {"page after the tally", Pace::Steps, 3, true},
    };
    DataSample sample;
    sample.counts = {3, 2};
    sample.n = 5;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto run = std::make_unique<RunData>();
        RunDriver driver(*run, *run, r.pace, false);
        LogView view;
        view.inputs = Inputs(49, 100, "1", true);
        ASSERT_TRUE(driver.Depart());
        for (int i = 0; i < r.advances; ++i) ASSERT_EQ(driver.Advance(view), Next::Yield);
        ASSERT_TRUE(driver.Busy());
        EXPECT_EQ(driver.ShowData(sample), !r.refused);
        RunToEnd(driver, view);
        // The run went on to its end: its own N, not the sample's.
        EXPECT_FALSE(IsLoaded(run->Summary));
        EXPECT_EQ(run->Summary.N, 100);
        EXPECT_TRUE(driver.ShowData(sample)) << "taken once the run is over";
        RunToEnd(driver, view);
        EXPECT_TRUE(IsLoaded(run->Summary));
        EXPECT_EQ(run->Summary.N, 5);
    }

    auto run = std::make_unique<RunData>();
    RunDriver driver(*run, *run, Pace::EachValue, false);
    LogView view;
    view.inputs = Inputs(49, 1000, "2", true, AnimationSpeed::Ten);
    ASSERT_TRUE(driver.Depart());
    EXPECT_EQ(driver.Advance(view), Next::Frame);
    ASSERT_TRUE(driver.Animating());
    EXPECT_TRUE(driver.ShowData(sample));
    EXPECT_FALSE(driver.Animating());
    RunToEnd(driver, view);
    EXPECT_EQ(run->Summary.N, 5);
}

// Loaded data's normal counts are scaled to its own N, when it is shown and
// when "Tracé" plots it again, whatever the points box holds; a run's follow
// the box.
TEST(RunDriver, LoadedDataKeepsItsOwnNForTheNormalCurve) {
    DataSample sample;
    sample.counts = {109, 65, 22, 3, 1};
    sample.n = 200;
    for (const std::int64_t box : {2, 1000, 60000}) {
        SCOPED_TRACE(box);
        auto run = std::make_unique<RunData>();
        RunDriver driver(*run, *run, Pace::Steps, false);
        LogView view;
        view.inputs = Inputs(49, box, "", false);
        ASSERT_TRUE(driver.ShowData(sample));
        RunToEnd(driver, view);
        const RunSummary& s = run->Summary;
        ASSERT_EQ(s.N, 200);
        ASSERT_FALSE(view.tally.gaussPoints.empty());
        const auto expectAtN = [&](std::int32_t n) {
            for (const Point& p : view.tally.gaussPoints)
                ASSERT_EQ(p.y, static_cast<double>(
                                   GaussCount(static_cast<std::int32_t>(p.x), s.Mean, s.Std, n)))
                    << "k " << p.x;
        };
        expectAtN(200);
        ASSERT_TRUE(driver.Replot());
        RunToEnd(driver, view);
        expectAtN(200);
    }
}

// The page's two runs: "Fin" in the middle of a run leaves the last finished
// one on show, and what is shown reads it.
TEST(RunDriver, StopLeavesTheLastFinishedRunShown) {
    auto a = std::make_unique<RunData>();
    auto b = std::make_unique<RunData>();
    RunDriver driver(*a, *b, Pace::Steps, false);
    LogView view;
    view.inputs = Inputs(49, 1000, "11", true);
    driver.Depart();
    RunToEnd(driver, view);
    const RunData& finished = driver.Shown();
    EXPECT_EQ(finished.Summary.Seed, 11U);
    EXPECT_EQ(finished.Summary.N, 1000);

    view.inputs = Inputs(4000, 60000, "12", true);
    driver.Depart();
    EXPECT_EQ(driver.Advance(view), Next::Yield);  // blanked
    EXPECT_EQ(driver.Advance(view), Next::Yield);  // drawn
    driver.Stop();
    EXPECT_FALSE(driver.Busy());
    EXPECT_EQ(&driver.Shown(), &finished);
    EXPECT_EQ(driver.Shown().Summary.Seed, 11U);
    EXPECT_EQ(driver.Shown().Summary.N, 1000);
    EXPECT_TRUE(driver.Replot());
    RunToEnd(driver, view);
    EXPECT_EQ(view.values.size(), 1000U);
    EXPECT_EQ(view.boxes[Box::Mean], " ") << "the boxes are the face's to put back";
}

// An animated run through the driver ends with the texts and points of the
// plain run of the same inputs, and its frames never outlive it.
TEST(RunDriver, LiveRunEndsAsThePlainRun) {
    auto plainRun = std::make_unique<RunData>();
    auto liveRun = std::make_unique<RunData>();
    LogView plain, live;
    plain.inputs = Inputs(2500, 700, "99", true);
    live.inputs = Inputs(2500, 700, "99", true, AnimationSpeed::Thousand);
    RunDriver plainDriver(*plainRun, *plainRun, Pace::EachValue, false);
    RunDriver liveDriver(*liveRun, *liveRun, Pace::EachValue, false);
    plainDriver.Depart();
    RunToEnd(plainDriver, plain);
    liveDriver.Depart();
    RunToEnd(liveDriver, live);

    for (const Box box : kAllBoxes) {
        if (box == Box::RunSeconds || box == Box::PlotSeconds) continue;
        EXPECT_EQ(live.boxes[box], plain.boxes[box]) << Number(box);
    }
    EXPECT_EQ(live.seed, plain.seed);
    EXPECT_EQ(live.values, plain.values);
    EXPECT_EQ(live.tally.tallyPoints, plain.tally.tallyPoints);
    EXPECT_EQ(live.tally.poissonPoints, plain.tally.poissonPoints);
    EXPECT_EQ(live.tally.fitLine, plain.tally.fitLine);
    // Frames, then the live controls off and the charts cleared before the end.
    const std::string log = Squeezed(live.log);
    EXPECT_NE(log.find("live on ~ frame ~"), std::string::npos) << log;
    EXPECT_NE(log.find("live off clear box×13 trace values | read tally box |"), std::string::npos)
        << log;
    EXPECT_FALSE(liveDriver.Animating());
}

// Out-of-range inputs are brought into their ranges before the draw, and an
// unreadable one reads as the minimum.
TEST(RunDriver, ClampsTheInputs) {
    struct Row {
        std::optional<std::int64_t> lambda, n;
        std::int32_t wantLambda, wantN;
    };
    for (const Row& r : {Row{0, 1, 1, 2}, Row{50001, 60001, 50000, 60000},
                         Row{std::nullopt, std::nullopt, 1, 2}, Row{-5, 99, 1, 99}}) {
        auto run = std::make_unique<RunData>();
        RunDriver driver(*run, *run, Pace::Steps, false);
        LogView view;
        view.inputs = Inputs(0, 0, "5", false);
        view.inputs.lambda = r.lambda;
        view.inputs.points = r.n;
        driver.Depart();
        RunToEnd(driver, view);
        EXPECT_EQ(run->Summary.Lambda, r.wantLambda);
        EXPECT_EQ(run->Summary.N, r.wantN);
    }
}

}  // namespace
