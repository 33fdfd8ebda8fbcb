// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/link.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "present/catalogue.h"
#include "present/class_view.h"
#include "present/data_input.h"
#include "present/run.h"
#include "present_test_support.h"

namespace velmarine::present {
namespace {

// A fragment's pairs, percent-decoded as the page's URLSearchParams gives them.
LinkParameters Decoded(const std::string& fragment) {
    // Each %XX becomes the byte of its two hex digits; any other character is kept as it is.
    const auto decoded = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    LinkParameters pairs;
    for (std::size_t at = 0; at < fragment.size();) {
        // When no '&' follows, find gives npos and min ends the pair at the fragment's end; an
        // empty fragment gives no pairs.
        const std::size_t end = std::min(fragment.find('&', at), fragment.size());
        const std::string pair = fragment.substr(at, end - at);
        const std::size_t equals = pair.find('=');
        pairs.emplace_back(decoded(pair.substr(0, equals)), decoded(pair.substr(equals + 1)));
        // This steps past the '&'; after the last pair, at exceeds the size and the loop ends.
        at = end + 1;
    }
    return pairs;
}

// Each row lists pairs as the page hands them over, with the link they must read as.
TEST(RunLinks, ReadAsTheFormReadsItsInputs) {
    struct Row {
        const char* what;
        LinkParameters parameters;
        RunLink expected;
    };
    // Read from every parameter: "1/4" gives one quarter, "en-GB" is cut to "en", " 0,3 " is
    // trimmed, "oui" and "1" read as true, and the quantile keeps its text with the comma.
    RunLink whole;
    whole.lambda = 49;
    whole.n = 1000;
    whole.seed = 123456789U;
    whole.autoPlot = true;
    whole.animation = 2;
    whole.from = 42;
    whole.to = 56;
    whole.quantile = "0,95";
    whole.binomial = 100;
    whole.data = "0:109,1:65,2:22,3:3,4:1";
    whole.view = "tableau";
    whole.processQuarters = 1;
    whole.processThin = "0,3";
    whole.language = "en";
    whole.projector = true;
    // Values are clamped to each range's ends: λ to 50000, N up to 2 and the animation to 4. Where
    // a name repeats, the later value replaces the earlier one, so "binomiale" "0" followed by the
    // huge value keeps 1'000'000'000.
    RunLink clamped;
    clamped.lambda = 50000;
    clamped.n = 2;
    clamped.animation = 4;
    clamped.from = -1'000'000'000;
    clamped.binomial = 1'000'000'000;
    // A classic set's id and the data view, each kept as its own text.
    RunLink set;
    set.data = "chevaux";
    set.view = "donnees";
    RunLink list;
    list.data = "3,0,1";
    RunLink lambdaOnly;
    lambdaOnly.lambda = 7;
    const Row rows[] = {
        {"every parameter",
         {{"lambda", "49"},
          {"n", "1000"},
          {"graine", "123456789"},
          {"trace", "oui"},
          {"animation", "2"},
          {"de", "42"},
          {"a", "56"},
          {"quantile", "0,95"},
          {"binomiale", "100"},
          {"donnees", "0:109,1:65,2:22,3:3,4:1"},
          {"vue", "tableau"},
          {"fenetre", "1/4"},
          {"couleur", " 0,3 "},
          {"lang", "en-GB"},
          {"projecteur", "1"}},
         whole},
        {"out of range: clamped as the spin boxes clamp",
         {{"lambda", "999999999999999999999"},
          {"n", "1"},
          {"animation", "9"},
          {"de", "-5e99"},
          {"de", "-99999999999"},
          {"binomiale", "0"},
          {"binomiale", "99999999999999"}},
         clamped},
        {"a classic set and a list", {{"donnees", "chevaux"}, {"vue", "donnees"}}, set},
        {"a list", {{"donnees", "3,0,1"}}, list},
        {"unreadable: ignored, the rest applies",
         {{"lambda", "<img src=x onerror=alert(1)>"},
          {"n", "1e9"},
          {"graine", "-1"},
          {"graine", "4294967296"},
          {"trace", "peut-être"},
          {"quantile", "1,5"},
          {"lang", "../fr"},
          {"lang", "it"},
          {"projecteur", "2"},
          {"inconnu", "3"},
          {"binomiale", "<b>"},
          {"vue", "urne<script>"},
          {"vue", "Aide"},
          {"fenetre", "3"},
          {"fenetre", "0,3"},
          {"couleur", "1,5"},
          {"couleur", "-0,1"},
          {"couleur", "NaN"},
          {"lambda", " 7 "}},
         lambdaOnly},
        // Data that the data panel would refuse, or that a link never
        // holds, is ignored as a whole, and the rest of the link applies.
        {"data refused: ignored, the rest applies",
         {{"donnees", "chats"},
          {"donnees", "Chevaux"},
          {"donnees", "../chevaux"},
          {"donnees", "0:109,1:65;2:22"},
          {"donnees", "0:109,1"},
          {"donnees", "0:1:2"},
          {"donnees", "0:x"},
          {"donnees", "0:60001"},
          {"donnees", "60001:1"},
          {"donnees", "0:0"},
          {"donnees", ",,,"},
          {"donnees", "0:109,<img src=x onerror=alert(1)>"},
          {"donnees", "0:109\n1:65"},
          {"donnees", "0:109&lambda=3"},
          {"donnees", "0:109%2C1:65"},
          {"donnees", "1,2," + std::string(2000, '0')},
          {"lambda", "7"}},
         lambdaOnly},
        {"nothing", {}, RunLink{}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(ReadRunLink(r.parameters), r.expected);
    }
}

// Parameters are written in a fixed order and unset ones are left out. A false auto-plot is
// written "non", and the quantile's comma is percent-encoded.
TEST(RunLinks, FragmentReadsBackAsItsRun) {
    RunLink link;
    link.lambda = 49;
    link.n = 1000;
    link.seed = 123456789U;
    link.autoPlot = false;
    link.quantile = "0,95";
    link.language = "fr";
    EXPECT_EQ(RunLinkFragment(link),
              "lambda=49&n=1000&graine=123456789&trace=non&quantile=0%2C95&lang=fr");
    // Every parameter, the data written as it is.
    RunLink whole = link;
    whole.autoPlot = true;
    whole.animation = 3;
    whole.from = -4;
    whole.to = 60;
    whole.binomial = 1000;
    whole.data = "0:109,1:65,2:22,3:3,4:1";
    whole.view = "processus";
    whole.processQuarters = 2;
    whole.processThin = "0.3";
    whole.projector = true;
    // Two quarters are written "fenetre=0,5" and read back as 2. The data's commas and colons are
    // written unencoded.
    const std::string fragment = RunLinkFragment(whole);
    EXPECT_EQ(fragment,
              "lambda=49&n=1000&graine=123456789&trace=oui&animation=3&de=-4&a=60&quantile=0%2C95&"
              "binomiale=1000&donnees=0:109,1:65,2:22,3:3,4:1&vue=processus&fenetre=0,5&"
              "couleur=0.3&lang=fr&projecteur=1");
    // Decoding and then reading gives back the same link, every field included.
    EXPECT_EQ(ReadRunLink(Decoded(fragment)), whole);
    // A link with nothing set has an empty fragment.
    EXPECT_EQ(RunLinkFragment(RunLink{}), "");
    // The page decodes the fragment before reading it; decoded, it gives the run back.
    LinkParameters pairs;
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, const char*>>{{"lambda", "49"},
                                                                    {"n", "1000"},
                                                                    {"graine", "123456789"},
                                                                    {"trace", "non"},
                                                                    {"quantile", "0,95"},
                                                                    {"lang", "fr"}})
        pairs.emplace_back(name, value);
    // Read from plain pairs, the same six values give back the first link, with autoPlot false
    // from "non".
    EXPECT_EQ(ReadRunLink(pairs), link);
}

// Loaded data, in a run data of its own.
std::unique_ptr<RunData> Loaded(const DataSample& sample) {
    // Loads a sample into a fresh RunData of its own, so a reopened link can be compared with the
    // original run.
    auto run = std::make_unique<RunData>();
    LoadSample(*run, sample);
    return run;
}
DataSample Parsed(const std::string& text) {
    DataParse parsed = ParseDataInput(text);
    // A failed parse is reported with its error, and an empty sample lets the row go on.
    EXPECT_TRUE(parsed.sample) << parsed.error;
    return parsed.sample.value_or(DataSample{});
}

// The lesson on screen as its link writes it: a run by its λ, N and seed,
// loaded data by the data, which a link opened gives back figure for figure.
TEST(RunLinks, OfTheLessonOnScreen) {
    RunLink settings;
    settings.lambda = 5;  // the page's boxes, which the run on screen replaces
    settings.seed = 1;
    settings.autoPlot = true;
    settings.from = 2;
    settings.to = 5;
    settings.view = "tableau";
    std::string longList;   // 1500 values, more than a link's 2000 characters as a list
    std::string longTable;  // 900 distinct values, more even as a table
    // Values 10 to 16 come in turn: 1500 = 7 × 214 + 2, so 10 and 11 appear 215 times and the rest
    // 214 times, as the table fragment below shows.
    for (int i = 0; i < 1500; ++i) longList += std::to_string(10 + i % 7) + "\n";
    for (int i = 0; i < 900; ++i) longTable += std::to_string(1000 + i) + ";1\n";
    struct Row {
        const char* what;
        DataSample sample;
        const char* fragment;
        bool dataLeftOut;
    };
    // In the third row, 0 counted 3 and then 2 gives 0:5, and 2 with a count of 0 is dropped. Tab,
    // comma and semicolon all separate a value from its count.
    const Row rows[] = {
        {"a classic set, by its id", SampleOf(*ClassicSetById("chevaux")),
         "trace=oui&de=2&a=5&donnees=chevaux&vue=tableau", false},
        {"the set's counts typed: a table, named as typed data",
         Parsed("0;109\n1;65\n2;22\n3;3\n4;1"),
         "trace=oui&de=2&a=5&donnees=0:109,1:65,2:22,3:3,4:1&vue=tableau", false},
        {"a table's zero counts left out, its repeated values added",
         Parsed("0\t3\n2,0\n5;1\n0;2\n"), "trace=oui&de=2&a=5&donnees=0:5,5:1&vue=tableau", false},
        {"a list, in its order", Parsed("3\n0\n1\n3\n"),
         "trace=oui&de=2&a=5&donnees=3,0,1,3&vue=tableau", false},
        {"a list too long for a link: its table", Parsed(longList),
         "trace=oui&de=2&a=5&donnees=10:215,11:215,12:214,13:214,14:214,15:214,16:214&vue=tableau",
         false},
        {"a table too long: the settings alone", Parsed(longTable),
         "trace=oui&de=2&a=5&vue=tableau", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto run = Loaded(r.sample);
        // With loaded data, the link writes the settings and the data but none of the settings' λ,
        // N or seed, so lambda 5 and seed 1 never appear.
        const ShownLink shown = LinkOfShownRun(settings, *run);
        EXPECT_EQ(shown.fragment, r.fragment);
        EXPECT_EQ(shown.dataLeftOut, r.dataLeftOut);
        // The fragment stays within kLinkLongest even when the data is dropped; only the settings
        // remain then.
        EXPECT_LE(shown.fragment.size(), kLinkLongest);
        if (r.dataLeftOut) continue;
        // Opened, the link's data loads as the data on screen.
        const RunLink read = ReadRunLink(Decoded(shown.fragment));
        ASSERT_TRUE(read.data);
        // Written again, the read link gives the same fragment.
        EXPECT_EQ(RunLinkFragment(read), shown.fragment);
        // The link's data text turns back into a sample, which is loaded as a second run to
        // compare N, name and histogram.
        const std::optional<DataSample> again = LinkDataSample(*read.data);
        ASSERT_TRUE(again);
        const auto reopened = Loaded(*again);
        EXPECT_EQ(reopened->Summary.N, run->Summary.N);
        EXPECT_EQ(reopened->Summary.Name, run->Summary.Name);
        EXPECT_TRUE(reopened->Histogram == run->Histogram);
        // The reopened data is a list only if the fragment wrote a list, with no ':'. The long
        // list, written as its table, reopens as a table.
        const bool listed = run->Summary.From == RunSummary::Source::List &&
                            shown.fragment.find(':') == std::string::npos;
        EXPECT_EQ(reopened->Summary.From,
                  listed ? RunSummary::Source::List : RunSummary::Source::Table);
        if (listed) {
            EXPECT_TRUE(reopened->SampleList == run->SampleList);
        }
    }
    // A run: its own λ, N and seed, never the data.
    const test::SeededRun drawn(49, 1000, 123456789U);
    settings.data = "chevaux";
    EXPECT_EQ(LinkOfShownRun(settings, *drawn.data).fragment,
              "lambda=49&n=1000&graine=123456789&trace=oui&de=2&a=5&vue=tableau");
    // Before any run, no link.
    EXPECT_EQ(LinkOfShownRun(settings, *std::make_unique<RunData>()).fragment, "");
    EXPECT_EQ(LinkTooLongText(),
              "les données sont trop longues pour tenir dans un lien (2000 caractères au plus)");
}

// A class link opens a pupil's run with the pupil's seed, and reads back.
TEST(ClassLinks, APupilsLinkGivesTheirSeed) {
    // The class code is upper-cased, and the pupil's seed replaces the link's "graine=1".
    const RunLink link = ReadRunLink(
        {{"classe", "abc"}, {"eleve", "7"}, {"lambda", "4"}, {"n", "20"}, {"graine", "1"}});
    EXPECT_EQ(link.classCode, "ABC");
    EXPECT_EQ(link.pupil, 7);
    EXPECT_EQ(link.seed, PupilSeed("ABC", 7));
    RunLink teacher;
    teacher.lambda = 4;
    teacher.n = 20;
    teacher.classCode = "ABC";
    teacher.pupils = 30;
    teacher.interval = "wald";
    teacher.view = "classe";
    // A teacher's link writes vue before classe, then eleves and intervalle, and reads back as
    // itself.
    const std::string fragment = RunLinkFragment(teacher);
    EXPECT_EQ(fragment, "lambda=4&n=20&vue=classe&classe=ABC&eleves=30&intervalle=wald");
    EXPECT_EQ(ReadRunLink(Decoded(fragment)), teacher);
    // Each class parameter here is refused: a code with '-', pupil 0, 1001 pupils and an unknown
    // interval. The result is an empty link.
    const RunLink refused =
        ReadRunLink({{"classe", "A-B"}, {"eleve", "0"}, {"eleves", "1001"}, {"intervalle", "x"}});
    EXPECT_EQ(refused, RunLink{});
}

}  // namespace
}  // namespace velmarine::present
