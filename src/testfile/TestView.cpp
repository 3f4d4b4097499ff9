// SPDX-License-Identifier: GPL-3.0-or-later
#include "testfile/TestView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// Strips spaces only; tabs and other white space at the end of the line stay.
QString chopTrailingBlanks(QString line) {
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == QLatin1Char(' ')) --end;
    line.truncate(end);
    return line;
}

}  // namespace

QString readableText(const QString& fieldText) {
    QString text = fieldText;
    // Pairs must go first, or the next replacement would turn each CR LF into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Lines are trimmed before empty ones are dropped from the end, so a last line of spaces goes
    // too. "a  \r\nb\r\n  " splits into "a  ", "b" and "  ", and comes out as "a\nb". Empty lines
    // at the start or in the middle stay.
    for (QString& line : lines) line = chopTrailingBlanks(line);
    while (!lines.isEmpty() && lines.constLast().isEmpty() && lines.size() > 1) lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

QString showText(const TestProgram& data, int count, const QString& path) {
    QString out;
    out += QStringLiteral("Test: %1\n").arg(path);
    out += QStringLiteral("Questions: %1\n").arg(count);
    for (int i = 1; i <= count; ++i) {
        const QuestionRecord& r = data.TestQuestions(i);
        const bool trueFalse = isTrueFalse(r);
        const QString type = r.type.trimmedText();
        QString kind = trueFalse ? QStringLiteral("true/false") : QStringLiteral("multiple choice");
        // An unknown type is laid out as multiple choice, so its letter is added to keep it
        // visible; a blank one shows as type "".
        if (!trueFalse && type != QLatin1String("M")) {
            kind += QStringLiteral(", type \"%1\"").arg(type);
        }
        const QString heading = QStringLiteral("%1. ").arg(i);
        // The indent matches the heading's width: "12. " gives four spaces, so further lines of
        // the question and the options line up behind the number.
        const QString indent(heading.size(), QLatin1Char(' '));
        QString question = readableText(r.question.text());
        question.replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
        // Passing all arguments in one arg() call matters: chained calls would also replace a "%2"
        // that happens to stand in the question text.
        out += QStringLiteral("\n%1(%2) %3\n").arg(heading, kind, question);

        const FixedText<50>* options[] = {&r.opt1, &r.opt2, &r.opt3, &r.opt4};
        for (int k = 0; k < 4; ++k) {
            const QString text = readableText(options[k]->text());
            if (trueFalse && k >= 2) {
                // Never offered; shown only when something is there to see.
                if (!text.isEmpty()) {
                    out += QStringLiteral("%1%2. %3 (not offered)\n")
                               .arg(indent, QChar(u'A' + k), text);
                }
                continue;
            }
            // A blank option keeps its label, "B.", so the gap shows; chopping removes just the
            // space after it.
            out +=
                chopTrailingBlanks(QStringLiteral("%1%2. %3").arg(indent, QChar(u'A' + k), text)) +
                QLatin1Char('\n');
        }
        out += chopTrailingBlanks(indent + QStringLiteral("Answer: ") + r.answer.trimmedText()) +
               QLatin1Char('\n');
    }
    return out;
}

// All four options are written whatever the type, blank ones as empty strings, so a position in
// the array maps to a letter. An unknown type appears as its bare letter, without the fallback to
// multiple choice that showText makes. QJsonObject keeps its keys sorted, so the output does not
// follow the order written here.
QByteArray showJson(const TestProgram& data, int count, const QString& path) {
    QJsonArray questions;
    for (int i = 1; i <= count; ++i) {
        const QuestionRecord& r = data.TestQuestions(i);
        questions.append(QJsonObject{
            {QStringLiteral("number"), i},
            {QStringLiteral("type"), r.type.trimmedText()},
            {QStringLiteral("question"), readableText(r.question.text())},
            {QStringLiteral("options"),
             QJsonArray{readableText(r.opt1.text()), readableText(r.opt2.text()),
                        readableText(r.opt3.text()), readableText(r.opt4.text())}},
            {QStringLiteral("answer"), r.answer.trimmedText()},
        });
    }
    const QJsonObject root{{QStringLiteral("file"), path},
                           {QStringLiteral("questionCount"), count},
                           {QStringLiteral("questions"), questions}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
