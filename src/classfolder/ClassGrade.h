// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "classdata/Roster.h"
#include "classfolder/ClassFolder.h"
#include "jobs/GradeClassJob.h"

// Grading everything a class holds: every batch as one answers file, the
// class's roster, grading decisions and choices of sheets, through the class
// grading job. The exports hold the whole class: a student of the roster
// without a sheet gets a row too, marked absent, with no score.
struct ClassGradeSettings {
    QString gradebookPath;  // CSV; empty: none
    QString xlsxPath;       // empty: none
    QString odsPath;        // empty: none
    bool keepRows = false;  // the graded rows in the result (result sheets)
    bool analyse = false;   // the item analysis (report)
};

struct ClassGradeOutcome {
    GradeClassSettings settings;  // as the job was given them (the decisions' file, the roster)
    GradeClassResult graded;      // the job's result; graded.rows hold every graded row
    QStringList notes;            // choices made moot, said to the user
    ClassAnswers answers;         // what was graded, to name a line's batch and row
    QStringList written;
    QString error;
    explicit operator bool() const { return error.isEmpty(); }
};

// The word an absent student's row holds in the "right" column.
inline QString absentMark() { return QStringLiteral("absent"); }

ClassGradeOutcome gradeClassFolder(const ClassFolder& folder, const TestProgram& test, int count,
                                   const ClassGradeSettings& settings);

// A gradebook CSV with a row for each absent student added: the ID, the name,
// "absent" in the right column, every other field empty.
QByteArray gradebookWithAbsent(const QByteArray& gradebook, const QList<Student>& absent);

// The gradebook as an OpenDocument spreadsheet (.ods): the columns of the
// gradebook CSV, numbers as numbers, absent students last. A zip whose first
// entry is the uncompressed mimetype, as the format asks.
QByteArray gradebookOds(const QList<GradedStudent>& rows, const QList<Student>& absent, int count,
                        const GradingDecisions* decisions);

// The smallest zip: entries stored, not compressed (what an .ods needs).
QByteArray storedZip(const QList<QPair<QString, QByteArray>>& entries);
