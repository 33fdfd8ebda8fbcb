// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/views.h"

#include <algorithm>
#include <iterator>

#include "present/chart_looks.h"
#include "present/class_view.h"
#include "present/fit_table.h"
#include "present/form.h"
#include "present/help.h"
#include "present/json.h"
#include "present/names.h"
#include "present/page_texts.h"
#include "present/process.h"
#include "present/process_picture.h"
#include "present/urn_view.h"

namespace velmarine::present::views {
namespace {

namespace pf = form;

// The binomial view's one control is built from the form's N box fields, so the view and the form
// give it the same name, label, tip and width.
constexpr Control kBinomialControls[] = {
    {pf::kBinomialN.name, ControlKind::Whole, pf::kBinomialN.label, pf::kBinomialN.labelName,
     pf::kBinomialN.tip, "", pf::kBinomialN.width},
};
constexpr const char* kBinomialLines[] = {kBinomialLine};

// The Choice of classic sets has no items because, as Control documents, the face fills it. Its
// initial text is pf::kDataSetTyped.
constexpr Control kDataControls[] = {
    {pf::kDataInputName, ControlKind::TextArea, pf::kDataInputLabel, "DataInputLabel", nullptr, "",
     0},
    {pf::kDataOpenName, ControlKind::File, pf::kDataOpenCaption, nullptr, nullptr, "", 0},
    {pf::kDataSetName, ControlKind::Choice, pf::kDataSetLabel, "DataSetLabel", nullptr,
     pf::kDataSetTyped, 0},
    {pf::kDataApplyName, ControlKind::Button, pf::kDataApplyCaption, nullptr, nullptr, "", 0},
};
// These are object names of status lines the data view shows under its controls, in that order.
constexpr const char* kDataLines[] = {pf::kDataSourceName, pf::kDataErrorName};

constexpr const char* kDataClose = ToTranslate("Fermer les données");

// The window lengths as the choice lists them, in the order of kWindowQuarters.
constexpr const char* kWindowItems[] = {ToTranslate("0,25"), ToTranslate("0,5"), "1", "2", "5"};
// The window choice starts at "1", which appears among kWindowItems. The thinning box starts at
// "0,5" with a decimal comma and is 6 design units wide.
constexpr Control kProcessControls[] = {
    {kProcessWindowName, ControlKind::Choice, kProcessWindowLabel, "ProcessWindowLabel",
     kProcessWindowTip, "1", 0, kWindowItems},
    {kProcessThinName, ControlKind::Text, kProcessThinLabel, "ProcessThinLabel", kProcessThinTip,
     "0,5", 6},
    {kProcessListenName, ControlKind::Sound, kProcessListen, nullptr, kProcessListenTip, "", 0},
};
// Object names of the process view's lines, emitted in this order by ViewsJson and shown in this
// order by each face.
constexpr const char* kProcessLines[] = {
    "ProcessCaption",      "ProcessSettings", "ProcessLoaded",
    "ProcessWindowsLine",  "ProcessGapLine",  "ProcessMeanGapLine",
    "ProcessColouredLine", "ProcessRestLine", "ProcessReadout"};

// The class view's interval choice starts on kExactIntervalItem, the first of these two items.
constexpr const char* kIntervalItems[] = {kExactIntervalItem, kWaldIntervalItem};
constexpr Control kClassControls[] = {
    {kClassCodeName, ControlKind::Text, kClassCodeLabel, "ClassCodeLabel", kClassCodeTip, "", 8},
    {kClassPupilsName, ControlKind::Whole, kClassPupilsLabel, "ClassPupilsLabel", nullptr, "30", 5},
    {kPupilNumberName, ControlKind::Whole, kPupilNumberLabel, "PupilNumberLabel", nullptr, "", 5},
    {kClassIntervalName, ControlKind::Choice, kClassIntervalLabel, "ClassIntervalLabel", nullptr,
     kExactIntervalItem, 0, kIntervalItems},
    {kClassDrawName, ControlKind::Button, kClassDrawCaption, nullptr, nullptr, "", 0},
    {kClassLinkName, ControlKind::Link, kClassLinkCaption, nullptr, nullptr, "", 0},
};
// Object names of the class view's lines, in display order.
constexpr const char* kClassLines[] = {"ClassCaption",   "ClassProgress",     "ClassError",
                                       "ClassMeansLine", "ClassCoverageLine", "ClassFitLine"};
// The page's link as a QR code (present/qr.h), opened from either chart's
// menu; the window, which has no address, has no such view.
constexpr const char* kQrTitle = ToTranslate("Code QR du lien");
constexpr const char* kCloseQr = ToTranslate("Fermer le code QR");
// The QR view has no controls, only its link line and its refusal line.
constexpr const char* kQrLines[] = {"QrLink", "QrRefusal"};

// In the order of ViewId.
constexpr View kViews[] = {
    {.name = "BinomialView",
     .title = pf::kBinomialN.label,
     .slot = Slot::ChartRow,
     .chart = pf::kChart2.name,
     .controls = kBinomialControls,
     .lines = kBinomialLines},
    {.name = "HelpView",
     .title = help::kHelpCaption,
     .slot = Slot::Side,
     .link = "aide",
     .opener = help::kHelpButton.name,
     .close = help::kCloseHelp,
     .closeName = "CloseHelp"},
    {.name = "DataView",
     .title = pf::kDataPanelTitle,
     .slot = Slot::Side,
     .link = "donnees",
     .opener = pf::kDataButtonControl.place.name,
     .close = kDataClose,
     .closeName = "CloseData",
     .controls = kDataControls,
     .lines = kDataLines},
    {.name = "TableView",
     .title = kFitTableHeading,
     .slot = Slot::Below,
     .chart = pf::kChart2.name,
     .link = "tableau",
     .close = kCloseTable,
     .closeName = "CloseTable"},
    {.name = "UrnView",
     .title = kUrnHeading,
     .slot = Slot::Below,
     .chart = pf::kChart2.name,
     .link = "urne",
     .close = kCloseUrn,
     .closeName = "CloseUrn",
     .closeTip = kCloseUrnTip},
    {.name = "ProcessView",
     .title = kProcessTitle,
     .slot = Slot::Below,
     .chart = pf::kChart1.name,
     .link = "processus",
     .close = kCloseProcess,
     .closeName = "CloseProcess",
     .closeTip = kCloseProcessTip,
     .controls = kProcessControls,
     .lines = kProcessLines},
    {.name = "ClassView",
     .title = kClassTitle,
     .slot = Slot::Below,
     .chart = pf::kChart1.name,
     .link = "classe",
     .close = kCloseClass,
     .closeName = "CloseClass",
     .closeTip = kCloseClassTip,
     .controls = kClassControls,
     .lines = kClassLines},
    {.name = "QrView",
     .title = kQrTitle,
     .slot = Slot::Below,
     .chart = pf::kChart2.name,
     .close = kCloseQr,
     .closeName = "CloseQr",
     .lines = kQrLines},
};

// This gives the lowercase slot names ViewsJson writes. The empty string is reached only by a
// value outside the three enumerators.
const char* SlotName(Slot slot) {
    switch (slot) {
        case Slot::ChartRow:
            return "chartRow";
        case Slot::Side:
            return "side";
        case Slot::Below:
            return "below";
    }
    return "";
}

// This gives the kind names ViewsJson writes for each control; as with SlotName, "" covers a value
// outside the enum.
const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Text:
            return "text";
        case ControlKind::Whole:
            return "whole";
        case ControlKind::TextArea:
            return "textArea";
        case ControlKind::Choice:
            return "choice";
        case ControlKind::File:
            return "file";
        case ControlKind::Button:
            return "button";
        case ControlKind::Sound:
            return "sound";
        case ControlKind::Link:
            return "link";
    }
    return "";
}

