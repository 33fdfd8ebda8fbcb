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

#include "cli/options.h"
#include "cli/report.h"
#include "present/form.h"
#include "present/names.h"

using namespace velmarine;
using velmarine::cli::Parsed;

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string_view> Arguments(std::initializer_list<const char*> list) {
    return std::vector<std::string_view>(list.begin(), list.end());
}

}  // namespace

TEST(CliArguments, Errors) {
    struct Row {
        std::initializer_list<const char*> arguments;
        const char* error;
    };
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
        // An error before --help is still an error.
        {{"--lambda", "0", "--help"},
         "--lambda : 0 est hors limites ; un entier de 1 à 50000 est attendu"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.error);
        const Parsed p = cli::ParseArguments(Arguments(r.arguments));
        EXPECT_EQ(p.kind, Parsed::Kind::Error);
        EXPECT_EQ(p.error, r.error);
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
}

TEST(CliArguments, Runs) {
    struct Row {
        std::initializer_list<const char*> arguments;
        Parsed::Kind kind;
        std::int32_t lambda, n;
        std::optional<std::uint32_t> seed;
        bool values, tally;
    };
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
        SCOPED_TRACE(*r.arguments.begin());
        const Parsed p = cli::ParseArguments(Arguments(r.arguments));
        ASSERT_EQ(p.kind, r.kind) << p.error;
        if (r.kind != Parsed::Kind::Run) continue;
        EXPECT_EQ(p.options.lambda, r.lambda);
        EXPECT_EQ(p.options.n, r.n);
        EXPECT_EQ(p.options.seed, r.seed);
        EXPECT_EQ(p.options.values, r.values);
        EXPECT_EQ(p.options.tally, r.tally);
        EXPECT_FALSE(p.options.binomial);
    }
    const Parsed b =
        cli::ParseArguments(Arguments({"--lambda", "4", "--n", "9", "--binomial", "2"}));
    ASSERT_EQ(b.kind, Parsed::Kind::Run) << b.error;
    EXPECT_EQ(b.options.binomial, 2);
}

// --binomial: its line after the fit line, its column at the end of the
// tally's rows; a value below λ is raised to λ, as the window's box raises it.
TEST(CliReport, BinomialLineAndColumn) {
    struct Row {
        std::int64_t binomial;
        const char* line;
    };
    for (const Row& r : {Row{100, "B(100 ; 0,04) : écart total 0,01024 (borne 0,03927)"},
                         Row{2, "B(4 ; 1) : écart total 0,8046 (borne 0,9817)"}}) {
        cli::Options options;
        options.lambda = 4;
        options.n = 50;
        options.seed = 7U;
        options.tally = true;
        options.binomial = r.binomial;
        const std::vector<std::string> lines =
            SplitLines(cli::RunAndReport(options, present::FrenchStyle()));
        ASSERT_GE(lines.size(), 20U);
        EXPECT_TRUE(lines[15].starts_with("Poisson : χ² ")) << lines[15];
        EXPECT_EQ(lines[16], r.line);
        EXPECT_EQ(lines[18], "valeur\ttirages\tPoisson\tGauss\tBinomiale");
        for (std::size_t i = 19; i < lines.size(); ++i)
            EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 4) << lines[i];
    }
}

TEST(CliReport, LinesInOrder) {
    cli::Options options;
    options.lambda = 49;
    options.n = 20;
    options.seed = 123456789U;
    options.values = true;
    options.tally = true;
    const std::vector<std::string> lines =
        SplitLines(cli::RunAndReport(options, present::FrenchStyle()));
    const RunSummary& s = TheRunData().Summary;
    const std::size_t tallyRows = static_cast<std::size_t>(s.PlotHigh - s.PlotLow + 1);
    ASSERT_EQ(lines.size(), 14 + 1 + 1 + 1 + 21 + 1 + 1 + tallyRows);

    std::size_t at = 0;
    for (const present::Box box : present::kAllBoxes) {
        const std::string prefix =
            present::ObjectName(box) + "\t" + std::string(present::form::LabelText(box)) + "\t";
        EXPECT_TRUE(lines[at].starts_with(prefix)) << lines[at];
        ++at;
    }
    EXPECT_EQ(lines[13], "Edit14\tDurée du tracé\t ");
    EXPECT_EQ(lines[1].find('.'), std::string::npos) << lines[1];  // the French mean
    EXPECT_EQ(lines[at++], "SeedShown\tgraine du tirage\t123456789");
    EXPECT_TRUE(lines[at++].starts_with("Poisson : χ² "));
    // Each copy names its run first, as the charts' pictures do.
    EXPECT_EQ(lines[at++], "λ = 49 ; N = 20 ; graine 123456789");
    EXPECT_EQ(lines[at++], "tirage\tvaleur");
    EXPECT_EQ(lines[at], "1\t" + std::to_string(TheRunData().SampleList[1]));
    at += 20;
    EXPECT_EQ(lines[at++], "λ = 49 ; N = 20 ; graine 123456789");
    EXPECT_EQ(lines[at++], "valeur\ttirages\tPoisson\tGauss");
    EXPECT_TRUE(lines[at].starts_with(std::to_string(s.PlotLow) + "\t"));
}

