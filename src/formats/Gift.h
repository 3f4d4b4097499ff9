// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "formats/ImportedTest.h"
#include "formats/PortableQuestion.h"

// GIFT, the plain-text question format that learning platforms import.

// Escapes text for GIFT: a backslash before \ ~ = # { } :, and "\n" for a line
// break (LF in the text).
QString giftEscape(const QString& text);

// The reverse, for a text of an import file: "\n" and a raw line break become
// the record's CR LF; an unknown escape keeps its backslash.
QString giftUnescape(const QString& text);

// Why a question cannot travel through GIFT with the texts and the grade it has
// in the test, or the empty text: a blank option (see blankOptionObstacle), or a
// text holding one of the stand-ins such as "&&058;" that GIFT readers use for
// escaped characters.
QString giftObstacle(const PortableQuestion& q);

// The questions as GIFT, in UTF-8: one block a question, "::Question N::" as
// its title, "[plain]" as its text format, separated by empty lines. An option
// that begins with "%" or "[" gets "[plain]" too, so that no reader takes it for
// a weight or a format. Leave out first what giftObstacle names.
QByteArray giftExport(const QList<PortableQuestion>& questions);

// Reads the questions of a GIFT file (text already decoded). Multiple choice
// with exactly one right answer and at most four options, and true/false, are
// imported; every other kind is skipped with its line. Text after the braces
// makes a missing-word question: "_____" stands where the braces stood, as the
// platform shows it. Titles, format markers and comment lines are dropped, and
// so is feedback, with a warning. Texts marked [html] or [markdown] (an answer
// also when its question is) become the text they show; a question whose text
// or right answer shows nothing once read is skipped. Markers and true/false answers are read as the platform's own importer
// reads them: [html] in lower case only, and T, TRUE, F, FALSE in capitals only.
// With a sink, each question that can be imported goes to it as it is read,
// and nothing is fitted: the test holds only what went wrong.
ImportedTest giftImport(const QString& text, const QuestionRange& range = {},
                          const QuestionSink* sink = nullptr);