// A text of the catalogue in the language in use; null stays null.
const char* Shown(const char* text, std::string& storage) {
    // A null text stays null, so optional fields such as tips remain null. Each call overwrites
    // storage, so the returned pointer lasts only until the next call with the same storage.
    if (!text) return nullptr;
    storage = Translated(text);
    return storage.c_str();
}

}  // namespace

// The enum value indexes kViews directly, so kViews must keep the ViewId order: Binomial, Help,
// Data, Table, Urn, Process, Class, Qr.
const View& ViewOf(ViewId id) { return kViews[static_cast<int>(id)]; }

std::span<const View> Views() { return kViews; }

// This is a linear search by object name that returns the first match. A view with no controls has
// an empty span and always yields nullptr.
const Control* ControlNamed(const View& view, std::string_view name) {
    for (const Control& c : view.controls)
        if (name == c.name) return &c;
    return nullptr;
}

// Views with a null link, such as BinomialView and QrView, are skipped. The index becomes the
// ViewId, which again relies on kViews order.
std::optional<ViewId> ViewOfLink(std::string_view link) {
    for (int i = 0; i < static_cast<int>(std::size(kViews)); ++i)
        if (kViews[i].link && link == kViews[i].link) return static_cast<ViewId>(i);
    return std::nullopt;
}

