// SPDX-License-Identifier: GPL-3.0-or-later
// The probability calculator and the table behind the fit line, without Qt.

#include "present/calculator.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/poisson_fit.h"
#include "core/poisson_law.h"
#include "core/run_data.h"
#include "present/fit_table.h"
#include "present/run.h"

using namespace velmarine;
using namespace velmarine::present;

namespace {

// The law's terms, computed here from lgammal, independently of the layer.
long double Term(std::int32_t k, long double mu) {
    return expl(k * logl(mu) - mu - lgammal(k + 1.0L));
}

// A seeded run, plotted, in its own run data.
struct SeededRun {
    std::unique_ptr<RunData> data = std::make_unique<RunData>();
    RunResult result;
    SeededRun(std::int32_t lambda, std::int32_t n, std::uint32_t seed, char decimal = '.') {
        RunRequest request;
        request.lambda = lambda;
        request.n = n;
        request.seed = seed;
        request.style = StyleForSeparator(decimal);
        result = RunOnce(request, *data);
    }
    std::int64_t CountIn(std::int32_t first, std::int32_t last) const {
        std::int64_t count = 0;
        for (std::int32_t i = 1; i <= data->Summary.N; ++i)
            count += data->SampleList[i] >= first && data->SampleList[i] <= last;
        return count;
    }
};

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    return parts;
}

double Read(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    for (std::size_t at = text.find('E'); at != std::string::npos; at = text.find('E'))
        text[at] = 'e';
    return std::stod(text);
}

}  // namespace

