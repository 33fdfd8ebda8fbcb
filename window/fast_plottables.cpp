// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fast_plottables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QPaintEngine>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace velmarine {
namespace {

// Sub-pixel offsets a marker is pre-rendered at, per axis. The rasterizer
// places edges on a 1/64 pixel grid, so a finer step would change nothing.
constexpr int kPhases = 64;
// Below this many markers QCPGraph's own drawing is as fast as the stamps.
constexpr int kMinStampedMarkers = 512;
// Rows of the image stamped together: few enough that the rows being written
// stay in the cache.
constexpr int kBandRows = 4;

// A painter whose drawing the fast paths can reproduce: the raster engine,
// drawing over what is there at full opacity.
bool IsRasterPainter(const QCPPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster &&
           !painter.modes().testFlag(QCPPainter::pmVectorized) &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.opacity() == 1.0;
}

// The painter's mapping from logical to device pixels, when it only scales by
// positive factors and moves; none for any other painter.
std::optional<QTransform> ScaleAndMove(const QCPPainter& painter) {
    if (!IsRasterPainter(painter)) return std::nullopt;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || !(t.m11() > 0) || !(t.m22() > 0)) return std::nullopt;
    return t;
}

// The device pixels the painter may paint, or a few more: its clip's bounds
// within the device.
QRect DeviceArea(const QPainter& painter, const QTransform& toDevice) {
    const QPaintDevice* device = painter.device();
    QRect area(0, 0, device->width(), device->height());
    if (painter.hasClipping()) area &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
    return area;
}

// An image a fast path writes into directly, with the pixels the painter's
// clip leaves open, exactly.
struct DirectTarget {
    QImage* image;
    QRect clip;
    QTransform toDevice;
};

// The painter's image, when it paints an image of premultiplied pixels
// within one rectangle, with a transform a fast path reproduces.
std::optional<DirectTarget> Direct(QCPPainter& painter) {
    const std::optional<QTransform> toDevice = ScaleAndMove(painter);
    if (!toDevice || painter.device()->devType() != QInternal::Image) return std::nullopt;
    auto* image = static_cast<QImage*>(painter.device());
    if (image->format() != QImage::Format_ARGB32_Premultiplied || !image->isDetached())
        return std::nullopt;
    QRect clip = image->rect();
    if (painter.hasClipping()) {
        if (painter.clipRegion().rectCount() != 1) return std::nullopt;
        // The raster engine keeps a clip rectangle in whole device pixels:
        // its edges, scaled, rounded half up as QRectF::toRect rounds them.
        // They come back from logical pixels a hair off, hence the nudge.
        const QRectF device = toDevice->mapRect(painter.clipBoundingRect());
        const auto round = [](double v) { return qRound(v + 1e-7); };
        clip &= QRect(QPoint(round(device.left()), round(device.top())),
                      QPoint(round(device.right()) - 1, round(device.bottom()) - 1));
    }
    return DirectTarget{image, clip, *toDevice};
}

// Qt's own rounding multiplication of the four 8-bit channels of x by a/255.
inline quint32 ByteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// Source over, as the raster engine blends a premultiplied pixel.
inline void Blend(quint32& out, quint32 in) { out = in + ByteMul(out, 255 - (in >> 24)); }

// Blend on four pixels in a row, with the same arithmetic. A transparent
// source pixel leaves its destination as it was.
inline void Blend4(quint32* out, const quint32* in) {
#if defined(__SSE2__)
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(src, 24));
    inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
    const __m128i low = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(dst, 8), inverse);
    __m128i rb = _mm_mullo_epi16(_mm_and_si128(dst, low), inverse);
    ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
    rb = _mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half);
    const __m128i scaled = _mm_or_si128(_mm_andnot_si128(low, ag), _mm_srli_epi16(rb, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(scaled, src));
#else
    for (int i = 0; i < 4; ++i) Blend(out[i], in[i]);
#endif
}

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

// floor(v) as an int, kept within low..high first, so that a coordinate far
// off the image never overflows the conversion. NaN gives low.
int FloorWithin(double v, int low, int high) {
    if (!(v > low)) return low;
    if (!(v < high)) return high;
    return static_cast<int>(std::floor(v));
}

