// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "classdata/AnswersCsv.h"
#include "classdata/Roster.h"
#include "files/Files.h"

class QIODevice;

// The class as the answers file has it, set against the roster: who has no
// sheet, which sheets belong to no one on the roster, and who has more than
// one sheet. IDs are compared with blanks at either end taken off.

// A row of the answers file, by the line it begins on.
struct SheetRow {
    qint64 line = 0;
    QString id;
    QString name;
};

// A student with two sheets or more, and the one that counts (its line): the
// first unless chosen otherwise.
struct DuplicateSheets {
    QString id;
    QString name;
    QList<qint64> lines;
    qint64 counted = 0;
};

struct ClassReconciliation {
    QList<Student> absent;               // on the roster, no row; the roster's order
    QList<SheetRow> unknown;             // rows whose ID is not on the roster
    QList<DuplicateSheets> duplicates;   // IDs with more than one row, first row's order
};

// The rows of an answers file (student_id,name,version,answers; heading
// optional), ID and name only. Rows without four fields, blank rows and the
// heading are passed over: grading reports them.
QList<SheetRow> sheetRowsOf(QIODevice& answers);

// Sets the rows against the roster. An empty roster compares nothing and
// reports only the duplicates.
ClassReconciliation reconcileWithRoster(const QList<Student>& roster, const QList<SheetRow>& rows);

// The same as reconcileWithRoster(roster, sheetRowsOf(answers)) without
// keeping the rows: a class of any size costs 8 bytes a row (a hash of its
// ID) besides the rows reported. Reads answers (which must be seekable) from
// where it stands, once more when two rows may share an ID, and leaves it
// there again; false when it cannot go back.
bool reconcileAnswers(const QList<Student>& roster, QIODevice& answers,
                      ClassReconciliation* result);

// Makes the sheet at line count for its student; false when line is not one
// of that student's sheets.
bool chooseSheet(ClassReconciliation& reconciliation, const QString& id, qint64 line);

// The choices as grading takes them (ClassGradingOptions::chosenSheets).
QHash<QString, qint64> chosenSheets(const ClassReconciliation& reconciliation);

// Adds a row typed in by hand, for a sheet that could not be scanned, to the
// end of the answers file at path (made, with its heading, when there is none
// yet); the file is replaced whole or not at all. Fails, saying why, on an
// empty or unusable ID (a control character), answers not count characters
// long or holding a character other than A-D, '-' and '*' (lower-case letters
// are taken as capitals), or a negative version.
FileResult addTypedRow(const QString& path, AnswerRow row, int count);
