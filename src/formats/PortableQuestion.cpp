// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/PortableQuestion.h"

namespace {

// Turns the records of a test into questions a learning platform can take, then sorts out those
// that would change on the way. portableQuestions cleans each text, maps the answer letter to an
// index and picks the kind; it stops at the first letter it cannot map. An exporter can then pass
// the list to exportableQuestions with a check such as blankOptionObstacle, which gives a reason
// or an empty text. The checks rely on right being a valid index into options.
QString portableText(const QString& fieldText) {
    QString text = fieldText;
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    text.truncate(end);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A test in Windows-1258 holds many Vietnamese letters as a letter and a
    // combining tone mark; other programs expect the composed letter.
    return text.normalized(QString::NormalizationForm_C);
}

}  // namespace

bool portableQuestions(const TestProgram& data, int count, QList<PortableQuestion>* out,
                       QString* error, QStringList* warnings) {
    out->clear();
    for (int i = 1; i <= count; ++i) {
        const QuestionRecord& r = data.TestQuestions(i);
        const QString type = r.type.trimmedText();
        const QString answer = r.answer.trimmedText();
        const QStringList all = {portableText(r.opt1.text()), portableText(r.opt2.text()),
                                 portableText(r.opt3.text()), portableText(r.opt4.text())};
        const bool trueFalse = type == QLatin1String("T");
        const QString letters = trueFalse ? QStringLiteral("AB") : QStringLiteral("ABCD");
        // The size test is needed because indexOf finds "AB", and an empty text too, at 0, which
        // would pass for answer A. With it, "C" gives 2 for multiple choice and -1 for type T.
        const qsizetype right = answer.size() == 1 ? letters.indexOf(answer) : -1;
        if (right < 0) {
            *error =
                QStringLiteral("question %1: answer \"%2\" is not one of %3")
                    .arg(i)
                    .arg(answer, trueFalse ? QStringLiteral("A, B") : QStringLiteral("A, B, C, D"));
            return false;
        }

        PortableQuestion q;
        q.number = i;
        q.text = portableText(r.question.text());
        // The match is exact, after the blanks are cut: "TRUE" or swapped options take the other
        // branch. Since A reads "True" here, answer A means the statement is true.
        if (trueFalse && all[0] == QLatin1String("True") && all[1] == QLatin1String("False")) {
            q.kind = PortableQuestion::TrueFalse;
            q.truth = right == 0;
        } else {
            if (!trueFalse && type != QLatin1String("M")) {
                warnings->append(QStringLiteral("question %1: type \"%2\" is exported as multiple "
                                                "choice, as the test-taking window shows it")
                                     .arg(i)
                                     .arg(type));
            }
            // With texts in A and B only and answer B, last goes from 3 to 1 and two options stay.
            // With answer D and a blank D it stays at 3, so that right still points into options.
            qsizetype last = trueFalse ? 1 : 3;
            if (!trueFalse) {
                while (last > 1 && last > right && all[last].isEmpty()) --last;
            }
            q.options = all.mid(0, last + 1);
            q.right = static_cast<int>(right);
        }
        out->append(q);
    }
    return true;
}

QString portablePart(int option) {
    return option < 0 ? QStringLiteral("the question")
                      : QStringLiteral("option ") + answerLetter(option + 1);
}

QString blankOptionObstacle(const PortableQuestion& q) {
    if (q.kind != PortableQuestion::MultipleChoice) return QString();
    // Trimming also catches an option of line breaks alone, which portableText does not empty.
    auto blank = [&](qsizetype k) { return q.options.at(k).trimmed().isEmpty(); };
    if (blank(q.right)) {
        return QStringLiteral(
                   "the right answer, %1, is blank, and a platform drops a blank "
                   "option, so nothing would be right")
            .arg(portablePart(q.right));
    }
    qsizetype filled = 0;
    // The right option has text by now, so filled is at least 1 and the message below can say
    // "only one".
    for (qsizetype k = 0; k < q.options.size(); ++k) filled += blank(k) ? 0 : 1;
    if (filled < 2) {
        return QStringLiteral("only one option has text, and a platform needs two");
    }
    for (qsizetype k = 0; k < q.options.size(); ++k) {
        if (!blank(k)) continue;
        return QStringLiteral(
                   "%1 is blank, and a platform drops a blank option, so the "
                   "options after it would change letters; fill it or remove it")
            .arg(portablePart(static_cast<int>(k)));
    }
    return QString();
}

QList<PortableQuestion> exportableQuestions(const QList<PortableQuestion>& questions,
                                            QString (*obstacle)(const PortableQuestion&),
                                            QStringList* leftOut) {
    QList<PortableQuestion> kept;
    for (const PortableQuestion& q : questions) {
        // The empty text is the sole sign that a question may stay, so an obstacle function must
        // give words for each refusal.
        const QString reason = obstacle(q);
        if (reason.isEmpty()) {
            kept << q;
        } else {
            leftOut->append(QStringLiteral("question %1: left out: %2").arg(q.number).arg(reason));
        }
    }
    return kept;
}