// Integral over a segment of width w, on which y runs evenly from lo to hi,
// of max(0, y - t).
inline double RampIntegral(double lo, double hi, double w, double t) {
    if (hi <= t) return 0;
    if (lo >= t) return w * ((lo + hi) / 2 - t);
    return w * (hi - t) * (hi - t) / (2 * (hi - lo));
}

// Fills the area between a line and the horizontal line y = base, all in
// device pixels, with colour: each pixel gets the exact share of it that
// the area covers, as an antialiased fill of the polygon would. The line's
// x never decreases and the line stays on or above the base.
void FillUnderLine(const DirectTarget& target, const QVector<QPointF>& line, double base,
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

}  // namespace

// An antialiased fill of polygons with the coverage Qt's rasterizer gives
// them: every edge adds, to each pixel it crosses, its signed share of the
// pixel; along a row the running sum is the winding, which the fill rule
// clamps (non-zero) or folds (odd-even) into the pixel's coverage. Only the
// rows and columns of the target's clip are drawn; what lies left of it
// still counts for the winding.
class PolygonFill {
public:
    void fill(const DirectTarget& target, const QList<QPolygonF>& polygons, Qt::FillRule rule,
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

void PolygonFill::fill(const DirectTarget& target, const QList<QPolygonF>& polygons,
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
        const int c = static_cast<int>(std::floor(lo));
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
    for (int c = static_cast<int>(std::floor(start)); c < end; ++c) {
        const double a = std::max(start, double(c)), b = std::min(end, double(c) + 1);
        if (b <= a) continue;
        const double part = perX * (b - a);
        const double f = (a + b) / 2 - c;
        add(row, c, part * (1 - f));
        add(row, c + 1, part * f);
    }
}

// A marker's shape pre-rendered at every sub-pixel phase, in device pixels.
class MarkerSprites {
public:
    // The sprites for this marker at this scale, drawn again when they change.
    void prepare(const QCPScatterStyle& style, double scaleX, double scaleY, bool antialiased);

    // Stamps the marker at each point, in logical pixels, into the target,
    // as filling the shape at each point in turn would. Markers of one
    // colour give the same picture in any order, so they are stamped band by
    // band of rows, which keeps the rows being written in the cache.
    void stamp(const DirectTarget& target, const QVector<QPointF>& points);

private:
    struct Look {
        QCPScatterStyle::ScatterShape shape = QCPScatterStyle::ssNone;
        double size = 0;
        QRgb colour = 0;
        double scaleX = 0, scaleY = 0;
        bool antialiased = false;
        bool operator==(const Look&) const = default;
    };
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

    Look look_;
    std::vector<Box> boxes_;
    std::vector<quint32> pixels_;  // premultiplied, as the painter blends the colour
    std::vector<Stamp> stamps_, sorted_;
    std::vector<int> bandStart_;
};

void MarkerSprites::prepare(const QCPScatterStyle& style, double scaleX, double scaleY,
                            bool antialiased) {
    const Look look{style.shape(), style.size(), style.brush().color().rgba(),
                    scaleX,        scaleY,       antialiased};
    if (look == look_ && !boxes_.empty()) return;
    look_ = look;
    const quint32 colour = qPremultiply(look.colour);

    // Reach of the shape from its centre in device pixels, with room for the
    // antialiased fringe and the sub-pixel phase. Drawn in opaque black, the
    // alpha of each pixel is the share the shape covers.
    const double reach = style.size() / 2 * std::max(scaleX, scaleY) * 1.25 + 1;
    const int centre = static_cast<int>(std::ceil(reach));
    const int cell = 2 * centre + 2;
    QImage sheet(cell * kPhases, cell * kPhases, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    {
        QCPPainter painter(&sheet);
        painter.setAntialiasing(antialiased);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (int j = 0; j < kPhases; ++j)
            for (int i = 0; i < kPhases; ++i) {
                painter.setWorldTransform(QTransform(scaleX, 0, 0, scaleY,
                                                     i * cell + centre + double(i) / kPhases,
                                                     j * cell + centre + double(j) / kPhases));
                style.drawShape(&painter, 0, 0);
            }
    }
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

void MarkerSprites::stamp(const DirectTarget& target, const QVector<QPointF>& points) {
    const QRect& clip = target.clip;
    if (clip.isEmpty()) return;
    const double sx = target.toDevice.m11(), sy = target.toDevice.m22();
    const double dx = target.toDevice.dx(), dy = target.toDevice.dy();

    // Where each marker goes, at its phase; markers wholly outside the clip
    // are dropped.
    stamps_.clear();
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
        int ix = static_cast<int>(std::floor(x));
        int iy = static_cast<int>(std::floor(y));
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
        ++bandStart_[(std::max(top, clip.top()) - clip.top()) / kBandRows + 1];
    }
    for (int band = 0; band < bands; ++band) bandStart_[band + 1] += bandStart_[band];
    sorted_.resize(stamps_.size());
    {
        std::vector<int> next(bandStart_.begin(), bandStart_.end() - 1);
        for (const Stamp& s : stamps_)
            sorted_[next[(std::max(s.y, clip.top()) - clip.top()) / kBandRows]++] = s;
    }

    uchar* bits = target.image->bits();
    const qsizetype stride = target.image->bytesPerLine();
    for (const Stamp& s : sorted_) {
        const Box& box = boxes_[s.sprite];
        const int x0 = std::max(0, clip.left() - s.x);
        const int x1 = std::min(box.width, clip.right() + 1 - s.x);
        const int y0 = std::max(0, clip.top() - s.y);
        const int y1 = std::min(box.height, clip.bottom() + 1 - s.y);
        const quint32* sprite = pixels_.data() + box.offset;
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

// The fill of a bar series: its brush pattern over the device pixels of the
// plot area, painted with the bars' own painter state, so that a bar's
// inside is one copy from it.
class BarFill {
public:
    // The pattern for painter and brush, covering at least area. Device pixel
    // (x, y) of the painter is pixel (x, y) of the image.
    const QImage& pattern(const QPainter& painter, const QBrush& brush, const QTransform& toDevice,
                          const QRect& area);

private:
    QImage image_;
    QBrush brush_;
    QTransform toDevice_;
    QPointF origin_;
};

const QImage& BarFill::pattern(const QPainter& painter, const QBrush& brush,
                               const QTransform& toDevice, const QRect& area) {
    if (!image_.isNull() && brush == brush_ && toDevice == toDevice_ &&
        painter.brushOrigin() == origin_ && image_.rect().contains(area))
        return image_;
    brush_ = brush;
    toDevice_ = toDevice;
    origin_ = painter.brushOrigin();
    // From the device's origin, not the area's: the pattern is then fetched
    // with the very transform of the bars' painter, texel for texel.
    image_ = QImage(area.right() + 2, area.bottom() + 2,
                    brush.isOpaque() ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    QPainter fill(&image_);
    fill.setWorldTransform(toDevice);
    fill.setBrushOrigin(origin_);
    fill.setPen(Qt::NoPen);
    fill.setBrush(brush);
    fill.drawRect(toDevice.inverted().mapRect(QRectF(image_.rect())).adjusted(-1, -1, 1, 1));
    return image_;
}

// A paint buffer that is an image, which the fast paths can write into. With
// a background colour it is cleared to that colour instead of transparent,
// and it is then the whole picture, to be copied rather than blended.
class ImagePaintBuffer : public QCPAbstractPaintBuffer {
public:
    ImagePaintBuffer(const QSize& size, double ratio) : QCPAbstractPaintBuffer(size, ratio) {
        reallocateBuffer();
    }

    void setBackground(const QColor& colour) { background_ = colour; }
    bool opaque() const { return background_.isValid(); }

    QCPPainter* startPainting() override { return new QCPPainter(&image_); }
    void draw(QCPPainter* painter) const override {
        if (painter && painter->isActive()) painter->drawImage(0, 0, image_);
    }
    void clear(const QColor& colour) override {
        image_.fill(colour.alpha() == 0 && opaque() ? background_ : colour);
    }

protected:
    void reallocateBuffer() override {
        setInvalidated();
        if (qFuzzyCompare(1.0, mDevicePixelRatio)) {
            image_ = QImage(mSize, QImage::Format_ARGB32_Premultiplied);
        } else {
            image_ = QImage(mSize * mDevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
            image_.setDevicePixelRatio(mDevicePixelRatio);
        }
    }

private:
    QImage image_;
    QColor background_;
};

FastPlot::FastPlot(QWidget* parent) : QCustomPlot(parent) {
    // Nothing is drawn on the overlay layer, which QCustomPlot keeps in a
    // buffer of its own: one full-size buffer less to clear and to copy.
    if (QCPLayer* overlay = layer(QStringLiteral("overlay"))) overlay->setMode(QCPLayer::lmLogical);
}

void FastPlot::setImageBuffers(bool on) {
    if (on == imageBuffers_) return;
    imageBuffers_ = on;
    if (QCPLayer* overlay = layer(QStringLiteral("overlay")))
        overlay->setMode(on ? QCPLayer::lmLogical : QCPLayer::lmBuffered);
    mPaintBuffers.clear();  // made again at the next replot
}

void FastPlot::updateLayout() {
    // Called by every replot just before it sets up its buffers, which keeps
    // the buffers it finds and makes the missing ones.
    if (imageBuffers_) {
        if (mPaintBuffers.isEmpty() || !dynamic_cast<ImagePaintBuffer*>(mPaintBuffers[0].data())) {
            mPaintBuffers.clear();
            mPaintBuffers.append(QSharedPointer<QCPAbstractPaintBuffer>(
                new ImagePaintBuffer(viewport().size(), mBufferDevicePixelRatio)));
        }
        // An opaque background colour goes into the first buffer itself.
        const bool solid = mBackgroundBrush.style() == Qt::SolidPattern &&
                           mBackgroundBrush.color().alpha() == 255 && mBackgroundPixmap.isNull();
        static_cast<ImagePaintBuffer*>(mPaintBuffers[0].data())
            ->setBackground(solid ? mBackgroundBrush.color() : QColor());
    }
    QCustomPlot::updateLayout();
}

void FastPlot::paintEvent(QPaintEvent* event) {
    auto* first = mPaintBuffers.isEmpty()
                      ? nullptr
                      : dynamic_cast<const ImagePaintBuffer*>(mPaintBuffers[0].data());
    if (!first || !first->opaque() || mViewport != rect()) {
        QCustomPlot::paintEvent(event);
        return;
    }
    // The first buffer holds the background and everything on it: copied,
    // where QCustomPlot fills the background and blends the buffer over it.
    QCPPainter painter(this);
    if (!painter.isActive()) return;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    first->draw(&painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (qsizetype i = 1; i < mPaintBuffers.size(); ++i) mPaintBuffers[i]->draw(&painter);
}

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
    std::optional<DirectTarget> target;
    if (markersOnly) {
        applyScattersAntialiasingHint(painter);
        target = Direct(*painter);
    }
    if (!target || !markerPlaces()) {
        QCPGraph::draw(painter);
        return;
    }
    sprites_->prepare(mScatterStyle, target->toDevice.m11(), target->toDevice.m22(),
                      painter->testRenderHint(QPainter::Antialiasing));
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
    std::optional<DirectTarget> target;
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
    std::optional<DirectTarget> target;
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
    const auto strokeRun = [&](qsizetype from, qsizetype to) {
        if (to - from < 2) return;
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

void SetFastDrawing(QCustomPlot& chart, bool on) {
    if (auto* plot = dynamic_cast<FastPlot*>(&chart)) plot->setImageBuffers(on);
    for (int i = 0; i < chart.plottableCount(); ++i) {
        QCPAbstractPlottable* p = chart.plottable(i);
        if (auto* graph = dynamic_cast<FastGraph*>(p)) graph->setFastDrawing(on);
        if (auto* bars = dynamic_cast<FastBars*>(p)) bars->setFastDrawing(on);
    }
}

}  // namespace velmarine