// top falls into four bands: below 25, below 45, below 70, and 70 or more. The key is band·1000 +
// left, so a control at left 900, top 10 (900) comes before one at left 120, top 30 (1120). The
// band outranks left only while left stays below 1000.
int FlowOrder(int left, int top) {
    const int row = top < 25 ? 0 : top < 45 ? 1 : top < 70 ? 2 : 3;
    return row * 1000 + left;
}

std::vector<std::vector<std::string_view>> StripFlow() {
    struct Placed {
        std::string_view name;
        int left, top;
    };
    std::vector<Placed> placed;
    // The box names are computed once, on the first call, and stay parallel to pf::kBoxes, which
    // the loop below indexes alike.
    static const std::vector<std::string> boxNames = [] {
        std::vector<std::string> names;
        for (const pf::BoxPlace& b : pf::kBoxes) names.push_back(ObjectName(b.box));
        return names;
    }();
    for (std::size_t i = 0; i < std::size(pf::kBoxes); ++i)
        placed.push_back({boxNames[i], pf::kBoxes[i].left, pf::kBoxes[i].top});
    // The non-box controls of the strip join the boxes with their own designed positions.
    for (const pf::Place& p : {pf::kSeedShown, pf::kAnimationSpeed, pf::kDataButtonPage,
                               help::kHelpButton, page::kLanguageChoice, page::kProjectorChoice})
        placed.push_back({p.name, p.left, p.top});
    for (const pf::CalculatorPlace& c : pf::kCalculator)
        placed.push_back({c.place.name, c.place.left, c.place.top});
    // A stable sort keeps equal keys in insertion order: boxes first, then these places, then the
    // calculator.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return FlowOrder(a.left, a.top) < FlowOrder(b.left, b.top);
    });

    // The buttons that act on a box follow it.
    constexpr std::pair<std::string_view, std::string_view> kFollows[] = {
        {pf::kSeedShown.name, pf::kButtonReplayControl.place.name},
        {pf::kAnimationSpeed.name, pf::kButtonPauseControl.place.name},
        {pf::kButtonPauseControl.place.name, pf::kButtonStepControl.place.name},
    };
    // The phone copies of the fit and estimate lines open the third line, ahead of every sorted
    // control.
    std::vector<std::string_view> rest{"PhoneFitLine", "PhoneEstimateLine"};
    for (const Placed& p : placed) {
        rest.push_back(p.name);
        // The check uses rest.back(), which moves as buttons are appended, so follows chain. After
        // the speed box, the pause button is appended; then the pause→step entry matches the new
        // back and adds step. This works only because speed→pause precedes pause→step in kFollows.
        for (const auto& [box, button] : kFollows)
            if (rest.back() == box) rest.push_back(button);
    }
    // There are three flow lines: λ, N and seed; then the trace, choice, Depart and Fin controls;
    // then everything else.
    return {
        {pf::kSpinEdit2.place.name, pf::kSpinEdit1.place.name, pf::kSeedInput.name},
        {pf::kButton3TraceControl.place.name, pf::kRadioGroup1.name,
         pf::kButton1DepartControl.place.name, pf::kButton2FinControl.place.name},
        rest,
    };
}

std::string ViewsJson() {
    Json j;
    // One buffer serves every Shown call. Each result is passed to its Field before the next
    // chained call reuses the buffer.
    std::string text;
    j.Open('[');
    for (const View& v : kViews) {
        j.Open('{')
            .Field("name", v.name)
            .Field("title", Translated(v.title))
            .Field("slot", SlotName(v.slot))
            .Field("chart", v.chart)
            .Field("link", v.link)
            .Field("opener", v.opener)
            .Field("close", Shown(v.close, text))
            .Field("closeName", v.closeName)
            .Field("closeTip", Shown(v.closeTip, text));
        j.Key("controls").Open('[');
        for (const Control& c : v.controls) {
            j.Open('{')
                .Field("name", c.name)
                .Field("kind", KindName(c.kind))
                .Field("label", Translated(c.label))
                .Field("labelName", c.labelName)
                .Field("tip", Shown(c.tip, text))
                .Field("initial", c.initial[0] ? Translated(c.initial) : std::string())
                .Field("width", c.width);
            j.Key("items").Open('[');
            // Items are translated one by one. A Choice the face fills itself gives an empty
            // array.
            for (const char* item : c.items) j.Item(Translated(item));
            j.Close(']').Close('}');
        }
        j.Close(']');
        j.Key("lines").Open('[');
        // Line entries are object names, not texts, so they are written untranslated.
        for (const char* line : v.lines) j.Item(line);
        j.Close(']');
        j.Close('}');
    }
    j.Close(']');
    return j.Text();
}

}  // namespace velmarine::present::views
