// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/Aiken.h"

#include <QRegularExpression>
#include <optional>

namespace {

// Converts between Aiken text and question lists. The import walks the lines with a single open
// question as its state: option lines add to it, an ANSWER line hands it to close, and a line of
// neither kind starts a new one. What close accepts goes to the sink or, without one, into a list
// for fitQuestions. The export builds one block per question and puts its text through the same
// option and ANSWER tests as the import, so that no question line is written that would be read as
// something else.
const QRegularExpression& optionLine() {
    static const QRegularExpression pattern(QStringLiteral("^[A-Z][).]"));
    return pattern;
}

const QLatin1String kAnswer("ANSWER:");

// Counts from 0, so 0 gives A and 3 gives D; an index outside 0 to 25 gives no capital letter.
QChar letter(qsizetype index) { return QChar(char16_t(u'A' + index)); }

// The question being read. Its line is that of the question text, and the notes about the question
// point there even when the trouble shows further down.
struct Open {
    int line = 0;
    QString text;
    QStringList options;
};

}  // namespace

ImportedTest aikenImport(const QString& text, const QuestionRange& range,
                          const QuestionSink* sink) {
    ImportedTest test;
    QList<IncomingQuestion> incoming;
    std::optional<Open> open;
    auto skip = [&](int line, const QString& reason) {
        test.skipped << ImportNote{line, QStringLiteral("skipped: ") + reason};
    };
    // Needs an open question, since it dereferences open without a test. The copy and the reset
    // come first, so that each early return also ends the question.
    auto close = [&](const QString& answerText) {
        const Open q = *open;
        open.reset();
        // Only the first character counts: "ANSWER: B) Rome" gives B. With nothing after the colon
        // the answer is empty and matches no option.
        const QString answer = answerText.left(1);
        // The platform keeps no blank option: the letters close up.
        QStringList options;
        qsizetype right = -1;
        for (qsizetype k = 0; k < q.options.size(); ++k) {
            if (answer == letter(k)) {
                if (q.options.at(k).isEmpty()) {
                    skip(q.line,
                         QStringLiteral("its right answer, option %1, is blank").arg(answer));
                    return;
                }
                // The place in the shortened list, taken before the option is appended. With A
                // filled, B blank and C right, options holds one entry here, so right is 1 and the
                // answer becomes B.
                right = options.size();
            }
            if (!q.options.at(k).isEmpty()) options << q.options.at(k);
        }
        if (options.size() < 2) {
            skip(q.line, QStringLiteral("it has fewer than two options"));
            return;
        }
        // Blank options are already gone, so five option lines with one of them blank still pass.
        if (options.size() > 4) {
            skip(q.line, QStringLiteral("it has %1 options; a test question has at most four")
                             .arg(options.size()));
            return;
        }
        // Tested after the count, so there are at least two options and the last letter in the
        // message exists.
        if (right < 0) {
            skip(q.line, QStringLiteral("\"ANSWER: %1\" names none of its options (capital "
                                        "letters A to %2)")
                             .arg(answerText, letter(q.options.size() - 1)));
            return;
        }
        IncomingQuestion in;
        in.line = q.line;
        in.type = QStringLiteral("M");
        in.question = q.text;
        for (qsizetype k = 0; k < options.size(); ++k) in.options[k] = options.at(k);
        in.answer = letter(right);
        // Aiken has no true/false of its own: options that read exactly True
        // and False, in either order, are one, kept as True then False.
        const QStringList truth{QStringLiteral("True"), QStringLiteral("False")};
        // The lists must match in length and in case: "true" and "false", or a third option, leave
        // the question multiple choice.
        if (options == truth || options == QStringList{truth.at(1), truth.at(0)}) {
            in.type = QStringLiteral("T");
            in.options[0] = truth.at(0);
            in.options[1] = truth.at(1);
            // Goes by the text of the right option, not its old place: for False, True with
            // "ANSWER: A" the right text is False, which is now B.
            in.answer = options.at(right) == truth.at(0) ? QStringLiteral("A") : QStringLiteral("B");
        }
        if (options.size() != q.options.size()) {
            in.changes << QStringLiteral(
                "its blank options are dropped and the letters after "
                "them move up, as the platform does");
        }
        if (sink) {
            (*sink)(std::move(in));
        } else {
            incoming << in;
        }
    };

    int number = 0;
    for (const QString& raw : importLines(text)) {
        // Counted before any line is passed over, so that the notes give the line of the file.
        ++number;
        const QString line = raw.trimmed();
        if (line.size() < 2) continue;
        if (line.contains(optionLine())) {
            if (!open) {
                skip(number, QStringLiteral("an option with no question line before it"));
                continue;
            }
            // The letter typed is not compared with anything; the order of the lines decides.
            // Options typed A, B, D count as A, B, C. A bare "A)" adds a blank option, which keeps
            // its place until close drops it.
            open->options << line.mid(2).trimmed();
        } else if (line.startsWith(kAnswer)) {
            if (!open) {
                skip(number, QStringLiteral("an ANSWER line with no question before it"));
                continue;
            }
            close(line.mid(kAnswer.size()).trimmed());
        } else {
            // A question text that runs over two lines ends up here: the first line is noted as
            // skipped and the second becomes the question.
            if (open) {
                skip(open->line, QStringLiteral("no \"ANSWER:\" line follows its options"));
            }
            open = Open{number, line, {}};
        }
    }
    if (open) skip(open->line, QStringLiteral("the file ends before its \"ANSWER:\" line"));
    if (!sink) fitQuestions(incoming, test, range);
    return test;
}

