// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether a QCustomPlot painter draws in a way the fast paths reproduce, and
// the image it draws into when they may write its pixels themselves.

#include <optional>

#include <QPainter>
#include <QRect>
#include <QTransform>

#include "chartdraw/pixels.h"
#include "chartdraw/qcustomplot_2_1.h"

namespace velmarine {

// A painter whose drawing the fast paths can reproduce: the raster engine,
// drawing over what is there at full opacity.
bool IsRasterPainter(const QCPPainter& painter);

// The painter's mapping from logical to device pixels, when it only scales by
// positive factors and moves; none for any other painter.
std::optional<QTransform> ScaleAndMove(const QCPPainter& painter);

// The device pixels the painter may paint, or a few more: its clip's bounds
// within the device.
QRect DeviceArea(const QPainter& painter, const QTransform& toDevice);

// The painter's image, with the pixels its clip leaves open, exactly: when it
// paints an image of premultiplied pixels within one rectangle, with a
// transform a fast path reproduces. None otherwise.
std::optional<ImageTarget> Direct(QCPPainter& painter);

}  // namespace velmarine
