// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run_data.h"

namespace velmarine {

RunData& TheRunData() {
    // Static storage is zero-initialised before this constructor runs.
    static RunData data{RunData::InZeroedStorage{}};
    return data;
}

}  // namespace velmarine
