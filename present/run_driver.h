// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of "Depart" and "Tracé", in their order, for every face. A face
// gives the driver a view (its inputs, a clock and a way to show things), calls
// Advance, and waits as Advance says before calling it again; it orders no
// step itself, so the window, the page and the command line cannot disagree.
//
// "Depart":
//   1. blanks the boxes, Edit1..Edit14, then the shown seed;
//   2. reads the inputs, draws (with the typed seed, or one from the clock),
//      shows the seed and clears the charts;
//   3. tallies the values, or, with an animation speed, shows them frame by
//      frame as they arrive (present/live_run.h);
//   4. finishes: writes the figures into the boxes (the run's time with
//      them) and offers "Tracé";
//   5. when "Tracé auto" is "oui", plots as "Tracé" does, without its delay
//      and its first clear, and writes the plot's time.
// Loaded data ("Appliquer" of the data panel): blanks the boxes and the seed,
// fills the run data with the sample, writes its figures as a run's (the
// mean standing for λ, "Durée s" left blank), and plots it, Chart2's normal
// counts scaled to the sample's N; "Depart" goes back to drawing.
// "Tracé": a busy delay where the face keeps it, clears the charts, fills
// Chart1, then Chart2 and its fit line (the normal counts scaled to what the
// points box shows now), and writes the plot's time.

#include <cstdint>
#include <optional>
#include <string>

#include "core/run_data.h"
#include "core/run_statistics.h"
#include "present/chart_layout.h"
#include "present/data_input.h"
#include "present/live_run.h"
#include "present/names.h"
#include "present/number_text.h"
#include "present/run.h"

namespace velmarine::present {

// The form's inputs as a face reads them.
struct RunInputs {
    std::optional<std::int64_t> points;  // SpinEdit1, N; nothing when unreadable
    std::optional<std::int64_t> lambda;  // SpinEdit2, the requested mean
    std::string seed;                    // "graine imposée" as typed, UTF-8
    bool traceAuto = false;              // "Tracé auto" on "oui"
    AnimationSpeed speed = AnimationSpeed::Off;
    NumberStyle style;
};

// What a face does for the driver.
class RunView {
public:
    virtual ~RunView() = default;

    virtual RunInputs ReadInputs() = 0;
    // Milliseconds on a monotonic clock.
    virtual double NowMilliseconds() = 0;

    virtual void ShowBox(Box box, const std::string& text) = 0;
    // "graine du tirage".
    virtual void ShowSeed(const std::string& text) = 0;
    // Empties the eight series and the lines under Chart2's title; the
    // calculator and the table have no run to read.
    virtual void ClearCharts() = 0;
    // Chart1's points, and the frame of its axes.
    virtual void ShowValues(const Points& values, const ChartFrame& frame) = 0;
    // Chart2's series and fit line, and its frame; the calculator and the
    // table then read the plotted run.
    virtual void ShowTally(const TallyPlot& plot, const ChartFrame& frame) = 0;
    // A frame of a live run: its new values appended to Chart1, Chart2 and the
    // four boxes replaced (the frame carries both charts' frames).
    virtual void ShowLiveFrame(const LiveFrame& frame) = 0;
    // "Tracé" on offer, from the first finished run on.
    virtual void OfferTrace() = 0;
    // The live run's buttons: usable while it runs, "Reprendre" while paused.
    virtual void ShowLiveControls(bool running, bool paused) = 0;
};

// What the face does before calling Advance again.
enum class Next {
    Yield,  // let its event loop handle what is pending, then call again
    Frame,  // call again at the display's next frame (a live run)
    Done,   // nothing more until the next command
};

// Where a face lets its event loop in.
enum class Pace {
    // After blanking, after drawing and after the whole tally: the page,
    // which paints between them; the figures, both charts and the end follow
    // in one go, as one frame shows them.
    Steps,
    // After each tallied value, so that presses nested in a long run see a
    // partial tally, after Chart1 and at the end: the window.
    EachValue,
};

// "Tracé"'s busy delay: count passes of an empty countdown from 10000 that
// neither yields nor sleeps, and that the optimiser cannot remove.
void TempoX(std::int32_t count);
inline constexpr std::int32_t kTraceDelayPasses = 1000;

class RunDriver {
public:
    // drawn receives each run; shown holds the last finished one, which
    // "Tracé", the tips and the copied data read. The window and the command
    // line pass one RunData for both; the page keeps two, so that "Fin" in
    // the middle of a run leaves the last finished run on show. With
    // replotDelay, "Tracé" starts with its busy delay.
    RunDriver(RunData& drawn, RunData& shown, Pace pace, bool replotDelay);

    // "Depart": a new run from the next Advance. Refused (false) while a run
    // or a replot is between two of its steps; a live run between two frames
    // gives way to it.
    bool Depart();
    // "Tracé": replots the shown run from the next Advance. Refused while
    // anything is in progress, a live run included, or before any run.
    bool Replot();
    // Loaded data in place of a run from the next Advance; refused as
    // "Depart" is. The sample has been read whole: nothing is shown of an
    // input that was refused.
    bool ShowData(DataSample sample);
    // "Fin": forgets the run or replot in progress; the drawn run is then
    // partial and the shown one unchanged.
    void Stop();

    // Performs the next step or steps, up to the next wait.
    Next Advance(RunView& view);

    // A run or replot between two of its steps (a live run between frames is not).
    bool Busy() const;
    // A live run is showing its values.
    bool Animating() const { return step_ == Step::Live; }

    // The live run's controls, acting between frames; the face then calls
    // Advance to show the result at once.
    void TogglePause(RunView& view);
    void StepOnce(RunView& view);
    void SetSpeed(AnimationSpeed speed, RunView& view);
    const LiveRun& Live() const { return live_; }
    // What a live run would show now, as its frames do; for measuring a
    // frame's work. Its new values are then no longer new.
    LiveFrame FrameNow() { return live_.TakeFrame(style_); }

    // The run the tips, the copied data and the caption read: the drawn one
    // while a live run shows it, else the shown one.
    const RunData& OnShow() const { return Animating() ? *drawn_ : *shown_; }
    const RunData& Shown() const { return *shown_; }
    // The figures of the last finished run.
    const RunFigures& Figures() const { return figures_; }

private:
    enum class Step {
        Idle,
        Blank,
        Draw,
        Tally,
        Live,
        Data,
        Finish,
        ReplotClear,
        PlotValues,
        PlotTally,
        End
    };

    // Each performs one step and says whether to wait before the next.
    std::optional<Next> DoStep(RunView& view);
    // The start of a run or of loaded data: a live run it takes over from
    // stopped, the boxes and the shown seed blank.
    void BlankFigures(RunView& view);
    std::optional<Next> Wait(Next next) const;
    std::optional<Next> WindowWait(Next next) const;
    std::uint32_t MillisecondsSince(double start, RunView& view) const;

    RunData* drawn_;
    RunData* shown_;
    Pace pace_;
    bool replotDelay_;
    Step step_ = Step::Idle;
    bool everFinished_ = false;
    bool overtookLive_ = false;

    // The run in progress.
    double startMs_ = 0;
    double plotStartMs_ = 0;
    std::int32_t lambda_ = 0;
    std::int32_t tallied_ = 0;
    bool traceAuto_ = false;
    NumberStyle style_;
    LiveRun live_;
    std::int32_t framed_ = 0;  // values of the live run shown in a frame
    RunFigures figures_;
    DataSample data_;
};

}  // namespace velmarine::present
