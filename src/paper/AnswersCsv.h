// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The answers read from marked sheets, one row a sheet: what `scan` writes and
// what grading a class reads. UTF-8 CSV, LF line ends, this heading first:
//
//     student_id,name,version,answers
//
// - student_id: the ID bubbled on a blank sheet or printed on a roster's sheet;
// - name: the roster's name, empty on a blank sheet;
// - version: 0 for the test's own order, otherwise the version 1..N printed;
// - answers: one character a question, in the test file's own question order
//   whatever the version (the scan maps each version back): A to D the letter
//   chosen, '-' left blank, '*' undecided (two marks, a faint or half mark).
//
// A field is quoted when it holds a comma, a double quote, a line break or
// blanks at either end; a double quote inside is written twice.
struct AnswerRow {
    QString studentId;
    QString name;
    int version = 0;
    QString answers;

    bool operator==(const AnswerRow& o) const {
        return studentId == o.studentId && name == o.name && version == o.version &&
               answers == o.answers;
    }
};

inline const char* answersCsvHeading() { return "student_id,name,version,answers"; }

QByteArray answersCsv(const QList<AnswerRow>& rows);

// Reads such a file back (CR LF line ends too). Fails, naming the line, on a
// missing heading, a row without four fields, a version that is not a number of
// 0 or more, or an answer character other than A to D, '-' and '*'.
bool readAnswersCsv(const QByteArray& bytes, QList<AnswerRow>* rows, int* line, QString* error);
