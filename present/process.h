// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Poisson process behind the run on screen (core/process.h), as the
// "Processus" view and the command line show it: the arrivals of any time
// range, the counts of windows of another length against P(λT), the gaps
// between arrivals against the exponential law of rate λ, the coloured and
// the other arrivals against P(pλ) and P((1 − p)λ), and every line that goes
// with them. Plain numbers and strings, for any face.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended.h"
#include "core/process.h"
#include "core/run_data.h"
#include "present/catalogue.h"
#include "present/number_text.h"

namespace velmarine::present {

// What the view is asked for: the window length T in quarters of a unit
// (one of kWindowQuarters), the colours' probability p (0..1), how many of
// the first arrivals the list shows, and the budget of arrivals for the
// gaps, the colours and the windows shorter than a unit.
struct ProcessSettings {
    std::int32_t quarters = 4;
    double thin = 0.5;
    std::int64_t shownArrivals = 100;
    std::int64_t budget = kProcessArrivalBudget;
};
inline constexpr std::int64_t kShownArrivalsLast = 1'000'000;

// The inputs' rules. T: "0,25", "0.25", "1/4" or "¼", "0,5", "1/2", "½",
// "1", "2", "5" (white space around it ignored); its quarters, or nothing.
std::optional<std::int32_t> ParseWindowLength(std::string_view text);
// p: a decimal from 0 to 1 with a point or a comma and at most 15 decimals,
// read to the nearest double; nothing for anything else.
std::optional<double> ParseThinProbability(std::string_view text);
// T as the lines write it: "0,25", "0,5", "1", "2", "5".
std::string WindowLengthText(std::int32_t quarters, const NumberStyle& style);
// What the refusals say is expected.
inline constexpr const char* kWindowLengthExpected = ToTranslate("0,25, 0,5, 1, 2 ou 5");
inline constexpr const char* kThinExpected = ToTranslate("une probabilité de 0 à 1, comme 0,3");

// The process of a stored run, ready to make any window's arrivals.
struct ProcessSource {
    bool hasRun = false;
    bool loaded = false;    // loaded data: λ̂ in place of λ, the times made up
    bool shuffled = false;  // a frequency table: the windows' order made up too
    std::uint32_t seed = 0;
    Extended rate = 0;
    std::vector<std::int32_t> counts;  // window i's arrivals at [i - 1]
    std::vector<std::int64_t> before;  // arrivals before window i at [i - 1]; the total at [N]
    std::int64_t total() const { return before.empty() ? 0 : before.back(); }
};
ProcessSource ProcessSourceOf(const RunData& run);

struct ProcessArrival {
    std::int64_t index = 0;   // 1.. in time order over the whole run
    double time = 0;          // in time units
    std::int32_t window = 0;  // 1..N: the time lies in [window - 1, window)
    bool coloured = false;    // at the view's p
};
// The arrivals whose times lie in [from, to), in time order: only the
// windows that range meets are made.
std::vector<ProcessArrival> ArrivalsBetween(const ProcessSource& source, double from, double to,
                                            double p);
// The first count arrivals (fewer when the run holds fewer).
std::vector<ProcessArrival> FirstArrivals(const ProcessSource& source, std::int64_t count,
                                          double p);

// What the keyboard's cursor reads on window (1..N) of the time line:
// "fenêtre 7 : 3 arrivées à 6,12 ; 6,48 ; 6,91"; empty outside.
std::string WindowReadout(const ProcessSource& source, std::int32_t window,
                          const NumberStyle& style);
// The same with at most `most` instants, the rest left as " ; …": a window
// at λ = 50000 holds some fifty thousand, more than a line shows or a screen
// reader reads, and more than a keystroke can lay out. The faces' cursors
// list kReadoutTimesShown.
std::string WindowReadout(const ProcessSource& source, std::int32_t window,
                          const NumberStyle& style, std::int32_t most);
inline constexpr std::int32_t kReadoutTimesShown = 100;

// The counts of the windows of length T and their fit to P(λT).
struct ProcessTally {
    std::int32_t quarters = 4;
    Extended mean = 0;                 // λT
    std::vector<std::int32_t> counts;  // window j (1..) at [j - 1]
    CountFit fit;
    std::string fitLine;
};

struct ProcessView {
    bool hasRun = false;
    bool loaded = false;
    ProcessSettings settings;
    Extended rate = 0;
    std::int64_t totalArrivals = 0;
    std::int64_t usedArrivals = 0;  // by the gaps, the colours and the short windows
    std::int32_t usedWindows = 0;   // the first windows that hold them

    std::string caption;       // "Processus de Poisson : λ = 4 ; N = 60000 ; graine 7"
    std::string settingsLine;  // λ, T, p and the arrivals used
    std::string loadedNote;    // loaded data: the times are made up; else empty

    std::vector<ProcessArrival> firstArrivals;  // the settings' shownArrivals
    ProcessTally windows;
    GapFit gaps;
    std::string gapFitLine;
    std::string meanGapLine;  // the mean gap beside 1/λ
    ThinnedCounts thin;
    CountFit colouredFit, restFit;
    std::string colouredLine, restLine;
    std::string description;  // what a screen reader says of the view
};
// The view of the stored run; without a run (N = 0) only the caption and a
// line that says so.
ProcessView MakeProcessView(const RunData& run, const ProcessSettings& settings,
                            const NumberStyle& style);

// The rows the view's tables and the command line write, as cells.
std::array<std::string, 4> ArrivalCells(const ProcessArrival& arrival, const NumberStyle& style);
std::array<std::string, 2> WindowCells(std::size_t index, std::int32_t count);
std::array<std::string, 4> GapCells(const GapClass& gap, const NumberStyle& style);
// The headers, tab-separated: "arrivée\tinstant\tfenêtre\tcouleur",
// "fenêtre\tarrivées", "écart de\tà\tobservés\tattendus".
inline constexpr const char* kArrivalHeader = ToTranslate("arrivée\tinstant\tfenêtre\tcouleur");
inline constexpr const char* kWindowHeader = ToTranslate("fenêtre\tarrivées");
inline constexpr const char* kGapHeader = ToTranslate("écart de\tà\tobservés\tattendus");

// The view as text, for the command line: the caption, the settings line,
// the loaded data's note, the arrivals' header and rows, the colours' two
// lines, the windows' header, rows and fit line, the gaps' header, rows, fit
// line and mean line. Each line ends with '\n'.
std::string ProcessText(const ProcessView& view, const NumberStyle& style);

// The view's texts and names, written once for every face.
inline constexpr const char* kProcessTitle = ToTranslate("Processus");
inline constexpr const char* kColouredName = ToTranslate("colorée");
inline constexpr const char* kRestName = ToTranslate("non colorée");

}  // namespace velmarine::present
