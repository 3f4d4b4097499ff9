// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "formats/ImportedTest.h"

// The separator of a CSV file of questions: csvSeparator of the CSV layer for
// rows of seven fields (a comma, or a semicolon as spreadsheets write where the
// comma is the decimal mark).
QChar csvSeparator(const QString& text);

// Reads a question a row: question, options A to D, answer letter, type (M or
// T), separated as csvSeparator finds; a quoted text may hold line breaks
// (made CR LF). The first row is a heading, and passed
// over, when its first field reads "question", or when it has seven fields
// whose answer and type are filled but neither is a letter that a row takes.
// Rows whose fields are all blank are passed over. A multiple-choice row needs
// text in the option its answer names; a true/false row takes answer A or B and
// no text in options C and D, and gets "True" and "False" when options A and B
// are both blank. Letters may be lower case. Other rows are skipped with their line.
// With a sink, each question that can be imported goes to it as it is read,
// and nothing is fitted: the test holds only what went wrong.
ImportedTest csvImport(const QString& text, const QuestionRange& range = {},
                          const QuestionSink* sink = nullptr);
