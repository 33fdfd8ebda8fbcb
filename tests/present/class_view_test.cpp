// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/class_view.h"

#include <gtest/gtest.h>
#include <numeric>
#include <string>

#include "present/catalogue.h"
#include "present_test_support.h"

namespace velmarine::present {
namespace {

// A class code is trimmed and upper-cased, then accepted only if it has 3 to 12 letters or digits.
// Inner dashes or spaces, accented letters, an empty field and markup are all refused.
TEST(ClassInputs, ReadOrRefused) {
    struct Code {
        const char* text;
        std::optional<std::string> code;
    };
    const Code codes[] = {{"ABC", "ABC"},
                          {" abc\t", "ABC"},
                          {"3b2", "3B2"},
                          {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
                          {"AB", std::nullopt},
                          {"ABCDEFGHIJKLM", std::nullopt},
                          {"A-B", std::nullopt},
                          {"A B C", std::nullopt},
                          {"ÉCOLE", std::nullopt},
                          {"", std::nullopt},
                          {"<b>x</b>", std::nullopt}};
    for (const Code& c : codes) EXPECT_EQ(ParseClassCode(c.text), c.code) << c.text;
    struct Count {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // A pupil count is accepted from 1 to 1000, with spaces around it allowed. Zero, 1001,
    // negatives, a decimal comma, an empty field and a value beyond 32 bits are refused.
    const Count counts[] = {{"30", 30},
                            {" 1 ", 1},
                            {"1000", 1000},
                            {"0", std::nullopt},
                            {"1001", std::nullopt},
                            {"-3", std::nullopt},
                            {"2,5", std::nullopt},
                            {"", std::nullopt},
                            {"99999999999", std::nullopt}};
    for (const Count& c : counts) EXPECT_EQ(ParsePupilCount(c.text), c.value) << c.text;
    UseLanguage("fr");
    // The refusal line quotes the field in guillemets and then gives the expected form. It is in
    // French here because of the UseLanguage call just above.
    EXPECT_EQ(RefusedLine("Code de la classe", "A-B", kClassCodeExpected),
              "Code de la classe : « A-B » n'est pas admis ; un code de 3 à 12 lettres ou "
              "chiffres, comme ABC");
}

// The teacher's view of a class: each row is the pupil's own run and line,
// the count of intervals that hold λ is the rows', and the lines in both
// languages.
TEST(ClassViews, RowsLinesAndChartsAgree) {
    ClassDraw draw("ABC", 30, 4, 20);
    // Step draws in batches of 100 and returns false once every pupil is drawn, so the empty loop
    // runs the whole class.
    while (draw.Step(100)) {
    }
    UseLanguage("fr");
    const ClassView view = MakeClassView(draw, "ABC", IntervalKind::Exact, FrenchStyle());
    ASSERT_TRUE(view.drawn);
    ASSERT_EQ(view.rows.size(), 30U);
    EXPECT_EQ(view.caption, "Classe ABC : λ = 4 ; N = 20 ; 30 élèves");
    int holding = 0;
    for (const PupilRow& r : view.rows) {
        holding += r.holds;
        EXPECT_EQ(r.cells[5], r.holds ? "oui" : "non");
        // The pupil's own line shows the same mean and ends.
        const test::SeededRun own(4, 20, r.seed, ',');
        EXPECT_EQ(r.total, own.data->Summary.N * own.data->Summary.Mean);
        EXPECT_EQ(
            PupilIntervalLine(r.total, 20, FrenchStyle()),
            "Moyenne " + r.cells[2] + " ; IC 95 % de λ [" + r.cells[3] + " ; " + r.cells[4] + "]");
    }
    EXPECT_EQ(holding, view.holding);
    // Only the count comes from the rows. The coverage 0,9561 belongs to the exact interval at λ =
    // 4 and N = 20, so it is the same for every draw.
    EXPECT_EQ(
        view.coverageLine,
        std::to_string(holding) + " intervalles sur 30 contiennent λ ; couverture exacte 0,9561");
    // √(λ/N) = √(4/20) = √0.2 ≈ 0.4472.
    EXPECT_TRUE(view.meansLine.ends_with("√(λ/N) = 0,4472")) << view.meansLine;
    EXPECT_TRUE(view.fitLine.starts_with("Poisson : χ² = ")) << view.fitLine;
    EXPECT_EQ(PupilCaption("ABC", 7), "classe ABC, élève 7");

    // The three charts are the means, the intervals and the tally.
    ASSERT_EQ(view.charts.size(), 3U);
    const SmallChart& means = view.charts[0];
    EXPECT_STREQ(means.name, kClassMeansChart);
    const SmallSeries& dots = means.series.back();
    EXPECT_EQ(dots.kind, SmallKind::Dots);
    EXPECT_EQ(dots.x.size(), 30U);
    EXPECT_EQ(dots.labels.size(), 30U);
    const SmallChart& intervals = view.charts[1];
    std::size_t ends = 0;
    for (const SmallSeries& s : intervals.series)
        if (s.kind == SmallKind::Segments) ends += s.x.size();
    // Each of the 30 pupils' intervals has two ends, which gives 60 segment points.
    EXPECT_EQ(ends, 60U);
    const SmallChart& tally = view.charts[2];
    // The tally counts every value drawn: 30 pupils × 20 draws = 600.
    EXPECT_EQ(std::accumulate(tally.series[0].y.begin(), tally.series[0].y.end(), 0.0), 600);

    UseLanguage("en");
    // With Wald intervals and a C style, the line still reports exact coverage, now with a decimal
    // point.
    const ClassView english = MakeClassView(draw, "ABC", IntervalKind::Wald, CStyle());
    EXPECT_EQ(english.caption, "Class ABC: λ = 4; N = 20; 30 pupils");
    EXPECT_TRUE(english.coverageLine.find("hold λ; exact coverage 0.") != std::string::npos)
        << english.coverageLine;
    // French is restored so that tests after this one see French texts.
    UseLanguage("fr");

    // Drawn halfway: the rows so far, and the progress.
    ClassDraw half("ABC", 30, 4, 20);
    // 15 × 20 = 300 draws completes exactly 15 pupils of 20 draws each. Until the draw is
    // complete, the view gives rows and a progress line but no charts.
    half.Step(15 * 20);
    const ClassView partial = MakeClassView(half, "ABC", IntervalKind::Exact, FrenchStyle());
    EXPECT_FALSE(partial.drawn);
    EXPECT_EQ(partial.rows.size(), 15U);
    EXPECT_EQ(partial.progressLine, "15 élèves tirés sur 30");
    EXPECT_TRUE(partial.charts.empty());
}

}  // namespace
}  // namespace velmarine::present
