// SPDX-License-Identifier: GPL-3.0-or-later
// The table behind the fit line, without Qt.

#include "present/fit_table.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "core/poisson_fit.h"
#include "core/poisson_law.h"
#include "core/run_data.h"
#include "present/run.h"
#include "present_test_support.h"

using namespace velmarine;
using namespace velmarine::present;
using namespace velmarine::present::test;

TEST(FitTable, ColumnsAddUpToTheRunAndTheFitLine) {
    struct Case {
        std::int32_t lambda, n;
        std::uint32_t seed;
    };
    for (const Case c :
         {Case{49, 1000, 123456789}, Case{1, 500, 7}, Case{5000, 3000, 5}, Case{50000, 60000, 2}}) {
        SCOPED_TRACE(::testing::Message() << "lambda " << c.lambda << " n " << c.n);
        for (const char decimal : {'.', ','}) {
            const SeededRun run(c.lambda, c.n, c.seed, decimal);
            const NumberStyle style = StyleForSeparator(decimal);
            const FitTable table = MakeFitTable(*run.data, style);
            const RunSummary& s = run.data->Summary;
            const PoissonFit fit = FitPoisson(run.data->Histogram, s.N, s.Mean);
            ASSERT_TRUE(fit.Computable);

            // Classes: every value in one class; the contributions make the chi-square.
            ASSERT_EQ(static_cast<std::int32_t>(table.classes.rows.size()), fit.Classes);
            double observed = 0;
            long double chi2 = 0;
            for (const auto& row : table.classes.rows) {
                ASSERT_EQ(row.size(), table.classes.headers.size());
                observed += Read(row[1].full);
                chi2 += Read(row[3].full);
            }
            EXPECT_EQ(observed, c.n);
            EXPECT_NEAR(chi2, fit.ChiSquare, fit.ChiSquare * 1e-12L);
            EXPECT_EQ(FormatSignificant(chi2, 3, style),
                      FormatSignificant(fit.ChiSquare, 3, style));

            // Values: one row per value of the plot window, whose tallies add up
            // to the values drawn inside it (Edit1).
            ASSERT_EQ(static_cast<std::int32_t>(table.values.rows.size()),
                      s.PlotHigh - s.PlotLow + 1);
            double inWindow = 0;
            for (std::size_t i = 0; i < table.values.rows.size(); ++i) {
                const auto& row = table.values.rows[i];
                const std::int32_t k = s.PlotLow + static_cast<std::int32_t>(i);
                EXPECT_EQ(row[0].value, k);
                inWindow += row[1].value;
                // P(X = k) times N is the Poisson count below the chart's own
                // exact range (Stirling's form above it).
                if (k <= 300) {
                    EXPECT_NEAR(row[4].value * c.n, row[2].value, row[2].value * 1e-9 + 1e-12);
                }
                // P(X <= k), summed between the law's own values, stays the law's.
                const long double cdf = PoissonCdf(k, s.Mean);
                EXPECT_NEAR(row[5].value, cdf, cdf * 1e-14L) << k;
            }
            EXPECT_EQ(inWindow, run.result.figures.InWindow);
            EXPECT_EQ(run.result.boxes[Box::InWindowCount],
                      std::to_string(static_cast<long>(inWindow)));

            // The copy: two parts, full texts, the style's decimal mark only.
            const std::string text = FitTableText(table);
            const auto lines = Split(text, '\n');
            EXPECT_EQ(lines.size(), table.classes.rows.size() + table.values.rows.size() + 7);
            EXPECT_EQ(lines[1], "classe\ttirages\tattendus\t(O − E)² / E");
            for (std::size_t i = 2; i < lines.size(); ++i) {
                if (lines[i].empty() || Split(lines[i], '\t').size() < 2)
                    continue;  // titles, summaries
                EXPECT_EQ(lines[i].find(decimal == ',' ? '.' : ','), std::string::npos) << lines[i];
            }
        }
    }
}

