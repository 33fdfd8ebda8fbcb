// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/run_driver.h"

#include <algorithm>

#include "core/urn_sampler.h"
#include "present/inputs.h"
#include "present/texts.h"

namespace velmarine::present {

void TempoX(std::int32_t count) {
    for (std::int32_t pass = 0; pass < count; ++pass) {
        volatile std::int32_t countdown = 10000;
        while (countdown > 0) countdown = countdown - 1;
    }
}

RunDriver::RunDriver(RunData& drawn, RunData& shown, Pace pace, bool replotDelay)
    : drawn_(&drawn), shown_(&shown), pace_(pace), replotDelay_(replotDelay) {}

bool RunDriver::Busy() const { return step_ != Step::Idle && step_ != Step::Live; }

bool RunDriver::Depart() {
    if (Busy()) return false;
    overtookLive_ = Animating();
    live_.Stop();
    step_ = Step::Blank;
    return true;
}

bool RunDriver::ShowData(DataSample sample) {
    if (Busy()) return false;
    overtookLive_ = Animating();
    live_.Stop();
    data_ = std::move(sample);
    step_ = Step::Data;
    return true;
}

bool RunDriver::Replot() {
    if (step_ != Step::Idle || !everFinished_) return false;
    step_ = Step::ReplotClear;
    return true;
}

void RunDriver::Stop() {
    live_.Stop();
    step_ = Step::Idle;
}

void RunDriver::TogglePause(RunView& view) {
    if (!Animating()) return;
    live_.TogglePause(view.NowMilliseconds() / 1000);
    view.ShowLiveControls(true, live_.Paused());
}

void RunDriver::StepOnce(RunView& view) {
    if (!Animating()) return;
    live_.Step(view.NowMilliseconds() / 1000);
    view.ShowLiveControls(true, live_.Paused());
}

void RunDriver::SetSpeed(AnimationSpeed speed, RunView& view) {
    if (Animating()) live_.SetSpeed(speed, view.NowMilliseconds() / 1000);
}

std::uint32_t RunDriver::MillisecondsSince(double start, RunView& view) const {
    return static_cast<std::uint32_t>(std::max(0.0, view.NowMilliseconds() - start));
}

std::optional<Next> RunDriver::Wait(Next next) const {
    // The window lets its loop in only inside the tally, after Chart1 and at the end.
    return pace_ == Pace::Steps ? std::optional<Next>(next) : std::nullopt;
}

std::optional<Next> RunDriver::WindowWait(Next next) const {
    // The page plots and ends in the step that writes the figures.
    return pace_ == Pace::EachValue ? std::optional<Next>(next) : std::nullopt;
}

void RunDriver::BlankFigures(RunView& view) {
    // The buttons of a live run this one took over from act no more.
    if (overtookLive_) view.ShowLiveControls(false, false);
    overtookLive_ = false;
    for (const Box box : kAllBoxes) view.ShowBox(box, kBlankText);
    view.ShowSeed(kBlankText);
}

Next RunDriver::Advance(RunView& view) {
    for (;;) {
        if (step_ == Step::Idle) return Next::Done;
        if (const std::optional<Next> next = DoStep(view)) return *next;
    }
}

std::optional<Next> RunDriver::DoStep(RunView& view) {
    switch (step_) {
        case Step::Idle:
            return Next::Done;

        case Step::Blank:
            startMs_ = view.NowMilliseconds();
            drawn_->Summary.StartTick = static_cast<std::uint32_t>(startMs_);
            BlankFigures(view);
            step_ = Step::Draw;
            return Wait(Next::Yield);

        case Step::Draw: {
            const RunInputs in = view.ReadInputs();
            lambda_ = ClampInput(in.lambda, kLambdaRange);
            const std::int32_t n = ClampInput(in.points, kPointsRange);
            traceAuto_ = in.traceAuto;
            style_ = in.style;
            // A typed seed replays its run; without one every run differs.
            const std::uint32_t seed = ParseSeed(in.seed).value_or(ClockSeed());
            Draw(*drawn_, lambda_, n, seed);
            view.ShowSeed(SeedText(seed));
            view.ClearCharts();
            if (in.speed != AnimationSpeed::Off) {
                live_.Start(*drawn_, lambda_, in.speed, view.NowMilliseconds() / 1000);
                framed_ = 0;
                step_ = Step::Live;
                view.ShowLiveControls(true, false);
                return Next::Frame;
            }
            drawn_->Histogram.fill(0);
            tallied_ = 0;
            step_ = Step::Tally;
            return Wait(Next::Yield);
        }

        case Step::Tally: {
            const std::int32_t n = drawn_->Summary.N;
            if (pace_ == Pace::EachValue) {
                if (tallied_ >= n) {
                    step_ = Step::Finish;
                    return std::nullopt;
                }
                ++drawn_->Histogram[drawn_->SampleList[++tallied_]];
                return Next::Yield;
            }
            Tally(drawn_->SampleList, n, drawn_->Histogram);
            tallied_ = n;
            step_ = Step::Finish;
            return Next::Yield;
        }

        case Step::Live: {
            live_.Advance(view.NowMilliseconds() / 1000);
            if (live_.Complete()) {
                // The frame that completes the run is not shown: the end of the
                // plain run replaces it at once, from the empty charts its
                // tally leaves.
                live_.Stop();
                view.ShowLiveControls(false, false);
                view.ClearCharts();
                step_ = Step::Finish;
                return std::nullopt;
            }
            if (live_.Shown() != framed_) {
                framed_ = live_.Shown();
                view.ShowLiveFrame(live_.TakeFrame(style_));
            }
            return Next::Frame;
        }

        case Step::Data:
            // As a run's start, and its charts cleared at once: no draw follows.
            BlankFigures(view);
            view.ClearCharts();
            style_ = view.ReadInputs().style;
            LoadSample(*drawn_, data_);
            data_ = {};
            step_ = Step::Finish;
            return std::nullopt;

        case Step::Finish: {
            // Loaded data's figures are a run's, the mean standing for λ and
            // "Durée s" left blank; it is always plotted.
            const bool loaded = IsLoaded(drawn_->Summary);
            figures_ = loaded ? FinishData(*drawn_) : FinishRun(*drawn_, lambda_);
            const PerBox<std::string> texts = FigureTexts(figures_, style_);
            // The run's time is read when its box's turn comes.
            const auto seconds = [&] {
                return loaded ? std::string(kBlankText)
                              : FormatMilliseconds(MillisecondsSince(startMs_, view), style_);
            };
            for (const Box box : kFillOrder)
                view.ShowBox(box, box == Box::RunSeconds ? seconds() : texts[box]);
            if (drawn_ != shown_) std::swap(drawn_, shown_);
            everFinished_ = true;
            view.OfferTrace();
            if (loaded || traceAuto_) {
                plotStartMs_ = view.NowMilliseconds();
                step_ = Step::PlotValues;
                // The page shows loaded data's figures before its charts.
                return loaded ? Wait(Next::Yield) : std::nullopt;
            }
            step_ = Step::End;
            return WindowWait(Next::Yield);
        }

        case Step::ReplotClear:
            if (replotDelay_) TempoX(kTraceDelayPasses);
            style_ = view.ReadInputs().style;
            plotStartMs_ = view.NowMilliseconds();
            view.ClearCharts();
            step_ = Step::PlotValues;
            return Next::Yield;

        case Step::PlotValues: {
            const Points values = ValuePoints(*shown_);
            view.ShowValues(values, ValuesFrameOf(values));
            step_ = Step::PlotTally;
            return WindowWait(Next::Yield);
        }

        case Step::PlotTally: {
            // The normal curve is scaled by what the points box shows now,
            // not by the run's N.
            // Loaded data keeps its own N.
            const std::int32_t pointsShown =
                IsLoaded(shown_->Summary) ? shown_->Summary.N
                                          : ClampInput(view.ReadInputs().points, kPointsRange);
            const TallyPlot plot = PlotTally(*shown_, pointsShown, style_);
            view.ShowTally(plot, TallyFrameOf(plot));
            view.ShowBox(Box::PlotSeconds,
                         FormatMilliseconds(MillisecondsSince(plotStartMs_, view), style_));
            step_ = Step::End;
            return WindowWait(Next::Yield);
        }

        case Step::End:
            step_ = Step::Idle;
            return Next::Done;
    }
    return Next::Done;
}

}  // namespace velmarine::present
