// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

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

inline const char* answersCsvHeading() { return "student_id,name,version,answers_in_test_order"; }

// Whether the name of a heading's answers column says the answers stand in the
// test's own order (blanks and case aside).
inline bool answersColumnInTestOrder(const QByteArray& name) {
    return name.trimmed().toLower() == "answers_in_test_order";
}

QByteArray answersCsv(const QList<AnswerRow>& rows);

// Reads such a file back (CR LF line ends too). Fails, naming the line, on a
// missing heading, a row without four fields, a version that is not a number of
// 0 or more, or an answer character other than A to D, '-' and '*'.
bool readAnswersCsv(const QByteArray& bytes, QList<AnswerRow>* rows, int* line, QString* error);

// The version field as this file and grading both read it: empty (blanks
// trimmed) or 0 is the test's own order and gives 0; otherwise a number of 1 or
// more, written without a sign. False for anything else.
bool answersVersion(const QByteArray& field, int* version);

// One CSV row, its fields as the bytes between the commas: quotes taken off, a
// doubled quote made one, a line break inside quotes kept as it was written.
struct CsvRecord {
    qint64 line = 0;  // the line the row begins on, from 1
    QList<QByteArray> fields;
    QString error;  // the row is malformed; fields are not valid then
};

// Reads CSV rows (RFC 4180 quoting, LF or CR LF line ends, a UTF-8 BOM skipped)
// from a device one at a time, so that memory stays the same for any number of
// rows: what grading a class of a whole district needs.
class CsvRecordReader {
  public:
    // A row longer than this is skipped whole and returned with an error: it
    // cannot be a student's answers (100 letters and two names), and a quote
    // never closed must not gather the rest of the file into memory. The lines
    // after it are read as rows of their own again.
    static constexpr qsizetype kMaxRow = 64 * 1024;

    explicit CsvRecordReader(QIODevice& device) : device_(device) {}

    // The next row; false at the end of the device. A quoted field never closed
    // takes the rest of the device into its row, which then has an error.
    bool next(CsvRecord& row);

  private:
    bool readLine(QByteArray& line);

    QIODevice& device_;
    qint64 line_ = 0;
    bool overlong_ = false;
};
