// SPDX-License-Identifier: GPL-3.0-or-later
// Exports tests full of awkward texts with the built tsttool and reads the result
// with readers that are not ours: gift-pegjs, an independent GIFT parser, under
// node; and for Moodle XML, the element names and values that the platform's
// XML question format documents. Each must find the credit the test gives (the
// right option full, every other none) and the texts as the test holds them.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "formats/Gift.h"
#include "formats/MoodleXml.h"
#include "formats/PortableQuestion.h"
#include "support/FileBytes.h"
#include "support/ProgramRun.h"
#include "testfile/TestFile.h"

namespace {

// Exports awkward texts and reads the result back with gift-pegjs for GIFT and with a strict
// reader written here for Moodle XML. What must come back is worked out by expectedFor() from the
// question's own texts; expectedJson() hands it to the node script, while readMoodleXml() compares
// it directly. Both readers return an empty string when all matches and a description of the
// problem otherwise, so the tests only check for emptiness. A question that a format cannot carry
// must be named in a warning, and is then taken out of the expected list.
const QString kReaderDir = QStringLiteral(GIFT_READER_DIR);

using Run = ProgramRun;

// What a platform must show of one question, from the test's own texts.
struct Expected {
    int number = 0;
    // Decides which fields below count: truth for a true/false question, options and right for
    // multiple choice.
    bool trueFalse = false;
    bool truth = false;
    QString stem;
    QStringList options;  // multiple choice: every option the platform shows, in order
    // Index into options from 0, or -1 when the test gives no answer.
    int right = 0;
};

// Test texts break lines with \r\n, while an XML reader turns that pair into \n, so the expected
// texts are brought to \n before they are compared.
QString lf(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

Expected expectedFor(int number, const QString& question, const QStringList& options,
                     const QString& answer, const QString& type) {
    Expected e;
    e.number = number;
    e.stem = lf(question);
    // Type T alone is not enough: a T question with the options "Yes" and "No" is expected as
    // multiple choice, since a true/false question on a platform has no place for its own option
    // texts.
    e.trueFalse = type == QLatin1String("T") && options == QStringList{"True", "False"};
    e.truth = answer == QLatin1String("A");
    for (const QString& option : options) e.options << lf(option);
    // The letter becomes an index: "C" gives 2. With no answer, -1 matches no option, so none
    // would be expected to earn credit.
    e.right = answer.isEmpty() ? -1 : answer.at(0).unicode() - u'A';
    return e;
}

// The keys and the kinds "TF" and "MC" are what check-gift.js is given to compare with, so a
// change here needs the same change in that script.
QByteArray expectedJson(const QList<Expected>& questions) {
    QJsonArray list;
    for (const Expected& e : questions) {
        QJsonObject q{{"number", e.number}, {"stem", e.stem}};
        if (e.trueFalse) {
            q.insert("kind", "TF");
            q.insert("truth", e.truth);
        } else {
            q.insert("kind", "MC");
            q.insert("options", QJsonArray::fromStringList(e.options));
            q.insert("right", e.right);
        }
        list.append(q);
    }
    return QJsonDocument(QJsonObject{{"questions", list}}).toJson();
}

// Runs the GIFT reader on a file; empty when it read what was expected, else
// what it said.
QString readGiftIndependently(const QString& giftPath, const QList<Expected>& expected) {
    const QString node = QStringLiteral(NODE_EXECUTABLE);
    // A missing reader is returned as a problem, so the test fails with advice on what to install
    // instead of passing without having read anything.
    if (!QFileInfo(node).isExecutable()) {
        return QStringLiteral(
            "node is not installed (Debian's nodejs package; scripts/test "
            "installs it)");
    }
    if (!QFileInfo::exists(kReaderDir + QStringLiteral("/node_modules/gift-pegjs"))) {
        return QStringLiteral(
                   "gift-pegjs is not installed: scripts/test installs it, or run "
                   "\"npm ci\" in %1")
            .arg(kReaderDir);
    }
    // Written beside the export, which the tests put in a temporary directory, so it goes away
    // with it.
    const QString jsonPath = giftPath + QStringLiteral(".expected.json");
    if (!writeBytes(jsonPath, expectedJson(expected))) return QStringLiteral("cannot write JSON");
    const Run r =
        runProgram(node, {kReaderDir + QStringLiteral("/check-gift.js"), giftPath, jsonPath},
                   QFileInfo(giftPath).path());
    if (r.status == 0) return QString();
    // Both output streams go into one arg() call, so a percent sign in the first is not taken for
    // the place of the second.
    return QStringLiteral("gift-pegjs (exit %1): %2%3").arg(r.status).arg(r.out, r.err);
}

// Reads Moodle XML as the platform's question format documents it and compares
// each question with what the test holds; empty when all match, else the first
// difference.
QString readMoodleXml(const QByteArray& bytes, const QList<Expected>& expected) {
    QXmlStreamReader xml(bytes);
    auto differ = [](const QString& where, const QString& got, const QString& want) {
        // All three texts are filled in by one call. Chained calls would search the text already
        // inserted for places, and an option such as "%50%half" would be damaged in the message.
        return QStringLiteral("%1: read \"%2\", expected \"%3\"").arg(where, got, want);
    };
    if (!xml.readNext() || xml.tokenType() != QXmlStreamReader::StartDocument)
        return QStringLiteral("no XML declaration");
    // The stream reader gives the version and encoding only while it stands on the start of the
    // document, so they are checked before it moves on to the root element.
    if (xml.documentVersion() != QLatin1String("1.0") ||
        xml.documentEncoding().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("not XML 1.0 in UTF-8");
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("quiz"))
        return QStringLiteral("the root element is not <quiz>");

    // Counts the questions read. It is compared with the expected number at the end, so questions
    // missing after the last one read are noticed too.
    qsizetype index = 0;
    // Stops at the closing tag of <quiz>, but also on a parse error; the two are told apart after
    // the loop.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("question"))
            return QStringLiteral("<%1> in <quiz>").arg(xml.name());
        // Must come before at(), which needs an index inside the list.
        if (index >= expected.size()) return QStringLiteral("more questions than expected");
        const Expected& want = expected.at(index++);
        const QString where = QStringLiteral("question %1").arg(want.number);
        const QString type = xml.attributes().value(QLatin1String("type")).toString();
        const QString wantType =
            want.trueFalse ? QStringLiteral("truefalse") : QStringLiteral("multichoice");
        if (type != wantType) return differ(where + QStringLiteral(" type"), type, wantType);

        // Element name -> text, and the answers as "fraction|format|text".
        QMap<QString, QString> fields;
        // Kept as a list and not in the map, because the element repeats and its order is part of
        // what is checked.
        QStringList answers;
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            const QString format = xml.attributes().value(QLatin1String("format")).toString();
            const QString fraction = xml.attributes().value(QLatin1String("fraction")).toString();
            if (name == QLatin1String("name") || name == QLatin1String("questiontext") ||
                name == QLatin1String("answer")) {
                QString text;
                int texts = 0;
                // Each call continues after the last </text> and returns false at the closing tag
                // of the parent, which leaves the outer loop ready for the next element.
                while (xml.readNextStartElement()) {
                    if (xml.name() != QLatin1String("text"))
                        return QStringLiteral("%1: <%2> in <%3>").arg(where, xml.name(), name);
                    // Child elements are an error here, so an option "<br>" that was written
                    // without escaping would not pass as text.
                    text = xml.readElementText();
                    ++texts;
                }
                // No <text> and two of them both fail; with two, the second would otherwise hide
                // the first.
                if (texts != 1)
                    return QStringLiteral("%1: <%2> without one <text>").arg(where, name);
                if (name == QLatin1String("answer")) {
                    // A missing attribute leaves its part empty, so a true/false answer without a
                    // format reads "100||true".
                    answers << fraction + QLatin1Char('|') + format + QLatin1Char('|') + text;
                } else {
                    fields.insert(name, text);
                    // The key cannot clash with an element's name, since a <format> element is
                    // refused below.
                    if (name == QLatin1String("questiontext")) fields.insert("format", format);
                }
            } else if (QStringList{"defaultgrade", "single", "shuffleanswers", "answernumbering"}
                           .contains(name)) {
                fields.insert(name, xml.readElementText());
            } else {
                // Strict on purpose of the comparison: an element added to the exporter fails here
                // until it is listed above and, if its value matters, checked below.
                return QStringLiteral("%1: <%2> is not expected").arg(where, name);
            }
        }
        // The name carries the number in the test, not the place in the export: with question 2
        // left out, the second question read must still be "Question 3".
        if (fields.value("name") != QStringLiteral("Question %1").arg(want.number))
            return differ(where + QStringLiteral(" name"), fields.value("name"),
                          QStringLiteral("Question %1").arg(want.number));
        // Marked as plain text, "<b>not bold</b>" is shown with its tags; as HTML it would turn
        // into formatting.
        if (fields.value("format") != QLatin1String("plain_text"))
            return differ(where + QStringLiteral(" questiontext format"), fields.value("format"),
                          QStringLiteral("plain_text"));
        if (fields.value("questiontext") != want.stem)
            return differ(where + QStringLiteral(" questiontext"), fields.value("questiontext"),
                          want.stem);
        if (fields.value("defaultgrade") != QLatin1String("1"))
            return differ(where + QStringLiteral(" defaultgrade"), fields.value("defaultgrade"),
                          QStringLiteral("1"));

        QStringList wantAnswers;
        if (want.trueFalse) {
            // A true/false question is read by the texts of its answers.
            wantAnswers << (want.truth ? QStringLiteral("100||true") : QStringLiteral("0||true"))
                        << (want.truth ? QStringLiteral("0||false") : QStringLiteral("100||false"));
            if (fields.contains("single") || fields.contains("answernumbering"))
                return QStringLiteral("%1: multiple-choice settings on true/false").arg(where);
        } else {
            // One right answer; options in this order (shuffled only when this says
            // so), numbered with the capital letters of the test.
            const QMap<QString, QString> settings{
                {"single", "true"}, {"shuffleanswers", "false"}, {"answernumbering", "ABCD"}};
            // A setting that is absent gives an empty value and fails as well, so the export
            // cannot lean on a platform's defaults.
            for (auto it = settings.begin(); it != settings.end(); ++it) {
                if (fields.value(it.key()) != it.value())
                    return differ(where + QLatin1Char(' ') + it.key(), fields.value(it.key()),
                                  it.value());
            }
            // With the options a, b and c and C right, this gives "0|plain_text|a",
            // "0|plain_text|b" and "100|plain_text|c".
            for (qsizetype k = 0; k < want.options.size(); ++k) {
                wantAnswers << QStringLiteral("%1|plain_text|%2")
                                   .arg(k == want.right ? QStringLiteral("100")
                                                        : QStringLiteral("0"),
                                        want.options.at(k));
            }
        }
        // Compares number, order, credit, format and text at once, so a lost option or a shifted
        // letter shows as a difference.
        if (answers != wantAnswers)
            return differ(where + QStringLiteral(" answers"), answers.join(QStringLiteral(" / ")),
                          wantAnswers.join(QStringLiteral(" / ")));
    }
    while (!xml.atEnd()) xml.readNext();  // the rest must be well-formed too
    // Comes before the count, because a parse error also ends the loop early and would otherwise
    // be reported as too few questions.
    if (xml.hasError()) return QStringLiteral("not well-formed: ") + xml.errorString();
    if (index != expected.size())
        return QStringLiteral("%1 questions read, %2 expected").arg(index).arg(expected.size());
    return QString();
}

}  // namespace

