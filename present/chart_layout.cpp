// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/chart_layout.h"

#include <algorithm>
#include <cmath>

namespace velmarine::present {
namespace {

Rect RectOf(const form::Place& p) { return {p.left, p.top, p.width, p.height}; }

// Widens a range by kFrameMargin on each side, so points at the ends are not drawn on the frame.
AxisRange Around(double low, double high) { return {low - kFrameMargin, high + kFrameMargin}; }

}  // namespace

ChartRects ChartPlaces(form::Size client) {
    Rect values = RectOf(form::kChart1);
    Rect tally = RectOf(form::kChart2);
    // At the design size the designed places are kept exactly, so rounding can't shift them.
    if (client == form::kDesignSize) return {values, tally};
    // How far the first chart reaches past the second's left edge, negative when a gap separates
    // them. The split keeps this overlap while the shared width is divided in the design's width
    // ratio, and both heights stretch to the client's bottom.
    const int overlap = values.left + values.width - tally.left;
    const int widths = client.width - values.left + overlap;
    values.width = static_cast<int>(std::lround(static_cast<double>(widths) * form::kChart1.width /
                                                (form::kChart1.width + form::kChart2.width)));
    tally.left = values.left + values.width - overlap;
    tally.width = widths - values.width;
    values.height = client.height - values.top;
    tally.height = client.height - tally.top;
    return {values, tally};
}

ChartFrame ValuesFrame(const std::optional<Extent>& points) {
    if (!points) return {};
    return {Around(points->keyLow, points->keyHigh), Around(points->valueLow, points->valueHigh)};
}

ChartFrame TallyFrame(const std::optional<Extent>& points, double top) {
    const AxisRange key = points ? Around(points->keyLow, points->keyHigh) : AxisRange{};
    return {key, {0, top > 0 ? top * kTallyHeadroom : 1}};
}

ChartFrame TallyFrame(const std::optional<Extent>& points) {
    return TallyFrame(points, points ? points->valueHigh : 0);
}

ChartFrame LiveValuesFrame(std::int32_t total, std::optional<AxisRange> valuesSoFar) {
    // The key axis covers indices 1..total from the start, so it never rescales during a live run.
    return {Around(1, total),
            valuesSoFar ? Around(valuesSoFar->low, valuesSoFar->high) : AxisRange{}};
}

double ViewScaleAfter(double current, int step, int screenWidth) {
    // Step 0 resets to 1. Otherwise the listed scale nearest current is found, and one step down
    // or up is taken along the list.
    if (step == 0) return 1;
    // The listed scale nearest current, then step along the list.
    std::size_t at = 0;
    for (std::size_t i = 1; i < kViewScales.size(); ++i)
        if (std::fabs(kViewScales[i] - current) < std::fabs(kViewScales[at] - current)) at = i;
    if (step < 0) return kViewScales[at == 0 ? 0 : at - 1];
    std::size_t up = std::min(at + 1, kViewScales.size() - 1);
    // A width of 0 or below sets no screen limit.
    const auto fits = [screenWidth](double scale) {
        return screenWidth <= 0 || form::kDesignSize.width * scale <= screenWidth;
    };
    while (up > 0 && !fits(kViewScales[up])) --up;
    // When no larger listed scale fits the screen, the result still doesn't drop below current or
    // its nearest listed scale, whichever is smaller, so stepping up never shrinks the view.
    return std::max(kViewScales[up], std::min(current, kViewScales[at]));
}

Rect Scaled(const Rect& r, double scale) {
    const auto round = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return {round(r.left), round(r.top), round(r.width), round(r.height)};
}

ChartRects ChartPlaces(form::Size client, double scale) {
    if (!(scale > 0)) scale = 1;
    const auto unscaled = [scale](int v) { return static_cast<int>(std::lround(v / scale)); };
    // Lays out in design units and then scales, so proportions match the unscaled layout. A scale
    // that is not above 0, NaN included, acts as 1.
    const ChartRects at1 = ChartPlaces({unscaled(client.width), unscaled(client.height)});
    return {Scaled(at1.values, scale), Scaled(at1.tally, scale)};
}

AxisRange ZoomedAbout(AxisRange range, double about, double factor) {
    // The point about stays fixed: 0..10 about 5 with factor 0.5 gives 2.5..7.5.
    return {about + (range.low - about) * factor, about + (range.high - about) * factor};
}

AxisRange TallyCountRange(AxisRange old, AxisRange wanted) {
    // Keeps the count axis anchored at 0 and carries only the zoom's span ratio over to the top.
    // For example, old 0..100 and wanted 10..60 give a factor of 0.5, hence 0..50.
    if (wanted.low == 0) return wanted;
    const double oldSpan = old.high - old.low;
    const double factor = oldSpan > 0 ? (wanted.high - wanted.low) / oldSpan : 1;
    const double top = old.high > 0 ? old.high * factor : wanted.high - wanted.low;
    // A span that a zoom brought to nothing or made unreadable gives 0..1.
    return {0, std::isfinite(top) && top > 0 ? top : 1};
}

std::int32_t MovedCursor(ValueSpan span, std::optional<std::int32_t> at, CursorKey key) {
    // A page is a tenth of the span's value count, at least 1: 0..99 gives 10. The arithmetic is
    // done in 64 bits so a span over the whole int32 range can't overflow.
    const std::int64_t page =
        std::max<std::int64_t>(1, (static_cast<std::int64_t>(span.high) - span.low + 1) / 10);
    const auto inSpan = [&span](std::int64_t k) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(k, span.low, span.high));
    };
    const bool forward =
        key == CursorKey::Next || key == CursorKey::PageForward || key == CursorKey::First;
    // With no cursor yet, forward keys start at the span's low end and backward keys at its high
    // end. A cursor outside the span is brought in before it moves.
    if (!at) return forward ? span.low : span.high;
    const std::int64_t from = inSpan(*at);
    switch (key) {
        case CursorKey::Previous:
            return inSpan(from - 1);
        case CursorKey::Next:
            return inSpan(from + 1);
        case CursorKey::PageBack:
            return inSpan(from - page);
        case CursorKey::PageForward:
            return inSpan(from + page);
        case CursorKey::First:
            return span.low;
        case CursorKey::Last:
            return span.high;
    }
    // Reached only for a value outside the listed keys, which leaves the cursor where it is,
    // clamped.
    return inSpan(from);
}

}  // namespace velmarine::present
