// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One line of tests/data/urn_digests.txt: what an urn holds, in a few numbers
// that do not depend on the platform that built it.

#include <cstdint>

#include "core/urn_sampler.h"

namespace velmarine {

struct UrnDigest {
    std::int32_t lambda = 0;
    std::int32_t m = 0;
    std::int32_t first = 0;  // slot 1
    std::int32_t last = 0;   // slot m
    std::uint64_t runs = 0;  // FNV-1a 64 of the (value, count) runs

    friend bool operator==(const UrnDigest&, const UrnDigest&) = default;
};

// Digest of an urn with m >= 1. Each run of equal values in slots 1..m, in
// slot order, feeds its value and then its count to FNV-1a 64 as two 32-bit
// integers, least significant byte first.
inline UrnDigest DigestOf(std::int32_t lambda, const Urn& urn) {
    constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325;
    constexpr std::uint64_t kPrime = 0x100000001b3;
    std::uint64_t hash = kOffsetBasis;
    const auto feed = [&hash](std::int32_t word) {
        const auto bits = static_cast<std::uint32_t>(word);
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (bits >> shift) & 0xff;
            hash *= kPrime;
        }
    };
    for (std::int32_t s = 1; s <= urn.m;) {
        std::int32_t end = s;
        while (end < urn.m && urn.slot[end + 1] == urn.slot[s]) ++end;
        feed(urn.slot[s]);
        feed(end - s + 1);
        s = end + 1;
    }
    return {lambda, urn.m, urn.slot[1], urn.slot[urn.m], hash};
}

}  // namespace velmarine
