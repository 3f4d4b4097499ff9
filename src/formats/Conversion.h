// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include "files/Files.h"
#include "formats/ImportedTest.h"
#include "model/TestProgram.h"

// Export and import as whole steps, so that tsttool and the teacher's window
// convert a test the same way and tell the same things about it. Neither
// writes a file: the caller does, after it has refused an output that is one
// of the inputs.

enum class ExportFormat { Gift, MoodleXml, Aiken };

struct ExportedTest {
    QByteArray bytes;      // the file, UTF-8; nothing when error is set
    QStringList warnings;  // told before the file is written: changes on the way, and the
                           // questions that Aiken leaves out
    QStringList leftOut;   // "question N: left out: REASON", told once the file is written
    bool everyQuestion = true;  // no question was left out, by any format
    QString error;  // set when nothing can be exported; told after warnings and leftOut, e.g.
                    // "no question can be exported; nothing was written"
};

// Records 1..count of data in format. A question that the format cannot carry
// with its texts and its grade is left out and named.
ExportedTest exportTest(const TestProgram& data, int count, ExportFormat format);

enum class ImportFormat { Gift, MoodleXml, Aiken, Csv };

// The largest import file that is read: a bank of a few thousand questions
// with their HTML is a few megabytes, and a test holds at most 100 questions.
constexpr qint64 MaxImportBytes = 64 * 1024 * 1024;

// Reads an import file from device (a file, a pipe, a terminal), stopping as
// soon as it is longer than MaxImportBytes: then the error says so ("it is over
// 64 MB; ...") and no bytes come back, having held no more than that. A read
// failure sets the error with its reason.
BytesResult readImportBytes(QIODevice& device);

// Reads the bytes of an import file (UTF-8, a byte order mark allowed) in
// format, questions of range only when it is set. Bytes that are not UTF-8 set
// the error "not UTF-8 text" with errorLine.
ImportedTest importTest(const QByteArray& bytes, ImportFormat format,
                        const QuestionRange& range = {});

// "FILE:LINE: MESSAGE", the line tsttool tells for a skipped question or a warning.
QString importNoteLine(const QString& path, const ImportNote& note);

// Why nothing was imported from path, as tsttool tells it: "FILE: ERROR; nothing
// was written", with the line after FILE when the error has one.
QString importFailureLine(const QString& path, const ImportedTest& test);
