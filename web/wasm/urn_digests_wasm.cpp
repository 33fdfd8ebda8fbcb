// SPDX-License-Identifier: GPL-3.0-or-later
// The urn digests of the WebAssembly core, for web/tests/urn_digests.test.mjs
// to compare with tests/data/urn_digests.txt under node.

#include <cstdint>
#include <emscripten/emscripten.h>
#include <memory>

#include "core/urn_sampler.h"
#include "tests/core/urn_digest.h"

// Builds the urn of mean lambda (1..50000) with BuildUrn, as a run does, and
// writes m, the values in slots 1 and m, and the low and high halves of the
// runs' digest to out[0..4]. Returns 0, or -1 for a mean out of range.
extern "C" EMSCRIPTEN_KEEPALIVE int UrnDigestAt(std::int32_t lambda, std::uint32_t* out) {
    if (lambda < 1 || lambda > 50000) return -1;
    static const auto urn = std::make_unique<velmarine::Urn>();
    velmarine::BuildUrn(lambda, *urn);
    const velmarine::UrnDigest d = velmarine::DigestOf(lambda, *urn);
    out[0] = static_cast<std::uint32_t>(d.m);
    out[1] = static_cast<std::uint32_t>(d.first);
    out[2] = static_cast<std::uint32_t>(d.last);
    out[3] = static_cast<std::uint32_t>(d.runs);
    out[4] = static_cast<std::uint32_t>(d.runs >> 32);
    return 0;
}
