// SPDX-License-Identifier: GPL-3.0-or-later
// Markers, areas and wide lines of a QCPGraph, drawn by the pixel work.
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include <QPainterPath>
#include <QPainterPathStroker>

#include "chartdraw/coverage.h"
#include "chartdraw/fast_plottables.h"
#include "chartdraw/marker_sprites.h"
#include "chartdraw/painter_target.h"
#include "chartdraw/polyline_stroke.h"

namespace velmarine {
namespace {

// Below this many markers QCPGraph's own drawing is as fast as the stamps.
constexpr int kMinStampedMarkers = 512;

// QCPAxis::coordToPixel of a linear axis, inline and with one multiplication
// for its division: the same place to within a billionth of a pixel, checked
// against the axis itself before it is used.
class LinearAxisMap {
public:
    explicit LinearAxisMap(const QCPAxis& axis) : lower_(axis.range().lower) {
        const bool horizontal = axis.orientation() == Qt::Horizontal;
        const QRect rect = axis.axisRect()->rect();
        const double length = horizontal ? rect.width() : rect.height();
        scale_ = (horizontal ? length : -length) / axis.range().size();
        origin_ = horizontal ? rect.left() : rect.bottom();
        matches_ =
            axis.scaleType() == QCPAxis::stLinear && !axis.rangeReversed() && std::isfinite(scale_);
        for (double probe :
             {axis.range().lower, axis.range().upper, axis.range().center(), 1.0, -12345.678}) {
            const double plain = axis.coordToPixel(probe);
            matches_ =
                matches_ && std::abs((*this)(probe)-plain) <= 1e-9 * std::max(1.0, std::abs(plain));
        }
    }
    // False when the axis maps otherwise; use coordToPixel then.
    bool matches() const { return matches_; }
    double operator()(double coord) const { return origin_ + (coord - lower_) * scale_; }

private:
    double lower_, scale_ = 0, origin_ = 0;
    bool matches_ = false;
};

// qRound of a value QCustomPlot's compiled code turns into an int: past the
// int range the conversion gives INT_MIN.
int RoundLikeQcp(double value) {
    if (!(value > -2147483648.0 && value < 2147483647.0)) return INT_MIN;
    return qRound(value);
}

}  // namespace

FastGraph::FastGraph(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPGraph(keyAxis, valueAxis),
      sprites_(std::make_unique<MarkerSprites>()),
      outline_(std::make_unique<PolygonFill>()) {}

FastGraph::~FastGraph() = default;

void FastGraph::draw(QCPPainter* painter) {
    // The fast path covers markers alone, unselected, without outline, drawn
    // into an image.
    const QPen pen = mScatterStyle.isPenDefined() ? mScatterStyle.pen() : mPen;
    const QCPScatterStyle::ScatterShape shape = mScatterStyle.shape();
    const bool markersOnly = fast_ && painter && mLineStyle == lsNone && selection().isEmpty() &&
                             mKeyAxis && mValueAxis && shape != QCPScatterStyle::ssNone &&
                             shape != QCPScatterStyle::ssPixmap &&
                             shape != QCPScatterStyle::ssCustom && pen.style() == Qt::NoPen &&
                             mScatterStyle.brush().style() == Qt::SolidPattern;
    std::optional<ImageTarget> target;
    if (markersOnly) {
        applyScattersAntialiasingHint(painter);
        target = Direct(*painter);
    }
    if (!target || !markerPlaces()) {
        QCPGraph::draw(painter);
        return;
    }
    const MarkerSprites::Look look{shape,
                                   mScatterStyle.size(),
                                   mScatterStyle.brush().color().rgba(),
                                   target->toDevice.m11(),
                                   target->toDevice.m22(),
                                   painter->testRenderHint(QPainter::Antialiasing)};
    // The shape as QCustomPlot draws it, in the graph's own painter class.
    sprites_->prepare<QCPPainter>(look,
                                  [this](QCPPainter& p) { mScatterStyle.drawShape(&p, 0, 0); });
    sprites_->stamp(*target, points_);
}

bool FastGraph::markerPlaces() {
    // QCPGraph's choice of markers, from the visible data: all of them when
    // there are fewer than two per pixel column; otherwise, in each pixel
    // column, the highest and the lowest and about one for every four pixels
    // of the column's value span, leaving out those on or beyond the value
    // range's ends.
    QCPAxis* keyAxis = mKeyAxis.data();
    QCPAxis* valueAxis = mValueAxis.data();
    if (keyAxis->orientation() != Qt::Horizontal || keyAxis->rangeReversed() ||
        keyAxis->scaleType() != QCPAxis::stLinear || valueAxis->scaleType() != QCPAxis::stLinear ||
        mScatterSkip != 0)
        return false;
    if (keyAxis->range().size() <= 0 || mDataContainer->isEmpty()) {
        points_.clear();
        return true;
    }
    QCPGraphDataContainer::const_iterator begin, end;
    getVisibleDataBounds(begin, end, QCPDataRange(0, dataCount()));
    if (end - begin < kMinStampedMarkers) return false;
    // Pixel places beyond this would overflow QCPGraph's int arithmetic.
    const double firstPixel = keyAxis->coordToPixel(begin->key);
    const double lastPixel = keyAxis->coordToPixel((end - 1)->key);
    if (!(std::abs(firstPixel) < 1e8 && std::abs(lastPixel) < 1e8)) return false;

    const int dataCount = static_cast<int>(end - begin);
    points_.resize(dataCount);  // at most one place per point
    QPointF* place = points_.data();
    const LinearAxisMap keyPixel(*keyAxis), valuePixel(*valueAxis);
    const bool inlineMaps = keyPixel.matches() && valuePixel.matches();
    const auto add = [&](QCPGraphDataContainer::const_iterator it) {
        if (std::isnan(it->value))
            *place++ = QPointF();
        else if (inlineMaps)
            *place++ = QPointF(keyPixel(it->key), valuePixel(it->value));
        else
            *place++ = QPointF(keyAxis->coordToPixel(it->key), valueAxis->coordToPixel(it->value));
    };
    const auto done = [&] { points_.resize(place - points_.data()); };
    const int keyPixelSpan = static_cast<int>(std::abs(firstPixel - lastPixel));
    const int maxCount = mAdaptiveSampling ? 2 * keyPixelSpan + 2 : INT_MAX;
    if (!mAdaptiveSampling || dataCount < maxCount) {
        for (auto it = begin; it != end; ++it) add(it);
        done();
        return true;
    }

    const double valueMax = valueAxis->range().upper;
    const double valueMin = valueAxis->range().lower;
    const auto inRange = [&](double v) { return v > valueMin && v < valueMax; };
    auto it = begin;
    double minValue = it->value, maxValue = it->value;
    auto minIt = it, maxIt = it, intervalStart = it;
    double intervalKey = keyAxis->pixelToCoord(static_cast<int>(firstPixel));
    const double keyEpsilon =
        std::abs(intervalKey - keyAxis->pixelToCoord(keyAxis->coordToPixel(intervalKey) + 1.0));
    int intervalCount = 1;
    // The markers of the interval that ends before stop.
    const auto flush = [&](QCPGraphDataContainer::const_iterator stop) {
        if (intervalCount >= 2) {
            const double valueSpan =
                std::abs(valueAxis->coordToPixel(minValue) - valueAxis->coordToPixel(maxValue));
            const int modulo = std::max(1, RoundLikeQcp(intervalCount / (valueSpan / 4.0)));
            int phase = 0;  // the point's place in the interval, modulo modulo
            for (auto i = intervalStart; i != stop; ++i) {
                if ((phase == 0 || i == minIt || i == maxIt) && inRange(i->value)) add(i);
                if (++phase == modulo) phase = 0;
            }
        } else if (inRange(intervalStart->value)) {
            add(intervalStart);
        }
    };
    for (++it; it != end; ++it) {
        if (it->key < intervalKey + keyEpsilon) {
            if (it->value < minValue && inRange(it->value)) {
                minValue = it->value;
                minIt = it;
            } else if (it->value > maxValue && inRange(it->value)) {
                maxValue = it->value;
                maxIt = it;
            }
            ++intervalCount;
        } else {
            flush(it);
            // The extremes' places are kept from the interval before, as
            // QCPGraph keeps them.
            minValue = maxValue = it->value;
            intervalStart = it;
            intervalKey = keyAxis->pixelToCoord(static_cast<int>(keyAxis->coordToPixel(it->key)));
            intervalCount = 1;
        }
    }
    flush(end);
    done();
    return true;
}

void FastGraph::drawFill(QCPPainter* painter, QVector<QPointF>* lines) const {
    // The fast path covers the fill down to zero with a solid brush on
    // linear axes, which QCPGraph draws as one polygon for each run of points
    // without a NaN.
    const QBrush brush = painter->brush();
    const bool plain = !fast_ || mChannelFillGraph || mLineStyle != lsLine || !keyAxis() ||
                       !valueAxis() || keyAxis()->orientation() != Qt::Horizontal ||
                       keyAxis()->rangeReversed() || keyAxis()->scaleType() != QCPAxis::stLinear ||
                       valueAxis()->scaleType() != QCPAxis::stLinear ||
                       brush.style() != Qt::SolidPattern || brush.color().alpha() == 0;
    std::optional<ImageTarget> target;
    if (!plain) {
        applyFillAntialiasingHint(painter);
        if (painter->testRenderHint(QPainter::Antialiasing)) target = Direct(*painter);
    }
    if (!target) {
        QCPGraph::drawFill(painter, lines);
        return;
    }
    const QTransform& toDevice = target->toDevice;
    const double base = toDevice.map(QPointF(0, valueAxis()->coordToPixel(0))).y();
    for (const QCPDataRange& segment : getNonNanSegments(lines, Qt::Horizontal)) {
        QVector<QPointF> line(lines->begin() + segment.begin(), lines->begin() + segment.end());
        bool above = true;
        for (QPointF& p : line) {
            p = toDevice.map(p);
            above = above && p.y() <= base && std::isfinite(p.x()) && std::isfinite(p.y());
        }
        for (qsizetype i = 1; i < line.size() && above; ++i) above = line[i].x() >= line[i - 1].x();
        if (above) {
            FillUnderLine(*target, line, base, brush.color().rgba());
        } else {
            painter->drawPolygon(getFillPolygon(lines, segment));
        }
    }
}

void FastGraph::drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const {
    // The fast path covers solid lines wider than a pixel, with straight caps
    // and joins, which Qt fills as the outline of their stroke. Thinner lines
    // take Qt's quick cosmetic path anyway.
    const QPen pen = painter->pen();
    const bool wide = pen.style() == Qt::SolidLine && !pen.isCosmetic() && pen.widthF() > 1 &&
                      !qFuzzyCompare(pen.widthF(), 1.0) &&
                      pen.brush().style() == Qt::SolidPattern && pen.color().alpha() != 0 &&
                      pen.capStyle() != Qt::RoundCap && pen.joinStyle() != Qt::RoundJoin &&
                      pen.joinStyle() != Qt::SvgMiterJoin &&
                      !mParentPlot->plottingHints().testFlag(QCP::phFastPolylines);
    std::optional<ImageTarget> target;
    if (fast_ && wide) {
        applyDefaultAntialiasingHint(painter);
        if (painter->testRenderHint(QPainter::Antialiasing)) target = Direct(*painter);
    }
    if (!target) {
        QCPGraph::drawLinePlot(painter, lines);
        return;
    }

    // The outline of each run of points without a NaN or an infinity, as the
    // painter strokes a polyline.
    QPainterPathStroker stroker;
    stroker.setWidth(pen.widthF());
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    QList<QPolygonF> polygons;
    const bool ownStroke = StrokesLike(pen.capStyle(), pen.joinStyle());
    QPolygonF outline;
    const auto strokeRun = [&](qsizetype from, qsizetype to) {
        if (to - from < 2) return;
        if (ownStroke &&
            StrokeOutline(lines.data() + from, to - from, pen.widthF(), pen.capStyle(), outline)) {
            polygons.append(target->toDevice.map(outline));
            return;
        }
        QPainterPath run;
        run.addPolygon(QPolygonF(QList<QPointF>(lines.begin() + from, lines.begin() + to)));
        polygons.append(stroker.createStroke(run).toSubpathPolygons(target->toDevice));
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (qIsNaN(lines[i].x()) || qIsNaN(lines[i].y()) || qIsInf(lines[i].y())) {
            strokeRun(start, i);
            start = i + 1;
        }
    strokeRun(start, lines.size());
    outline_->fill(*target, polygons, Qt::WindingFill, pen.color().rgba());
}

}  // namespace velmarine
