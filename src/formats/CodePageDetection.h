// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QByteArrayView>
#include <QList>

// Notices a test file made on a system with another code page: its bytes read
// as implausible text in the page in force but as plausible text in another.
// Only the bytes above 127 count (ASCII is the same in every page); each is
// judged by the word it stands in: a letter of the page's languages where a
// letter belongs scores, a byte the page leaves undefined, a symbol between
// letters, letters of two scripts in one word, a word of nothing but accented
// Latin letters, or a small letter followed by a capital cost.

// How plausible the bytes read in the page: about 1 or more for text of the
// page's languages, below 0 for garbage. Bytes without one above 127 give 0.
double codePagePlausibility(int page, QByteArrayView bytes);

// The page whose reading is plausible when the one in force is not, and clearly
// better; nothing when the page in force reads well, when no other does, or
// when the bytes are plain ASCII.
std::optional<int> betterCodePage(QByteArrayView bytes, int inForce);

class QString;

// betterCodePage of the first bytes of a file on disk; nothing for a file that
// cannot be read (its reader says why) and for standard input ("-").
std::optional<int> betterCodePageOfFile(const QString& path, int inForce);

// "the text reads as windows-1250, not as windows-1252: open it with
// --code-page 1250", for the tools to say.
QString otherCodePageNote(int page, int inForce);
