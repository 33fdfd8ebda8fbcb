// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the two charts sit in a client area of any size, and how their axes
// frame what they hold. Every face places and frames its charts by these.

#include <array>
#include <cstdint>
#include <optional>

#include "present/form.h"
#include "present/plot_window.h"

namespace velmarine::present {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct ChartRects {
    Rect values;  // Chart1
    Rect tally;   // Chart2
    friend constexpr bool operator==(const ChartRects&, const ChartRects&) = default;
};

// At the design size the charts keep their designed places. At any other size
// they fill the room under the controls to the bottom and right edges: they
// share the width from Chart1's designed left edge, in their designed
// proportion and with their designed one-pixel overlap, and both reach the
// bottom edge. The controls above them never move.
ChartRects ChartPlaces(form::Size client);

// The window's view scale, for a projector: Ctrl++ and Ctrl+− step through
// these, Ctrl+0 goes back to 1. The form, its fonts and its charts grow
// together.
inline constexpr std::array<double, 6> kViewScales = {1, 1.25, 1.5, 1.75, 2, 2.5};
// The scale a step up (+1) or down (−1) from current leads to, kept among
// kViewScales; a step of 0 gives 1. Given the width of the screen the form
// is on, a step up stops at the largest scale whose designed form still fits
// it (1 at least), so that no control is pushed off the screen's right edge.
double ViewScaleAfter(double current, int step, int screenWidth = 0);
// A designed rectangle at a view scale.
Rect Scaled(const Rect& designed, double scale);
// The charts' places in a client area shown at a view scale: as ChartPlaces
// places them in the client's size at scale 1, scaled.
ChartRects ChartPlaces(form::Size client, double scale);

struct AxisRange {
    double low = 0;
    double high = 1;
    friend constexpr bool operator==(const AxisRange&, const AxisRange&) = default;
};

// What a chart's points span, keys and values.
struct Extent {
    double keyLow = 0, keyHigh = 0, valueLow = 0, valueHigh = 0;
};

struct ChartFrame {
    AxisRange key, value;
    friend constexpr bool operator==(const ChartFrame&, const ChartFrame&) = default;
};

// Half a value beyond each end, so that edge markers and bars show whole.
inline constexpr double kFrameMargin = 0.5;
// Room above the highest count of the tally chart.
inline constexpr double kTallyHeadroom = 1.05;

// Chart1 around its points: half a value beyond each end on both axes; a
// chart without points shows 0..1.
ChartFrame ValuesFrame(const std::optional<Extent>& points);
// Chart2 around its points: keys as Chart1's, counts from 0 to 5 % above the
// highest (0..1 when there is none, or no count above 0).
ChartFrame TallyFrame(const std::optional<Extent>& points);
// Chart2 framed to a top of its own instead of its highest point.
ChartFrame TallyFrame(const std::optional<Extent>& points, double top);

// A live run's Chart1: the keys span the whole run's 1..total, so that the
// values march from left to right; the values as ValuesFrame frames the
// lowest and highest so far (0..1 before the first).
ChartFrame LiveValuesFrame(std::int32_t total, std::optional<AxisRange> valuesSoFar);

// Looking closer. A zoom multiplies an axis's span by a factor about a
// point that stays in place; "+" shrinks it, "−" grows it back.
inline constexpr double kZoomInFactor = 0.8;
inline constexpr double kZoomOutFactor = 1 / kZoomInFactor;
AxisRange ZoomedAbout(AxisRange range, double about, double factor);
// Chart2's count axis once a zoom or a drag asked to move it from old to
// wanted: its lower end stays at 0 and its top scales by the factor the
// span changed by, so that a zoom scales the bars from their foot and a
// drag leaves the counts alone. A wanted range that starts at 0 is taken
// as it is (a new frame).
AxisRange TallyCountRange(AxisRange old, AxisRange wanted);

// The keys that move the charts' keyboard cursor: to the next value or
// draw, by a page (a tenth of the span, at least 1), or to either end.
enum class CursorKey { Previous, Next, PageBack, PageForward, First, Last };
// The cursor's place in span after key. Without a cursor yet, the keys
// that go forward start at the span's low end and the others at its high
// end; a cursor outside the span is brought into it first.
std::int32_t MovedCursor(ValueSpan span, std::optional<std::int32_t> at, CursorKey key);

}  // namespace velmarine::present
