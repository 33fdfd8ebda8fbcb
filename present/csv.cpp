// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/csv.h"

namespace velmarine::present {

CsvStyle CsvStyleOf(std::string_view language) {
    CsvStyle style;
    // The languages whose decimal mark is the comma: their spreadsheets read
    // ";" between fields.
    if (language == "fr" || language == "es" || language == "de") {
        style.separator = ';';
        style.numbers = FrenchStyle();
    } else {
        style.separator = ',';
        style.numbers = CStyle();
    }
    return style;
}

std::string CsvOf(std::string_view copied, char separator) {
    // The output starts with the UTF-8 byte-order mark, so an empty copy still yields those three
    // bytes and no line at all.
    std::string out = "\xEF\xBB\xBF";
    // Room for the text plus about one quote pair per eight bytes, so most copies need no
    // reallocation.
    out.reserve(copied.size() + copied.size() / 8 + 8);
    const auto cell = [&](std::string_view text) {
        const bool quoted =
            text.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos;
        if (!quoted) {
            out += text;
            return;
        }
        out += '"';
        for (const char c : text) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    };
    while (!copied.empty()) {
        const std::size_t end = copied.find('\n');
        std::string_view line = copied.substr(0, end);
        // A CR before the LF is dropped, so it neither ends up in the last cell nor forces that
        // cell to be quoted.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Each tab ends a cell: "a\tb\t" gives "a", "b" and an empty last cell, so a row keeps its
        // column count.
        for (bool first = true;; first = false) {
            if (!first) out += separator;
            const std::size_t tab = line.find('\t');
            cell(line.substr(0, tab));
            if (tab == std::string_view::npos) break;
            line.remove_prefix(tab + 1);
        }
        out += "\r\n";
        // A text ending in '\n' stops here, without an extra empty row.
        copied = end == std::string_view::npos ? std::string_view{} : copied.substr(end + 1);
    }
    return out;
}

// When IsLoaded is false the name is the run's, built from Lambda, N and Seed; otherwise it is the
// classic set's id, or "donnees" when the id is empty.
std::string CsvFileName(const RunSummary& s, std::string_view classicSetId) {
    if (!IsLoaded(s))
        return "velmarine-lambda" + std::to_string(s.Lambda) + "-n" + std::to_string(s.N) +
               "-graine" + std::to_string(s.Seed) + ".csv";
    const std::string name =
        classicSetId.empty() ? std::string("donnees") : std::string(classicSetId);
    return "velmarine-" + name + "-n" + std::to_string(s.N) + ".csv";
}

}  // namespace velmarine::present
