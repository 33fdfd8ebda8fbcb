// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_tips.h"

#include "present/texts.h"
#include "window/number_format.h"

namespace velmarine {

QString ValueTip(const RunData& run, double key) {
    return QString::fromStdString(present::ValueTip(run, key));
}

QString TallyTip(const RunData& run, double key) {
    return QString::fromStdString(present::TallyTip(run, key, NumberStyleOf()));
}

}  // namespace velmarine
