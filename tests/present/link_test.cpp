// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/link.h"

#include <gtest/gtest.h>

namespace velmarine::present {
namespace {

TEST(RunLinks, ReadAsTheFormReadsItsInputs) {
    struct Row {
        const char* what;
        LinkParameters parameters;
        RunLink expected;
    };
    RunLink whole;
    whole.lambda = 49;
    whole.n = 1000;
    whole.seed = 123456789U;
    whole.autoPlot = true;
    whole.animation = 2;
    whole.from = 42;
    whole.to = 56;
    whole.quantile = "0,95";
    whole.language = "en";
    whole.projector = true;
    RunLink clamped;
    clamped.lambda = 50000;
    clamped.n = 2;
    clamped.animation = 4;
    clamped.from = -1'000'000'000;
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
          {"lang", "en-GB"},
          {"projecteur", "1"}},
         whole},
        {"out of range: clamped as the spin boxes clamp",
         {{"lambda", "999999999999999999999"},
          {"n", "1"},
          {"animation", "9"},
          {"de", "-5e99"},
          {"de", "-99999999999"}},
         clamped},
        {"unreadable: ignored, the rest applies",
         {{"lambda", "<img src=x onerror=alert(1)>"},
          {"n", "1e9"},
          {"graine", "-1"},
          {"graine", "4294967296"},
          {"trace", "peut-être"},
          {"quantile", "1,5"},
          {"lang", "../fr"},
          {"lang", "de"},
          {"projecteur", "2"},
          {"inconnu", "3"},
          {"lambda", " 7 "}},
         lambdaOnly},
        {"nothing", {}, RunLink{}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(ReadRunLink(r.parameters), r.expected);
    }
}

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
    EXPECT_EQ(ReadRunLink(pairs), link);
}

}  // namespace
}  // namespace velmarine::present
