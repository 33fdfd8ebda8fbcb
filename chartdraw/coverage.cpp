// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartdraw/coverage.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace velmarine {
namespace {

// floor(v) as an int, kept within low..high first, so that a coordinate far
// off the image never overflows the conversion. NaN gives low.
int FloorWithin(double v, int low, int high) {
    if (!(v > low)) return low;
    if (!(v < high)) return high;
    return FloorToInt(v);
}

// Integral over a segment of width w, on which y runs evenly from lo to hi,
// of max(0, y - t).
inline double RampIntegral(double lo, double hi, double w, double t) {
    if (hi <= t) return 0;
    if (lo >= t) return w * ((lo + hi) / 2 - t);
    return w * (hi - t) * (hi - t) / (2 * (hi - lo));
}

}  // namespace

void FillUnderLine(const ImageTarget& target, const QVector<QPointF>& line, double base,
                   QRgb colour) {
    if (line.size() < 2) return;
    const double first = line.first().x(), last = line.last().x();
    const QRect& clip = target.clip;
    const int top = clip.top(), bottom = clip.bottom();
    if (!(base > top)) return;
    const int left = FloorWithin(first, clip.left(), clip.right() + 1);
    const int right = -FloorWithin(-last, -clip.right() - 1, -clip.left() + 1) - 1;  // ceil - 1
    // The last row the area reaches, and the row the base lies in.
    const int baseRow = -FloorWithin(-base, -bottom - 2, -top + 1) - 1;
    const int lastRow = FloorWithin(base, top - 1, bottom + 1);
    if (left > right) return;
    const quint32 solid = qPremultiply(colour);
    uchar* bits = target.image->bits();
    const qsizetype stride = target.image->bytesPerLine();
    const auto pixel = [&](int x, int y) -> quint32& {
        return reinterpret_cast<quint32*>(bits + y * stride)[x];
    };
    const auto put = [&](int x, int y, double share) {
        const int coverage = std::min(255, static_cast<int>(share * 256));
        if (coverage <= 0) return;
        if (coverage == 255 && qAlpha(solid) == 255)
            pixel(x, y) = solid;
        else
            Blend(pixel(x, y), ByteMul(solid, coverage));
    };

    struct Piece {
        double lo, hi, width;
    };
    std::vector<Piece> pieces;
    // The rows wholly under the line in each column the line spans whole,
    // filled row by row at the end.
    std::vector<int> fullFrom(right - left + 1, INT_MAX), fullTo(right - left + 1, INT_MIN);
    qsizetype segment = 1;  // the segment ending at line[segment]
    for (int x = left; x <= right; ++x) {
        // The line over this column, as pieces of even slope.
        pieces.clear();
        while (segment < line.size() && line[segment].x() <= x) ++segment;
        double covered = 0, lowest = base, highest = -1e300;
        for (qsizetype s = segment; s < line.size(); ++s) {
            const QPointF& a = line[s - 1];
            const QPointF& b = line[s];
            if (a.x() >= x + 1) break;
            const double from = std::max<double>(a.x(), x), to = std::min<double>(b.x(), x + 1);
            if (to <= from) continue;
            const double slope = (b.y() - a.y()) / (b.x() - a.x());
            const double y0 = a.y() + (from - a.x()) * slope, y1 = a.y() + (to - a.x()) * slope;
            pieces.push_back({std::min(y0, y1), std::max(y0, y1), to - from});
            covered += to - from;
            lowest = std::min(lowest, std::min(y0, y1));
            highest = std::max(highest, std::max(y0, y1));
        }
        if (pieces.empty()) continue;
        // Rows the line crosses: the share under it, down to the base.
        const int firstRow = FloorWithin(lowest, top, bottom + 1);
        const int crossEnd =
            std::min({bottom, baseRow, -FloorWithin(-highest, -bottom - 2, -top + 1) - 1});
        const Piece& only = pieces.front();
        const bool single = pieces.size() == 1 && only.hi > only.lo;
        for (int y = firstRow; y <= crossEnd; ++y) {
            double share = 0;
            const double floorRow = std::min<double>(y + 1, base);
            if (single && y >= only.lo && y + 1 <= only.hi && floorRow == y + 1) {
                // A row the one piece crosses from top to bottom: the share
                // under an even slope grows by a constant from row to row.
                share = only.width * (y + 0.5 - only.lo) / (only.hi - only.lo);
            } else {
                for (const Piece& p : pieces)
                    share += p.width * std::clamp(floorRow - y, 0.0, 1.0) -
                             (RampIntegral(p.lo, p.hi, p.width, y) -
                              RampIntegral(p.lo, p.hi, p.width, floorRow));
            }
            put(x, y, share);
        }
        // Rows wholly between the line and the base, then the base's row.
        const int fullFirst = std::max({top, crossEnd + 1, firstRow});
        const int fullLast = std::min(bottom, lastRow - 1);
        if (covered >= 1 - 1e-12) {
            fullFrom[x - left] = fullFirst;
            fullTo[x - left] = fullLast;
        } else {
            for (int y = fullFirst; y <= fullLast; ++y) put(x, y, covered);
        }
        if (lastRow >= fullFirst && lastRow <= std::min(bottom, baseRow))
            put(x, lastRow, covered * (base - lastRow));
    }

    // In blocks of columns: the rows full in every column of a block are
    // filled straight across it, the others column by column.
    const bool opaque = qAlpha(solid) == 255;
    const quint32 shade = ByteMul(solid, 255);
    const auto fill = [&](quint32* out, int count) {
        if (opaque) {
            std::fill(out, out + count, solid);
        } else {
            for (int i = 0; i < count; ++i) Blend(out[i], shade);
        }
    };
    constexpr int kBlock = 16;
    for (int x0 = left; x0 <= right; x0 += kBlock) {
        const int x1 = std::min(right + 1, x0 + kBlock);
        int firstFrom = INT_MAX, lastFrom = INT_MIN, firstTo = INT_MAX, lastTo = INT_MIN;
        for (int x = x0; x < x1; ++x) {
            if (fullFrom[x - left] > fullTo[x - left]) {
                firstTo = INT_MIN;  // a column without full rows: no row is full across
                continue;
            }
            firstFrom = std::min(firstFrom, fullFrom[x - left]);
            lastFrom = std::max(lastFrom, fullFrom[x - left]);
            firstTo = std::min(firstTo, fullTo[x - left]);
            lastTo = std::max(lastTo, fullTo[x - left]);
        }
        if (firstFrom > lastTo) continue;
        for (int y = std::max(top, firstFrom); y <= std::min(bottom, lastTo); ++y) {
            auto* row = reinterpret_cast<quint32*>(bits + y * stride);
            if (y >= lastFrom && y <= firstTo) {
                fill(row + x0, x1 - x0);
                continue;
            }
            for (int x = x0; x < x1; ++x)
                if (fullFrom[x - left] <= y && y <= fullTo[x - left]) fill(row + x, 1);
        }
    }
}

