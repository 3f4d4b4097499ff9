// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The teacher's tools in the user's language: the translation of brevoxteacher
// and tsttool (built into the program) for the language of the locale's
// messages (LC_ALL, else LC_MESSAGES, else LANG), and Qt's own for its standard
// buttons. The test program loads none: its windows stay in English.
namespace translations {

// Loads the translations once and installs them into the running application;
// called again after a later application is made, installs them there too.
// False when no translation matches the locale (English needs none).
bool install();

// A text through the application's translators, or before there is an
// application, through the translation loaded by install(); %n is the count.
QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                  int n = -1);

// "1 student", "3 students": in a translation, the plural form its language
// gives the count (context "Counted", text "%n " + many, listed in
// Translations.cpp); in English, one or many.
QString counted(qint64 n, const char* one, const char* many);

}  // namespace translations
