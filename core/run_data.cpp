// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run_data.h"

namespace velmarine {

RunData& TheRunData() {
    static RunData data;
    return data;
}

}  // namespace velmarine