void PolygonFill::fill(const ImageTarget& target, const QList<QPolygonF>& polygons,
                       Qt::FillRule rule, QRgb colour) {
    const QRect& clip = target.clip;
    if (clip.isEmpty()) return;
    top_ = clip.top();
    bottom_ = clip.bottom();
    left_ = clip.left();
    right_ = clip.right();
    entries_.clear();
    for (const QPolygonF& polygon : polygons)
        for (qsizetype i = 0, n = polygon.size(); i < n; ++i)
            addEdge(polygon[i], polygon[(i + 1) % n]);

    // Row by row, then along each row.
    const int rows = bottom_ - top_ + 1;
    rowStart_.assign(rows + 1, 0);
    for (const Entry& e : entries_) ++rowStart_[e.y - top_ + 1];
    for (int r = 0; r < rows; ++r) rowStart_[r + 1] += rowStart_[r];
    sorted_.resize(entries_.size());
    {
        std::vector<int> next(rowStart_.begin(), rowStart_.end() - 1);
        for (const Entry& e : entries_) sorted_[next[e.y - top_]++] = e;
    }

    const quint32 solid = qPremultiply(colour);
    const bool opaque = qAlpha(solid) == 255;
    uchar* bits = target.image->bits();
    const qsizetype stride = target.image->bytesPerLine();
    const auto coverage = [rule](double winding) {
        double share = std::abs(winding);
        if (rule == Qt::OddEvenFill) {
            share = std::fmod(share, 2.0);
            if (share > 1) share = 2 - share;
        } else {
            share = std::min(share, 1.0);
        }
        return std::min(255, static_cast<int>(share * 256));
    };
    const auto put = [&](quint32* out, int count, int cover) {
        if (cover <= 0) return;
        if (cover == 255 && opaque) {
            std::fill(out, out + count, solid);
        } else {
            const quint32 shade = ByteMul(solid, cover);
            for (int i = 0; i < count; ++i) Blend(out[i], shade);
        }
    };
    for (int r = 0; r < rows; ++r) {
        const auto first = sorted_.begin() + rowStart_[r],
                   last = sorted_.begin() + rowStart_[r + 1];
        if (first == last) continue;
        auto* row = reinterpret_cast<quint32*>(bits + (top_ + r) * stride);
        int lowest = INT_MAX, highest = INT_MIN;
        for (auto e = first; e != last; ++e) {
            lowest = std::min(lowest, e->x);
            highest = std::max(highest, e->x);
        }
        double winding = 0;
        if (highest - lowest < 4 * (last - first)) {
            // Shares packed close together, as along a flat stretch of a
            // line: summed in place, then swept.
            dense_.assign(highest - lowest + 1, 0.0);
            for (auto e = first; e != last; ++e) dense_[e->x - lowest] += e->value;
            for (int x = lowest; x <= highest; ++x) {
                winding += dense_[x - lowest];
                if (x >= left_ && x <= right_) put(row + x, 1, coverage(winding));
            }
            const int from = std::max(highest + 1, left_);
            if (right_ + 1 > from) put(row + from, right_ + 1 - from, coverage(winding));
            continue;
        }
        // Shares far apart: sorted, then swept from one to the next.
        const auto byX = [](const Entry& a, const Entry& b) { return a.x < b.x; };
        if (last - first > 32) {
            std::sort(first, last, byX);
        } else {
            for (auto i = first + 1; i < last; ++i)
                for (auto j = i; j > first && byX(*j, *(j - 1)); --j) std::iter_swap(j - 1, j);
        }
        for (auto e = first; e != last;) {
            const int x = e->x;
            for (; e != last && e->x == x; ++e) winding += e->value;
            const int cover = coverage(winding);
            if (x >= left_ && x <= right_) put(row + x, 1, cover);
            // Up to the next pixel with a share of an edge, the winding holds.
            const int from = std::max(x + 1, left_);
            const int to = std::min(e == last ? right_ + 1 : e->x, right_ + 1);
            if (to > from) put(row + from, to - from, cover);
        }
    }
}

