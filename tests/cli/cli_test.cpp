// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: its arguments, what it prints, and how the program exits.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <vector>

#ifdef VELMARINE_JSON_PARSER
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#endif

#include "cli/options.h"
#include "cli/report.h"
#include "present/chart_looks.h"
#include "present/data_input.h"
#include "present/form.h"
#include "present/names.h"
#include "present/run.h"

using namespace velmarine;
using velmarine::cli::Parsed;

namespace {

// Splits text at each newline with getline, so a final newline adds no empty last line: "a\nb\n"
// gives two lines and empty text gives none. The tests' line counts and indices rely on this.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Cuts text at every separator with getline. An empty cell between two separators is kept, but a
// trailing separator adds no empty last cell, so "a\t\tb" gives three cells and "a\t" gives one.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> cells;
    std::istringstream in(text);
    for (std::string cell; std::getline(in, cell, separator);) cells.push_back(cell);
    return cells;
}

// Wraps each C string of the list in a string_view, the input form ParseArguments takes. The views
// refer to string literals, which have static storage, so they stay valid after the list is gone.
std::vector<std::string_view> Arguments(std::initializer_list<const char*> list) {
    return std::vector<std::string_view>(list.begin(), list.end());
}

}  // namespace

// Each row pairs an argument list with the one message ParseArguments must give for it, checked
// word for word.
TEST(CliArguments, Errors) {
    struct Row {
        std::initializer_list<const char*> arguments;
        const char* error;
    };
    // The rows fix which error wins when several apply: a missing --lambda is named before a
    // missing --n, and an error found before --help is reported instead of the help. "--lambda="
    // gives an empty value, which is reported as not a number rather than as missing.
    const Row rows[] = {
        {{}, "--lambda manquant ; un entier de 1 à 50000 est attendu"},
        {{"--lambda", "49"}, "--n manquant ; un entier de 2 à 60000 est attendu"},
        {{"--n", "10"}, "--lambda manquant ; un entier de 1 à 50000 est attendu"},
        {{"--n", "10", "--lambda"},
         "--lambda : valeur manquante ; un entier de 1 à 50000 est attendu"},
        {{"--lambda", "abc", "--n", "10"},
         "--lambda : « abc » n'est pas un nombre ; un entier de 1 à 50000 est attendu"},
        {{"--lambda", "4.5", "--n", "10"},
         "--lambda : « 4.5 » n'est pas un nombre ; un entier de 1 à 50000 est attendu"},
        {{"--lambda=", "--n", "10"},
         "--lambda : «  » n'est pas un nombre ; un entier de 1 à 50000 est attendu"},
        {{"--lambda", "0", "--n", "10"},
         "--lambda : 0 est hors limites ; un entier de 1 à 50000 est attendu"},
        {{"--lambda", "50001", "--n", "10"},
         "--lambda : 50001 est hors limites ; un entier de 1 à 50000 est attendu"},
        {{"--lambda", "49", "--n", "1"},
         "--n : 1 est hors limites ; un entier de 2 à 60000 est attendu"},
        {{"--lambda", "49", "--n=60001"},
         "--n : 60001 est hors limites ; un entier de 2 à 60000 est attendu"},
        {{"--lambda", "49", "--n", "-3"},
         "--n : -3 est hors limites ; un entier de 2 à 60000 est attendu"},
        {{"--lambda", "49", "--n", "10", "--seed", "4294967296"},
         "--seed : 4294967296 est hors limites ; un entier de 0 à 4294967295 est attendu"},
        {{"--lambda", "49", "--n", "10", "--seed", "99999999999999999999999"},
         "--seed : 99999999999999999999999 est hors limites ; un entier de 0 à 4294967295 est "
         "attendu"},
        {{"--lambda", "49", "--n", "10", "--seed", "x1"},
         "--seed : « x1 » n'est pas un nombre ; un entier de 0 à 4294967295 est attendu"},
        {{"--lambda", "49", "--n", "10", "--bins"},
         "option inconnue « --bins » ; velmarine-run --help les décrit"},
        {{"-l", "49"}, "option inconnue « -l » ; velmarine-run --help les décrit"},
        {{"--lambda", "49", "--n", "10", "extra"},
         "argument inattendu « extra » ; velmarine-run --help décrit les options"},
        {{"--lambda", "49", "--n", "10", "--values=yes"}, "--values : ne prend pas de valeur"},
        {{"--lambda", "49", "--n", "10", "--binomial", "0"},
         "--binomial : 0 est hors limites ; un entier de 1 à 1000000000 est attendu"},
        {{"--lambda", "49", "--n", "10", "--binomial=1000000001"},
         "--binomial : 1000000001 est hors limites ; un entier de 1 à 1000000000 est attendu"},
        {{"--data-set", "chameaux"},
         "--data-set : « chameaux » n'est pas un jeu connu ; chevaux, particules ou bombes"},
        {{"--data"},
         "--data : valeur manquante ; un fichier de valeurs, ou - pour l'entrée standard"},
        {{"--lambda", "49", "--n", "10", "--format", "xml"},
         "--format : « xml » n'est pas un format connu ; text ou json"},
        {{"--lambda", "49", "--n", "10", "--format=JSON"},
         "--format : « JSON » n'est pas un format connu ; text ou json"},
        {{"--lambda", "49", "--n", "10", "--format"}, "--format : valeur manquante ; text ou json"},
        {{"--lambda", "49", "--n", "10", "--process", "--window", "3"},
         "--window : « 3 » n'est pas admis ; 0,25, 0,5, 1, 2 ou 5"},
        {{"--lambda", "49", "--n", "10", "--process", "--window=0,3"},
         "--window : « 0,3 » n'est pas admis ; 0,25, 0,5, 1, 2 ou 5"},
        {{"--lambda", "49", "--n", "10", "--process", "--window", "1/0"},
         "--window : « 1/0 » n'est pas admis ; 0,25, 0,5, 1, 2 ou 5"},
        {{"--lambda", "49", "--n", "10", "--process", "--window"},
         "--window : valeur manquante ; 0,25, 0,5, 1, 2 ou 5"},
        {{"--lambda", "49", "--n", "10", "--process", "--thin", "1.5"},
         "--thin : « 1.5 » n'est pas admis ; une probabilité de 0 à 1, comme 0,3"},
        {{"--lambda", "49", "--n", "10", "--process", "--thin", "-0.1"},
         "--thin : « -0.1 » n'est pas admis ; une probabilité de 0 à 1, comme 0,3"},
        {{"--lambda", "49", "--n", "10", "--process", "--thin", "nan"},
         "--thin : « nan » n'est pas admis ; une probabilité de 0 à 1, comme 0,3"},
        {{"--lambda", "49", "--n", "10", "--process", "--thin", "1e-1"},
         "--thin : « 1e-1 » n'est pas admis ; une probabilité de 0 à 1, comme 0,3"},
        {{"--lambda", "49", "--n", "10", "--process", "--arrivals", "-1"},
         "--arrivals : -1 est hors limites ; un entier de 0 à 1000000 est attendu"},
        {{"--lambda", "49", "--n", "10", "--process", "--arrivals=1000001"},
         "--arrivals : 1000001 est hors limites ; un entier de 0 à 1000000 est attendu"},
        {{"--lambda", "49", "--n", "10", "--thin", "0,3"}, "--thin : ne sert qu'avec --process"},
        {{"--lambda", "49", "--n", "10", "--process=oui"}, "--process : ne prend pas de valeur"},
        {{"--lambda", "4", "--n", "20", "--class", "a-b"},
         "--class : « a-b » n'est pas admis ; un code de 3 à 12 lettres ou chiffres, comme ABC"},
        {{"--lambda", "4", "--n", "20", "--class"},
         "--class : valeur manquante ; un code de 3 à 12 lettres ou chiffres, comme ABC"},
        {{"--lambda", "4", "--n", "20", "--class", "ABC", "--pupils", "1001"},
         "--pupils : 1001 est hors limites ; un entier de 1 à 1000 est attendu"},
        {{"--lambda", "4", "--n", "20", "--class", "ABC", "--interval", "exacte"},
         "--interval : « exacte » n'est pas admis ; exact ou wald"},
        {{"--lambda", "4", "--n", "20", "--pupil", "7"}, "--pupil : ne sert qu'avec --class"},
        {{"--lambda", "4", "--n", "20", "--class", "ABC", "--seed", "7"},
         "--seed : ne sert pas avec --class"},
        {{"--data-set", "chevaux", "--class", "ABC"},
         "Des données chargées n'ont pas de classe : la classe tire les valeurs de ses élèves "
         "avec le λ et le N du formulaire"},
        {{"--qr"}, "--qr : valeur manquante ; l'adresse à écrire en code QR"},
        {{"--lambda", "x", "--qr", "#lambda=4"},
         "--lambda : « x » n'est pas un nombre ; un entier de 1 à 50000 est attendu"},
        // An error before --help is still an error.
        {{"--lambda", "0", "--help"},
         "--lambda : 0 est hors limites ; un entier de 1 à 50000 est attendu"},
    };
    // SCOPED_TRACE labels any failure with the expected message, because the rows share one loop.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.error);
        const Parsed p = cli::ParseArguments(Arguments(r.arguments));
        EXPECT_EQ(p.kind, Parsed::Kind::Error);
        EXPECT_EQ(p.error, r.error);
        // The message holds no newline, so the program can print it as the single stderr line that
        // CliProgram.StreamsAndStatuses counts.
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
}

