// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <functional>

#include "classresults/GradingDecisions.h"
#include "classresults/ItemAnalysis.h"
#include "csv/Csv.h"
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

// One student as graded, for a caller that wants more than the gradebook: a
// result sheet, a spreadsheet, the roster's reconciliation.
struct GradedStudent {
    qint64 line = 0;  // where the row begins in the answers file
    QString id;
    QString name;
    int version = 0;
    QString answers;    // one character a question, the test's own order: A-D, '-', '*'
    QList<bool> right;  // per question: counted as right (a dropped question never is)
    int rightCount = 0;
    int counted = 0;  // questions not dropped
    int percent = 0;  // of the counted questions, the results window's rounding
    double points = 0;
    double maxPoints = 0;
    double pointsPercent = 0;
    bool passed = false;  // only meaningful with a pass mark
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

    // Called for each row graded, after its gradebook row is written.
    std::function<void(const GradedStudent&)> graded;

    // The teacher's decisions, or none: then every question counts one by the
    // test's key, and the gradebook is as it always was.
    const GradingDecisions* decisions = nullptr;

    // For a student ID with more than one sheet: the line of the row that
    // counts. The other rows of that ID are left out, saying which one counts.
    QHash<QString, qint64> chosenSheets;
};

// A graded row with undecided answers ("*"), which were counted wrong: a
// person should look at the sheet again.
struct UndecidedRow {
    qint64 line = 0;  // where the row begins in the answers file
    QString studentId;
    QString name;
    int answers = 0;  // how many of its answers were undecided
};

struct ClassGradingResult {
    qint64 graded = 0;
    qint64 leftOut = 0;
    QString error;  // set when the gradebook could not be written; nothing else is valid then
    ClassTally tally;

    // Undecided answers counted wrong, and the rows that hold them; the first
    // kUndecidedNamed of those rows by line and student, in the file's order.
    static constexpr int kUndecidedNamed = 1000;
    qint64 undecidedAnswers = 0;
    qint64 undecidedRows = 0;
    QList<UndecidedRow> undecided;

    // The answers' heading says they stand in the test's own order already (a
    // scan's answers), yet toOriginalOrder was given to put them back from
    // printed order: nothing was graded, and error says so.
    bool answersInTestOrder = false;
};

// Grades every row of answers (read from its current position to its end) on
// records 1..count of test, which must lie in 1..100, and writes the gradebook
// CSV to gradebook: a heading row, then for each graded row the student ID,
// name, version, number right, percent, and one column per question holding the
// student's letter ("-" blank, "*" undecided), a wrong one framed by X as the
// results window frames it ("XBX"). UTF-8, CR LF line ends, fields quoted as
// RFC 4180 asks; a text field beginning with = + - @, a tab or CR gets a leading
// apostrophe (csvField with CsvGuardFormula), so that a spreadsheet never runs
// it as a formula.
//
// With decisions, the right answers are the decided ones, "right" and
// "percent" count the questions not dropped (a question credited to all is
// right for everyone), and after percent come "points" and "points_percent"
// (numbers with at most two decimals) and, with a pass mark, "passed" (yes or
// no). A dropped question's entry is the letter in brackets: "(B)". The
// tally leaves out dropped and credited questions: no one can be told apart
// by them.
ClassGradingResult gradeClass(const TestProgram& test, int count, QIODevice& answers,
                              QIODevice& gradebook, const ClassGradingOptions& options = {});

// The same between files. The gradebook is replaced whole, and only when at
// least one row was graded; error says why not otherwise.
ClassGradingResult gradeClassFiles(const TestProgram& test, int count, const QString& answersPath,
                                   const QString& gradebookPath,
                                   const ClassGradingOptions& options = {});

// gradeClass into a gradebook that messages call gradebookName (a file, or
// standard output kept until the class is graded), with error set as tsttool
// tells it: the answers in the test's order already, the gradebook that
// cannot be written, or "ANSWERS: no row could be graded; GRADEBOOK was not
// written". The caller keeps or drops what was written by error.
ClassGradingResult gradeClassNamed(const TestProgram& test, int count, QIODevice& answers,
                                   const QString& answersName, QIODevice& gradebook,
                                   const QString& gradebookName,
                                   const ClassGradingOptions& options = {});

// The same from answers already open (standard input, or a pipe kept in a
// temporary file), which messages call answersName.
ClassGradingResult gradeClassFiles(const TestProgram& test, int count, QIODevice& answers,
                                   const QString& answersName, const QString& gradebookPath,
                                   const ClassGradingOptions& options = {});

// How a gradebook is read back: only its names may hold a line break.
CsvFormat gradebookFormat();
