// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/Gift.h"

#include <QRegularExpression>

#include "formats/HtmlText.h"

namespace {

const QString kSpecial = QStringLiteral("\\~=#{}:");

// The first place at or after from where needle stands unescaped; -1 if none.
qsizetype findUnescaped(const QString& s, QStringView needle, qsizetype from = 0) {
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (QStringView(s).mid(i).startsWith(needle)) return i;
    }
    return -1;
}

qsizetype findUnescaped(const QString& s, char16_t c, qsizetype from = 0) {
    const QChar ch(c);
    return findUnescaped(s, QStringView(&ch, 1), from);
}

struct Answer {
    bool right = false;
    QString text;  // still escaped
    bool feedback = false;
};

// Splits a multiple-choice answer block at its unescaped = and ~ marks.
// Returns false when text stands before the first mark.
bool splitAnswers(const QString& block, QList<Answer>* answers) {
    qsizetype start = -1;
    bool right = false;
    auto close = [&](qsizetype end) {
        Answer a;
        a.right = right;
        QString text = block.mid(start, end - start);
        const qsizetype hash = findUnescaped(text, u'#');
        if (hash >= 0) {
            a.feedback = true;
            text.truncate(hash);
        }
        a.text = text.trimmed();
        answers->append(a);
    };
    for (qsizetype i = 0; i < block.size(); ++i) {
        const QChar c = block.at(i);
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c != QLatin1Char('=') && c != QLatin1Char('~')) continue;
        if (start < 0) {
            if (!block.left(i).trimmed().isEmpty()) return false;
        } else {
            close(i);
        }
        right = c == QLatin1Char('=');
        start = i + 1;
    }
    if (start >= 0) close(block.size());
    return true;
}

struct Block {
    int line = 0;
    QString text;
};

// Questions are separated by empty lines; comment lines are dropped.
QList<Block> giftBlocks(const QString& text) {
    QList<Block> blocks;
    Block current;
    int number = 0;
    for (const QString& line : importLines(text)) {
        ++number;
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("//"))) continue;
        if (trimmed.isEmpty()) {
            if (current.line > 0) blocks << current;
            current = Block{};
            continue;
        }
        if (current.line == 0) {
            current.line = number;
            current.text = line;
        } else {
            current.text += QLatin1Char('\n') + line;
        }
    }
    if (current.line > 0) blocks << current;
    return blocks;
}

// A text's format marker, as the platform's own GIFT importer reads it: only
// these four names, in lower case, right at the start of the text; anything
// else is part of the text.
enum class TextFormat { Unmarked, Html, Markdown, Other };

TextFormat takeFormatMarker(QString* text) {
    static const QRegularExpression marker(QStringLiteral("^\\[(html|moodle|plain|markdown)\\]"));
    const QRegularExpressionMatch match = marker.match(*text);
    if (!match.hasMatch()) return TextFormat::Unmarked;
    text->remove(0, match.capturedLength());
    if (match.captured(1) == QLatin1String("html")) return TextFormat::Html;
    if (match.captured(1) == QLatin1String("markdown")) return TextFormat::Markdown;
    return TextFormat::Other;
}

// An escaped text of the file as the record holds it; HTML and Markdown become
// the text they show.
QString importedText(const QString& escaped, TextFormat format, const QString& what,
                     QStringList* changes) {
    const QString text = giftUnescape(escaped);
    switch (format) {
    case TextFormat::Html:
        return htmlFieldText(text, what, changes);
    case TextFormat::Markdown:
        return markdownFieldText(text, what, changes);
    case TextFormat::Unmarked:
    case TextFormat::Other:
        break;
    }
    return text;
}

enum class Outcome { Imported, Skipped, Ignored };

