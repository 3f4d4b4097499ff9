// SPDX-License-Identifier: GPL-3.0-or-later
#include <QXmlStreamReader>
#include <QtTest>

#include "csv/Csv.h"
#include "formats/CsvImport.h"
#include "formats/FileFormats.h"
#include "formats/Gift.h"
#include "formats/ImportedTest.h"
#include "formats/MoodleXml.h"
#include "formats/PortableQuestion.h"
#include "support/FileBytes.h"
#include "testfile/TestFile.h"


namespace {

// The first imported question as "type|question|A|B|C|D|answer", trailing blanks trimmed.
QString firstRecord(const ImportedTest& test) {
    if (test.count < 1) return QStringLiteral("<none>");
    const QuestionRecord& r = test.data.TestQuestions(1);
    // All seven fields are joined, blank ones too, so a missing option shows as two bars side by
    // side: three options with A right give "M|What?|yes|no|maybe||A".
    return QStringList{r.type.trimmedText(),  r.question.trimmedText(), r.opt1.trimmedText(),
                       r.opt2.trimmedText(),  r.opt3.trimmedText(),     r.opt4.trimmedText(),
                       r.answer.trimmedText()}
        .join(QLatin1Char('|'));
}

// Gives the line numbers alone, in the order of the notes, so that a test can check where notes
// point without depending on their wording.
QList<int> lines(const QList<ImportNote>& notes) {
    QList<int> out;
    for (const ImportNote& n : notes) out << n.line;
    return out;
}

// Joins the notes as "line: message", one to a line. An empty list gives an empty string, which
// the data tables use for "nothing reported".
QString messages(const QList<ImportNote>& notes) {
    QStringList out;
    // The message is filled in last, so a text such as "%2" inside it is not taken for a place
    // marker.
    for (const ImportNote& n : notes) out << QStringLiteral("%1: %2").arg(n.line).arg(n.message);
    return out.join(QLatin1Char('\n'));
}

// A test that uses every character the GIFT export must escape, line breaks,
// commas, text in the code page beyond ASCII, blank options in between, and
// true/false both ways.
std::unique_ptr<TestProgram> roundTripTest(int* count) {
    // Questions are numbered from 1, and each set() takes the text, the options, the letter of the
    // right answer and the type. Records hold a line break as CR LF, so the texts here must too,
    // or the byte comparison after the round trip would fail.
    auto data = std::make_unique<TestProgram>();
    data->ClearTestQuestions();
    data->TestQuestions(1).set(QStringLiteral("What is the capital\r\nof France, then?"),
                               {"Paris", "Rome", "Madrid", "Berlin"}, "A", "M");
    // The type T with exactly "True" and "False" is what turns into a true/false question, written
    // with a bare TRUE or FALSE in the braces. The pair here covers both answers, A and B.
    data->TestQuestions(2).set(QStringLiteral("Is water wet?"), {"True", "False"}, "A", "T");
    data->TestQuestions(3).set(QStringLiteral("The earth is flat, isn't it?"), {"True", "False"},
                               "B", "T");
    // The text ends with a backslash and an n that must come back as those two characters, not as
    // a line break. Option D ends in a backslash, which must not swallow what the export writes
    // after it.
    data->TestQuestions(4).set(QStringLiteral("Pick: ~ = # { } : and \\ and \\n, literally"),
                               {"a{b}", "c=d", "e#f", "g~h:i\\"}, "D", "M");
    data->TestQuestions(5).set(QStringLiteral("Two options only"), {"Yes", "No"}, "B", "M");
    // Option B is blank and must keep its place, or the right answer C would point at another
    // text. The quotes are already the curly kind, because the import turns a straight quote into
    // U+201D and the bytes would then differ.
    data->TestQuestions(6).set(QString::fromUtf8("Caf\u00e9 for \u20ac5, \u201dsmart\u201d"),
                               {"x", "", "y", ""}, "C", "M");
    // An empty line separates questions in GIFT, so the one inside this text must travel escaped.
    // The options begin with what a reader could take for a weight, a matching pair, a comment and
    // a format marker.
    data->TestQuestions(7).set(QStringLiteral("Lines\r\n\r\nwith an empty one,\r\nand 50% off"),
                               {"%50 off", "->", "//", "[plain]"}, "B", "M");
    // The question and its option fill their fields exactly, 250 and 50 characters, so they must
    // pass without being cut or causing a warning. With one option given, the export still writes
    // a second, blank one.
    data->TestQuestions(8).set(QString(250, QLatin1Char('w')), {QString(50, QLatin1Char('o'))}, "A",
                               "M");
    // These texts look like GIFT markup: a format marker at the start of the question, and options
    // that open like a weight or a marker. They must come back as plain text, with the markers
    // still in them.
    data->TestQuestions(9).set(QStringLiteral("[html]Weights and markers"),
                               {"%50%half", "[html]<b>b</b>", "[x]", "50%"}, "B", "M");
    // The blank question must stay the last one. The import skips it, and the round trip compares
    // the questions before it by taking one off the count; anywhere else it would shift the
    // numbers of those that follow.
    data->TestQuestions(10).set(QString(), {"%100%", "<i>"}, "A", "M");
    *count = 10;
    return data;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot with a partner ending in
// _data runs once for each row the partner adds, and QFETCH finds a column by name and type, so a
// variable fetched in the test must match the addColumn line in both.
class FormatsTest : public QObject {
    Q_OBJECT
  private slots:
    void giftEscapeBothWays_data();
    void giftEscapeBothWays();
    void giftUnescapeReadsWhatOthersWrite_data();
    void giftUnescapeReadsWhatOthersWrite();
    void giftExportText();
    void giftRoundTripIsByteIdentical();
    void giftImportKinds_data();
    void giftImportKinds();
    void giftSpecialCharactersEscapedAndNot_data();
    void giftSpecialCharactersEscapedAndNot();
    void giftImportNamesLinesPastCommentsAndCategories();
    void moreThanHundredQuestionsAreRefused_data();
    void moreThanHundredQuestionsAreRefused();
    void textsAreMadeStorableAndCutWithWarnings();
    void portableRules_data();
    void portableRules();
    void moodleXml();
    void exportObstacles_data();
    void exportObstacles();
    void giftMarksWhatReadersWouldTakeApart_data();
    void giftMarksWhatReadersWouldTakeApart();
    void csvParsing_data();
    void csvParsing();
    void csvImportRows_data();
    void csvImportRows();
    void decodeUtf8NamesTheBadLine();
    void oneTableOfFormats();
    void formatOfAFileToImport_data();
    void formatOfAFileToImport();
};

// A row serves both directions, so its GIFT text must be exactly what the export writes. Texts
// that can only be read, not written, belong in the table for giftUnescape alone.
void FormatsTest::giftEscapeBothWays_data() {
    QTest::addColumn<QString>("text");  // as a portable question holds it (LF)
    QTest::addColumn<QString>("gift");
    QTest::newRow("plain text with commas") << "a, b; c."
                                            << "a, b; c.";
    QTest::newRow("tilde") << "a~b"
                           << "a\\~b";
    QTest::newRow("equals") << "a=b"
                            << "a\\=b";
    QTest::newRow("hash") << "a#b"
                          << "a\\#b";
    QTest::newRow("left brace") << "a{b"
                                << "a\\{b";
    QTest::newRow("right brace") << "a}b"
                                 << "a\\}b";
    QTest::newRow("colon") << "a:b"
                           << "a\\:b";
    QTest::newRow("backslash") << "a\\b"
                               << "a\\\\b";
    // Once C++ has read the literals, the text is a, backslash, n, b, and the GIFT form doubles
    // the backslash. The next row holds a real line break, which becomes a single backslash and n;
    // the two must not be mixed up.
    QTest::newRow("backslash then n") << "a\\nb"
                                      << "a\\\\nb";
    QTest::newRow("line break") << "a\nb"
                                << "a\\nb";
    // A text made up entirely of special characters shows that an escape just written is not
    // escaped again: eight characters become sixteen.
    QTest::newRow("all at once") << "::{~=#}\\\n"
                                 << "\\:\\:\\{\\~\\=\\#\\}\\\\\\n";
}

// The two directions do not meet in the same form. giftEscape starts from a portable text with LF,
// while giftUnescape gives a record's text with CR LF, so the text is converted before the second
// comparison.
void FormatsTest::giftEscapeBothWays() {
    QFETCH(QString, text);
    QFETCH(QString, gift);
    QCOMPARE(giftEscape(text), gift);
    QString record = text;
    // This works as long as no row holds a CR of its own; a CR LF in the table would turn into CR
    // CR LF.
    record.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QCOMPARE(giftUnescape(gift), record);
}

void FormatsTest::giftUnescapeReadsWhatOthersWrite_data() {
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QString>("record");
    // The literal stands for a backslash and a t, not a tab. An escape that GIFT does not define
    // stays as two characters, so that a path or a formula typed without escapes loses nothing.
    QTest::newRow("unknown escape keeps its backslash") << "a\\tb"
                                                        << "a\\tb";
    QTest::newRow("raw line break") << "a\nb"
                                    << "a\r\nb";
    // Nothing follows the backslash, so there is no pair to resolve. It is kept, and the reader
    // must not look past the end of the text.
    QTest::newRow("backslash at the end") << "a\\"
                                          << "a\\";
    // Escapes are resolved from left to right. The first two backslashes form a pair and give one,
    // and the n that follows is then an ordinary letter, so no line break appears.
    QTest::newRow("escaped backslash before n") << "\\\\n"
                                                << "\\n";
}

void FormatsTest::giftUnescapeReadsWhatOthersWrite() {
    QFETCH(QString, gift);
    QFETCH(QString, record);
    QCOMPARE(giftUnescape(gift), record);
}

// Pins the exact layout of the export, which the round trip cannot do: a change made alike in the
// writer and the reader would still pass there.
void FormatsTest::giftExportText() {
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set(QStringLiteral("2 + 2 = ?\r\nThink: twice"), {"4", "5", "", ""}, "A",
                              "M");
    data.TestQuestions(2).set(QStringLiteral("Is {this} true?"), {"True", "False"}, "B", "T");
    QList<PortableQuestion> questions;
    QString error;
    QStringList warnings;
    QVERIFY(portableQuestions(data, 2, &questions, &error, &warnings));
    // The blank options C and D are not written, the CR LF of the text becomes a backslash and n,
    // and an empty line stands between the questions but not after the last. The plus and question
    // marks need no escape.
    QCOMPARE(QString::fromUtf8(giftExport(questions)),
             QStringLiteral("::Question 1::[plain]2 + 2 \\= ?\\nThink\\: twice{\n"
                            "=4\n"
                            "~5\n"
                            "}\n"
                            "\n"
                            "::Question 2::[plain]Is \\{this\\} true?{FALSE}\n"));
}

// Sends a test through portable questions and GIFT text and back, then compares the bytes of the
// two test files. That covers fields the tests do not name one by one, and is stricter than
// comparing trimmed texts.
void FormatsTest::giftRoundTripIsByteIdentical() {
    int count = 0;
    const auto original = roundTripTest(&count);
    QList<PortableQuestion> questions;
    QString error;
    QStringList warnings;
    QVERIFY(portableQuestions(*original, count, &questions, &error, &warnings));
    QVERIFY(warnings.isEmpty());

    const QByteArray gift = giftExport(questions);
    const ImportedTest back = giftImport(QString::fromUtf8(gift));
    // The last question, whose text is blank, travels, but an import skips it:
    // a test question needs text.
    QCOMPARE(back.skipped.size(), 1);
    // The size was compared just before, and a failing QCOMPARE leaves the test, so first() is not
    // reached with an empty list.
    QCOMPARE(back.skipped.first().message,
             QStringLiteral("skipped: its question text is blank; a test question needs text"));
    QVERIFY2(back.warnings.isEmpty(), qPrintable(messages(back.warnings)));
    QCOMPARE(back.count, count - 1);
    // Leaving out the tenth question on the original's side gives both files the same nine
    // questions.
    QCOMPARE(testFileBytes(back.data, back.count), testFileBytes(*original, count - 1));
}

void FormatsTest::giftImportKinds_data() {
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QString>("record");   // of the first question, or <none>
    QTest::addColumn<QString>("skipped");  // the reason given, or empty
    QTest::addColumn<bool>("warned");

    // The right answer is a letter taken from the position of the answer marked "=". The option
    // not given stays blank, which leaves the two bars before the A.
    QTest::newRow("multiple choice") << "What?{=yes ~no ~maybe}"
                                     << "M|What?|yes|no|maybe||A"
                                     << "" << false;
    // The right answer is the fourth one, so its letter is D; the order of the options is kept and
    // the right one is not moved to the front.
    QTest::newRow("right answer last, four options") << "Q{~a ~b ~c =d}"
                                                     << "M|Q|a|b|c|d|D"
                                                     << "" << false;
    // Line breaks and blanks around the answers are layout and do not get into the texts. The
    // title is read past, as a test question has no field for it.
    QTest::newRow("title and layout over lines") << "::Title::\nQ text {\n  =yes\n  ~no\n}"
                                                 << "M|Q text|yes|no|||A"
                                                 << "" << false;
    QTest::newRow("format marker dropped") << "::T::[html]Q{=a ~b}"
                                           << "M|Q|a|b|||A"
                                           << "" << false;
    // GIFT gives no option texts for true/false, so the import fills in "True" and "False" and
    // makes T the answer A and F the answer B.
    QTest::newRow("{T}") << "Sky blue?{T}"
                         << "T|Sky blue?|True|False|||A"
                         << "" << false;
    QTest::newRow("{TRUE}") << "Sky blue?{TRUE}"
                            << "T|Sky blue?|True|False|||A"
                            << "" << false;
    QTest::newRow("{F}") << "Sky green?{F}"
                         << "T|Sky green?|True|False|||B"
                         << "" << false;
    QTest::newRow("{FALSE}") << "Sky green?{FALSE}"
                             << "T|Sky green?|True|False|||B"
                             << "" << false;
    QTest::newRow("{false} in lower case is a short answer, as the platform reads it")
        << "Sky green?{false}"
        << "<none>"
        << "skipped: {false} is a short-answer question with the answer \"false\"; true/false "
           "is written T, TRUE, F or FALSE in capitals"
        << false;
    // Feedback does not stop the import, but a test has no place for it, so the question is kept
    // and a warning tells of the loss. The same holds for multiple choice in the next row.
    QTest::newRow("true/false with feedback") << "Sky blue?{TRUE#No!#Yes.}"
                                              << "T|Sky blue?|True|False|||A"
                                              << "" << true;
    QTest::newRow("multiple choice with feedback") << "Q{=a#right ~b#wrong}"
                                                   << "M|Q|a|b|||A"
                                                   << "" << true;

    QTest::newRow("short answer") << "Capital of France?{=Paris}"
                                  << "<none>"
                                  << "skipped: it is a short-answer question" << false;
    // Two right answers make this a short answer because no wrong one stands beside them. Further
    // down, "{=a =b ~c}" has a wrong one, so it is read as multiple choice and refused for its two
    // right answers.
    QTest::newRow("short answer with two right answers")
        << "Capital?{=Paris =paris}"
        << "<none>"
        << "skipped: it is a short-answer question" << false;
    QTest::newRow("essay") << "Tell us.{}"
                           << "<none>"
                           << "skipped: it is an essay question" << false;
    QTest::newRow("numerical") << "2+2?{#4:0}"
                               << "<none>"
                               << "skipped: it is a numerical question" << false;
    QTest::newRow("matching") << "Match{=a -> 1 =b -> 2}"
                              << "<none>"
                              << "skipped: it is a matching question" << false;
    QTest::newRow("two right answers")
        << "Q{=a =b ~c}"
        << "<none>"
        << "skipped: 2 answers are marked right; a test question has one" << false;
    QTest::newRow("no right answer")
        << "Q{~a ~b}"
        << "<none>"
        << "skipped: none of its answers is marked right with \"=\"" << false;
    QTest::newRow("five options") << "Q{=a ~b ~c ~d ~e}"
                                  << "<none>"
                                  << "skipped: it has 5 options; a test question has at most four"
                                  << false;
    // None of these answers is marked with "=", yet the reason given is the weights. Weights are
    // therefore looked for before a missing right answer, which would be a misleading reason here.
    QTest::newRow("weights") << "Q{~%50%a ~%50%b ~%-100%c}"
                             << "<none>"
                             << "skipped: its answers carry weights (%n%)" << false;
    // Text after the braces: the platform puts a blank where they stood.
    QTest::newRow("missing word") << "Mary had {=a ~two} little lamb."
                                  << "M|Mary had _____ little lamb.|a|two|||A" << "" << false;
    QTest::newRow("missing word, the platform's sample")
        << "Grant is {~buried =entombed ~living} in Grant's tomb."
        << "M|Grant is _____ in Grant's tomb.|buried|entombed|living||B" << "" << false;
    // Text after the braces does not change the kind of question: it stays true/false, with the
    // five underscores where the braces stood.
    QTest::newRow("true/false with text after its braces")
        << "::Q::The sun {F} rises in the west."
        << "T|The sun _____ rises in the west.|True|False|||B" << "" << false;
    // Blanks alone after the braces must not add underscores, or a stray blank at the end of a
    // line would change the question.
    QTest::newRow("only a blank after the braces is no missing word")
        << "Sun rises in the east? {T}   "
        << "T|Sun rises in the east?|True|False|||A" << "" << false;
    QTest::newRow("description") << "Just some text."
                                 << "<none>"
                                 << "skipped: it has no answers in braces (a description, not a "
                                    "question)"
                                 << false;
    QTest::newRow("answers not closed") << "Q{=a ~b"
                                        << "<none>"
                                        << "skipped: its answers are not closed by \"}\"" << false;
    QTest::newRow("title not closed") << "::Title Q{T}"
                                      << "<none>"
                                      << "skipped: its title is not closed by \"::\"" << false;
    // A question needs a text that shows something.
    const QString blank =
        QStringLiteral("skipped: its question text is blank; a test question needs text");
    QTest::newRow("no question text") << "{T}" << "<none>" << blank << false;
    QTest::newRow("a title and no question text") << "::Title::{T}" << "<none>" << blank << false;
    QTest::newRow("blanks and an escaped line break for text") << "  \\n {=a ~b}"
                                                               << "<none>" << blank << false;
    // Each escaped line break becomes CR LF, two characters, so 130 of them make 260. The visible
    // "Q?" then lies past the 250 characters that are kept, and what is left would show nothing.
    QTest::newRow("text only past what a test holds")
        << QString("\\n").repeated(130) + "Q?{T}" << "<none>"
        << "skipped: its question text shows nothing in the 250 characters a test keeps; a "
           "test question needs text"
        << false;
    // A zero-width space and a soft hyphen are not blanks that trimming takes away, so this case
    // has its own reason instead of the one for blank text.
    QTest::newRow("a zero-width space for text")
        << QString::fromUtf8("\u200b\u00ad{=a ~b}") << "<none>"
        << "skipped: its question text holds only characters that take no room, such as a "
           "zero-width space; a test question needs text"
        << false;
}

void FormatsTest::giftImportKinds() {
    QFETCH(QString, gift);
    QFETCH(QString, record);
    QFETCH(QString, skipped);
    QFETCH(bool, warned);
    const ImportedTest test = giftImport(gift);
    QCOMPARE(firstRecord(test), record);
    // An empty string stands for "nothing skipped", so one column can hold both outcomes. Only the
    // first note is compared, as each row holds a single question.
    QCOMPARE(test.skipped.isEmpty() ? QString() : test.skipped.first().message, skipped);
    QCOMPARE(!test.warnings.isEmpty(), warned);
    if (!skipped.isEmpty()) QCOMPARE(test.skipped.first().line, 1);
}

void FormatsTest::giftSpecialCharactersEscapedAndNot_data() {
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QString>("record");  // of the one question, or <none> when skipped
    QTest::newRow("~ escaped in an answer") << "Q{=x\\~y ~z}"
                                            << "M|Q|x~y|z|||A";
    // The bare tilde ends the first answer, so "x~y" and "z" turn into three options: x, y and z.
    QTest::newRow("~ bare in an answer starts another") << "Q{=x~y ~z}"
                                                        << "M|Q|x|y|z||A";
    QTest::newRow("~ bare in the question") << "A~B?{=x ~y}"
                                            << "M|A~B?|x|y|||A";
    QTest::newRow("= escaped in an answer") << "Q{=1\\=1 ~2}"
                                            << "M|Q|1=1|2|||A";
    // The second "=" starts a new answer, so the braces hold "1" twice as right and "2" as wrong.
    // With two right answers the question is skipped.
    QTest::newRow("= bare in an answer makes two right") << "Q{=1=1 ~2}"
                                                         << "<none>";
    QTest::newRow("# escaped in an answer") << "Q{=C\\# ~Java}"
                                            << "M|Q|C#|Java|||A";
    // What follows the "#" is taken as feedback, so the option is cut down to "C". The question is
    // still imported.
    QTest::newRow("# bare in an answer begins feedback") << "Q{=C# ~Java}"
                                                         << "M|Q|C|Java|||A";
    QTest::newRow("{ escaped in the question") << "Set \\{1\\}?{T}"
                                               << "T|Set {1}?|True|False|||A";
    // The first brace opens the answers, so "1" is read as the answers and the real ones after it
    // no longer count as such.
    QTest::newRow("{ bare in the question opens the answers") << "Set {1}?{T}"
                                                              << "<none>";
    QTest::newRow("} escaped in an answer") << "Q{=a\\}b ~c}"
                                            << "M|Q|a}b|c|||A";
    // The answers end at the first closing brace, which leaves "=a" alone inside them and no wrong
    // answer to choose from.
    QTest::newRow("} bare in an answer closes the answers") << "Q{=a}b ~c}"
                                                            << "<none>";
    QTest::newRow(": escaped in the question") << "Ratio 1\\:2?{F}"
                                               << "T|Ratio 1:2?|True|False|||B";
    // A single colon has no meaning in a question text; it takes two of them to mark a title. The
    // export escapes it all the same.
    QTest::newRow(": bare in the question") << "Ratio 1:2?{F}"
                                            << "T|Ratio 1:2?|True|False|||B";
    QTest::newRow(": escaped in a title") << "::A\\:B::Q{T}"
                                          << "T|Q|True|False|||A";
    QTest::newRow("\\ escaped") << "C\\:\\\\dir?{T}"
                                << "T|C:\\dir?|True|False|||A";
}

void FormatsTest::giftSpecialCharactersEscapedAndNot() {
    QFETCH(QString, gift);
    QFETCH(QString, record);
    const ImportedTest test = giftImport(gift);
    QCOMPARE(firstRecord(test), record);
    // Imported or skipped, the text must count as exactly one question: a bare special character
    // must not split it in two or make it vanish without a note.
    QCOMPARE(test.count + test.skipped.size(), 1);
}

void FormatsTest::giftImportNamesLinesPastCommentsAndCategories() {
    // The number at the end of each row is the line it makes in the text, counted from 1. Adding
    // or removing a row shifts the numbers compared below.
    const QString gift = QStringLiteral(
        "// question: 0  name: Switch category\n"  // 1
        "$CATEGORY: $course$/top/Default\n"        // 2
        "\n"                                       // 3
        "// an essay\n"                            // 4
        "::E1::Write.{}\n"                         // 5
        "\n"                                       // 6
        "\n"                                       // 7
        "::Q1::Is it?\n"                           // 8
        "// a comment inside a question\n"         // 9
        "{TRUE}\n"                                 // 10
        "\n"                                       // 11
        "Pick{=a ~b ~c ~d ~e}\n"                   // 12
        "\r\n"                                     // 13
        "Which?{\r\n"                              // 14
        "=x\r\n"                                   // 15
        "~y}\r\n");                                // 16
    const ImportedTest test = giftImport(gift);
    QCOMPARE(lines(test.skipped), (QList<int>{5, 12}));
    QCOMPARE(test.count, 2);
    QCOMPARE(test.data.TestQuestions(1).question.trimmedText(), QStringLiteral("Is it?"));
    QCOMPARE(test.data.TestQuestions(2).question.trimmedText(), QStringLiteral("Which?"));
    QCOMPARE(test.data.TestQuestions(2).opt2.trimmedText(), QStringLiteral("y"));
}

void FormatsTest::moreThanHundredQuestionsAreRefused_data() {
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("writable");
    QTest::newRow("100") << 100 << true;
    QTest::newRow("101") << 101 << false;
    // A file can be read without fault and still give nothing to write, so a test without
    // questions must not count as writable.
    QTest::newRow("none importable") << 0 << false;
}

void FormatsTest::moreThanHundredQuestionsAreRefused() {
    QFETCH(int, questions);
    QFETCH(bool, writable);
    // Both texts open with one entry that cannot be imported. It must not count towards the limit:
    // with 100 questions the file holds 101 entries and is still accepted.
    QString gift = QStringLiteral("Skipped essay{}\n\n");
    QString csv = QStringLiteral("too,few,fields\n");
    for (int i = 1; i <= questions; ++i) {
        gift += QStringLiteral("Q%1{T}\n\n").arg(i);
        csv += QStringLiteral("Q%1,a,b,c,d,A,M\n").arg(i);
    }
    // The same checks run on both readers, so the limit and the wording of its error must be the
    // same for GIFT and CSV.
    for (const ImportedTest& test : {giftImport(gift), csvImport(csv)}) {
        QCOMPARE(test.writable(), writable);
        // A test that is refused reports no questions at all rather than the first hundred, so a
        // caller cannot write a part of it by mistake.
        QCOMPARE(test.count, writable ? questions : 0);
        QCOMPARE(test.skipped.size(), 1);
        // The text compared here is worked out for 101 questions, where the second part is the
        // single number 101. A row with more questions would need a text of its own.
        if (questions > MaxQuestions) {
            QCOMPARE(test.error,
                     QStringLiteral("101 questions to import, but a test holds at most 100; "
                                    "import them as 2 tests with --questions 1-100 and "
                                    "--questions 101"));
        }
    }
}

void FormatsTest::textsAreMadeStorableAndCutWithWarnings() {
    // Both texts are longer than their fields, 300 characters against 250 and 63 against 50, so
    // both must be cut, each with a warning of its own.
    const QString longQuestion = QString(300, QLatin1Char('q'));
    const QString longOption = QString(63, QLatin1Char('o'));
    const QString gift =
        QStringLiteral("Fine?{T}\n\n%1{=%2 ~\"b\" ~\u65e5\u672c}\n").arg(longQuestion, longOption);
    const ImportedTest test = giftImport(gift);
    QCOMPARE(test.count, 2);
    const QuestionRecord& r = test.data.TestQuestions(2);
    QCOMPARE(r.question.text(), longQuestion.left(250));
    QCOMPARE(r.opt1.text(), longOption.left(50));
    // A straight quote is stored as the curly U+201D. This happens silently: the full list of
    // warnings below has no entry for option B.
    QCOMPARE(r.opt2.trimmedText(), QString::fromUtf8("\u201db\u201d"));
    // Each character that the code page lacks becomes one question mark, so the text keeps its
    // length.
    QCOMPARE(r.opt3.trimmedText(), QStringLiteral("??"));
    // The whole list is compared, so the order matters too: the question text first, then the
    // options by letter. The sound first question adds nothing.
    QCOMPARE(messages(test.warnings),
             QStringLiteral("3: question 2: the question text has 300 characters; cut to 250\n"
                            "3: question 2: the option A has 63 characters; cut to 50\n"
                            "3: question 2: the option C holds \"\u65e5\", \"\u672c\", which "
                            "windows-1252 cannot hold; they became \"?\""));
}

// In the "MC" form the number is the zero-based place of the right option, so the answer C shows
// as 2. The options follow it, blank ones as empty places between bars.
void FormatsTest::portableRules_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("portable");  // "TF true", "MC right|opt|opt...", or "error: ..."
    QTest::addColumn<bool>("warned");
    QTest::newRow("true/false, true") << QStringList{"True", "False"} << "A"
                                      << "T"
                                      << "TF true" << false;
    QTest::newRow("true/false, false") << QStringList{"True", "False"} << "B"
                                       << "T"
                                       << "TF false" << false;
    // The record's type alone does not make a true/false question. The portable form of one has no
    // option texts, so "Yes" and "No" would be lost; it therefore travels as multiple choice.
    QTest::newRow("true/false with other texts stays two options")
        << QStringList{"Yes", "No"} << "B"
        << "T"
        << "MC 1|Yes|No" << false;
    QTest::newRow("true/false in lower case stays two options")
        << QStringList{"true", "false"} << "A"
        << "T"
        << "MC 0|true|false" << false;
    // A question of type T has just two answers to choose from, so the error lists A and B where
    // the one for type M lists A to D.
    QTest::newRow("true/false answer C")
        << QStringList{"True", "False"} << "C"
        << "T"
        << "error: question 1: answer \"C\" is not one of A, B" << false;
    QTest::newRow("four options") << QStringList{"a", "b", "c", "d"} << "C"
                                  << "M"
                                  << "MC 2|a|b|c|d" << false;
    QTest::newRow("blank options at the end are left out") << QStringList{"a", "b", "", ""} << "A"
                                                           << "M"
                                                           << "MC 0|a|b" << false;
    // Option D is dropped as blank at the end, but B must stay: without it c would move to place
    // 1, and the right answer 2 would point past the end.
    QTest::newRow("a blank option in between keeps its place")
        << QStringList{"a", "", "c", ""} << "C"
        << "M"
        << "MC 2|a||c" << false;
    // The second, blank option is added to reach two, which shows as the bar at the end of "MC
    // 0|a|".
    QTest::newRow("at least two options") << QStringList{"a"} << "A"
                                          << "M"
                                          << "MC 0|a|" << false;
    // The right answer D lies past the last option with text. The list is filled with blanks up to
    // it, so that place 3 exists; what a blank right answer means for a platform is left to the
    // obstacle checks.
    QTest::newRow("options up to the right one") << QStringList{"a", "b"} << "D"
                                                 << "M"
                                                 << "MC 3|a|b||" << false;
    QTest::newRow("other type as multiple choice, warned") << QStringList{"a", "b", "c", "d"} << "B"
                                                           << "X"
                                                           << "MC 1|a|b|c|d" << true;
    QTest::newRow("answer E") << QStringList{"a", "b"} << "E"
                              << "M"
                              << "error: question 1: answer \"E\" is not one of A, B, C, D"
                              << false;
    QTest::newRow("answer blank") << QStringList{"a", "b"} << ""
                                  << "M"
                                  << "error: question 1: answer \"\" is not one of A, B, C, D"
                                  << false;
}

// Turns the outcome into one string so that a single column can describe a true/false question, a
// list of options or an error.
void FormatsTest::portableRules() {
    QFETCH(QStringList, options);
    QFETCH(QString, answer);
    QFETCH(QString, type);
    QFETCH(QString, portable);
    QFETCH(bool, warned);
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set(QStringLiteral("Q"), options, answer, type);
    QList<PortableQuestion> out;
    QString error;
    QStringList warnings;
    QString got;
    // On failure the error text is the result, and the list of questions is not looked at.
    if (!::portableQuestions(data, 1, &out, &error, &warnings)) {
        got = QStringLiteral("error: ") + error;
    } else if (out.first().kind == PortableQuestion::TrueFalse) {
        got = out.first().truth ? QStringLiteral("TF true") : QStringLiteral("TF false");
    } else {
        got = QStringLiteral("MC %1|").arg(out.first().right) +
              out.first().options.join(QLatin1Char('|'));
    }
    QCOMPARE(got, portable);
    QCOMPARE(!warnings.isEmpty(), warned);
}

void FormatsTest::moodleXml() {
    TestProgram data;
    data.ClearTestQuestions();
    // The text holds the characters that XML must escape, a line break and a control character
    // that XML cannot hold. The last is dropped in the output, which gives "Say so." below. The
    // letter s is no hex digit, so the escape ends before it.
    data.TestQuestions(1).set(QStringLiteral("Is 3 < 5 && 5 > 3?\r\nSay \x01so."),
                              {"Yes", "", "No", ""}, "A", "M");
    data.TestQuestions(2).set(QStringLiteral("Water is wet."), {"True", "False"}, "A", "T");
    data.TestQuestions(3).set(QStringLiteral("Fire is cold."), {"True", "False"}, "B", "T");
    QList<PortableQuestion> questions;
    QString error;
    QStringList warnings;
    QVERIFY(portableQuestions(data, 3, &questions, &error, &warnings));
    const QByteArray xml = moodleXmlExport(questions);
    QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // Each question as "type|text|fraction:answer|...".
    QStringList found;
    // The output is read back with an XML parser instead of being compared as text, so layout and
    // the way characters are escaped may change without breaking the test.
    QXmlStreamReader reader(xml);
    QString fraction;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) continue;
        const QStringView name = reader.name();
        if (name == QLatin1String("question")) {
            found << reader.attributes().value(QLatin1String("type")).toString();
        } else if (name == QLatin1String("name")) {
            // The name of a question has a text element of its own. Without this skip it would be
            // picked up below and stand in front of the question text.
            reader.skipCurrentElement();
        } else if (name == QLatin1String("questiontext")) {
            QCOMPARE(reader.attributes().value(QLatin1String("format")),
                     QLatin1String("plain_text"));
        } else if (name == QLatin1String("answer")) {
            // The fraction belongs to the answer element, but the text comes in an element inside
            // it, so the fraction waits here until that text is read.
            fraction = reader.attributes().value(QLatin1String("fraction")).toString() + ':';
        } else if (name == QLatin1String("text")) {
            // Serves both question texts and answers: for a question text the fraction is empty,
            // so only the text is added. It relies on a question element having come first, since
            // last() needs an entry in the list.
            found.last() += QLatin1Char('|') + fraction + reader.readElementText();
            // Without this the text of the next question would carry the fraction of the last
            // answer before it.
            fraction.clear();
        }
    }
    // The loop also ends when the parser meets an error, so this check is what tells a complete
    // document from a broken one.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    // Every option keeps its place and letter, the blank one too; the command
    // leaves such a question out, as the platform would drop the blank option.
    QVERIFY(moodleXmlObstacle(questions.at(0)).startsWith(QStringLiteral("option B is blank")));
    QCOMPARE(moodleXmlObstacle(questions.at(1)), QString());
    // For true/false both answers are written, true first, and only the fractions trade places:
    // "100:true|0:false" for A and "0:true|100:false" for B.
    QCOMPARE(found, (QStringList{"multichoice|Is 3 < 5 && 5 > 3?\nSay so.|100:Yes|0:|0:No",
                                 "truefalse|Water is wet.|100:true|0:false",
                                 "truefalse|Fire is cold.|0:true|100:false"}));
}