// Argument sets that parse: the kind they give, and for plain runs the values the options end up
// with.
TEST(CliArguments, Runs) {
    struct Row {
        std::initializer_list<const char*> arguments;
        Parsed::Kind kind;
        std::int32_t lambda, n;
        std::optional<std::uint32_t> seed;
        bool values, tally;
    };
    // The rows show that a repeated option keeps its later value (λ 3 then 7 gives 7), that --help
    // beats --version, and that --version wins over a half-given run. Fields of rows that are not
    // runs are never compared, so they hold zeros.
    const Row rows[] = {
        {{"--lambda", "49", "--n", "1000"},
         Parsed::Kind::Run,
         49,
         1000,
         std::nullopt,
         false,
         false},
        {{"--n=2", "--lambda=1", "--seed=0", "--tally"}, Parsed::Kind::Run, 1, 2, 0U, false, true},
        {{"--lambda", "50000", "--n", "60000", "--seed", "4294967295", "--values", "--tally"},
         Parsed::Kind::Run,
         50000,
         60000,
         4294967295U,
         true,
         true},
        {{"--lambda", "3", "--lambda", "7", "--n", "10"},
         Parsed::Kind::Run,
         7,
         10,
         std::nullopt,
         false,
         false},
        {{"--help"}, Parsed::Kind::Help, 0, 0, std::nullopt, false, false},
        {{"--lambda", "49", "--version"}, Parsed::Kind::Version, 49, 0, std::nullopt, false, false},
        {{"--version", "--help"}, Parsed::Kind::Help, 0, 0, std::nullopt, false, false},
    };
    for (const Row& r : rows) {
        // The first argument labels the failure, so every row here needs at least one argument.
        SCOPED_TRACE(*r.arguments.begin());
        const Parsed p = cli::ParseArguments(Arguments(r.arguments));
        // ASSERT rather than EXPECT stops this test on a wrong kind, and prints the parser's own
        // error.
        ASSERT_EQ(p.kind, r.kind) << p.error;
        // Help and Version rows end here, because their options are not meant to be read.
        if (r.kind != Parsed::Kind::Run) continue;
        EXPECT_EQ(p.options.lambda, r.lambda);
        EXPECT_EQ(p.options.n, r.n);
        EXPECT_EQ(p.options.seed, r.seed);
        EXPECT_EQ(p.options.values, r.values);
        EXPECT_EQ(p.options.tally, r.tally);
        // No row passes --binomial, so the option must stay empty. It is only set when that option
        // is given.
        EXPECT_FALSE(p.options.binomial);
    }
    // --qr writes a code instead of a run, which then needs neither λ nor N;
    // --help still wins.
    for (const auto& [arguments, kind] :
         {std::pair{Arguments({"--qr", "https://example.org/v/#lambda=4&n=9"}), Parsed::Kind::Qr},
          std::pair{Arguments({"--lambda", "4", "--qr=https://example.org/v/#lambda=4&n=9"}),
                    Parsed::Kind::Qr},
          std::pair{Arguments({"--qr", "x", "--help"}), Parsed::Kind::Help}}) {
        // The address is kept as given, whether it follows --qr or comes after "=". It may hold
        // '&' and '#' without being cut.
        const Parsed q = cli::ParseArguments(arguments);
        ASSERT_EQ(q.kind, kind) << q.error;
        if (kind == Parsed::Kind::Qr) {
            EXPECT_EQ(q.options.qr, "https://example.org/v/#lambda=4&n=9");
        }
    }
    // The process's settings, in any of the forms they are written in.
    const Parsed process =
        cli::ParseArguments(Arguments({"--lambda", "4", "--n", "9", "--window", " 1/4 ",
                                       "--thin=0,3", "--arrivals", "0", "--process"}));
    // The options are written with spaces around the window, a decimal comma and --process last.
    // This parses, so the rule that --thin needs --process is checked after all arguments are
    // read, not in argument order.
    ASSERT_EQ(process.kind, Parsed::Kind::Run) << process.error;
    EXPECT_TRUE(process.options.process);
    // The window " 1/4 " is trimmed and stored as a count of quarters: one quarter gives 1.
    EXPECT_EQ(process.options.processQuarters, 1);
    // The exact double comparison holds because "0,3" must parse to the same double as the literal
    // 0.3.
    EXPECT_EQ(process.options.processThin, 0.3);
    // Zero arrivals is inside the accepted range of 0 to 1000000.
    EXPECT_EQ(process.options.processArrivals, 0);
    const Parsed b =
        cli::ParseArguments(Arguments({"--lambda", "4", "--n", "9", "--binomial", "2"}));
    ASSERT_EQ(b.kind, Parsed::Kind::Run) << b.error;
    // The parser keeps 2 even though it is below λ = 4. Raising it to λ happens in the report, as
    // CliReport.BinomialLineAndColumn shows.
    EXPECT_EQ(b.options.binomial, 2);
    // Text is the format when --format is not given.
    EXPECT_EQ(b.options.format, cli::Format::Text);
    // The later --format wins, as for every option.
    for (const auto& [arguments, format] :
         {std::pair{Arguments({"--lambda", "4", "--n", "9", "--format", "json"}),
                    cli::Format::Json},
          std::pair{Arguments({"--format=json", "--data-set", "bombes", "--format", "text"}),
                    cli::Format::Text},
          std::pair{Arguments({"--format=text", "--link", "#graine=3", "--format=json"}),
                    cli::Format::Json}}) {
        // --data-set and --link runs parse as Run without --lambda or --n. Whichever --format
        // comes last is kept, even across those options.
        const Parsed f = cli::ParseArguments(arguments);
        ASSERT_EQ(f.kind, Parsed::Kind::Run) << f.error;
        EXPECT_EQ(f.options.format, format) << arguments.back();
    }
}

