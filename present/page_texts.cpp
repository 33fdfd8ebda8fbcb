// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/page_texts.h"

#include "present/json.h"

namespace velmarine::present::page {

std::string PageTextsJson() {
    Json j;
    j.Open('{');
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
    j.Close('}');
    return j.Text();
}

std::string LanguagesJson() {
    Json j;
    j.Open('[');
    for (const std::string_view code : Languages())
        j.Open('{').Field("code", code).Field("name", LanguageName(code)).Close('}');
    j.Close(']');
    return j.Text();
}

}  // namespace velmarine::present::page
