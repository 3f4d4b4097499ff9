// SPDX-License-Identifier: GPL-3.0-or-later
#include "classdata/AnswersCsv.h"

#include <QBuffer>
#include <QIODevice>
#include <algorithm>
#include <utility>

namespace {

constexpr int kFields = 4;

CsvFormat answersFormat() {
    CsvFormat format;
    format.multilineColumns = {1};  // the name
    format.fields = kFields;
    format.maxLines = 8;
    return format;
}

bool textField(const QByteArray& bytes, QString* text) {
    if (!bytes.isValidUtf8()) return false;
    *text = csvUnguard(QString::fromUtf8(bytes));
    return true;
}

}  // namespace

QByteArray answersCsv(const QList<AnswerRow>& rows) {
    QByteArray bytes = QByteArray(answersCsvHeading()) + '\n';
    for (const AnswerRow& row : rows) {
        bytes += csvField(row.studentId, CsvGuardFormula | CsvQuoteEdgeBlanks) + ',' +
                 csvField(row.name, CsvGuardFormula | CsvQuoteEdgeBlanks) + ',' +
                 QByteArray::number(row.version) + ',' +
                 csvField(row.answers, CsvQuoteEdgeBlanks) + '\n';
    }
    return bytes;
}

bool answersVersion(QByteArrayView field, int* version) {
    const QByteArrayView text = field.trimmed();
    *version = 0;
    if (text.isEmpty()) return true;
    bool number = false;
    const int value = text.toInt(&number);
    if (!number || value < 0 || text.startsWith('+')) return false;
    *version = value;
    return true;
}

QString badAnswerLetter(qsizetype index, QChar letter) {
    return QStringLiteral("answer %1 is \"%2\", not one of A, B, C, D, a blank, - or *")
        .arg(index + 1)
        .arg(letter);
}

QString answerLettersFault(const QString& answers) {
    static const QString letters = QStringLiteral("ABCD -*");
    for (qsizetype i = 0; i < answers.size(); ++i) {
        if (!letters.contains(answers.at(i))) return badAnswerLetter(i, answers.at(i));
    }
    return {};
}

AnswersCsvReader::AnswersCsvReader(QIODevice& device) : csv_(device, answersFormat()) {}

bool AnswersCsvReader::next(AnswerRecord& record) {
    CsvRecord row;
    for (;;) {
        if (!csv_.next(row)) return false;
        if (take(row, record)) return true;
    }
}

bool AnswersCsvReader::next(AnswerBytes& bytes, AnswerRecord& record, bool* plain) {
    QVarLengthArray<QByteArrayView, 8> views;
    CsvRecord row;
    for (;;) {
        qint64 line = 0;
        if (!csv_.nextView(views, &line, row)) return false;
        if (views.isEmpty()) {
            if (!take(row, record)) continue;
            *plain = false;
            return true;
        }
        // The first row may be the heading; an ID or a name behind a formula
        // guard, bytes that are not UTF-8, a version that does not read or
        // the wrong number of fields go the whole way, for their messages.
        const auto startsGuarded = [](QByteArrayView v) { return !v.isEmpty() && v.front() == '\''; };
        bool whole = first_ || views.size() != kFields || startsGuarded(views[0]) ||
                     startsGuarded(views[1]);
        if (!whole) {
            const QByteArrayView version = views[2].trimmed();
            whole = !views[0].isValidUtf8() || !views[1].isValidUtf8() ||
                    !answersVersion(version, &bytes.version);
            bytes.versionText = version;
        }
        if (whole) {
            row = CsvRecord{};
            row.line = line;
            for (const QByteArrayView v : views) row.fields << v.toByteArray();
            if (!take(row, record)) continue;
            *plain = false;
            return true;
        }
        bool blank = true;
        for (const QByteArrayView v : views) blank = blank && v.trimmed().isEmpty();
        if (blank) continue;
        bytes.line = line;
        bytes.studentId = views[0];
        bytes.name = views[1];
        bytes.answers = views[3];
        *plain = true;
        return true;
    }
}

bool AnswersCsvReader::take(const CsvRecord& row, AnswerRecord& record) {
    {
        record = AnswerRecord{};
        record.line = row.line;
        if (!row.error.isEmpty()) {
            first_ = false;
            record.error = row.error;
            return true;
        }
        if (row.blank()) return false;
        if (std::exchange(first_, false) &&
            (row.fields.first().trimmed().toLower() == "student_id" ||
             (row.fields.size() == kFields && (row.fields.at(3).trimmed().toLower() == "answers" ||
                                               answersColumnInTestOrder(row.fields.at(3)))))) {
            heading_ = row.fields;
            return false;
        }
    }
    if (row.fields.size() != kFields) {
        record.error = QStringLiteral("%1 fields where 4 belong (student_id,name,version,answers)")
                           .arg(row.fields.size());
        return true;
    }
    // A name may run over lines inside its quotes; a line of it that holds a
    // comma is another row swallowed by two stray quotes ("Eve,0,ABCD
    // <line break> 1006,Frank"), whose answers would be graded as this one's.
    const QByteArray& name = row.fields.at(1);
    const auto lineBreak =
        std::find_if(name.cbegin(), name.cend(), [](char c) { return c == '\n' || c == '\r'; });
    if (std::any_of(lineBreak, name.cend(), [](char c) { return c == ',' || c == ';'; })) {
        record.error = QStringLiteral(
            "the name runs over lines and holds another row; a quote "
            "is likely missing");
        return true;
    }
    if (!textField(row.fields.at(0), &record.studentId) ||
        !textField(row.fields.at(1), &record.name)) {
        record.error = QStringLiteral("not UTF-8 text (save the file as UTF-8 CSV)");
        return true;
    }
    record.versionText = row.fields.at(2).trimmed();
    // Empty and 0 are both the test's own order, as a sheet printed without
    // versions says.
    if (!answersVersion(record.versionText, &record.version)) {
        record.error =
            QStringLiteral("unknown version \"%1\": a version is a number of 0 or more")
                .arg(QString::fromUtf8(record.versionText));
        return true;
    }
    record.answers = row.fields.at(3);
    return true;
}

AnswersCsvResult readAnswersCsv(const QByteArray& bytes) {
    AnswersCsvResult result;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    AnswersCsvReader reader(buffer);
    AnswerRecord record;
    auto fail = [&](const QString& why) {
        result.error = why;
        result.rows.clear();
        return result;
    };
    auto noHeading = [&] {
        result.line = 1;
        return fail(
            QStringLiteral("the first line must read %1").arg(QLatin1String(answersCsvHeading())));
    };
    // A typed file's heading leaves the order unsaid; read the same.
    auto knownHeading = [&] {
        const QByteArray text = reader.heading().join(',');
        return text == answersCsvHeading() || text == "student_id,name,version,answers";
    };
    while (reader.next(record)) {
        if (!knownHeading()) return noHeading();
        result.line = int(record.line);
        if (!record.error.isEmpty()) return fail(record.error);
        AnswerRow row{record.studentId, record.name, record.version,
                      QString::fromUtf8(record.answers)};
        if (const QString fault = answerLettersFault(row.answers); !fault.isEmpty())
            return fail(fault);
        result.rows.append(row);
    }
    if (!knownHeading()) return noHeading();
    result.line = 0;
    return result;
}
