// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One line of tests/data/process_digests.txt: the arrival times and colours
// of a seeded run's Poisson process, in two numbers that do not depend on the
// platform (or the face) that made them.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/process.h"
#include "core/run_data.h"
#include "core/urn_sampler.h"

namespace velmarine {

// The probability the colours' digest is taken at.
inline constexpr double kDigestThin = 0.3;

struct ProcessDigest {
    std::int32_t lambda = 0;
    std::int32_t n = 0;
    std::uint32_t seed = 0;
    std::int32_t windows = 0;   // the first windows within kProcessArrivalBudget
    std::int64_t arrivals = 0;  // theirs
    std::uint64_t times = 0;    // FNV-1a 64 of each time's IEEE double bits, in time order
    std::uint64_t colours = 0;  // FNV-1a 64 of each arrival's colour at kDigestThin, one byte

    friend bool operator==(const ProcessDigest&, const ProcessDigest&) = default;
};

// The digest of the run that lambda, n and seed draw: every arrival of its
// first windows up to kProcessArrivalBudget arrivals. Each time feeds its
// 64 bits, least significant byte first; each colour a byte 1 or 0.
inline ProcessDigest DigestProcess(std::int32_t lambda, std::int32_t n, std::uint32_t seed) {
    constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325;
    constexpr std::uint64_t kPrime = 0x100000001b3;
    auto run = std::make_unique<RunData>();
    TirageUrne(lambda, n, run->SampleList, seed);
    run->Summary.N = n;
    run->Summary.Lambda = lambda;
    run->Summary.Seed = seed;
    const std::vector<std::int32_t> counts = UnitWindowCounts(*run);
    ProcessDigest d{
        lambda,       n,           seed, WindowsWithin(counts, kProcessArrivalBudget), 0,
        kOffsetBasis, kOffsetBasis};
    d.arrivals = ArrivalsIn(counts, d.windows);
    std::vector<double> times;
    for (std::int32_t window = 1; window <= d.windows; ++window) {
        WindowArrivals(seed, window, counts[static_cast<std::size_t>(window - 1)], times);
        for (std::size_t r = 0; r < times.size(); ++r) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &times[r], sizeof bits);
            for (int shift = 0; shift < 64; shift += 8) {
                d.times ^= (bits >> shift) & 0xff;
                d.times *= kPrime;
            }
            d.colours ^=
                ArrivalColoured(seed, window, static_cast<std::int32_t>(r), kDigestThin) ? 1u : 0u;
            d.colours *= kPrime;
        }
    }
    return d;
}

// A line of the file: "lambda N seed" then, when written, "windows arrivals
// times colours" (the digests in hexadecimal). Nothing for a line that is
// not that; digested tells whether the digests were there.
inline std::optional<ProcessDigest> ReadProcessDigestLine(const std::string& line, bool& digested) {
    std::istringstream in(line);
    long long lambda = 0, n = 0, seed = 0;
    if (!(in >> lambda >> n >> seed) || lambda < 1 || lambda > 50000 || n < 2 || n > 60000 ||
        seed < 0 || seed > 4294967295LL)
        return std::nullopt;
    ProcessDigest d;
    d.lambda = static_cast<std::int32_t>(lambda);
    d.n = static_cast<std::int32_t>(n);
    d.seed = static_cast<std::uint32_t>(seed);
    std::string times, colours;
    long long windows = 0, arrivals = 0;
    digested = false;
    if (!(in >> windows)) return in.eof() ? std::optional(d) : std::nullopt;
    if (!(in >> arrivals >> times >> colours)) return std::nullopt;
    d.windows = static_cast<std::int32_t>(windows);
    d.arrivals = arrivals;
    const auto hex = [](const std::string& text, std::uint64_t& value) {
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), value, 16);
        return error == std::errc() && end == text.data() + text.size();
    };
    if (!hex(times, d.times) || !hex(colours, d.colours)) return std::nullopt;
    digested = true;
    return d;
}

inline std::string ProcessDigestLine(const ProcessDigest& d) {
    char line[160];
    std::snprintf(line, sizeof line, "%d %d %u %d %lld %016llx %016llx", d.lambda, d.n, d.seed,
                  d.windows, static_cast<long long>(d.arrivals),
                  static_cast<unsigned long long>(d.times),
                  static_cast<unsigned long long>(d.colours));
    return line;
}

}  // namespace velmarine
