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

}  // namespace velmarine