class ExportReadersTest : public QObject {
    Q_OBJECT
  private slots:
    void exportedTextsReadBackAsTheTestHasThem_data();
    void exportedTextsReadBackAsTheTestHasThem();
    void textsNoTestFileHoldsReadBackToo();
    void nothingExportableWritesNothing_data();
    void nothingExportableWritesNothing();
    void helpSaysWhichFormatKeepsTheLetters();
};

// The rows fall into three groups: texts that both formats carry, questions that both leave out
// because of blank options, and texts that only one of them can carry. An empty reason means that
// the format must export the question without a warning.
void ExportReadersTest::exportedTextsReadBackAsTheTestHasThem_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("options");  // as the test has them, trailing blanks left out
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("giftLeftOut");  // the reason in the warning; empty: exported
    QTest::addColumn<QString>("xmlLeftOut");

    QTest::newRow("every GIFT special character in the question")
        << "Escape ~ = # { } : \\ and \\n and \\: and ::title:: and {=a ~b}?"
        << QStringList{"yes", "no"} << "A"
        << "M"
        << ""
        << "";
    QTest::newRow("special characters leading the options")
        << "Which?" << QStringList{"~tilde", "=equals", "#hash", "{brace"} << "C"
        << "M"
        << ""
        << "";
    QTest::newRow("more special characters in the options")
        << "Which?" << QStringList{"}brace", ":colon", "\\backslash", "a\\nb ends in \\"} << "D"
        << "M"
        << ""
        << "";
    // In GIFT a number between percent signs at the start of an option is its credit. Unescaped,
    // "%50%half" would be read as the option "half" worth 50 percent.
    QTest::newRow("a weight leading a wrong option")
        << "Which is right?" << QStringList{"Right", "%50%half", "%100% all", "%-25% less"} << "A"
        << "M"
        << ""
        << "";
    // The same on the right option, where a weight taken from the text would change the full
    // credit and cut the text short.
    QTest::newRow("a weight leading the right option")
        << "Which is right?" << QStringList{"none", "%50%", "%0% zero"} << "B"
        << "M"
        << ""
        << "";
    QTest::newRow("percent signs that are no weight")
        << "50% of what?" << QStringList{"%abc% x", "50%", "%", "% 10 %"} << "D"
        << "M"
        << ""
        << "";
    // GIFT takes such a word in brackets at the start of a text as its format and removes it, so
    // it has to be kept from looking like one.
    QTest::newRow("format markers leading the question and options")
        << "[html]<b>bold</b>, or not?"
        << QStringList{"[plain]plain", "[moodle]m", "[markdown]*md*", "[html]<i>i</i>"} << "D"
        << "M"
        << ""
        << "";
    // Near misses beside a real marker: a question that is nothing but "[plain]", then capitals,
    // an unknown word, a blank inside the brackets, and empty brackets.
    QTest::newRow("bracketed texts that are no marker")
        << "[plain]" << QStringList{"[HTML]x", "[b]y", "[ plain]z", "[]"} << "B"
        << "M"
        << ""
        << "";
    QTest::newRow("Windows-1252 letters")
        << QString::fromUtf8(
               "Caf\u00e9, na\u00efve, \u00fcber, \u20ac5, \u201ccurly\u201d "
               "\u2018quotes\u2019 \u2013 dash\u2026")
        << QStringList{QString::fromUtf8("\u00e9"), QString::fromUtf8("\u00fc"),
                       QString::fromUtf8("\u20ac"), QString::fromUtf8("\u201c\u201d")}
        << "C"
        << "M"
        << ""
        << "";
    // Includes an option that begins with a line break and one whose second line begins with "=",
    // which in GIFT would start a right answer.
    QTest::newRow("line breaks") << "Line one\r\nLine two\r\n\r\nafter an empty line"
                                 << QStringList{"first\r\nsecond", "\r\nafter a break", "~\r\n=x"}
                                 << "A"
                                 << "M"
                                 << ""
                                 << "";
    QTest::newRow("HTML and XML look-alikes")
        << "<b>not bold</b> & &amp; < > ]]> <![CDATA[x]]>"
        << QStringList{"<br>", "&nbsp;", "a & b", "<!-- c -->"} << "A"
        << "M"
        << ""
        << "";
    QTest::newRow("comment, category and feedback look-alikes")
        << "// not a comment" << QStringList{"// x", "$CATEGORY: y", "->", "####"} << "B"
        << "M"
        << ""
        << "";
    // GIFT writes a true/false question as one such word in the answer's place; here they are
    // option texts and the question must stay multiple choice.
    QTest::newRow("words that GIFT reads as true/false")
        << "TRUE" << QStringList{"TRUE", "FALSE", "T", "F"} << "B"
        << "M"
        << ""
        << "";
    QTest::newRow("blanks inside and before texts")
        << "  Two  blanks  inside" << QStringList{"  a", "b\tc"} << "B"
        << "M"
        << ""
        << "";
    // Only blank options keep a question out; a blank question text is exported and must come back
    // empty.
    QTest::newRow("blank question text") << "" << QStringList{"a", "b"} << "B"
                                         << "M"
                                         << ""
                                         << "";
    QTest::newRow("blank true/false question") << "" << QStringList{"True", "False"} << "A"
                                               << "T"
                                               << ""
                                               << "";
    QTest::newRow("true/false, true") << "Water is wet." << QStringList{"True", "False"} << "A"
                                      << "T"
                                      << ""
                                      << "";
    QTest::newRow("true/false, false") << "Fire is cold." << QStringList{"True", "False"} << "B"
                                       << "T"
                                       << ""
                                       << "";
    // The options are not "True" and "False", so both readers are told to expect multiple choice
    // with "No" right.
    QTest::newRow("true/false with other texts") << "Pick one" << QStringList{"Yes", "No"} << "B"
                                                 << "T"
                                                 << ""
                                                 << "";

    // A platform drops a blank option: the letters after it would shift, and a
    // blank right option would leave nothing right.
    const QString shifted =
        QStringLiteral("option B is blank, and a platform drops a blank option");
    // Without the blank B, the right option C would move up to second place and be shown as B.
    QTest::newRow("a blank option in between") << "Which?" << QStringList{"a", "", "c"} << "C"
                                               << "M" << shifted << shifted;
    // Blanks, tabs and line breaks alone count as blank, even though the right option A stands
    // before the gap and would keep its letter.
    QTest::newRow("an option of blanks and line breaks in between")
        << "Which?" << QStringList{"a", " \r\n\t", "c", "d"} << "A"
        << "M" << shifted << shifted;
    const QString blankRight = QStringLiteral("the right answer, option C, is blank");
    QTest::newRow("a blank right option") << "Which?" << QStringList{"a", "b", "", "d"} << "C"
                                          << "M" << blankRight << blankRight;
    // Only two options are given, so the answer C points at an option that the record holds as
    // blank.
    QTest::newRow("a blank right option at the end") << "Which?" << QStringList{"a", "b"} << "C"
                                                     << "M" << blankRight << blankRight;
    const QString one = QStringLiteral("only one option has text, and a platform needs two");
    QTest::newRow("one option") << "Which?" << QStringList{"only"} << "A"
                                << "M" << one << one;

    // What one format cannot carry, the other may.
    QTest::newRow("a GIFT reader's stand-in")
        << "Is &&058; a colon?" << QStringList{"no", "a&&010b"} << "A"
        << "M"
        << "the question holds \"&&058;\", which GIFT readers turn into another character"
        << "";
    // XML 1.0 allows no control characters but tab, line feed and carriage return, not even as
    // references. The text holds two forbidden ones, and the reason names the first.
    QTest::newRow("a control character")
        << "Bell \x07 and escape \x1b" << QStringList{"a", "b"} << "A"
        << "M"
        << ""
        << "the question holds the character U+0007, which XML cannot hold";
    QTest::newRow("a control character in an option")
        << "Which?" << QStringList{"a", "b\x01"} << "A"
        << "M"
        << ""
        << "option B holds the character U+0001, which XML cannot hold";
}