// A real run's table and fit line against a chi-square computed here: its
// classes read from the table's texts, the expected counts from the law of
// the run's own mean, and the upper tail of the chi-square law in closed
// form, which an even ddl allows.
TEST(FitTable, ARealRunAgainstAChiSquareComputedHere) {
    const SeededRun run(49, 1000, 123456789, ',');
    const NumberStyle style = FrenchStyle();
    const FitTable table = MakeFitTable(*run.data, style);
    const RunData& d = *run.data;
    ASSERT_EQ(table.classes.rows.size(), 34u);
    EXPECT_EQ(table.classes.rows.front()[0].shown, "≤ 32");
    EXPECT_EQ(table.classes.rows[1][0].shown, "33 à 34");
    EXPECT_EQ(table.classes.rows[2][0].shown, "35");
    EXPECT_EQ(table.classes.rows.back()[0].shown, "≥ 68");

    long double mean = 0;
    for (std::int32_t i = 1; i <= 1000; ++i) mean += d.SampleList[i];
    mean /= 1000;
    long double chi2 = 0;
    for (const auto& row : table.classes.rows) {
        const std::string& text = row[0].shown;
        std::int32_t first = 0, last = 0;
        if (text.starts_with("≤ ")) {
            last = std::stoi(text.substr(std::string("≤ ").size()));
        } else if (text.starts_with("≥ ")) {
            first = std::stoi(text.substr(std::string("≥ ").size()));
            last = kValueLast;
        } else if (const auto to = text.find(" à "); to != std::string::npos) {
            first = std::stoi(text.substr(0, to));
            last = std::stoi(text.substr(to + std::string(" à ").size()));
        } else {
            first = last = std::stoi(text);
        }
        long double expected = 0;
        if (last == kValueLast) {
            expected = 1;
            for (std::int32_t k = 0; k < first; ++k) expected -= Term(k, mean);
        } else {
            for (std::int32_t k = first; k <= last; ++k) expected += Term(k, mean);
        }
        expected *= 1000;
        const auto observed = static_cast<long double>(run.CountIn(first, last));
        chi2 += (observed - expected) * (observed - expected) / expected;
    }
    const int ddl = 34 - 2;
    long double term = 1, tail = 0;
    for (int i = 0; i < ddl / 2; ++i) {
        tail += term;
        term *= chi2 / 2 / (i + 1);
    }
    tail *= expl(-chi2 / 2);
    const std::string fitLine = "Poisson : χ² = " + FormatSignificant(chi2, 3, style) +
                                " ; ddl = 32 ; p = " + FormatSignificant(tail, 3, style);
    EXPECT_EQ(fitLine, "Poisson : χ² = 39,2 ; ddl = 32 ; p = 0,178");
    EXPECT_EQ(run.result.fitLine, fitLine);
    EXPECT_EQ(table.classes.summary, "34 classes ; tirages : 1000 ; " + fitLine);
    EXPECT_EQ(table.values.summary, "valeurs " + std::to_string(d.Summary.PlotLow) + " à " +
                                        std::to_string(d.Summary.PlotHigh) +
                                        " ; tirages : 1000 sur 1000");
}

TEST(FitTable, CopyFollowsTheOrderShownAndAnEmptyRunHasNoRow) {
    const SeededRun run(49, 1000, 123456789);
    const FitTable table = MakeFitTable(*run.data, CStyle());
    const std::size_t last = table.values.rows.size() - 1;
    const auto lines = Split(FitTableText(table, {}, {last, 0}), '\n');
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(Split(lines[6], '\t')[0], std::to_string(run.data->Summary.PlotHigh));
    EXPECT_EQ(Split(lines[7], '\t')[0], std::to_string(run.data->Summary.PlotLow));

    const FitTable empty = EmptyFitTable();
    EXPECT_TRUE(empty.classes.rows.empty());
    EXPECT_TRUE(empty.values.rows.empty());
    EXPECT_EQ(empty.values.headers.size(), 6u);
    EXPECT_EQ(empty.classes.summary, kNoRunSummary);

    // Too few values for three classes: no class row, and the fit line says so.
    const SeededRun tiny(49, 2, 1);
    const FitTable small = MakeFitTable(*tiny.data, CStyle());
    EXPECT_TRUE(small.classes.rows.empty());
    EXPECT_EQ(small.classes.summary, "Poisson : χ² non calculable");
}