// Reads one block. On Skipped, reason says why; warnings collect dropped parts.
Outcome readBlock(const QString& block, IncomingQuestion* q, QString* reason, bool* feedback) {
    QString s = block.trimmed();
    if (s.startsWith(QLatin1String("$CATEGORY:"))) return Outcome::Ignored;

    if (s.startsWith(QLatin1String("::"))) {
        const qsizetype end = findUnescaped(s, u"::", 2);
        if (end < 0) {
            *reason = QStringLiteral("its title is not closed by \"::\"");
            return Outcome::Skipped;
        }
        s = s.mid(end + 2).trimmed();
    }
    const TextFormat questionFormat = takeFormatMarker(&s);

    const qsizetype open = findUnescaped(s, u'{');
    if (open < 0) {
        *reason = QStringLiteral("it has no answers in braces (a description, not a question)");
        return Outcome::Skipped;
    }
    const qsizetype close = findUnescaped(s, u'}', open + 1);
    if (close < 0) {
        *reason = QStringLiteral("its answers are not closed by \"}\"");
        return Outcome::Skipped;
    }
    // Text after the answers makes a missing-word question: as the platform
    // reads it, a blank "_____" stands where the braces stood.
    const QString after = s.mid(close + 1);
    // A second answer block in the same block: the questions were not parted
    // by blank lines, and all that follows the first is read as its text.
    if (findUnescaped(after, u'{') >= 0) {
        q->changes << QStringLiteral(
            "it holds more than one answer block in braces: GIFT ends each question with a "
            "blank line, so the questions after it without one were read as its text");
    }
    const QString shown = after.trimmed().isEmpty()
                              ? s.left(open).trimmed()
                              : (s.left(open) + QStringLiteral("_____") + after).trimmed();
    const QString answers = s.mid(open + 1, close - open - 1).trimmed();
    q->question =
        importedText(shown, questionFormat, QStringLiteral("question text"), &q->changes);
    q->blankOnceRead = !blankText(giftUnescape(shown)) && blankText(q->question);

    if (answers.isEmpty()) {
        *reason = QStringLiteral("it is an essay question");
        return Outcome::Skipped;
    }
    if (answers.startsWith(QLatin1Char('#'))) {
        *reason = QStringLiteral("it is a numerical question");
        return Outcome::Skipped;
    }

    if (findUnescaped(answers, u'~') < 0) {
        if (findUnescaped(answers, u'=') >= 0 && findUnescaped(answers, u"->") >= 0) {
            *reason = QStringLiteral("it is a matching question");
            return Outcome::Skipped;
        }
        const qsizetype hash = findUnescaped(answers, u'#');
        // The platform's importer takes T, TRUE, F and FALSE in capitals only;
        // {t} or {true} is a short-answer question whose one answer is that word.
        const QString word = (hash < 0 ? answers : answers.left(hash)).trimmed();
        const bool isTrue = word == QLatin1String("T") || word == QLatin1String("TRUE");
        const bool isFalse = word == QLatin1String("F") || word == QLatin1String("FALSE");
        if (!isTrue && !isFalse) {
            const QString upper = word.toUpper();
            if (upper == QLatin1String("T") || upper == QLatin1String("TRUE") ||
                upper == QLatin1String("F") || upper == QLatin1String("FALSE")) {
                *reason = QStringLiteral("{%1} is a short-answer question with the answer \"%1\"; "
                                         "true/false is written T, TRUE, F or FALSE in capitals")
                              .arg(word);
            } else {
                *reason = QStringLiteral("it is a short-answer question");
            }
            return Outcome::Skipped;
        }
        *feedback = hash >= 0;
        q->type = QStringLiteral("T");
        q->options[0] = QStringLiteral("True");
        q->options[1] = QStringLiteral("False");
        q->answer = isTrue ? QStringLiteral("A") : QStringLiteral("B");
        return Outcome::Imported;
    }

    QList<Answer> list;
    if (!splitAnswers(answers, &list)) {
        *reason = QStringLiteral("text stands before its first answer");
        return Outcome::Skipped;
    }
    // Weights give partial credit, which a test question cannot.
    static const QRegularExpression weight(QStringLiteral("^%-?[0-9]+(\\.[0-9]+)?%"));
    int rightCount = 0;
    for (const Answer& a : list) {
        if (a.text.contains(weight)) {
            *reason = QStringLiteral("its answers carry weights (%n%)");
            return Outcome::Skipped;
        }
        if (a.right) ++rightCount;
        *feedback = *feedback || a.feedback;
    }
    if (rightCount != 1) {
        *reason = rightCount == 0
                      ? QStringLiteral("none of its answers is marked right with \"=\"")
                      : QStringLiteral("%1 answers are marked right; a test question has one")
                            .arg(rightCount);
        return Outcome::Skipped;
    }
    if (list.size() > 4) {
        *reason =
            QStringLiteral("it has %1 options; a test question has at most four").arg(list.size());
        return Outcome::Skipped;
    }
    q->type = QStringLiteral("M");
    for (qsizetype k = 0; k < list.size(); ++k) {
        // An answer takes the question's format unless it names its own.
        // Blanks after an answer's own marker are its text's, as the exporter wrote them.
        QString text = list.at(k).text.trimmed();
        const TextFormat own = takeFormatMarker(&text);
        q->options[k] = importedText(text, own == TextFormat::Unmarked ? questionFormat : own,
                                     QStringLiteral("option %1").arg(QChar(char16_t(u'A' + k))),
                                     &q->changes);
        if (list.at(k).right) {
            q->answer = QChar(char16_t(u'A' + k));
            // A right answer that shows nothing could never be chosen knowingly.
            if (blankText(q->options[k])) {
                *reason = QStringLiteral("its right answer shows nothing once read");
                return Outcome::Skipped;
            }
        }
    }
    return Outcome::Imported;
}

}  // namespace

