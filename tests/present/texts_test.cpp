// SPDX-License-Identifier: GPL-3.0-or-later
// The texts a run writes beyond its boxes.

#include "present/texts.h"

#include <gtest/gtest.h>

#include "core/run_data.h"

using namespace velmarine;
using namespace velmarine::present;

TEST(Texts, ImageCaption) {
    EXPECT_EQ(ImageCaption(49, 1000, 4294967295U), "λ = 49 ; N = 1000 ; graine 4294967295");
}

TEST(Texts, DataBeforeAnyRunStartsWithItsHeader) {
    // No run, no caption: nothing names a run that was never drawn.
    static const RunData none{};
    EXPECT_EQ(ValuesDataText(none), "tirage\tvaleur\n");
    EXPECT_TRUE(
        TallyDataText(none, FrenchStyle()).starts_with("valeur\ttirages\tPoisson\tGauss\n"));
}
