// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The message catalogue: every text the program shows is written in French,
// its source language, and looked up here in the language in use. The
// translations live in po/<language>.po, gettext's format; po/LINGUAS lists
// the languages. French is the default, and the fallback for any text or
// language without a translation.
//
// xgettext finds the texts by these keywords (see tools/update_po.sh):
// ToTranslate and Translated for a text, TranslatedCount for a text with a
// plural.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmarine::present {

// Marks a source text in a table built at compile time; the table's readers
// pass it through Translated when they show it.
constexpr const char* ToTranslate(const char* text) { return text; }

// The source language's code.
inline constexpr std::string_view kSourceLanguage = "fr";

// The languages there are texts for: "fr" first, then po/LINGUAS's order.
std::vector<std::string_view> Languages();
// Each language's name in itself, for a language menu ("français", "English").
std::string_view LanguageName(std::string_view code);

// Shows texts in this language from now on: a code of Languages(), or a
// language tag or locale name that reduces to one ("en-GB", "en_US.UTF-8").
// Anything else gives French, and false.
bool UseLanguage(std::string_view language);
// The code of the language in use.
std::string_view CurrentLanguage();

// The code of Languages() named by a language tag or locale name, trying
// "pt_BR" before "pt"; empty when there is none.
std::string_view AvailableLanguage(std::string_view tagOrLocale);

// The environment variables gettext reads for the message language.
struct MessageEnvironment {
    std::string_view language, lcAll, lcMessages, lang;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
};
// The language gettext would show: the locale is the first set of LC_ALL,
// LC_MESSAGES and LANG; in the C or POSIX locale, or none, the source
// language; otherwise the first entry of LANGUAGE's colon-separated list that
// has texts, or, LANGUAGE being empty, the locale's language, and the source
// language when none has.
std::string_view MessageLanguage(const MessageEnvironment& environment);
// The same, read from this process's environment.
std::string_view MessageLanguageOfProcess();

// The text in the language in use; the text itself when it has no
// translation. The pointer lives as long as the program.
const char* Translated(const char* text);
std::string_view Translated(std::string_view text);
// The form of a text with a count: "one" or "other" in French, as French
// chooses (1 and 0 take "one"), and as the language in use chooses for its
// translations.
const char* TranslatedCount(const char* one, const char* other, std::int64_t count);

// A text with its {name} placeholders replaced by their values; a
// placeholder without a value stays as it is.
std::string Filled(std::string_view pattern,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> values);

}  // namespace velmarine::present
