// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data a chart's or a view's "Copier les données" copies, as a file a
// spreadsheet opens as it is: in French, fields between ";" and numbers with
// the decimal comma; in English, "," and the decimal point; UTF-8 with a
// byte-order mark, which tells a spreadsheet the encoding; the caption line
// first, then the header row and the rows, the cells as shown.

#include <string>
#include <string_view>

#include "core/run_data.h"
#include "present/number_text.h"

namespace velmarine::present {

struct CsvStyle {
    char separator = ';';
    NumberStyle numbers;  // the style the copy's numbers are written in
};
// The language's style: French, Spanish and German ";" and ",", every other
// "," and ".".
CsvStyle CsvStyleOf(std::string_view language);

// The copied text, its lines of tab-separated cells, as CSV: the byte-order
// mark, then each line's cells between separators, a cell quoted (its quotes
// doubled) when it holds the separator, a quote or a line break, each line
// ended by CR LF as spreadsheets write them.
std::string CsvOf(std::string_view copied, char separator);

// The name the file is offered under: "velmarine-lambda49-n1000-graine123456789.csv"
// for a run, "velmarine-chevaux-n200.csv" for a classic set, "velmarine-donnees-n200.csv"
// for other loaded data.
std::string CsvFileName(const RunSummary& summary, std::string_view classicSetId = {});

}  // namespace velmarine::present