// --binomial: its line after the fit line, its column at the end of the
// tally's rows; a value below λ is raised to λ, as the window's box raises it.
TEST(CliReport, BinomialLineAndColumn) {
    struct Row {
        std::int64_t binomial;
        const char* line;
    };
    // Worked cases with λ = 4: n = 100 gives p = 4/100 = 0,04. n = 2 is raised to 4, which gives p
    // = 4/4 = 1, so the line reads B(4 ; 1).
    for (const Row& r : {Row{100, "B(100 ; 0,04) : écart total 0,01024 (borne 0,03927)"},
                         Row{2, "B(4 ; 1) : écart total 0,8046 (borne 0,9817)"}}) {
        // A seed is fixed so the run, and so the exact figures in the expected line, repeat from
        // one test run to the next.
        cli::Options options;
        options.lambda = 4;
        options.n = 50;
        options.seed = 7U;
        options.tally = true;
        options.binomial = r.binomial;
        const std::vector<std::string> lines =
            SplitLines(cli::RunAndReport(options, present::FrenchStyle()));
        // At least one tally row after the header must be present, so that the row loop checks
        // something.
        ASSERT_GE(lines.size(), 20U);
        EXPECT_TRUE(lines[15].starts_with("Poisson : χ² ")) << lines[15];
        EXPECT_EQ(lines[16], r.line);
        EXPECT_EQ(lines[18], "valeur\ttirages\tPoisson\tGauss\tBinomiale");
        // Each tally row has five cells, so four tabs: the binomial column is added to every row,
        // not only to the header.
        for (std::size_t i = 19; i < lines.size(); ++i)
            EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 4) << lines[i];
    }
}

// The text report's layout with --values and --tally, checked line by line: boxes, seed, fit line,
// then each table after a caption naming the run.
TEST(CliReport, LinesInOrder) {
    cli::Options options;
    options.lambda = 49;
    options.n = 20;
    options.seed = 123456789U;
    options.values = true;
    options.tally = true;
    const std::vector<std::string> lines =
        SplitLines(cli::RunAndReport(options, present::FrenchStyle()));
    // TheRunData() is the shared state that RunAndReport has just filled. It is read only after
    // that call, or it would hold another run.
    const RunSummary& s = TheRunData().Summary;
    // The tally has one row for each value from PlotLow to PlotHigh inclusive. For example, 30 to
    // 70 gives 41 rows.
    const std::size_t tallyRows = static_cast<std::size_t>(s.PlotHigh - s.PlotLow + 1);
    // The sum is 14 box lines, SeedShown, the fit line, the values' caption, the header plus 20
    // values (21), the tally's caption and header, then the tally rows.
    ASSERT_EQ(lines.size(), 14 + 1 + 1 + 1 + 21 + 1 + 1 + tallyRows);

    std::size_t at = 0;
    for (const present::Box box : present::kAllBoxes) {
        // Each box line is the box's object name, its form label and its text, joined by tabs, in
        // kAllBoxes order.
        const std::string prefix =
            present::ObjectName(box) + "\t" + std::string(present::form::LabelText(box)) + "\t";
        EXPECT_TRUE(lines[at].starts_with(prefix)) << lines[at];
        ++at;
    }
    // In this report the Edit14 box's text is a single space.
    EXPECT_EQ(lines[13], "Edit14\tDurée du tracé\t ");
    EXPECT_EQ(lines[1].find('.'), std::string::npos) << lines[1];  // the French mean
    EXPECT_EQ(lines[at++], "SeedShown\tgraine du tirage\t123456789");
    EXPECT_TRUE(lines[at++].starts_with("Poisson : χ² "));
    // Each copy names its run first, as the charts' pictures do.
    EXPECT_EQ(lines[at++], "λ = 49 ; N = 20 ; graine 123456789");
    EXPECT_EQ(lines[at++], "tirage\tvaleur");
    // Draw 1 is read from SampleList[1], so the table's numbering and the sample list both start
    // at 1.
    EXPECT_EQ(lines[at], "1\t" + std::to_string(TheRunData().SampleList[1]));
    // Skips the 20 value rows and lands on the tally's caption.
    at += 20;
    EXPECT_EQ(lines[at++], "λ = 49 ; N = 20 ; graine 123456789");
    EXPECT_EQ(lines[at++], "valeur\ttirages\tPoisson\tGauss");
    // The first tally row is the lowest plotted value, PlotLow.
    EXPECT_TRUE(lines[at].starts_with(std::to_string(s.PlotLow) + "\t"));
}

