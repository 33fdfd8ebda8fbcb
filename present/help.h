// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The help: every box's tip under its label's name, and a short glossary of
// the program's own words (ect, Largeur/8*ect, the bounds, Manip, χ², ddl),
// for a reader who has no hover to show the tips, or wants them all at once.

#include <string>
#include <vector>

#include "present/catalogue.h"
#include "present/form.h"

namespace velmarine::present::help {

struct GlossaryEntry {
    const char* term;
    const char* text;
};

inline constexpr GlossaryEntry kGlossary[] = {
    {ToTranslate("ect"),
     ToTranslate("écart type : la dispersion des valeurs autour de leur moyenne. « ect exp » est "
                 "celui des valeurs tirées (l'écart type de l'échantillon), « ect th » celui de la "
                 "loi de Poisson, √λ.")},
    {ToTranslate("Largeur/8*ect"),
     ToTranslate(
         "l'étendue Max − Min des valeurs tirées, puis huit écarts types théoriques (8√λ) : "
         "les valeurs d'une loi de Poisson tiennent presque toutes dans cette largeur.")},
    {ToTranslate("Bornes du générateur de nb aléa.."),
     ToTranslate("les valeurs que l'urne peut donner, de λ − 5√λ + 1 à λ + 9√λ : chacune y occupe "
                 "une part des cases à la mesure de sa probabilité.")},
    {ToTranslate("Bornes autorisées du tracé"),
     ToTranslate(
         "les valeurs que le diagramme montre, de moyenne − 4√λ à moyenne + 5√λ ; le nombre "
         "et la part des valeurs tirées qui y tombent sont à côté.")},
    {ToTranslate("Manip"),
     ToTranslate(
         "la manipulation : le tirage lui-même, en rouge dans le diagramme et sa légende, à "
         "côté des courbes de Poisson et de Gauss qu'il devrait suivre.")},
    {ToTranslate("χ²"),
     ToTranslate(
         "le test du khi-deux compare le nombre de tirages de chaque classe de valeurs à "
         "celui qu'attend la loi de Poisson de même moyenne ; p est la probabilité d'un écart "
         "au moins aussi grand si le tirage suit bien cette loi.")},
    {ToTranslate("ddl"),
     ToTranslate("degrés de liberté du test du χ² : le nombre de classes moins 2, car la moyenne "
                 "vient du tirage.")},
};

// The page's "Aide" button, in the free room right of Edit1 at the design size.
inline constexpr form::Place kHelpButton{"HelpButton", 568, 12, 62, form::kBoxHeight};
inline constexpr const char* kHelpCaption = ToTranslate("Aide");
inline constexpr const char* kHelpTip =
    ToTranslate("Ce que montre chaque case, et les mots du programme");
inline constexpr const char* kBoxesHeading = ToTranslate("Les cases");
inline constexpr const char* kGlossaryHeading = ToTranslate("Les mots du programme");
inline constexpr const char* kCloseHelp = ToTranslate("Fermer l'aide");

// The help in the language in use: the button's caption and tip, the panel's
// headings and close button, every input and result box (its name, its tip)
// in the form's reading order, and the glossary.
struct HelpItem {
    std::string term, text;
};
struct HelpTexts {
    std::string caption, tip, boxesHeading, glossaryHeading, close;
    std::vector<HelpItem> boxes, glossary;
};
HelpTexts Help();

// The same, as one JSON object, with the button's place:
// {"button":{"name","left","top","width","height","caption","tip"},
//  "boxesHeading","glossaryHeading","close",
//  "boxes":[{"term","text"}...],     every input and result box: its name, its tip
//  "glossary":[{"term","text"}...]}
std::string HelpJson();

}  // namespace velmarine::present::help
