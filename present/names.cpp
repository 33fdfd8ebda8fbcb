// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/names.h"

namespace velmarine::present {

std::string ObjectName(Box box) { return "Edit" + std::to_string(Number(box)); }

std::string ObjectName(Series series) { return "Series" + std::to_string(Number(series)); }

}  // namespace velmarine::present