// A row describes one question and the reason each format gives for leaving it out. The two differ
// for characters and agree for blank options, which is why several rows use the same text twice.
void FormatsTest::exportObstacles_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("gift");  // the reason giftObstacle gives; empty: it travels
    QTest::addColumn<QString>("xml");   // the reason moodleXmlObstacle gives

    const QString shiftB = QStringLiteral(
        "option B is blank, and a platform drops a blank option, so the options after it "
        "would change letters; fill it or remove it");
    const QString one = QStringLiteral("only one option has text, and a platform needs two");
    QTest::newRow("four options") << "Q" << QStringList{"a", "b", "c", "d"} << "D"
                                  << "M"
                                  << ""
                                  << "";
    QTest::newRow("blank options after the right one are not exported")
        << "Q" << QStringList{"a", "b"} << "B"
        << "M"
        << ""
        << "";
    QTest::newRow("blank option in between") << "Q" << QStringList{"a", "", "c"} << "A"
                                             << "M" << shiftB << shiftB;
    // An option counts as blank by what it shows, not by its length, so tabs, line breaks and, in
    // the next row, a no-break space are blank as well.
    QTest::newRow("option of blanks, tab and line break in between")
        << "Q" << QStringList{"a", " \t\r\n ", "c"} << "C"
        << "M" << shiftB << shiftB;
    QTest::newRow("option of a no-break space in between")
        << "Q" << QStringList{"a", QString(QChar(0xA0)), "c"} << "C"
        << "M" << shiftB << shiftB;
    const QString blankRightD = QStringLiteral(
        "the right answer, option D, is blank, and a platform drops a blank option, so nothing "
        "would be right");
    QTest::newRow("blank right option") << "Q" << QStringList{"a", "b", "c"} << "D"
                                        << "M" << blankRightD << blankRightD;
    // Only option A has text here, so the reason about a single option would fit as well. The
    // blank right answer is named first.
    QTest::newRow("blank right option before blank ones") << "Q" << QStringList{"a"} << "D"
                                                          << "M" << blankRightD << blankRightD;
    QTest::newRow("one option") << "Q" << QStringList{"a"} << "A"
                                << "M" << one << one;
    // The blank option A stands before a filled one, so the reason about changed letters would fit
    // too. Having a single option is named first, as removing the blank one would not help.
    QTest::newRow("one option, the second") << "Q" << QStringList{"", "b"} << "B"
                                            << "M" << one << one;
    QTest::newRow("true/false with other texts, one blank") << "Q" << QStringList{"Yes", ""} << "A"
                                                            << "T" << one << one;
    QTest::newRow("true/false") << "Q" << QStringList{"True", "False"} << "B"
                                << "T"
                                << ""
                                << "";
    // Blank question text does not stop an export. It is our own import that refuses it, as the
    // round trip shows.
    QTest::newRow("blank question text travels") << "" << QStringList{"a", "b"} << "A"
                                                 << "M"
                                                 << ""
                                                 << "";
    QTest::newRow("stand-in in the question")
        << "a &&123; b" << QStringList{"a", "b"} << "A"
        << "M"
        << "the question holds \"&&123;\", which GIFT readers turn into another character"
        << "";
    // Two ampersands and three digits are enough, with or without a semicolon. In "x&&0101" the
    // match takes 010 and leaves the last 1, so the reason quotes "&&010".
    QTest::newRow("stand-in of a line break, no semicolon")
        << "Q" << QStringList{"a", "b", "x&&0101"} << "A"
        << "M"
        << "option C holds \"&&010\", which GIFT readers turn into another character"
        << "";
    QTest::newRow("escaped backslash stand-in") << "Q" << QStringList{"&&092;", "b"} << "A"
                                                << "M"
                                                << "option A holds \"&&092;\", which GIFT "
                                                   "readers turn into another character"
                                                << "";
    // Each of these misses the pattern by a little: one ampersand instead of two, or fewer than
    // three digits after them.
    QTest::newRow("near stand-ins travel") << "&058; &&59; &&12;" << QStringList{"&&", "&&0"} << "A"
                                           << "M"
                                           << ""
                                           << "";
    QTest::newRow("control character in the question")
        << "bell \x07" << QStringList{"a", "b"} << "A"
        << "M"
        << ""
        << "the question holds the character U+0007, which XML cannot hold";
    QTest::newRow("control character in an option")
        << "Q" << QStringList{"a", "\x1b[0m"} << "A"
        << "M"
        << ""
        << "option B holds the character U+001B, which XML cannot hold";
    // Tab, CR and LF are the control characters that XML 1.0 allows, so neither format has a
    // reason to refuse them.
    QTest::newRow("tab and line break travel")
        << "a\tb\r\nc" << QStringList{"a\tb", "c\r\nd"} << "A"
        << "M"
        << ""
        << "";
    // The control character would stop the XML export and "&&058;" the GIFT export, but both name
    // the blank option. A question gets one reason, and the blank options are checked before the
    // characters.
    QTest::newRow("a blank option comes first")
        << "bell \x07 and &&058;" << QStringList{"a", "", "c"} << "A"
        << "M" << shiftB << shiftB;
}