// --urn ends the report with the urn of the run: its caption, figures and
// sentence, then one row a value of the urn, 23..80 at mean 49.
TEST(CliReport, UrnLast) {
    const Parsed p = cli::ParseArguments(Arguments({"--lambda", "49", "--n", "20", "--urn"}));
    ASSERT_EQ(p.kind, Parsed::Kind::Run) << p.error;
    ASSERT_TRUE(p.options.urn);
    EXPECT_EQ(cli::ParseArguments(Arguments({"--urn=oui"})).error,
              "--urn : ne prend pas de valeur");
    cli::Options options = p.options;
    options.seed = 123456789U;
    const std::vector<std::string> lines =
        SplitLines(cli::RunAndReport(options, present::FrenchStyle()));
    const auto header = std::find(lines.begin(), lines.end(), "valeur\tcases\t64000·P");
    ASSERT_NE(header, lines.end());
    EXPECT_EQ(lines.end() - header, 1 + (80 - 23 + 1));
    EXPECT_EQ(lines[16], "λ = 49 ; N = 20 ; graine 123456789");
    EXPECT_TRUE(lines[17].starts_with("Cases remplies : m = ")) << lines[17];
    EXPECT_TRUE(header[1].starts_with("23\t")) << header[1];
    EXPECT_TRUE(lines.back().starts_with("80\t1\t0,")) << lines.back();
}

#ifdef VELMARINE_RUN_PROGRAM
// The program itself: streams and exit statuses.
TEST(CliProgram, StreamsAndStatuses) {
    struct Row {
        const char* arguments;
        int status;
        bool out, err;  // something on stdout, one line on stderr
    };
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
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), r.status);
        EXPECT_EQ(!read(out).empty(), r.out);
        const std::string errors = read(err);
        EXPECT_EQ(SplitLines(errors).size(), r.err ? 1U : 0U) << errors;
        if (r.err) {
            EXPECT_TRUE(errors.starts_with("velmarine-run: ")) << errors;
        }
    }
    // Output that cannot be written is a failure, not a success.
    const std::string full = std::string("'") + VELMARINE_RUN_PROGRAM +
                             "' --lambda 49 --n 100 >/dev/full 2>'" + err + "'";
    const int raw = std::system(full.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
}

// A page's link gives the run it describes, its figures those of the same
// options; an option beside it wins; bad parameters are left out.
TEST(CliProgram, RunsAPagesLink) {
    const std::string out = ::testing::TempDir() + "cli_link.txt";
    const auto run = [&out](const std::string& arguments) {
        const std::string command =
            std::string("'") + VELMARINE_RUN_PROGRAM + "' " + arguments + " >'" + out + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << arguments;
        std::ifstream in(out);
        std::string text(std::istreambuf_iterator<char>(in), {});
        // Edit3 is a measured duration, the one line two runs of a seed do not share.
        const std::size_t at = text.find("Edit3\t");
        return at == std::string::npos ? text : text.erase(at, text.find('\n', at) - at);
    };
    const std::string plain = run("--lambda 12 --n 300 --seed 77 --tally");
    EXPECT_EQ(
        run("--link 'https://example.org/velmarine/index.html#lambda=12&n=300&graine=77' --tally"),
        plain);
    EXPECT_EQ(run("--tally --link 'index.html?lang=fr&lambda=12&n=300&graine=77&trace=oui'"),
              plain);
    EXPECT_EQ(run("--link '#lambda=%31%32&n=300&graine=77&n=1e9&lambda=<b>' --tally"), plain);
    EXPECT_EQ(run("--link '#lambda=5&n=300&graine=77' --lambda 12 --tally"), plain);
    // The form's initial λ and N where the link names neither.
    EXPECT_EQ(run("--link '#graine=77'"), run("--lambda 49 --n 1000 --seed 77"));
}

// A link's loaded data is shown as --data and --data-set show it, and its
// binomial's n as --binomial; data the data panel would refuse is left out,
// the rest of the link applied; --data or --data-set beside the link wins.
TEST(CliProgram, RunsAPagesLinkWithData) {
    const std::string out = ::testing::TempDir() + "cli_link_data.txt";
    const std::string counts = ::testing::TempDir() + "cli_link_data.csv";
    const auto run = [&out](const std::string& arguments) {
        const std::string command =
            std::string("'") + VELMARINE_RUN_PROGRAM + "' " + arguments + " >'" + out + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << arguments;
        std::ifstream in(out);
        std::string text(std::istreambuf_iterator<char>(in), {});
        const std::size_t at = text.find("Edit3\t");
        return at == std::string::npos ? text : text.erase(at, text.find('\n', at) - at);
    };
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
    EXPECT_EQ(horses.find("SeedShown\tgraine du tirage\t0"), std::string::npos) << horses;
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
        {"LANG=de_DE.UTF-8", "Usage : velmarine-run", "velmarine-run: --lambda : « x »"},
        {"LC_ALL=C LANGUAGE=en", "Usage : velmarine-run", "velmarine-run: --lambda : « x »"},
    };
    const std::string out = ::testing::TempDir() + "cli_language.txt";
    const auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.environment);
        const std::string program =
            std::string("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG ") + r.environment +
            " '" + VELMARINE_RUN_PROGRAM + "'";
        ASSERT_EQ(std::system((program + " --help >'" + out + "'").c_str()), 0);
        EXPECT_TRUE(read(out).starts_with(r.help)) << read(out);
        EXPECT_NE(std::system((program + " --lambda x --n 5 2>'" + out + "'").c_str()), 0);
        EXPECT_TRUE(read(out).starts_with(r.error)) << read(out);
    }
}
#endif
