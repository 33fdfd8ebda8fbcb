// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes' and series' names and numbers.

#include "present/names.h"

#include <gtest/gtest.h>

#include "present/form.h"

using namespace velmarine;
using namespace velmarine::present;

// Number is one-based and follows the order of kAllBoxes and kAllSeries: the entry at index i must
// get i + 1, and form::kBoxes must hold the same box at the same index.
TEST(Names, ObjectNamesKeepTheirNumbers) {
    EXPECT_EQ(ObjectName(Box::InWindowCount), "Edit1");
    EXPECT_EQ(ObjectName(Box::PlotSeconds), "Edit14");
    EXPECT_EQ(ObjectName(Series::Values), "Series1");
    EXPECT_EQ(ObjectName(Series::PoissonLine), "Series7");
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        EXPECT_EQ(Number(kAllBoxes[i]), static_cast<int>(i) + 1);
        // The form's table lists the boxes in the same order.
        EXPECT_EQ(form::kBoxes[i].box, kAllBoxes[i]);
    }
    for (std::size_t i = 0; i < kSeriesCount; ++i)
        EXPECT_EQ(Number(kAllSeries[i]), static_cast<int>(i) + 1);
}

TEST(Names, BoxKeysNameEachBoxOnce) {
    EXPECT_EQ(BoxKey(Box::Mean), "Mean");
    EXPECT_EQ(BoxKey(Box::RunSeconds), "RunSeconds");
    EXPECT_EQ(BoxKey(Box::PlotSeconds), "PlotSeconds");
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        EXPECT_FALSE(BoxKey(kAllBoxes[i]).empty()) << i;
        // Each key is compared only with the keys before it, so every pair is checked once and a
        // repeated key fails when its second holder is reached; the streamed i names the box whose
        // key is empty.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(BoxKey(kAllBoxes[i]), BoxKey(kAllBoxes[j]));
    }
}
