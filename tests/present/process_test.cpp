// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/process.h"

#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "present/catalogue.h"
#include "present/data_input.h"
#include "present/number_text.h"
#include "present/process_picture.h"
#include "present/run.h"
#include "present_test_support.h"

namespace velmarine::present {
namespace {

// The time line of seeded runs (runs of tests/data/run_texts.txt): its
// counts are the run's values, every arrival lies in its window, and the
// arrivals are numbered in time order. Runs with more arrivals than a test
// should make are checked on their first and last windows.
TEST(ProcessView, TheTimeLinesCountsAreTheRunsValues) {
    // One seeded run: its mean, its number of windows and its seed.
    struct Case {
        std::int32_t lambda, n;
        std::uint32_t seed;
    };
    // The cases range from a run of two windows to runs of hundreds of millions of arrivals, such
    // as a mean of 50000 over 5000 windows.
    const Case cases[] = {{49, 1000, 123456789}, {1, 2, 0},       {3, 200, 7},
                          {50, 2000, 42},        {2, 40, 7},      {50000, 5000, 2026},
                          {9000, 2, 0},          {2500, 60000, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lambda << " " << c.n << " " << c.seed);
        const test::SeededRun run(c.lambda, c.n, c.seed);
        const ProcessSource source = ProcessSourceOf(*run.data);
        // counts is zero-based while SampleList starts at 1, so window i is counts[i - 1].
        ASSERT_EQ(source.counts.size(), static_cast<std::size_t>(c.n));
        for (std::int32_t i = 1; i <= c.n; ++i)
            ASSERT_EQ(source.counts[static_cast<std::size_t>(i - 1)], run.data->SampleList[i]);
        EXPECT_EQ(source.rate, c.lambda);
        EXPECT_EQ(source.seed, c.seed);

        // A run of more than two million arrivals is checked only on windows 1 and 2 and on its
        // last two. A mean of 49 over 1000 windows, about 49000 arrivals, is checked whole.
        const bool whole = source.total() <= 2'000'000;
        const std::vector<std::pair<double, double>> ranges =
            whole ? std::vector<std::pair<double, double>>{{0, c.n}}
                  : std::vector<std::pair<double, double>>{{0, 2}, {c.n - 2, c.n}};
        for (const auto& [from, to] : ranges) {
            const std::vector<ProcessArrival> arrivals = ArrivalsBetween(source, from, to, 0.5);
            std::vector<std::int64_t> perWindow(static_cast<std::size_t>(c.n) + 1, 0);
            // before[from] is the number of arrivals before the instant from. Each arrival's index
            // must be one more than the last, so the numbering continues across windows without
            // gaps.
            std::int64_t index = source.before[static_cast<std::size_t>(from)];
            for (const ProcessArrival& a : arrivals) {
                ASSERT_EQ(a.index, ++index);
                // An arrival in window w lies in [w - 1, w): window 1 covers the instants from 0
                // up to 1.
                ASSERT_GE(a.time, a.window - 1);
                ASSERT_LT(a.time, a.window);
                ++perWindow[static_cast<std::size_t>(a.window)];
            }
            // Every window from from + 1 to to must hold exactly the run's value for that window.
            for (auto i = static_cast<std::int32_t>(from) + 1; i <= to; ++i)
                ASSERT_EQ(perWindow[static_cast<std::size_t>(i)], run.data->SampleList[i]) << i;
        }
        // The list's first arrivals are the time line's.
        const std::vector<ProcessArrival> first = FirstArrivals(source, 25, 0.3);
        const std::vector<ProcessArrival> line = ArrivalsBetween(source, 0, 2, 0.3);
        ASSERT_EQ(first.size(), std::min<std::int64_t>(25, source.total()));
        for (std::size_t j = 0; j < first.size() && j < line.size(); ++j) {
            EXPECT_EQ(first[j].time, line[j].time);
            EXPECT_EQ(first[j].coloured, line[j].coloured);
        }
    }
}

TEST(ProcessView, TheSettingsAreReadOrRefused) {
    struct Window {
        const char* text;
        std::optional<std::int32_t> quarters;
    };
    // The result is the window length in quarters of a unit. Either decimal mark, a fraction a/b,
    // and the ¼ and ½ signs are read, with spaces around allowed. The lengths accepted here are 1,
    // 2, 4, 8 and 20 quarters, while 3 (12 quarters) is refused. 0,3 is not a whole number of
    // quarters. A zero denominator, a trailing mark, a sign, an exponent and a huge number are all
    // refused.
    for (const Window& w : {Window{"0,25", 1},
                            Window{"0.25", 1},
                            Window{" 1/4 ", 1},
                            Window{"¼", 1},
                            Window{".5", 2},
                            Window{"½", 2},
                            Window{"2/4", 2},
                            Window{"1", 4},
                            Window{"1,0", 4},
                            Window{"2", 8},
                            Window{"5", 20},
                            Window{"10/2", 20},
                            Window{"3", std::nullopt},
                            Window{"0,3", std::nullopt},
                            Window{"1/0", std::nullopt},
                            Window{"", std::nullopt},
                            Window{"1,", std::nullopt},
                            Window{"-1", std::nullopt},
                            Window{"1e0", std::nullopt},
                            Window{"99999999999999999999", std::nullopt}})
        EXPECT_EQ(ParseWindowLength(w.text), w.quarters) << w.text;
    struct Thin {
        const char* text;
        std::optional<double> p;
    };
    // A probability must lie in [0, 1] and is read with either decimal mark, so "1,000" is 1.
    // Fifteen decimals are accepted and sixteen refused. nan, inf, exponents, a negative value and
    // a lone mark are refused.
    for (const Thin& t :
         {Thin{"0,3", 0.3}, Thin{"0.3", 0.3}, Thin{".3", 0.3}, Thin{"0", 0.0}, Thin{"1", 1.0},
          Thin{"1,000", 1.0}, Thin{"0.123456789012345", 0.123456789012345},
          Thin{"1.01", std::nullopt}, Thin{"2", std::nullopt}, Thin{"-0.1", std::nullopt},
          Thin{"nan", std::nullopt}, Thin{"inf", std::nullopt}, Thin{"", std::nullopt},
          Thin{".", std::nullopt}, Thin{"0.1234567890123456", std::nullopt},
          Thin{"3e-1", std::nullopt}})
        EXPECT_EQ(ParseThinProbability(t.text), t.p) << t.text;
}

TEST(ProcessView, ItsLinesInBothLanguages) {
    // A mean of 4, with windows of two quarters (T = 0.5) and thinning at 0.3: each half window
    // expects 2 arrivals, 0.6 of them coloured.
    const test::SeededRun run(4, 300, 99);
    ProcessSettings settings;
    settings.quarters = 2;
    settings.thin = 0.3;
    settings.shownArrivals = 3;
    UseLanguage("fr");
    const ProcessView fr = MakeProcessView(*run.data, settings, FrenchStyle());
    const std::int64_t total = fr.totalArrivals;
    EXPECT_EQ(fr.caption, "Processus de Poisson : λ = 4 ; N = 300 ; graine 99");
    // The arrival total appears twice: every arrival over windows 1 to 300 is used.
    EXPECT_EQ(fr.settingsLine, "λ = 4 ; T = 0,5 ; p = 0,3 ; " + std::to_string(total) +
                                   " arrivées utilisées sur " + std::to_string(total) +
                                   " (fenêtres 1 à 300) pour les écarts, les couleurs et les "
                                   "fenêtres de moins d'une unité");
    EXPECT_EQ(fr.loadedNote, "");
    ASSERT_EQ(fr.firstArrivals.size(), 3u);
    // 300 unit windows cut into halves give 600 counts.
    EXPECT_EQ(fr.windows.counts.size(), 600u);
    // The laws follow from λT = 4 × 0.5 = 2. The coloured part is 2 × 0.3 = 1.2, the rest 2 × 0.7
    // = 2.8, and the gaps are exponential with rate 4, a mean of 1/4 = 0.25.
    EXPECT_TRUE(fr.windows.fitLine.starts_with("Fenêtres de 0,5 : loi P(2) ; χ² = "))
        << fr.windows.fitLine;
    EXPECT_TRUE(fr.colouredLine.starts_with("Colorées par fenêtre : loi P(1,2) ; χ² = "))
        << fr.colouredLine;
    EXPECT_TRUE(fr.restLine.starts_with("Non colorées par fenêtre : loi P(2,8) ; χ² = "))
        << fr.restLine;
    EXPECT_TRUE(fr.gapFitLine.starts_with("Écarts : loi exponentielle de taux 4 ; χ² = "))
        << fr.gapFitLine;
    EXPECT_TRUE(fr.meanGapLine.starts_with("Écart moyen 0,")) << fr.meanGapLine;
    EXPECT_TRUE(fr.meanGapLine.ends_with(" ; 1/λ = 0,25")) << fr.meanGapLine;
    const std::string text = ProcessText(fr, FrenchStyle());
    const std::vector<std::string> lines = test::Split(text, '\n');
    ASSERT_GE(lines.size(), 4u);
    // The table comes after the text's first two lines, with its heading on the third.
    EXPECT_EQ(lines[2], "arrivée\tinstant\tfenêtre\tcouleur");
    // The instant in time units with 9 decimals, in the style's mark.
    const std::vector<std::string> cells = test::Split(lines[3], '\t');
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], "1");
    // Arrival 1 lies in window 1, so its instant is below 1: "0," and nine decimals make 11
    // characters.
    EXPECT_EQ(cells[1].size(), 11u) << cells[1];
    EXPECT_EQ(cells[1].substr(0, 2), "0,");
    EXPECT_EQ(cells[2], "1");
    EXPECT_TRUE(cells[3] == "colorée" || cells[3] == "non colorée") << cells[3];

