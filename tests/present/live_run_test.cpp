// SPDX-License-Identifier: GPL-3.0-or-later
// The live run: its pace, its controls, what a frame shows part way, and an
// end equal to the plain run of the same inputs and seed.

#include "present/live_run.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/run_data.h"
#include "core/run_statistics.h"
#include "present/number_text.h"
#include "present/run.h"
#include "present/texts.h"

using namespace velmarine;
using namespace velmarine::present;

namespace {

// What a face does between frames, at a time in seconds since "Depart".
struct Action {
    enum Kind { Frame, Pause, Step, Speed } kind = Frame;
    double at = 0;
    AnimationSpeed speed = AnimationSpeed::Off;  // for Speed
};

// Plays actions, then frames every 1/60 s until the run completes, checking
// on every frame that it shows exactly the values taken so far and their
// figures. Returns the time the run took.
double Play(LiveRun& live, RunData& run, std::int32_t lambda, const std::vector<Action>& actions,
            const NumberStyle& style) {
    std::vector<Point> shownPoints;
    int frames = 0;
    // Every frame hands out the next values in order; every 16th is checked
    // against the plain figures of the first k values, computed from scratch.
    auto checkFrame = [&](const LiveFrame& f) {
        for (const Point& p : f.newValues) {
            shownPoints.push_back(p);
            const auto i = static_cast<std::int32_t>(shownPoints.size());
            ASSERT_EQ(p, (Point{double(i), double(run.SampleList[i])}));
        }
        ASSERT_EQ(static_cast<std::int32_t>(shownPoints.size()), f.shown);
        if (f.shown == 0 || frames++ % 16 != 0) return;
        auto tally = std::make_unique<HistogramArray>();
        Tally(run.SampleList, f.shown, *tally);
        const PerBox<std::string> plain =
            FigureTexts(ComputeRunFigures(run.SampleList, f.shown, lambda, *tally), style);
        for (const auto& [box, text] : f.figures) EXPECT_EQ(text, plain[box]) << Number(box);
        std::int64_t inPlot = 0;
        for (const Point& p : f.tally.tallyPoints) {
            EXPECT_EQ(p.y, (*tally)[static_cast<std::size_t>(p.x)]);
            inPlot += static_cast<std::int64_t>(p.y);
        }
        EXPECT_LE(inPlot, f.shown);
        EXPECT_GE(f.tallyTop, 0);
        EXPECT_TRUE(f.tally.fitLine.empty());
    };

    for (const Action& a : actions) {
        switch (a.kind) {
            case Action::Frame:
                live.Advance(a.at);
                break;
            case Action::Pause:
                live.TogglePause(a.at);
                break;
            case Action::Step:
                live.Step(a.at);
                break;
            case Action::Speed:
                live.SetSpeed(a.speed, a.at);
                break;
        }
        checkFrame(live.TakeFrame(style));
    }
    double t = actions.empty() ? 0 : actions.back().at;
    if (live.Paused()) live.TogglePause(t);
    // As a face does: a frame is drawn when values arrived.
    while (!live.Complete()) {
        t += 1.0 / 60;
        if (live.Advance(t) > 0) checkFrame(live.TakeFrame(style));
        if (t > 1e4) ADD_FAILURE() << "the run never ends";
        if (t > 1e4) break;
    }
    return t;
}

}  // namespace