TEST(Calculator, RangeLineAgainstASumOfTheLawAndTheValuesDrawn) {
    struct Case {
        std::int32_t lambda, n;
        std::uint32_t seed;
        std::int32_t from, to;
        const char* event;  // the line's start, "P(42 ≤ X ≤ 56)"
    };
    const Case cases[] = {
        {49, 1000, 123456789, 42, 56, "P(42 ≤ X ≤ 56)"},
        {49, 1000, 123456789, 56, 42, "P(42 ≤ X ≤ 56)"},  // bounds in either order
        {49, 1000, 123456789, 49, 49, "P(X = 49)"},
        {49, 1000, 123456789, 100, 120, "P(100 ≤ X ≤ 120)"},  // above every value drawn
        {1, 500, 7, 0, 0, "P(X = 0)"},
        {1, 500, 7, 2, 6, "P(2 ≤ X ≤ 6)"},
        {5000, 2000, 11, 4900, 5100, "P(4900 ≤ X ≤ 5100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const SeededRun run(c.lambda, c.n, c.seed);
        const std::int32_t first = std::min(c.from, c.to);
        const std::int32_t last = std::max(c.from, c.to);
        long double law = 0;
        for (std::int32_t k = first; k <= last; ++k) law += Term(k, c.lambda);
        const std::int64_t count = run.CountIn(first, last);

        const RangeFigures f = RangeOf(*run.data, c.from, c.to);
        EXPECT_NEAR(f.law, law, law * 1e-10L);
        EXPECT_EQ(f.count, count);
        for (const NumberStyle& style : {CStyle(), FrenchStyle()}) {
            const std::string expected =
                std::string(c.event) + " : loi " + FormatSignificant(law, 4, style) + " ; tirage " +
                FormatSignificant(static_cast<long double>(count) / c.n, 4, style) + " (" +
                std::to_string(count) + " / " + std::to_string(c.n) + ")";
            EXPECT_EQ(RangeLine(f, style), expected);
            EXPECT_EQ(RangeLine(f, style).find("nan"), std::string::npos);
        }
    }
    // The README's example at lambda = 49: the law to four digits.
    const SeededRun run(49, 1000, 123456789, ',');
    const std::string example = "P(42 ≤ X ≤ 56) : loi 0,7165 ; tirage ";
    EXPECT_EQ(RangeLine(RangeOf(*run.data, 42, 56), FrenchStyle()).substr(0, example.size()),
              example);
}

TEST(Calculator, QuantileLineAgainstASumOfTheLaw) {
    struct Case {
        std::int32_t lambda;
        const char* typed;
        double q;  // 0: refused
    };
    const Case cases[] = {
        {49, "0.95", 0.95},
        {49, "0,95", 0.95},
        {49, " 0,5 ", 0.5},
        {49, "\t0.95", 0.95},
        {49, "1e-9", 1e-9},
        {49, "0,000001", 1e-6},
        {49, "0.999999", 0.999999},
        {49, "0.9999999999", 0.9999999999},
        {1, "0,3", 0.3},
        {1, "0.999", 0.999},
        {1, "1E-6", 1e-6},
        {49, "0", 0},
        {49, "1", 0},
        {49, "1,5", 0},
        {49, "-0.2", 0},
        {49, "abc", 0},
        {49, "nan", 0},
        {49, "inf", 0},
        {49, "0,9,5", 0},
        {49, "+0.5", 0},
        {49, "0x0.8", 0},
    };
    const SeededRun run49(49, 1000, 123456789);
    const SeededRun run1(1, 500, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const SeededRun& run = c.lambda == 1 ? run1 : run49;
        for (const NumberStyle& style : {CStyle(), FrenchStyle()}) {
            const std::string line = QuantileLine(*run.data, c.typed, style);
            EXPECT_EQ(line.find("nan"), std::string::npos);
            if (c.q == 0) {
                EXPECT_EQ(line, QuantileRefusal(style));
                continue;
            }
            long double sum = 0;
            std::int32_t k = -1;
            while (sum < c.q) sum += Term(++k, c.lambda);
            std::int64_t count = run.CountIn(0, k);
            const std::string kText = std::to_string(k);
            EXPECT_EQ(line,
                      "quantile " + FormatReal(c.q, style) + " : k = " + kText + " ; P(X ≤ " +
                          kText + ") : loi " + FormatSignificant(sum, 4, style) + " ; tirage " +
                          FormatSignificant(static_cast<long double>(count) / run.data->Summary.N,
                                            4, style));
        }
    }
    EXPECT_EQ(QuantileLine(*run49.data, "0,95", FrenchStyle()),
              "quantile 0,95 : k = 61 ; P(X ≤ 61) : loi 0,9591 ; tirage " +
                  FormatSignificant(run49.CountIn(0, 61) / 1000.0L, 4, FrenchStyle()));
    EXPECT_EQ(QuantileLine(*run49.data, "   ", CStyle()), "");
    EXPECT_NE(QuantileRefusal(FrenchStyle()).find("0,95"), std::string::npos);
}

TEST(Calculator, BoundsFollowThePlotWindowAndTheDrag) {
    const SeededRun run(49, 1000, 123456789);
    const auto span = BoundsSpan(*run.data);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->low, run.data->Summary.PlotLow);
    EXPECT_EQ(span->high, run.data->Summary.PlotHigh);
    const ValueSpan s{21, 84};
    struct Case {
        double a, b;
        std::optional<ValueSpan> range;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {41.6, 56.4, ValueSpan{42, 56}},   {56.4, 41.6, ValueSpan{42, 56}},  // dragged leftwards
        {-1e300, 30.2, ValueSpan{21, 30}}, {80, 1e9, ValueSpan{80, 84}},
        {49.2, 49.4, ValueSpan{49, 49}},   {inf, 40, std::nullopt},
        {std::nan(""), 40, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " to " << c.b);
        EXPECT_EQ(DraggedRange(c.a, c.b, s), c.range);
    }
    RunData none;
    EXPECT_FALSE(BoundsSpan(none));
}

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
              std::string("{\"heading\":\"") + kFitTableHeading + "\",\"copy\":\"" + kCopyTable +
                  "\",\"copyTip\":\"" + kCopyTableTip + "\",\"close\":\"" + kCloseTable +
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