    // The language is global state, so the French one is set back at once for the tests that
    // follow.
    UseLanguage("en");
    const ProcessView en = MakeProcessView(*run.data, settings, CStyle());
    UseLanguage("fr");
    EXPECT_EQ(en.caption, "Poisson process: λ = 4; N = 300; seed 99");
    EXPECT_TRUE(en.settingsLine.starts_with("λ = 4; T = 0.5; p = 0.3; ")) << en.settingsLine;
    EXPECT_TRUE(en.windows.fitLine.starts_with("Windows of 0.5: law P(2); χ² = "))
        << en.windows.fitLine;
    EXPECT_TRUE(en.gapFitLine.starts_with("Gaps: exponential law of rate 4; χ² = "))
        << en.gapFitLine;
    // The same figures whatever the language.
    EXPECT_EQ(en.gaps.ChiSquare, fr.gaps.ChiSquare);
    EXPECT_EQ(en.windows.counts, fr.windows.counts);
}

TEST(ProcessView, LoadedDataHasMadeUpTimesAndNoRunHasNone) {
    UseLanguage("fr");
    const ClassicSet* horses = ClassicSetById("chevaux");
    ASSERT_NE(horses, nullptr);
    auto data = std::make_unique<RunData>();
    LoadOnce(SampleOf(*horses), FrenchStyle(), *data);
    const ProcessView view = MakeProcessView(*data, ProcessSettings{}, FrenchStyle());
    EXPECT_TRUE(view.loaded);
    // The horse set gives 122 arrivals, and λ̂ = 0.61 is their mean per window, so 1/λ̂ = 1.63934.
    // In UTF-8 "1/λ̂ = 1,63934" takes 16 bytes, so the find places it at the very end of the line.
    EXPECT_EQ(view.totalArrivals, 122);
    EXPECT_TRUE(view.settingsLine.starts_with("λ̂ = 0,61 ; T = 1 ; p = 0,5 ; 122 arrivées"))
        << view.settingsLine;
    EXPECT_TRUE(view.loadedNote.starts_with(
        "Données chargées : les instants des arrivées sont inventés, seuls les comptes sont "
        "réels"))
        << view.loadedNote;
    EXPECT_EQ(view.meanGapLine.find("1/λ̂ = 1,63934"), view.meanGapLine.size() - 16)
        << view.meanGapLine;
    // λ̂ is the data's: one degree of freedom fewer.
    if (view.windows.fit.Computable) {
        // With λ̂ estimated from the data, the degrees of freedom are the classes less two, not
        // less one.
        EXPECT_EQ(view.windows.fit.Ddl,
                  static_cast<std::int32_t>(view.windows.fit.Classes.size()) - 2);
    }

    // All zeros: a rate of 0, nothing to fit, never a NaN.
    DataParse zeros = ParseDataInput("0\n0\n0\n0\n");
    ASSERT_TRUE(zeros.sample) << zeros.error;
    LoadOnce(*zeros.sample, FrenchStyle(), *data);
    const ProcessView none = MakeProcessView(*data, ProcessSettings{}, FrenchStyle());
    const std::string text = ProcessText(none, FrenchStyle());
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    EXPECT_NE(text.find("Écart moyen : il faut deux arrivées et un taux positif"),
              std::string::npos)
        << text;

    auto empty = std::make_unique<RunData>();
    // A record that no run or load has filled has no run, and its text is the single line below.
    const ProcessView nothing = MakeProcessView(*empty, ProcessSettings{}, FrenchStyle());
    EXPECT_FALSE(nothing.hasRun);
    EXPECT_EQ(ProcessText(nothing, FrenchStyle()), "Processus de Poisson : aucun tirage\n");
}

