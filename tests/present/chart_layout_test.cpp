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