TEST(FitTable, JsonCarriesShownTextsSortValuesAndRowIndices) {
    // Texts that JSON must escape, a real that must read back as the same
    // double, and a sort value JSON cannot write.
    FitTable table = EmptyFitTable();
    table.classes.headers = {"classe", "tirages"};
    table.classes.rows = {
        {{"≤ 35", "≤ 35", 0}, {"12", "12", 12}},
        {{"a\"b\\c\n", "", 0.1}, {"x", "x", std::numeric_limits<double>::infinity()}}};
    table.classes.summary = "2 classes";
    table.values.headers = {"valeur"};
    table.values.rows = {{{"7", "7", 7}}};
    EXPECT_EQ(FitTableJson(table),
              std::string("{\"heading\":\"") + kFitTableHeading + "\",\"note\":\"" + kFitTableNote +
                  "\",\"copy\":\"" + kCopyTable + "\",\"copyTip\":\"" + kCopyTableTip +
                  "\",\"close\":\"" + kCloseTable +
                  "\",\"parts\":["
                  "{\"name\":\"FitClassTable\",\"title\":\"Classes du test du χ²\","
                  "\"headers\":[\"classe\",\"tirages\"],\"rows\":["
                  "{\"index\":0,\"cells\":[{\"text\":\"≤ 35\",\"value\":0},"
                  "{\"text\":\"12\",\"value\":12}]},"
                  "{\"index\":1,\"cells\":[{\"text\":\"a\\\"b\\\\c\\u000a\",\"value\":0.1},"
                  "{\"text\":\"x\",\"value\":null}]}],\"summary\":\"2 classes\"},"
                  "{\"name\":\"FitValueTable\",\"title\":\"Valeurs du tracé\","
                  "\"headers\":[\"valeur\"],\"rows\":["
                  "{\"index\":0,\"cells\":[{\"text\":\"7\",\"value\":7}]}],"
                  "\"summary\":\"aucun tirage tracé\"}]}");
}

// Small runs, where the walk up from the lower tail makes few classes: the
// fit line as read, and every class checked here against the law of the
// run's mean: the classes follow each other from 0 up, open at the top, and
// each expects at least five values.
TEST(FitTable, SmallRunsClassesExpectFiveEach) {
    struct Case {
        std::int32_t lambda, n;
        std::uint32_t seed;
        const char* fitLine;  // nothing: checked against the classes only
    };
    const Case cases[] = {
        {20, 50, 2, "Poisson : χ² = 1,28 ; ddl = 5 ; p = 0,937"},
        {20, 30, 5, nullptr},
        {3, 25, 1, nullptr},
        {1, 40, 9, nullptr},
        {400, 40, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lambda " << c.lambda << " n " << c.n);
        const SeededRun run(c.lambda, c.n, c.seed, ',');
        if (c.fitLine) {
            EXPECT_EQ(run.result.fitLine, c.fitLine);
        }
        const RunSummary& s = run.data->Summary;
        const std::vector<FitClassCount> classes =
            PoissonFitCounts(run.data->Histogram, s.N, s.Mean);
        const FitTable table = MakeFitTable(*run.data, FrenchStyle());
        ASSERT_EQ(table.classes.rows.size(), classes.size());
        if (classes.empty()) continue;
        ASSERT_GE(classes.size(), 3U);
        EXPECT_EQ(classes.front().Range.First, 0);
        EXPECT_EQ(classes.back().Range.Last, kOpenEnd);
        std::int64_t observed = 0;
        for (std::size_t i = 0; i < classes.size(); ++i) {
            const FitClass& r = classes[i].Range;
            if (i > 0) {
                EXPECT_EQ(r.First, classes[i - 1].Range.Last + 1) << "class " << i;
            }
            long double expected = 0;
            if (r.Last == kOpenEnd) {
                expected = 1;
                for (std::int32_t k = 0; k < r.First; ++k) expected -= Term(k, s.Mean);
            } else {
                for (std::int32_t k = r.First; k <= r.Last; ++k) expected += Term(k, s.Mean);
            }
            expected *= c.n;
            EXPECT_GE(expected, 5 * (1 - 1e-9L)) << "class " << i;
            EXPECT_NEAR(expected, classes[i].Range.Expected, 1e-9L * c.n) << "class " << i;
            observed += classes[i].Observed;
        }
        EXPECT_EQ(observed, c.n);
        EXPECT_NE(run.result.fitLine.find("ddl = " + std::to_string(classes.size() - 2) + " "),
                  std::string::npos)
            << run.result.fitLine;
    }
}
