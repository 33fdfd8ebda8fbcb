// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Antialiased fills from the exact share of each pixel that a shape covers,
// as Qt's rasterizer computes it, written straight into an image.

#include <vector>

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRgb>
#include <QVector>

#include "chartdraw/pixels.h"

namespace velmarine {

// Fills the area between a line and the horizontal line y = base, all in
// device pixels, with colour: each pixel gets the exact share of it that
// the area covers, as an antialiased fill of the polygon would. The line's
// x never decreases and the line stays on or above the base; a line of
// fewer than two points fills nothing.
void FillUnderLine(const ImageTarget& target, const QVector<QPointF>& line, double base,
                   QRgb colour);

// An antialiased fill of polygons with the coverage Qt's rasterizer gives
// them: every edge adds, to each pixel it crosses, its signed share of the
// pixel; along a row the running sum is the winding, which the fill rule
// clamps (non-zero) or folds (odd-even) into the pixel's coverage. Only the
// rows and columns of the target's clip are drawn; what lies left of it
// still counts for the winding.
class PolygonFill {
public:
    // Polygons in device pixels; an edge with a coordinate that is not finite
    // is left out.
    void fill(const ImageTarget& target, const QList<QPolygonF>& polygons, Qt::FillRule rule,
              QRgb colour);

private:
    struct Entry {
        int y, x;
        double value;  // added to the running sum from pixel x of row y on
    };

    void addEdge(const QPointF& a, const QPointF& b);
    // The part of an edge within one row, from x0 to x1 as y runs dy.
    void addPiece(int row, double x0, double x1, double dy);
    void add(int row, int x, double value) { entries_.push_back({row, x, value}); }

    int top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
    std::vector<Entry> entries_, sorted_;
    std::vector<int> rowStart_;
    std::vector<double> dense_;
};

}  // namespace velmarine
