// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartdraw/marker_sprites.h"

#include <algorithm>
#include <cmath>

namespace velmarine {
namespace {

// Rows of the image stamped together: few enough that the rows being written
// stay in the cache.
constexpr int kBandRows = 4;

}  // namespace

// Resets the look and empties boxes_, so prepare keeps redrawing until cutSheet has filled them.
// For example, size 10 at scale 1.5 gives reach 5 * 1.5 * 1.25 + 1 = 10.375, centre_ 11, cell_ 24
// and a sheet 1536 pixels square.
QImage MarkerSprites::startSheet(const Look& look) {
    look_ = look;
    boxes_.clear();
    // Reach of the shape from its centre in device pixels, with room for the
    // antialiased fringe and the sub-pixel phase.
    const double reach = look.size / 2 * std::max(look.scaleX, look.scaleY) * 1.25 + 1;
    centre_ = static_cast<int>(std::ceil(reach));
    // The centre pixel, a reach on each side, and one more pixel for a phase of up to 63/64.
    cell_ = 2 * centre_ + 2;
    QImage sheet(cell_ * kPhases, cell_ * kPhases, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    return sheet;
}

QTransform MarkerSprites::phaseTransform(int i, int j) const {
    // Phase i moves the shape i/64 pixel right of the cell's centre pixel; for example, i = 32
    // puts the centre half a pixel over.
    return QTransform(look_.scaleX, 0, 0, look_.scaleY, i * cell_ + centre_ + double(i) / kPhases,
                      j * cell_ + centre_ + double(j) / kPhases);
}

// Each cell's sprite is the bounding box of its pixels with any coverage, with its offset from the
// centre pixel. Its pixels are the premultiplied colour scaled by that coverage, as the painter
// would blend them.
void MarkerSprites::cutSheet(const QImage& sheet) {
    const quint32 colour = qPremultiply(look_.colour);
    const int cell = cell_, centre = centre_;
    boxes_.assign(kPhases * kPhases, Box{0, 0, 0, 0, 0});
    pixels_.clear();
    for (int j = 0; j < kPhases; ++j)
        for (int i = 0; i < kPhases; ++i) {
            int left = cell, right = -1, top = cell, bottom = -1;
            for (int y = 0; y < cell; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(sheet.constScanLine(j * cell + y));
                for (int x = 0; x < cell; ++x)
                    if (qAlpha(row[i * cell + x]) != 0) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            }
            // A cell with nothing drawn keeps a zero box, and stamp skips that phase.
            if (right < 0) continue;
            const int width = right - left + 1;
            Box& box = boxes_[j * kPhases + i];
            box = {left - centre, top - centre, width, bottom - top + 1,
                   static_cast<int>(pixels_.size())};
            for (int y = top; y <= bottom; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(sheet.constScanLine(j * cell + y));
                for (int x = left; x <= right; ++x)
                    pixels_.push_back(ByteMul(colour, qAlpha(row[i * cell + x])));
            }
        }
}

void MarkerSprites::stamp(const ImageTarget& target, const QVector<QPointF>& points) {
    const QRect& clip = target.clip;
    if (clip.isEmpty() || boxes_.empty()) return;
    const double sx = target.toDevice.m11(), sy = target.toDevice.m22();
    const double dx = target.toDevice.dx(), dy = target.toDevice.dy();

    // Where each marker goes, at its phase; markers wholly outside the clip
    // are dropped.
    stamps_.clear();
    // Ceiling division: a clip 10 rows high gives 3 bands. bandStart_ counts each band at index
    // band + 1, so the prefix sum below turns the counts into start offsets.
    const int bands = (clip.height() + kBandRows - 1) / kBandRows;
    bandStart_.assign(bands + 1, 0);
    const double reachX = 64, reachY = 64;  // beyond any sprite's box
    for (const QPointF& p : points) {
        const double x = sx * p.x() + dx;
        const double y = sy * p.y() + dy;
        // Also rejects NaN and far-off points before they reach an int.
        if (!(x > clip.left() - reachX && x < clip.right() + reachX && y > clip.top() - reachY &&
              y < clip.bottom() + reachY))
            continue;
        int ix = FloorToInt(x);
        int iy = FloorToInt(y);
        // Rounds to the nearest phase; a fraction of 0.999 rounds to 64, which the next lines turn
        // into phase 0 of the next pixel.
        int px = static_cast<int>((x - ix) * kPhases + 0.5);
        int py = static_cast<int>((y - iy) * kPhases + 0.5);
        if (px == kPhases) px = 0, ++ix;
        if (py == kPhases) py = 0, ++iy;
        const int sprite = py * kPhases + px;
        const Box& box = boxes_[sprite];
        if (box.width == 0) continue;
        const int left = ix + box.left;
        const int top = iy + box.top;
        if (left > clip.right() || top > clip.bottom() || left + box.width <= clip.left() ||
            top + box.height <= clip.top())
            continue;
        stamps_.push_back({left, top, sprite});
        // A sprite that starts above the clip is counted in band 0.
        ++bandStart_[(std::max(top, clip.top()) - clip.top()) / kBandRows + 1];
    }
    for (int band = 0; band < bands; ++band) bandStart_[band + 1] += bandStart_[band];
    sorted_.resize(stamps_.size());
    {
        // next holds each band's write position, so this pass places the stamps band by band and
        // keeps their order within a band.
        std::vector<int> next(bandStart_.begin(), bandStart_.end() - 1);
        for (const Stamp& s : stamps_)
            sorted_[next[(std::max(s.y, clip.top()) - clip.top()) / kBandRows]++] = s;
    }

    uchar* bits = target.image->bits();
    const qsizetype stride = target.image->bytesPerLine();
    for (const Stamp& s : sorted_) {
        const Box& box = boxes_[s.sprite];
        // The part of the sprite's box inside the clip, in the sprite's own coordinates.
        const int x0 = std::max(0, clip.left() - s.x);
        const int x1 = std::min(box.width, clip.right() + 1 - s.x);
        const int y0 = std::max(0, clip.top() - s.y);
        const int y1 = std::min(box.height, clip.bottom() + 1 - s.y);
        const quint32* sprite = pixels_.data() + box.offset;
        // Unclipped rows blend four pixels at a time and finish the remainder one by one. Clipped
        // rows are blended pixel by pixel.
        const bool whole = x0 == 0 && x1 == box.width;
        for (int y = y0; y < y1; ++y) {
            auto* out = reinterpret_cast<quint32*>(bits + (s.y + y) * stride) + s.x;
            const quint32* in = sprite + y * box.width;
            if (whole) {
                int x = 0;
                for (; x + 4 <= box.width; x += 4) Blend4(out + x, in + x);
                for (; x < box.width; ++x) Blend(out[x], in[x]);
            } else {
                for (int x = x0; x < x1; ++x) Blend(out[x], in[x]);
            }
        }
    }
}

}  // namespace velmarine
