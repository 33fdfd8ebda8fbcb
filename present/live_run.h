// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A live run: the values of a drawn run shown as they arrive, at a chosen
// pace, so that a class can watch the tally take the shape of the law.
//
// "Depart" with an animation speed other than ToTranslate("non"), as a face performs it:
//   1.–3. as a plain run (present/run.h), then LiveRun::Start in place of
//      the tally;
//   4. on each frame of the display (about 60 a second), Advance with the
//      time, and when it took values, show TakeFrame: append its new values
//      to Chart1, put its tally plot into Chart2 and its four texts into
//      their boxes;
//   5. once Complete, the plain run's steps 5 and 6, which leave every box
//      but the two durations, every series and the fit line as the plain run
//      of the same inputs and seed leaves them.
// "Pause"/"Reprendre", "Pas à pas" and the speed box act on the run between
// frames; "Depart" starts anew.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "core/reference_curves.h"
#include "core/run_data.h"
#include "core/run_statistics.h"
#include "present/catalogue.h"
#include "present/names.h"
#include "present/number_text.h"
#include "present/run.h"

namespace velmarine::present {

// The choices of the "Animation" box, in its order.
enum class AnimationSpeed : int { Off = 0, Ten, Hundred, Thousand, Fastest };
inline constexpr std::array<AnimationSpeed, 5> kAllSpeeds = {
    AnimationSpeed::Off, AnimationSpeed::Ten, AnimationSpeed::Hundred, AnimationSpeed::Thousand,
    AnimationSpeed::Fastest};
inline constexpr std::array<const char*, 5> kAnimationSpeedItems = {
    ToTranslate("non"), ToTranslate("10 par s"), ToTranslate("100 par s"),
    ToTranslate("1000 par s"), ToTranslate("au plus vite")};

// The speed at an index of the box; an index out of range reads as ToTranslate("non").
AnimationSpeed SpeedAt(int index);

// ToTranslate("au plus vite") is the fastest pace that still shows the tally
// build up: the values left are spread over a second, and a frame takes at
// most a 1/kFastestFrames share of them, so that a display of 60 frames a
// second shows at least kFastestFrames frames whatever N (a thousand values
// a frame at N = 60000). A display that falls further behind the clock than
// kFastestLateSeconds (a slow or busy machine dropping frames) takes what the
// clock owed that long ago, so the run still ends within
// kFastestSeconds + kFastestLateSeconds and a frame.
inline constexpr double kFastestSeconds = 1.0;
inline constexpr int kFastestFrames = 60;
inline constexpr double kFastestLateSeconds = 0.2;

// Values a second at a speed, with toCome values still to come: the box's
// pace, toCome / kFastestSeconds at ToTranslate("au plus vite"), and 0 for ToTranslate("non"),
// which is not paced.
double ValuesPerSecond(AnimationSpeed speed, double toCome);

// The boxes that follow the values of a live run as they arrive.
inline constexpr std::array<Box, 4> kLiveBoxes = {Box::Mean, Box::Std, Box::Min, Box::Max};

// What a frame of a live run shows.
struct LiveFrame {
    // Chart1's points that arrived since the previous frame, in drawing order.
    Points newValues;
    // The kLiveBoxes' texts for the values so far.
    std::array<std::pair<Box, std::string>, 4> figures;
    // Chart2 for the values so far, the curves scaled to them; no fit line.
    TallyPlot tally;
    // The top of Chart2's counts: the larger of the highest point so far and
    // the Poisson count at the requested mean for the whole run, so the bars
    // grow into a steady frame instead of the axis shrinking under them.
    double tallyTop = 0;
    // Chart1's frame: keys over the whole run, values around those so far;
    // Chart2's: its keys around its points, its counts up to tallyTop.
    ChartFrame valuesFrame, tallyFrame;
    std::int32_t shown = 0;  // values taken so far
    std::int32_t total = 0;  // the run's N: Chart1's keys run from 1 to it
};

class LiveRun {
public:
    // Starts showing the values that Draw put into run, clearing its tally as
    // the plain tally does. The first value is due at once. run must outlive
    // the live run's use of it; speed ToTranslate("non") takes every value at the next
    // Advance.
    void Start(RunData& run, std::int32_t lambda, AnimationSpeed speed, double nowSeconds);
    // Forgets the run (a new "Depart", or the window closing).
    void Stop();

    // Started, not stopped, and values remain to be taken.
    bool Running() const { return run_ != nullptr && !Complete(); }
    bool Paused() const { return paused_; }
    // Every value has been taken; the run's tally is then whole.
    bool Complete() const { return run_ != nullptr && sums_.count == total_; }
    std::int32_t Shown() const { return sums_.count; }
    std::int32_t Total() const { return total_; }
    AnimationSpeed Speed() const { return speed_; }

    // From now on values arrive at this pace. ToTranslate("non") takes the rest at the next
    // Advance, even while paused; ToTranslate("au plus vite") spreads the rest over the next
    // second and kFastestFrames frames (once the run goes on, when paused).
    void SetSpeed(AnimationSpeed speed, double nowSeconds);
    // "Pause" / "Reprendre". Back from a pause, ToTranslate("au plus vite") spreads what is
    // left anew.
    void TogglePause(double nowSeconds);
    // "Pas à pas": pauses, and takes one value.
    void Step(double nowSeconds);
    // Takes the values due by now; returns how many. A face calls it once a
    // frame: at ToTranslate("au plus vite") each call takes at most a frame's share.
    std::int32_t Advance(double nowSeconds);
    // What the charts and boxes show now; newValues holds the values taken
    // since the previous call.
    LiveFrame TakeFrame(const NumberStyle& style);

private:
    void Settle(double nowSeconds);
    // Sets the pace for the values left, from now.
    void Repace();
    void Take(std::int32_t count);

    RunData* run_ = nullptr;
    std::int32_t lambda_ = 0;
    std::int32_t total_ = 0;
    std::int32_t framed_ = 0;  // values already handed out in a frame
    SampleSums sums_;
    AnimationSpeed speed_ = AnimationSpeed::Off;
    bool paused_ = false;
    double due_ = 0;   // values owed by the clock, fractional
    double rate_ = 0;  // values a second
    // At ToTranslate("au plus vite"): the values the frames allow so far, and each frame's share.
    double frameDue_ = 0;
    double perFrame_ = 0;
    double lastSeconds_ = 0;
    double peakCount_ = 0;
    StirlingTerms stirling_;  // for every frame of every run: they depend on k alone
};

}  // namespace velmarine::present
