// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/help.h"

#include <utility>

#include "present/json.h"

namespace velmarine::present::help {

// Builds every text through Translated, so the result follows the language in use when it is
// called. The boxes come in the form's reading order: the two spin boxes, the imposed seed, kBoxes
// in table order (Edit1 first), the shown seed, the three calculator boxes, the binomial's n, then
// the animation box.
HelpTexts Help() {
    using namespace form;
    HelpTexts h;
    h.caption = Translated(kHelpCaption);
    h.tip = Translated(kHelpTip);
    h.boxesHeading = Translated(kBoxesHeading);
    h.glossaryHeading = Translated(kGlossaryHeading);
    h.close = Translated(kCloseHelp);
    // Appends one term and text pair, copying both views into owned strings.
    const auto box = [&h](std::string_view term, std::string_view text) {
        h.boxes.push_back({std::string(term), std::string(text)});
    };
    // In the reading order of the form: the inputs, then the results.
    for (const SpinPlace& s : {kSpinEdit1, kSpinEdit2}) box(LabelText(s.label), Translated(s.tip));
    box(Translated(kSeedInputLabel.text), Translated(kSeedInputTip));
    for (const BoxPlace& b : kBoxes) box(AccessibleName(b.box), Translated(b.tip));
    box(Translated(kSeedShownLabel.text), Translated(kSeedShownTip));
    for (const CalculatorPlace& c : kCalculator) box(Translated(c.label.text), Translated(c.tip));
    box(Translated(kBinomialN.label), Translated(kBinomialN.tip));
    box(Translated(kAnimationLabel.text), Translated(kAnimationSpeedTip));
    for (const GlossaryEntry& g : kGlossary)
        h.glossary.push_back({std::string(Translated(g.term)), std::string(Translated(g.text))});
    return h;
}

// Calls Help once and writes its texts beside the help button's place, so the page gets the same
// lists as the window.
std::string HelpJson() {
    const HelpTexts h = Help();
    Json j;
    j.Open('{');
    j.Key("button")
        .Open('{')
        .PlaceFields(kHelpButton)
        .Field("caption", h.caption)
        .Field("tip", h.tip)
        .Close('}');
    j.Field("boxesHeading", h.boxesHeading)
        .Field("glossaryHeading", h.glossaryHeading)
        .Field("close", h.close);
    // Pointing at both vectors lets one loop write "boxes" and then "glossary" in this order, with
    // the same term and text shape for each item.
    const std::pair<const char*, const std::vector<HelpItem>*> lists[] = {
        {"boxes", &h.boxes}, {"glossary", &h.glossary}};
    for (const auto& [key, items] : lists) {
        j.Key(key).Open('[');
        for (const HelpItem& item : *items)
            j.Open('{').Field("term", item.term).Field("text", item.text).Close('}');
        j.Close(']');
    }
    // Every Open above is matched by a Close, so this ends the outer object.
    j.Close('}');
    return j.Text();
}

}  // namespace velmarine::present::help