TEST(LiveRun, SpeedsAndPacing) {
    EXPECT_EQ(SpeedAt(0), AnimationSpeed::Off);
    EXPECT_EQ(SpeedAt(4), AnimationSpeed::Fastest);
    EXPECT_EQ(SpeedAt(5), AnimationSpeed::Off);
    EXPECT_EQ(SpeedAt(-1), AnimationSpeed::Off);
    EXPECT_STREQ(kAnimationSpeedItems[3], "1000 par s");

    struct Row {
        AnimationSpeed speed;
        double at;
        std::int32_t shown;
    };
    // The first value comes at once, then one every 1/rate seconds.
    const Row rows[] = {
        {AnimationSpeed::Ten, 0, 1},
        {AnimationSpeed::Ten, 0.099, 1},
        {AnimationSpeed::Ten, 0.1, 2},
        {AnimationSpeed::Ten, 1.0, 11},
        {AnimationSpeed::Hundred, 0.5, 51},
        {AnimationSpeed::Thousand, 0.25, 251},
        {AnimationSpeed::Thousand, 5.0, 500},
        {AnimationSpeed::Off, 0, 500},
        // "au plus vite" takes a frame's share at each Advance, the first
        // value at the first, unless the frames fell far behind the clock.
        {AnimationSpeed::Fastest, 0, 1},
        {AnimationSpeed::Fastest, 0.1, 1},
        {AnimationSpeed::Fastest, 5.0, 500},
    };
    auto run = std::make_unique<RunData>();
    for (const Row& r : rows) {
        Draw(*run, 49, 500, 7);
        LiveRun live;
        live.Start(*run, 49, r.speed, 100.0);
        live.Advance(100.0 + r.at);
        EXPECT_EQ(live.Shown(), r.shown)
            << kAnimationSpeedItems[static_cast<std::size_t>(r.speed)] << " at " << r.at;
        EXPECT_EQ(live.Complete(), r.shown == 500);
    }
}

TEST(LiveRun, PauseStepSpeedAndAClockThatStepsBack) {
    auto run = std::make_unique<RunData>();
    Draw(*run, 49, 1000, 42);
    LiveRun live;
    live.Start(*run, 49, AnimationSpeed::Ten, 0);
    live.Advance(0.35);
    EXPECT_EQ(live.Shown(), 4);
    live.TogglePause(0.35);
    EXPECT_TRUE(live.Paused());
    live.Advance(60);  // nothing arrives while paused
    EXPECT_EQ(live.Shown(), 4);
    live.Step(61);
    live.Step(61);
    EXPECT_EQ(live.Shown(), 6);
    EXPECT_TRUE(live.Paused());
    live.TogglePause(62);  // the next value one interval later, not the pause's arrears
    live.Advance(62.05);
    EXPECT_EQ(live.Shown(), 6);
    live.Advance(62.1);
    EXPECT_EQ(live.Shown(), 7);
    live.Advance(50);  // a clock stepping back owes nothing
    EXPECT_EQ(live.Shown(), 7);
    live.SetSpeed(AnimationSpeed::Thousand, 62.1);
    live.Advance(62.2);
    EXPECT_EQ(live.Shown(), 107);
    live.TogglePause(62.2);
    live.SetSpeed(AnimationSpeed::Fastest, 62.3);  // a pace like the others: still paused
    live.Advance(62.4);
    EXPECT_EQ(live.Shown(), 107);
    EXPECT_TRUE(live.Paused());
    live.SetSpeed(AnimationSpeed::Off, 62.5);  // the rest at once, even paused
    live.Advance(62.5);
    EXPECT_TRUE(live.Complete());
    EXPECT_FALSE(live.Running());
    live.Step(63);  // nothing left: no effect
    EXPECT_EQ(live.Shown(), 1000);
    live.Stop();
    EXPECT_FALSE(live.Complete());
    EXPECT_EQ(live.Advance(64), 0);
}

