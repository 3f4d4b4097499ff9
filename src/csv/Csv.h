// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <deque>

// The one CSV layer of every table the program reads or writes: answers,
// gradebooks, rosters and imported questions. RFC 4180 quoting; LF, CR LF or a
// lone CR (old Mac files) end a line; a UTF-8 byte order mark is passed over.

// What went wrong with a row that could not be read.
enum class CsvFault {
    None,
    QuoteNotClosed,    // a quoted field runs past its line where it may not
    QuoteNeverClosed,  // a quoted field runs to the end of the input
    TooLong,           // the line is longer than CsvReader::kMaxRow
};

// One row: its fields as the bytes between the separators, quotes taken off, a
// doubled quote made one, a line break inside quotes kept as it was written.
struct CsvRecord {
    qint64 line = 0;  // the line the row begins on, from 1
    QList<QByteArray> fields;
    CsvFault fault = CsvFault::None;
    QString error;  // set with fault; the fields are then what its first line held

    bool blank() const;         // every field is empty or blanks only
    QStringList texts() const;  // the fields as UTF-8 text
};

// How a table is written.
struct CsvFormat {
    char separator = ',';
    // The columns (from 0) whose quoted field may hold a line break, or all of
    // them. Elsewhere a quote that is not closed on its line is a fault of that
    // line alone: a stray quote never swallows the rows after it.
    QList<int> multilineColumns;
    bool multilineEverywhere = false;
    // A row that spans lines is taken only when it has this many fields (0:
    // any number), and at most this many lines. When it does not, its first
    // line is named and the lines after it are read again as rows of their own.
    int fields = 0;
    int maxLines = 64;

    bool multiline(int column) const {
        return multilineEverywhere || multilineColumns.contains(column);
    }
};

// Reads rows from a device one at a time, so that memory stays the same for any
// number of rows. Empty lines give no row.
class CsvReader {
  public:
    // A line longer than this is read to its end, dropped and named, and so is
    // a row that spans lines beyond it: no row of any table here comes near it
    // (100 answers and two names; a question of 250 characters and four
    // options). The lines after it are read as rows again.
    static constexpr qsizetype kMaxRow = 64 * 1024;

    explicit CsvReader(QIODevice& device, const CsvFormat& format = {});

    // The next row; false at the end of the device.
    bool next(CsvRecord& row);

    // The next row without copying it, for the long tables read row by row:
    // when the row is one line without quotes (almost every row of a table),
    // views holds its fields as views into the reader's own buffer, valid
    // until the next call, line its line, and row is left alone. Any other
    // row comes whole in row, as next() reads it, and views is empty. False
    // at the end of the device.
    bool nextView(QVarLengthArray<QByteArrayView, 8>& views, qint64* line, CsvRecord& row);

  private:
    struct Line {
        qint64 number = 0;
        QByteArray bytes;  // without its line end
        QByteArray end;    // "\n", "\r\n", "\r" or empty at the end of the input
        bool overlong = false;
    };
    bool takeLine(Line& line);
    bool readLine(Line& line);
    // One physical line as a place in buffer_, valid until the next fill:
    // its bytes from start, size long, then endSize bytes of line end. False
    // at the end of the device.
    bool scanLine(qsizetype* start, qsizetype* size, qsizetype* endSize, bool* overlong,
                  qint64* number);
    bool finishRow(const Line& first, CsvRecord& row);
    bool fill();

    QIODevice& device_;
    CsvFormat format_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool end_ = false;
    qint64 lines_ = 0;
    std::deque<Line> pending_;  // lines to read again after a row spanning them failed
};

// Every row of bytes held in memory (a table shown, a file imported).
QList<CsvRecord> csvRecords(const QByteArray& bytes, const CsvFormat& format = {});

// The separator of a table, from its first row (quotes respected): a comma, or
// a semicolon as spreadsheets write where the comma is the decimal mark. The
// one that gives the row `fields` fields wins; otherwise the more frequent; on
// a tie the next rows decide, and the comma when none does.
char csvSeparator(const QByteArray& head, int fields);

// Writing. A field is quoted when it holds the separator (comma), a double
// quote or a line break, and with CsvQuoteEdgeBlanks when it begins or ends
// with a blank; a double quote inside is written twice. CsvGuardFormula puts an
// apostrophe before a text that begins with = + - @, a tab or CR, so that a
// spreadsheet never runs it as a formula (and one more before apostrophes that
// stand so already); csvUnguard takes one off again.
enum CsvWriteFlag { CsvGuardFormula = 1, CsvQuoteEdgeBlanks = 2 };
QByteArray csvField(const QString& text, int flags = 0);
QString csvUnguard(const QString& text);
