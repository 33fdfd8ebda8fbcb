// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's form: where each control sits and what it says, at the design
// size. Behaviour lives in main_window.cpp; this file is only the layout.

#include <QRect>
#include <QSize>

namespace velmarine::form {

// Client size the controls and charts are laid out for.
inline constexpr QSize kDesignSize{812, 612};

struct Place {
    const char* name;
    int left, top, width, height;
};

struct LabelPlace {
    const char* name;
    const char* text;
    int left, top;
};

struct BoxPlace {
    int number;
    int left, top, width;
    const char* initialText;
    const char* label;  // the label beside the box, whose text names it for a screen reader
    const char* bound;  // "mini" or "maxi" for the boxes that share a label, else null
    const char* tip;    // one line on what the figure is, for learners
};

// Positions are in the client area at the design size; a negative top leaves
// the label's first pixel rows above the window's edge.
inline constexpr LabelPlace kLabels[] = {
    {"Label1", "nb d'échantillons tracés", 491, -1},
    {"Label2", "nb de points demandés", 11, 35},
    {"Label3", "Moyenne", 215, 35},
    {"Label4", "moyenne experimentale", 8, 58},
    {"Label5", "Durée s", 352, -2},
    {"Label6", "ect exp", 426, 36},
    {"Label7", "ect th", 471, 39},
    {"Label9", "Min", 198, 59},
    {"Label10", "Max", 273, 55},
    {"Largeur", "Largeur/8*ect", 351, 36},
    {"Label11", "Bornes du générateur de nb aléa..", 3, 78},
    {"Label12", "Bornes autorisées du tracé", 283, 78},
    {"Label13", "% de la population tracé", 507, 36},
    {"Label15", "Durée du tracé", 406, 0},
};

inline constexpr int kBoxHeight = 21;
inline constexpr BoxPlace kBoxes[] = {
    {1, 515, 12, 48, "", "Label1", nullptr,
     "Nombre de valeurs tirées entre les bornes autorisées du tracé"},
    {2, 130, 54, 59, "", "Label4", nullptr, "Moyenne des valeurs tirées"},
    {3, 345, 11, 59, "", "Label5", nullptr, "Durée du tirage et du comptage, en secondes"},
    {4, 416, 52, 40, "", "Label6", nullptr, "Écart type des valeurs tirées"},
    {5, 465, 52, 49, "", "Label7", nullptr,
     "Écart type théorique de la loi de Poisson : racine carrée de la moyenne demandée"},
    {6, 221, 55, 46, "Min", "Label9", nullptr,
     "Plus petite des valeurs tirées et de la moyenne demandée"},
    {7, 302, 55, 56, "Max", "Label10", nullptr,
     "Plus grande des valeurs tirées et de la moyenne demandée"},
    {8, 361, 55, 49, "largeur", "Largeur", nullptr,
     "Étendue Max − Min, puis huit écarts types théoriques (8√λ), pour comparer"},
    {9, 169, 75, 40, "mini nb alea autorisé", "Label11", "mini",
     "Borne basse affichée du générateur : λ − 5√λ + 1"},
    {10, 211, 75, 66, "maxi nb alea autorisé", "Label11", "maxi",
     "Borne haute affichée du générateur : λ + 9√λ (λ + 7√λ quand λ < 3)"},
    {11, 455, 75, 46, "", "Label12", "maxi",
     "Borne haute de la fenêtre autour de la moyenne : moyenne + 5√λ (7√λ quand λ < 3)"},
    {12, 413, 75, 40, "", "Label12", "mini",
     "Borne basse de la fenêtre autour de la moyenne : moyenne − 4√λ"},
    {13, 523, 52, 50, "", "Label13", nullptr,
     "Part des valeurs tirées entre les bornes autorisées du tracé, en %"},
    {14, 406, 13, 69, "", "Label15", nullptr, "Durée du tracé des graphiques, en secondes"},
};

// Replay: the seed a run is asked to use, and the one it used. They sit
// right of the figures, each under its label, as their neighbours do.
inline constexpr LabelPlace kSeedInputLabel{"LabelSeedInput", "graine imposée", 636, -1};
inline constexpr Place kSeedInput{"SeedInput", 636, 12, 80, kBoxHeight};
inline constexpr LabelPlace kSeedShownLabel{"LabelSeedShown", "graine du tirage", 636, 36};
inline constexpr Place kSeedShown{"SeedShown", 636, 52, 80, kBoxHeight};

inline constexpr const char* kSpinEdit1Tip = "Nombre de valeurs à tirer, de 2 à 60000";
inline constexpr const char* kSpinEdit2Tip =
    "Moyenne λ de la loi de Poisson à simuler, de 1 à 50000";
inline constexpr const char* kSeedInputTip =
    "Graine du générateur, de 0 à 4294967295 ; vide : une graine nouvelle à chaque tirage";
inline constexpr const char* kSeedShownTip =
    "Graine du dernier tirage : la recopier dans « graine imposée » rejoue ce tirage";

inline constexpr Place kButton1Depart{"Button1Depart", 187, 3, 75, 25};
inline constexpr Place kButton2Fin{"Button2Fin", 263, 3, 75, 25};
inline constexpr Place kButton3Trace{"Button3Trace", 7, 7, 60, 20};
inline constexpr Place kRadioGroup1{"RadioGroup1", 72, 0, 111, 30};
inline constexpr Place kSpinEdit1{"SpinEdit1", 130, 32, 69, 22};
inline constexpr Place kSpinEdit2{"SpinEdit2", 266, 32, 60, 22};
inline constexpr Place kChart1{"Chart1", -8, 101, 305, 337};
inline constexpr Place kChart2{"Chart2", 296, 101, 352, 335};

// The smallest client area: every control whole, and plot areas that still
// show a few ticks on each axis.
inline constexpr QSize kMinimumSize{740, 360};

constexpr QRect RectOf(const Place& p) { return QRect(p.left, p.top, p.width, p.height); }

}  // namespace velmarine::form
