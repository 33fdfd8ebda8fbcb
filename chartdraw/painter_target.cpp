// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartdraw/painter_target.h"

#include <QPaintEngine>

namespace velmarine {

bool IsRasterPainter(const QCPPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    // Vectorized mode, other composition modes and partial opacity would all blend differently
    // from the Blend arithmetic the fast paths use.
    return engine && engine->type() == QPaintEngine::Raster &&
           !painter.modes().testFlag(QCPPainter::pmVectorized) &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.opacity() == 1.0;
}

std::optional<QTransform> ScaleAndMove(const QCPPainter& painter) {
    if (!IsRasterPainter(painter)) return std::nullopt;
    const QTransform t = painter.deviceTransform();
    // TxScale admits only identity, translation and scaling. Rotation and shear are rejected, and
    // so are negative, zero or NaN scales, because those comparisons are false.
    if (t.type() > QTransform::TxScale || !(t.m11() > 0) || !(t.m22() > 0)) return std::nullopt;
    return t;
}

QRect DeviceArea(const QPainter& painter, const QTransform& toDevice) {
    const QPaintDevice* device = painter.device();
    QRect area(0, 0, device->width(), device->height());
    // Aligning the mapped bounds outward can take in a few pixels beyond the clip.
    if (painter.hasClipping()) area &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
    return area;
}

std::optional<ImageTarget> Direct(QCPPainter& painter) {
    const std::optional<QTransform> toDevice = ScaleAndMove(painter);
    if (!toDevice || painter.device()->devType() != QInternal::Image) return std::nullopt;
    auto* image = static_cast<QImage*>(painter.device());
    // bits() on a shared image would detach it, so the writes would miss the image the painter
    // paints.
    if (image->format() != QImage::Format_ARGB32_Premultiplied || !image->isDetached())
        return std::nullopt;
    QRect clip = image->rect();
    if (painter.hasClipping()) {
        // Only a single-rectangle clip can be expressed exactly as clip.
        if (painter.clipRegion().rectCount() != 1) return std::nullopt;
        // The raster engine keeps a clip rectangle in whole device pixels:
        // its edges, scaled, rounded half up as QRectF::toRect rounds them.
        // They come back from logical pixels a hair off, hence the nudge.
        const QRectF device = toDevice->mapRect(painter.clipBoundingRect());
        const auto round = [](double v) { return qRound(v + 1e-7); };
        // QRect's corner points are inclusive, hence the minus one: device edges 10.0 and 20.0
        // give columns 10 through 19.
        clip &= QRect(QPoint(round(device.left()), round(device.top())),
                      QPoint(round(device.right()) - 1, round(device.bottom()) - 1));
    }
    return ImageTarget{image, clip, *toDevice};
}

}  // namespace velmarine