TEST(ProcessView, TheCursorReadsAWindowsArrivals) {
    UseLanguage("fr");
    const test::SeededRun run(3, 200, 7);
    const ProcessSource source = ProcessSourceOf(*run.data);
    for (std::int32_t window = 1; window <= 200; ++window) {
        const std::int32_t k = source.counts[static_cast<std::size_t>(window - 1)];
        const std::string line = WindowReadout(source, window, FrenchStyle());
        // The head is followed by "aucune arrivée" when the window is empty, else by the count,
        // with arrivée in the singular for one, then " à " and the instants.
        const std::string head = "fenêtre " + std::to_string(window) + " : ";
        ASSERT_TRUE(line.starts_with(head)) << line;
        if (k == 0) {
            EXPECT_EQ(line, head + "aucune arrivée");
            continue;
        }
        const std::string rest = line.substr(head.size());
        ASSERT_TRUE(rest.starts_with(std::to_string(k) + (k == 1 ? " arrivée à " : " arrivées à ")))
            << line;
        // k times of two decimals, each inside the window.
        const std::string times = rest.substr(rest.find(" à ") + 4);
        const std::vector<std::string> each = test::Split(times, ';');
        ASSERT_EQ(each.size(), static_cast<std::size_t>(k)) << line;
        for (const std::string& t : each) {
            const double value = test::Read(t);
            // Instants are written with two decimals, so each may lie up to 0.005 outside [w - 1,
            // w].
            EXPECT_GE(value, window - 1.005) << line;
            EXPECT_LE(value, window + 0.005) << line;
        }
    }
    // Windows 0 and 201 lie outside the run and give no readout.
    EXPECT_EQ(WindowReadout(source, 0, FrenchStyle()), "");
    EXPECT_EQ(WindowReadout(source, 201, FrenchStyle()), "");
}