// "au plus vite" spreads what is left over a second and, at 60 frames a
// second or more, at least 60 frames, whatever N: from "Depart", after a
// change of speed, and back from a pause. A slower display catches up, and
// ends within kFastestLateSeconds and a frame of the second.
TEST(LiveRun, FastestSpreadsTheRestOverASecondOfFrames) {
    struct Row {
        const char* what;
        std::int32_t n;
        double fps;
        // Before going "au plus vite": seconds at "1000 par s", then a pause
        // of that many seconds.
        double thousandFor, pausedFor;
        std::int32_t minFrames, maxFrames;  // Advance calls from the change to the end
        double maxSeconds;                  // from the change to the end
        std::int32_t mostInAFrame;
    };
    const Row rows[] = {
        {"60000 at 60 Hz", 60000, 60, 0, 0, 61, 61, 1.0 + 1e-6, 1000},
        {"60000 at 62.5 Hz (the window's timer)", 60000, 62.5, 0, 0, 63, 64, 1.016, 960},
        {"60000 at 144 Hz", 60000, 144, 0, 0, 145, 146, 1.007, 417},
        // Behind the clock by more than kFastestLateSeconds, the frames catch up.
        {"60000 at 30 Hz", 60000, 30, 0, 0, 36, 38, 1.0 + kFastestLateSeconds + 1.0 / 30, 2000},
        {"60000 at 10 Hz", 60000, 10, 0, 0, 12, 14, 1.0 + kFastestLateSeconds + 1.0 / 10, 6000},
        {"1000 at 60 Hz", 1000, 60, 0, 0, 61, 61, 1.0 + 1e-6, 17},
        {"61 at 60 Hz", 61, 60, 0, 0, 61, 61, 1.0 + 1e-6, 1},
        {"2 at 60 Hz: the second value a second after the first", 2, 60, 0, 0, 61, 61, 1.0 + 1e-6,
         1},
        {"after 2 s at 1000 par s", 60000, 60, 2, 0, 60, 61, 1.0 + 1e-6, 967},
        {"back from a pause", 60000, 60, 2, 3, 60, 61, 1.0 + 1e-6, 967},
    };
    auto run = std::make_unique<RunData>();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Draw(*run, 49, r.n, 3);
        LiveRun live;
        double t = 10;
        const double frame = 1 / r.fps;
        live.Start(*run, 49, r.thousandFor > 0 ? AnimationSpeed::Thousand : AnimationSpeed::Fastest,
                   t);
        if (r.thousandFor > 0) {
            for (; t < 10 + r.thousandFor - frame / 2; t += frame) live.Advance(t);
            if (r.pausedFor > 0) {
                live.TogglePause(t);
                live.SetSpeed(AnimationSpeed::Fastest, t);
                t += r.pausedFor;
                EXPECT_EQ(live.Advance(t), 0) << "paused";
                live.TogglePause(t);
            } else {
                live.SetSpeed(AnimationSpeed::Fastest, t);
            }
        }
        const double from = t;
        std::int32_t frames = 0, most = 0;
        for (; !live.Complete() && frames < 1000; t += frame) {
            most = std::max(most, live.Advance(t));
            ++frames;
        }
        const double seconds = t - frame - from;
        EXPECT_GE(frames, r.minFrames);
        EXPECT_LE(frames, r.maxFrames);
        EXPECT_LE(seconds, r.maxSeconds);
        EXPECT_GE(seconds, 1.0 - frame);
        EXPECT_EQ(most, r.mostInAFrame);
    }
}

TEST(LiveRun, APauseForgetsTheValuesOwedAtIt) {
    auto run = std::make_unique<RunData>();
    Draw(*run, 49, 1000, 42);
    LiveRun live;
    live.Start(*run, 49, AnimationSpeed::Thousand, 0);
    live.Advance(0);
    EXPECT_EQ(live.Shown(), 1);
    // 50 values are owed when the pause comes; back from it, one value is due
    // at once and the rest at the pace, not all of them in one frame.
    live.TogglePause(0.05);
    live.TogglePause(0.05);
    live.Advance(0.05);
    EXPECT_EQ(live.Shown(), 2);
}

TEST(LiveRun, ASecondRunOnTheSameLiveRunStartsAfresh) {
    auto run = std::make_unique<RunData>();
    LiveRun live;
    for (const std::uint32_t seed : {0u, 1u}) {
        SCOPED_TRACE(seed);
        Draw(*run, 1, 2, seed);
        live.Start(*run, 1, AnimationSpeed::Off, 0);
        live.Advance(0);
        ASSERT_TRUE(live.Complete());
        const LiveFrame f = live.TakeFrame(CStyle());
        EXPECT_EQ(f.newValues,
                  (Points{{1, double(run->SampleList[1])}, {2, double(run->SampleList[2])}}));
        live.Stop();
    }
}