void FormatsTest::exportObstacles() {
    QFETCH(QString, question);
    QFETCH(QStringList, options);
    QFETCH(QString, answer);
    QFETCH(QString, type);
    QFETCH(QString, gift);
    QFETCH(QString, xml);
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set(question, options, answer, type);
    QList<PortableQuestion> questions;
    QString error;
    QStringList warnings;
    // The conversion must succeed for every row. A question that a format cannot carry is still a
    // valid portable question, and the reason comes from the obstacle functions.
    QVERIFY2(portableQuestions(data, 1, &questions, &error, &warnings), qPrintable(error));
    QCOMPARE(giftObstacle(questions.first()), gift);
    QCOMPARE(moodleXmlObstacle(questions.first()), xml);

    QStringList leftOut;
    // The obstacle function is passed in, so the same filter can serve either format. It keeps a
    // question whose reason is empty, and otherwise notes the question's number and the reason in
    // leftOut.
    const QList<PortableQuestion> kept = exportableQuestions(questions, giftObstacle, &leftOut);
    QCOMPARE(kept.size(), gift.isEmpty() ? 1 : 0);
    QCOMPARE(leftOut, gift.isEmpty()
                          ? QStringList()
                          : QStringList{QStringLiteral("question 1: left out: ") + gift});
}

