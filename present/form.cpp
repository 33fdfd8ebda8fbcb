// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/form.h"

#include <initializer_list>
#include <utility>

#include "present/calculator.h"
#include "present/chart_layout.h"
#include "present/chart_looks.h"
#include "present/data_input.h"
#include "present/json.h"
#include "present/live_run.h"
#include "present/views.h"

namespace velmarine::present::form {

namespace {
// The order in which keyboard focus moves through the controls; each entry is an object name,
// written out as is under "tabOrder".
const char* const kTabStops[] = {
    "Edit1",          "SpinEdit1",     "Chart1",     "SpinEdit2",  "Button1Depart", "Button2Fin",
    "Chart2",         "Edit2",         "Edit3",      "Edit4",      "Edit5",         "Edit6",
    "Edit7",          "Edit8",         "Edit9",      "Edit10",     "Edit13",        "Button3Trace",
    "RadioGroup1.0",  "RadioGroup1.1", "Edit11",     "Edit12",     "Edit14",        "SeedInput",
    "SeedShown",      "ButtonReplay",  "RangeFrom",  "RangeTo",    "QuantileInput", "BinomialN",
    "AnimationSpeed", "ButtonPause",   "ButtonStep", "DataButton",
};
}  // namespace
// A span over the static array, fixed at compile time, so every face reads the same order without
// a copy.
constinit const std::span<const char* const> kTabOrder{kTabStops};

// Boxes are numbered from 1 and kBoxes holds them in number order, so box n sits at index n − 1.
const BoxPlace& PlaceOf(Box box) { return kBoxes[Number(box) - 1]; }

// The name is looked for among the form's labels, then the two seed labels, the calculator's
// labels and the binomial N label; the first match's text comes back translated, and an unknown
// name gives an empty view.
std::string_view LabelText(std::string_view name) {
    for (const LabelPlace& l : kLabels)
        if (name == l.name) return Translated(l.text);
    for (const LabelPlace& l : {kSeedInputLabel, kSeedShownLabel})
        if (name == l.name) return Translated(l.text);
    for (const CalculatorPlace& c : kCalculator)
        if (name == c.label.name) return Translated(c.label.text);
    if (name == kBinomialN.labelName) return Translated(kBinomialN.label);
    return {};
}

std::string_view LabelText(Box box) { return LabelText(PlaceOf(box).label); }

// The box's label text, then its translated bound in parentheses when it has one; a box whose
// label is unknown gets only the parenthesised bound, or nothing.
std::string AccessibleName(Box box) {
    const BoxPlace& b = PlaceOf(box);
    std::string name(LabelText(b.label));
    if (b.bound) name += std::string(" (") + Translated(b.bound) + ")";
    return name;
}

namespace {

// Falls back to "points" (and MarkerName to "none") for a value outside the listed cases.
const char* KindName(SeriesKind kind) {
    switch (kind) {
        case SeriesKind::Points:
            return "points";
        case SeriesKind::Line:
            return "line";
        case SeriesKind::Bars:
            return "bars";
        case SeriesKind::Area:
            return "area";
    }
    return "points";
}

const char* MarkerName(MarkerShape marker) {
    switch (marker) {
        case MarkerShape::None:
            return "none";
        case MarkerShape::Circle:
            return "circle";
        case MarkerShape::Square:
            return "square";
    }
    return "none";
}

}  // namespace

// Describes the whole form for the web page as one JSON object; every text is translated when this
// runs, so the object holds the language of the moment and must be built again after a change of
// language.
std::string FormJson() {
    Json j;
    j.Open('{');
    j.SizeObject("designSize", kDesignSize);
    j.Real("frameMargin", kFrameMargin);

    j.Key("labels").Open('[');
    for (const LabelPlace& l : kLabels)
        j.Open('{')
            .Field("name", l.name)
            .Field("text", Translated(l.text))
            .Field("left", l.left)
            .Field("top", l.top)
            .Close('}');
    // The seed labels go in the same "labels" array, so the page places every label from one list.
    for (const LabelPlace& l : {kSeedInputLabel, kSeedShownLabel})
        j.Open('{')
            .Field("name", l.name)
            .Field("text", Translated(l.text))
            .Field("left", l.left)
            .Field("top", l.top)
            .Close('}');
    j.Close(']');

    j.Key("boxes").Open('[');
    for (const BoxPlace& b : kBoxes)
        j.Open('{')
            .Field("name", ObjectName(b.box))
            .Field("key", BoxKey(b.box))
            .Field("number", Number(b.box))
            .Field("left", b.left)
            .Field("top", b.top)
            .Field("width", b.width)
            .Field("height", kBoxHeight)
            .Field("initialText", Translated(b.initialText))
            .Field("label", b.label)
            .Field("accessibleName", AccessibleName(b.box))
            .Field("bound", b.bound)  // a key, "mini" or "maxi"
            .Field("tip", Translated(b.tip))
            .Close('}');
    j.Close(']');

    j.Key("spins").Open('[');
    // Both spin edits carry the same fields; their label is a name, as for the boxes.
    for (const SpinPlace& s : {kSpinEdit1, kSpinEdit2})
        j.Open('{')
            .PlaceFields(s.place)
            .Field("minimum", s.minimum)
            .Field("maximum", s.maximum)
            .Field("initial", s.initial)
            .Field("label", s.label)
            .Field("tip", Translated(s.tip))
            .Close('}');
    j.Close(']');

    j.Key("buttons").Open('[');
    for (const ButtonPlace& b : {kButton1DepartControl, kButton2FinControl, kButton3TraceControl})
        j.Open('{')
            .PlaceFields(b.place)
            .Field("caption", Translated(b.caption))
            .Flag("visible", b.initiallyVisible)
            .Close('}');
    j.Close(']');

    j.Key("radioGroup")
        .Open('{')
        .PlaceFields(kRadioGroup1)
        .Field("caption", Translated(kRadioGroup1Caption));
    j.Key("items").Open('[');
    for (const char* item : kRadioGroup1Items) j.Item(Translated(item));
    j.Close(']');
    // kRadioGroup1Initial is the index of the item checked at start.
    j.Field("initial", kRadioGroup1Initial).Close('}');

    j.Key("seedInput")
        .Open('{')
        .PlaceFields(kSeedInput)
        .Field("label", kSeedInputLabel.name)
        .Field("labelText", Translated(kSeedInputLabel.text))
        .Field("tip", Translated(kSeedInputTip))
        .Field("imposedTip", Translated(kSeedImposedTip))
        .Field("initialText", "")
        .Close('}');
    j.Key("seedShown")
        .Open('{')
        .PlaceFields(kSeedShown)
        .Field("label", kSeedShownLabel.name)
        .Field("labelText", Translated(kSeedShownLabel.text))
        .Field("tip", Translated(kSeedShownTip))
        .Field("initialText", "")
        .Close('}');
    j.Key("replay")
        .Open('{')
        .PlaceFields(kButtonReplayControl.place)
        .Field("caption", Translated(kButtonReplayControl.caption))
        .Field("accessibleName", Translated(kButtonReplayName))
        .Field("tip", Translated(kButtonReplayTip))
        .Close('}');

    const auto calculatorFields = [&j](const CalculatorPlace& c) {
        j.Open('{')
            .PlaceFields(c.place)
            .Field("label", c.label.name)
            .Field("labelText", Translated(c.label.text))
            .Field("labelLeft", c.label.left)
            .Field("labelTop", c.label.top)
            .Field("tip", Translated(c.tip));
        // The range's bounds take every value a run can hold.
        const std::string_view name = c.place.name;
        // Only the two range bounds get a minimum and maximum, those of kBoundValues; the other
        // calculator fields get neither.
        if (name == kRangeFrom.place.name || name == kRangeTo.place.name)
            j.Field("minimum", kBoundValues.minimum).Field("maximum", kBoundValues.maximum);
        j.Close('}');
    };
    j.Key("calculator").Open('[');
    for (const CalculatorPlace& c : kCalculator) calculatorFields(c);
    j.Close(']');

    j.Key("animation")
        .Open('{')
        .PlaceFields(kAnimationSpeed)
        .Field("label", kAnimationLabel.name)
        .Field("labelText", Translated(kAnimationLabel.text))
        .Field("labelLeft", kAnimationLabel.left)
        .Field("labelTop", kAnimationLabel.top)
        .Field("tip", Translated(kAnimationSpeedTip));
    j.Key("items").Open('[');
    for (const char* item : kAnimationSpeedItems) j.Item(Translated(item));
    // The speed list starts at its first item.
    j.Close(']').Field("initial", 0);
    j.Key("buttons").Open('[');
    // Each button is paired with its tip, since the control holds only its place and caption.
    for (const auto& [b, tip] : {std::pair{kButtonPauseControl, kButtonPauseTip},
                                 std::pair{kButtonStepControl, kButtonStepTip}})
        j.Open('{')
            .PlaceFields(b.place)
            .Field("caption", Translated(b.caption))
            .Field("tip", Translated(tip))
            .Close('}');
    j.Close(']').Field("resumeCaption", Translated(kResumeCaption));
    // The first Close ends liveCount and the second the animation object, so liveCount sits inside
    // "animation".
    j.Key("liveCount")
        .Open('{')
        .Field("name", kLiveCount.name)
        .Field("accessibleName", Translated(kLiveCountName))
        .Close('}')
        .Close('}');

    // The data panel: its button, its title, and the object names and texts of the input, the open
    // button, the set list, the source, the apply button and the error field.
    j.Key("data")
        .Open('{')
        .PlaceFields(kDataButtonPage)
        .Field("caption", Translated(kDataButtonControl.caption))
        .Field("tip", Translated(kDataButtonTip))
        .Field("title", Translated(kDataPanelTitle))
        .Field("input", kDataInputName)
        .Field("inputLabel", Translated(kDataInputLabel))
        .Field("open", kDataOpenName)
        .Field("openCaption", Translated(kDataOpenCaption))
        .Field("set", kDataSetName)
        .Field("setLabel", Translated(kDataSetLabel))
        .Field("typed", Translated(kDataSetTyped));
    j.Key("sets").Open('[');
    // The sets follow ClassicSets' order; the id stays untranslated, as the command line's name.
    for (const ClassicSet& set : ClassicSets())
        j.Open('{')
            .Field("id", set.id)
            .Field("title", Translated(set.title))
            .Field("source", Translated(set.source))
            .Close('}');
    j.Close(']')
        .Field("source", kDataSourceName)
        .Field("apply", kDataApplyName)
        .Field("applyCaption", Translated(kDataApplyCaption))
        .Field("error", kDataErrorName)
        .Field("fileRefused", Translated(kDataFileRefused))
        .Close('}');

    j.Key("chartLines").Open('[');
    // The chart lines are written as they stand, untranslated.
    for (const char* line : kChartLines) j.Item(line);
    j.Close(']');
    j.Key("menu").Open('[');
    for (const MenuEntry& e : kChartMenu)
        j.Open('{').Field("name", e.name).Field("text", Translated(e.text)).Close('}');
    j.Close(']');

    j.Key("charts").Open('[');
    // Each chart with its translated title and translated file name.
    j.Open('{')
        .PlaceFields(kChart1)
        .Field("title", Translated(kChart1Title))
        .Field("fileName", Translated(kValuesFileName))
        .Close('}');
    j.Open('{')
        .PlaceFields(kChart2)
        .Field("title", Translated(kChart2Title))
        .Field("fileName", Translated(kTallyFileName))
        .Close('}');
    j.Close(']');

    j.Key("series").Open('[');
    // Every field of a series is read from its look through LookOf; colours are written as
    // HexText.
    for (const Series s : kAllSeries)
        j.Open('{')
            .Field("name", ObjectName(s))
            .Field("number", Number(s))
            .Field("chart", LookOf(s).chart)
            .Field("legendName", Translated(LookOf(s).legendName))
            .Flag("inLegend", LookOf(s).inLegend)
            .Field("kind", KindName(LookOf(s).kind))
            .Field("stroke", HexText(LookOf(s).stroke))
            .Flag("stroked", LookOf(s).stroked)
            .Real("strokeWidth", LookOf(s).strokeWidth)
            .Field("fill", HexText(LookOf(s).fill))
            .Field("marker", MarkerName(LookOf(s).marker))
            .Field("markerSize", LookOf(s).markerSize)
            .Real("barWidth", LookOf(s).barWidth)
            .Close('}');
    j.Close(']');
    j.Key("hatch")
        .Open('{')
        .Field("colour", HexText(kHatchColour))
        .Field("spacing", kHatchSpacing)
        .Close('}');

    j.Key("tabOrder").Open('[');
    for (const char* name : kTabOrder) j.Item(name);
    j.Close(']');
    j.Key("flow").Open('[');
    // Each line of views::StripFlow becomes one array of names.
    for (const std::vector<std::string_view>& line : views::StripFlow()) {
        j.Open('[');
        for (std::string_view name : line) j.Item(name);
        j.Close(']');
    }
    j.Close(']');
    // Raw inserts views::ViewsJson's text as it is, so that text must already be one JSON value.
    j.Key("views").Raw(views::ViewsJson());

    j.Close('}');
    return j.Text();
}

}  // namespace velmarine::present::form
