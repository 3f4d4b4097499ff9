// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "model/TestProgram.h"

// A field's text as a reader wants it: trailing blanks gone, line breaks as LF,
// and no line ending in blanks.
QString readableText(const QString& fieldText);

// The test of records 1..count as numbered questions with lettered options and
// the right letter, for a person.
QString showText(const TestProgram& data, int count, const QString& path);

// The same for scripts: {"file", "questionCount", "questions": [{"number",
// "type", "question", "options" (all four), "answer"}]}; texts as by readableText.
QByteArray showJson(const TestProgram& data, int count, const QString& path);
