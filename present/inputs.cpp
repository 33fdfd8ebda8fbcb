// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/inputs.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace velmarine::present {
namespace {

// One code point of UTF-8 text at byte i and its length in bytes; nothing
// where the text is not valid UTF-8 there.
struct Decoded {
    char32_t c;
    std::size_t length;
};
// The lead byte gives the length (1 to 4) and its payload bits, and each following byte must match
// 10xxxxxx and adds six bits. For "é", C3 A9: C3 gives length 2 and c = 3, then (3 << 6) | 0x29 =
// 0xE9. A sequence cut off by the text's end gives nothing. The caller must keep i below
// text.size().
std::optional<Decoded> DecodeAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        length = 1;
        c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (i + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    return Decoded{c, length};
}

// The code points of UTF-8 text; nothing when the text is not valid UTF-8.
std::optional<std::vector<char32_t>> CodePoints(std::string_view text) {
    // Gives up at the first byte that does not decode.
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto d = DecodeAt(text, i);
        if (!d) return std::nullopt;
        points.push_back(d->c);
        i += d->length;
    }
    return points;
}

}  // namespace

// Walks the text one code point at a time and keeps the span from the first to the last non-space.
// A byte that does not decode counts as a one-byte non-space, so it is kept. Empty or all-space
// text gives an empty view. Example: "  12" followed by a no-break space (C2 A0) gives first = 2,
// end = 4, so "12".
std::string_view TrimSpaces(std::string_view text) {
    std::size_t first = text.size();
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto d = DecodeAt(text, i);
        const std::size_t length = d ? d->length : 1;
        if (!d || !IsSpace(d->c)) {
            first = std::min(first, i);
            end = i + length;
        }
        i += length;
    }
    return first < end ? text.substr(first, end - first) : std::string_view();
}

// Accepts one optional sign, then ASCII digits only. "+007" gives 7, while "1e3", "-" and "" give
// nothing. A value too large saturates instead of overflowing.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
    text = TrimSpaces(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // value > (kLimit − digit) / 10 is exactly when value * 10 + digit would pass the int64
        // maximum, so the result sticks at kLimit.
        value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
    }
    return negative ? -value : value;
}

// Unreadable text falls back to the range's minimum; anything else is clamped. For 2 to 60000,
// "70000" gives 60000 and "abc" gives 2.
std::int32_t ClampInput(std::optional<std::int64_t> value, IntRange range) {
    if (!value) return range.minimum;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(*value, range.minimum, range.maximum));
}

std::int32_t ReadSpinText(std::string_view text, IntRange range) {
    return ClampInput(ParseWholeNumber(text), range);
}

// Empty text passes. A minus sign fails when the range has no negatives, and so does a value above
// the maximum. A value below the minimum, such as "1" for 2 to 60000, still passes.
bool SpinTextAcceptable(std::string_view text, IntRange range) {
    text = TrimSpaces(text);
    if (text.empty()) return true;
    if (text.front() == '-' && range.minimum >= 0) return false;
    const std::optional<std::int64_t> value = ParseWholeNumber(text);
    return value && *value <= range.maximum;
}

// Tab through carriage return and the space in ASCII, and beyond it the Unicode spaces such as the
// no-break space (0xA0), the run 0x2000 to 0x200A, the narrow no-break space (0x202F) and the
// ideographic space (0x3000).
bool IsSpace(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The whole text must be valid UTF-8 before trimming. No sign is allowed, and at most ten digits,
// leading zeros included, so the uint64 sum cannot overflow before it is compared with kSeedLast.
std::optional<std::uint32_t> ParseSeed(std::string_view text) {
    if (!CodePoints(text)) return std::nullopt;
    text = TrimSpaces(text);
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > kSeedLast) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Empty or all-space text means no imposed seed and passes. Anything else must read as a seed.
bool SeedTextAcceptable(std::string_view text) {
    const auto points = CodePoints(text);
    if (!points) return false;
    if (std::all_of(points->begin(), points->end(), IsSpace)) return true;
    return ParseSeed(text).has_value();
}

}  // namespace velmarine::present