// The time line's picture holds what the arrivals hold: its ticks are the
// arrivals on screen, its dense columns count them, and the counts written
// under its windows are the run's values.
TEST(ProcessLine, ThePictureHoldsTheArrivalsOnScreen) {
    UseLanguage("fr");
    struct Case {
        std::int32_t lambda, n;
        LineRange range;
        int columns;
        bool dense;
    };
    // 49 arrivals per window over ten windows make about 490 arrivals for 300 columns, and that
    // case is dense. A mean of 4 over ten windows is sparse, so its ticks are drawn one by one.
    const Case cases[] = {
        {4, 200, {0, 10}, 800, false},  // ticks, a count under each window
        {4, 200, {2.5, 7.25}, 800, false},
        {49, 1000, {0, 10}, 300, true},     // 490 arrivals in 300 columns
        {49, 1000, {0, 1000}, 1000, true},  // every window: no border, no count
        {50000, 60, {3.3, 7.9}, 640, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lambda << " " << c.range.from << " " << c.range.to);
        const test::SeededRun run(c.lambda, c.n, 7);
        const ProcessSource source = ProcessSourceOf(*run.data);
        const LinePicture picture = MakeLinePicture(source, c.range, c.columns, 0.3, FrenchStyle());
        EXPECT_EQ(picture.range, c.range);
        EXPECT_EQ(picture.dense, c.dense);
        const std::vector<ProcessArrival> arrivals =
            ArrivalsBetween(source, c.range.from, c.range.to, 0.3);
        EXPECT_EQ(picture.arrivals, static_cast<std::int64_t>(arrivals.size()));
        // A dense picture draws no ticks. Its columns share out every arrival on screen, and
        // columnTop is the tallest column.
        if (c.dense) {
            EXPECT_TRUE(picture.times.empty());
            ASSERT_EQ(picture.columns.size(), static_cast<std::size_t>(c.columns));
            EXPECT_EQ(std::accumulate(picture.columns.begin(), picture.columns.end(), 0LL),
                      picture.arrivals);
            EXPECT_EQ(picture.columnTop,
                      *std::max_element(picture.columns.begin(), picture.columns.end()));
            // The first arrival falls in its own column.
            const double perUnit = c.columns / (c.range.to - c.range.from);
            const auto column =
                static_cast<std::size_t>((arrivals.front().time - c.range.from) * perUnit);
            EXPECT_GT(picture.columns[column], 0);
        } else {
            // A sparse picture has one tick per arrival, same instant and same colour, with
            // coloured stored as 1.
            ASSERT_EQ(picture.times.size(), arrivals.size());
            for (std::size_t j = 0; j < arrivals.size(); ++j) {
                EXPECT_EQ(picture.times[j], arrivals[j].time);
                EXPECT_EQ(picture.coloured[j] == 1, arrivals[j].coloured);
            }
        }
        // Each count written under a window is the run's value for that window.
        for (std::size_t j = 0; j < picture.windows.size(); ++j)
            EXPECT_EQ(picture.counts[j], run.data->SampleList[picture.windows[j]]);
        // Counts are written only when a unit is at least kCountPixels wide, and borders only when
        // it is at least kBorderPixels wide. The whole run of 1000 windows over 1000 columns gives
        // one column per unit.
        const double perUnit = c.columns / (c.range.to - c.range.from);
        EXPECT_EQ(picture.windows.empty(), perUnit < kCountPixels);
        EXPECT_EQ(picture.borders.empty(), perUnit < kBorderPixels);
        // Searching for " arrivée" matches both the singular and the plural.
        EXPECT_NE(picture.description.find(std::to_string(picture.arrivals) + " arrivée"),
                  std::string::npos)
            << picture.description;
    }
}

