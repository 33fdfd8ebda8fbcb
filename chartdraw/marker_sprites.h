// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Markers stamped from copies of their shape pre-rendered at each 1/64 pixel
// offset, instead of filling one antialiased shape per point: the same
// picture for thousands of markers at a fraction of the cost.

#include <vector>

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRgb>
#include <QTransform>
#include <QVector>

#include "chartdraw/pixels.h"

namespace velmarine {

class MarkerSprites {
public:
    // Sub-pixel offsets a marker is pre-rendered at, per axis. The rasterizer
    // places edges on a 1/64 pixel grid, so a finer step would change nothing.
    static constexpr int kPhases = 64;

    // What the sprites show. shape tells the caller's shapes apart; size is
    // the shape's width in logical pixels, scaleX and scaleY map them to
    // device pixels.
    struct Look {
        int shape = -1;
        double size = 0;
        QRgb colour = 0;  // unpremultiplied, as QColor::rgba gives it
        double scaleX = 0, scaleY = 0;
        bool antialiased = false;
        bool operator==(const Look&) const = default;
    };

    // Makes the sprites for look, unless they are made already. drawShape
    // (Painter&) fills the shape centred on the logical origin with the
    // painter's brush, under a transform that the sprites set: it is called
    // once for each of the kPhases x kPhases phases. Painter is QPainter or a
    // class derived from it that the shape's own drawing needs.
    template <typename Painter = QPainter, typename DrawShape>
    void prepare(const Look& look, DrawShape&& drawShape) {
        if (look == look_ && !boxes_.empty()) return;
        QImage sheet = startSheet(look);
        {
            Painter painter(&sheet);
            painter.setRenderHint(QPainter::Antialiasing, look.antialiased);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            for (int j = 0; j < kPhases; ++j)
                for (int i = 0; i < kPhases; ++i) {
                    painter.setWorldTransform(phaseTransform(i, j));
                    drawShape(painter);
                }
        }
        cutSheet(sheet);
    }

    // Stamps the marker at each point, in logical pixels, into the target,
    // as filling the shape at each point in turn would; points that are not
    // finite are left out. Markers of one colour give the same picture in
    // any order, so they are stamped band by band of rows, which keeps the
    // rows being written in the cache. Nothing before prepare.
    void stamp(const ImageTarget& target, const QVector<QPointF>& points);

private:
    // Where a sprite's covered box lies from the pixel of the marker's centre,
    // and where its pixels start in pixels_.
    struct Box {
        int left, top, width, height;
        int offset;
    };
    struct Stamp {
        int x, y;    // top left of the sprite's box on the image
        int sprite;  // phaseY * kPhases + phaseX
    };

    // A transparent sheet of kPhases x kPhases cells, one for each phase.
    QImage startSheet(const Look& look);
    // Places the shape's centre at phase (i, j) of its cell.
    QTransform phaseTransform(int i, int j) const;
    // The sprites from the sheet drawn in opaque black: the alpha of each
    // pixel is the share of it the shape covers.
    void cutSheet(const QImage& sheet);

    Look look_;
    int cell_ = 0, centre_ = 0;
    std::vector<Box> boxes_;
    std::vector<quint32> pixels_;  // premultiplied, as the painter blends the colour
    std::vector<Stamp> stamps_, sorted_;
    std::vector<int> bandStart_;
};

}  // namespace velmarine
