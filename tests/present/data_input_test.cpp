// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/data_input.h"

#include <boost/math/special_functions/gamma.hpp>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "present/binomial.h"
#include "present/catalogue.h"
#include "present/fit_table.h"
#include "present/run.h"
#include "present/texts.h"
#include "present/urn_view.h"
#include "present_test_support.h"

namespace velmarine::present {
namespace {

struct Shown {
    std::unique_ptr<RunData> run = std::make_unique<RunData>();
    RunResult result;
};

Shown Load(const DataSample& sample, const NumberStyle& style = FrenchStyle()) {
    Shown s;
    s.result = LoadOnce(sample, style, *s.run);
    return s;
}

DataSample Parsed(const std::string& text) {
    DataParse p = ParseDataInput(text);
    EXPECT_TRUE(p.sample) << text << ": " << p.error;
    return p.sample ? *p.sample : DataSample{};
}

TEST(DataInput, ClassicSetsGiveTheEstimateTheFitAndTheTable) {
    UseLanguage("fr");
    struct Case {
        const char* id;
        std::int32_t n;
        std::int64_t total;
        const char* mean;
        const char* estimate;
        const char* fit;
        std::size_t classes;
    };
    const Case cases[] = {
        {"chevaux", 200, 122, "0,61", "λ̂ = 0,61 ; IC 95 % [0,5066 ; 0,7283]",
         "Poisson : χ² = 0,0628 ; ddl = 1 ; p = 0,802", 3},
        {"particules", 2608, 10097, "3,8715490797546", "λ̂ = 3,872 ; IC 95 % [3,796 ; 3,948]",
         "Poisson : χ² = 13 ; ddl = 10 ; p = 0,226", 12},
        {"bombes", 576, 537, "0,932291666666667", "λ̂ = 0,9323 ; IC 95 % [0,8551 ; 1,015]",
         "Poisson : χ² = 1,02 ; ddl = 3 ; p = 0,797", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ClassicSet* set = ClassicSetById(c.id);
        ASSERT_NE(set, nullptr);
        const Shown s = Load(SampleOf(*set));
        EXPECT_EQ(s.result.n, c.n);
        EXPECT_EQ(s.result.boxes[Box::Mean], c.mean);
        EXPECT_EQ(s.result.boxes[Box::InWindowCount], FormatInteger(c.n));
        EXPECT_EQ(s.result.estimateLine, c.estimate);
        EXPECT_EQ(s.result.fitLine, c.fit);
        EXPECT_EQ(s.result.seedText, kBlankText);
        // A screen reader hears the data's name and estimate, not a draw.
        EXPECT_EQ(RunEndAnnouncement(*s.run, FrenchStyle()), std::string("Données chargées : ") +
                                                                 CaptionOf(s.run->Summary) + " ; " +
                                                                 c.estimate + " ; " + c.fit);
        // Garwood's ends, from the gamma law's quantiles rather than the
        // chi-square law's.
        const MeanInterval m = PoissonMeanInterval(c.total, c.n);
        EXPECT_NEAR(static_cast<double>(m.Low),
                    boost::math::gamma_p_inv(double(c.total), 0.025) / c.n, 1e-12);
        EXPECT_NEAR(static_cast<double>(m.High),
                    boost::math::gamma_p_inv(double(c.total + 1), 0.975) / c.n, 1e-12);
        // The table: one row a class, the observed counts adding up to N.
        const FitTable table = MakeFitTable(*s.run, FrenchStyle());
        EXPECT_EQ(table.classes.rows.size(), c.classes);
        // A frequency table has no values in order; the caption names the set.
        EXPECT_TRUE(s.result.series[Series::Values].empty());
        EXPECT_EQ(CaptionOf(s.run->Summary),
                  std::string(Translated(set->title)) + " ; N = " + FormatInteger(c.n));
    }
    EXPECT_EQ(ClassicSetById("chevaux "), nullptr);
}

// Pasted or opened data has no name: the announcement says once that data
// is loaded, the caption says what the pictures show, in each language.
TEST(DataInput, PastedDataIsAnnouncedWithoutAName) {
    const struct {
        const char* language;
        const char* announcement;
        const char* caption;
    } cases[] = {
        {"fr",
         "Données chargées : N = 200 ; λ̂ = 0,61 ; IC 95 % [0,5066 ; 0,7283] ; Poisson : χ² = "
         "0,0628 ; ddl = 1 ; p = 0,802",
         "données chargées ; N = 200"},
        {"en",
         "Data loaded: N = 200; λ̂ = 0,61; 95% CI [0,5066; 0,7283]; Poisson: χ² = 0,0628; df = "
         "1; p = 0,802",
         "loaded data; N = 200"},
    };
    const DataSample sample = Parsed("0;109\n1;65\n2;22\n3;3\n4;1");
    EXPECT_TRUE(sample.name.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language);
        const Shown s = Load(sample);
        EXPECT_EQ(RunEndAnnouncement(*s.run, FrenchStyle()), c.announcement);
        EXPECT_EQ(CaptionOf(s.run->Summary), c.caption);
        EXPECT_TRUE(ValuesDataText(*s.run).starts_with(std::string(c.caption) + "\n"));
    }
    UseLanguage("fr");
}

TEST(DataInput, BadInputsAreRefusedWithTheirLine) {
    UseLanguage("fr");
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "aucune valeur : une valeur par ligne, ou des lignes « valeur ; effectif »"},
        {"\n \n\r\n", "aucune valeur : une valeur par ligne, ou des lignes « valeur ; effectif »"},
        {"0;0\n1;0", "aucune valeur : une valeur par ligne, ou des lignes « valeur ; effectif »"},
        {"1\n2\n3\n4\n5\n6\n3.5\n", "ligne 7 : « 3.5 » n'est pas un nombre entier ≥ 0"},
        {"1\n\n-2", "ligne 3 : « -2 » n'est pas un nombre entier ≥ 0"},
        {"1\nsept", "ligne 2 : « sept » n'est pas un nombre entier ≥ 0"},
        {"0;12\n1;x", "ligne 2 : « x » n'est pas un nombre entier ≥ 0"},
        {"0;12\n1;2;3", "ligne 2 : « 2;3 » n'est pas un nombre entier ≥ 0"},
        {"0 ;\n", "ligne 1 : «  » n'est pas un nombre entier ≥ 0"},
        {"abcdefghijklmnopqrstuvwxyzé",
         "ligne 1 : « abcdefghijklmnopqrstuvwx… » n'est pas un "
         "nombre entier ≥ 0"},
        {"0;3\n4",
         "ligne 2 : une liste et un tableau d'effectifs mêlés ; une seule forme par "
         "saisie"},
        {"60001", "ligne 1 : la valeur 60001 dépasse 60000"},
        {"99999999999999999999999", "ligne 1 : la valeur 99999999999999999999999 dépasse 60000"},
        {"0;60000\n1;1", "ligne 2 : plus de 60000 valeurs en tout ; N est au plus 60000"},
        {"5;99999999999999999999", "ligne 1 : plus de 60000 valeurs en tout ; N est au plus 60000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DataParse p = ParseDataInput(c.text);
        EXPECT_FALSE(p.sample);
        EXPECT_EQ(p.error, c.message);
    }
    UseLanguage("en");
    EXPECT_EQ(ParseDataInput("1\n3.5").error, "line 2: “3.5” is not a whole number ≥ 0");
    UseLanguage("fr");
    // The largest input still taken.
    EXPECT_EQ(Parsed("60000;60000").n, 60000);
}

// A refused field is quoted to at most 24 bytes, never cut inside a UTF-8
// character: the quote stops before a character that would straddle the
// 24th byte, and a field of 24 bytes or fewer is quoted whole.
TEST(DataInput, ARefusedFieldIsCutBetweenCharacters) {
    UseLanguage("fr");
    const std::string a23(23, 'a');
    const std::string a22(22, 'a');
    const std::string a21(21, 'a');
    const struct {
        std::string field, quoted;
    } cases[] = {
        {a23 + "é", a23 + "…"},                  // é across bytes 24 and 25
        {a22 + "éb", a22 + "é…"},                // é ends at byte 24
        {a22 + "€b", a22 + "…"},                 // € across bytes 23 to 25
        {a21 + "€b", a21 + "€…"},                // € ends at byte 24
        {a21 + "🐴b", a21 + "…"},                 // a four-byte character across byte 24
        {"xxxxxxééééééééé", "xxxxxxééééééééé"},  // 24 bytes: whole
        {"ééééééééééééé", "éééééééééééé…"},      // 26 bytes: twelve characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const DataParse p = ParseDataInput(c.field);
        ASSERT_FALSE(p.sample);
        EXPECT_EQ(p.error, "ligne 1 : « " + c.quoted + " » n'est pas un nombre entier ≥ 0");
    }
}

// Data with no spread: every text a number, never nan or inf, and the
// interval of a zero mean from 0.
TEST(DataInput, DataWithoutSpreadGivesNumbersEverywhere) {
    UseLanguage("fr");
    const struct {
        const char* text;
        const char* mean;
        const char* estimate;
    } cases[] = {
        {"0\n0\n0", "0", "λ̂ = 0 ; IC 95 % [0 ; 1,23]"},
        {"0;200", "0", "λ̂ = 0 ; IC 95 % [0 ; 0,01844]"},
        {"4\n4\n4\n4", "4", "λ̂ = 4 ; IC 95 % [2,286 ; 6,496]"},
        {"7;500", "7", "λ̂ = 7 ; IC 95 % [6,77 ; 7,236]"},
        {"60000", "60000", "λ̂ = 60000 ; IC 95 % [59520 ; 60480]"},
    };
    const auto expectNumbers = [](const std::string& text) {
        std::string lower = text;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(lower.find("nan"), std::string::npos) << text;
        EXPECT_EQ(lower.find("inf"), std::string::npos) << text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Shown s = Load(Parsed(c.text));
        EXPECT_EQ(s.result.boxes[Box::Mean], c.mean);
        // The deviation's floor, which keeps the normal curve finite.
        EXPECT_EQ(s.result.boxes[Box::Std], "1E-05");
        EXPECT_EQ(s.result.estimateLine, c.estimate);
        for (const Box box : kAllBoxes) expectNumbers(s.result.boxes[box]);
        expectNumbers(s.result.fitLine);
        for (const Series series : kAllSeries)
            for (const Point& p : s.result.series[series]) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << Number(series);
            }
        expectNumbers(RunEndAnnouncement(*s.run, FrenchStyle()));
        expectNumbers(TallyDataText(*s.run, FrenchStyle()));
        expectNumbers(FitTableText(MakeFitTable(*s.run, FrenchStyle())));
        expectNumbers(TallyTip(*s.run, s.run->Summary.Mean, FrenchStyle()));
    }
}

