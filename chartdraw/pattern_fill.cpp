// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartdraw/pattern_fill.h"

namespace velmarine {

const QImage& BarFill::pattern(const QPainter& painter, const QBrush& brush,
                               const QTransform& toDevice, const QRect& area) {
    if (!image_.isNull() && brush == brush_ && toDevice == toDevice_ &&
        painter.brushOrigin() == origin_ && image_.rect().contains(area))
        return image_;
    brush_ = brush;
    toDevice_ = toDevice;
    origin_ = painter.brushOrigin();
    // From the device's origin, not the area's: the pattern is then fetched
    // with the very transform of the bars' painter, texel for texel.
    image_ = QImage(area.right() + 2, area.bottom() + 2,
                    brush.isOpaque() ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    QPainter fill(&image_);
    fill.setWorldTransform(toDevice);
    fill.setBrushOrigin(origin_);
    fill.setPen(Qt::NoPen);
    fill.setBrush(brush);
    fill.drawRect(toDevice.inverted().mapRect(QRectF(image_.rect())).adjusted(-1, -1, 1, 1));
    return image_;
}

}  // namespace velmarine