void ExportReadersTest::exportedTextsReadBackAsTheTestHasThem() {
    QFETCH(QString, question);
    QFETCH(QStringList, options);
    QFETCH(QString, answer);
    QFETCH(QString, type);
    QFETCH(QString, giftLeftOut);
    QFETCH(QString, xmlLeftOut);

    // The awkward question stands between two plain ones, so that a text that
    // spills over its question shows.
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set(QStringLiteral("Before"), {"one", "two", "three"}, "B", "M");
    data.TestQuestions(2).set(question, options, answer, type);
    data.TestQuestions(3).set(QStringLiteral("After"), {"True", "False"}, "B", "T");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The 3 is the number of questions to write and has to match the records filled above.
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.tst")), testFileBytes(data, 3)));

    const Expected before = expectedFor(1, "Before", {"one", "two", "three"}, "B", "M");
    // Built from the row's own values, not from the file, so a text changed on the way into the
    // test file shows as well.
    const Expected awkward = expectedFor(2, question, options, answer, type);
    const Expected after = expectedFor(3, "After", {"True", "False"}, "B", "T");

    for (const bool gift : {true, false}) {
        const QString leftOut = gift ? giftLeftOut : xmlLeftOut;
        const QString out = dir.filePath(gift ? QStringLiteral("t.gift") : QStringLiteral("t.xml"));
        const Run r = runTsttool(dir.path(),
                                 {"export", gift ? "--gift" : "--moodle-xml", "t.tst", "-o", out});
        const QString format = gift ? QStringLiteral("GIFT") : QStringLiteral("Moodle XML");
        QList<Expected> expected{before, awkward, after};
        if (leftOut.isEmpty()) {
            QVERIFY2(r.err.isEmpty(), qPrintable(format + ": " + r.err));
            QCOMPARE(r.status, 0);
        } else {
            // Only the beginning is compared, because the warning may go on after the reason, for
            // instance to say what would follow from a blank right answer.
            QVERIFY2(r.err.startsWith(QStringLiteral("tsttool: t.tst: question 2: left out: ") +
                                      leftOut),
                     qPrintable(format + ": " + r.err));
            // One line in all: a question is reported once, and its two neighbours cause no
            // warning.
            QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
            // Status 3 means that a file was written but questions are missing from it; when
            // nothing can be exported the status is 1.
            QCOMPARE(r.status, 3);
            // Takes out the middle question only. The other two must still be read, with their
            // numbers 1 and 3.
            expected.removeAt(1);
        }
        const QString problem =
            gift ? readGiftIndependently(out, expected) : readMoodleXml(readAll(out), expected);
        QVERIFY2(problem.isEmpty(), qPrintable(format + ": " + problem));
    }
}

