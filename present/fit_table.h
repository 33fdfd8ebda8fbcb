// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table behind the fit line, in two parts: the classes of the
// chi-square test with their observed and expected counts and their share
// of the chi-square, and the values of the plot window with their tally,
// the two expected counts the chart draws and the fitted law's
// probabilities. Plain strings and numbers, for any face.

#include <cstddef>
#include <string>
#include <vector>

#include "core/run_data.h"
#include "present/catalogue.h"
#include "present/number_text.h"

namespace velmarine::present {

struct TableCell {
    std::string shown;  // as the table shows it: reals to four significant digits
    std::string full;   // as it is copied: reals to 15, as the result boxes write them
    double value = 0;   // what the column sorts on
};

struct TablePart {
    std::string name;   // "FitClassTable", "FitValueTable": the object or element name
    std::string title;  // one line above the part
    std::vector<std::string> headers;
    std::vector<std::vector<TableCell>> rows;  // each as long as headers
    std::string summary;                       // one line under the part
};

struct FitTable {
    // One row per class of the fit, lowest first: "classe" (a value, "≤ 35",
    // "37 à 38", "≥ 64"), "tirages" (O), "attendus" (E), "(O − E)² / E".
    // No row when the fit is not computable.
    TablePart classes;
    // One row per value k of the plot window: "valeur", "tirages", "Poisson"
    // and "Gauss" (the expected counts the chart draws), "P(X = k)" and
    // "P(X ≤ k)" for the Poisson law of the run's mean, which the fit uses.
    TablePart values;
};

// Every this many rows of the value part, P(X <= k) is the law's own; the
// rows in between add P(X = k) to it.
inline constexpr int kCdfAnchorRows = 64;

// The table of the stored run, once plotted (it reads the stored curves).
FitTable MakeFitTable(const RunData& run, const NumberStyle& style);

// The table while no run is plotted: the names, titles and headers, no row,
// and kNoRunSummary under each part.
FitTable EmptyFitTable();
inline constexpr const char* kNoRunSummary = ToTranslate("aucun tirage tracé");

// The whole table as tab-separated text: for each part its title, its
// header row, its rows with their full texts, its summary, and an empty line
// between the parts; each line ends with '\n'. The orders, when given, list
// the rows of each part as shown (indices into rows); rows left out are
// not copied.
std::string FitTableText(const FitTable& table);
std::string FitTableText(const FitTable& table, const std::vector<std::size_t>& classOrder,
                         const std::vector<std::size_t>& valueOrder);

// The texts around the table: its heading (the window's title), the copy
// button and its tip, and the page's button that hides the table again.
inline constexpr const char* kFitTableHeading = ToTranslate("Tableau du χ² et des valeurs tracées");
inline constexpr const char* kCopyTable = ToTranslate("Copier le tableau");
inline constexpr const char* kCopyTableTip = ToTranslate(
    "Copie les deux parties du tableau, dans l'ordre affiché, en texte séparé par des "
    "tabulations pour un tableur");
inline constexpr const char* kCloseTable = ToTranslate("Fermer le tableau");
// Shown above the table: its law is fitted to the run, not the one asked for.
inline constexpr const char* kFitTableNote = ToTranslate(
    "Ce tableau et son χ² prennent la loi de Poisson de moyenne celle du tirage, et non "
    "celle de la moyenne λ demandée.");

// The table as one JSON object, UTF-8, for the web page:
// {"heading","note","copy","copyTip","close",
//  "parts":[{"name","title","headers":[...],
//            "rows":[{"index":0,"cells":[{"text","value"}...]}...],"summary"}...]}
// with the classes first. "text" is the shown text, "value" what the column
// sorts on (null if it is not finite) and "index" the row's place in its
// part, which FitTableText's orders list.
std::string FitTableJson(const FitTable& table);

}  // namespace velmarine::present