void FormatsTest::giftMarksWhatReadersWouldTakeApart_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("gift");
    QTest::newRow("plain options")
        << "Q" << QStringList{"a", "b c"} << "::Question 1::[plain]Q{\n=a\n~b c\n}\n";
    // A percent sign at the start would be read as a weight, so "[plain]" goes in front of it. A
    // blank before the sign does not protect the text, which is why " %-5%x" is marked too, with
    // its blank kept.
    QTest::newRow("weights are marked as text")
        << "Q" << QStringList{"%50%", "%50% half", " %-5%x"}
        << "::Question 1::[plain]Q{\n=[plain]%50%\n~[plain]%50% half\n~[plain] %-5%x\n}\n";
    // An opening bracket at the start is enough to get the marker, whatever the word in it. The
    // reader takes off one marker, so the option "[plain]" is written twice over and comes back
    // whole.
    QTest::newRow("format markers are marked as text")
        << "[html]<b>Q</b>" << QStringList{"[html]<b>a</b>", "[plain]", "[HTML]", "[x] y"}
        << "::Question 1::[plain][html]<b>Q</b>{\n=[plain][html]<b>a</b>\n~[plain][plain]\n"
           "~[plain][HTML]\n~[plain][x] y\n}\n";
    QTest::newRow("a percent sign inside is no weight")
        << "Q" << QStringList{"50%", "a % b %"} << "::Question 1::[plain]Q{\n=50%\n~a % b %\n}\n";
    // With no question text there is no "[plain]" before the braces, so the answers carry their
    // own, even "a", which needs none in the first row.
    QTest::newRow("a blank question marks every answer")
        << "" << QStringList{"a", "%b"} << "::Question 1::{\n=[plain]a\n~[plain]%b\n}\n";
}

