// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "formats/ImportedTest.h"
#include "formats/PortableQuestion.h"

// Aiken, the plain-text format teachers type by hand: the question on one
// line, then one line per option ("A) text" or "A. text"), then "ANSWER: X".
//
//     What is the capital of France?
//     A) Paris
//     B) Rome
//     ANSWER: A

// Reads an Aiken file as the platform's own importer does: lines are trimmed
// and those shorter than two characters passed over; a line beginning with a
// capital letter and ")" or "." is an option, a line beginning "ANSWER:" closes
// the question with the letter after it, any other line begins a question.
// Questions with two to four options become multiple choice; a blank option
// is dropped, as the platform drops it. Options that read exactly True and
// False, in either order, make a true/false question. Everything else is skipped with its line.
// With a sink, each question that can be imported goes to it as it is read,
// and nothing is fitted: the test holds only what went wrong.
ImportedTest aikenImport(const QString& text, const QuestionRange& range = {},
                          const QuestionSink* sink = nullptr);

// The questions as Aiken, in UTF-8, a blank line after each. True/false becomes
// options True and False. Line breaks become blanks (warned). A question that
// an Aiken reader would not give back with the same options and letters is
// left out with a warning naming it: a blank option, a text shorter than two
// characters, or a text that begins like an option or an ANSWER line.
QByteArray aikenExport(const QList<PortableQuestion>& questions, QStringList* warnings,
                       int* leftOut);
