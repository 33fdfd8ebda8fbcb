// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/catalogue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "present/catalogue_data.h"

namespace velmarine::present {
namespace {

using catalogue_data::kLanguageCount;
using catalogue_data::kLanguages;
using catalogue_data::Language;
using catalogue_data::Message;

// The language's own name, translated in each catalogue.
constexpr const char* kOwnName = ToTranslate("français");

// Null for French: texts are shown as written.
const Language* current = nullptr;

// Matches the code exactly, so "pt" never finds "pt_BR". Null when no generated catalogue has the
// code.
const Language* Find(std::string_view code) {
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        if (code == kLanguages[i].code) return &kLanguages[i];
    return nullptr;
}

// Binary search, which holds only because each catalogue's messages are sorted by key byte by
// byte. lower_bound gives the first key not below the text, and the equality test turns a near
// miss into null.
const Message* Lookup(const Language& language, std::string_view key) {
    const Message* first = language.messages;
    const Message* last = first + language.messageCount;
    const Message* found = std::lower_bound(
        first, last, key, [](const Message& m, std::string_view k) { return m.key < k; });
    return found != last && found->key == key ? found : nullptr;
}

// "en_US.UTF-8@euro" or "en-US": the language and the region, lower and upper
// case as po/LINGUAS writes them ("en", "US"); the encoding and modifier dropped.
std::pair<std::string, std::string> Split(std::string_view tag) {
    // "en_US.UTF-8@euro" becomes "en_US", the dash sits at 2, and this gives "en" and "US". A tag
    // without '_' or '-' keeps an empty region. Case folding touches ASCII letters only.
    tag = tag.substr(0, tag.find_first_of(".@"));
    const std::size_t dash = tag.find_first_of("_-");
    std::string language(tag.substr(0, dash));
    std::string region(dash == std::string_view::npos ? std::string_view{} : tag.substr(dash + 1));
    for (char& c : language) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (char& c : region) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return {language, region};
}

// "C.UTF-8" counts as the C locale as well.
bool IsCLocale(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

}  // namespace

std::vector<std::string_view> Languages() {
    std::vector<std::string_view> codes{kSourceLanguage};
    for (std::size_t i = 0; i < kLanguageCount; ++i) codes.emplace_back(kLanguages[i].code);
    return codes;
}

// Each catalogue's translation of "français" is that language's own name. French, or a catalogue
// lacking that entry, gives "français".
std::string_view LanguageName(std::string_view code) {
    const Language* language = Find(code);
    const Message* name = language ? Lookup(*language, kOwnName) : nullptr;
    return name ? name->forms[0] : kOwnName;
}

// Tries the region-specific catalogue first, then French, then the bare language: "fr_CA" gives
// "fr" unless a "fr_CA" catalogue exists. The returned view points into kLanguages or
// kSourceLanguage, never into the local strings built by Split.
std::string_view AvailableLanguage(std::string_view tagOrLocale) {
    const auto [language, region] = Split(tagOrLocale);
    if (language.empty()) return {};
    if (!region.empty())
        if (const Language* found = Find(language + "_" + region)) return found->code;
    if (language == kSourceLanguage) return kSourceLanguage;
    if (const Language* found = Find(language)) return found->code;
    return {};
}

// French and any unknown text both leave current null, so texts show as written. Only an empty
// code returns false.
bool UseLanguage(std::string_view language) {
    const std::string_view code = AvailableLanguage(language);
    current = Find(code);
    return !code.empty();
}

std::string_view CurrentLanguage() { return current ? current->code : kSourceLanguage; }

std::string_view MessageLanguage(const MessageEnvironment& e) {
    const std::string_view locale = !e.lcAll.empty()        ? e.lcAll
                                    : !e.lcMessages.empty() ? e.lcMessages
                                                            : e.lang;
    if (locale.empty() || IsCLocale(locale)) return kSourceLanguage;
    if (e.language.empty()) {
        const std::string_view code = AvailableLanguage(locale);
        return code.empty() ? kSourceLanguage : code;
    }
    // Walks a list such as "de:en" entry by entry. An empty entry, from "::" or a trailing colon,
    // reduces to no code and is skipped.
    for (std::string_view rest = e.language; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        const std::string_view code = AvailableLanguage(rest.substr(0, colon));
        if (!code.empty()) return code;
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return kSourceLanguage;
}

std::string_view MessageLanguageOfProcess() {
    const auto get = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::string_view(value) : std::string_view{};
    };
    // The braces fill MessageEnvironment in its field order: LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
    return MessageLanguage({get("LANGUAGE"), get("LC_ALL"), get("LC_MESSAGES"), get("LANG")});
}

const char* Translated(const char* text) {
    // A null text comes back as null.
    if (!current || !text) return text;
    const Message* m = Lookup(*current, text);
    return m ? m->forms[0] : text;
}

std::string_view Translated(std::string_view text) {
    if (!current) return text;
    const Message* m = Lookup(*current, text);
    return m ? std::string_view(m->forms[0]) : text;
}

const char* TranslatedCount(const char* one, const char* other, std::int64_t count) {
    // A negative count is treated as 0. Untranslated texts take French's rule: 0 and 1 give one,
    // more give other.
    const unsigned long n = count < 0 ? 0UL : static_cast<unsigned long>(count);
    const Message* m = current ? Lookup(*current, one) : nullptr;
    if (!m) return n <= 1 ? one : other;
    // Looked up by the singular text. A form index past the message's forms falls back to its last
    // form.
    const std::size_t form = current->plural(n);
    return m->forms[form < m->formCount ? form : m->formCount - 1];
}

std::string Filled(std::string_view pattern,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    std::string text;
    text.reserve(pattern.size() + 32);
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        const std::size_t close =
            open == std::string_view::npos ? open : pattern.find('}', open + 1);
        // An unclosed '{' ends the scan, and the rest of the pattern is copied verbatim.
        if (close == std::string_view::npos) break;
        text.append(pattern, at, open - at);
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        const auto value = std::find_if(values.begin(), values.end(),
                                        [&](const auto& v) { return v.first == name; });
        // Values are not rescanned, so braces inside a value stay literal. With duplicate names,
        // the first pair wins.
        if (value != values.end())
            text.append(value->second);
        else
            text.append(pattern, open, close - open + 1);
        at = close + 1;
    }
    text.append(pattern, at);
    return text;
}

}  // namespace velmarine::present
