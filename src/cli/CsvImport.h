#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "cli/ImportedTest.h"

struct CsvRow {
    int line = 0;  // 1-based line where the row begins
    QStringList fields;
    bool unclosed = false;  // a quoted field runs to the end of the file
};

// Comma-separated rows; a field in double quotes may hold commas and line
// breaks (kept as CR LF), and "" inside it stands for one double quote.
// Empty lines yield no row.
QList<CsvRow> csvRows(const QString& text);

// Reads a question a row: question, options A to D, answer letter, type (M or
// T). An optional first row whose first field reads "question" is a heading.
// Rows whose fields are all blank are passed over. A multiple-choice row needs
// text in the option its answer names; a true/false row takes answer A or B and
// no text in options C and D, and gets "True" and "False" when options A and B
// are both blank. Letters may be lower case. Other rows are skipped with their line.
ImportedTest csvImport(const QString& text);
