// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The "Classe" view: a class code and the number of pupils give every
// pupil's run (core/class_run.h), which the teacher's screen redraws, and
// three charts of them: the pupils' means over the law of the mean, their
// 95 % intervals for λ, and the whole class's values against P(λ). Plain
// numbers and strings, for any face; the command line writes its rows.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/class_run.h"
#include "present/catalogue.h"
#include "present/inputs.h"
#include "present/number_text.h"
#include "present/small_chart.h"

namespace velmarine::present {

// The inputs' rules. A code: 3 to 12 ASCII letters or digits, white space
// around it ignored, upper-cased ("abc" is "ABC"); nothing for anything else.
std::optional<std::string> ParseClassCode(std::string_view text);
// The number of pupils and a pupil's number: a whole number from 1 to 1000,
// white space around it ignored; nothing for anything else.
inline constexpr IntRange kClassPupilsRange{1, kClassPupilsLast};
inline constexpr std::int32_t kClassPupilsFirst = 30;
std::optional<std::int32_t> ParsePupilCount(std::string_view text);
// "exact" or "wald", as the link and the command line write the interval.
std::optional<IntervalKind> ParseIntervalKind(std::string_view text);
const char* IntervalKindName(IntervalKind kind);

inline constexpr const char* kClassCodeExpected =
    ToTranslate("un code de 3 à 12 lettres ou chiffres, comme ABC");
inline constexpr const char* kClassPupilsExpected = ToTranslate("un nombre de 1 à 1000");
// "ClassCode : « A-B » n'est pas admis ; un code de 3 à 12 lettres ou chiffres, comme ABC".
std::string RefusedLine(std::string_view label, std::string_view text, const char* expected);

// What a pupil's own screen shows beside their run: the caption's words
// "classe ABC, élève 7", and their mean's exact 95 % interval for λ.
std::string PupilCaption(std::string_view code, std::int32_t pupil);
std::string PupilIntervalLine(std::int64_t total, std::int32_t n, const NumberStyle& style);

struct PupilRow {
    std::int32_t pupil = 0;
    std::uint32_t seed = 0;
    std::int64_t total = 0;
    MeanInterval interval;
    bool holds = false;  // the interval holds λ
    // "7", "3141592653", "4,05", "3,2" and "5,1" (four digits), "oui" or "non".
    std::array<std::string, 6> cells;
};

struct ClassView {
    bool drawn = false;  // every pupil drawn
    std::string code;
    std::int32_t pupils = 0, lambda = 0, n = 0;
    IntervalKind interval = IntervalKind::Exact;
    std::vector<PupilRow> rows;
    std::int32_t holding = 0;  // intervals that hold λ
    Extended coverage = 0;     // the interval's exact coverage

    std::string caption;       // "Classe ABC : λ = 4 ; N = 20 ; 30 élèves"
    std::string progressLine;  // "30 élèves tirés sur 30"
    std::string meansLine;     // the mean of the means and their deviation beside √(λ/N)
    std::string coverageLine;  // "27 intervalles sur 30 contiennent λ ; couverture exacte 0,9561"
    std::string fitLine;       // the whole class's values against P(λ), as a run's fit line
    std::string description;   // what a screen reader says of the view
    std::vector<SmallChart> charts;  // kClassMeansChart, kClassIntervalsChart, kClassTallyChart
};

// "120 élèves tirés sur 1000": the progress line of a draw, which a face
// shows between its steps without making the whole view.
std::string ClassProgressLine(std::int32_t drawn, std::int32_t pupils);

// The view of a class drawn so far (draw.Drawn() of its pupils); the lines
// and charts that need every pupil wait for draw.Done().
ClassView MakeClassView(const ClassDraw& draw, std::string_view code, IntervalKind interval,
                        const NumberStyle& style);

// The rows' header, tab-separated.
inline constexpr const char* kClassHeader =
    ToTranslate("élève\tgraine\tmoyenne\tIC bas\tIC haut\tcontient λ");
// The view as text, for the command line: the caption, the header and a row
// a pupil, the means line, the coverage line and the fit line, each ending
// with '\n'.
std::string ClassText(const ClassView& view);
// The view for the page, UTF-8:
// {"drawn","code","pupils","lambda","n","interval","caption","progressLine","meansLine",
//  "coverageLine","fitLine","description","holding",
//  "rows":[{"pupil","seed","holds","cells":[...]}...],"charts":[SmallChartJson...]}
std::string ClassViewJson(const ClassView& view);

inline constexpr const char* kClassMeansChart = "ClassMeans";
inline constexpr const char* kClassIntervalsChart = "ClassIntervals";
inline constexpr const char* kClassTallyChart = "ClassTally";

// The view's texts and names, written once for every face.
inline constexpr const char* kClassTitle = ToTranslate("Classe");
inline constexpr const char* kClassCodeName = "ClassCode";
inline constexpr const char* kClassCodeLabel = ToTranslate("Code de la classe");
inline constexpr const char* kClassCodeTip = ToTranslate(
    "3 à 12 lettres ou chiffres : chaque élève tire sa propre graine du code et de son numéro");
inline constexpr const char* kClassPupilsName = "ClassPupils";
inline constexpr const char* kClassPupilsLabel = ToTranslate("Élèves");
inline constexpr const char* kPupilNumberName = "PupilNumber";
inline constexpr const char* kPupilNumberLabel = ToTranslate("Mon numéro");
inline constexpr const char* kClassIntervalName = "ClassInterval";
inline constexpr const char* kClassIntervalLabel = ToTranslate("Intervalle");
inline constexpr const char* kExactIntervalItem = ToTranslate("exact (Garwood)");
inline constexpr const char* kWaldIntervalItem = ToTranslate("approché (Wald)");
inline constexpr const char* kClassDrawName = "ClassDraw";
inline constexpr const char* kClassDrawCaption = ToTranslate("Tirer la classe");
inline constexpr const char* kClassLinkName = "ClassLink";
inline constexpr const char* kClassLinkCaption = ToTranslate("Lien de la classe");
inline constexpr const char* kCloseClass = ToTranslate("Fermer la classe");
inline constexpr const char* kCloseClassTip = ToTranslate("Ferme la classe (Échap)");
inline constexpr const char* kNoClassForData = ToTranslate(
    "Des données chargées n'ont pas de classe : la classe tire les valeurs de ses élèves avec le "
    "λ et le N du formulaire");

}  // namespace velmarine::present