void FormatsTest::giftMarksWhatReadersWouldTakeApart() {
    QFETCH(QString, question);
    QFETCH(QStringList, options);
    QFETCH(QString, gift);
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set(question, options, "A", "M");
    QList<PortableQuestion> questions;
    QString error;
    QStringList warnings;
    QVERIFY(portableQuestions(data, 1, &questions, &error, &warnings));
    QCOMPARE(QString::fromUtf8(giftExport(questions)), gift);

    // Our own reader takes the markers off again; a question without text it
    // skips, as a test question needs text.
    const ImportedTest back = giftImport(gift);
    if (question.isEmpty()) {
        QCOMPARE(messages(back.skipped),
                 QStringLiteral("1: skipped: its question text is blank; a test question needs "
                                "text"));
        QCOMPARE(back.count, 0);
        return;
    }
    QVERIFY2(back.skipped.isEmpty(), qPrintable(messages(back.skipped)));
    // Comparing the bytes shows that no marker stays behind in an option and that the leading
    // blank of " %-5%x" survives.
    QCOMPARE(testFileBytes(back.data, back.count), testFileBytes(data, 1));
}

void FormatsTest::csvParsing_data() {
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QStringList>("rows");  // "line: field|field|..."
    QTest::newRow("plain") << "a,b,c\nd,e,f\n" << QStringList{"1: a|b|c", "2: d|e|f"};
    QTest::newRow("no line end at the end") << "a,b" << QStringList{"1: a|b"};
    QTest::newRow("quoted comma and doubled quote") << "\"a, b\",\"say \"\"hi\"\"\"\r\n"
                                                    << QStringList{"1: a, b|say \"hi\""};
    QTest::newRow("line break inside quotes kept as written")
        << "\"two\nlines\",x\r\nnext,y\n"
        << QStringList{"1: two\nlines|x", "3: next|y"};
    QTest::newRow("empty lines yield no row") << "\n\na\r\n\r\nb\n" << QStringList{"3: a", "5: b"};
    QTest::newRow("empty fields") << ",,\n" << QStringList{"1: ||"};
    // An empty line gives no row, but a pair of quotes is a field, though an empty one. The result
    // is a row with one empty text.
    QTest::newRow("quoted empty field is a row") << "\"\"\n" << QStringList{"1: "};
    // An open quote takes everything up to the end of the text, commas and line ends included,
    // into one field. The row is still returned, with the fault set, so that a caller can report
    // it.
    QTest::newRow("unclosed quote") << "a\n\"b,c\n" << QStringList{"1: a", "2: b,c\n (unclosed)"};
}

