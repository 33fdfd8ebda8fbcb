// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/catalogue.h"

#include <gtest/gtest.h>

#include "core/poisson_fit.h"
#include "present/form.h"
#include "present/number_text.h"

namespace velmarine::present {
namespace {

// The language is the program's own state: each test leaves it French.
class Catalogue : public ::testing::Test {
protected:
    // Restoring kSourceLanguage after each test keeps a switch to en, es or de from reaching the
    // next test.
    void TearDown() override { UseLanguage(kSourceLanguage); }
};

// LANGUAGE is read first, as a colon list whose first language with a catalogue wins, but only
// when the locale is not C, C.UTF-8 or POSIX. Otherwise the first set of LC_ALL, LC_MESSAGES and
// LANG is used, with region, codeset and modifier dropped. If LANGUAGE names only languages
// without a catalogue, the result is French, not the locale's language.
TEST_F(Catalogue, MessageLanguageAsGettextChoosesIt) {
    struct Row {
        MessageEnvironment environment;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        std::string_view language;
    };
    const Row rows[] = {
        {{"", "", "", ""}, "fr"},
        {{"", "", "", "en_US.UTF-8"}, "en"},
        {{"", "", "", "en_GB.UTF-8@euro"}, "en"},
        {{"", "", "fr_FR.UTF-8", "en_US.UTF-8"}, "fr"},  // LC_MESSAGES before LANG
        {{"", "fr_FR.UTF-8", "en_US.UTF-8", ""}, "fr"},  // LC_ALL before both
        {{"", "it_IT.UTF-8", "", ""}, "fr"},             // no catalogue: French
        {{"it:en", "it_IT.UTF-8", "", ""}, "en"},        // LANGUAGE's first with texts
        {{"it:de:en", "it_IT.UTF-8", "", ""}, "de"},
        {{"", "", "", "es_ES.UTF-8"}, "es"},
        {{"", "de_AT.UTF-8", "", ""}, "de"},
        {{"en", "fr_FR.UTF-8", "", ""}, "en"},
        {{"fr:en", "en_US.UTF-8", "", ""}, "fr"},
        {{"it", "en_US.UTF-8", "", ""}, "fr"},  // LANGUAGE alone, as gettext does
        {{"en", "C", "", ""}, "fr"},            // the C locale ignores LANGUAGE
        {{"en", "", "", "C.UTF-8"}, "fr"},
        {{"en", "POSIX", "", ""}, "fr"},
    };
    for (const Row& r : rows) {
        const MessageEnvironment& e = r.environment;
        // The trace shows the four values joined by '|'.
        SCOPED_TRACE(std::string(e.language) + "|" + std::string(e.lcAll) + "|" +
                     std::string(e.lcMessages) + "|" + std::string(e.lang));
        EXPECT_EQ(MessageLanguage(e), r.language);
    }
}

TEST_F(Catalogue, LanguageTagsAndTheirFallback) {
    // AvailableLanguage ignores case and drops a region after '-' or '_'. It returns "" for a
    // language with no catalogue or a malformed tag such as "e" or "../en".
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"en", "en"},    {"en-US", "en"}, {"EN_gb", "en"}, {"fr-CA", "fr"}, {"es-MX", "es"},
        {"de-CH", "de"}, {"it", ""},      {"", ""},        {"e", ""},       {"../en", ""},
    };
    for (const auto& [tag, code] : rows) EXPECT_EQ(AvailableLanguage(tag), code) << tag;
    // UseLanguage accepts a full tag but stores only its language.
    EXPECT_TRUE(UseLanguage("en-GB"));
    EXPECT_EQ(CurrentLanguage(), "en");
    // A refused tag returns false and leaves French in use, not the language set before it.
    EXPECT_FALSE(UseLanguage("it"));
    EXPECT_EQ(CurrentLanguage(), "fr");
    // The source language comes first in the list.
    EXPECT_EQ(Languages(), (std::vector<std::string_view>{"fr", "en", "es", "de"}));
    EXPECT_EQ(LanguageName("fr"), "français");
    EXPECT_EQ(LanguageName("en"), "English");
    EXPECT_EQ(LanguageName("es"), "español");
    EXPECT_EQ(LanguageName("de"), "Deutsch");
}

