// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "present/catalogue.h"

namespace velmarine::window {

void UseMessageLanguage() {
    static bool done = false;
    if (done || !QCoreApplication::instance()) return;
    done = true;
    present::UseLanguage(present::MessageLanguageOfProcess());
    // Qt's texts in the same language as the program's, French in the C
    // locale too, so that a dialog never mixes two languages. Without Qt's
    // catalogue for it, Qt keeps its English.
    auto* qtTexts = new QTranslator(QCoreApplication::instance());
    const QString language =
        QString::fromUtf8(present::CurrentLanguage().data(),
                          static_cast<qsizetype>(present::CurrentLanguage().size()));
    if (qtTexts->load(QStringLiteral("qtbase_") + language,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    else
        delete qtTexts;
}

}  // namespace velmarine::window
