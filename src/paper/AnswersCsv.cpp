// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/AnswersCsv.h"

#include <QBuffer>
#include <QIODevice>

namespace {

// Turns answer rows into CSV text and parses such text back. Writing puts the heading first and
// passes the text values through one quoting helper. Reading wraps the bytes in a buffer and pulls
// records from CsvRecordReader, whose next() assembles one row from one or more physical lines
// supplied by its own readLine(). Syntax faults come back inside the record, while the heading,
// field count, version and answer letters are checked by readAnswersCsv, which stops at the first
// fault.
QString field(const QString& text) {
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote) return text;
    QString quoted = text;
    // Doubling comes before the outer quotes are added, so those stay single: a"b becomes "a""b".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QByteArray answersCsv(const QList<AnswerRow>& rows) {
    QString text = QString::fromLatin1(answersCsvHeading()) + QLatin1Char('\n');
    for (const AnswerRow& row : rows) {
        text += field(row.studentId) + QLatin1Char(',') + field(row.name) + QLatin1Char(',') +
                QString::number(row.version) + QLatin1Char(',') + field(row.answers) +
                QLatin1Char('\n');
    }
    return text.toUtf8();
}

// Sets *version to 0 before parsing, so a refused field leaves 0 there too. Text too large for an
// int fails in toInt and is refused.
bool answersVersion(const QByteArray& field, int* version) {
    const QByteArray text = field.trimmed();
    *version = 0;
    if (text.isEmpty()) return true;
    bool number = false;
    const int value = text.toInt(&number);
    // toInt accepts a leading plus, so "+3" has to be turned away separately.
    if (!number || value < 0 || text.startsWith('+')) return false;
    *version = value;
    return true;
}

// On failure, *rows keeps the rows accepted before the bad one, so callers must go by the return
// value. *error is written only on failure, and *line goes back to 0 on success.
bool readAnswersCsv(const QByteArray& bytes, QList<AnswerRow>* rows, int* line, QString* error) {
    rows->clear();
    *line = 0;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvRecordReader reader(buffer);
    CsvRecord row;
    bool heading = false;
    while (reader.next(row)) {
        *line = int(row.line);
        // Checked before any field is used, since a malformed record may hold only some of its
        // fields.
        if (!row.error.isEmpty()) {
            *error = row.error;
            return false;
        }
        if (row.fields.size() == 1 && row.fields.first().isEmpty()) continue;  // an empty line
        if (!heading) {
            // A typed file's heading leaves the order unsaid; read the same.
            const QByteArray text = row.fields.join(',');
            // Leaving the loop here shares the error below with input that has no heading at all.
            if (text != answersCsvHeading() && text != "student_id,name,version,answers") break;
            heading = true;
            continue;
        }
        if (row.fields.size() != 4) {
            *error = QStringLiteral("%1 fields; a row has 4: student_id, name, version, answers")
                         .arg(row.fields.size());
            return false;
        }
        AnswerRow answer;
        answer.studentId = QString::fromUtf8(row.fields.at(0));
        answer.name = QString::fromUtf8(row.fields.at(1));
        if (!answersVersion(row.fields.at(2), &answer.version)) {
            *error = QStringLiteral("the version \"%1\" is not a number of 0 or more")
                         .arg(QString::fromUtf8(row.fields.at(2)));
            return false;
        }
        answer.answers = QString::fromUtf8(row.fields.at(3));
        // An empty answers field passes, as there is no character to refuse; lower-case letters
        // fail.
        for (const QChar c : answer.answers) {
            if (!QStringLiteral("ABCD-*").contains(c)) {
                *error =
                    QStringLiteral("the answer \"%1\" is not one of A, B, C, D, - and *").arg(c);
                return false;
            }
        }
        rows->append(answer);
    }
    if (!heading) {
        *line = 1;
        *error =
            QStringLiteral("the first line must read %1").arg(QLatin1String(answersCsvHeading()));
        return false;
    }
    *line = 0;
    return true;
}

bool CsvRecordReader::next(CsvRecord& row) {
    row = CsvRecord{};
    QByteArray field;
    bool inQuotes = false;
    bool first = true;
    qsizetype size = 0;
    // Each pass takes one physical line; a second pass happens only while a quoted field is still
    // open.
    while (first || inQuotes) {
        QByteArray line;
        if (!readLine(line)) {
            if (first) return false;
            row.error = QStringLiteral("a quoted field is never closed");
            return true;
        }
        if (first) row.line = line_;
        first = false;
        // The size adds up over all lines of the row, so many short lines inside an open quote
        // also reach the limit.
        if (overlong_ || (size += line.size()) > kMaxRow) {
            row.error = QStringLiteral("the row is longer than %1 bytes").arg(kMaxRow);
            return true;
        }
        // The line end is not part of the row unless a quoted field holds it.
        qsizetype end = line.size();
        if (end > 0 && line.at(end - 1) == '\n') --end;
        if (end > 0 && line.at(end - 1) == '\r') --end;
        if (!inQuotes && line.indexOf('"') < 0) {
            // The common row without quotes: cut at the commas.
            qsizetype start = 0;
            for (qsizetype comma; (comma = line.indexOf(',', start)) >= 0 && comma < end;
                 start = comma + 1) {
                row.fields << field + line.mid(start, comma - start);
                field.clear();
            }
            field += line.mid(start, end - start);
            break;
        }
        for (qsizetype i = 0; i < end; ++i) {
            const char c = line.at(i);
            if (inQuotes) {
                if (c != '"') {
                    field += c;
                } else if (i + 1 < end && line.at(i + 1) == '"') {
                    field += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else if (c == '"' && field.isEmpty()) {
                inQuotes = true;
            } else if (c == ',') {
                row.fields << field;
                field.clear();
            } else {
                field += c;
            }
        }
        // Puts back the LF or CR LF cut off above, exactly as it was written.
        if (inQuotes) field += line.mid(end);  // the line break inside the quotes
    }
    // The last field has no comma after it, so it is added here; a blank line thus gives one empty
    // field.
    row.fields << field;
    return true;
}

// One physical line with its line end; false at the end of the device. A line
// longer than kMaxRow is read to its end and dropped, overlong_ set.
bool CsvRecordReader::readLine(QByteArray& line) {
    overlong_ = false;
    if (device_.atEnd()) return false;
    // One byte beyond the limit is allowed, so that an oversized line still exceeds kMaxRow in the
    // caller's size check.
    line = device_.readLine(kMaxRow + 1);
    if (line.isEmpty() && device_.atEnd()) return false;
    ++line_;
    if (line_ == 1 && line.startsWith("\xEF\xBB\xBF")) line.remove(0, 3);  // a UTF-8 BOM
    // readLine stops at a line end, at the size limit or at the end: here at
    // the limit.
    if (!line.endsWith('\n') && !device_.atEnd()) {
        overlong_ = true;
        while (!device_.atEnd()) {
            const QByteArray rest = device_.readLine(kMaxRow);
            // Stopping on an empty read keeps a device that yields nothing more from looping
            // forever.
            if (rest.endsWith('\n') || rest.isEmpty()) break;
        }
    }
    return true;
}
