// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The views: everything the program shows beyond the designed form, each
// described once here, so that every face renders every view through one
// container of its own and the faces cannot disagree on a view's name, title,
// place, controls or lines.
//
// A view sits in one slot of a layout that both faces share:
// - a row under a chart's title (Slot::ChartRow), where its controls open the
//   row and its lines follow them: the binomial's box;
// - the side of the page, under the control strip (Slot::Side): the help and
//   the data, which the window shows as windows of their own beside the form;
// - below the charts (Slot::Below), one such view at a time: the table
//   behind the fit line, the urn, the process and the page's QR code of its
//   link, which the window shows as windows too.
// On a phone the side and the below views stack under the charts.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "present/catalogue.h"

namespace velmarine::present::views {

enum class Slot { ChartRow, Side, Below };

// What a control of a view is, which tells a face what to make of it.
enum class ControlKind {
    Text,      // a one-line box the user types into
    Whole,     // a one-line box for a whole number
    TextArea,  // a box of several lines
    Choice,    // a list of items, one of them chosen
    File,      // a button that opens a file picker
    Button,    // a button that acts
    Sound,     // a button that turns a sound on and off; a face without sound leaves it out
    Link,      // a button that copies a page's address; a face without one leaves it out
};

struct Control {
    const char* name;  // object name, in every face
    ControlKind kind;
    const char* label;      // the label beside it, which names it; the caption of a button
    const char* labelName;  // the label's object name, null for a button
    const char* tip;        // null when it has none
    const char* initial;    // its initial text, "" when it starts empty
    int width;              // a row's box: its width at the design scale; else 0
    // A Choice's items, in the language of the source; empty when the face
    // fills it from elsewhere (the data panel's classic sets).
    std::span<const char* const> items = {};
};

// The fields a view leaves out are null, or empty.
struct View {
    const char* name;   // object name of its container, in every face
    const char* title;  // its heading, and the title of its window
    Slot slot;
    // The object name of the chart it sits in (Slot::ChartRow), or of the
    // chart whose menu opens it, which takes the focus back when it closes.
    const char* chart = nullptr;
    // Its value of "vue=" in a link; null when a link never opens it.
    const char* link = nullptr;
    // The object name of the control that opens it; null when a menu does.
    const char* opener = nullptr;
    // Its close button: caption (null for a row), object name and tip.
    const char* close = nullptr;
    const char* closeName = nullptr;
    const char* closeTip = nullptr;
    std::span<const Control> controls = {};
    // The object names of the lines it shows, in order.
    std::span<const char* const> lines = {};
};

enum class ViewId { Binomial, Help, Data, Table, Urn, Process, Class, Qr };

const View& ViewOf(ViewId id);
// Every view, in the order of ViewId.
std::span<const View> Views();
// The control of a view by its object name; null when it has none.
const Control* ControlNamed(const View& view, std::string_view name);
// The view a link names ("urne"), if any.
std::optional<ViewId> ViewOfLink(std::string_view link);

// Where a control of the designed strip comes when the page is narrower than
// the design and its fields flow: by rows of the designed form, then from
// left to right, as a reader takes them.
int FlowOrder(int left, int top);

// The strip's controls by object name in the lines they flow in when the page
// is narrower than the design: the inputs a run needs first (λ, N, the seed),
// then the buttons with "Depart", then the copies of the fit and estimate
// lines for the eye and every other control in reading order (FlowOrder),
// each button that acts on a box right after it.
std::vector<std::vector<std::string_view>> StripFlow();

// Every view as one JSON array, UTF-8, its texts in the language in use:
// [{"name","title","slot":"chartRow"|"side"|"below","chart","link","opener",
//   "close","closeName","closeTip","controls":[{"name","kind":"text"|"whole"|"textArea"|"choice"|"file"|
//   "button"|"sound"|"link","label","labelName","tip","initial","width","items":[...]}...],
//   "lines":[...]}...]
std::string ViewsJson();

}  // namespace velmarine::present::views