void FormatsTest::csvParsing() {
    QFETCH(QString, csv);
    QFETCH(QStringList, rows);
    QStringList found;
    CsvFormat format;
    format.multilineEverywhere = true;
    for (const CsvRecord& row : csvRecords(csv.toUtf8(), format)) {
        // The last two values go in with one call, so a percent sign in a field is not taken for a
        // place marker.
        found << QStringLiteral("%1: %2%3")
                     .arg(row.line)
                     .arg(row.texts().join(QLatin1Char('|')),
                          row.fault == CsvFault::QuoteNeverClosed ? QStringLiteral(" (unclosed)")
                                                                   : QString());
    }
    QCOMPARE(found, rows);
}

void FormatsTest::csvImportRows_data() {
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("skipped");  // "line: reason" or empty
    QTest::newRow("multiple choice") << "What?,yes,no,maybe,,A,M"
                                     << "M|What?|yes|no|maybe||A"
                                     << "";
    // The heading is recognised and passed over without a note, although its answer "Answer" and
    // type "Type" would be refused in an ordinary row.
    QTest::newRow("heading row") << "Question,A,B,C,D,Answer,Type\nQ,a,b,c,d,D,M"
                                 << "M|Q|a|b|c|d|D"
                                 << "";
    // The LF inside the quotes becomes the CR LF that a record holds, and the lower-case answer
    // and type are accepted and stored as capitals.
    QTest::newRow("quoted texts with commas and line breaks")
        << "\"One, two\nthree?\",\"a, b\",c,,,b,m"
        << "M|One, two\r\nthree?|a, b|c|||B"
        << "";
    // Blank A and B together mean the usual texts, so "True" and "False" are filled in. With just
    // one of them blank it is unclear what was meant, and the row is skipped, as a later row
    // shows.
    QTest::newRow("true/false with blank options") << "Sky blue?,,,,,A,T"
                                                   << "T|Sky blue?|True|False|||A"
                                                   << "";
    QTest::newRow("true/false with its own texts") << "Sky blue?,Yes,No,,,B,t"
                                                   << "T|Sky blue?|Yes|No|||B"
                                                   << "";
    QTest::newRow("true/false with one blank option")
        << "Sky blue?,,False,,,A,T"
        << "<none>"
        << "1: skipped: option A of this true/false question is blank; give both options A and "
           "B, or neither for True and False";
    // Rows of separators and blanks, such as a spreadsheet may leave behind, are passed over
    // without a note, unlike a row that has options but no question text.
    QTest::newRow("rows of blank fields are passed over") << ",,,,,,\n  ,,,,,,\nQ,a,b,,,A,M"
                                                          << "M|Q|a|b|||A"
                                                          << "";
    QTest::newRow("six fields") << "Q,a,b,c,d,A"
                                << "<none>"
                                << "1: skipped: 6 fields; a row has 7: question, options A to D, "
                                   "answer, type";
    QTest::newRow("type X") << "Q,a,b,c,d,A,X"
                            << "<none>"
                            << "1: skipped: type \"X\" is neither M nor T";
    QTest::newRow("answer E") << "Q,a,b,c,d,E,M"
                              << "<none>"
                              << "1: skipped: answer \"E\" is not one of A, B, C, D";
    QTest::newRow("true/false answer C") << "\n\nQ,True,False,,,C,T"
                                         << "<none>"
                                         << "3: skipped: answer \"C\" is not one of A, B";
    QTest::newRow("true/false with option C") << "Q,True,False,Maybe,,A,T"
                                              << "<none>"
                                              << "1: skipped: a true/false question takes no "
                                                 "options C and D";
    QTest::newRow("right answer blank") << "Q,a,b,,,C,M"
                                        << "<none>"
                                        << "1: skipped: its right answer, option C, is blank";
    QTest::newRow("quote not closed") << "\"Q,a,b,c,d,A,M\n"
                                      << "<none>"
                                      << "1: skipped: a quoted field is not closed before the end "
                                         "of the file";
    // One bad row does not stop the others: the first is imported and the next two are each
    // reported with their own line.
    QTest::newRow("blank question text") << "Q,a,b,,,A,M\n,a,b,,,A,M\n  ,True,False,,,B,T"
                                         << "M|Q|a|b|||A"
                                         << "2: skipped: its question text is blank; a test "
                                            "question needs text\n"
                                            "3: skipped: its question text is blank; a test "
                                            "question needs text";
    QTest::newRow("question text of a zero-width space")
        << QString::fromUtf8("\"\u200b\n\u200b\",a,b,,,A,M") << "<none>"
        << "1: skipped: its question text holds only characters that take no room, such as a "
           "zero-width space; a test question needs text";
}

