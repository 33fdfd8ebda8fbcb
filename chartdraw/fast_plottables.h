// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A chart and plottables that draw the same picture as QCustomPlot's own
// QCustomPlot, QCPGraph and QCPBars, fast enough for 60000 markers, tall
// hatched bars or a jagged histogram on a maximized 4K window. Everything is
// drawn in device pixels, at the chart's pixel ratio.
//
// - The chart paints into one image buffer instead of QCustomPlot's two
//   pixmaps, so that the plottables can write the pixels of their markers and
//   areas themselves, blending them as the painter does. The buffer starts
//   from the chart's background colour and is copied to the screen whole.
// - Markers: the graph picks the points to draw and their places by QCPGraph's
//   rules. Instead of filling one antialiased shape per point, it stamps
//   copies of the shape pre-rendered at each 1/64 pixel offset, kept while
//   the marker and the pixel ratio stay the same.
// - The area under a line: each pixel gets the exact share of it under the
//   line, column by column.
// - Lines wider than a pixel: Qt's stroke outline of the line, filled with the
//   coverage Qt's rasterizer gives it, in one pass over its edges. Qt's
//   rasterizer goes over the whole outline once for every few rows it fills,
//   which makes a long curve cost many times its size.
// - Bars: the inside is copied from an image of the brush pattern laid over
//   the whole plot area, kept while the area, the brush and the pixel ratio
//   stay the same; the outline is drawn as four thin rectangles, with the
//   painter's own stroke kept for the four corners.
//
// The pixel work itself lives apart from QCustomPlot: pixels.h, coverage.*,
// marker_sprites.* and pattern_fill.* know only QImage and QPainter.
//
// Whatever the fast path cannot reproduce closely (vector export and any
// drawing outside the chart's buffer, a rotated painter, outlined markers,
// thin bars, a selection, logarithmic axes...) goes through QCustomPlot's
// plain drawing.

#include <memory>

#include <QVector>

#include "chartdraw/qcustomplot_2_1.h"

namespace velmarine {

class MarkerSprites;
class PolygonFill;
class BarFill;

// A QCustomPlot whose layers all paint into one image buffer.
class FastPlot : public QCustomPlot {
    Q_OBJECT

public:
    explicit FastPlot(QWidget* parent = nullptr);

    // Off paints into QCustomPlot's own pixmap buffers.
    void setImageBuffers(bool on);
    bool imageBuffers() const { return imageBuffers_; }

protected:
    void updateLayout() override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool imageBuffers_ = true;
};

// A QCPGraph whose markers, area and wide line take the fast paths.
class FastGraph : public QCPGraph {
public:
    FastGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);
    ~FastGraph() override;

    // Off draws through QCPGraph's own code, the reference picture.
    void setFastDrawing(bool on) { fast_ = on; }
    bool fastDrawing() const { return fast_; }

protected:
    void draw(QCPPainter* painter) override;
    void drawFill(QCPPainter* painter, QVector<QPointF>* lines) const override;
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override;

private:
    // The pixel places of the markers QCPGraph would draw, into points_.
    // False when this graph's axes or data are beyond what it reproduces.
    bool markerPlaces();

    bool fast_ = true;
    std::unique_ptr<MarkerSprites> sprites_;
    std::unique_ptr<PolygonFill> outline_;  // mutable state of a const draw
    QVector<QPointF> points_;
};

// QCPBars whose hatched bars take the fast path.
class FastBars : public QCPBars {
public:
    FastBars(QCPAxis* keyAxis, QCPAxis* valueAxis);
    ~FastBars() override;

    // Off draws through QCPBars' own code, the reference picture.
    void setFastDrawing(bool on) { fast_ = on; }
    bool fastDrawing() const { return fast_; }

protected:
    void draw(QCPPainter* painter) override;

private:
    // Draws the bar of logical rectangle bar: its inside copied from the
    // pattern image, then its outline of half width halfPen device pixels.
    // False, with nothing drawn, when the bar is too small for the outline's
    // bands to stay apart.
    bool drawBarFast(QCPPainter& painter, const QRectF& bar, const QTransform& toDevice,
                     double halfPen);

    bool fast_ = true;
    std::unique_ptr<BarFill> fill_;
};

// Turns the fast drawing of the chart and of every FastGraph and FastBars in
// it on or off; off gives QCustomPlot's plain drawing, as a reference. On by
// default. The chart is drawn again at its next replot.
void SetFastDrawing(QCustomPlot& chart, bool on);

}  // namespace velmarine