TEST_F(Catalogue, TextsInTheLanguageInUse) {
    // One fit with a dot decimal, so the lines differ only in words and punctuation; French puts a
    // space before ':' and ';'.
    const PoissonFit fit{true, 41.7L, 44, 0.57L};
    const NumberStyle point{".", "e", "-", "+"};
    EXPECT_EQ(FitLine(fit, point), "Poisson : χ² = 41.7 ; ddl = 44 ; p = 0.57");
    EXPECT_STREQ(Translated(form::kButton1DepartControl.caption), "Depart");
    UseLanguage("en");
    EXPECT_EQ(FitLine(fit, point), "Poisson: χ² = 41.7; df = 44; p = 0.57");
    EXPECT_STREQ(Translated(form::kButton1DepartControl.caption), "Start");
    // A text the catalogue does not know stays as written.
    EXPECT_STREQ(Translated("pas au catalogue"), "pas au catalogue");
    // The string_view overload returns a string.
    EXPECT_EQ(Translated(std::string_view("Fin")), "End");
    UseLanguage("es");
    EXPECT_EQ(FitLine(fit, point), "Poisson: χ² = 41.7; gl = 44; p = 0.57");
    EXPECT_STREQ(Translated(form::kButton1DepartControl.caption), "Inicio");
    UseLanguage("de");
    EXPECT_EQ(FitLine(fit, point), "Poisson: χ² = 41.7; FG = 44; p = 0.57");
    EXPECT_STREQ(Translated(form::kButton1DepartControl.caption), "Start");
    EXPECT_EQ(Translated(std::string_view("Fin")), "Ende");
}

TEST_F(Catalogue, CountsTakeEachLanguagesPlural) {
    // This is the French source pair; TranslatedCount picks each language's form from the count.
    const char* one = "{classes} classe ; tirages : {draws} ; {fit}";
    const char* other = "{classes} classes ; tirages : {draws} ; {fit}";
    struct Row {
        std::string_view language;
        std::int64_t count;
        std::string_view text;
    };
    // English and Spanish treat 0 as plural, unlike French.
    const Row rows[] = {
        {"fr", 0, one},
        {"fr", 1, one},
        {"fr", 2, other},  // French: 0 and 1 are singular
        {"en", 0, "{classes} classes; tally: {draws}; {fit}"},
        {"en", 1, "{classes} class; tally: {draws}; {fit}"},
        {"en", 2, "{classes} classes; tally: {draws}; {fit}"},
        {"es", 0, "{classes} clases; recuento: {draws}; {fit}"},
        {"es", 1, "{classes} clase; recuento: {draws}; {fit}"},
        {"de", 1, "{classes} Klasse; Zählung: {draws}; {fit}"},
        {"de", 2, "{classes} Klassen; Zählung: {draws}; {fit}"},
    };
    for (const Row& r : rows) {
        UseLanguage(r.language);
        EXPECT_EQ(TranslatedCount(one, other, r.count), r.text) << r.language << " " << r.count;
    }
}

TEST_F(Catalogue, FilledPlaceholders) {
    EXPECT_EQ(Filled("P({first} ≤ X ≤ {last})", {{"first", "42"}, {"last", "56"}}),
              "P(42 ≤ X ≤ 56)");
    // Every occurrence of a placeholder is filled.
    EXPECT_EQ(Filled("{k} et {k}", {{"k", "7"}}), "7 et 7");
    // Unknown or unclosed placeholders stay as written; a value is not read again.
    EXPECT_EQ(Filled("{a} {b} {c", {{"a", "{b}"}}), "{b} {b} {c");
    // An empty template with no values gives empty text.
    EXPECT_EQ(Filled("", {}), "");
}

}  // namespace
}  // namespace velmarine::present
