// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shape of the generated catalogues (tools/po_catalogue.py writes them
// from po/*.po). Only present/catalogue.cpp reads them.

#include <cstddef>

namespace velmarine::present::catalogue_data {

struct Message {
    const char* key;           // the French source text, "context\x04text" with a context
    const char* const* forms;  // the translation, one per plural form
    std::size_t formCount;     // 1 for a text without plural
};

struct Language {
    const char* code;  // "en", "pt_BR"
    std::size_t pluralCount;
    std::size_t (*plural)(unsigned long n);  // the form for a count, from Plural-Forms
    const Message* messages;                 // sorted by key, byte by byte
    std::size_t messageCount;
};

extern const Language kLanguages[];
extern const std::size_t kLanguageCount;

}  // namespace velmarine::present::catalogue_data
