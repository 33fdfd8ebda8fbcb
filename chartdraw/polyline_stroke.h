// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The outline of a wide polyline, point for point as QPainterPathStroker
// makes it, without building a QPainterPath for the line and another for its
// stroke: for long curves those paths cost more than filling the outline.

#include <QPointF>
#include <QPolygonF>
#include <Qt>

namespace velmarine {

// Whether StrokeOutline makes the outline for this cap and join: flat or
// square caps with bevel joins.
bool StrokesLike(Qt::PenCapStyle cap, Qt::PenJoinStyle join);

// The outline that QPainterPathStroker, with this width and cap and bevel
// joins, gives of the open polyline points[0..count), as one polygon to be
// filled with the winding rule: the same points in the same order. Points
// repeated in a row count once. False, with outline untouched, when the
// polyline has fewer than two distinct points, is closed (its last point
// is its first), or a point is not finite: stroke it through Qt then.
bool StrokeOutline(const QPointF* points, qsizetype count, double width, Qt::PenCapStyle cap,
                   QPolygonF& outline);

}  // namespace velmarine
