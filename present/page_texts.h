// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the web page shows of its own, beside the form: its language box, the
// status line's failures and its description. The page reads them as JSON
// through its binding, in the language in use.

#include <string>
#include <vector>

#include "present/catalogue.h"
#include "present/form.h"

namespace velmarine::present::page {

// The language box, right of the quantile box at the design size, where no
// control of the form lies; each of its items is a language's own name.
inline constexpr form::Place kLanguageChoice{"LanguageChoice", 742, 75, 66, form::kBoxHeight};
inline constexpr const char* kLanguageLabel = ToTranslate("Langue");
inline constexpr const char* kLanguageTip =
    ToTranslate("Langue des textes et des nombres de la page");

// "Projecteur", a toggle button right of the language box, beyond the
// design width so that no control of the form moves: it enlarges the
// page's texts, boxes, charts and their strokes for a classroom's screen.
// Wider than kProjectorChoice's right edge plus a margin, the whole control
// strip scales by one factor.
inline constexpr form::Place kProjectorChoice{"ProjectorChoice", 816, 75, 66, form::kBoxHeight};
inline constexpr const char* kProjectorLabel = ToTranslate("Projecteur");
inline constexpr const char* kProjectorTip =
    ToTranslate("Agrandit les textes, les cases et les graphiques pour projeter la page en classe");

// The status line: a copy or a save that failed, and why.
inline constexpr const char* kCopyFailed = ToTranslate("Copie impossible");
inline constexpr const char* kSaveFailed = ToTranslate("Enregistrement impossible");
// TRANSLATORS: {what} is "Copie impossible" or "Enregistrement impossible", {reason} the
// browser's own explanation.
inline constexpr const char* kFailedBecause = ToTranslate("{what} : {reason}");
inline constexpr const char* kImageNotEncoded = ToTranslate("l'image n'a pas pu être encodée");
// A copy that worked, so that a tap on a phone gets an answer.
inline constexpr const char* kCopied = ToTranslate("Copié");

// The page's description, for its <meta name="description">.
inline constexpr const char* kDescription =
    ToTranslate("Velmarine : simulation d'une loi de Poisson par tirage dans une urne");

// The page's landmarks, which a screen reader jumps between: the run's
// inputs, its results and the probability calculator, each naming the
// controls it gathers (with their labels), and the charts. The form keeps
// the window's tab order, which interleaves the first two, so a landmark
// gathers its controls by name rather than by where they stand.
struct Landmark {
    const char* name;
    const char* label;
    std::vector<const char*> controls;  // none: the element of that name itself
};
// TRANSLATORS: the landmarks' names, which a screen reader announces.
inline constexpr const char* kInputsLandmark = ToTranslate("Entrées");
inline constexpr const char* kResultsLandmark = ToTranslate("Résultats");
inline constexpr const char* kCalculatorLandmark = ToTranslate("Calcul de probabilités");
inline constexpr const char* kChartsLandmark = ToTranslate("Graphiques");
const std::vector<Landmark>& Landmarks();

// The texts above in the language in use, as one JSON object:
// {"languageChoice":{"name","left","top","width","height","label","tip"},
//  "projectorChoice":{...the same},
//  "copyFailed","saveFailed","failedBecause","imageNotEncoded","copied","description",
//  "landmarks":[{"name","label","controls":[...]}...]}.
std::string PageTextsJson();

// The languages there are texts for, in Languages()'s order:
// [{"code":"fr","name":"français"},{"code":"en","name":"English"}].
std::string LanguagesJson();

}  // namespace velmarine::present::page
