// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/page_texts.h"

#include "present/json.h"

namespace velmarine::present::page {

const std::vector<Landmark>& Landmarks() {
    // Built once, on the first call, and handed out by reference. The control lists hold the
    // form's object names, such as ObjectName(Box)'s "Edit1".."Edit14", because the page finds
    // controls by name. The charts entry lists none, so the element named "charts" is the landmark
    // itself.
    static const std::vector<Landmark> landmarks = {
        {"InputsRegion",
         kInputsLandmark,
         {"SpinEdit1", "SpinEdit2", "SeedInput", "RadioGroup1", "AnimationSpeed", "Button1Depart",
          "Button2Fin", "Button3Trace", "ButtonPause", "ButtonStep", "DataButton"}},
        {"ResultsRegion",
         kResultsLandmark,
         {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10",
          "Edit11", "Edit12", "Edit13", "Edit14", "SeedShown", "ButtonReplay"}},
        {"CalculatorRegion", kCalculatorLandmark, {"RangeFrom", "RangeTo", "QuantileInput"}},
        {"charts", kChartsLandmark, {}},
    };
    return landmarks;
}

// Each Open is matched by a Close of the same bracket, innermost first; an unmatched one leaves
// malformed JSON. Every text goes through Translated at the time of the call, so the object
// follows whichever language is in use then.
std::string PageTextsJson() {
    Json j;
    j.Open('{');
    // PlaceFields writes the place's name and geometry; the label and tip follow inside the same
    // object.
    j.Key("languageChoice")
        .Open('{')
        .PlaceFields(kLanguageChoice)
        .Field("label", Translated(kLanguageLabel))
        .Field("tip", Translated(kLanguageTip))
        .Close('}');
    j.Key("projectorChoice")
        .Open('{')
        .PlaceFields(kProjectorChoice)
        .Field("label", Translated(kProjectorLabel))
        .Field("tip", Translated(kProjectorTip))
        .Close('}');
    j.Field("copyFailed", Translated(kCopyFailed))
        .Field("saveFailed", Translated(kSaveFailed))
        .Field("failedBecause", Translated(kFailedBecause))
        .Field("imageNotEncoded", Translated(kImageNotEncoded))
        .Field("copied", Translated(kCopied))
        .Field("description", Translated(kDescription));
    j.Key("landmarks").Open('[');
    // Only the label is translated. The name and the control names stay as written, since the page
    // looks elements up by them.
    for (const Landmark& l : Landmarks()) {
        j.Open('{').Field("name", l.name).Field("label", Translated(l.label));
        j.Key("controls").Open('[');
        for (const char* c : l.controls) j.Item(c);
        j.Close(']').Close('}');
    }
    j.Close(']');
    j.Close('}');
    return j.Text();
}

// One object per code, in Languages() order; each name is the language's own name, so it is not
// passed through Translated.
std::string LanguagesJson() {
    Json j;
    j.Open('[');
    for (const std::string_view code : Languages())
        j.Open('{').Field("code", code).Field("name", LanguageName(code)).Close('}');
    j.Close(']');
    return j.Text();
}

}  // namespace velmarine::present::page
