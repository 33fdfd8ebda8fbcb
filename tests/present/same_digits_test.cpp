// SPDX-License-Identifier: GPL-3.0-or-later
// The same texts on every platform: the boxes of seeded runs against their
// exact values, and every text of a run (boxes, seed, fit line, both charts'
// "Copier les données") against tests/data/run_texts.txt, which x86-64 wrote
// and which the arm64 build (scripts/arm64_test.sh) reads as well.

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "core/run_data.h"
#include "present/names.h"
#include "present/run.h"
#include "present/texts.h"
#include "tests/present/run_texts.h"

using namespace velmarine;
using namespace velmarine::present;

TEST(SameDigits, BoxFiguresAreTheExactValuesTo15Digits) {
    // Worked out from each run's sums with 60-digit decimal arithmetic,
    // rounded half away from zero.
    struct Row {
        std::int32_t lambda, n;
        std::uint32_t seed;
        const char *mean, *std, *theoStd, *share;
    };
    const Row rows[] = {
        {6400, 60000, 2026, "6400.10401666667", "80.071930145337", "80", "100"},
        {50000, 60000, 99, "50000.1282833333", "222.839089240165", "223.606797749979", "100"},
        {2500, 60000, 7, "2499.9679", "50.033467828278", "50", "100"},
        {3, 60000, 2, "3.0037", "1.73214307819341", "1.73205080756888", "99.9983333333333"},
        {49, 1000, 123456789, "48.796", "7.06090532439007", "7", "100"},
        {1, 2, 0, "2", "2", "1", "100"},
    };
    const auto french = [](std::string text) {
        for (char& c : text)
            if (c == '.') c = ',';
        return text;
    };
    for (const Row& row : rows) {
        for (const char decimal : {'.', ','}) {
            const RunResult r = RunOnce(row.lambda, row.n, row.seed, decimal);
            const auto want = [&](const char* text) {
                return decimal == ',' ? french(text) : std::string(text);
            };
            SCOPED_TRACE(std::to_string(row.lambda) + " " + std::to_string(row.seed) + " " +
                         decimal);
            EXPECT_EQ(r.boxes[Box::Mean], want(row.mean));
            EXPECT_EQ(r.boxes[Box::Std], want(row.std));
            EXPECT_EQ(r.boxes[Box::TheoStd], want(row.theoStd));
            EXPECT_EQ(r.boxes[Box::InWindowShare], want(row.share));
        }
    }
}

TEST(SameDigits, EveryTextOfARunIsTheOneX86Wrote) {
    std::ifstream file(VELMARINE_RUN_TEXTS);
    ASSERT_TRUE(file) << VELMARINE_RUN_TEXTS;
    std::string line;
    int runs = 0;
    while (std::getline(file, line)) {
        if (IsRunTextsComment(line)) continue;
        const std::optional<RunTextsRow> row = ReadRunTextsLine(line);
        ASSERT_TRUE(row) << "not a run: " << line;
        const RunTextsRow computed = DigestRun(row->lambda, row->n, row->seed);
        EXPECT_EQ(computed.c, row->c)
            << "C texts of " << row->lambda << " " << row->n << " " << row->seed;
        EXPECT_EQ(computed.french, row->french)
            << "French texts of " << row->lambda << " " << row->n << " " << row->seed;
        ++runs;
    }
    EXPECT_GE(runs, 13);
}
