// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/urn_view.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/urn_sampler.h"
#include "present/catalogue.h"
#include "present/number_text.h"
#include "present_test_support.h"

namespace velmarine::present {
namespace {

RunSummary Finished(std::int32_t lambda, std::int32_t n, std::uint32_t seed, std::int64_t redraws) {
    RunSummary s;
    s.Lambda = lambda;
    s.N = n;
    s.Seed = seed;
    s.UrnRedraws = redraws;
    return s;
}

// The view's slots are the urn's: against the reference build, which
// evaluates every value, slot by slot.
TEST(UrnView, EachValueHoldsTheUrnsSlotsAgainstItsShare) {
    struct Case {
        std::int32_t lambda, first, last;
    };
    // 49 leaves slots above m, 50 fills past 64000, 1 fills it exactly.
    const Case cases[] = {
        {1, 0, 8}, {49, 23, 80}, {50, 23, 82}, {1000, 881, 1123}, {50000, 49265, 50738}};
    auto urn = std::make_unique<Urn>();
    auto probs = std::make_unique<ProbTable>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lambda " << c.lambda);
        const UrnView view = MakeUrnView(Finished(c.lambda, 1000, 7, 0));
        BuildUrnFull(c.lambda, *urn, *probs);
        std::vector<std::int32_t> counts(kUrnValueLast + 1, 0);
        for (std::int32_t s = 1; s <= urn->m; ++s) ++counts[urn->slot[s]];

        ASSERT_TRUE(view.hasRun);
        EXPECT_EQ(view.filled, urn->m);
        EXPECT_EQ(view.first, c.first);
        EXPECT_EQ(view.last, c.last);
        ASSERT_EQ(view.bars.size(), static_cast<std::size_t>(c.last - c.first + 1));
        std::int64_t total = 0;
        for (std::size_t i = 0; i < view.bars.size(); ++i) {
            const UrnBar& bar = view.bars[i];
            ASSERT_EQ(bar.value, c.first + static_cast<std::int32_t>(i));
            ASSERT_EQ(bar.slotCount, counts[bar.value]) << "value " << bar.value;
            ASSERT_GT(bar.slotCount, 0) << "value " << bar.value;
            // The share is the urn's own, and its rounding is the slots.
            ASSERT_EQ(bar.share, (*probs)[bar.value]) << "value " << bar.value;
            ASSERT_EQ(Round(bar.share), bar.slotCount) << "value " << bar.value;
            total += bar.slotCount;
        }
        EXPECT_EQ(total, urn->m);
        // Every value outside has no slot: its share is under half a slot.
        for (std::int32_t k = 0; k <= kUrnValueLast; ++k)
            if (k < c.first || k > c.last) {
                ASSERT_EQ(counts[k], 0) << "value " << k;
            }
        if (c.first > 0) {
            EXPECT_LT((*probs)[c.first - 1], 0.5L);
        }
        EXPECT_LT((*probs)[c.last + 1], 0.5L);
    }
}

// A seeded run stores its redraws, and the view and the text say them, with
// the slots that explain them.
TEST(UrnView, ARunsRedrawsAndItsTexts) {
    const test::SeededRun run(49, 60000, 314159u, ',');
    auto again = std::make_unique<SampleArray>();
    const std::int64_t redraws = TirageUrne(49, 60000, *again, 314159u).redraws;
    ASSERT_GT(redraws, 0);
    EXPECT_EQ(run.data->Summary.UrnRedraws, redraws);

    const UrnView view = MakeUrnView(run.data->Summary);
    EXPECT_EQ(view.redraws, redraws);
    EXPECT_EQ(view.caption, "λ = 49 ; N = 60000 ; graine 314159");
    ASSERT_EQ(view.figures.size(), 4U);
    EXPECT_EQ(view.figures[0], "Cases remplies : m = " + FormatInteger(view.filled) +
                                   " ; le tirage pioche une case de 1 à 64000");
    EXPECT_EQ(view.figures[1], "Première valeur : 23 ; dernière : 80");
    EXPECT_EQ(view.figures[2], FormatInteger(redraws) +
                                   " pioches sont tombées au-delà de m et ont été refaites "
                                   "(N = 60000)");
    EXPECT_TRUE(
        view.figures[3].ends_with(" à 64000 sont vides : une pioche qui y tombe est "
                                  "refaite"))
        << view.figures[3];

    const std::vector<std::string> lines = test::Split(UrnText(view, FrenchStyle()), '\n');
    ASSERT_EQ(lines.size(), 1 + view.figures.size() + 1 + 1 + view.bars.size());
    EXPECT_EQ(lines[0], view.caption);
    EXPECT_EQ(lines[5], view.why);
    EXPECT_EQ(lines[6], "valeur\tcases\t64000·P");
    const std::vector<std::string> first = test::Split(lines[7], '\t');
    ASSERT_EQ(first.size(), 3U);
    EXPECT_EQ(first[0], "23");
    EXPECT_EQ(first[1], FormatInteger(view.bars[0].slotCount));
    EXPECT_EQ(first[2], FormatReal(view.bars[0].share, FrenchStyle()));
    EXPECT_NE(first[2].find(','), std::string::npos) << first[2];

    // Past 64000 the last slots are never picked (one at mean 50, two at 6);
    // one redraw is singular.
    const UrnView one = MakeUrnView(Finished(50, 2, 1, 1));
    ASSERT_EQ(one.filled, kSlotLast + 1);
    EXPECT_EQ(one.figures[2], "1 pioche est tombée au-delà de m et a été refaite (N = 2)");
    EXPECT_EQ(one.figures.back(), "La case 64001 est remplie mais jamais piochée");
    const UrnView two = MakeUrnView(Finished(6, 2, 1, 0));
    ASSERT_EQ(two.filled, kSlotLast + 2);
    EXPECT_EQ(two.figures[2], "0 pioche est tombée au-delà de m et a été refaite (N = 2)");
    EXPECT_EQ(two.figures.back(), "Les cases 64001 à 64002 sont remplies mais jamais piochées");
}

// The line of the empty slots between m and 64000: none when the urn fills
// every slot, one slot named alone, then a span, in each language.
TEST(UrnView, TheEmptySlotsLineAtEachCount) {
    struct Case {
        const char* language;
        std::int32_t lambda, filled;
        const char* line;  // nothing: the urn has no empty slot
    };
    const Case cases[] = {
        {"fr", 1, 64000, nullptr},
        {"fr", 2, 63999, "La case 64000 est vide : une pioche qui y tombe est refaite"},
        {"fr", 5, 63998, "Les cases 63999 à 64000 sont vides : une pioche qui y tombe est refaite"},
        {"en", 1, 64000, nullptr},
        {"en", 2, 63999, "Slot 64000 is empty: a pick that lands there is made again"},
        {"en", 5, 63998, "Slots 63999 to 64000 are empty: a pick that lands there is made again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.language << " lambda " << c.lambda);
        UseLanguage(c.language);
        const UrnView view = MakeUrnView(Finished(c.lambda, 100, 3, 0));
        ASSERT_EQ(view.filled, c.filled);
        // m, the first and last value, the redraws, then the empty slots.
        ASSERT_EQ(view.figures.size(), c.line ? 4U : 3U);
        if (c.line) {
            EXPECT_EQ(view.figures[3], c.line);
        }
        // The command line's text carries the same line.
        if (c.line) {
            EXPECT_NE(UrnText(view, FrenchStyle()).find(c.line), std::string::npos);
        }
    }
    UseLanguage("fr");
}

TEST(UrnView, BeforeAnyRunHasNoBar) {
    const UrnView view = MakeUrnView(RunSummary{});
    EXPECT_FALSE(view.hasRun);
    EXPECT_TRUE(view.bars.empty());
    EXPECT_TRUE(view.caption.empty());
    ASSERT_EQ(view.figures.size(), 1U);
    EXPECT_EQ(view.figures[0], "aucun tirage");
    EXPECT_EQ(UrnMenuTip(RunSummary{}),
              "Aucun tirage : l'urne est celle du dernier tirage, après « Depart »");
    const std::string json = UrnJson(view);
    EXPECT_NE(json.find("\"hasRun\":false"), std::string::npos) << json;
    EXPECT_NE(json.find("\"values\":[],\"slots\":[],\"shares\":[]"), std::string::npos) << json;
}

}  // namespace
}  // namespace velmarine::present
