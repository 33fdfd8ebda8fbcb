// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/live_run.h"

#include <algorithm>
#include <cmath>

#include "core/reference_curves.h"
#include "present/texts.h"

namespace velmarine::present {

AnimationSpeed SpeedAt(int index) {
    return index >= 0 && index < static_cast<int>(kAllSpeeds.size())
               ? kAllSpeeds[static_cast<std::size_t>(index)]
               : AnimationSpeed::Off;
}

double ValuesPerSecond(AnimationSpeed speed, double toCome) {
    switch (speed) {
        case AnimationSpeed::Ten:
            return 10;
        case AnimationSpeed::Hundred:
            return 100;
        case AnimationSpeed::Thousand:
            return 1000;
        case AnimationSpeed::Fastest:
            return std::max(0.0, toCome) / kFastestSeconds;
        case AnimationSpeed::Off:
            return 0;
    }
    return 0;
}

void LiveRun::Start(RunData& run, std::int32_t lambda, AnimationSpeed speed, double nowSeconds) {
    run_ = &run;
    lambda_ = lambda;
    total_ = run.Summary.N;
    framed_ = 0;
    sums_ = SampleSums{};
    speed_ = speed;
    paused_ = false;
    due_ = 1;
    lastSeconds_ = nowSeconds;
    Repace();
    std::fill(run.Histogram.begin(), run.Histogram.begin() + kClearedLast + 1, 0);
    // The run's summary always describes the values taken so far, so that
    // whatever reads the run (tips, copied data, captions) never sees a value
    // before it is shown.
    run.Summary.N = 0;
    run.Summary.Lambda = lambda;
    peakCount_ = static_cast<double>(PoissonCount(lambda, lambda, total_));
}

void LiveRun::Stop() {
    run_ = nullptr;
    paused_ = false;
}

void LiveRun::Settle(double nowSeconds) {
    // A clock that steps back owes nothing; a long stall owes what it missed,
    // which Advance takes at once (at "au plus vite", in the frames' shares
    // unless they fell far behind).
    if (!paused_ && nowSeconds > lastSeconds_) due_ += rate_ * (nowSeconds - lastSeconds_);
    lastSeconds_ = std::max(lastSeconds_, nowSeconds);
}

void LiveRun::Repace() {
    // What the clock already owes comes first (at Start, the first value), and
    // the rest over the next second, in a share with each of the next
    // kFastestFrames frames: at 60 frames a second or more the last value
    // comes a second after; slower frames catch up in Advance.
    const double left = static_cast<double>(total_ - sums_.count);
    const double toCome = left - std::min(due_, left);
    rate_ = ValuesPerSecond(speed_, toCome);
    frameDue_ = due_;
    perFrame_ = toCome / kFastestFrames;
}

void LiveRun::SetSpeed(AnimationSpeed speed, double nowSeconds) {
    Settle(nowSeconds);
    // Values the clock owed but the frames held back are not owed to a new pace.
    if (speed_ == AnimationSpeed::Fastest) due_ = std::min(due_, frameDue_);
    speed_ = speed;
    Repace();
}

void LiveRun::TogglePause(double nowSeconds) {
    if (!Running()) return;
    Settle(nowSeconds);
    paused_ = !paused_;
    // Back from a pause, the next value comes after one interval, not at once.
    due_ = std::min(due_, 1.0);
    if (!paused_) Repace();
}

void LiveRun::Step(double nowSeconds) {
    if (!Running()) return;
    Settle(nowSeconds);
    paused_ = true;
    due_ = 0;
    Take(1);
}

std::int32_t LiveRun::Advance(double nowSeconds) {
    if (!Running()) return 0;
    Settle(nowSeconds);
    const std::int32_t before = sums_.count;
    if (speed_ == AnimationSpeed::Off) {
        Take(total_ - sums_.count);
    } else if (!paused_) {
        const bool framed = speed_ == AnimationSpeed::Fastest;
        // A value due within a hair of now is due: times are differences of
        // large clock readings.
        const double allowed =
            framed ? std::min(due_, std::max(frameDue_, due_ - rate_ * kFastestLateSeconds)) : due_;
        const double whole = std::floor(allowed + 1e-9);
        const double left = static_cast<double>(total_ - sums_.count);
        const auto count = static_cast<std::int32_t>(std::min(whole, left));
        due_ = std::max(0.0, due_ - count);
        if (framed) frameDue_ = std::max(0.0, frameDue_ - count) + perFrame_;
        Take(count);
    }
    return sums_.count - before;
}

void LiveRun::Take(std::int32_t count) {
    count = std::min(count, total_ - sums_.count);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t value = run_->SampleList[sums_.count + 1];
        ++run_->Histogram[value];
        sums_.Add(value);
    }
    run_->Summary.N = sums_.count;
}

LiveFrame LiveRun::TakeFrame(const NumberStyle& style) {
    LiveFrame frame;
    frame.total = total_;
    frame.shown = sums_.count;
    if (run_ == nullptr) return frame;
    for (std::int32_t i = framed_ + 1; i <= sums_.count; ++i)
        frame.newValues.push_back({double(i), double(run_->SampleList[i])});
    framed_ = sums_.count;

    if (sums_.count == 0) {
        for (std::size_t i = 0; i < frame.figures.size(); ++i)
            frame.figures[i] = {kLiveBoxes[i], std::string(kBlankText)};
        frame.tallyTop = peakCount_;
        frame.valuesFrame = LiveValuesFrame(total_, std::nullopt);
        frame.tallyFrame = TallyFrame(std::nullopt, frame.tallyTop);
        return frame;
    }

    // The figures of the values so far are those of a run of that many values.
    const RunFigures f = FiguresFromSums(sums_, lambda_, run_->Histogram);
    const PerBox<std::string> texts = FigureTexts(f, style);
    std::size_t i = 0;
    for (const Box box : kLiveBoxes) frame.figures[i++] = {box, texts[box]};

    RunSummary& s = run_->Summary;
    StoreSummary(f, lambda_, s);
    frame.tally = PlotTallyOf(*run_, s, sums_.count, &stirling_);
    double top = peakCount_;
    for (const Points* points :
         {&frame.tally.tallyPoints, &frame.tally.poissonPoints, &frame.tally.gaussPoints})
        for (const Point& p : *points) top = std::max(top, p.y);
    frame.tallyTop = top;
    frame.valuesFrame = LiveValuesFrame(total_, AxisRange{double(sums_.min), double(sums_.max)});
    frame.tallyFrame = TallyFrameOf(frame.tally, top);
    return frame;
}

}  // namespace velmarine::present
