// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the file that the core tests compare BuildUrn with: for every mean
// 1..50000, the digest of the urn that the full evaluation (BuildUrnFull)
// builds. Made once on x86-64; see the README.
//
// usage: urn_digests OUTPUT [THREADS]   (THREADS 1..64, default 2)

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/urn_sampler.h"
#include "tests/core/urn_digest.h"
#include "tools/digest_tool.h"

namespace {

using velmarine::UrnDigest;

constexpr std::int32_t kLambdaLast = 50000;

// Digests of every mean, the means shared out over threads in turn (every
// full build costs the same).
std::vector<UrnDigest> DigestEveryMean(int threads) {
    // Indexed by lambda itself, so slot 0 is never written; each lambda belongs to exactly one
    // thread, so no two threads write the same element.
    std::vector<UrnDigest> digests(kLambdaLast + 1);
    // Counts finished means across all threads for progress only; each increment yields a distinct
    // count, so exactly one thread prints at each multiple of 5000.
    std::atomic<std::int32_t> done{0};
    const auto work = [&](int index) {
        // Each thread has its own urn and table, reused for each of its means, so threads share
        // only digests and done.
        auto urn = std::make_unique<velmarine::Urn>();
        auto probs = std::make_unique<velmarine::ProbTable>();
        // Thread index takes means index+1, index+1+threads, and so on: with 2 threads, thread 0
        // builds 1, 3, 5, ... and thread 1 builds 2, 4, 6, ...
        for (std::int32_t lambda = 1 + index; lambda <= kLambdaLast; lambda += threads) {
            velmarine::BuildUrnFull(lambda, *urn, *probs);
            digests[lambda] = velmarine::DigestOf(lambda, *urn);
            const std::int32_t n = ++done;
            if (n % 5000 == 0) std::fprintf(stderr, "%d of %d means\n", n, kLambdaLast);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(work, i);
    // Every thread must finish before digests is returned, or rows could be read before they are
    // filled.
    for (std::thread& t : pool) t.join();
    return digests;
}

bool WriteDigests(const std::filesystem::path& path, const std::vector<UrnDigest>& digests) {
    return velmarine::tools::WriteAtomically(path, "urn_digests", [&](std::ostream& out) {
        out << "# Urn digests: for every mean lambda 1.." << kLambdaLast
            << ", the urn that BuildUrnFull builds,\n"
            << "# made by tools/urn_digests on " << velmarine::tools::TargetName()
            << " (long double with a " << std::numeric_limits<long double>::digits
            << "-bit significand).\n"
            << "# Columns: lambda, m (filled slots), the value in slot 1, the value in slot m,\n"
            << "# and a 64-bit FNV-1a digest, in hexadecimal, of the urn's runs: each run of\n"
            << "# equal values in slots 1..m, in slot order, feeds its value and then its\n"
            << "# length as two 32-bit integers, least significant byte first (offset basis\n"
            << "# cbf29ce484222325, prime 100000001b3).\n";
        // Large enough for a row: four 32-bit integers of at most 11 characters each, 16 hex
        // digits, four spaces and the newline make 65 characters plus the terminator.
        char line[96];
        // Rows go out in lambda order 1..kLambdaLast, whatever order the threads finished in.
        for (std::int32_t lambda = 1; lambda <= kLambdaLast; ++lambda) {
            const UrnDigest& d = digests[lambda];
            std::snprintf(line, sizeof line, "%d %d %d %d %016llx\n", d.lambda, d.m, d.first,
                          d.last, static_cast<unsigned long long>(d.runs));
            out << line;
        }
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    int threads = 2;
    if (argc == 3) {
        char* end = nullptr;
        const long n = std::strtol(argv[2], &end, 10);
        // Zero marks a refused count: trailing characters or a value outside 1..64, such as "8x"
        // or "65", lead to the usage message below.
        threads = (*end == '\0' && n >= 1 && n <= 64) ? static_cast<int>(n) : 0;
    }
    if (argc < 2 || argc > 3 || threads == 0) {
        std::fprintf(stderr, "usage: urn_digests OUTPUT [THREADS]   (THREADS 1..64, default 2)\n");
        return 2;
    }
    // A failed write returns 1 and leaves any earlier OUTPUT whole, since WriteAtomically writes
    // beside it and renames.
    return WriteDigests(argv[1], DigestEveryMean(threads)) ? 0 : 1;
}
