// SPDX-License-Identifier: GPL-3.0-or-later
// The texts a run writes beyond its boxes.

#include "present/texts.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/poisson_fit.h"
#include "core/run_data.h"
#include "present/catalogue.h"

using namespace velmarine;
using namespace velmarine::present;

TEST(Texts, ImageCaption) {
    // The largest 32-bit seed is written in full, with no separator or exponent.
    EXPECT_EQ(ImageCaption(49, 1000, 4294967295U), "λ = 49 ; N = 1000 ; graine 4294967295");
}

TEST(Texts, DataBeforeAnyRunStartsWithItsHeader) {
    // No run, no caption: nothing names a run that was never drawn.
    static const RunData none{};
    // With no run there is no caption line, only the column header.
    EXPECT_EQ(ValuesDataText(none), "tirage\tvaleur\n");
    EXPECT_TRUE(
        TallyDataText(none, FrenchStyle()).starts_with("valeur\ttirages\tPoisson\tGauss\n"));
}

namespace {

// A run of five values, 10 10 11 12 10, tallied over the plot window 9..12
// with chosen curves, and one value 0 at rank 6 beyond the tables' N.
std::unique_ptr<RunData> SmallRun() {
    // PlotLow 9 and PlotHigh 12 bound the tally window, and N 5 bounds the ranks that the value
    // readouts accept.
    auto run = std::make_unique<RunData>();
    run->Summary.N = 5;
    run->Summary.PlotLow = 9;
    run->Summary.PlotHigh = 12;
    const std::int32_t values[] = {10, 10, 11, 12, 10};
    for (std::int32_t i = 1; i <= 5; ++i) run->SampleList[i] = values[i - 1];
    run->Histogram[10] = 70;  // as many draws as the screen reader's example
    run->Histogram[11] = 1;
    // The curve values test the rounding of the readouts: 62.5432 reads 62,54, 12345.6 reads
    // 12350, 0.99996 reads 1, and 0.0004567 stays whole.
    run->PoissonCurve[9] = 0.0004567;
    run->PoissonCurve[10] = 62.5432;
    run->PoissonCurve[11] = 1.0;
    run->PoissonCurve[12] = 12345.6;
    run->GaussCurve[10] = 61.4001;
    run->GaussCurve[11] = 0.99996;
    return run;
}

// Expected readouts for one key, read both as a tally value and as a draw rank; an empty string
// means that readout says nothing.
struct ReadoutRow {
    const char* language;
    char decimal;
    double key;
    std::string tally, value;
};

class Readout : public ::testing::TestWithParam<ReadoutRow> {
protected:
    // Restores the source language so that a row run in "en" does not leak into later tests.
    void TearDown() override { UseLanguage(kSourceLanguage); }
};

}  // namespace

TEST_P(Readout, SaysTheTipsFiguresOnOneLine) {
    const ReadoutRow& r = GetParam();
    ASSERT_TRUE(UseLanguage(r.language));
    const auto run = SmallRun();
    const NumberStyle style = StyleForSeparator(r.decimal);
    EXPECT_EQ(TallyReadout(*run, r.key, style), r.tally);
    EXPECT_EQ(ValueReadout(*run, r.key), r.value);
    // The readout speaks where the tip does, of the same value.
    EXPECT_EQ(TallyReadout(*run, r.key, style).empty(), TallyTip(*run, r.key, style).empty());
    EXPECT_EQ(ValueReadout(*run, r.key).empty(), ValueTip(*run, r.key).empty());
}

// The keys are rounded to the nearest whole number: 9.6 gives value 10 and 4.6 gives rank 5. At
// 8.4 (8) and 12.5 (13), the value falls outside 9..12 and the rank is past 5, so both readouts
// are empty. A count of 0 or 1 takes the singular "tirage".
INSTANTIATE_TEST_SUITE_P(
    Texts, Readout,
    ::testing::Values(
        ReadoutRow{"fr", ',', 10, "valeur 10 : 70 tirages ; Poisson 62,54 ; Gauss 61,4", ""},
        ReadoutRow{"fr", '.', 9.6, "valeur 10 : 70 tirages ; Poisson 62.54 ; Gauss 61.4", ""},
        ReadoutRow{"fr", ',', 11.4, "valeur 11 : 1 tirage ; Poisson 1 ; Gauss 1", ""},
        ReadoutRow{"fr", ',', 9, "valeur 9 : 0 tirage ; Poisson 0,0004567 ; Gauss 0", ""},
        ReadoutRow{"fr", ',', 12, "valeur 12 : 0 tirage ; Poisson 12350 ; Gauss 0", ""},
        ReadoutRow{"fr", ',', 1, "", "tirage 1 : valeur 10"},
        ReadoutRow{"fr", ',', 5.4, "", "tirage 5 : valeur 10"}, ReadoutRow{"fr", ',', 8.4, "", ""},
        ReadoutRow{"fr", ',', 0.4, "", ""}, ReadoutRow{"fr", ',', 12.5, "", ""},
        ReadoutRow{"fr", ',', 1e300, "", ""},
        ReadoutRow{"en", '.', 10, "value 10: 70 draws; Poisson 62.54; Gauss 61.4", ""},
        ReadoutRow{"en", '.', 11, "value 11: 1 draw; Poisson 1; Gauss 1", ""},
        ReadoutRow{"en", '.', 4.6, "", "draw 5: value 10"}));

TEST(Texts, DescriptionsAndAnnouncementCarryTheRunsFigures) {
    auto run = SmallRun();
    run->Summary.Lambda = 10;
    run->Summary.Seed = 77;
    run->Summary.Mean = 10.6;
    const std::string caption = ImageCaption(10, 5, 77);
    // Each description ends with the same caption that the images carry.
    EXPECT_EQ(ValuesChartDescription(&run->Summary),
              "Valeurs tirées, dans l'ordre du tirage ; " + caption);
    EXPECT_EQ(TallyChartDescription(&run->Summary, "Poisson : χ² non calculable"),
              "Effectif de chaque valeur, avec les effectifs de Poisson et de Gauss ; " + caption +
                  " ; Poisson : χ² non calculable");
    // A null summary produces the no-run wording instead of a caption.
    EXPECT_NE(ValuesChartDescription(nullptr).find("aucun tirage"), std::string::npos);
    EXPECT_NE(TallyChartDescription(nullptr, "").find("aucun tirage"), std::string::npos);

    const NumberStyle style = FrenchStyle();
    const std::string fit =
        FitLine(FitPoisson(run->Histogram, run->Summary.N, run->Summary.Mean), style);
    // The announcement writes the mean with the style's comma (10,6) and then the same fit line
    // that FitPoisson gives for this histogram.
    EXPECT_EQ(RunEndAnnouncement(*run, style), "Tirage terminé : N = 5 ; moyenne 10,6 ; " + fit);
    // The live count shows the draws done so far against N.
    EXPECT_EQ(LiveCountText(211, 1000), "211 / 1000");
}
