// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <functional>

#include "classresults/ItemAnalysis.h"
#include "model/TestProgram.h"

// Grading a whole class from an answers CSV into a gradebook CSV.
//
// The answers CSV: one row per student, "student_id,name,version,answers", with
// or without that heading. answers holds one character per question in the
// test's own question order: A-D, a blank or "-" for no answer, "*" for a mark
// that could not be decided (never right). version is 0 or empty for the test's
// own order, else the version printed. Rows are read one at a time and each
// gradebook row is written before the next is read, so memory stays the same
// for any number of rows.
//
// Each answer is judged by IsCorrectAnswer and each percentage made by
// scorePercent, the results window's own rule and rounding.

// A row that was left out, by its line in the answers file (the line where the
// row begins).
struct RowProblem {
    qint64 line = 0;
    QString reason;
};

// A row as graded: what its gradebook line says, before it is made CSV text.
struct GradedRow {
    QString studentId;
    QString name;
    int version = 0;  // 0: the test's own order (the gradebook leaves it empty)
    int right = 0;
    int percent = 0;
    QByteArray letters;  // a letter a question in the test's own order: A-D, '-' or '*'
    QList<bool> correct;  // whether each is right
};

struct ClassGradingOptions {
    // With a number of versions, a row whose version is not 1..versions is left
    // out (0 and empty too); 0 checks only that a version is a number of 0 or
    // more or empty.
    int versions = 0;

    // The seam for answers typed in a version's printed order: given the row's
    // version (0 when empty) and its answers, puts them into the test's own
    // order in place, or says why it cannot (the row is then left out). Unset,
    // the answers are taken to be in the test's order already.
    std::function<bool(int version, QString& answers, QString* error)> toOriginalOrder;

    // Called now and then with the bytes of the answers read so far and their
    // total (0 when unknown); a window turns it into a progress bar.
    std::function<void(qint64 done, qint64 total)> progress;

    // Called for each row left out, as soon as it is found.
    std::function<void(const RowProblem&)> problem;

    // Called for each row graded, as its gradebook line is written; a window
    // shows the rows from these without reading the gradebook back.
    std::function<void(const GradedRow&)> graded;
};

struct ClassGradingResult {
    qint64 graded = 0;
    qint64 leftOut = 0;
    QString error;  // set when the gradebook could not be written; nothing else is valid then
    ClassTally tally;
};

// Grades every row of answers (read from its current position to its end) on
// records 1..count of test, which must lie in 1..100, and writes the gradebook
// CSV to gradebook: a heading row, then for each graded row the student ID,
// name, version, number right, percent, and one column per question holding the
// student's letter ("-" blank, "*" undecided), a wrong one framed by X as the
// results window frames it ("XBX"). UTF-8, CR LF line ends, fields quoted as
// RFC 4180 asks; a text field beginning with = + - @, a tab or CR gets a leading
// apostrophe, so that a spreadsheet never runs it as a formula.
ClassGradingResult gradeClass(const TestProgram& test, int count, QIODevice& answers,
                              QIODevice& gradebook, const ClassGradingOptions& options = {});

// The same between files. The gradebook is replaced whole, and only when at
// least one row was graded; error says why not otherwise.
ClassGradingResult gradeClassFiles(const TestProgram& test, int count, const QString& answersPath,
                                   const QString& gradebookPath,
                                   const ClassGradingOptions& options = {});

// A text made safe for a CSV field that a spreadsheet opens: a leading
// apostrophe before = + - @ tab CR, then quoted when it holds a comma, quote or
// line break.
QByteArray spreadsheetField(const QString& text);