// The fit table's first class is "0" when the lower tail holds 0 alone,
// "≤ a" only when it holds more: the labels of the classic sets.
TEST(DataInput, TheFitTablesClassesOfTheClassicSets) {
    UseLanguage("fr");
    const struct {
        const char* id;
        std::vector<std::string> labels;
    } cases[] = {
        {"chevaux", {"0", "1", "≥ 2"}},
        {"bombes", {"0", "1", "2", "3", "≥ 4"}},
        {"particules", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "≥ 11"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const Shown s = Load(SampleOf(*ClassicSetById(c.id)));
        const FitTable table = MakeFitTable(*s.run, FrenchStyle());
        std::vector<std::string> labels;
        for (const auto& row : table.classes.rows) labels.push_back(row[0].shown);
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(DataInput, AListAndItsFrequencyTableGiveTheSameFigures) {
    UseLanguage("fr");
    const std::string list =
        "\xEF\xBB\xBF"
        "2\n0\r\n 1 \n\n0\n3\n1\n0\n7\n1\n0\n2\n1\n";
    const std::string table = "0;4\n1\t4\n2 , 2\n3;1\n7;1\n5;0\n0;0\n";
    const Shown a = Load(Parsed(list));
    const Shown b = Load(Parsed(table));
    for (const Box box : kAllBoxes) EXPECT_EQ(a.result.boxes[box], b.result.boxes[box]);
    EXPECT_EQ(a.result.fitLine, b.result.fitLine);
    EXPECT_EQ(a.result.estimateLine, b.result.estimateLine);
    for (const Series s : {Series::TallyBars, Series::PoissonPoints, Series::GaussPoints})
        EXPECT_EQ(a.result.series[s], b.result.series[s]);
    EXPECT_EQ(a.result.boxes[Box::Mean], "1,5");
    EXPECT_EQ(a.result.boxes[Box::Min], "0");
    EXPECT_EQ(a.result.boxes[Box::Max], "7");
    // Chart1: the list in the order given, nothing for the table.
    const Points values = a.result.series[Series::Values];
    ASSERT_EQ(values.size(), 12u);
    EXPECT_EQ(values[0], (Point{1, 2}));
    EXPECT_EQ(values[4], (Point{5, 3}));
    EXPECT_EQ(values[11], (Point{12, 1}));
    EXPECT_TRUE(b.result.series[Series::Values].empty());
}

TEST(DataInput, DepartGoesBackToDrawing) {
    UseLanguage("fr");
    const auto owned = std::make_unique<RunData>();
    RunData& run = *owned;
    LoadOnce(SampleOf(*ClassicSetById("chevaux")), FrenchStyle(), run);
    EXPECT_TRUE(IsLoaded(run.Summary));
    // ect th and the bounds are those of λ̂ = 0.61.
    RunRequest request;
    request.lambda = 49;
    request.n = 1000;
    request.seed = 123456789;
    request.style = FrenchStyle();
    const RunResult r = RunOnce(request, run);
    EXPECT_FALSE(IsLoaded(run.Summary));
    EXPECT_TRUE(r.estimateLine.empty());
    EXPECT_EQ(CaptionOf(run.Summary), "λ = 49 ; N = 1000 ; graine 123456789");
    EXPECT_EQ(r.boxes[Box::TheoStd], "7");
}

// Loaded data was drawn from no urn: "Urne…" waits for the next draw,
// whatever the run before left, and says why. The binomial's overlay tends
// to the law of the data's mean.
TEST(DataInput, LoadedDataHasNoUrnButItsBinomial) {
    UseLanguage("fr");
    const auto run = std::make_unique<RunData>();
    RunRequest request;
    request.lambda = 4;
    request.n = 1000;
    request.seed = 7;
    request.style = FrenchStyle();
    RunOnce(request, *run);
    ASSERT_TRUE(HasUrn(run->Summary));
    ASSERT_TRUE(BinomialOverlayOf(*run, std::int64_t{100}, FrenchStyle()));

    EXPECT_EQ(UrnMenuTip(run->Summary), Translated(kUrnMenuTip));

    LoadOnce(SampleOf(*ClassicSetById("chevaux")), FrenchStyle(), *run);
    EXPECT_FALSE(HasUrn(run->Summary));
    EXPECT_EQ(run->Summary.UrnRedraws, 0);
    const UrnView urn = MakeUrnView(run->Summary);
    EXPECT_FALSE(urn.hasRun);
    EXPECT_TRUE(urn.bars.empty());
    const std::string why =
        "Des données chargées ne sont tirées d'aucune urne : l'urne revient au prochain « Depart »";
    EXPECT_EQ(UrnMenuTip(run->Summary), why);
    EXPECT_EQ(urn.figures, std::vector<std::string>{why});
    const std::optional<BinomialOverlay> binomial =
        BinomialOverlayOf(*run, std::int64_t{100}, FrenchStyle());
    ASSERT_TRUE(binomial);
    EXPECT_EQ(binomial->figures.lambda, run->Summary.Mean);

    RunOnce(request, *run);
    EXPECT_TRUE(HasUrn(run->Summary));
    EXPECT_TRUE(BinomialOverlayOf(*run, std::int64_t{100}, FrenchStyle()));
}

}  // namespace
}  // namespace velmarine::present
