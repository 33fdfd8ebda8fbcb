// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A brush pattern laid over a whole area once, so that each of many shapes
// filled with it is one copy of pixels.

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QTransform>

namespace velmarine {

// The fill of a bar series: its brush pattern over the device pixels of the
// plot area, painted with the bars' own painter state, so that a bar's
// inside is one copy from it.
class BarFill {
public:
    // The pattern for painter and brush, covering at least area. Device pixel
    // (x, y) of the painter is pixel (x, y) of the image. Painted again only
    // when the brush, the transform, the brush origin or the area change.
    const QImage& pattern(const QPainter& painter, const QBrush& brush, const QTransform& toDevice,
                          const QRect& area);

private:
    QImage image_;
    QBrush brush_;
    QTransform toDevice_;
    QPointF origin_;
};

}  // namespace velmarine
