// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/ImportedTest.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>

#include "model/CodePage.h"

#include <algorithm>

namespace {

// "question 3: the question holds "ł", "ą", which windows-1252 cannot hold;
// they became "?" (--code-page 1250 keeps them)"
QString lostCharacters(int number, const QString& what, const QString& text) {
    const int page = codepage::current();
    QStringList shown;
    for (const QChar c : codepage::unstorable(page, text)) {
        // The text is walked in UTF-16 units, and a character beyond U+FFFF takes two of them. Its
        // second half joins the entry its first half began, so that the pair is shown and counted
        // as one character. This counts on unstorable giving both halves, in order.
        if (c.isLowSurrogate()) {
            shown.last().append(c);
            continue;
        }
        shown << c;
    }
    for (QString& c : shown) {
        // A character that cannot be printed is named by its code, padded to four hex digits: a
        // zero-width space gives U+200B.
        c = c.at(0).isPrint() ? QStringLiteral("\"%1\"").arg(c)
                              : QStringLiteral("U+%1").arg(c.at(0).unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    // A long list is cut: the first ones say enough.
    constexpr int kShown = 8;
    QString list = shown.mid(0, kShown).join(QStringLiteral(", "));
    if (shown.size() > kShown) list += QStringLiteral(", ...");
    // The number fills %1 first; the three strings then go in with a single arg call, so that none
    // of them is searched for place markers of its own.
    QString note = QCoreApplication::translate("ImportedTest", "question %1: the %2 holds %3, which %4 cannot hold; they became \"?\"")
                       .arg(number)
                       .arg(what, list, codepage::name(page));
    const QList<int> keeping = codepage::pagesKeeping(text);
    // When no page is listed as keeping the text, the note ends without this hint.
    if (!keeping.isEmpty())
        note += QCoreApplication::translate("ImportedTest", " (--code-page %1 keeps them)").arg(keeping.first());
    return note;
}

// Stores one text of a question in its record field of N characters and adds a note for each kind
// of loss: characters the code page cannot hold, then length. One text can earn both notes.
template <int N>
void fit(FixedText<N>& field, const QString& text, const QString& what, int number, int line,
         QList<ImportNote>& warnings) {
    const QString stored = storableText(text);
    // storableText also turns " into a closing quote; that change loses nothing.
    QString quotesOnly = text;
    quotesOnly.replace(QChar(u'"'), QChar(0x201D));
    // Windows-1258 stores some Vietnamese letters as a letter and a tone mark:
    // the same text.
    if (stored.normalized(QString::NormalizationForm_C) !=
        quotesOnly.normalized(QString::NormalizationForm_C)) {
        warnings << ImportNote{line, lostCharacters(number, what, text)};
    }
    // The stored form is measured, not the given text: it is what must fit, and it is longer
    // wherever one letter became a letter and a mark.
    if (stored.size() > N) {
        warnings << ImportNote{line, QStringLiteral("question %1: the %2 has %3 characters; "
                                                    "cut to %4")
                                         .arg(number)
                                         .arg(what)
                                         .arg(stored.size())
                                         .arg(N)};
    }
    field = stored;
}

}  // namespace

// Looks for the first character that shows and stops there; an empty text has none and so is
// blank. Half of a surrogate pair is neither space, format nor control, so a text of emoji alone
// is not blank.
bool blankText(const QString& text) {
    for (const QChar c : text) {
        if (c.isSpace()) continue;
        // isSpace is false for characters such as the zero-width space (U+200B); their category
        // gives them away.
        const QChar::Category category = c.category();
        if (category == QChar::Other_Format || category == QChar::Other_Control) continue;
        return false;
    }
    return true;
}

QuestionRangeResult parseQuestionRange(const QString& text) {
    QuestionRangeResult result;
    // Nine digits at most keep both numbers, and the sums below, within an int, so toInt cannot
    // overflow here.
    static const QRegularExpression form(
        QStringLiteral("^\\s*([0-9]{1,9})\\s*(?:-\\s*([0-9]{1,9})\\s*)?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        result.error =
            QStringLiteral("\"%1\" is not a range of questions such as 1-100 or 101-150").arg(text);
        return result;
    }
    const int first = match.captured(1).toInt();
    // A single number is a range of one: "7" becomes 7-7.
    const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt();
    if (first < 1 || last < first) {
        result.error = QStringLiteral(
                           "\"%1\" is not a range of questions: questions count from 1, "
                           "and the range ends at or after its start")
                           .arg(text);
        return result;
    }
    // Both ends belong to the range, hence the + 1: 101-150 is 50 questions. The check above has
    // made sure that last is not before first.
    if (last - first + 1 > MaxQuestions) {
        result.error =
            QStringLiteral("questions %1-%2 are %3 questions, but a test holds at most %4")
                .arg(first)
                .arg(last)
                .arg(last - first + 1)
                .arg(MaxQuestions);
        return result;
    }
    result.range = QuestionRange{first, last};
    return result;
}

namespace {

// "--questions 1-100, --questions 101-200 and --questions 201-250"; for a bank
// of more than four tests the first two and the last, so that the line stays a
// line: "--questions 1-100, --questions 101-200, ... and --questions 901-950".
QString splitAdvice(qsizetype total) {
    const auto part = [total](qsizetype first) {
        // The last part ends at total, not at a full test: with 100 to a test and 201 questions it
        // is the lone "--questions 201".
        const qsizetype last = qMin<qsizetype>(first + MaxQuestions - 1, total);
        return last == first ? QStringLiteral("--questions %1").arg(first)
                             : QStringLiteral("--questions %1-%2").arg(first).arg(last);
    };
    // Rounded up, so that a part-filled test counts. With 100 to a test, 250 questions give 349 /
    // 100 = 3 tests, the last from 2 * 100 + 1 = 201.
    const qsizetype tests = (total + MaxQuestions - 1) / MaxQuestions;
    const qsizetype lastFirst = (tests - 1) * MaxQuestions + 1;
    if (tests > 4) {
        return part(1) + QStringLiteral(", ") + part(1 + MaxQuestions) +
               QStringLiteral(", ... and ") + part(lastFirst);
    }
    QStringList parts;
    for (qsizetype first = 1; first <= total; first += MaxQuestions) parts << part(first);
    // Needs at least two parts, or the phrase would begin with " and "; fitQuestions asks for
    // advice only when total is over MaxQuestions.
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           parts.last();
}

}  // namespace

// Gives the words that complete "its question text ...", or an empty string for a question that
// can be kept. The order matters: blankText is also true of plain blanks, so the simpler reason
// has to be tried before it.
QString blankQuestionReason(const IncomingQuestion& q) {
    if (q.blankOnceRead) return QStringLiteral("is blank once read");
    if (q.question.trimmed().isEmpty()) return QStringLiteral("is blank");
    if (blankText(q.question)) {
        return QStringLiteral("holds only characters that take no room, such as a zero-width "
                              "space");
    }
    // Catches a text whose first visible character lies past the field's width, such as a long run
    // of spaces before the words. It is converted before it is cut, since the width applies to the
    // stored form.
    if (constexpr int width = decltype(QuestionRecord::question)::Width;
        blankText(storableText(q.question).left(width))) {
        return QStringLiteral("shows nothing in the %1 characters a test keeps").arg(width);
    }
    return QString();
}

// Range positions count only the questions that can be imported: if the second of five is blank,
// 2-3 picks the third and fourth. When an error is set, the test is left with a count of 0, but
// its skipped notes stay.
void fitQuestions(const QList<IncomingQuestion>& given, ImportedTest& test,
                  const QuestionRange& range) {
    test.count = 0;
    test.data.ClearTestQuestions();
    // A question needs a text that shows something: one that is blank in the
    // file, holds only characters that take no room, or shows nothing once read
    // (markup only, or an entity that stands for nothing) is skipped, and said.
    QList<IncomingQuestion> all;
    for (const IncomingQuestion& q : given) {
        const QString why = blankQuestionReason(q);
        if (why.isEmpty()) {
            all << q;
            continue;
        }
        test.skipped << ImportNote{q.line, QStringLiteral("skipped: %1its question text %2; a "
                                                          "test question needs text")
                                               .arg(q.label, why)};
    }
    // Notes already in the list are merged with the new ones by line; a stable sort leaves those
    // of the same line in the order they were added.
    std::stable_sort(test.skipped.begin(), test.skipped.end(),
                     [](const ImportNote& a, const ImportNote& b) { return a.line < b.line; });
    if (all.isEmpty()) {
        test.error = QStringLiteral("no question could be imported");
        return;
    }
    QList<IncomingQuestion> incoming = all;
    if (range.isSet()) {
        if (range.first > all.size()) {
            test.error = QStringLiteral("--questions %1-%2 begins past the last of the %3 "
                                        "questions that can be imported")
                             .arg(range.first)
                             .arg(range.last)
                             .arg(all.size());
            return;
        }
        // The range counts from 1 and mid from 0. A range that runs past the end is cut short
        // there without an error: 240-300 of 250 questions takes the last 11.
        incoming = all.mid(range.first - 1, range.last - range.first + 1);
    }
    if (incoming.size() > MaxQuestions) {
        // A range from parseQuestionRange is never wider than MaxQuestions, so it does not lead
        // here.
        test.tooMany = int(incoming.size());
        test.error = QStringLiteral("%1 questions to import, but a test holds at most %2; import "
                                    "them as %3 tests with %4")
                         .arg(incoming.size())
                         .arg(MaxQuestions)
                         .arg((incoming.size() + MaxQuestions - 1) / MaxQuestions)
                         .arg(splitAdvice(incoming.size()));
        return;
    }
    for (const IncomingQuestion& q : incoming) {
        // Notes number a question by its place in this test, not in the bank: with the range
        // 101-150, the first one is question 1.
        const int number = ++test.count;
        QuestionRecord& r = test.data.TestQuestions(number);
        for (const QString& change : q.changes) {
            test.warnings << ImportNote{q.line,
                                        QStringLiteral("question %1: %2").arg(number).arg(change)};
        }
        fit(r.question, q.question, QStringLiteral("question text"), number, q.line, test.warnings);
        fit(r.opt1, q.options[0], QStringLiteral("option A"), number, q.line, test.warnings);
        fit(r.opt2, q.options[1], QStringLiteral("option B"), number, q.line, test.warnings);
        fit(r.opt3, q.options[2], QStringLiteral("option C"), number, q.line, test.warnings);
        fit(r.opt4, q.options[3], QStringLiteral("option D"), number, q.line, test.warnings);
        r.answer = q.answer;
        r.type = q.type;
    }
}

bool decodeUtf8(const QByteArray& bytes, QString* text, int* badLine) {
    // Stateless makes a sequence cut off at the end of the input an error, rather than a start
    // kept for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    *text = decoder.decode(bytes);
    if (!decoder.hasError()) {
        // A byte order mark still in front would otherwise become part of the first line's text.
        if (text->startsWith(QChar(0xFEFF))) text->remove(0, 1);
        return true;
    }
    // Find the line: decode one line at a time until one fails.
    int line = 1;
    // The byte 0x0A never occurs inside a longer UTF-8 sequence, so splitting there breaks no
    // valid character, and each line can be judged by itself with a fresh decoder.
    for (const QByteArray& bytesOfLine : bytes.split('\n')) {
        QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = lineDecoder.decode(bytesOfLine);  // decoding happens on conversion
        if (lineDecoder.hasError()) break;
        ++line;
    }
    *badLine = line;
    return false;
}

// Empty lines are kept, so that an entry's index plus 1 is its line number; an empty text gives
// one empty line.
QStringList importLines(const QString& text) {
    QString normal = text;
    // Pairs go first: were the lone CR replaced before them, each CR LF would become two line
    // breaks and put every later line number out.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normal.split(QLatin1Char('\n'));
}

FileResult writeImportedTest(const ImportedTest& test, const QString& path) {
    // Does not look at test.error: the caller checks writable() first, as importSplit does.
    return WriteTestAndCompanion(path, test.data, test.count);
}
