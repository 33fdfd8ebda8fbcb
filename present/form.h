// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The designed form as plain data: where each of its controls sits at the
// design size, what it says, its tooltip, its range, its initial text and the
// tab order. The window and the web page build the designed form from this
// one table; what the design had no room for (the calculator's row, the
// binomial's box, the help button) is described in this layer too.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "present/catalogue.h"
#include "present/inputs.h"
#include "present/names.h"

namespace velmarine::present::form {

struct Size {
    int width, height;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// Client size the controls and charts are laid out for.
inline constexpr Size kDesignSize{812, 612};
// The smallest client area: every control whole, and plot areas that still
// show a few ticks on each axis.
inline constexpr Size kMinimumSize{812, 360};

struct Place {
    const char* name;
    int left, top, width, height;
};

struct LabelPlace {
    const char* name;
    const char* text;
    int left, top;  // the label is sized to its text
};

struct BoxPlace {
    Box box;
    int left, top, width;  // height kBoxHeight
    const char* initialText;
    const char* label;  // the label beside the box, whose text names it for a screen reader
    const char* bound;  // "mini" or "maxi" for the boxes that share a label, else null
    const char* tip;    // one line on what the figure is, for learners
};

// Positions are in the client area at the design size; a negative top leaves
// the label's first pixel rows above the window's edge.
inline constexpr LabelPlace kLabels[] = {
    {"Label1", ToTranslate("nb d'échantillons tracés"), 491, -1},
    {"Label2", ToTranslate("nb de points demandés"), 11, 35},
    {"Label3", ToTranslate("Moyenne"), 215, 35},
    {"Label4", ToTranslate("moyenne experimentale"), 8, 58},
    {"Label5", ToTranslate("Durée s"), 352, -2},
    {"Label6", ToTranslate("ect exp"), 426, 36},
    {"Label7", ToTranslate("ect th"), 471, 39},
    {"Label9", ToTranslate("Min"), 198, 59},
    {"Label10", ToTranslate("Max"), 273, 55},
    {"Largeur", ToTranslate("Largeur/8*ect"), 351, 36},
    {"Label11", ToTranslate("Bornes du générateur de nb aléa.."), 3, 78},
    {"Label12", ToTranslate("Bornes autorisées du tracé"), 283, 78},
    {"Label13", ToTranslate("% de la population tracé"), 507, 36},
    {"Label15", ToTranslate("Durée du tracé"), 406, 0},
};

inline constexpr int kBoxHeight = 21;
// In the order of their numbers, Edit1 first.
inline constexpr BoxPlace kBoxes[] = {
    {Box::InWindowCount, 515, 12, 48, "", "Label1", nullptr,
     ToTranslate("Nombre de valeurs tirées entre les bornes autorisées du tracé")},
    {Box::Mean, 130, 54, 59, "", "Label4", nullptr, ToTranslate("Moyenne des valeurs tirées")},
    {Box::RunSeconds, 345, 11, 59, "", "Label5", nullptr,
     ToTranslate("Durée du tirage et du comptage, en secondes")},
    {Box::Std, 416, 52, 40, "", "Label6", nullptr, ToTranslate("Écart type des valeurs tirées")},
    {Box::TheoStd, 465, 52, 49, "", "Label7", nullptr,
     ToTranslate(
         "Écart type théorique de la loi de Poisson : racine carrée de la moyenne demandée ; "
         "pour des données chargées, de leur moyenne λ̂")},
    {Box::Min, 221, 55, 46, ToTranslate("Min"), "Label9", nullptr,
     ToTranslate("Plus petite des valeurs tirées et de la moyenne demandée")},
    {Box::Max, 302, 55, 56, ToTranslate("Max"), "Label10", nullptr,
     ToTranslate("Plus grande des valeurs tirées et de la moyenne demandée")},
    {Box::Width, 361, 55, 49, ToTranslate("largeur"), "Largeur", nullptr,
     ToTranslate("Étendue Max − Min, puis huit écarts types théoriques (8√λ), pour comparer")},
    {Box::GeneratorLow, 169, 75, 40, ToTranslate("mini nb alea autorisé"), "Label11",
     ToTranslate("mini"),
     ToTranslate("Borne basse affichée du générateur : λ − 5√λ + 1 ; pour des données "
                 "chargées, λ est leur moyenne λ̂")},
    {Box::GeneratorHigh, 211, 75, 66, ToTranslate("maxi nb alea autorisé"), "Label11",
     ToTranslate("maxi"),
     ToTranslate("Borne haute affichée du générateur : λ + 9√λ (λ + 7√λ quand λ < 3) ; pour "
                 "des données chargées, λ est leur moyenne λ̂")},
    {Box::WindowHigh, 455, 75, 46, "", "Label12", ToTranslate("maxi"),
     ToTranslate(
         "Borne haute de la fenêtre autour de la moyenne : moyenne + 5√λ (7√λ quand λ < 3)")},
    {Box::WindowLow, 413, 75, 40, "", "Label12", ToTranslate("mini"),
     ToTranslate("Borne basse de la fenêtre autour de la moyenne : moyenne − 4√λ")},
    {Box::InWindowShare, 523, 52, 50, "", "Label13", nullptr,
     ToTranslate("Part des valeurs tirées entre les bornes autorisées du tracé, en %")},
    {Box::PlotSeconds, 406, 13, 69, "", "Label15", nullptr,
     ToTranslate("Durée du tracé des graphiques, en secondes")},
};

// The place and texts of a box.
const BoxPlace& PlaceOf(Box box);
// The text of the label named name ("Label4"), empty when there is none.
std::string_view LabelText(std::string_view name);
// The text of the label beside a box ("moyenne experimentale").
std::string_view LabelText(Box box);
// The box's name for a screen reader: its label's text, followed by its bound
// in brackets for the boxes that share a label ("Bornes autorisées du tracé (maxi)").
std::string AccessibleName(Box box);

struct ButtonPlace {
    Place place;
    const char* caption;
    bool initiallyVisible;
};

// Replay: the seed a run is asked to use, and the one it used. They sit
// right of the figures, each under its label, as their neighbours do.
inline constexpr LabelPlace kSeedInputLabel{"LabelSeedInput", ToTranslate("graine imposée"), 636,
                                            -1};
inline constexpr Place kSeedInput{"SeedInput", 636, 12, 80, kBoxHeight};
inline constexpr LabelPlace kSeedShownLabel{"LabelSeedShown", ToTranslate("graine du tirage"), 636,
                                            36};
inline constexpr Place kSeedShown{"SeedShown", 636, 52, 80, kBoxHeight};

inline constexpr const char* kSeedInputTip = ToTranslate(
    "Graine du générateur, de 0 à 4294967295 ; vide : une graine nouvelle à chaque tirage");
inline constexpr const char* kSeedShownTip =
    ToTranslate("Graine du dernier tirage : la recopier dans « graine imposée » rejoue ce tirage");
// The seed box's tip while it holds a seed, which every run then uses; the
// box is marked too.
inline constexpr const char* kSeedImposedTip = ToTranslate(
    "Graine imposée : chaque tirage utilise cette graine ; videz la case pour une graine "
    "nouvelle à chaque tirage");
// "Rejouer cette graine": a small button left of the shown seed, in the room
// the figures leave, copies that seed into "graine imposée".
inline constexpr ButtonPlace kButtonReplayControl{
    {"ButtonReplay", 612, 52, 22, kBoxHeight}, ToTranslate("↺"), true};
inline constexpr const char* kButtonReplayName = ToTranslate("Rejouer cette graine");
inline constexpr const char* kButtonReplayTip = ToTranslate(
    "Rejouer cette graine : la recopie dans « graine imposée » pour le prochain tirage");

// The probability calculator, in a row under the seed column, right of the
// plot's bounds: "de" and "à", the two bounds of a range of values (spin
// boxes over the plot window, empty until a range is chosen), and the
// quantile box. Each label sits left of its box and names it.
struct CalculatorPlace {
    LabelPlace label;
    Place place;
    const char* tip;
};
inline constexpr CalculatorPlace kRangeFrom{
    {"LabelRangeFrom", ToTranslate("de"), 505, 78},
    {"RangeFrom", 519, 75, 52, kBoxHeight},
    ToTranslate("Première valeur de l'intervalle ; Maj + glisser sur le diagramme en bâtons "
                "choisit les deux bornes ; vider une borne retire l'intervalle")};
inline constexpr CalculatorPlace kRangeTo{
    {"LabelRangeTo", ToTranslate("à"), 575, 78},
    {"RangeTo", 587, 75, 52, kBoxHeight},
    ToTranslate("Dernière valeur de l'intervalle : sous le χ², sa probabilité pour la loi de "
                "Poisson de λ et "
                "la part du tirage qui y tombe")};
inline constexpr CalculatorPlace kQuantileInput{
    {"LabelQuantileInput", ToTranslate("quantile"), 643, 78},
    {"QuantileInput", 691, 75, 47, kBoxHeight},
    ToTranslate(
        "Probabilité q, strictement entre 0 et 1 : la plus petite valeur k telle que P(X ≤ k) ≥ q "
        "pour la loi de Poisson de λ, et la part du tirage jusqu'à k")};
// The binomial's limit (present/binomial.h): its box opens a row under
// Chart2's title (present/views.h). Empty, no overlay; else n, from λ to 10^9.
struct RowControl {
    const char* name;
    const char* labelName;
    const char* label;
    const char* tip;
    int width;  // at the design scale
};
inline constexpr RowControl kBinomialN{
    "BinomialN", "LabelBinomialN", ToTranslate("B(n ; λ/n), n ="),
    ToTranslate("Nombre n d'essais de la loi binomiale B(n ; λ/n), de λ à 1000000000 : ses "
                "effectifs sur le diagramme en bâtons et son écart total à la loi de Poisson ; "
                "vide : rien"),
    68};
inline constexpr CalculatorPlace kCalculator[] = {kRangeFrom, kRangeTo, kQuantileInput};

// A spin box: its place, range, initial value, the label that names it and
// its tooltip.
struct SpinPlace {
    Place place;
    std::int32_t minimum, maximum, initial;
    const char* label;
    const char* tip;
};
// N, the number of values.
inline constexpr SpinPlace kSpinEdit1{{"SpinEdit1", 130, 32, 69, 22},
                                      kPointsRange.minimum,
                                      kPointsRange.maximum,
                                      1000,
                                      "Label2",
                                      ToTranslate("Nombre de valeurs à tirer, de 2 à 60000")};
// Lambda, the requested mean.
inline constexpr SpinPlace kSpinEdit2{
    {"SpinEdit2", 266, 32, 60, 22},
    kLambdaRange.minimum,
    kLambdaRange.maximum,
    49,
    "Label3",
    ToTranslate("Moyenne λ de la loi de Poisson à simuler, de 1 à 50000")};

inline constexpr ButtonPlace kButton1DepartControl{
    {"Button1Depart", 187, 3, 75, 25}, ToTranslate("Depart"), true};
inline constexpr ButtonPlace kButton2FinControl{
    {"Button2Fin", 263, 3, 75, 25}, ToTranslate("Fin"), true};
// Offered once a run has stored its summary.
inline constexpr ButtonPlace kButton3TraceControl{
    {"Button3Trace", 7, 7, 60, 20}, ToTranslate("Tracé"), false};

// "Tracé auto": plot after each run, "oui" or "non" (the initial choice).
inline constexpr Place kRadioGroup1{"RadioGroup1", 72, 0, 111, 30};
inline constexpr const char* kRadioGroup1Caption = ToTranslate("Tracé auto");
inline constexpr const char* kRadioGroup1Items[] = {ToTranslate("oui"), ToTranslate("non")};
inline constexpr int kRadioGroup1Columns = 2;
inline constexpr int kRadioGroup1Initial = 1;

inline constexpr Place kChart1{"Chart1", -8, 101, 305, 337};
inline constexpr Place kChart2{"Chart2", 296, 101, 352, 335};
inline constexpr const char* kChart1Title = ToTranslate("Liste des valeurs");
inline constexpr const char* kChart2Title =
    ToTranslate("Diagramme en batons des valeurs obtenues par le tirage aléatoire");

// The live run, in a column right of the seed's: the "Animation" box, whose
// items are kAnimationSpeedItems (present/live_run.h), and its two buttons,
// which act only while an animated run is in progress.
inline constexpr LabelPlace kAnimationLabel{"LabelAnimation", ToTranslate("Animation"), 722, -1};
inline constexpr Place kAnimationSpeed{"AnimationSpeed", 722, 12, 86, kBoxHeight};
inline constexpr const char* kAnimationSpeedTip =
    ToTranslate("Rythme d'arrivée des valeurs pendant le tirage ; non : tout le tirage d'un coup");
inline constexpr ButtonPlace kButtonPauseControl{
    {"ButtonPause", 722, 35, 86, 19}, ToTranslate("Pause"), true};
inline constexpr const char* kResumeCaption = ToTranslate("Reprendre");
inline constexpr ButtonPlace kButtonStepControl{
    {"ButtonStep", 722, 55, 86, 19}, ToTranslate("Pas à pas"), true};
inline constexpr const char* kButtonPauseTip =
    ToTranslate("Suspend le tirage animé, ou le reprend là où il s'est arrêté");
inline constexpr const char* kButtonStepTip =
    ToTranslate("Tire une seule valeur de plus, le tirage en pause");
// Under the two buttons, right of the quantile box, during a live run: how
// many values it has shown of how many (LiveCountText, present/texts.h);
// hidden otherwise.
inline constexpr Place kLiveCount{"LiveCount", 740, 75, 70, kBoxHeight};
inline constexpr const char* kLiveCountName = ToTranslate("Valeurs montrées");

// Real data in place of a run: "Données…" opens the data panel (a dialog in
// the window). It sits in the live count's place, under the live run's
// buttons, and gives way to the count while a live run shows it.
inline constexpr ButtonPlace kDataButtonControl{
    {"DataButton", 740, 75, 70, kBoxHeight}, ToTranslate("Données…"), true};
// The page keeps its language box in the count's place (present/page_texts.h),
// so there the button sits right of the live run's buttons, above
// "Projecteur", inside the page's control strip.
inline constexpr Place kDataButtonPage{"DataButton", 816, 52, 66, kBoxHeight};
inline constexpr const char* kDataButtonTip = ToTranslate(
    "Ajuster la loi de Poisson à des données réelles : une liste de comptages, un "
    "tableau d'effectifs ou un jeu classique");
// The panel: its title, the text box and its label, the file button, the
// classic sets' box (its first item the text box's data) and the button
// that shows the data; the object names are the panel's.
inline constexpr const char* kDataPanelTitle = ToTranslate("Données réelles");
inline constexpr const char* kDataInputName = "DataInput";
inline constexpr const char* kDataInputLabel =
    ToTranslate("Comptages : un par ligne, ou des lignes « valeur ; effectif »");
inline constexpr const char* kDataOpenName = "DataOpen";
inline constexpr const char* kDataOpenCaption = ToTranslate("Ouvrir…");
inline constexpr const char* kDataSetName = "DataSet";
inline constexpr const char* kDataSetLabel = ToTranslate("Jeu classique");
inline constexpr const char* kDataSetTyped = ToTranslate("aucun : les comptages ci-dessus");
inline constexpr const char* kDataSourceName = "DataSource";
inline constexpr const char* kDataApplyName = "DataApply";
inline constexpr const char* kDataApplyCaption = ToTranslate("Appliquer");
inline constexpr const char* kDataErrorName = "DataError";
inline constexpr const char* kDataFileRefused =
    ToTranslate("« {file} » ne peut pas être lu comme des comptages");

// Tab stops in order, by object name; the radio group's stop is its two
// choices, "RadioGroup1.0" and "RadioGroup1.1".
extern const std::span<const char* const> kTabOrder;

// The whole table above as one JSON object, UTF-8:
// {"designSize":{"width":812,"height":612},"frameMargin":0.5,
//  "labels":[{"name","text","left","top"}...],
//  "boxes":[{"name":"Edit1","key":"InWindowCount","number":1,"left","top","width",
//            "height","initialText","label","accessibleName","bound","tip"}...],
//  "spins":[{"name","left","top","width","height","minimum","maximum","initial",
//            "label","tip"}...],
//  "buttons":[{"name","left","top","width","height","caption","visible"}...],
//  "radioGroup":{"name","left","top","width","height","caption","items":[...],
//                "initial"},
//  "seedInput":{"name",...,"label","labelText","tip","imposedTip","initialText":""},
//  "seedShown":{...},
//  "replay":{"name",...,"caption","accessibleName","tip"},
//  "calculator":[{"name","left","top","width","height","label","labelText",
//                 "labelLeft","labelTop","tip", the bounds' "minimum","maximum"}...],
//  "animation":{"name","left","top","width","height","label","labelText",
//               "labelLeft","labelTop","tip","items":[...],"initial":0,
//               "buttons":[{"name",...,"caption","tip"}...],"resumeCaption",
//               "liveCount":{"name","accessibleName"}},
//  "data":{"name":"DataButton",... (the page's place,
//  kDataButtonPage),"caption","tip","title","input","inputLabel",
//          "open","openCaption","set","setLabel","typed","sets":[{"id","title",
//          "source"}...],"source","apply","applyCaption","error","fileRefused"},
//  "chartLines":["FitLine","EstimateLine","RangeLine","QuantileLine","BinomialLine"],
//  "menu":[{"name":"CopyImage","text":"Copier l'image"}...] (CopyLink, the page's own, too),
//  "charts":[{"name","left","top","width","height","title","fileName"}...],
//  "series":[{"name":"Series1","number":1,"chart":"Chart1","legendName","inLegend",
//             "kind":"points"|"line"|"bars"|"area","stroke":"#rrggbb","stroked",
//             "strokeWidth","fill","marker":"none"|"circle"|"square","markerSize",
//             "barWidth"}...],
//  "hatch":{"colour","spacing"},
//  "tabOrder":[...],
//  "flow":[[...]...] (views::StripFlow), "views":[...] (views::ViewsJson)}
std::string FormJson();

}  // namespace velmarine::present::form
