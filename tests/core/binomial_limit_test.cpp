// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/binomial_limit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <utility>

#include "core/quad.h"

namespace velmarine {
namespace {

struct Reference {
    Quad distance = 0;
    Quad atLambda = 0;  // P(Y = λ)
};

// The distance summed directly in binary128: each probability from its
// logarithm, log C(n, k) and log k! built up term by term, and what the
// summed values leave of either law counted whole. Neither Boost nor the
// ratio of the two laws comes into it.
Reference DirectSum(std::int64_t n, std::int64_t lambda) {
    const Quad p = Quad(lambda) / Quad(n);
    const std::int64_t width = static_cast<std::int64_t>(20 * std::sqrt(double(lambda))) + 60;
    const std::int64_t low = std::max<std::int64_t>(0, lambda - width);
    const std::int64_t high = std::min(n, lambda + width);
    const Quad logP = QuadLog(p);
    const Quad logQ = p == 1 ? Quad(0) : QuadLog(1 - p);
    const Quad logLambda = QuadLog(Quad(lambda));
    Quad logChoose = 0, logFactorial = 0, sum = 0, massB = 0, massP = 0;
    Reference r;
    for (std::int64_t k = 0; k <= high; ++k) {
        if (k >= low) {
            const Quad b = p == 1 ? Quad(k == n ? 1 : 0)
                                  : QuadExp(logChoose + Quad(k) * logP + Quad(n - k) * logQ);
            const Quad poisson = QuadExp(-Quad(lambda) + Quad(k) * logLambda - logFactorial);
            sum += b > poisson ? b - poisson : poisson - b;
            massB += b;
            massP += poisson;
            if (k == lambda) r.atLambda = b;
        }
        const Quad next = QuadLog(Quad(k + 1));
        logChoose += QuadLog(Quad(n - k)) - next;
        logFactorial += next;
    }
    r.distance = (sum + (1 - massB) + (1 - massP)) / 2;
    return r;
}

TEST(BinomialLimit, DistanceAgainstADirectSum) {
    struct Case {
        std::int64_t lambda, n;
    };
    const Case cases[] = {
        {4, 100},            // the line's example, 0.01024
        {1, 1},              // n = λ: Y = 1 surely
        {4, 4},              // n = λ, the Poisson mass beyond n counted
        {1, 2},              // all of the Poisson tail beyond n = 2
        {49, 50},            // n just above λ
        {49, 1000000},       //
        {1, 1000000000},     // the smallest distance, about 3e-10
        {4, 1000000000},     //
        {1000, 2000},        //
        {1000, 1000},        // n = λ at a larger mean
        {50000, 1000000000}  // the largest mean at the largest n
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lambda " << c.lambda << ", n " << c.n);
        const Reference r = DirectSum(c.n, c.lambda);
        const long double expected = static_cast<long double>(r.distance);
        const long double d = BinomialPoissonDistance(c.n, c.lambda);
        EXPECT_NEAR(d, expected, 1e-9L * expected);
        // The Barbour–Hall bound holds (with equality at n = λ = 1).
        EXPECT_LE(d, BarbourHallBound(c.n, c.lambda) * (1 + 1e-12L));
        const long double b = static_cast<long double>(r.atLambda);
        EXPECT_NEAR(BinomialPmf(c.lambda, c.n, c.lambda), b, 1e-9L * b);
    }
    EXPECT_NEAR(BinomialPoissonDistance(100, 4), 0.0102423423741L, 1e-13L);
}

TEST(BinomialLimit, OutsideTheDomain) {
    const long double nan = std::nanl("");
    for (const auto& [n, lambda] : {std::pair<std::int64_t, long double>{3, 4},  // n < λ
                                    {1000000001, 4},
                                    {100, 0},
                                    {100, -1},
                                    {100, nan},
                                    {100000, 60001}}) {
        EXPECT_EQ(BinomialPoissonDistance(n, lambda), 0) << n << " " << lambda;
        EXPECT_EQ(BarbourHallBound(n, lambda), 0) << n << " " << lambda;
        EXPECT_EQ(BinomialPmf(1, n, lambda), 0) << n << " " << lambda;
    }
    EXPECT_EQ(BinomialPmf(-1, 100, 4), 0);
    EXPECT_EQ(BinomialPmf(101, 100, 4), 0);
}

}  // namespace
}  // namespace velmarine