// --class writes a row a pupil, as --class with --pupil writes that pupil's
// own run: the same seed, mean and interval.
TEST(CliReport, AClassAndItsPupils) {
    // No seed is set: a class run takes each pupil's seed from PupilSeed with the class code and
    // the pupil's number. The parser refuses --seed together with --class.
    cli::Options options;
    options.lambda = 4;
    options.n = 20;
    options.classCode = "ABC";
    options.classPupils = 5;
    const std::vector<std::string> lines =
        SplitLines(cli::ClassAndReport(options, present::FrenchStyle()));
    // The title, the column header, one row for each of the 5 pupils, then three closing lines.
    // The last of these ends with the exact coverage.
    ASSERT_EQ(lines.size(), 1 + 1 + 5 + 3U);
    EXPECT_EQ(lines[0], "Classe ABC : λ = 4 ; N = 20 ; 5 élèves");
    EXPECT_EQ(lines[1], "élève\tgraine\tmoyenne\tIC bas\tIC haut\tcontient λ");
    EXPECT_TRUE(lines[8].ends_with("couverture exacte 0,9561")) << lines[8];
    for (std::int32_t pupil = 1; pupil <= 5; ++pupil) {
        SCOPED_TRACE(pupil);
        const std::vector<std::string> row =
            Split(lines[1 + static_cast<std::size_t>(pupil)], '\t');
        ASSERT_EQ(row.size(), 6U);
        // A row's seed column must be PupilSeed("ABC", pupil), the seed the pupil's own run uses.
        EXPECT_EQ(row[1], std::to_string(PupilSeed("ABC", pupil)));
        // The pupil's own report uses the same λ, N and class, with only pupil set. Its seed, mean
        // and interval text must repeat the class row's cells exactly.
        cli::Options own = options;
        own.pupil = pupil;
        const std::string report = cli::RunAndReport(own, present::FrenchStyle());
        EXPECT_NE(report.find("SeedShown\tgraine du tirage\t" + row[1] + "\n"), std::string::npos);
        EXPECT_NE(report.find("Edit2\tmoyenne experimentale\t" + row[2] + "\n"), std::string::npos)
            << report;
        // The pupil's report names the class and the pupil, then the mean and the 95 % interval of
        // λ, in the same number style as the class table.
        EXPECT_NE(report.find("classe ABC, élève " + row[0] + "\nMoyenne " + row[2] +
                              " ; IC 95 % de λ [" + row[3] + " ; " + row[4] + "]\n"),
                  std::string::npos)
            << report;
    }
}

// --urn ends the report with the urn of the run: its caption, figures and
// sentence, then one row a value of the urn, 23..80 at mean 49.
TEST(CliReport, UrnLast) {
    // The parse is tested first, then the parsed options, with a fixed seed, are the ones
    // reported.
    const Parsed p = cli::ParseArguments(Arguments({"--lambda", "49", "--n", "20", "--urn"}));
    ASSERT_EQ(p.kind, Parsed::Kind::Run) << p.error;
    ASSERT_TRUE(p.options.urn);
    EXPECT_EQ(cli::ParseArguments(Arguments({"--urn=oui"})).error,
              "--urn : ne prend pas de valeur");
    cli::Options options = p.options;
    options.seed = 123456789U;
    const std::vector<std::string> lines =
        SplitLines(cli::RunAndReport(options, present::FrenchStyle()));
    // The urn's table is found by its header. It must come last, so everything from the header to
    // the end belongs to it.
    const auto header = std::find(lines.begin(), lines.end(), "valeur\tcases\t64000·P");
    ASSERT_NE(header, lines.end());
    // The header plus one row for each value from 23 to 80: 80 − 23 + 1 = 58 rows.
    EXPECT_EQ(lines.end() - header, 1 + (80 - 23 + 1));
    // With no --values or --tally, the urn's caption comes right after the fit line: 14 box lines,
    // SeedShown at 14 and the fit line at 15.
    EXPECT_EQ(lines[16], "λ = 49 ; N = 20 ; graine 123456789");
    EXPECT_TRUE(lines[17].starts_with("Cases remplies : m = ")) << lines[17];
    EXPECT_TRUE(header[1].starts_with("23\t")) << header[1];
    // The row for 80 is the last, with 1 in its second cell and a third cell starting with "0,".
    EXPECT_TRUE(lines.back().starts_with("80\t1\t0,")) << lines.back();
}

#ifdef VELMARINE_JSON_PARSER
namespace {

// The object --format json writes, read by Qt's parser; empty, with the
// parser's complaint in error, when the text is not one JSON object.
QJsonObject ParseJson(const std::string& text, std::string& error) {
    // Value-initialised so that error reads NoError unless fromJson reports one.
    QJsonParseError e{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &e);
    if (e.error != QJsonParseError::NoError) {
        // Qt's message plus the byte offset where parsing stopped.
        error = e.errorString().toStdString() + " at " + std::to_string(e.offset);
        return {};
    }
    // Valid JSON that is not an object, such as an array, sets the error. object() then gives an
    // empty object.
    if (!document.isObject()) error = "not an object";
    return document.object();
}

// QJsonValue::toString gives an empty string for a missing key or a value that is not a string. A
// number therefore reads back as "" and would not match the text report.
std::string Text(const QJsonValue& value) { return value.toString().toStdString(); }

// A table's header and rows written back as its copy holds them.
std::string TableText(const QJsonObject& table) {
    // Rebuilds the header and rows as tab-separated lines. For example, header
    // ["valeur","tirages"] and row ["0","3"] give "valeur\ttirages\n0\t3\n". A missing header
    // still writes an empty line.
    std::string text;
    const auto line = [&text](const QJsonArray& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0) text += '\t';
            text += Text(cells[i]);
        }
        text += '\n';
    };
    line(table["header"].toArray());
    for (const QJsonValue& row : table["rows"].toArray()) line(row.toArray());
    return text;
}