// A test file has no byte for a straight double quote (the authoring window
// stores the closing quote instead), and a record none for letters outside
// Windows-1252; the exporter must not depend on that.
void ExportReadersTest::textsNoTestFileHoldsReadBackToo() {
    // Filled in directly and passed to the export functions, which skips both the test file and
    // tsttool.
    PortableQuestion q;
    q.number = 1;
    q.text = QString::fromUtf8(
        "Say \"cheese\" in \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac "
        "\U0001F600?");
    q.options = QStringList{"\"", QString::fromUtf8("\u03a9"), "\"quoted\" = ~x~"};
    // Has to agree with the "C" given to expectedFor() below, which turns that letter into 2 as
    // well.
    q.right = 2;
    // An empty obstacle means that the format can carry the question; it is asked first, since the
    // exports below are expected to hold it.
    QCOMPARE(giftObstacle(q), QString());
    QCOMPARE(moodleXmlObstacle(q), QString());
    const QList<Expected> expected{expectedFor(1, q.text, q.options, "C", "M")};

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString giftPath = dir.filePath(QStringLiteral("m.gift"));
    QVERIFY(writeBytes(giftPath, giftExport({q})));
    QString problem = readGiftIndependently(giftPath, expected);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = readMoodleXml(moodleXmlExport({q}), expected);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void ExportReadersTest::nothingExportableWritesNothing_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("GIFT") << "--gift";
    QTest::newRow("Moodle XML") << "--moodle-xml";
}

