// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/AnswersCsv.h"

#include <QStringList>

namespace {

QString field(const QString& text) {
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote) return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Splits CSV text into rows of fields, each with the line it begins on.
struct Row {
    int line = 0;
    QStringList fields;
};

bool splitRows(const QString& text, QList<Row>* rows, int* badLine) {
    Row row{1, {}};
    QString current;
    bool inQuotes = false;
    bool any = false;
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    current += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == QLatin1Char('\n')) ++line;
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && current.isEmpty()) {
            inQuotes = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row.fields << current;
            current.clear();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (any || !current.isEmpty()) {
                row.fields << current;
                rows->append(row);
            }
            current.clear();
            any = false;
            ++line;
            row = Row{line, {}};
        } else {
            current += c;
            any = true;
        }
    }
    if (inQuotes) {
        *badLine = row.line;
        return false;
    }
    if (any || !current.isEmpty()) {
        row.fields << current;
        rows->append(row);
    }
    return true;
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

bool readAnswersCsv(const QByteArray& bytes, QList<AnswerRow>* rows, int* line, QString* error) {
    rows->clear();
    *line = 0;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QList<Row> parsed;
    if (!splitRows(text, &parsed, line)) {
        *error = QStringLiteral("a quoted field is never closed");
        return false;
    }
    if (parsed.isEmpty() ||
        parsed.first().fields.join(QLatin1Char(',')) != QLatin1String(answersCsvHeading())) {
        *line = 1;
        *error =
            QStringLiteral("the first line must read %1").arg(QLatin1String(answersCsvHeading()));
        return false;
    }
    for (qsizetype r = 1; r < parsed.size(); ++r) {
        const Row& row = parsed.at(r);
        *line = row.line;
        if (row.fields.size() != 4) {
            *error = QStringLiteral("%1 fields; a row has 4: student_id, name, version, answers")
                         .arg(row.fields.size());
            return false;
        }
        AnswerRow answer;
        answer.studentId = row.fields.at(0);
        answer.name = row.fields.at(1);
        bool ok = false;
        answer.version = row.fields.at(2).toInt(&ok);
        if (!ok || answer.version < 0) {
            *error = QStringLiteral("the version \"%1\" is not a number of 0 or more")
                         .arg(row.fields.at(2));
            return false;
        }
        answer.answers = row.fields.at(3);
        for (const QChar c : answer.answers) {
            if (!QStringLiteral("ABCD-*").contains(c)) {
                *error =
                    QStringLiteral("the answer \"%1\" is not one of A, B, C, D, - and *").arg(c);
                return false;
            }
        }
        rows->append(answer);
    }
    *line = 0;
    return true;
}