QString giftEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else {
            if (kSpecial.contains(c)) out += QLatin1Char('\\');
            out += c;
        }
    }
    return out;
}

QString giftUnescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == QLatin1Char('n')) {
                out += QStringLiteral("\r\n");
                ++i;
                continue;
            }
            if (kSpecial.contains(next)) {
                out += next;
                ++i;
                continue;
            }
        }
        if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// GIFT readers swap escaped characters for these stand-ins while they split a
// question, and turn every stand-in back afterwards: a text that holds one
// already comes back with the character in its place.
const QRegularExpression& giftStandIn() {
    static const QRegularExpression standIn(
        QStringLiteral("&&(058;|035;|061;|123;|125;|126;|092;|010)"));
    return standIn;
}

// An answer is read for a weight ("%50%") and then a format marker ("[html]")
// before its text; a marker of its own makes the readers take the rest as it
// stands. Without one it has the format of its question, which a blank question
// text cannot give: its answers are all marked.
QString giftAnswerText(const QString& text, bool mark) {
    const QString escaped = giftEscape(text);
    const QString start = escaped.trimmed();
    mark = mark || start.startsWith(QLatin1Char('%')) || start.startsWith(QLatin1Char('['));
    return mark ? QStringLiteral("[plain]") + escaped : escaped;
}

}  // namespace

QString giftObstacle(const PortableQuestion& q) {
    if (const QString blank = blankOptionObstacle(q); !blank.isEmpty()) return blank;
    for (int k = -1; k < q.options.size(); ++k) {
        const QString& text = k < 0 ? q.text : q.options.at(k);
        const QRegularExpressionMatch standIn = giftStandIn().match(text);
        if (standIn.hasMatch()) {
            return QStringLiteral(
                       "%1 holds \"%2\", which GIFT readers turn into another "
                       "character")
                .arg(portablePart(k), standIn.captured());
        }
    }
    return QString();
}

QByteArray giftExport(const QList<PortableQuestion>& questions) {
    QString out;
    for (const PortableQuestion& q : questions) {
        if (!out.isEmpty()) out += QLatin1Char('\n');
        out += QStringLiteral("::Question %1::").arg(q.number);
        // A marker needs text after it: readers refuse "[plain]{".
        const bool blank = q.text.trimmed().isEmpty();
        if (!blank) out += QStringLiteral("[plain]") + giftEscape(q.text);
        if (q.kind == PortableQuestion::TrueFalse) {
            out += q.truth ? QStringLiteral("{TRUE}\n") : QStringLiteral("{FALSE}\n");
            continue;
        }
        out += QStringLiteral("{\n");
        for (qsizetype k = 0; k < q.options.size(); ++k) {
            out += (k == q.right ? QLatin1Char('=') : QLatin1Char('~')) +
                   giftAnswerText(q.options.at(k), blank) + QLatin1Char('\n');
        }
        out += QStringLiteral("}\n");
    }
    return out.toUtf8();
}

ImportedTest giftImport(const QString& text, const QuestionRange& range,
                          const QuestionSink* sink) {
    ImportedTest test;
    QList<IncomingQuestion> incoming;
    for (const Block& block : giftBlocks(text)) {
        IncomingQuestion q;
        q.line = block.line;
        QString reason;
        bool feedback = false;
        switch (readBlock(block.text, &q, &reason, &feedback)) {
            case Outcome::Ignored:
                break;
            case Outcome::Skipped:
                test.skipped << ImportNote{block.line, QStringLiteral("skipped: ") + reason};
                break;
            case Outcome::Imported:
                if (feedback) {
                    q.changes << QStringLiteral(
                        "its feedback is dropped; a test has no place for it");
                }
                if (sink) {
            (*sink)(std::move(q));
        } else {
            incoming << q;
        }
                break;
        }
    }
    if (!sink) fitQuestions(incoming, test, range);
    return test;
}