QByteArray aikenExport(const QList<PortableQuestion>& questions, QStringList* warnings,
                       int* leftOut) {
    *leftOut = 0;
    QString out;
    for (const PortableQuestion& q : questions) {
        // Each question ends either as a whole block in out or as one warning and one more in
        // leftOut.
        auto leave = [&](const QString& reason) {
            warnings->append(QStringLiteral("question %1: left out: %2").arg(q.number).arg(reason));
            ++*leftOut;
        };
        QStringList options = q.options;
        int right = q.right;
        if (q.kind == PortableQuestion::TrueFalse) {
            options = QStringList{QStringLiteral("True"), QStringLiteral("False")};
            right = q.truth ? 0 : 1;
        }
        bool joined = false;
        // Sets joined for the text and the options alike, and before trimming, so a break at the
        // very end counts too.
        auto oneLine = [&](QString text) {
            if (text.contains(QLatin1Char('\n'))) joined = true;
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            return text.trimmed();
        };
        const QString text = oneLine(q.text);
        if (text.size() < 2) {
            leave(
                QStringLiteral("its text is shorter than two characters, and an Aiken reader "
                               "passes over such a line"));
            continue;
        }
        // A text such as "A. Lincoln was born in" would be read as an option, so the question is
        // left out.
        if (text.contains(optionLine()) || text.startsWith(kAnswer)) {
            leave(QStringLiteral("its text begins like an option or an ANSWER line (\"%1\"), "
                                 "and an Aiken reader would take it for one")
                      .arg(text.left(text.startsWith(kAnswer) ? kAnswer.size() : 2)));
            continue;
        }
        QString block = text + QLatin1Char('\n');
        QString blank;
        for (qsizetype k = 0; k < options.size(); ++k) {
            const QString option = oneLine(options.at(k));
            // Keeps the letter of the first blank option only, for the one warning that follows
            // the loop.
            if (option.isEmpty() && blank.isEmpty()) blank = letter(k);
            block += QStringLiteral("%1) %2\n").arg(letter(k)).arg(option);
        }
        if (!blank.isEmpty()) {
            leave(QStringLiteral("option %1 is blank, and an Aiken reader drops a blank option, "
                                 "so the letters after it would move up")
                      .arg(blank));
            continue;
        }
        // Comes after the checks that leave a question out, so only a question that is written
        // gets this warning.
        if (joined) {
            warnings->append(QStringLiteral("question %1: its line breaks became blanks; an Aiken "
                                            "question and its options are one line each")
                                 .arg(q.number));
        }
        out += block + QStringLiteral("ANSWER: %1\n\n").arg(letter(right));
    }
    return out.toUtf8();
}
