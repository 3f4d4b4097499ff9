// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A student of a roster.
struct Student {
    QString name;
    QString id;
};

// A roster as read, or where and why it cannot be read.
struct RosterResult {
    QList<Student> students;  // in the order of the file; none when error is set
    int line = 0;             // the line at fault, from 1; 0 for the whole file or none
    QString error;            // empty when the roster reads

    explicit operator bool() const { return error.isEmpty(); }
};

// Reads a roster for answer sheets: UTF-8 CSV, a student a row, separated by
// commas or by semicolons as the CSV import finds them. A first row that names
// its columns (name, student name; first name and last name or surname; id,
// student id, id number, student number, number; a username or an e-mail
// address) is a heading, and the columns are then read by it in any order,
// others passed over: a name in two columns is the first name, then the last;
// the ID is the surest ID column that any row fills (the school's number before
// a platform's own, either before an account or an e-mail address); a grade
// export's "Points Possible" row is no student. Without a heading a row is name,
// then student ID, and a row whose name looks
// like an ID (it holds a digit) while its ID looks like a name (letters, no
// digit) is refused as written the wrong way round. Rows with nothing in them
// are passed over. Names and IDs are brought to Unicode's compatibility form
// (NFKC: full-width digits, a decomposed accent), so that one student is one ID.
// Fails, naming the line, on a row that cannot be read, a row without a name or
// an ID, a name longer than 60 characters, an ID longer than 32 characters or
// holding a control character, a name or ID holding an invisible or
// direction-changing character, and an ID that an earlier row already has (a
// scan could not tell the two apart), and on a roster without a student. line
// is the line at fault, 0 for the whole file.
RosterResult readRoster(const QByteArray& bytes);

// Reads the roster file at path; fails with the line tsttool tells: "PATH:
// cannot open: REASON", or the fault of readRoster after "PATH:LINE" (PATH
// alone when it is about the whole file). line is readRoster's, 0 when the file
// cannot be opened.
RosterResult readRosterFile(const QString& path);
