// SPDX-License-Identifier: GPL-3.0-or-later
// A whole run in one call, through the run driver with a view that keeps
// what it is shown.

#include <chrono>

#include "present/inputs.h"
#include "present/run.h"
#include "present/run_driver.h"
#include "present/texts.h"

namespace velmarine::present {
namespace {

class RecordingView final : public RunView {
public:
    RecordingView(const RunRequest& request, RunResult& result)
        : request_(request), result_(result) {}

    RunInputs ReadInputs() override {
        RunInputs in;
        in.points = request_.n;
        in.lambda = request_.lambda;
        in.seed = request_.seed ? SeedText(*request_.seed) : std::string();
        in.traceAuto = true;
        in.style = request_.style;
        return in;
    }
    double NowMilliseconds() override {
        using Clock = std::chrono::steady_clock;
        return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    }
    void ShowBox(Box box, const std::string& text) override { boxes_[box] = text; }
    void ShowSeed(const std::string& text) override { result_.seedText = text; }
    void ClearCharts() override {
        result_.series = {};
        result_.fitLine.clear();
        result_.estimateLine.clear();
    }
    // Chart1's points go straight into the result: a run of 60000 values is
    // copied once, not kept aside until the tally comes.
    void ShowValues(const Points& values, const ChartFrame&) override {
        if (request_.keepSeries) result_.series[Series::Values] = values;
    }
    // The tally's series as SeriesPoints gives them, beside Chart1's.
    void ShowTally(const TallyPlot& plot, const ChartFrame&) override {
        if (request_.keepSeries) {
            for (const Series s : kAllSeries)
                if (s != Series::Values) result_.series[s].clear();
            result_.series[plot.tally] = plot.tallyPoints;
            result_.series[plot.poisson] = plot.poissonPoints;
            result_.series[plot.gauss] = plot.gaussPoints;
        }
        result_.fitLine = plot.fitLine;
        result_.estimateLine = plot.estimateLine;
    }
    void ShowLiveFrame(const LiveFrame&) override {}
    // The boxes as a run without "Tracé auto" leaves them: the plot that
    // follows writes only its own duration.
    void OfferTrace() override { result_.boxes = boxes_; }
    void ShowLiveControls(bool, bool) override {}

private:
    const RunRequest& request_;
    RunResult& result_;
    PerBox<std::string> boxes_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

RunResult RunOnce(const RunRequest& request, RunData& run) {
    RunResult r;
    RecordingView view(request, r);
    RunDriver driver(run, run, Pace::Steps, false);
    driver.Depart();
    while (driver.Advance(view) != Next::Done) {
    }
    r.lambda = run.Summary.Lambda;
    r.n = run.Summary.N;
    r.seed = run.Summary.Seed;
    r.figures = driver.Figures();
    return r;
}

RunResult LoadOnce(const DataSample& sample, const NumberStyle& style, RunData& run) {
    RunResult r;
    RunRequest request;
    request.style = style;
    RecordingView view(request, r);
    RunDriver driver(run, run, Pace::Steps, false);
    driver.ShowData(sample);
    while (driver.Advance(view) != Next::Done) {
    }
    r.lambda = run.Summary.Lambda;
    r.n = run.Summary.N;
    r.figures = driver.Figures();
    return r;
}

RunResult RunOnce(const RunRequest& request) { return RunOnce(request, TheRunData()); }

RunResult RunOnce(std::int32_t lambda, std::int32_t n, std::optional<std::uint32_t> seed,
                  char decimal) {
    RunRequest request;
    request.lambda = lambda;
    request.n = n;
    request.seed = seed;
    request.style = StyleForSeparator(decimal);
    return RunOnce(request);
}

}  // namespace velmarine::present
