// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "formats/ImportedTest.h"

struct CsvRow {
    int line = 0;  // 1-based line where the row begins
    QStringList fields;
    bool unclosed = false;  // a quoted field runs to the end of the file

    bool blank() const;  // every field is empty or blanks only
};

// Rows separated by line ends, fields by separator; a field in double quotes
// may hold separators and line breaks (kept as CR LF), and "" inside it stands
// for one double quote. Empty lines yield no row.
QList<CsvRow> csvRows(const QString& text, QChar separator = QLatin1Char(','));

// The separator of a CSV file, from its first row (quotes respected): a comma,
// or a semicolon as spreadsheets write where the comma is the decimal mark.
// The one that makes the row's seven fields wins; otherwise the more frequent,
// and the comma on a tie.
QChar csvSeparator(const QString& text);

// Reads a question a row: question, options A to D, answer letter, type (M or
// T), separated as csvSeparator finds. The first row is a heading, and passed
// over, when its first field reads "question", or when it has seven fields
// whose answer and type are filled but neither is a letter that a row takes.
// Rows whose fields are all blank are passed over. A multiple-choice row needs
// text in the option its answer names; a true/false row takes answer A or B and
// no text in options C and D, and gets "True" and "False" when options A and B
// are both blank. Letters may be lower case. Other rows are skipped with their line.
ImportedTest csvImport(const QString& text, const QuestionRange& range = {});
