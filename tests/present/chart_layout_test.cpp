// SPDX-License-Identifier: GPL-3.0-or-later
// Where the charts sit at any size, and how their axes frame what they hold.

#include "present/chart_layout.h"

#include <gtest/gtest.h>
#include <optional>

using namespace velmarine::present;

namespace {

TEST(ChartLayout, PlacesAtTheDesignSizeAndBeyond) {
    struct Row {
        form::Size client;
        ChartRects want;
    };
    const Row rows[] = {
        // The designed places, one pixel of overlap.
        {{812, 612}, {{-8, 101, 305, 337}, {296, 101, 352, 335}}},
        // Wider and taller: the same proportion, the same overlap, down to the bottom edge.
        {{1920, 1080}, {{-8, 101, 896, 979}, {887, 101, 1033, 979}}},
        // As wide as the design but shorter: the rule, not the designed places.
        {{812, 360}, {{-8, 101, 381, 259}, {372, 101, 440, 259}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.client.width * 10000 + r.client.height);
        const ChartRects got = ChartPlaces(r.client);
        EXPECT_EQ(got, r.want);
        if (r.client == form::kDesignSize) continue;
        // Together they reach the right edge, overlapping by a pixel.
        EXPECT_EQ(got.tally.left + got.tally.width, r.client.width);
        EXPECT_EQ(got.values.left + got.values.width - got.tally.left, 1);
    }
}

TEST(ChartLayout, FramesHalfAValueBeyondThePointsAndTheTallyFromZero) {
    const Extent points{1, 1000, 23, 80};
    EXPECT_EQ(ValuesFrame(points), (ChartFrame{{0.5, 1000.5}, {22.5, 80.5}}));
    EXPECT_EQ(TallyFrame(points), (ChartFrame{{0.5, 1000.5}, {0, 80 * 1.05}}));
    EXPECT_EQ(TallyFrame(points, 100), (ChartFrame{{0.5, 1000.5}, {0, 100 * 1.05}}));
    // Nothing to frame, or no count above 0: 0..1.
    EXPECT_EQ(ValuesFrame(std::nullopt), (ChartFrame{{0, 1}, {0, 1}}));
    EXPECT_EQ(TallyFrame(std::nullopt), (ChartFrame{{0, 1}, {0, 1}}));
    EXPECT_EQ(TallyFrame(Extent{3, 9, 0, 0}), (ChartFrame{{2.5, 9.5}, {0, 1}}));
    // A live run's values march across the whole run's width.
    EXPECT_EQ(LiveValuesFrame(500, AxisRange{40, 60}), (ChartFrame{{0.5, 500.5}, {39.5, 60.5}}));
    EXPECT_EQ(LiveValuesFrame(500, std::nullopt), (ChartFrame{{0.5, 500.5}, {0, 1}}));
}

}  // namespace

TEST(ChartLayout, CursorKeysWalkTheSpanAndStopAtItsEnds) {
    using K = CursorKey;
    struct Row {
        ValueSpan span;
        std::optional<std::int32_t> at;
        K key;
        std::int32_t expected;
    };
    const Row rows[] = {
        // Without a cursor, going forward starts at the low end, back at the high end.
        {{1, 1000}, std::nullopt, K::Next, 1},
        {{1, 1000}, std::nullopt, K::PageForward, 1},
        {{1, 1000}, std::nullopt, K::Previous, 1000},
        {{1, 1000}, std::nullopt, K::Last, 1000},
        {{1, 1000}, 500, K::Next, 501},
        {{1, 1000}, 500, K::Previous, 499},
        {{1, 1000}, 1, K::Previous, 1},
        {{1, 1000}, 1000, K::Next, 1000},
        // A page is a tenth of the run, at least one value.
        {{1, 1000}, 500, K::PageForward, 600},
        {{1, 1000}, 950, K::PageForward, 1000},
        {{1, 1000}, 50, K::PageBack, 1},
        {{1, 9}, 5, K::PageForward, 6},
        {{1, 60000}, 1, K::PageForward, 6001},
        {{31, 70}, 40, K::First, 31},
        {{31, 70}, 40, K::Last, 70},
        // A cursor the span no longer holds (a new run) comes back into it.
        {{31, 70}, 200, K::Previous, 69},
        {{31, 70}, 3, K::Next, 32},
        {{7, 7}, 7, K::Next, 7},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MovedCursor(r.span, r.at, r.key), r.expected)
            << r.span.low << ".." << r.span.high << " at " << r.at.value_or(-1);
}

TEST(ChartLayout, TallyCountsKeepTheirFootAtZero) {
    struct Row {
        AxisRange old, wanted, expected;
    };
    const Row rows[] = {
        // A new frame starts at 0 and is taken as it is.
        {{0, 100}, {0, 40}, {0, 40}},
        // The wheel about a count: the top scales by the zoom's factor.
        {{0, 100}, {10, 90}, {0, 80}},
        {{0, 100}, {-25, 125}, {0, 150}},
        // A drag keeps the span: nothing moves.
        {{0, 100}, {30, 130}, {0, 100}},
        {{0, 100}, {-30, 70}, {0, 100}},
        // An empty old span leaves the wanted span's size; a nonsense one 0..1.
        {{0, 0}, {5, 9}, {0, 4}},
        {{0, 100}, {5, 5}, {0, 1}},
    };
    for (const Row& r : rows) {
        const AxisRange got = TallyCountRange(r.old, r.wanted);
        EXPECT_DOUBLE_EQ(got.low, r.expected.low);
        EXPECT_DOUBLE_EQ(got.high, r.expected.high) << r.wanted.low << ".." << r.wanted.high;
    }
    EXPECT_EQ(ZoomedAbout({0, 100}, 50, kZoomInFactor), (AxisRange{10, 90}));
    EXPECT_EQ(ZoomedAbout({10, 20}, 10, 2), (AxisRange{10, 30}));
}

TEST(ChartLayout, ViewScalesStepAlongTheirListAndPlaceTheChartsAlike) {
    struct Row {
        double current;
        int step;
        int screenWidth;  // 0: not known
        double expected;
    };
    const Row rows[] = {
        {1, +1, 0, 1.25},
        {1.25, +1, 0, 1.5},
        {2.5, +1, 0, 2.5},
        {1, -1, 0, 1},
        {2, -1, 0, 1.75},
        {2, 0, 0, 1},
        {1.3, +1, 0, 1.5},
        {7, -1, 0, 2},
        // A 1920-pixel screen holds the form at 2 (1624 px), not at 2.5 (2030).
        {2, +1, 1920, 2},
        {1.75, +1, 1920, 2},
        {2.5, -1, 1920, 2},
        {1, +1, 1920, 1.25},
        // A screen narrower than the form still steps down, and never up past 1.
        {1, +1, 800, 1},
        {1.5, +1, 1280, 1.5},
        {1.5, -1, 1280, 1.25},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ViewScaleAfter(r.current, r.step, r.screenWidth), r.expected)
            << r.current << " " << r.step << " " << r.screenWidth;

    // At scale 1 the places are the plain ones; at 2 the design size's, doubled.
    EXPECT_EQ(ChartPlaces({1000, 700}, 1), ChartPlaces({1000, 700}));
    const ChartRects design = ChartPlaces(form::kDesignSize);
    EXPECT_EQ(ChartPlaces({2 * form::kDesignSize.width, 2 * form::kDesignSize.height}, 2),
              (ChartRects{Scaled(design.values, 2), Scaled(design.tally, 2)}));
    EXPECT_EQ(Scaled({-8, 101, 305, 337}, 1.25), (Rect{-10, 126, 381, 421}));
}