void PolygonFill::addEdge(const QPointF& a, const QPointF& b) {
    if (!(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) &&
          std::isfinite(b.y())))
        return;
    if (a.y() == b.y()) return;  // a horizontal edge adds nothing
    const double low = std::min(a.y(), b.y()), high = std::max(a.y(), b.y());
    if (high <= top_ || low >= bottom_ + 1) return;
    const double slope = (b.x() - a.x()) / (b.y() - a.y());
    const double sign = b.y() > a.y() ? 1 : -1;
    const int firstRow = FloorWithin(low, top_, bottom_ + 1);
    const int lastRow = std::min(bottom_, -FloorWithin(-high, -bottom_ - 2, -top_ + 1) - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y0 = std::max(low, double(row)), y1 = std::min(high, double(row) + 1);
        if (y1 <= y0) continue;
        // Along the edge's direction, so that the piece keeps the edge's sign.
        const double from = sign > 0 ? y0 : y1, to = sign > 0 ? y1 : y0;
        addPiece(row, a.x() + (from - a.y()) * slope, a.x() + (to - a.y()) * slope,
                 sign * (y1 - y0));
    }
}

void PolygonFill::addPiece(int row, double x0, double x1, double dy) {
    // Left of the clip only the winding matters: that part counts in full
    // from the clip's first column. Right of it nothing shows.
    const double lo = std::min(x0, x1), hi = std::max(x0, x1);
    const double leftEdge = left_, rightEdge = right_ + 1;
    if (hi <= leftEdge) {
        add(row, left_, dy);
        return;
    }
    if (lo >= rightEdge) return;
    if (hi == lo) {
        const int c = FloorToInt(lo);
        const double f = lo - c;
        add(row, c, dy * (1 - f));
        add(row, c + 1, dy * f);
        return;
    }
    // Split where the piece crosses pixel columns; dy is shared in
    // proportion to the x covered.
    const double perX = dy / (hi - lo);
    if (lo < leftEdge) add(row, left_, perX * (leftEdge - lo));
    const double start = std::max(lo, leftEdge), end = std::min(hi, rightEdge);
    for (int c = FloorToInt(start); c < end; ++c) {
        const double a = std::max(start, double(c)), b = std::min(end, double(c) + 1);
        if (b <= a) continue;
        const double part = perX * (b - a);
        const double f = (a + b) / 2 - c;
        add(row, c, part * (1 - f));
        add(row, c + 1, part * f);
    }
}

}  // namespace velmarine
