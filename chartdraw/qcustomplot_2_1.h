// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// QCustomPlot, for the chart drawing that reaches into it. FastPlot, FastGraph
// and FastBars copy some of QCustomPlot 2.1's internals: how QCPGraph picks
// the markers it draws from dense data (adaptive sampling), how QCustomPlot
// paints its buffers onto the widget, and its protected paint buffer list.
// Another version may do these otherwise and the charts would then draw a
// picture of their own, so the build stops here instead.

#include <qcustomplot.h>

#if !defined(QCUSTOMPLOT_VERSION) || QCUSTOMPLOT_VERSION < 0x020100 || \
    QCUSTOMPLOT_VERSION >= 0x020200
#error "chartdraw copies QCustomPlot 2.1's internals: build it against QCustomPlot 2.1.x"
#endif
