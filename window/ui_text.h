// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A text of the presentation layer's tables, in the language in use, as Qt
// shows it.

#include <QString>

#include "present/catalogue.h"

namespace velmarine {

inline QString UiText(const char* sourceText) {
    return QString::fromUtf8(present::Translated(sourceText));
}

}  // namespace velmarine
