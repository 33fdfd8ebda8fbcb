// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading the form's inputs as a run reads them: the two spin boxes, clamped
// into their ranges, and the seed.

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmarine::present {

struct IntRange {
    std::int32_t minimum, maximum;
};
// N, the number of values (SpinEdit1), and lambda, the requested mean (SpinEdit2).
inline constexpr IntRange kPointsRange{2, 60000};
inline constexpr IntRange kLambdaRange{1, 50000};
inline constexpr std::uint32_t kSeedLast = 4294967295U;

// The UTF-8 text without the white space around it (IsSpace).
std::string_view TrimSpaces(std::string_view text);

// A whole number as a spin box's text writes it: spaces around it ignored, an
// optional sign, then decimal digits 0..9 only. Nothing for any other text,
// the empty text included. Values beyond the 64-bit range saturate.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

// The spin boxes' rule: a value that could not be read is the minimum; a
// value read is brought into the range.
std::int32_t ClampInput(std::optional<std::int64_t> value, IntRange range);

// ClampInput(ParseWholeNumber(text), range).
std::int32_t ReadSpinText(std::string_view text, IntRange range);

// What a spin box lets through as it is typed: empty or only spaces, or a
// whole number (ParseWholeNumber) of at most the range's maximum, with no
// minus sign when the range has no value below 0. A value below the minimum
// is let through, as it may be the start of a longer one; leaving the box
// brings it into the range.
bool SpinTextAcceptable(std::string_view text, IntRange range);

// A seed as typed (UTF-8): a whole number from 0 to 4294967295, white space
// around it ignored (ASCII and Unicode spaces alike). Empty or only spaces is
// no seed: the run takes one from the clock. So is anything else; the seed
// validator never lets such text into the box.
std::optional<std::uint32_t> ParseSeed(std::string_view text);

// What the seed box lets through as it is typed: empty or only spaces, or
// what ParseSeed reads. Anything else is refused.
bool SeedTextAcceptable(std::string_view text);

// True for the white space around a seed: the characters QChar::isSpace
// accepts (tab to carriage return, space, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool IsSpace(char32_t c);

}  // namespace velmarine::present