// The text report written back from the JSON one, each part found by its
// name: equal to the text report only if every box, line and row is there.
std::string TextFromJson(const QJsonObject& report) {
    // The parts are rebuilt in the text report's order, each found by key, so the order of keys in
    // the JSON does not matter. A missing box still writes "name\t\t\n", which cannot equal the
    // text.
    std::string text;
    const QJsonObject boxes = report["boxes"].toObject();
    std::vector<std::string> names;
    for (const present::Box box : present::kAllBoxes) names.push_back(present::ObjectName(box));
    // SeedShown follows the form boxes, as in the text. The JSON's BinomialN box has no text line,
    // so it is not written here.
    names.push_back(present::form::kSeedShown.name);
    for (const std::string& name : names) {
        const QJsonObject box = boxes[QString::fromStdString(name)].toObject();
        text += name + "\t" + Text(box["label"]) + "\t" + Text(box["text"]) + "\n";
    }
    const QJsonObject lines = report["lines"].toObject();
    // Each report line is written only when its key is there, in the order fit, estimate,
    // binomial.
    for (const char* name : {present::kFitLine, present::kEstimateLine, present::kBinomialLine})
        if (lines.contains(QLatin1String(name))) text += Text(lines[QLatin1String(name)]) + "\n";
    // Each table is written after its caption, and only when the report holds it.
    for (const char* part : {"values", "tally"}) {
        if (!report.contains(QLatin1String(part))) continue;
        const QJsonObject data = report[QLatin1String(part)].toObject();
        text += Text(data["caption"]) + "\n" + TableText(data);
    }
    if (report.contains(QLatin1String("urn"))) {
        const QJsonObject urn = report["urn"].toObject();
        // The urn's caption line is left out when it is empty, so the JSON may hold an empty
        // caption that the text omits.
        if (!Text(urn["caption"]).empty()) text += Text(urn["caption"]) + "\n";
        for (const QJsonValue& figure : urn["figures"].toArray()) text += Text(figure) + "\n";
        text += Text(urn["why"]) + "\n" + TableText(urn);
    }
    if (report.contains(QLatin1String("process"))) {
        const QJsonObject process = report["process"].toObject();
        text += Text(process["caption"]) + "\n" + Text(process["settings"]) + "\n";
        // An empty note writes no line, as in the text.
        if (!Text(process["note"]).empty()) text += Text(process["note"]) + "\n";
        text += TableText(process["arrivals"].toObject());
        text += Text(process["colouredLine"]) + "\n" + Text(process["restLine"]) + "\n";
        const QJsonObject windows = process["windows"].toObject();
        // The windows' and the gaps' tables are each followed by their own fit line, and the gaps'
        // by a mean line too.
        text += TableText(windows) + Text(windows["fitLine"]) + "\n";
        const QJsonObject gaps = process["gaps"].toObject();
        text += TableText(gaps) + Text(gaps["fitLine"]) + "\n" + Text(gaps["meanLine"]) + "\n";
    }
    return text;
}

}  // namespace

// --format json holds the text report's every part by name, on one line, for
// runs and loaded data, in the C style and the French one: written back from
// the parsed object it is the text report, and it holds nothing else.
TEST(CliReport, JsonHoldsTheTextReportByName) {
    struct Row {
        const char* what;
        std::int32_t lambda, n;
        std::uint32_t seed;
        std::optional<std::int64_t> binomial;
        bool values, tally, urn;
        const char* data;  // a classic set's id or counts to load, else null
        bool process;
    };
    const Row rows[] = {
        {"the default run", 49, 1000, 123456789U, std::nullopt, true, true, false, nullptr, false},
        {"binomial raised to λ, urn", 4, 50, 7U, 2, false, true, true, nullptr, false},
        {"largest mean, every part", 50000, 5000, 2026U, 1000000000, true, true, true, nullptr,
         true},
        {"smallest mean and N, seed 0", 1, 2, 0U, std::nullopt, false, false, true, nullptr, true},
        {"horse kicks", 0, 0, 0U, std::nullopt, true, false, false, "chevaux", true},
        {"a typed list", 0, 0, 0U, std::nullopt, true, true, false, "3\n0\n1\n1\n2\n5\n", true},
        {"the process alone", 4, 300, 99U, std::nullopt, false, false, false, nullptr, true},
    };
    for (const Row& r : rows) {
        // Every row is checked in both number styles, so the JSON strings must follow the chosen
        // style's decimal mark.
        for (const present::NumberStyle& style : {present::CStyle(), present::FrenchStyle()}) {
            SCOPED_TRACE(std::string(r.what) + " " + style.decimal);
            cli::Options options;
            options.lambda = r.lambda;
            options.n = r.n;
            options.seed = r.seed;
            options.binomial = r.binomial;
            options.values = r.values;
            options.tally = r.tally;
            options.urn = r.urn;
            options.process = r.process;
            // The process window and thinning are fixed for all rows. They matter only where
            // process is set.
            options.processQuarters = 2;
            options.processThin = 0.3;
            // The run state is shared and overwritten on each pass, which is why both reports
            // below are made from the same run before the next pass.
            RunData& run = TheRunData();
            present::RunResult result;
            if (r.data) {
                // The data field is tried as a classic set's id first, then parsed as typed
                // counts. Only one of the two results is used, and the test fails if neither gives
                // a sample.
                const present::ClassicSet* set = present::ClassicSetById(r.data);
                present::DataParse parsed = present::ParseDataInput(r.data);
                ASSERT_TRUE(set || parsed.sample) << parsed.error;
                result =
                    present::LoadOnce(set ? present::SampleOf(*set) : *parsed.sample, style, run);
            } else {
                present::RunRequest request;
                request.lambda = r.lambda;
                request.n = r.n;
                request.seed = r.seed;
                request.style = style;
                result = present::RunOnce(request, run);
            }
            // The text and the JSON come from the same result and run state, with only the format
            // changed between them.
            const std::string text = cli::Report(result, run, options, style);
            options.format = cli::Format::Json;
            const std::string json = cli::Report(result, run, options, style);
            // Exactly one newline, at the very end, so the JSON is written on one line.
            EXPECT_EQ(json.find('\n'), json.size() - 1);
            std::string error;
            const QJsonObject report = ParseJson(json, error);
            ASSERT_EQ(error, "") << json.substr(0, 200);
            EXPECT_EQ(TextFromJson(report), text);

            // Nothing but the parts that apply, each box once.
            QStringList keys = {"loaded", "lambda", "n", "seed", "boxes", "lines"};
            if (r.values) keys << "values";
            // Loaded data always brings its tally, as in the horse-kicks row where tally is false.
            if (r.tally || r.data) keys << "tally";
            if (r.urn) keys << "urn";
            if (r.process) keys << "process";
            keys.sort();
            EXPECT_EQ(report.keys(), keys);
            const QJsonObject boxes = report["boxes"].toObject();
            // The form's boxes, SeedShown, and BinomialN only when a binomial n is given.
            EXPECT_EQ(boxes.size(), present::kBoxCount + 1 + (r.binomial ? 1 : 0));
            // The fit line always, the estimate line for loaded data, and the binomial line with
            // --binomial.
            EXPECT_EQ(report["lines"].toObject().size(),
                      1 + (r.data ? 1 : 0) + (r.binomial ? 1 : 0));
            if (r.binomial) {
                // BinomialN shows the larger of the asked n and λ. For example, 2 with λ = 4 shows
                // "4", and 1000000000 with λ = 50000 stays 1000000000.
                EXPECT_EQ(Text(boxes["BinomialN"].toObject()["text"]),
                          std::to_string(std::max<std::int64_t>(*r.binomial, r.lambda)));
            }
            EXPECT_EQ(report["loaded"].toBool(), r.data != nullptr);
            // n is the size of the run or of the loaded sample (result.n), not the row's n, which
            // is 0 for data.
            EXPECT_EQ(report["n"].toInteger(), result.n);
            if (r.data) {
                // Loaded data has no λ or seed, so these keys are null rather than absent.
                EXPECT_TRUE(report["lambda"].isNull());
                EXPECT_TRUE(report["seed"].isNull());
            } else {
                EXPECT_EQ(report["lambda"].toInteger(), r.lambda);
                EXPECT_EQ(report["seed"].toInteger(), r.seed);
            }
        }
    }
}
#endif

