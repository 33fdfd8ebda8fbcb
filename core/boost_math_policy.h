// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one Boost.Math policy of the core: errors come back as values (NaN,
// infinity) instead of exceptions. Every caller checks its inputs first and
// tests the results, so none reaches the faces.

#include <boost/math/policies/policy.hpp>

#include "core/extended.h"

namespace velmarine {

using QuietMathPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>>;

// The same for figures worked in double where a few digits are shown or a
// picture drawn: Boost would otherwise work them in long double, which is
// binary128 in software in WebAssembly, tens of times slower.
using QuietDoublePolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>,
    boost::math::policies::promote_double<false>>;

}  // namespace velmarine
