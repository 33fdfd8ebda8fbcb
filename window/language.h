// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's language: the user's message language when the catalogue has
// it, French otherwise, for the program's texts and for Qt's own (dialogs,
// message boxes, the boxes' context menus).

namespace velmarine::window {

// Chooses the language from the environment as gettext does, and installs
// Qt's translations for it into the application. Once per process; later
// calls do nothing. Needs the QApplication.
void UseMessageLanguage();

}  // namespace velmarine::window
