#include "cli/PortableQuestion.h"

namespace {

QString portableText(const QString& fieldText) {
    QString text = fieldText;
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    text.truncate(end);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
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
