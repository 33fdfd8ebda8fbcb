// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/link.h"

#include "present/calculator.h"
#include "present/catalogue.h"
#include "present/inputs.h"
#include "present/live_run.h"

namespace velmarine::present {
namespace {

// The range's bounds are clamped into the plot window when they are used;
// this keeps a hostile number from overflowing on the way there.
constexpr IntRange kBoundRange{-1'000'000'000, 1'000'000'000};

std::optional<std::int32_t> Clamped(std::string_view text, IntRange range) {
    const std::optional<std::int64_t> value = ParseWholeNumber(text);
    if (!value) return std::nullopt;
    return ClampInput(value, range);
}

std::optional<bool> YesOrNo(std::string_view text) {
    if (text == "oui" || text == "1") return true;
    if (text == "non" || text == "0") return false;
    return std::nullopt;
}

// Keeps letters, digits and "-._~" (unreserved in a URL) and a few marks a
// fragment may hold as they are; encodes every other byte as %XX.
std::string Encoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                           (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

}  // namespace

RunLink ReadRunLink(const LinkParameters& parameters) {
    RunLink link;
    for (const auto& [name, rawValue] : parameters) {
        const std::string_view value = TrimSpaces(rawValue);
        if (name == "lambda") {
            if (auto v = Clamped(value, kLambdaRange)) link.lambda = v;
        } else if (name == "n") {
            if (auto v = Clamped(value, kPointsRange)) link.n = v;
        } else if (name == "graine") {
            if (auto v = ParseSeed(value)) link.seed = v;
        } else if (name == "trace") {
            if (auto v = YesOrNo(value)) link.autoPlot = v;
        } else if (name == "animation") {
            const IntRange items{0, static_cast<std::int32_t>(kAnimationSpeedItems.size()) - 1};
            if (auto v = Clamped(value, items)) link.animation = *v;
        } else if (name == "de") {
            if (auto v = Clamped(value, kBoundRange)) link.from = v;
        } else if (name == "a") {
            if (auto v = Clamped(value, kBoundRange)) link.to = v;
        } else if (name == "quantile") {
            if (ParseProbability(value)) link.quantile = std::string(value);
        } else if (name == "lang") {
            const std::string_view code = AvailableLanguage(value);
            if (!code.empty()) link.language = std::string(code);
        } else if (name == "projecteur") {
            if (auto v = YesOrNo(value)) link.projector = *v;
        }
    }
    return link;
}

std::string RunLinkFragment(const RunLink& link) {
    std::string out;
    const auto add = [&out](std::string_view name, std::string_view value) {
        if (!out.empty()) out += '&';
        out += name;
        out += '=';
        out += Encoded(value);
    };
    if (link.lambda) add("lambda", std::to_string(*link.lambda));
    if (link.n) add("n", std::to_string(*link.n));
    if (link.seed) add("graine", std::to_string(*link.seed));
    if (link.autoPlot) add("trace", *link.autoPlot ? "oui" : "non");
    if (link.animation) add("animation", std::to_string(*link.animation));
    if (link.from) add("de", std::to_string(*link.from));
    if (link.to) add("a", std::to_string(*link.to));
    if (link.quantile) add("quantile", *link.quantile);
    if (link.language) add("lang", *link.language);
    if (link.projector) add("projecteur", "1");
    return out;
}

}  // namespace velmarine::present