void FormatsTest::csvImportRows() {
    QFETCH(QString, csv);
    QFETCH(QString, record);
    QFETCH(QString, skipped);
    const ImportedTest test = ::csvImport(csv);
    QCOMPARE(firstRecord(test), record);
    QCOMPARE(messages(test.skipped), skipped);
}

void FormatsTest::decodeUtf8NamesTheBadLine() {
    QString text;
    int line = 0;
    // The three bytes at the start are the UTF-8 byte order mark. It must not reach the text,
    // where it would become part of the first field.
    QVERIFY(decodeUtf8("\xEF\xBB\xBFQ,\xC3\xA9\n", &text, &line));
    QCOMPARE(text, QString::fromUtf8("Q,\u00e9\n"));
    QVERIFY(!decodeUtf8("ok\nok\ncaf\xE9\nok\n", &text, &line));
    QCOMPARE(line, 3);
}

// The table that tsttool's options and the teacher's dialogs read.
void FormatsTest::oneTableOfFormats() {
    QStringList flags;
    for (const FileFormat& f : fileFormats()) {
        flags << f.flag;
        QVERIFY(!f.suffixes.isEmpty());
        // A format may go one way only, as CSV does, but one that can neither be read nor written
        // has no place in the table.
        QVERIFY(f.reader || f.writer);
    }
    QCOMPARE(flags, (QStringList{"gift", "moodle-xml", "aiken", "csv"}));
    // The first filter joins the suffixes of the formats that can be read and names *.txt once,
    // although GIFT and Aiken both use it. The filters follow the order of the table, so
    // reordering it changes the dialogs.
    QCOMPARE(importDialogFilters(),
             QStringLiteral("Question files (*.gift *.txt *.xml *.csv);;GIFT (*.gift *.txt);;"
                            "Moodle XML (*.xml);;Aiken (*.txt);;CSV (*.csv);;All files (*)"));
    // CSV is missing here because it has no writer; the filters for export are built from the
    // formats that have one.
    QCOMPARE(exportDialogFilters(), (QStringList{"GIFT (*.gift *.txt)", "Moodle XML (*.xml)",
                                                 "Aiken (*.txt)"}));
    QCOMPARE(fileFormat(ImportFormat::Csv).writer.has_value(), false);
    QCOMPARE(fileFormat(ExportFormat::Aiken).reader, std::optional(ImportFormat::Aiken));
}

void FormatsTest::formatOfAFileToImport_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");  // -1: none
    QTest::newRow("gift") << "/q/bank.gift" << int(ImportFormat::Gift);
    QTest::newRow("upper-case suffix") << "BANK.XML" << int(ImportFormat::MoodleXml);
    QTest::newRow("csv") << "rows.csv" << int(ImportFormat::Csv);
    // Two formats share this suffix, so the name alone cannot decide and no format is returned.
    // The caller has to find out some other way.
    QTest::newRow("txt is GIFT or Aiken") << "bank.txt" << -1;
    QTest::newRow("no suffix") << "bank" << -1;
    QTest::newRow("a test file") << "math.tst" << -1;
}

void FormatsTest::formatOfAFileToImport() {
    QFETCH(QString, path);
    QFETCH(int, format);
    const std::optional<ImportFormat> found = importFormatForFile(path);
    // An optional without a value is turned into -1, which no format uses, so one int column
    // covers both outcomes.
    QCOMPARE(found ? int(*found) : -1, format);
}

// Supplies the main function that runs the slots. The class is declared in a source file, not a
// header, so the output of moc has to be included after it.
QTEST_MAIN(FormatsTest)
#include "tst_formats.moc"
