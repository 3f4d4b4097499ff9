// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "model/TestProgram.h"
#include "testfile/TestFile.h"

// A remark about one place of an import file.
struct ImportNote {
    int line = 0;  // 1-based line of the import file where the question begins
    QString message;
};

// One question as an import file gives it, before it is fitted to a record.
struct IncomingQuestion {
    int line = 0;
    QString type;        // "M" or "T"
    QString question;    // line breaks as CR LF
    QString options[4];  // options A to D; empty when absent
    QString answer;      // "A" to "D"
    QStringList changes;  // what the import changed or dropped, warned once it has its number
    bool blankOnceRead = false;  // the file had a question text, but it shows nothing
    QString label;  // how a skip names it after "skipped: ", such as "question 3 \"Rivers\": "
};

// Where a reader hands each question that can be imported, in the order of
// the file, as soon as it is read.
using QuestionSink = std::function<void(IncomingQuestion&&)>;

// Why fitQuestions skips a question for its text ("is blank" ...), or empty
// when its text shows something.
QString blankQuestionReason(const IncomingQuestion& q);

// Whether text shows nothing: only blanks, and characters that take no room
// such as a zero-width space or a soft hyphen.
bool blankText(const QString& text);

// The test an import makes, and what it left out or changed on the way.
struct ImportedTest {
    TestProgram data;
    int count = 0;               // records 1..count hold the test
    QList<ImportNote> skipped;   // questions that a test cannot hold, left out
    QList<ImportNote> warnings;  // questions imported with a change, or a dropped part
    QString error;               // set when there is nothing to write
    int errorLine = 0;           // the line of the import file that error is about; 0: none
    int tooMany = 0;  // with error: the questions of a bank too big for one test, unless a range

    bool writable() const { return error.isEmpty(); }
};

// Which questions of a bank to import: first..last, 1-based, counted over the
// questions that can be imported, in the order of the file. Unset: all of them.
struct QuestionRange {
    int first = 0;
    int last = 0;
    bool isSet() const { return first > 0; }
};

// A range as read, or why it cannot be used.
struct QuestionRangeResult {
    QuestionRange range;  // unset when error is set
    QString error;        // empty when the range was read

    explicit operator bool() const { return error.isEmpty(); }
};

// Reads "N-M" (questions N to M) or "N" (question N alone). A range may hold
// at most MaxQuestions questions.
QuestionRangeResult parseQuestionRange(const QString& text);

// Fits the incoming questions, or those of range, into records 1..n: a
// question whose text shows nothing (blank in the file, only characters that
// take no room, or blankOnceRead) is skipped with a note first, its reason
// said (skipped notes stay in the order of their lines), then every
// text passes through storableText and is cut to its field, each change warned
// with the question's number. More than MaxQuestions questions without a range,
// or none, sets the error instead, naming the ranges that split the bank: a
// test is never cut short silently. A range that runs past the last question
// stops there; one that begins past it is an error.
void fitQuestions(const QList<IncomingQuestion>& incoming, ImportedTest& test,
                  const QuestionRange& range = {});

// Decodes an import file as UTF-8 (a leading byte order mark is dropped). On
// bytes that are not UTF-8, returns false and the line where they stand.
bool decodeUtf8(const QByteArray& bytes, QString* text, int* badLine);

// Splits text into lines, whatever its line ends (CR LF, LF or CR).
QStringList importLines(const QString& text);

// Writes the test file and, as every saved test has one, its companion file, as
// the authoring window saves them; a failure names the file that failed.
FileResult writeImportedTest(const ImportedTest& test, const QString& path);