#ifdef VELMARINE_RUN_PROGRAM
namespace {

// A report without its Edit3 line: a measured duration, the one line two
// runs of a seed do not share.
std::string WithoutEdit3(std::string text) {
    // Erases from "Edit3\t" up to its newline but keeps that newline, so an empty line is left in
    // its place on both sides of a comparison. With no newline after it, the count exceeds the
    // string and erase stops at the end.
    const std::size_t at = text.find("Edit3\t");
    return at == std::string::npos ? text : text.erase(at, text.find('\n', at) - at);
}

// What the program prints for these arguments (through the shell), Edit3 aside.
std::string ReportWithoutEdit3(const std::string& arguments, const std::string& out) {
    // The program's path is quoted but the arguments are not, so the shell reads them. Callers put
    // single quotes around links that hold '&' or '#'.
    const std::string command =
        std::string("'") + VELMARINE_RUN_PROGRAM + "' " + arguments + " >'" + out + "'";
    // Every call must succeed: a non-zero status fails the test and names the arguments.
    EXPECT_EQ(std::system(command.c_str()), 0) << arguments;
    std::ifstream in(out);
    return WithoutEdit3(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace

// The program itself: streams and exit statuses.
TEST(CliProgram, StreamsAndStatuses) {
    struct Row {
        const char* arguments;
        int status;
        // out means stdout is not empty. err means stderr holds exactly one line.
        bool out, err;  // something on stdout, one line on stderr
    };
    // The statuses used here: 0 for a run, help or version, and 2 for any argument error and for a
    // data file that cannot be read or is empty. The last row empties standard input by
    // redirecting /dev/null.
    const Row rows[] = {
        {"--lambda 49 --n 100 --seed 5", 0, true, false},
        {"--help", 0, true, false},
        {"--version", 0, true, false},
        {"--lambda 49", 2, false, true},
        {"--lambda 49 --n 100 --seed 4294967296", 2, false, true},
        {"--lambda x --n 100", 2, false, true},
        {"--frobnicate", 2, false, true},
        {"--data-set chevaux --tally", 0, true, false},
        {"--data /nonexistent/counts.txt", 2, false, true},
        {"--data - </dev/null", 2, false, true},
    };
    const std::string out = ::testing::TempDir() + "cli_out.txt";
    const std::string err = ::testing::TempDir() + "cli_err.txt";
    const auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.arguments);
        const std::string command = std::string("'") + VELMARINE_RUN_PROGRAM + "' " + r.arguments +
                                    " >'" + out + "' 2>'" + err + "'";
        // std::system returns a wait status, so WIFEXITED checks for a normal exit before
        // WEXITSTATUS is read.
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), r.status);
        EXPECT_EQ(!read(out).empty(), r.out);
        const std::string errors = read(err);
        EXPECT_EQ(SplitLines(errors).size(), r.err ? 1U : 0U) << errors;
        if (r.err) {
            // Every error line starts with the program's name.
            EXPECT_TRUE(errors.starts_with("velmarine-run: ")) << errors;
        }
    }
    // Output that cannot be written is a failure, not a success.
    const std::string full = std::string("'") + VELMARINE_RUN_PROGRAM +
                             "' --lambda 49 --n 100 >/dev/full 2>'" + err + "'";
    // /dev/full refuses every write, so the report cannot be written. The status must then be 1,
    // apart from usage errors.
    const int raw = std::system(full.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
}

