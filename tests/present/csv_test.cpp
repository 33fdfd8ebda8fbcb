// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/csv.h"

#include <gtest/gtest.h>
#include <tuple>

namespace velmarine::present {
namespace {

TEST(Csv, CellsQuotedWhereASpreadsheetNeedsIt) {
    struct Row {
        const char* copied;
        char separator;
        const char* csv;  // after the byte-order mark
    };
    // Tabs become the separator and every line ends in CRLF, even the last one or one already in
    // CRLF. A cell is quoted when it holds the separator, and inner quotes are doubled.
    const Row rows[] = {
        {"λ = 4 ; N = 20\nvaleur\ttirages\n0\t0,14\n", ';',
         "\"λ = 4 ; N = 20\"\r\nvaleur;tirages\r\n0;0,14\r\n"},
        {"a, b\tc\n1\t0.5", ',', "\"a, b\",c\r\n1,0.5\r\n"},
        {"say \"hi\"\t\n", ';', "\"say \"\"hi\"\"\";\r\n"},
        {"one\r\ntwo\r\n", ',', "one\r\ntwo\r\n"},
        {"", ';', ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.copied);
        // Every file starts with the UTF-8 byte-order mark, even when the input is empty.
        EXPECT_EQ(CsvOf(r.copied, r.separator), std::string("\xEF\xBB\xBF") + r.csv);
    }
    // French, Spanish and German take semicolons with a decimal comma; English takes commas with a
    // decimal point.
    for (const auto& [language, separator, decimal] :
         {std::tuple{"fr", ';', ","}, std::tuple{"es", ';', ","}, std::tuple{"de", ';', ","},
          std::tuple{"en", ',', "."}}) {
        EXPECT_EQ(CsvStyleOf(language).separator, separator) << language;
        EXPECT_EQ(CsvStyleOf(language).numbers.decimal, decimal) << language;
    }
}

TEST(Csv, TheFileIsNamedAfterTheCaption) {
    RunSummary run;
    run.N = 1000;
    run.Lambda = 49;
    run.Seed = 123456789;
    // A drawn run's file name carries λ, N and the seed. Loaded data drops the seed and uses the
    // given name, or "donnees" when none is given.
    EXPECT_EQ(CsvFileName(run), "velmarine-lambda49-n1000-graine123456789.csv");
    RunSummary loaded;
    loaded.N = 200;
    loaded.From = RunSummary::Source::Table;
    EXPECT_EQ(CsvFileName(loaded, "chevaux"), "velmarine-chevaux-n200.csv");
    EXPECT_EQ(CsvFileName(loaded), "velmarine-donnees-n200.csv");
}

}  // namespace
}  // namespace velmarine::present