// The line's zoom, pan and cursor stay inside the run and the arrival budget,
// whatever a face asks.
TEST(ProcessLine, ZoomPanAndCursorStayInTheirBounds) {
    const test::SeededRun small(4, 200, 7), large(50000, 600, 7);
    const ProcessSource s = ProcessSourceOf(*small.data);
    const ProcessSource l = ProcessSourceOf(*large.data);
    // A line starts on the first ten windows.
    EXPECT_EQ(InitialLineRange(s), (LineRange{0, 10}));
    struct Row {
        const char* what;
        const ProcessSource& source;
        LineRange asked, expected;
    };
    const double nan = std::nan("");
    // A range past either end is moved back whole: {198, 205} keeps its width of 7 and becomes
    // {193, 200}. A range wider than the run becomes the run, and one shorter than kLineShortest
    // grows around its centre. A reversed range is swapped, and NaN gives {0, 1}. At a mean of
    // 50000, the 600 windows are cut to ten around their centre, 300, to stay within the arrival
    // budget.
    const Row rows[] = {
        {"inside", s, {3, 9}, {3, 9}},
        {"before 0: moved", s, {-2, 3}, {0, 5}},
        {"after N: moved", s, {198, 205}, {193, 200}},
        {"wider than N", s, {-100, 900}, {0, 200}},
        {"shorter than the shortest", s, {5, 5}, {5 - kLineShortest / 2, 5 + kLineShortest / 2}},
        {"reversed", s, {9, 3}, {3, 9}},
        {"not a number", s, {nan, nan}, {0, 1}},
        {"λ = 50000: at most the budget's 10 windows", l, {0, 600}, {295, 305}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(ClampLineRange(r.source, r.asked), r.expected);
    }
    // Zooming keeps the instant under the pointer, until a limit.
    const LineRange in = ZoomLineRange(s, {0, 10}, 5, 2);
    EXPECT_EQ(in, (LineRange{2.5, 7.5}));
    const LineRange out = ZoomLineRange(s, {0, 10}, 2, 1e-9);
    EXPECT_EQ(out, (LineRange{0, 200}));
    EXPECT_EQ(ZoomLineRange(s, {0, 10}, 5, nan), (LineRange{0, 10}));

    // The cursor starts on the first window shown and brings the line along.
    LineRange range{20, 30};
    // With no cursor, given as 0, a step of 1 lands on the first window shown: window 21, which
    // covers [20, 21). Moving past the range's end slides the range one window.
    EXPECT_EQ(StepCursor(s, range, 0, 1), 21);
    EXPECT_EQ(StepCursor(s, range, 30, 1), 31);
    EXPECT_EQ(range, (LineRange{21, 31}));
    EXPECT_EQ(StepCursor(s, range, 21, -5), 16);
    // Window 16 covers [15, 16), so the range moves to start at 15 and keeps its width of 10.
    EXPECT_EQ(range, (LineRange{15, 25}));
    // Huge steps stop at the first and last windows, and the range follows them to the run's end.
    EXPECT_EQ(StepCursor(s, range, 16, 1'000'000), 200);
    EXPECT_EQ(range, (LineRange{190, 200}));
    EXPECT_EQ(StepCursor(s, range, 200, -1'000'000), 1);
}

// The view's charts: the windows' bars hold every window once, against
// their law; the gaps' steps are the gap classes per unit of gap.
TEST(ProcessCharts, HoldEveryWindowAndGap) {
    UseLanguage("fr");
    const test::SeededRun run(4, 2000, 7);
    // Windows of a quarter, one unit and five units.
    for (const std::int32_t quarters : {1, 4, 20}) {
        SCOPED_TRACE(quarters);
        ProcessSettings settings;
        settings.quarters = quarters;
        settings.thin = 0.3;
        const ProcessView view = MakeProcessView(*run.data, settings, FrenchStyle());
        const std::vector<SmallChart> charts = ProcessCharts(view, FrenchStyle());
        ASSERT_EQ(charts.size(), 4U);
        EXPECT_STREQ(charts[0].name, kProcessTallyChart);
        const auto sum = [](const std::vector<double>& v) {
            return std::accumulate(v.begin(), v.end(), 0.0);
        };
        // The first series counts windows by their number of arrivals, so its bars add up to the
        // number of windows. The law over the counts seen leaves out its far tails, so its
        // expected counts add up to between 99% and 100% of that number.
        EXPECT_EQ(sum(charts[0].series[0].y), static_cast<double>(view.windows.counts.size()));
        // The law over the counts seen: all but its far tails.
        const double windows = static_cast<double>(view.windows.counts.size());
        EXPECT_LE(sum(charts[0].series[1].y), windows);
        EXPECT_GT(sum(charts[0].series[1].y), 0.99 * windows);
        // The third chart's first series has one entry per element of view.thin.Coloured.
        EXPECT_EQ(sum(charts[2].series[0].y), static_cast<double>(view.thin.Coloured.size()));
        const SmallChart& gaps = charts[1];
        const SmallSeries& steps = gaps.series[0];
        ASSERT_EQ(steps.x.size(), view.gaps.Classes.size());
        double counted = 0;
        // The gap steps are densities per unit of gap, so each height times its class width gives
        // that class's count. The last class has no right edge, so its observed count is added as
        // it is, and the total must come within one millionth of the number of gaps.
        for (std::size_t j = 0; j + 1 < steps.x.size(); ++j)
            counted += steps.y[j] * (steps.x[j + 1] - steps.x[j]);
        EXPECT_NEAR(counted + static_cast<double>(view.gaps.Classes.back().Observed),
                    static_cast<double>(view.gaps.Gaps),
                    1e-6 * static_cast<double>(view.gaps.Gaps));
        for (const SmallChart& chart : charts) EXPECT_FALSE(chart.description.empty());
    }
    // An empty record gives no charts.
    const ProcessView none = MakeProcessView(RunData{}, {}, FrenchStyle());
    EXPECT_TRUE(ProcessCharts(none, FrenchStyle()).empty());
}

TEST(ProcessView, TheCursorListsAtMostItsShare) {
    UseLanguage("fr");
    const test::SeededRun run(4, 50, 7);
    const ProcessSource source = ProcessSourceOf(*run.data);
    // Each window as the whole readout, then with fewer instants than it
    // holds: the first ones, then " ; …"; the count stays whole.
    for (std::int32_t window = 1; window <= 50; ++window) {
        const std::int32_t k = source.counts[static_cast<std::size_t>(window - 1)];
        const std::string whole = WindowReadout(source, window, FrenchStyle());
        // Each window is asked for more, as many, and fewer instants than it holds, then one, then
        // none.
        for (const std::int32_t most : {k + 1, k, k - 1, 1, 0}) {
            const std::string line = WindowReadout(source, window, FrenchStyle(), most);
            // When nothing is left out, or the window is empty, the readout is the whole line.
            if (most >= k || k == 0) {
                EXPECT_EQ(line, whole) << most;
                continue;
            }
            ASSERT_TRUE(line.ends_with("…")) << line;
            const std::string kept = line.substr(0, line.size() - std::string("…").size());
            // With instants kept, the shortened text ends in " ; " before the "…", 3 bytes to
            // remove before comparing it with the whole line. With none kept, it ends right after
            // " à ".
            EXPECT_TRUE(whole.starts_with(most == 0 ? kept : kept.substr(0, kept.size() - 3)))
                << line << " / " << whole;
            // The instants kept and the "…" together make most + 1 pieces between semicolons, so
            // the line never says more than most instants.
            EXPECT_EQ(test::Split(line.substr(line.find(" à ") + 4), ';').size(),
                      static_cast<std::size_t>(most + 1))
                << line;
        }
    }
}

}  // namespace
}  // namespace velmarine::present