// A page's link gives the run it describes, its figures those of the same
// options; an option beside it wins; bad parameters are left out.
TEST(CliProgram, RunsAPagesLink) {
    const std::string out = ::testing::TempDir() + "cli_link.txt";
    const auto run = [&out](const std::string& arguments) {
        return ReportWithoutEdit3(arguments, out);
    };
    // The reference report. Each link below must give exactly this report, without its Edit3 line.
    const std::string plain = run("--lambda 12 --n 300 --seed 77 --tally");
    EXPECT_EQ(
        run("--link 'https://example.org/velmarine/index.html#lambda=12&n=300&graine=77' --tally"),
        plain);
    // A query string before the parameters and page-only keys such as trace are left out of the
    // run.
    EXPECT_EQ(run("--tally --link 'index.html?lang=fr&lambda=12&n=300&graine=77&trace=oui'"),
              plain);
    // Percent-escaped digits are read after unescaping. The later n and lambda, which are bad, are
    // dropped, so the earlier good ones stand.
    EXPECT_EQ(run("--link '#lambda=%31%32&n=300&graine=77&n=1e9&lambda=<b>' --tally"), plain);
    // An explicit --lambda wins over the link's λ, even when it comes after the link.
    EXPECT_EQ(run("--link '#lambda=5&n=300&graine=77' --lambda 12 --tally"), plain);
    // The form's initial λ and N where the link names neither.
    EXPECT_EQ(run("--link '#graine=77'"), run("--lambda 49 --n 1000 --seed 77"));
}

#ifdef VELMARINE_JSON_PARSER
// The program's --format json, run as a user runs it in a French locale:
// one JSON object on standard output that reads back as the text format's
// report of the same arguments (the measured Edit3 aside).
TEST(CliProgram, JsonIsTheTextReport) {
    struct Row {
        const char* input;  // standard input, through printf
        const char* arguments;
    };
    const Row rows[] = {
        {"", "--lambda 49 --n 100 --seed 5 --values --tally --urn"},
        {"", "--lambda 49 --n 100 --seed 5 --process --window 0,25 --thin 0,3 --arrivals 7"},
        {"", "--data-set particules --binomial 20 --process"},
        {"", "--link '#lambda=12&n=300&graine=77' --binomial 40 --tally"},
        {"0;3\\n1;4\\n4;1\\n", "--data - --values"},
    };
    const std::string out = ::testing::TempDir() + "cli_json.txt";
    // printf reads the input as its format, so the "\\n" in the C++ string, a backslash then n,
    // becomes a newline on the program's standard input. The French locale is forced for the run.
    const auto run = [&out](const Row& r, const char* format) {
        const std::string command = std::string("printf '") + r.input +
                                    "' | env LC_ALL=fr_FR.UTF-8 '" + VELMARINE_RUN_PROGRAM + "' " +
                                    r.arguments + format + " >'" + out + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.arguments);
        std::string error;
        // The JSON run and the text run are separate processes, so Edit3, a measured duration, is
        // removed from both sides before comparing.
        const QJsonObject report = ParseJson(run(r, " --format json"), error);
        ASSERT_EQ(error, "");
        const std::string text = run(r, "");
        // A comma in the text shows the French locale was in effect. Without it the comparison
        // could pass in the C style alone.
        EXPECT_NE(text.find(','), std::string::npos) << "the decimal comma";
        EXPECT_EQ(WithoutEdit3(TextFromJson(report)), WithoutEdit3(text));
    }
}
#endif

// A link's loaded data is shown as --data and --data-set show it, and its
// binomial's n as --binomial; data the data panel would refuse is left out,
// the rest of the link applied; --data or --data-set beside the link wins.
TEST(CliProgram, RunsAPagesLinkWithData) {
    const std::string out = ::testing::TempDir() + "cli_link_data.txt";
    const std::string counts = ::testing::TempDir() + "cli_link_data.csv";
    const auto run = [&out](const std::string& arguments) {
        return ReportWithoutEdit3(arguments, out);
    };
    // Writes the counts to a file and runs --data on it. The file is rewritten on every call, and
    // each run reads it at once.
    const auto data = [&](const char* text, const std::string& options) {
        std::ofstream(counts) << text;
        return run("--data '" + counts + "' " + options);
    };
    struct Row {
        const char* link;
        std::string want;
    };
    const std::string horses = run("--data-set chevaux");
    const std::string seeded = run("--lambda 12 --n 300 --seed 77 --tally");
    // The expected reports are computed while the array is built, each from --data or --data-set.
    // For example, "0:109,…" as value:count pairs must match a file of "value;count" lines, and
    // "3,0,1,3,2" matches one value per line.
    const Row rows[] = {
        {"'https://example.org/velmarine/#donnees=chevaux&trace=oui&vue=tableau'", horses},
        {"'#lambda=12&n=300&graine=77&donnees=chevaux'", horses},
        {"'#donnees=0:109,1:65,2:22,3:3,4:1'", data("0;109\n1;65\n2;22\n3;3\n4;1\n", "")},
        {"'#donnees=0%3A109%2C1%3A65%2C2%3A22%2C3%3A3%2C4%3A1'",
         data("0;109\n1;65\n2;22\n3;3\n4;1\n", "")},
        {"'#donnees=3,0,1,3,2' --values", data("3\n0\n1\n3\n2\n", "--values")},
        {"'#donnees=chevaux' --data-set bombes", run("--data-set bombes")},
        {"'#lambda=12&n=300&graine=77&binomiale=100' --tally",
         run("--lambda 12 --n 300 --seed 77 --binomial 100 --tally")},
        {"'#lambda=12&n=300&graine=77&binomiale=100' --binomial 40 --tally",
         run("--lambda 12 --n 300 --seed 77 --binomial 40 --tally")},
        // Refused data: the run of the rest.
        {"'#lambda=12&n=300&graine=77&donnees=chats' --tally", seeded},
        {"'#lambda=12&n=300&graine=77&donnees=0:x,1:2' --tally", seeded},
        {"'#lambda=12&n=300&graine=77&donnees=0:60001' --tally", seeded},
        {"'#lambda=12&n=300&graine=77&donnees=1:2,3' --tally", seeded},
        {"'#lambda=12&n=300&graine=77&donnees=%3Cb%3E1:2' --tally", seeded},
    };
    for (const Row& r : rows) EXPECT_EQ(run(std::string("--link ") + r.link), r.want) << r.link;
    // The data's report, with its estimate line, not a run's.
    EXPECT_NE(horses.find("λ̂ = 0"), std::string::npos) << horses;
    // The report of loaded data does not show a seed box reading 0.
    EXPECT_EQ(horses.find("SeedShown\tgraine du tirage\t0"), std::string::npos) << horses;
}

