// SPDX-License-Identifier: GPL-3.0-or-later
// Hatched bars of QCPBars: the inside copied from the pattern, the outline
// in straight bands and four stroked corners.
#include <algorithm>
#include <cmath>
#include <optional>

#include <QPainterPath>

#include "chartdraw/fast_plottables.h"
#include "chartdraw/painter_target.h"
#include "chartdraw/pattern_fill.h"

namespace velmarine {

FastBars::FastBars(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPBars(keyAxis, valueAxis), fill_(std::make_unique<BarFill>()) {}

FastBars::~FastBars() = default;

void FastBars::draw(QCPPainter* painter) {
    // The fast path covers unselected bars with a pattern brush and an opaque
    // solid outline at least two device pixels wide: such an outline covers
    // every pixel that the fill's edge only partly covers.
    const std::optional<QTransform> toDevice =
        fast_ && painter ? ScaleAndMove(*painter) : std::nullopt;
    const bool eligible = toDevice && mKeyAxis && mValueAxis && !mDataContainer->isEmpty() &&
                          selection().isEmpty() && mBrush.style() == Qt::TexturePattern &&
                          mPen.style() == Qt::SolidLine &&
                          mPen.brush().style() == Qt::SolidPattern && mPen.color().alpha() == 255;
    double halfPen = 0;
    if (eligible) {
        applyDefaultAntialiasingHint(painter);
        if (mPen.isCosmetic())
            halfPen = std::max(1.0, mPen.widthF()) / 2;
        else if (std::abs(toDevice->m11() - toDevice->m22()) < 1e-9 * toDevice->m11())
            halfPen = mPen.widthF() * toDevice->m11() / 2;
    }
    if (!eligible || halfPen < 1 || !painter->testRenderHint(QPainter::Antialiasing)) {
        QCPBars::draw(painter);
        return;
    }

    QCPBarsDataContainer::const_iterator begin, end;
    getVisibleDataBounds(begin, end);
    for (auto it = begin; it != end; ++it) {
        const QRectF bar = getBarRect(it->key, it->value);
        if (drawBarFast(*painter, bar, *toDevice, halfPen)) continue;
        painter->setBrush(mBrush);
        painter->setPen(mPen);
        applyDefaultAntialiasingHint(painter);
        painter->drawPolygon(bar);
    }
}

bool FastBars::drawBarFast(QCPPainter& painter, const QRectF& bar, const QTransform& toDevice,
                           double halfPen) {
    const QRectF d = toDevice.mapRect(bar);
    if (!std::isfinite(d.left()) || !std::isfinite(d.right()) || !std::isfinite(d.top()) ||
        !std::isfinite(d.bottom()))
        return false;
    const QRect area = DeviceArea(painter, toDevice);
    // Nothing of a bar wholly outside the area shows.
    if (d.right() + halfPen < area.left() - 1 || d.left() - halfPen > area.right() + 1 ||
        d.bottom() + halfPen < area.top() - 1 || d.top() - halfPen > area.bottom() + 1)
        return true;
    // A bar cut by the area keeps its true edges where they are inside; its
    // other edges move to beyond the area, where their outline is not seen.
    const double margin = 4 * halfPen + 4;
    const QRectF cut = d & QRectF(area).adjusted(-margin, -margin, margin, margin);
    const double left = cut.left(), right = cut.right();
    const double top = cut.top(), bottom = cut.bottom();

    // Pixel columns and rows where the outline's corners end: the left band
    // reaches from column x1 on inwards, the right one from x2 on outwards,
    // and so on. Corners must not meet.
    const int x1 = static_cast<int>(std::ceil(left + halfPen));
    const int x2 = static_cast<int>(std::floor(right - halfPen));
    const int y1 = static_cast<int>(std::ceil(top + halfPen));
    const int y2 = static_cast<int>(std::floor(bottom - halfPen));
    if (x1 > x2 || y1 > y2) return false;
    const QTransform toLogical = toDevice.inverted();

    // The inside: every pixel wholly inside the bar, as the pattern brush
    // paints it. The pixels the bar's edge only partly covers lie under the
    // outline.
    const QImage& pattern = fill_->pattern(painter, mBrush, toDevice, area);
    const QRect inside =
        QRect(QPoint(static_cast<int>(std::ceil(left)), static_cast<int>(std::ceil(top))),
              QPoint(static_cast<int>(std::floor(right)) - 1,
                     static_cast<int>(std::floor(bottom)) - 1)) &
        pattern.rect();
    if (!inside.isEmpty())
        painter.drawImage(toLogical.mapRect(QRectF(inside)), pattern, QRectF(inside));

    // The outline's straight parts: where only one edge's band reaches, its
    // coverage is that of a rectangle.
    painter.setPen(Qt::NoPen);
    painter.setBrush(mPen.color());
    const double w = 2 * halfPen;
    for (const QRectF& band :
         {QRectF(left - halfPen, y1, w, y2 - y1), QRectF(right - halfPen, y1, w, y2 - y1),
          QRectF(x1, top - halfPen, x2 - x1, w), QRectF(x1, bottom - halfPen, x2 - x1, w)})
        if (!band.isEmpty()) painter.drawRect(toLogical.mapRect(band));

    // The corners, where two bands and the join meet: the painter's own
    // stroke of the two edges that meet there, with flat ends cut at the
    // corner's pixel columns and rows, so that it covers those pixels as the
    // whole outline would and nothing beyond them.
    QPainterPath corners;
    const auto corner = [&](double ax, double ay, double cx, double cy, double bx, double by) {
        corners.moveTo(toLogical.map(QPointF(ax, ay)));
        corners.lineTo(toLogical.map(QPointF(cx, cy)));
        corners.lineTo(toLogical.map(QPointF(bx, by)));
    };
    corner(x1, top, left, top, left, y1);
    corner(x2, top, right, top, right, y1);
    corner(x1, bottom, left, bottom, left, y2);
    corner(x2, bottom, right, bottom, right, y2);
    QPen flat = mPen;
    flat.setCapStyle(Qt::FlatCap);
    painter.strokePath(corners, flat);
    return true;
}

}  // namespace velmarine