// Every speed, with pauses, steps and changes of speed, ends as the plain
// run of the same inputs and seed: the same boxes (but the durations), the
// same series and the same fit line.
class LiveRunEnd : public ::testing::TestWithParam<std::tuple<int, int, unsigned>> {};

TEST_P(LiveRunEnd, EqualsThePlainRun) {
    const auto [lambda, n, seed] = GetParam();
    const NumberStyle style = StyleForSeparator(',');
    auto plainRun = std::make_unique<RunData>();
    RunRequest request;
    request.lambda = lambda;
    request.n = n;
    request.seed = seed;
    request.style = style;
    const RunResult plain = RunOnce(request, *plainRun);

    for (const AnimationSpeed speed : {AnimationSpeed::Ten, AnimationSpeed::Hundred,
                                       AnimationSpeed::Thousand, AnimationSpeed::Fastest}) {
        SCOPED_TRACE(kAnimationSpeedItems[static_cast<std::size_t>(speed)]);
        auto run = std::make_unique<RunData>();
        // A previous run's tally and curves, which the live run must not keep.
        RunOnce({50000, 60000, 1, style}, *run);
        Draw(*run, lambda, n, seed);
        LiveRun live;
        live.Start(*run, lambda, speed, 0);
        const std::vector<Action> actions = {
            {Action::Frame, 0.02},
            {Action::Pause, 0.03},
            {Action::Step, 0.5},
            {Action::Step, 0.6},
            {Action::Pause, 0.7},
            {Action::Frame, 0.75},
            {Action::Speed, 0.8, AnimationSpeed::Thousand},
            {Action::Frame, 0.9},
            {Action::Speed, 0.95, speed},
        };
        Play(live, *run, lambda, actions, style);
        ASSERT_TRUE(live.Complete());

        const RunFigures f = FinishRun(*run, lambda);
        const PerBox<std::string> texts = FigureTexts(f, style);
        for (const Box box : kFillOrder) {
            if (box == Box::RunSeconds) continue;
            EXPECT_EQ(texts[box], plain.boxes[box]) << Number(box);
        }
        const TallyPlot tally = PlotTally(*run, n, style);
        EXPECT_EQ(tally.fitLine, plain.fitLine);
        const PerSeries<Points> series = SeriesPoints(ValuePoints(*run), tally);
        for (const Series s : kAllSeries) EXPECT_EQ(series[s], plain.series[s]) << Number(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, LiveRunEnd,
                         ::testing::Values(std::tuple{1, 2, 0u}, std::tuple{49, 1000, 123456789u},
                                           std::tuple{49, 137, 4294967295u},
                                           std::tuple{5000, 300, 99u},
                                           std::tuple{50000, 2000, 31415u}));

TEST(LiveRun, AFrameShowsOnlyTheValuesSoFar) {
    auto run = std::make_unique<RunData>();
    Draw(*run, 49, 1000, 5);
    LiveRun live;
    live.Start(*run, 49, AnimationSpeed::Hundred, 0);
    // Nothing read from the run reaches past the values shown.
    EXPECT_EQ(run->Summary.N, 0);
    live.Advance(0.3);
    const LiveFrame f = live.TakeFrame(FrenchStyle());
    EXPECT_EQ(f.shown, 31);
    EXPECT_EQ(f.total, 1000);
    EXPECT_EQ(run->Summary.N, 31);
    EXPECT_EQ(ValuePoints(*run).size(), 31u);
    // The curves are scaled to the 31 values: their Poisson counts sum to
    // about 31 over the window, not 1000.
    double poisson = 0;
    for (const Point& p : f.tally.poissonPoints) poisson += p.y;
    EXPECT_GT(poisson, 25);
    EXPECT_LT(poisson, 31.5);
    // The counts' top is already the whole run's: 1000 · P(X = 49) at mean 49,
    // not the highest bar of the 31 values so far.
    EXPECT_NEAR(f.tallyTop, 56.894913, 1e-6);
    // A second frame with nothing new hands out no value twice.
    EXPECT_TRUE(live.TakeFrame(FrenchStyle()).newValues.empty());
}
