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

// Reads a roster for answer sheets: UTF-8 CSV, a student a row, name then
// student ID; an optional first row whose first field reads "name" is a
// heading, and rows with nothing in them are passed over. Fails, naming the
// line, on a row without a name or an ID, a name longer than 60 characters, an
// ID longer than 32 characters or
// holding a control character, and an ID that an earlier row already has (a
// scan could not tell the two apart), and on a roster without a student. line
// is the line at fault, 0 for the whole file.
bool readRoster(const QByteArray& bytes, QList<Student>* students, int* line, QString* error);

// Reads the roster file at path; fails with the line tsttool tells: "PATH:
// cannot open: REASON", or the fault of readRoster after "PATH:LINE" (PATH
// alone when it is about the whole file).
bool readRosterFile(const QString& path, QList<Student>* students, QString* error);
