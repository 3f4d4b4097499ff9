// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QXmlStreamReader;

#include "formats/ImportedTest.h"

// Reads a Moodle XML quiz (text already decoded), as the platform's own XML
// importer reads its elements and defaults. Imported: multichoice with exactly
// one answer of full credit (fraction 100), every other answer none, and two
// to four answers; and truefalse, whose answers "true" and "false" say which
// is right. Every other question is skipped and reported by its number in the
// file and its name; categories are not questions and are passed over. Texts
// in HTML (the default) or the auto-format become the text they show, with a
// warning when something a test cannot show was lost. A file that is not
// well-formed XML, or not a quiz, sets the error.
// With a sink, each question that can be imported goes to it as it is read,
// and nothing is fitted: the test holds only what went wrong.
ImportedTest moodleXmlImport(const QString& text, const QuestionRange& range = {},
                          const QuestionSink* sink = nullptr);

// The same from a reader on any input (a stream read as it comes), each
// question that can be imported handed to take as soon as it is read.
void moodleXmlRead(QXmlStreamReader& xml, ImportedTest& test, const QuestionSink& take);
