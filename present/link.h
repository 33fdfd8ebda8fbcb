// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A link that replays a run: the page's address carries the run's inputs in
// its fragment, "#lambda=49&n=1000&graine=123456789&trace=oui", so that
// whoever opens it gets the same figures. The face splits and decodes the
// fragment (the page with URLSearchParams, the command line with QUrlQuery);
// this reads the decoded pairs and writes the fragment back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmarine::present {

struct RunLink {
    std::optional<std::int32_t> lambda, n;  // clamped into their ranges
    std::optional<std::uint32_t> seed;
    std::optional<bool> autoPlot;          // "trace": oui / non
    std::optional<int> animation;          // the "Animation" item's index, 0..4
    std::optional<std::int32_t> from, to;  // the calculator's range
    std::optional<std::string> quantile;   // as ParseProbability reads it
    std::optional<std::string> language;   // a code of Languages()
    bool projector = false;

    friend bool operator==(const RunLink&, const RunLink&) = default;
};

using LinkParameters = std::vector<std::pair<std::string, std::string>>;

// The run a link describes. Out-of-range numbers are clamped as the spin
// boxes clamp them (the animation into 0..4; the range's bounds into
// -10⁹..10⁹, the calculator clamping them further into the plot window); a
// value that cannot be read is ignored and the others still apply; unknown
// names are ignored; for a name given twice, the last counts.
RunLink ReadRunLink(const LinkParameters& parameters);

// The fragment's text without the "#": the pairs set, in the order above,
// with their values percent-encoded where needed.
std::string RunLinkFragment(const RunLink& link);

}  // namespace velmarine::present
