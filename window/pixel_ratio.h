// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Charts that follow the device pixel ratio of the screen they are shown on.

#include <qcustomplot.h>

namespace velmarine {

// QCustomPlot draws into buffers at the pixel ratio it was made with. From
// now on the chart's buffers take the ratio of the screen its window is on
// whenever that changes (the window moved to another screen, or the screen's
// ratio changed), and the chart is drawn again at once.
void FollowPixelRatio(QCustomPlot& chart);

// Brings the chart's buffers to its current device pixel ratio and draws it
// again; nothing when they already have it. Safe inside a paint event.
void MatchPixelRatio(QCustomPlot& chart);

}  // namespace velmarine