void ExportReadersTest::nothingExportableWritesNothing() {
    QFETCH(QString, format);
    TestProgram data;
    data.ClearTestQuestions();
    // The only question has a blank right option, so leaving it out leaves nothing to export.
    data.TestQuestions(1).set(QStringLiteral("Q"), {"a", ""}, "B", "M");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.tst")), testFileBytes(data, 1)));
    const Run r = runTsttool(dir.path(), {"export", format, "t.tst", "-o", "out"});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.out, QString());
    // The whole text is compared: first the reason for the question, then the line that says
    // nothing was written, each ending in a line break.
    QCOMPARE(r.err, QStringLiteral("tsttool: t.tst: question 1: left out: the right answer, "
                                   "option B, is blank, and a platform drops a blank option, so "
                                   "nothing would be right\n"
                                   "tsttool: t.tst: no question can be exported; nothing was "
                                   "written\n"));
    // The output file must not be created at all, not even empty, so that nobody takes it for an
    // export.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out"))));
}

void ExportReadersTest::helpSaysWhichFormatKeepsTheLetters() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run r = runTsttool(dir.path(), {"export", "--help"});
    QCOMPARE(r.status, 0);
    // Runs of blanks and line breaks become single blanks, so the sentences below are found
    // wherever the help wraps its lines.
    const QString help = r.out.simplified();
    for (const char* part :
         {"Moodle XML keeps the letters A to D and the order of the options (numbered ABCD, "
          "never shuffled); GIFT has no place for them",
          "A question that the format cannot carry as it stands is left out",
          "3 exported, but questions were left out"}) {
        QVERIFY2(help.contains(QLatin1String(part)), part);
    }
}

QTEST_GUILESS_MAIN(ExportReadersTest)
#include "tst_export_readers.moc"