namespace {

// The standard output of a shell command, and its exit status.
std::pair<std::string, int> Output(const std::string& command) {
    // Reads the command's standard output to its end in 4096-byte blocks. Its standard error is
    // not captured.
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    // -1 stands for a command that could not be started, and also, below, for one that did not
    // exit normally.
    if (!pipe) return {out, -1};
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    const int status = ::pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

// --qr's SVG, drawn by rsvg-convert and read by a real decoder (zbarimg),
// gives the address back byte for byte, from the shortest link to one of
// the longest a page writes; a text too long for a code is refused with one
// line, nothing written, and the usage status.
TEST(CliProgram, QrCodeDecodesToTheAddress) {
    ASSERT_NE(std::string(VELMARINE_RSVG_CONVERT), "") << "rsvg-convert (librsvg2-bin) is missing";
    ASSERT_NE(std::string(VELMARINE_ZBARIMG), "") << "zbarimg (zbar-tools) is missing";
    // Builds a link of at least 2000 bytes. Each step appends "k:(k·7919 mod 1000),", so k = 1
    // gives "1:919," and k = 2 gives "2:838,". The final "0:1" ends it without a trailing comma.
    std::string data = "https://example.org/velmarine/index.html#donnees=";
    for (int k = 0; data.size() < 2000; ++k)
        data += std::to_string(k) + ":" + std::to_string(k * 7919 % 1000) + ",";
    data += "0:1";
    const std::string addresses[] = {
        "#graine=1",
        "file:///home/prof/velmarine/index.html#lambda=49&n=1000&graine=123456789&trace=oui",
        "https://example.org/velmarine/index.html?lang=en#lambda=4&n=20&de=2&a=6&"
        "quantile=0%2C95&vue=tableau&projecteur=oui",
        data,
    };
    const std::string svg = ::testing::TempDir() + "cli_qr.svg";
    const std::string png = ::testing::TempDir() + "cli_qr.png";
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address.substr(0, 80));
        const std::string quoted = "'" + address + "'";
        // The address is single-quoted so that the shell passes '&', '#', '?' and '%' through
        // unchanged. The SVG goes to a file for rsvg-convert.
        ASSERT_EQ(std::system((std::string("'") + VELMARINE_RUN_PROGRAM + "' --qr " + quoted +
                               " >'" + svg + "'")
                                  .c_str()),
                  0);
        // Four pixels a module at the least: the largest code, 185 modules
        // across with its quiet zone, in 740 pixels.
        ASSERT_EQ(std::system((std::string("'") + VELMARINE_RSVG_CONVERT + "' --width 740 -o '" +
                               png + "' '" + svg + "'")
                                  .c_str()),
                  0);
        // All symbologies are disabled, then QR alone is enabled. --raw prints only the decoded
        // data, followed by a newline.
        const auto [decoded, status] =
            Output(std::string("'") + VELMARINE_ZBARIMG +
                   "' --quiet --raw -Sdisable -Sqrcode.enable '" + png + "'");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(decoded, address + "\n");
    }
    const std::string err = ::testing::TempDir() + "cli_qr_err.txt";
    // A text of 2332 bytes, one more than the largest the message allows, must be refused.
    const auto [written, status] = Output(std::string("'") + VELMARINE_RUN_PROGRAM + "' --qr '" +
                                          std::string(2332, 'a') + "' 2>'" + err + "'");
    // The usage status, with nothing on standard output.
    EXPECT_EQ(status, cli::kExitUsage);
    EXPECT_EQ(written, "");
    std::ifstream in(err);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "velmarine-run: --qr : trop long pour un code QR : 2332 octets, au plus 2331\n");
}

// The help and the errors in the message language gettext would choose,
// French without a catalogue for it.
TEST(CliProgram, SpeaksTheMessageLanguage) {
    struct Row {
        const char* environment;
        const char* help;   // the help's start
        const char* error;  // the error for --lambda x
    };
    const Row rows[] = {
        {"LC_ALL=C", "Usage : velmarine-run",
         "velmarine-run: --lambda : « x » n'est pas un nombre"},
        {"LC_ALL=fr_FR.UTF-8", "Usage : velmarine-run", "velmarine-run: --lambda : « x »"},
        {"LANG=en_US.UTF-8", "Usage: velmarine-run",
         "velmarine-run: --lambda: “x” is not a number"},
        {"LC_ALL=fr_FR.UTF-8 LANGUAGE=en", "Usage: velmarine-run", "velmarine-run: --lambda: “x”"},
        {"LANG=it_IT.UTF-8", "Usage : velmarine-run", "velmarine-run: --lambda : « x »"},
        {"LANG=es_ES.UTF-8", "Uso: velmarine-run", "velmarine-run: --lambda: «x» no es un número"},
        {"LANG=de_DE.UTF-8", "Aufruf: velmarine-run",
         "velmarine-run: --lambda: „x“ ist keine Zahl"},
        {"LC_ALL=C LANGUAGE=en", "Usage : velmarine-run", "velmarine-run: --lambda : « x »"},
        // The README's forms: LANGUAGE alone is ignored in the C locale.
        {"LANG=C.UTF-8 LANGUAGE=en", "Usage : velmarine-run", "velmarine-run: --lambda : « x »"},
        {"LANG=C.UTF-8 LC_ALL=en_US.UTF-8", "Usage: velmarine-run", "velmarine-run: --lambda: “x”"},
    };
    const std::string out = ::testing::TempDir() + "cli_language.txt";
    const auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.environment);
        // env -u clears every inherited locale variable, so only the row's settings choose the
        // language.
        const std::string program =
            std::string("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG ") + r.environment +
            " '" + VELMARINE_RUN_PROGRAM + "'";
        // The help must succeed and start in the chosen language.
        ASSERT_EQ(std::system((program + " --help >'" + out + "'").c_str()), 0);
        EXPECT_TRUE(read(out).starts_with(r.help)) << read(out);
        // Only stderr is redirected, so the error line is what gets read. C, and a locale with no
        // catalogue such as Italian, give French. LANGUAGE changes the language only when the
        // locale is not C, and LC_ALL overrides LANG.
        EXPECT_NE(std::system((program + " --lambda x --n 5 2>'" + out + "'").c_str()), 0);
        EXPECT_TRUE(read(out).starts_with(r.error)) << read(out);
    }
}
#endif
