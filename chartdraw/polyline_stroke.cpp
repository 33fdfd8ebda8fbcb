// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartdraw/polyline_stroke.h"

#include <cmath>
#include <vector>

#include <QLineF>

namespace velmarine {
namespace {

// Qt's stroker goes along one side of the line and back along the other,
// offsetting each segment by half the width and joining the offset segments
// where they meet; its join and cap rules are followed here to the letter,
// with QLineF's own arithmetic.
class Stroker {
public:
    Stroker(double width, Qt::PenCapStyle cap, QPolygonF& outline)
        : offset_(width / 2), squareCap_(cap == Qt::SquareCap), outline_(outline) {}

    // One side, along points in the order given; the first segment starts
    // with a cap when capFirst. Returns the first offset segment.
    QLineF side(const std::vector<QPointF>& points, bool forward, bool capFirst) {
        const qsizetype n = static_cast<qsizetype>(points.size());
        const auto at = [&](qsizetype i) { return forward ? points[i] : points[n - 1 - i]; };
        QLineF startTangent;
        QPointF prev = at(0);
        bool first = true;
        for (qsizetype i = 1; i < n; ++i) {
            const QPointF next = at(i);
            QLineF line(prev, next);
            if (line.p1() == line.p2()) continue;
            QLineF normal = line.normalVector();
            normal.setLength(offset_);
            line.translate(normal.dx(), normal.dy());
            if (first) {
                if (capFirst)
                    join(prev, line, squareCap_ ? Mode::Square : Mode::Flat);
                else
                    moveTo(line.p1());
                startTangent = line;
                first = false;
            } else {
                join(prev, line, Mode::Flat);
            }
            lineTo(line.p2());
            prev = next;
        }
        return startTangent;
    }

    // The cap back at the first point, closing the outline.
    void capStart(const QPointF& focal, const QLineF& tangent) {
        if (!tangent.isNull()) join(focal, tangent, squareCap_ ? Mode::Square : Mode::Flat);
    }

private:
    enum class Mode { Flat, Square };

    void moveTo(const QPointF& p) {
        back2_ = back1_;
        back1_ = p;
        outline_.append(p);
    }
    void lineTo(const QPointF& p) {
        back2_ = back1_;
        back1_ = p;
        // A path skips a line to the point it is at.
        if (outline_.isEmpty() || outline_.constLast() != p) outline_.append(p);
    }

    // QLineF::angleTo(prevLine) of the short cut lies beyond 90 degrees: the
    // turn is inwards. Decided from the cross and dot products where the
    // angle is clearly away from 0, 90 and 360 degrees, through angleTo
    // itself near them.
    static bool Inward(const QLineF& shortCut, const QLineF& prevLine) {
        if (shortCut.isNull() || prevLine.isNull()) return false;  // angleTo gives 0
        // Angles count counter-clockwise with y upwards.
        const double ux = shortCut.dx(), uy = -shortCut.dy();
        const double vx = prevLine.dx(), vy = -prevLine.dy();
        const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
        const double scale = 1e-9 * (std::abs(ux) + std::abs(uy)) * (std::abs(vx) + std::abs(vy));
        if (std::abs(cross) > scale && std::abs(dot) > scale) return !(cross > 0 && dot > 0);
        const double angle = shortCut.angleTo(prevLine);
        return angle > 90 && !qFuzzyCompare(angle, 90.0);
    }

    void join(const QPointF& focal, const QLineF& nextLine, Mode mode) {
        // Points connected already.
        if (qFuzzyCompare(back1_.x(), nextLine.x1()) && qFuzzyCompare(back1_.y(), nextLine.y1()))
            return;
        const QLineF prevLine(back2_, back1_);
        if (mode == Mode::Flat) {
            QPointF crossing;
            const bool bounded =
                prevLine.intersects(nextLine, &crossing) == QLineF::BoundedIntersection;
            if (bounded || Inward(QLineF(prevLine.p2(), nextLine.p1()), prevLine)) {
                lineTo(focal);
                lineTo(nextLine.p1());
                return;
            }
            lineTo(nextLine.p1());
            return;
        }
        // A square cap: out by half the width along the line, across, and in.
        QLineF l1(prevLine);
        const double dp = prevLine.dx() * nextLine.dx() + prevLine.dy() * nextLine.dy();
        if (dp > 0)
            l1 = QLineF(prevLine.p2(), prevLine.p1());
        else
            l1.translate(l1.dx(), l1.dy());
        l1.setLength(offset_);
        QLineF l2(nextLine.p2(), nextLine.p1());
        l2.translate(l2.dx(), l2.dy());
        l2.setLength(offset_);
        lineTo(l1.p2());
        lineTo(l2.p2());
        lineTo(l2.p1());
    }

    double offset_;
    bool squareCap_;
    QPolygonF& outline_;
    QPointF back1_, back2_;
};

}  // namespace

bool StrokesLike(Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
    return (cap == Qt::FlatCap || cap == Qt::SquareCap) && join == Qt::BevelJoin;
}

bool StrokeOutline(const QPointF* points, qsizetype count, double width, Qt::PenCapStyle cap,
                   QPolygonF& outline) {
    if (!(width > 0)) width = 1;  // as QPainterPathStroker::setWidth
    // The polyline as a path holds it: repeated points once.
    std::vector<QPointF> line;
    line.reserve(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF& p = points[i];
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return false;
        if (line.empty() || line.back() != p) line.push_back(p);
    }
    if (line.size() < 2 || line.front() == line.back()) return false;

    QPolygonF stroke;
    stroke.reserve(static_cast<qsizetype>(line.size()) * 4 + 8);
    Stroker stroker(width, cap, stroke);
    const QLineF forwardStart = stroker.side(line, true, false);
    stroker.side(line, false, true);
    stroker.capStart(line.front(), forwardStart);
    outline = std::move(stroke);
    return true;
}

}  // namespace velmarine
