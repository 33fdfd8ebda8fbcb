// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/help.h"

#include "present/json.h"

namespace velmarine::present::help {
namespace {

void Item(Json& j, std::string_view term, std::string_view text) {
    j.Open('{').Field("term", term).Field("text", text).Close('}');
}

}  // namespace

std::string HelpJson() {
    using namespace form;
    Json j;
    j.Open('{');
    j.Key("button")
        .Open('{')
        .PlaceFields(kHelpButton)
        .Field("caption", Translated(kHelpCaption))
        .Field("tip", Translated(kHelpTip))
        .Close('}');
    j.Field("boxesHeading", Translated(kBoxesHeading))
        .Field("glossaryHeading", Translated(kGlossaryHeading))
        .Field("close", Translated(kCloseHelp));
    // In the reading order of the form: the inputs, then the results.
    j.Key("boxes").Open('[');
    for (const SpinPlace& s : {kSpinEdit1, kSpinEdit2})
        Item(j, LabelText(s.label), Translated(s.tip));
    Item(j, Translated(kSeedInputLabel.text), Translated(kSeedInputTip));
    for (const BoxPlace& b : kBoxes) Item(j, AccessibleName(b.box), Translated(b.tip));
    Item(j, Translated(kSeedShownLabel.text), Translated(kSeedShownTip));
    for (const CalculatorPlace& c : kCalculator)
        Item(j, Translated(c.label.text), Translated(c.tip));
    Item(j, Translated(kBinomialN.label.text), Translated(kBinomialN.tip));
    Item(j, Translated(kAnimationLabel.text), Translated(kAnimationSpeedTip));
    j.Close(']');
    j.Key("glossary").Open('[');
    for (const GlossaryEntry& g : kGlossary) Item(j, Translated(g.term), Translated(g.text));
    j.Close(']');
    j.Close('}');
    return j.Text();
}

}  // namespace velmarine::present::help
