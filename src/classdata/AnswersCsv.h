// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "csv/Csv.h"

// The answers read from marked sheets, one row a sheet: what `scan` writes and
// what grading a class reads. UTF-8 CSV, LF line ends, this heading first:
//
//     student_id,name,version,answers_in_test_order
//
// The heading says what a typed file's "answers" cannot: that the answers were
// put back into the test's own order, so that grading never takes them for
// answers in a version's printed order.
//
// - student_id: the ID bubbled on a blank sheet or printed on a roster's sheet;
//   '*' where the scan could not decide it (a doubtful bubble, none filled in,
//   an ID not on the roster): a person must put the student's ID there;
// - name: the roster's name, empty on a blank sheet;
// - version: 0 for the test's own order, otherwise the version 1..N printed;
// - answers: one character a question, in the test file's own question order
//   whatever the version (the scan maps each version back): A to D the letter
//   chosen, '-' left blank, '*' undecided (two marks, a faint or half mark).
//
// A field is quoted when it holds a comma, a double quote, a line break or
// blanks at either end; a double quote inside is written twice. An ID or a name
// that begins with = + - @, a tab or CR gets a leading apostrophe, as the
// gradebook's fields do, so that a spreadsheet never runs it as a formula; the
// reader takes it off again.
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

// The ID field of a sheet whose student the scan could not decide.
inline QString undecidedStudentId() { return QStringLiteral("*"); }
inline bool isUndecidedStudentId(const QString& id) { return id.trimmed() == QLatin1String("*"); }

inline const char* answersCsvHeading() { return "student_id,name,version,answers_in_test_order"; }

// Whether the name of a heading's answers column says the answers stand in the
// test's own order (blanks and case aside).
inline bool answersColumnInTestOrder(const QByteArray& name) {
    return name.trimmed().toLower() == "answers_in_test_order";
}

QByteArray answersCsv(const QList<AnswerRow>& rows);

// The version field as this file and grading both read it: empty (blanks
// trimmed) or 0 is the test's own order and gives 0; otherwise a number of 1 or
// more, written without a sign. False for anything else.
bool answersVersion(QByteArrayView field, int* version);

// Why answers hold a character that is not an answer (A to D, a blank, '-' or
// '*'), naming the first; empty when they hold none.
QString answerLettersFault(const QString& answers);
QString badAnswerLetter(qsizetype index, QChar letter);

// One row of an answers file as it was read.
struct AnswerRecord {
    qint64 line = 0;  // the line the row begins on, from 1
    QString studentId;
    QString name;
    QByteArray versionText;  // blanks trimmed; empty when none was given
    int version = 0;
    QByteArray answers;  // as written; grading checks them against its test
    QString error;       // the row cannot be read; nothing else is valid then
};

// Reads an answers file (with or without its heading, typed or scanned) a row at
// a time, so that memory stays the same for any number of rows. Rows with
// nothing in them and the heading are passed over; a row that cannot be read
// comes back with its error, and the rows after it are read on. Only the name
// may hold a line break inside quotes: a stray quote elsewhere costs its own
// row only.
// One row as the bytes it was written with, for a reader that must keep pace
// with the disk: views into the reader's buffer, valid until the next call.
// The ID and the name are UTF-8 without a formula guard (the row came the
// plain way only then), blanks kept as in the file.
struct AnswerBytes {
    qint64 line = 0;
    QByteArrayView studentId;
    QByteArrayView name;
    QByteArrayView versionText;  // blanks trimmed
    int version = 0;
    QByteArrayView answers;
};

class AnswersCsvReader {
  public:
    explicit AnswersCsvReader(QIODevice& device);

    bool next(AnswerRecord& record);

    // The next row as next() reads it, without copying the common row: a row
    // of one line without quotes, apostrophes or a fault comes in bytes (and
    // *plain is true); any other comes in record. The same rows, in the same
    // order, with the same content as next() gives.
    bool next(AnswerBytes& bytes, AnswerRecord& record, bool* plain);

    // The first row when it was a heading: named as written, or at least with
    // its answers column so named (a teacher may call the first one "id").
    const QList<QByteArray>& heading() const { return heading_; }

  private:
    // Fills record from a row read whole; false for a row passed over.
    bool take(const CsvRecord& row, AnswerRecord& record);

    CsvReader csv_;
    bool first_ = true;
    QList<QByteArray> heading_;
};

// The rows of a whole answers file, or where and why it cannot be read.
struct AnswersCsvResult {
    QList<AnswerRow> rows;  // none when error is set
    int line = 0;           // the line at fault, from 1; 0 when the file reads
    QString error;          // empty when the file reads

    explicit operator bool() const { return error.isEmpty(); }
};

// Reads a whole file of the scan's own kind: the heading first, then rows whose
// answers hold only answer characters. Fails at the first row that does not
// read, naming its line, with no rows.
AnswersCsvResult readAnswersCsv(const QByteArray& bytes);
