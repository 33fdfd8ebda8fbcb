// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the spin boxes and the seed as a run reads them.

#include "present/inputs.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "present/form.h"

using namespace velmarine;
using namespace velmarine::present;

// Text that is not a whole number, or is below the range, reads as the range's minimum. Blanks
// around it and a plus sign are allowed. A number above the range, however many digits it has,
// reads as the range's maximum.
TEST(Inputs, SpinTextReadsAsTheWindowReadsIt) {
    struct Row {
        const char* text;
        std::int32_t points;  // in 2..60000
        std::int32_t lambda;  // in 1..50000
    };
    const Row rows[] = {
        {"", 2, 1},
        {"   ", 2, 1},
        {"abc", 2, 1},
        {"12a", 2, 1},
        {"1.5", 2, 1},
        {"1", 2, 1},
        {"0", 2, 1},
        {"-5", 2, 1},
        {"+7", 7, 7},
        {" 49 ", 49, 49},
        {"1000", 1000, 1000},
        {"55000", 55000, 50000},
        {"99999", 60000, 50000},
        {"99999999999999999999999", 60000, 50000},
        {"-99999999999999999999999", 2, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // The same text is read against both ranges: "55000" stays 55000 as points but is clamped
        // to 50000 as λ.
        EXPECT_EQ(ReadSpinText(r.text, kPointsRange), r.points);
        EXPECT_EQ(ReadSpinText(r.text, kLambdaRange), r.lambda);
    }
}

// ParseSeed gives a value only for up to ten decimal digits that fit in 32 bits, after trimming
// Unicode spaces. Signs, inner spaces, other digits and bad UTF-8 give none.
TEST(Inputs, SeedRules) {
    struct Row {
        const char* text;
        std::optional<std::uint32_t> seed;
        bool acceptable;  // let into the seed box
    };
    const Row rows[] = {
        {"", std::nullopt, true},
        {" \t ", std::nullopt, true},
        {"\u00a0\u202f\u3000", std::nullopt, true},
        {"0", 0U, true},
        {"123456789", 123456789U, true},
        {" 42 ", 42U, true},
        {"\u00a042\u2009", 42U, true},
        {"42\u200a", 42U, true},
        {"0000000042", 42U, true},
        {"4294967295", 4294967295U, true},
        {"4294967296", std::nullopt, false},
        {"00000000042", std::nullopt, false},  // eleven characters
        {"99999999999", std::nullopt, false},
        {"1 2", std::nullopt, false},
        {"-1", std::nullopt, false},
        {"+1", std::nullopt, false},
        {"1.5", std::nullopt, false},
        {"12ab3", std::nullopt, false},
        {"\uff11", std::nullopt, false},  // a full-width digit
        {"\xff", std::nullopt, false},    // not UTF-8
        {"4\xc3", std::nullopt, false},   // cut inside a character
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ParseSeed(r.text), r.seed);
        // SeedTextAcceptable differs from ParseSeed only on blank text, which is let into the box
        // though it gives no seed.
        EXPECT_EQ(SeedTextAcceptable(r.text), r.acceptable);
    }
}

// The four bounds the spin boxes keep, on each side of each: as the readers
// clamp a typed value, as the form's table gives them to the window's spin
// boxes, and as its JSON gives them to the page.
TEST(Inputs, TheKeptBoundsOfBothSpinBoxes) {
    // Each row types a value at a bound or one step past it, and states the value that must be
    // kept.
    struct Row {
        const char* spin;
        IntRange range;
        // This is a reference to the form's table entry, so the window's own bounds are checked
        // rather than numbers written again here.
        const form::SpinPlace& place;
        std::int64_t typed;
        std::int32_t kept;
    };
    const Row rows[] = {
        {"SpinEdit1", kPointsRange, form::kSpinEdit1, 1, 2},
        {"SpinEdit1", kPointsRange, form::kSpinEdit1, 2, 2},
        {"SpinEdit1", kPointsRange, form::kSpinEdit1, 60000, 60000},
        {"SpinEdit1", kPointsRange, form::kSpinEdit1, 60001, 60000},
        {"SpinEdit2", kLambdaRange, form::kSpinEdit2, 0, 1},
        {"SpinEdit2", kLambdaRange, form::kSpinEdit2, 1, 1},
        {"SpinEdit2", kLambdaRange, form::kSpinEdit2, 50000, 50000},
        {"SpinEdit2", kLambdaRange, form::kSpinEdit2, 50001, 50000},
    };
    const std::string json = form::FormJson();
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.spin << " typed " << r.typed);
        // Three routes must agree: the text reader, the integer clamp, and std::clamp to the
        // window's bounds. Typed 60001, each of them keeps 60000.
        EXPECT_EQ(ReadSpinText(std::to_string(r.typed), r.range), r.kept);
        EXPECT_EQ(ClampInput(r.typed, r.range), r.kept);
        EXPECT_EQ(std::clamp<std::int64_t>(r.typed, r.place.minimum, r.place.maximum), r.kept);
        EXPECT_STREQ(r.place.place.name, r.spin);
        // The page's bounds must appear as adjacent minimum then maximum keys with no space
        // between them, e.g. "minimum":2,"maximum":60000.
        const std::string bounds = "\"minimum\":" + std::to_string(r.place.minimum) +
                                   ",\"maximum\":" + std::to_string(r.place.maximum);
        EXPECT_NE(json.find(bounds), std::string::npos) << bounds;
    }
}

// While typing, text below the minimum is let in because more digits may follow. Any value above
// the maximum is refused, with or without leading zeros: "0060000" passes for points and fails for
// λ. A minus sign is refused, and so is a lone sign.
TEST(Inputs, SpinTextAcceptedAsTyped) {
    struct Row {
        const char* text;
        bool points;  // let into the points box, 2..60000
        bool lambda;  // let into the mean's box, 1..50000
    };
    const Row rows[] = {
        {"", true, true},
        {"   ", true, true},
        {"0", true, true},  // below the minimum: the start of a longer number
        {"1", true, true},
        {"+7", true, true},
        {" 49 ", true, true},
        {"50000", true, true},
        {"50001", true, false},
        {"0060000", true, false},
        {"60000", true, false},
        {"60001", false, false},
        {"99999999999999999999999", false, false},
        {"-5", false, false},
        {"-", false, false},
        {"+", false, false},
        {"12a", false, false},
        {"1.5", false, false},
        {"1 2", false, false},
        {"x", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(SpinTextAcceptable(r.text, kPointsRange), r.points);
        EXPECT_EQ(SpinTextAcceptable(r.text, kLambdaRange), r.lambda);
    }
}
