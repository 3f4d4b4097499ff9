// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/CsvImport.h"

namespace {

constexpr int kFields = 7;

}  // namespace

bool CsvRow::blank() const {
    for (const QString& f : fields) {
        if (!f.trimmed().isEmpty()) return false;
    }
    return true;
}

QChar csvSeparator(const QString& text) {
    int commas = 0;
    int semicolons = 0;
    bool inQuotes = false;
    bool anyText = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;  // "" inside quotes flips twice
        } else if (inQuotes) {
            continue;
        } else if (c == QLatin1Char(',')) {
            ++commas;
        } else if (c == QLatin1Char(';')) {
            ++semicolons;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (anyText || commas > 0 || semicolons > 0) break;
            continue;
        }
        if (!c.isSpace()) anyText = true;
    }
    const QChar comma = QLatin1Char(',');
    const QChar semicolon = QLatin1Char(';');
    const bool commaFits = commas == kFields - 1;
    const bool semicolonFits = semicolons == kFields - 1;
    if (commaFits != semicolonFits) return commaFits ? comma : semicolon;
    return semicolons > commas ? semicolon : comma;
}

QList<CsvRow> csvRows(const QString& text, QChar separator) {
    QList<CsvRow> rows;
    int line = 1;
    CsvRow row;
    row.line = 1;
    QString field;
    bool inQuotes = false;
    bool quoted = false;  // the current field began with a quote

    auto endField = [&] {
        row.fields << field;
        field.clear();
        quoted = false;
    };
    auto endRow = [&] {
        const bool emptyLine = row.fields.size() == 1 && row.fields.first().isEmpty() && !quoted;
        if (!emptyLine) rows << row;
        row = CsvRow{};
        row.line = line;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool crlf =
            c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        const bool lineEnd = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else if (lineEnd) {
                field += QStringLiteral("\r\n");
                ++line;
                if (crlf) ++i;
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty() && !quoted) {
            inQuotes = true;
            quoted = true;
        } else if (c == separator) {
            endField();
        } else if (lineEnd) {
            const bool wasQuoted = quoted;
            endField();
            quoted = wasQuoted;
            ++line;
            if (crlf) ++i;
            endRow();
            quoted = false;
        } else {
            field += c;
        }
    }
    if (inQuotes) {
        endField();
        row.unclosed = true;
        rows << row;
    } else if (!field.isEmpty() || quoted || !row.fields.isEmpty()) {
        endField();
        rows << row;
    }
    return rows;
}

namespace {

// A heading names the columns: its answer and type fields hold words where a
// question has a letter. A first row with a typing slip in only one of them is
// still a question, and is reported.
bool isHeading(const QStringList& fields) {
    if (fields.value(0).trimmed().compare(QLatin1String("question"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (fields.size() != kFields) return false;
    const QString answer = fields.at(5).trimmed().toUpper();
    const QString type = fields.at(6).trimmed().toUpper();
    if (answer.isEmpty() || type.isEmpty()) return false;
    const bool answerLetter = answer.size() == 1 && QStringLiteral("ABCD").contains(answer);
    const bool typeLetter = type == QLatin1String("M") || type == QLatin1String("T");
    return !answerLetter && !typeLetter;
}

}  // namespace

ImportedTest csvImport(const QString& text, const QuestionRange& range) {
    ImportedTest test;
    QList<IncomingQuestion> incoming;
    bool first = true;
    for (const CsvRow& row : csvRows(text, csvSeparator(text))) {
        auto skip = [&](const QString& reason) {
            test.skipped << ImportNote{row.line, QStringLiteral("skipped: ") + reason};
        };
        if (row.unclosed) {
            skip(QStringLiteral("a quoted field is not closed before the end of the file"));
            continue;
        }
        if (row.blank()) continue;
        const bool heading = first && isHeading(row.fields);
        first = false;
        if (heading) continue;
        if (row.fields.size() != kFields) {
            skip(QStringLiteral("%1 fields; a row has 7: question, options A to D, answer, type")
                     .arg(row.fields.size()));
            continue;
        }

        IncomingQuestion q;
        q.line = row.line;
        q.question = row.fields.at(0).trimmed();
        for (int k = 0; k < 4; ++k) q.options[k] = row.fields.at(1 + k).trimmed();
        q.answer = row.fields.at(5).trimmed().toUpper();
        q.type = row.fields.at(6).trimmed().toUpper();

        if (q.type != QLatin1String("M") && q.type != QLatin1String("T")) {
            skip(QStringLiteral("type \"%1\" is neither M nor T").arg(row.fields.at(6).trimmed()));
            continue;
        }
        const bool trueFalse = q.type == QLatin1String("T");
        const QString letters = trueFalse ? QStringLiteral("AB") : QStringLiteral("ABCD");
        if (q.answer.size() != 1 || !letters.contains(q.answer)) {
            skip(QStringLiteral("answer \"%1\" is not one of %2")
                     .arg(row.fields.at(5).trimmed(),
                          trueFalse ? QStringLiteral("A, B") : QStringLiteral("A, B, C, D")));
            continue;
        }
        const int right = q.answer.at(0).unicode() - u'A';
        if (trueFalse) {
            if (!q.options[2].isEmpty() || !q.options[3].isEmpty()) {
                skip(QStringLiteral("a true/false question takes no options C and D"));
                continue;
            }
            if (q.options[0].isEmpty() && q.options[1].isEmpty()) {
                q.options[0] = QStringLiteral("True");
                q.options[1] = QStringLiteral("False");
            }
            // One blank of the two would be a button without a label, and may
            // be the right one.
            if (q.options[0].isEmpty() != q.options[1].isEmpty()) {
                skip(QStringLiteral("option %1 of this true/false question is blank; give both "
                                    "options A and B, or neither for True and False")
                         .arg(q.options[0].isEmpty() ? QLatin1Char('A') : QLatin1Char('B')));
                continue;
            }
        } else if (q.options[right].isEmpty()) {
            skip(QStringLiteral("its right answer, option %1, is blank").arg(q.answer));
            continue;
        }
        incoming << q;
    }
    fitQuestions(incoming, test, range);
    return test;
}
