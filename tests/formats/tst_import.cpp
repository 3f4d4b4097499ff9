// SPDX-License-Identifier: GPL-3.0-or-later
// Importing question banks from where they live (Moodle XML, Aiken, GIFT with
// HTML, CSV as spreadsheets write it, banks over 100 questions) and exporting
// Aiken: the functions directly, then the built tsttool as a user runs it.
#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <QtTest>

#include "formats/Aiken.h"
#include "formats/Conversion.h"
#include "formats/CsvImport.h"
#include "formats/Gift.h"
#include "formats/HtmlText.h"
#include "formats/ImportedTest.h"
#include "formats/MoodleXmlImport.h"
#include "formats/PortableQuestion.h"
#include "support/FileBytes.h"
#include "support/ProgramRun.h"
#include "testfile/TestFile.h"

namespace {

// Record n as "type|question|A|B|C|D|answer", trailing blanks trimmed.
QString record(const ImportedTest& test, int n) {
    if (test.count < n) return QStringLiteral("<none>");
    const QuestionRecord& r = test.data.TestQuestions(n);
    // Blank options leave their bars standing, so the field positions hold: a true/false record
    // with the second answer right reads "T|Q?|True|False|||B", where the two empty places are
    // options C and D. A bar inside a text is not escaped.
    return QStringList{r.type.trimmedText(),  r.question.trimmedText(), r.opt1.trimmedText(),
                       r.opt2.trimmedText(),  r.opt3.trimmedText(),     r.opt4.trimmedText(),
                       r.answer.trimmedText()}
        .join(QLatin1Char('|'));
}

// Runs from 1 to count, so comparing the result with an expected list checks the number of
// questions and their order as well as their content.
QStringList records(const ImportedTest& test) {
    QStringList out;
    for (int i = 1; i <= test.count; ++i) out << record(test, i);
    return out;
}

QStringList notes(const QList<ImportNote>& list) {
    QStringList out;
    // The message goes in last because arg looks for place markers in what has been built so far.
    // A percent sign in a message, as in "50% for answer 1", is then left as it stands.
    for (const ImportNote& n : list) out << QStringLiteral("%1: %2").arg(n.line).arg(n.message);
    return out;
}

// FORMATS_FIXTURES must be a string literal, since it is joined to "/" when compiled. A file that
// cannot be opened gives an empty string, which both callers check first, so a missing fixture
// fails there and not in a confusing comparison later.
QString fixtureText(const QString& name) {
    QFile file(QStringLiteral(FORMATS_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

// A Moodle XML quiz holding the given <question> elements.
QString quiz(const QString& questions) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n") + questions +
           QStringLiteral("\n</quiz>\n");
}

// Builds a question named N with the text Q?, all on one line, so it does not move the lines of
// what follows. The extra markup goes between the question text and the answers, where a row puts
// an element such as <single>.
QString multichoice(const QString& answers, const QString& extra = QString()) {
    return QStringLiteral(
               "<question type=\"multichoice\"><name><text>N</text></name>"
               "<questiontext format=\"html\"><text>Q?</text></questiontext>") +
           extra + answers + QStringLiteral("</question>");
}

// The text goes in as raw XML, so a caller that wants markup in an answer must escape it or wrap
// it in CDATA. Both values are filled in by one arg call, so neither is searched for place
// markers.
QString answer(const QString& fraction, const QString& text) {
    return QStringLiteral("<answer fraction=\"%1\"><text>%2</text></answer>").arg(fraction, text);
}

// Attributes for one tag, " a0 a1 a2" and so on, count of them or as many as
// fill about size characters, each with value after its name.
QString attributes(int count, const QString& value = QString(), qsizetype size = 0) {
    QString out;
    // A positive size overrides count: attributes are added until the text is at least that long,
    // so it can overshoot by less than one attribute. Otherwise attributes(2, "='v'") gives "
    // a0='v' a1='v'". The number in each name keeps the names within one call distinct, as XML
    // demands of a tag.
    for (int i = 0; size > 0 ? out.size() < size : i < count; ++i) {
        out += QStringLiteral(" a%1").arg(i) + value;
    }
    return out;
}

// The blank line after each question is what ends it in GIFT. The number in the text lets a test
// tell which questions were picked: gift(2, 51) gives Q51 and Q52. A count of zero or less gives
// an empty string.
QString gift(int questions, int firstNumber = 1) {
    QString text;
    for (int i = firstNumber; i < firstNumber + questions; ++i) {
        text += QStringLiteral("Q%1{=right ~wrong}\n\n").arg(i);
    }
    return text;
}

}  // namespace

// Qt Test runs the private slots and calls a test once for each row its _data slot adds. QFETCH
// finds a column by name and type, so renaming a column or changing its type means changing both
// slots.
class ImportTest : public QObject {
    Q_OBJECT
  private slots:
    void htmlBecomesTheTextItShows_data();
    void htmlBecomesTheTextItShows();

    void markdownBecomesItsText_data();
    void markdownBecomesItsText();
    void deepNestingEndsQuickly_data();
    void deepNestingEndsQuickly();
    void crowdedTagsEndQuickly_data();
    void crowdedTagsEndQuickly();
    void importInputIsBounded();
    void toolRefusesEndlessInput();
    void toolReadsCodeAndEmWithoutAGui();

    void moodleBankAsThePlatformExportsIt();
    void moodleXmlRules_data();
    void moodleXmlRules();
    void moodleXmlThatCannotBeRead_data();
    void moodleXmlThatCannotBeRead();

    void aikenBank();
    void aikenRules_data();
    void aikenRules();
    void aikenExportWritesWhatAnAikenReaderGivesBack();
    void aikenExportLeavesOutWhatWouldChange_data();
    void aikenExportLeavesOutWhatWouldChange();

    void giftHtmlAndMarkers_data();
    void giftHtmlAndMarkers();

    void questionRanges_data();
    void questionRanges();
    void bigBankIsSplitByRanges_data();
    void bigBankIsSplitByRanges();
    void rangeAppliesToEveryFormat();

    void csvSeparator_data();
    void csvSeparator();
    void csvHeadingsAndSemicolons_data();
    void csvHeadingsAndSemicolons();

    void toolImportsMoodleXmlWithoutADisplay();
    void toolSplitsABigBank();
    void toolExportsAiken();
    void toolHelpNamesTheNewOptions();
};

// ---- HTML -------------------------------------------------------------------

void ImportTest::htmlBecomesTheTextItShows_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // The kinds of content that plain text cannot hold, in the wording that later goes into the
    // import warnings. An empty list means the text shows what the HTML showed.
    QTest::addColumn<QStringList>("lost");
    const QStringList none;
    // Both numeric forms name the same character, 8364 being 20AC in hexadecimal, so two euro
    // signs are expected. The escaped angle brackets must come out as text and not be taken for a
    // tag <c>.
    QTest::newRow("entities")
        << "a &amp; b &lt;c&gt; &quot;q&quot; &#8364;&#x20AC; &eacute; &hellip;"
        << QString::fromUtf8("a & b <c> \"q\" \u20ac\u20ac \u00e9 \u2026") << none;
    QTest::newRow("tags dropped") << "<b>bold</b> <span style=\"color:red\">red</span> <a "
                                     "href=\"x\">link</a>"
                                  << "bold red link" << none;
    QTest::newRow("blanks collapse, nbsp is a blank") << "  one \n  two\t three&nbsp;four  "
                                                      << "one two three four" << none;
    // Line breaks in the result are CR LF, as in a test's records, and the end of the last
    // paragraph adds none at the end of the text.
    QTest::newRow("br and paragraphs are line breaks") << "<p>one<br>two<br/>three</p><p>four</p>"
                                                       << "one\r\ntwo\r\nthree\r\nfour" << none;
    // A paragraph with nothing in it and one with just a non-breaking space follow each other
    // here, and together they leave a single empty line between "one" and "two", not two.
    QTest::newRow("empty paragraphs leave one empty line")
        << "<p>one</p><p></p><p>&nbsp;</p><p>two</p>"
        << "one\r\n\r\ntwo" << none;
    QTest::newRow("headings and divs are lines") << "<h3>Title</h3><div>body</div>"
                                                 << "Title\r\nbody" << none;
    QTest::newRow("lists keep their numbers and bullets")
        << "<ol><li>one</li><li>two</li></ol><ul><li>dot</li></ul>"
        << "1. one\r\n2. two\r\n- dot" << none;
    QTest::newRow("script and style are not text")
        << "<style>p{color:red}</style>shown<script>alert(1)</script>"
        << "shown" << none;
    // The blanks on both sides of the image collapse into one, as if the tag were not there. The
    // alt text is not put in its place, so the loss must be reported.
    QTest::newRow("an image is lost") << "See <img src=\"@@PLUGINFILE@@/a.png\" alt=\"x\"> here"
                                      << "See here" << QStringList{"an image"};
    // Losses of one kind are counted in a single entry: one image reads "an image" and two read "2
    // images".
    QTest::newRow("two images") << "<img src=\"a.png\"><img src=\"/etc/passwd\">text"
                                << "text" << QStringList{"2 images"};
    QTest::newRow("a table becomes lines")
        << "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"
        << "a\r\nb\r\nc\r\nd" << QStringList{"a table (its cells became lines)"};
    // Both a <sup> and a <sub> occur, yet they make one entry. The characters stay in the text,
    // and the entry warns that their position, and with it perhaps the meaning, is gone.
    QTest::newRow("superscript") << "x<sup>2</sup> + H<sub>2</sub>O"
                                 << "x2 + H2O"
                                 << QStringList{QString::fromUtf8(
                                        "superscript or subscript (x\u00b2 reads x2)")};
    QTest::newRow("media Qt does not read")
        << "<video src=\"v.mp4\"></video><audio "
           "src=\"a.mp3\"></audio><iframe "
           "src=\"x\"></iframe>ok"
        << "ok" << QStringList{"a video", "a sound", "embedded content"};
    QTest::newRow("plain text stays") << "Just text, no tags"
                                      << "Just text, no tags" << none;
    // What made the old reader need a GUI: code fonts and lengths in em.
    QTest::newRow("pre keeps its lines and blanks") << "<pre>int  x;\n  return x;</pre>"
                                                    << "int  x;\r\n  return x;" << none;
    QTest::newRow("code, tt, kbd and samp are text")
        << "Type <kbd>ls</kbd> to run <code>ls</code> (<tt>tt</tt>, <samp>out</samp>)"
        << "Type ls to run ls (tt, out)" << none;
    QTest::newRow("margins in em") << "<p style=\"margin-left: 2em; padding: 1ex\">indented</p>"
                                   << "indented" << none;
    // The blank before the paragraph must not count as a line of its own, or the text would begin
    // with an empty line. The one inside the paragraph is trimmed too.
    QTest::newRow("a leading non-breaking space goes") << "&nbsp; <p>&nbsp;Q?</p>"
                                                        << "Q?" << none;
    // The link is recognised by the ending of its address, in capitals here, so letter case must
    // not matter. The words of the link stay in the text while the sound behind them is reported.
    QTest::newRow("a link to a sound is lost")
        << "Listen: <a href=\"https://x.example/media/clip.MP3\">the clip</a>"
        << "Listen: the clip" << QStringList{"a sound"};
    // The part from the question mark on must not hide the .webm ending. The <audio> with a
    // <source> inside it counts as one sound, not two.
    QTest::newRow("a link to a video and a source")
        << "<a href=\"talk.webm?t=3\">talk</a><audio><source src=\"a.ogg\"></audio>"
        << "talk" << QStringList{"a video", "a sound"};
    QTest::newRow("a link to a page is no loss") << "<a href=\"https://x.example/page.html\">page</a>"
                                                 << "page" << none;
    // The <b> closes while the <i> inside it is still open, and a stray </i> follows later. No
    // word may be lost or doubled by this.
    QTest::newRow("unclosed tags and stray ends") << "<b>bold <i>both</b> after</i> end"
                                                  << "bold both after end" << none;
    // 300 levels are over the limit of 256, and the word "deep" lies inside the innermost one. The
    // text is cut before it is reached, so nothing is left but the report of the loss.
    QTest::newRow("markup nested past the limit is cut, and said")
        << QString("<div>").repeated(300) + "deep" + QString("</div>").repeated(300) << ""
        << QStringList{"markup nested over 256 levels deep (the text from there on was dropped)"};
    const QStringList crowded{"a tag with over 256 attributes (the text from there on was dropped)"};
    // The limit holds for each tag by itself: two tags with exactly 256 attributes each make 512
    // in the text, and both are read. Together with the next row this pins the boundary between
    // 256 and 257.
    QTest::newRow("256 attributes on a tag are read")
        << "Q <b" + attributes(256) + ">x</b> <i" + attributes(256, "='v'") + ">y</i>"
        << "Q x y" << none;
    // The cut falls at the start of the crowded tag, so the text before it, with its own tags
    // read, is kept. The word "after" is lost although it stands outside the tag.
    QTest::newRow("257 attributes cut the text where the tag begins")
        << "Q <i>z</i> <b" + attributes(257) + ">x</b> after" << "Q z" << crowded;
    // 200 and 57 make 257, one over the limit. Each call starts its names at a0 again, so a0 to
    // a56 occur twice: it is the attributes that are counted, not the different names, whether
    // their values are quoted or not.
    QTest::newRow("257 attributes with values, quoted or not")
        << "Q <b" + attributes(200, "=\"v\"") + attributes(57, "=v") + ">x</b>" << "Q"
        << crowded;
    // This tag has just two attributes, title and alt. The 300 names inside each value, and the >
    // inside the first, belong to quoted text, so they must neither reach the limit nor end the
    // tag early.
    QTest::newRow("blanks and > in quoted values are not attributes")
        << "<b title=\"" + attributes(300) + " > \" alt='" + attributes(300) + "'>x</b>" << "x"
        << none;
    // The crowded tag lies inside a comment, so its 300 attributes do not count and the text goes
    // on after the comment.
    QTest::newRow("a comment holds no tags")
        << "Q<!-- <b" + attributes(300) + "> -->x" << "Qx" << none;
}

void ImportTest::markdownBecomesItsText_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lost");
    QTest::newRow("emphasis and code") << "Is **this** *the* `one`?" << "Is this the one?"
                                       << QStringList{};
    // The empty line that Markdown wants between a heading and a list does not show in the result.
    // The link keeps its words and loses its address, which is not reported as a loss.
    QTest::newRow("heading, list and link")
        << "# Title\n\n- one\n- [two](http://x.example/)\n"
        << "Title\r\n- one\r\n- two" << QStringList{};
    // In Markdown too the image's description, "a map", is not used as a substitute, and the
    // blanks around the image close up to one.
    QTest::newRow("image") << "See ![a map](map.png) here" << "See here"
                           << QStringList{"an image"};
}

void ImportTest::markdownBecomesItsText() {
    QFETCH(QString, markdown);
    QFETCH(QString, text);
    QFETCH(QStringList, lost);
    const PlainText plain = markdownToText(markdown);
    QCOMPARE(plain.text, text);
    QCOMPARE(plain.lost, lost);
}

// Every input here is a megabyte or less, and each must be read, or refused,
// at once: nesting must cost neither the stack nor quadratic time.
void ImportTest::deepNestingEndsQuickly_data() {
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("error");   // empty when it imports
    QTest::addColumn<QString>("warning");  // part of the first warning
    // The question stays on one line and has one place marker, for its text. Each row puts a
    // letter before or inside the nesting so that it can tell a cut text from one that was lost
    // altogether.
    const QString tf = QStringLiteral(
        "<question type=\"truefalse\"><name><text>N</text></name>"
        "<questiontext format=\"html\"><text>%1</text></questiontext>"
        "<answer fraction=\"100\"><text>true</text></answer>"
        "<answer fraction=\"0\"><text>false</text></answer></question>");
    // These are elements of the XML itself, so the whole file is refused with an error. They take
    // 100,000 times 7 characters, 3 for the opening tag and 4 for the closing one, or 700,000 in
    // all, which stays within the megabyte checked below.
    QTest::newRow("100,000 nested elements in a text")
        << quiz(tf.arg(QString("<b>").repeated(100000) + "x" + QString("</b>").repeated(100000)))
        << "a text nests its elements more than 256 deep" << "";
    // CDATA hides the tags from the XML parser, so it is the HTML reader that meets the depth. It
    // cuts the text and leaves a warning, and the question is still imported because the Q before
    // the first tag keeps its text from being blank.
    QTest::newRow("30,000 nested divs of HTML")
        << quiz(tf.arg("<![CDATA[Q" + QString("<div>").repeated(30000) + "x" +
                       QString("</div>").repeated(30000) + "]]>"))
        << "" << "markup nested over 256 levels deep";
    // Each round opens two elements, a list and its item, so 20,000 rounds nest 40,000 deep.
    QTest::newRow("20,000 nested lists of HTML")
        << quiz(tf.arg("<![CDATA[Q" + QString("<ul><li>").repeated(20000) + "x" +
                       QString("</li></ul>").repeated(20000) + "]]>"))
        << "" << "markup nested over 256 levels deep";
}

void ImportTest::deepNestingEndsQuickly() {
    QFETCH(QString, xml);
    QFETCH(QString, error);
    QFETCH(QString, warning);
    // Guards the test data itself: the time limit below is meant for a file of at most a megabyte,
    // so a row that outgrows it should fail here, before the timer starts.
    QVERIFY(xml.toUtf8().size() <= 1024 * 1024);
    QElapsedTimer timer;
    timer.start();
    const ImportedTest test = moodleXmlImport(xml);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(test.error, error);
    if (error.isEmpty()) {
        QCOMPARE(test.count, 1);
        // Compares just the beginning, since the cut may fall anywhere after the Q. The row's
        // warning is then checked as a part of the first message, not as the whole of it.
        QVERIFY(record(test, 1).startsWith(QStringLiteral("T|Q")));
        QVERIFY(!test.warnings.isEmpty());
        QVERIFY2(test.warnings.first().message.contains(warning),
                 qPrintable(test.warnings.first().message));
    } else {
        QVERIFY(test.errorLine > 0);
    }
}

// A tag with many thousands of attributes, in a file of a megabyte, is read or
// refused at once: the parsers check each attribute against all the others.
void ImportTest::crowdedTagsEndQuickly_data() {
    QTest::addColumn<bool>("xml");         // Moodle XML, or GIFT
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");    // empty when it imports
    QTest::addColumn<int>("line");         // of the error
    QTest::addColumn<QString>("record");   // the one question imported
    // Room for the rest of the question is left below the megabyte of 1,048,576 bytes. The
    // attributes alone bring a row to 1,000,000 characters, and the markup around them takes it
    // over, which the test checks before it starts the timer.
    const int size = 1000 * 1000;
    // The first marker is the question text and the second is extra attributes for the question
    // element. Rows fill both in one arg call, so a text of a million characters is not searched
    // again for markers.
    const QString tf = QStringLiteral(
        "<question type=\"truefalse\"%2><name><text>N</text></name>"
        "<questiontext format=\"html\"><text>%1</text></questiontext>"
        "<answer fraction=\"100\"><text>true</text></answer>"
        "<answer fraction=\"0\"><text>false</text></answer></question>");
    const QString refused =
        QStringLiteral("an element has more than 256 attributes, more than any quiz has");
    QTest::newRow("Moodle XML: an element with 80,000 attributes")
        << true << quiz(tf.arg("Q?", attributes(0, "=\"x\"", size))) << refused << 3 << "";
    // The crowded tag is a child element within the question text, not escaped, so it counts as
    // XML and the file is refused just as in the row above.
    QTest::newRow("Moodle XML: a text's element with 80,000 attributes")
        << true << quiz(tf.arg("Q?<b" + attributes(0, "='x'", size) + ">x</b>", "")) << refused
        << 3 << "";
    QTest::newRow("Moodle XML: HTML in CDATA, a tag with 80,000 attributes")
        << true << quiz(tf.arg("<![CDATA[Q?<b" + attributes(0, "=\"x\"", size) + ">x</b>]]>", ""))
        << "" << 0 << "T|Q?|True|False|||A";
    // Attributes without values are allowed in HTML but not in XML, so this tag has to be escaped
    // to reach the HTML reader at all.
    QTest::newRow("Moodle XML: escaped HTML, a tag with 130,000 bare attributes")
        << true << quiz(tf.arg("Q?&lt;b" + attributes(0, "", size) + "&gt;x&lt;/b&gt;", ""))
        << "" << 0 << "T|Q?|True|False|||A";
    // The answer block {T} stands after the crowded tag and must still be found: the HTML cut
    // shortens the question text to "Q?" but does not take the answer with it.
    QTest::newRow("GIFT [html]: a tag with 130,000 bare attributes")
        << false << "[html]Q?<b" + attributes(0, "", size) + ">x</b>{T}" << "" << 0
        << "T|Q?|True|False|||A";
    QTest::newRow("GIFT [html]: a tag with 80,000 quoted attributes")
        << false << "::T::[html]Q?<b" + attributes(0, "=\"x\"", size) + ">x</b>{T}" << "" << 0
        << "T|Q?|True|False|||A";
    // Markdown lets raw HTML through, so the limit on attributes has to hold on this path as well
    // as for text marked [html].
    QTest::newRow("GIFT [markdown]: raw HTML with 130,000 bare attributes")
        << false << "[markdown]Q?<b" + attributes(0, "", size) + ">x</b>{T}" << "" << 0
        << "T|Q?|True|False|||A";
}

void ImportTest::crowdedTagsEndQuickly() {
    QFETCH(bool, xml);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(int, line);
    QFETCH(QString, record);
    const QByteArray bytes = text.toUtf8();
    // Checks both ends of the size: a row that is too small would pass the time limit without
    // proving anything, and one over a megabyte is not what the limit was set for.
    QVERIFY(bytes.size() > 1000 * 1000 && bytes.size() <= 1024 * 1024);
    QElapsedTimer timer;
    timer.start();
    const ImportedTest test =
        importTest(bytes, xml ? ImportFormat::MoodleXml : ImportFormat::Gift);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(test.error, error);
    QCOMPARE(test.errorLine, line);
    QCOMPARE(::record(test, 1), error.isEmpty() ? record : QStringLiteral("<none>"));
    if (error.isEmpty()) {
        QCOMPARE(test.count, 1);
        // The line of the warning is 3 for Moodle XML, because of the two lines quiz() puts first,
        // and 1 for GIFT, where the text is a single line. Comparing the whole list also shows
        // that there is no second warning.
        QCOMPARE(notes(test.warnings),
                 QStringList{QString::number(xml ? 3 : 1) +
                             ": question 1: the question text had a tag with over 256 "
                             "attributes (the text from there on was dropped), which a test "
                             "cannot show"});
    }
}

// A device that never ends, as /dev/zero or an endless pipe.
namespace {
class EndlessDevice : public QIODevice {
  public:
    EndlessDevice() { open(QIODevice::ReadOnly); }
    // A sequential device has no size to ask for in advance, so a reader can learn that it is too
    // long just by reading it, as with a pipe.
    bool isSequential() const override { return true; }
    // Counts the bytes taken from the device, not the bytes the reader asked for. QIODevice fills
    // a buffer of its own, so this may be the larger number, and the check that uses it allows
    // some slack.
    qint64 given = 0;

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Fills the whole request each time and so reports neither an end nor an error. A reader
        // without a limit of its own would go on until memory ran out.
        std::fill(data, data + maxSize, 'x');
        given += maxSize;
        return maxSize;
    }
    // QIODevice leaves this pure virtual, so it must be defined even though the device is opened
    // for reading alone. The result -1 is QIODevice's sign for a failed write.
    qint64 writeData(const char*, qint64) override { return -1; }
};
}  // namespace

void ImportTest::importInputIsBounded() {
    EndlessDevice endless;
    const BytesResult endlessRead = readImportBytes(endless);
    QVERIFY(!endlessRead);
    QCOMPARE(endlessRead.error,
             QStringLiteral("it is over 64 MB, more than any bank of questions; nothing "
                            "was read past that"));
    QVERIFY(endlessRead.bytes.isEmpty());
    // The refusal alone would not show when the reading stopped. This allows at most 2 MB past the
    // limit, for the reader's own step and the device's buffer.
    QVERIFY(endless.given <= MaxImportBytes + 2 * 1024 * 1024);

    QBuffer exact;
    // Exactly the limit must still be accepted, so the refusal begins with the first byte past it.
    // The buffer has to be set before the device is opened, since QBuffer ignores setBuffer while
    // it is open.
    QByteArray full(MaxImportBytes, 'y');
    exact.setBuffer(&full);
    QVERIFY(exact.open(QIODevice::ReadOnly));
    const BytesResult exactRead = readImportBytes(exact);
    QVERIFY2(exactRead, qPrintable(exactRead.error));
    QCOMPARE(exactRead.bytes.size(), MaxImportBytes);
}

void ImportTest::toolRefusesEndlessInput() {
    if (!QFile::exists(QStringLiteral("/dev/zero"))) QSKIP("no /dev/zero here");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QElapsedTimer timer;
    timer.start();
    const ProgramRun run = runTsttool(dir.path(), {"import", "--csv", "/dev/zero", "-o", "t.tst"});
    // The exit status as the tool tests in this class pin it: 0 when everything asked for was
    // done, 1 when the input is refused and nothing is written, 2 for arguments that cannot be
    // used, and 3 when there is a result but some questions were skipped or left out.
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("tsttool: /dev/zero: it is over 64 MB, more than any bank of "
                                     "questions; nothing was read past that; nothing was written\n"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("t.tst"))));
    // Standard input that never ends is refused the same way.
    const ProgramRun piped =
        runTsttool(dir.path(), {"import", "--gift", "-", "-o", "t.tst"}, {"/dev/zero", {}, false});
    QCOMPARE(piped.status, 1);
    QVERIFY2(piped.err.contains(QStringLiteral("over 64 MB")), qPrintable(piped.err));
    // One timer covers both runs, each of them a new process that reads up to the 64 MB limit. The
    // minute is generous so that a slow machine passes while a run without an end does not.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
}

void ImportTest::toolReadsCodeAndEmWithoutAGui() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("code.gift")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first question has an unclosed <pre> and no words, so it is blank once read and skipped.
    // The empty line ends it, and the second question must still be imported with its <code> and
    // its margin in em.
    file.write("[html]<pre>{T}\n\n"
               "[html]<p style=\"margin-left: 2em\">Run <code>ls</code>?</p>{=yes ~no}\n");
    file.close();
    const ProgramRun run = runTsttool(dir.path(), {"import", "--gift", "code.gift", "-o", "c.tst"});
    QCOMPARE(run.status, 3);
    QCOMPARE(run.out, QStringLiteral("c.tst: 1 question imported, 1 skipped\n"));
    // The whole of standard error is compared, so a message from Qt about fonts or a missing
    // display would fail the test as surely as a wrong skip note.
    QCOMPARE(run.err, QStringLiteral("tsttool: code.gift:1: skipped: its question text is blank once "
                                     "read; a test question needs text\n"));
}

void ImportTest::htmlBecomesTheTextItShows() {
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QStringList, lost);
    const PlainText plain = htmlToText(html);
    QCOMPARE(plain.text, text);
    QCOMPARE(plain.lost, lost);
}

// ---- Moodle XML -------------------------------------------------------------

void ImportTest::moodleBankAsThePlatformExportsIt() {
    const QString xml = fixtureText(QStringLiteral("moodle-bank.xml"));
    QVERIFY(!xml.isEmpty());
    const ImportedTest test = moodleXmlImport(xml);
    QVERIFY(test.writable());
    // Three records come from a bank of seven questions. The true/false one keeps its text
    // although its image is lost, and the table in the last one becomes a line for each cell.
    QCOMPARE(records(test),
             (QStringList{
                 QString::fromUtf8("M|Which city is the capital of France?\r\nPick one & only "
                                   "one.\r\nCaf\u00e9 prices in \u20ac don't count.|Lyon|Paris|"
                                   "Marseille & Nice||B"),
                 "T|The sky in this photo is green.|True|False|||B",
                 "M|Which country has the most people?\r\nCountry\r\nMillions\r\nIndia\r\n1,428|"
                 "Japan <not India>|India|||B"}));
    // Skip notes give the question's place in the bank, 3 to 6 here, and its name, so that the
    // user can find it there. The number before the colon is the line in the file.
    QCOMPARE(notes(test.skipped),
             (QStringList{
                 "93: skipped: question 3 \"Rivers and countries\": type \"matching\" is neither "
                 "multiple choice (multichoice) nor true/false (truefalse)",
                 "110: skipped: question 4 \"Rivers of France\": several of its answers share the "
                 "credit (50% for answer 1); a test question has one right answer",
                 "130: skipped: question 5 \"Largest country\": it has 5 answers; a test question "
                 "has at most four",
                 "146: skipped: question 6 \"Longest river\": type \"shortanswer\" is neither "
                 "multiple choice (multichoice) nor true/false (truefalse)"}));
    QCOMPARE(notes(test.warnings),
             (QStringList{"63: question 2: the question text had an image, which a test cannot "
                          "show",
                          "63: question 2: its feedback is dropped; a test has no place for it",
                          "159: question 3: the question text had a table (its cells became "
                          "lines), which a test cannot show",
                          "159: question 3: its feedback is dropped; a test has no place for it"}));
}

void ImportTest::moodleXmlRules_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("record");  // or <none>
    QTest::addColumn<QString>("note");    // the skip reason or the first warning, or empty

    // The number is 1 although the test puts a category element in front of the question: a
    // category is not counted as one. N is the name each row gives its question.
    const QString skipped = QStringLiteral("skipped: question 1 \"N\": ");
    QTest::newRow("one right of four")
        << multichoice(answer("0", "a") + answer("0", "b") + answer("100", "c") + answer("0", "d"))
        << "M|Q?|a|b|c|d|C"
        << "";
    QTest::newRow("fraction written with decimals")
        << multichoice(answer("0.0000000", "a") + answer("100.0000000", "b")) << "M|Q?|a|b|||B"
        << "";
    QTest::newRow("absent fraction is none")
        << multichoice("<answer><text>a</text></answer>" + answer("100", "b")) << "M|Q?|a|b|||B"
        << "";
    // The blank answer carries no credit, so it can go without harm. The letters then close up:
    // "c" was third in the file and becomes option B, and the right answer has to move with it.
    QTest::newRow("blank answer is dropped, as the platform drops it")
        << multichoice(answer("0", "a") + answer("0", "") + answer("100", "c")) << "M|Q?|a|c|||B"
        << "";
    // An answer of just two blanks counts as blank. Dropping it as in the row above would leave
    // the question without its right answer, so the whole question is skipped.
    QTest::newRow("blank answer with credit")
        << multichoice(answer("0", "a") + answer("100", "  ")) << "<none>"
        << skipped + "answer 2 gives credit but is blank";
    QTest::newRow("two right") << multichoice(answer("100", "a") + answer("100", "b")) << "<none>"
                               << skipped + "2 answers give full credit; a test question has one";
    QTest::newRow("none right") << multichoice(answer("0", "a") + answer("0", "b")) << "<none>"
                                << skipped + "none of its answers gives full credit";
    // One answer with full credit is not enough when another carries credit of its own, here below
    // zero. The note repeats the fraction and names the answer by its place.
    QTest::newRow("negative credit for a wrong one")
        << multichoice(answer("100", "a") + answer("-33.33333", "b")) << "<none>"
        << skipped + "its answers carry partial or negative credit (-33.33333% for answer 2)";
    QTest::newRow("fraction not a number")
        << multichoice(answer("full", "a") + answer("0", "b")) << "<none>"
        << skipped +
               "answer 1 has the fraction \"full\", which is "
               "not a number";
    QTest::newRow("one answer") << multichoice(answer("100", "a")) << "<none>"
                                << skipped + "it has fewer than two answers";
    // The <single> element goes in through the helper's second argument. Letting students tick
    // several is no reason to skip while just one answer gives credit, so the question is kept
    // with a warning.
    QTest::newRow("several allowed but one right: kept, warned")
        << multichoice(answer("100", "a") + answer("0", "b"), "<single>false</single>")
        << "M|Q?|a|b|||A"
        << "question 1: the platform let students tick several answers; in the test one is "
           "chosen, and its one right answer is kept";
    // This answer is not blank in the file and so is not dropped like an empty one. It becomes
    // blank when its image is lost, and since the student would have seen something there, the
    // question is skipped.
    QTest::newRow("answer that is only an image")
        << multichoice(answer("100", "a") +
                       answer("0", "<![CDATA[<img src=\"@@PLUGINFILE@@/b.png\">]]>"))
        << "<none>"
        << skipped +
               "answer 2 shows nothing a test can hold (the option B had an "
               "image, which a test cannot show)";
    // The answers have no format of their own and follow the question's plain_text. The XML parser
    // turns &lt;b&gt; into <b>, which must then stay as visible text and not be read as a tag.
    QTest::newRow("answers take the question's format")
        << "<question type=\"multichoice\"><name><text>N</text></name><questiontext "
           "format=\"plain_text\"><text>Is &lt;b&gt; a tag?</text></questiontext>" +
               answer("100", "&lt;b&gt;yes&lt;/b&gt;") + answer("0", "no") + "</question>"
        << "M|Is <b> a tag?|<b>yes</b>|no|||A"
        << "";
    // This format mixes two rules: a line feed in the text is a real line break and becomes CR LF,
    // while tags are still read as HTML and removed.
    QTest::newRow("auto-format keeps line breaks and reads HTML")
        << "<question type=\"multichoice\"><name><text>N</text></name><questiontext "
           "format=\"moodle_auto_format\"><text>one\ntwo &lt;i&gt;x&lt;/i&gt;</text>"
           "</questiontext>" +
               answer("100", "a") + answer("0", "b") + "</question>"
        << "M|one\r\ntwo x|a|b|||A"
        << "";
    // The answers are matched by name, not by place. "false" comes first in the file and has the
    // credit, but the record lists True before False, so the right letter is B.
    QTest::newRow("true/false named answers, false right")
        << "<question type=\"truefalse\"><name><text>N</text></name><questiontext><text>Q?</text>"
           "</questiontext>" +
               answer("100", "false") + answer("0", "true") + "</question>"
        << "T|Q?|True|False|||B"
        << "";
    QTest::newRow("true/false named answers, true right")
        << "<question type=\"truefalse\"><name><text>N</text></name><questiontext><text>Q?</text>"
           "</questiontext>" +
               answer("0", "false") + answer("100", "true") + "</question>"
        << "T|Q?|True|False|||A"
        << "";
    // Without the names "true" and "false" there is just the order to go by. The first answer,
    // "Wahr", is taken as true and has the credit, which gives A, and a warning says what was
    // assumed.
    QTest::newRow("true/false in another language: first is true")
        << "<question type=\"truefalse\"><name><text>N</text></name><questiontext><text>Q?</text>"
           "</questiontext>" +
               answer("100", "Wahr") + answer("0", "Falsch") + "</question>"
        << "T|Q?|True|False|||A"
        << "question 1: its answers are not named \"true\" and \"false\"; the first is read as "
           "true, as the platform reads it";
    QTest::newRow("description") << "<question type=\"description\"><name><text>N</text></name>"
                                    "<questiontext><text>Read this.</text></questiontext>"
                                    "</question>"
                                 << "<none>" << skipped + "it is a description, not a question";
    // The marker stands for everything inside <questiontext>, so a row can also leave the <text>
    // element out. The answers joined on here contain no percent sign, so the later arg call has
    // just this one marker to fill.
    const QString blankText = QStringLiteral(
        "<question type=\"truefalse\"><name><text>N</text></name><questiontext>%1"
        "</questiontext>") + answer("100", "true") + answer("0", "false") + "</question>";
    QTest::newRow("empty question text")
        << blankText.arg("<text></text>") << "<none>"
        << skipped + "its question text is blank; a test question needs text";
    QTest::newRow("no question text") << blankText.arg("") << "<none>"
                                      << skipped +
                                             "its question text is blank; a test question needs "
                                             "text";
    // The note says "blank once read" because the element does hold something, a paragraph with a
    // blank in it, and the text vanishes when the markup is removed. The two rows above have
    // nothing in the file to begin with.
    QTest::newRow("question text of markup only")
        << blankText.arg("<text><![CDATA[<p> </p>]]></text>") << "<none>"
        << skipped + "its question text is blank once read; a test question needs text";
    // A zero-width space is neither empty nor a blank to trim, yet the student would see nothing.
    // It gets its own wording, since a user who looks at the file would not see the character
    // either.
    QTest::newRow("plain question text of a zero-width space")
        << "<question type=\"multichoice\"><name><text>N</text></name><questiontext "
           "format=\"plain_text\"><text>\u200b</text></questiontext>" +
               answer("100", "a") + answer("0", "b") + "</question>"
        << "<none>"
        << skipped +
               "its question text holds only characters that take no room, such as a zero-width "
               "space; a test question needs text";
    QTest::newRow("cloze") << "<question type=\"cloze\"><name><text>N</text></name>"
                              "<questiontext><text>{1:SA:=x}</text></questiontext></question>"
                           << "<none>"
                           << skipped +
                                  "type \"cloze\" is neither multiple choice (multichoice) nor "
                                  "true/false (truefalse)";
}

void ImportTest::moodleXmlRules() {
    QFETCH(QString, question);
    QFETCH(QString, record);
    QFETCH(QString, note);
    const ImportedTest test =
        moodleXmlImport(quiz(QStringLiteral("<question type=\"category\"><category><text>c"
                                            "</text></category></question>\n") +
                             question));
    QCOMPARE(::record(test, 1), record);
    // Exactly one of the two outcomes must happen: the question is imported or it is noted as
    // skipped. The category in front of it must appear in neither number.
    QCOMPARE(test.count + test.skipped.size(), 1);
    // A skip reason is preferred to a warning, so each row has to give one message at most. An
    // empty note in the table means that both lists are empty.
    const QList<ImportNote>& list = test.skipped.isEmpty() ? test.warnings : test.skipped;
    QCOMPARE(list.isEmpty() ? QString() : list.first().message, note);
    if (!list.isEmpty()) QCOMPARE(list.first().line, 4);  // where the question begins
}

void ImportTest::moodleXmlThatCannotBeRead_data() {
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("error");
    QTest::newRow("not XML") << "What?,a,b,c,d,A,M"
                             << "not well-formed XML: line 1, column 1: Start tag expected.";
    // The column is the end of the input: 6 characters for <quiz>, 27 for the question tag and 6
    // for <name> make 39.
    QTest::newRow("cut short") << "<quiz><question type=\"truefalse\"><name>"
                               << "not well-formed XML: line 1, column 39: Premature end of "
                                  "document.";
    QTest::newRow("not a quiz") << "<html><body>Q</body></html>"
                                << "not a Moodle XML quiz: the first element is <html>, not <quiz>";
    QTest::newRow("empty") << ""
                           << "not well-formed XML: line 1, column 0: Premature end of "
                              "document.";
    // The XML is sound and nothing was skipped, yet there is no question to put in a test. That
    // has to be an error, so that an empty test is not written.
    QTest::newRow("only a category") << quiz(
                                            "<question type=\"category\"><category><text>c"
                                            "</text></category></question>")
                                     << "no question could be imported";
}

void ImportTest::moodleXmlThatCannotBeRead() {
    QFETCH(QString, xml);
    QFETCH(QString, error);
    const ImportedTest test = moodleXmlImport(xml);
    QCOMPARE(test.error, error);
    QVERIFY(!test.writable());
    QCOMPARE(test.count, 0);
}

// ---- Aiken ------------------------------------------------------------------

void ImportTest::aikenBank() {
    const QString text = fixtureText(QStringLiteral("aiken-bank.txt"));
    QVERIFY(!text.isEmpty());
    const ImportedTest test = aikenImport(text);
    QCOMPARE(records(test),
             (QStringList{"M|What is the capital of France?|Paris|Rome|Madrid|Berlin|A",
                          "M|Which planet is nearest the sun?|Venus|Mercury|Mars||B",
                          "M|Is 7 a prime number?|Yes|No|||A"}));
    // The line is where the question begins, not where the fault is noticed: in the second note,
    // the missing ANSWER line can be known just after the options have been read.
    QCOMPARE(notes(test.skipped),
             (QStringList{"14: skipped: it has 5 options; a test question has at most four",
                          "22: skipped: no \"ANSWER:\" line follows its options"}));
    QVERIFY(test.warnings.isEmpty());
}

void ImportTest::aikenRules_data() {
    QTest::addColumn<QString>("aiken");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("notes");  // skipped, then warnings
    QTest::newRow("A. and A) and no blank after the mark, CR LF")
        << "Q?\r\nA.one\r\nB)  two \r\n  ANSWER:B\r\n"
        << "M|Q?|one|two|||B" << QStringList{};
    QTest::newRow("the answer's first letter counts") << "Q?\nA) a\nB) b\nANSWER: B) b"
                                                      << "M|Q?|a|b|||B" << QStringList{};
    // The line with "." and the one with a lone "B" each have one character and are passed over.
    // The "B) b" that follows is therefore the second option, not a third.
    QTest::newRow("lines shorter than two characters are passed over")
        << "Q?\n.\nA) a\nB\nB) b\nANSWER: A"
        << "M|Q?|a|b|||A" << QStringList{};
    // "B)" has two characters, so it is not passed over but read as an option without text. When
    // it is dropped, C becomes B, and so does the right answer.
    QTest::newRow("blank option dropped, letters close up")
        << "Q?\nA) a\nB)\nC) c\nANSWER: C"
        << "M|Q?|a|c|||B"
        << QStringList{
               "1: question 1: its blank options are dropped and the letters after them "
               "move up, as the platform does"};
    // The blank option cannot simply be dropped here, because the answer line names it. The
    // question is skipped, while the row above could keep its own.
    QTest::newRow("right answer blank") << "Q?\nA) a\nB) \nANSWER: B"
                                        << "<none>"
                                        << QStringList{
                                               "1: skipped: its right answer, option B, is "
                                               "blank"};
    QTest::newRow("lower-case answer names no option")
        << "Q?\nA) a\nB) b\nANSWER: b"
        << "<none>"
        << QStringList{
               "1: skipped: \"ANSWER: b\" names none of its options (capital letters A "
               "to B)"};
    QTest::newRow("answer past the options") << "Q?\nA) a\nB) b\nANSWER: D"
                                             << "<none>"
                                             << QStringList{
                                                    "1: skipped: \"ANSWER: D\" names none "
                                                    "of its options (capital letters A to "
                                                    "B)"};
    QTest::newRow("one option") << "Q?\nA) a\nANSWER: A"
                                << "<none>"
                                << QStringList{"1: skipped: it has fewer than two options"};
    QTest::newRow("lower-case answer line starts a question, as the platform reads it")
        << "Q?\nA) a\nB) b\nanswer: A"
        << "<none>"
        << QStringList{"1: skipped: no \"ANSWER:\" line follows its options",
                       "4: skipped: the file ends before its \"ANSWER:\" line"};
    QTest::newRow("option before any question") << "A) a\nQ?\nA) a\nB) b\nANSWER: A"
                                                << "M|Q?|a|b|||A"
                                                << QStringList{
                                                       "1: skipped: an option with no "
                                                       "question line before it"};
    // Two zero-width spaces are used because a line of one character would be passed over. The
    // options and the answer that follow belong to this question, so there is one note, and the
    // next question is imported as record 1.
    QTest::newRow("question line of characters that take no room")
        << QString::fromUtf8("\u200b\u200b\nA) a\nB) b\nANSWER: A\nQ?\nA) c\nB) d\nANSWER: B")
        << "M|Q?|c|d|||B"
        << QStringList{"1: skipped: its question text holds only characters that take no room, "
                       "such as a zero-width space; a test question needs text"};
    // The line meant as a question begins with "A." and is read as an option. No question is ever
    // open, so each of the four lines gets a note of its own.
    QTest::newRow("question text beginning like an option is an option")
        << "A. Lincoln was president?\nA) yes\nB) no\nANSWER: A"
        << "<none>"
        << QStringList{"1: skipped: an option with no question line before it",
                       "2: skipped: an option with no question line before it",
                       "3: skipped: an option with no question line before it",
                       "4: skipped: an ANSWER line with no question before it"};
}

void ImportTest::aikenRules() {
    QFETCH(QString, aiken);
    QFETCH(QString, record);
    QFETCH(QStringList, notes);
    const ImportedTest test = aikenImport(aiken);
    QCOMPARE(::record(test, 1), record);
    // The skip notes come before the warnings in one list, as the table says. The :: reaches the
    // helper function, which the fetched column of the same name hides.
    QCOMPARE(::notes(test.skipped) + ::notes(test.warnings), notes);
}

void ImportTest::aikenExportWritesWhatAnAikenReaderGivesBack() {
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set(QStringLiteral("What is the capital\r\nof France?"),
                              {"Paris", "Rome", "Madrid", "Berlin"}, "C", "M");
    data.TestQuestions(2).set(QStringLiteral("Fire is hot."), {"True", "False"}, "A", "T");
    data.TestQuestions(3).set(QStringLiteral("Two only, and {GIFT} ~marks~ = fine"),
                              {"x: y", "<b>z</b>"}, "B", "M");
    data.TestQuestions(4).set(QString::fromUtf8("Caf\u00e9 \u20ac?"), {"Yes", "No"}, "A", "T");
    QList<PortableQuestion> questions;
    QString error;
    QStringList warnings;
    QVERIFY(portableQuestions(data, 4, &questions, &error, &warnings));
    // Begins at a value the export cannot mean, so the check for 0 shows that aikenExport really
    // set it.
    int leftOut = -1;
    const QByteArray aiken = aikenExport(questions, &warnings, &leftOut);
    QCOMPARE(leftOut, 0);
    QCOMPARE(warnings, QStringList{"question 1: its line breaks became blanks; an Aiken question "
                                   "and its options are one line each"});
    // The CR LF in the first question becomes a single blank. Braces, tildes and tags are written
    // as they are, since Aiken has no escapes, and a true/false question is written out with its
    // two options. An empty line follows each question, the last one too.
    QCOMPARE(QString::fromUtf8(aiken),
             QString::fromUtf8("What is the capital of France?\nA) Paris\nB) Rome\nC) Madrid\n"
                               "D) Berlin\nANSWER: C\n\n"
                               "Fire is hot.\nA) True\nB) False\nANSWER: A\n\n"
                               "Two only, and {GIFT} ~marks~ = fine\nA) x: y\nB) <b>z</b>\n"
                               "ANSWER: B\n\n"
                               "Caf\u00e9 \u20ac?\nA) Yes\nB) No\nANSWER: A\n\n"));

    // Read back: the same texts (less the line break), options and letters;
    // options True and False make true/false again, other two-option
    // true/false questions stay multiple choice.
    const ImportedTest back = aikenImport(QString::fromUtf8(aiken));
    QCOMPARE(records(back),
             (QStringList{"M|What is the capital of France?|Paris|Rome|Madrid|Berlin|C",
                          "T|Fire is hot.|True|False|||A",
                          "M|Two only, and {GIFT} ~marks~ = fine|x: y|<b>z</b>|||B",
                          QString::fromUtf8("M|Caf\u00e9 \u20ac?|Yes|No|||A")}));
    QVERIFY(back.skipped.isEmpty());
}

void ImportTest::aikenExportLeavesOutWhatWouldChange_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("warning");
    // If the question were written as it is, a reader would drop option B, read "c" as B and find
    // no option C for the answer. It is left out rather than written with other letters.
    QTest::newRow("blank option between filled ones")
        << "Q?" << QStringList{"a", "", "c"} << "C"
        << "question 1: left out: option B is blank, and an Aiken reader drops a blank option, so "
           "the letters after it would move up";
    // This is the other side of the import rule: the same text gives aikenImport four notes and no
    // question. The warning quotes the part of the text that causes it.
    QTest::newRow("text begins like an option")
        << "A. Lincoln was president?" << QStringList{"yes", "no"} << "A"
        << "question 1: left out: its text begins like an "
           "option or an ANSWER line (\"A.\"), and an "
           "Aiken reader would take it for one";
    QTest::newRow("text begins like the answer line")
        << "ANSWER: this one?" << QStringList{"yes", "no"} << "A"
        << "question 1: left out: its text begins like an option or an ANSWER line "
           "(\"ANSWER:\"), and an Aiken reader would take it for one";
    QTest::newRow("text of one character") << "?" << QStringList{"yes", "no"} << "A"
                                           << "question 1: left out: its text is shorter than two "
                                              "characters, and an Aiken reader passes over such "
                                              "a line";
}

void ImportTest::aikenExportLeavesOutWhatWouldChange() {
    QFETCH(QString, question);
    QFETCH(QStringList, options);
    QFETCH(QString, answer);
    QFETCH(QString, warning);
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set(question, options, answer, "M");
    // A second question that can be written shows that one left out does not stop the export or
    // spoil what comes after it.
    data.TestQuestions(2).set(QStringLiteral("Kept?"), {"yes", "no"}, "B", "M");
    QList<PortableQuestion> questions;
    QString error;
    QStringList warnings;
    QVERIFY(portableQuestions(data, 2, &questions, &error, &warnings));
    // Starts at 0 while 1 is expected, so the check fails if the export does not set it.
    int leftOut = 0;
    const QByteArray aiken = aikenExport(questions, &warnings, &leftOut);
    QCOMPARE(leftOut, 1);
    QCOMPARE(warnings, QStringList{warning});
    QCOMPARE(aiken, QByteArray("Kept?\nA) yes\nB) no\nANSWER: B\n\n"));
}

// ---- GIFT -------------------------------------------------------------------

void ImportTest::giftHtmlAndMarkers_data() {
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("notes");  // skipped, then warnings
    // The marker at the start of the question holds for its answers as well: the tags around
    // "this" go, and the &nbsp; in "that&nbsp;one" becomes a blank.
    QTest::newRow("[html] question and its answers become text")
        << "::T::[html]<p>Which is <b>bold</b> &amp; right?</p><p>Two lines</p>{=<i>this</i> "
           "~that&nbsp;one}"
        << "M|Which is bold & right?\r\nTwo lines|this|that one|||A" << QStringList{};
    // The escaped braces are part of the text and must not open the answer block, which is the {T}
    // at the end. Afterwards the entity is read as HTML, so "&lt;" becomes "<".
    QTest::newRow("[html] escapes are read before the HTML")
        << "[html]Set \\{1\\} &lt; 2\\: yes{T}"
        << "T|Set {1} < 2: yes|True|False|||A" << QStringList{};
    QTest::newRow("[html] image lost") << "[html]Look <img src=\"a.png\"> here{=x ~y}"
                                       << "M|Look here|x|y|||A"
                                       << QStringList{
                                              "1: question 1: the question text had an "
                                              "image, which a test cannot show"};
    // The question has no marker, yet each answer may bring its own: the first is read as HTML and
    // loses its tags, the second is plain and shows them.
    QTest::newRow("an answer's own marker") << "Q{=[html]<b>a</b> ~[plain]<b>b</b>}"
                                            << "M|Q|a|<b>b</b>|||A" << QStringList{};
    QTest::newRow("an answer may say plain in an [html] question")
        << "[html]<p>Q</p>{=[plain]<b>a</b> ~<b>b</b>}"
        << "M|Q|<b>a</b>|b|||A" << QStringList{};
    QTest::newRow("unmarked text keeps its tags") << "<b>Q</b>{=<i>a</i> ~b}"
                                                  << "M|<b>Q</b>|<i>a</i>|b|||A" << QStringList{};
    QTest::newRow("[HTML] in capitals is text, as the platform reads it")
        << "[HTML]<b>Q</b>{T}"
        << "T|[HTML]<b>Q</b>|True|False|||A" << QStringList{};
    QTest::newRow("{t} is a short answer")
        << "Sky blue?{t}"
        << "<none>"
        << QStringList{
               "1: skipped: {t} is a short-answer question with the answer \"t\"; "
               "true/false is written T, TRUE, F or FALSE in capitals"};
    QTest::newRow("{True} is a short answer")
        << "Sky blue?{True}"
        << "<none>"
        << QStringList{
               "1: skipped: {True} is a short-answer question with the answer \"True\"; "
               "true/false is written T, TRUE, F or FALSE in capitals"};
    // The parts after each # are feedback. They are removed before the answer is read, so F still
    // counts as false, which is option B, and one warning covers both parts.
    QTest::newRow("{F} with feedback") << "Sky green?{F#Wrong.#Right.}"
                                       << "T|Sky green?|True|False|||B"
                                       << QStringList{
                                              "1: question 1: its feedback is dropped; a "
                                              "test has no place for it"};
    QTest::newRow("{ TRUE } with blanks") << "Sky blue?{ TRUE }"
                                          << "T|Sky blue?|True|False|||A" << QStringList{};
    QTest::newRow("[html] and no text") << "[html]{T}"
                                        << "<none>"
                                        << QStringList{
                                               "1: skipped: its question text is blank; a test "
                                               "question needs text"};
    QTest::newRow("[html], a line break and a <br> for text")
        << "[html] \n <br> {T}"
        << "<none>"
        << QStringList{
               "1: skipped: its question text is blank once read; a test question needs text"};
    // In HTML the zero-width space counts as blank once read, while the same character in a plain
    // Moodle XML text has a message of its own.
    QTest::newRow("[html] zero-width space for text")
        << "::T::[html]&#8203;{=a ~b}"
        << "<none>"
        << QStringList{
               "1: skipped: its question text is blank once read; a test question needs text"};
}

void ImportTest::giftHtmlAndMarkers() {
    QFETCH(QString, gift);
    QFETCH(QString, record);
    QFETCH(QStringList, notes);
    const ImportedTest test = giftImport(gift);
    QCOMPARE(::record(test, 1), record);
    QCOMPARE(::notes(test.skipped) + ::notes(test.warnings), notes);
}

// ---- Banks of more than 100 questions ----------------------------------------

void ImportTest::questionRanges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first");  // 0: refused
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("error");
    QTest::newRow("1-100") << "1-100" << 1 << 100 << "";
    QTest::newRow("101-150") << "101-150" << 101 << 150 << "";
    QTest::newRow("one question") << "7" << 7 << 7 << "";
    QTest::newRow("blanks") << " 3 - 5 " << 3 << 5 << "";
    // Both ends belong to the range, so 1-150 is 150 questions and 1-100 is the longest range from
    // 1 that fits. The message therefore speaks of the number of questions, not of how the range
    // was written.
    QTest::newRow("more than 100") << "1-150" << 0 << 0
                                   << "questions 1-150 are 150 questions, but a test holds at "
                                      "most 100";
    // The refusals differ in wording. Here two numbers were read but make no sense as a range,
    // while "101-", "first" and "-5" below cannot be read as a range at all, so they are answered
    // with examples.
    QTest::newRow("backwards") << "10-5" << 0 << 0
                               << "\"10-5\" is not a range of questions: questions count from 1, "
                                  "and the range ends at or after its start";
    QTest::newRow("zero") << "0-10" << 0 << 0
                          << "\"0-10\" is not a range of questions: questions count from 1, and "
                             "the range ends at or after its start";
    QTest::newRow("open end") << "101-" << 0 << 0
                              << "\"101-\" is not a range of questions such as 1-100 or 101-150";
    QTest::newRow("words") << "first" << 0 << 0
                           << "\"first\" is not a range of questions such as 1-100 or 101-150";
    QTest::newRow("negative") << "-5" << 0 << 0
                              << "\"-5\" is not a range of questions such as 1-100 or 101-150";
}

void ImportTest::questionRanges() {
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, error);
    const QuestionRangeResult read = parseQuestionRange(text);
    QCOMPARE(bool(read), first > 0);
    QCOMPARE(read.error, error);
    // A refused range must come back as 0 to 0, which no valid range can be, so these checks run
    // for the refused rows too.
    QCOMPARE(read.range.first, first);
    QCOMPARE(read.range.last, last);
}

void ImportTest::bigBankIsSplitByRanges_data() {
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("range");  // empty: none given
    QTest::addColumn<QString>("first");  // question text of record 1, or the error
    QTest::addColumn<int>("count");
    QTest::newRow("150 without a range") << 150 << ""
                                         << "150 questions to import, but a test holds at most "
                                            "100; import them as 2 tests with --questions 1-100 "
                                            "and --questions 101-150"
                                         << 0;
    QTest::newRow("250 without a range") << 250 << ""
                                         << "250 questions to import, but a test holds at most "
                                            "100; import them as 3 tests with --questions "
                                            "1-100, --questions 101-200 and --questions 201-250"
                                         << 0;
    // A large bank: the advice stays one line, the first ranges and the last.
    QTest::newRow("1,050 without a range")
        << 1050 << ""
        << "1050 questions to import, but a test holds at most 100; import them as 11 tests "
           "with --questions 1-100, --questions 101-200, ... and --questions 1001-1050"
        << 0;
    QTest::newRow("150, first part") << 150 << "1-100"
                                     << "Q1" << 100;
    QTest::newRow("150, second part") << 150 << "101-150"
                                      << "Q101" << 50;
    // The range asks for 100 questions and the bank has 50 left from there. That is enough: the
    // import stops at the last one without an error.
    QTest::newRow("past the end stops at the last") << 150 << "101-200"
                                                    << "Q101" << 50;
    QTest::newRow("a range within a small bank") << 10 << "4-6"
                                                 << "Q4" << 3;
    // With no question at all in the range the result is an error, unlike a range that merely ends
    // past the last question.
    QTest::newRow("begins past the end") << 150 << "151-160"
                                         << "--questions 151-160 begins past the last of the 150 "
                                            "questions that can be imported"
                                         << 0;
}

void ImportTest::bigBankIsSplitByRanges() {
    QFETCH(int, questions);
    QFETCH(QString, range);
    QFETCH(QString, first);
    QFETCH(int, count);
    QuestionRange picked;
    if (!range.isEmpty()) {
        const QuestionRangeResult read = parseQuestionRange(range);
        QVERIFY(read);
        picked = read.range;
    }
    // A skipped question in the middle is not counted in the range.
    const QString bank = gift(50) + QStringLiteral("Essay{}\n\n") + gift(questions - 50, 51);
    const ImportedTest test = giftImport(bank, picked);
    QCOMPARE(test.count, count);
    // Holds for refused imports and for ranges that lie far from the skipped question as well: the
    // whole bank is read first, and the range then picks from what can be imported.
    QCOMPARE(test.skipped.size(), 1);
    if (count == 0) {
        QCOMPARE(test.error, first);
        return;
    }
    QVERIFY(test.writable());
    QCOMPARE(test.data.TestQuestions(1).question.trimmedText(), first);
    // Derives the text of the last record from the first: for "Q101" and 50 questions, 101 + 50 -
    // 1 gives "Q150". The first and last text together with the count show that the run has no
    // gaps.
    QCOMPARE(test.data.TestQuestions(count).question.trimmedText(),
             QStringLiteral("Q%1").arg(first.mid(1).toInt() + count - 1));
}

void ImportTest::rangeAppliesToEveryFormat() {
    const QuestionRange range{2, 3};
    QString csv, aiken, xml;
    for (int i = 1; i <= 4; ++i) {
        csv += QStringLiteral("Q%1,a,b,,,A,M\n").arg(i);
        aiken += QStringLiteral("Q%1\nA) a\nB) b\nANSWER: A\n\n").arg(i);
        xml += QStringLiteral(
                   "<question type=\"truefalse\"><name><text>N</text></name>"
                   "<questiontext><text>Q%1</text></questiontext>%2</question>\n")
                   .arg(i)
                   .arg(answer("100", "true") + answer("0", "false"));
    }
    // Warnings carry the number the question has in the new test.
    xml.replace(QStringLiteral("<text>Q3</text>"),
                QStringLiteral("<text>Q3 &lt;img src=x&gt;</text>"));
    for (const ImportedTest& test :
         {csvImport(csv, range), aikenImport(aiken, range), moodleXmlImport(quiz(xml), range),
          giftImport(gift(4), range)}) {
        QCOMPARE(test.count, 2);
        QCOMPARE(test.data.TestQuestions(1).question.trimmedText(), QStringLiteral("Q2"));
        QCOMPARE(test.data.TestQuestions(2).question.trimmedText(), QStringLiteral("Q3"));
    }
    const ImportedTest fromXml = moodleXmlImport(quiz(xml), range);
    QCOMPARE(notes(fromXml.warnings),
             QStringList{"5: question 2: the question text had an image, which a test cannot "
                         "show"});
}

// ---- CSV --------------------------------------------------------------------

void ImportTest::csvSeparator_data() {
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("separator");
    QTest::newRow("commas") << "Q,a,b,c,d,A,M\n"
                            << ",";
    QTest::newRow("semicolons") << "Q;a;b;c;d;A;M\n"
                                << ";";
    // Six semicolons make the seven fields of a full row, while the three decimal commas would
    // make four. The field count decides, so commas in the numbers do no harm.
    QTest::newRow("semicolons with decimal commas") << "1,5 + 1,5?;3;2,5;1;0;A;M\n"
                                                    << ";";
    QTest::newRow("commas with a semicolon in the text") << "Q; really?,a,b,c,d,A,M\n"
                                                         << ",";
    // The quoted text has seven semicolons, more than the six commas that separate the fields.
    // Counting them would pick the wrong separator.
    QTest::newRow("separators inside quotes do not count") << "\"a;b;c;d;e;f;g;h\",x,y,z,w,A,M\n"
                                                           << ",";
    // The row does not end at the line feed inside the quotes. If it did, the first line would
    // hold a comma and no semicolon at all.
    QTest::newRow("a quoted line break is not the end of the row")
        << "\"one,\ntwo,three\";a;b;c;d;A;M\n"
        << ";";
    QTest::newRow("empty lines before the first row") << "\n\r\nQ;a;b;c;d;A;M\n"
                                                      << ";";
    // With three semicolons and no comma neither choice gives seven fields, so the separator found
    // more often is taken.
    QTest::newRow("neither fits: the more frequent") << "Q;a;b;c\n"
                                                     << ";";
    QTest::newRow("tie: comma") << "Q;a,b\n"
                                << ",";
    QTest::newRow("empty") << ""
                           << ",";
}

void ImportTest::csvSeparator() {
    QFETCH(QString, csv);
    QFETCH(QString, separator);
    // The :: is needed because this test method has the same name as the function it tests.
    QCOMPARE(QString(::csvSeparator(csv)), separator);
}

void ImportTest::csvHeadingsAndSemicolons_data() {
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("skipped");
    // The quoted "a;b" contains the separator and must stay one option, and the commas in the
    // question are plain text. The second row leaves its options blank, and as a true/false
    // question it gets True and False.
    QTest::newRow("semicolons, as spreadsheets write them in many countries")
        << "Was ist 1,5 + 1,5?;3;2;\"a;b\";;A;M\r\nDie Erde ist flach.;;;;;B;T\r\n"
        << QStringList{"M|Was ist 1,5 + 1,5?|3|2|a;b||A", "T|Die Erde ist flach.|True|False|||B"}
        << QStringList{};
    // The heading is not known by its words but by holding no usable answer or type. It is passed
    // over silently, so it appears neither as a record nor as a skip note.
    QTest::newRow("a heading in another language") << "Frage;A;B;C;D;Antwort;Typ\nQ;a;b;c;d;D;M\n"
                                                   << QStringList{"M|Q|a|b|c|d|D"} << QStringList{};
    QTest::newRow("a heading of other words")
        << "Question text,Option A,Option B,Option C,Option D,Correct,Kind\nQ,a,b,,,B,M\n"
        << QStringList{"M|Q|a|b|||B"} << QStringList{};
    // The empty lines do not count as the first row, so the heading is still recognised. The small
    // "m" in the last column is accepted and recorded as M.
    QTest::newRow("a heading after empty lines") << "\n\nStem,1,2,3,4,Key,Sort\nQ,a,b,,,A,m\n"
                                                 << QStringList{"M|Q|a|b|||A"} << QStringList{};
    // The type M is valid and just the answer "E" is not, so this row is a question with a slip.
    // Taking it for a heading would lose the question without a word.
    QTest::newRow("a first row with one slip is a question, reported")
        << "Q1,a,b,c,d,E,M\nQ2,a,b,c,d,A,M\n"
        << QStringList{"M|Q2|a|b|c|d|A"}
        << QStringList{"1: skipped: answer \"E\" is not one of A, B, C, D"};
    // Blank fields are not headings either: the row is reported so that the user learns of the
    // question that is missing.
    QTest::newRow("a first row whose answer and type are blank is reported")
        << "Q1,a,b,c,d,,\nQ2,a,b,c,d,A,M\n"
        << QStringList{"M|Q2|a|b|c|d|A"} << QStringList{"1: skipped: type \"\" is neither M nor T"};
    // The same kind of row further down is treated as a faulty question. Its answer is no good
    // either, but the note speaks of the type, so the type is judged first.
    QTest::newRow("only the first row can be a heading")
        << "Q1,a,b,c,d,A,M\nQuestion,A,B,C,D,Answer,Type\n"
        << QStringList{"M|Q1|a|b|c|d|A"}
        << QStringList{"2: skipped: type \"Type\" is neither M nor T"};
}

void ImportTest::csvHeadingsAndSemicolons() {
    QFETCH(QString, csv);
    QFETCH(QStringList, records);
    QFETCH(QStringList, skipped);
    const ImportedTest test = csvImport(csv);
    QCOMPARE(::records(test), records);
    QCOMPARE(notes(test.skipped), skipped);
}

// ---- The built tool ---------------------------------------------------------

void ImportTest::toolImportsMoodleXmlWithoutADisplay() {
    // tsttool runs a plain QCoreApplication; Qt's HTML reader must work there.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ProgramRun run =
        runTsttool(dir.path(), {"import", "--moodle-xml",
                                QStringLiteral(FORMATS_FIXTURES "/moodle-bank.xml"), "-o", "bank.tst"});
    QCOMPARE(run.status, 3);
    QCOMPARE(run.out, QStringLiteral("bank.tst: 3 questions imported, 4 skipped\n"));
    // Four skipped, four warnings, and nothing from Qt about a missing display or fonts.
    const QStringList errLines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Four skip notes and four warnings make eight lines. With the check of each line's beginning,
    // this leaves no room for a message that is not the tool's own.
    QCOMPARE(errLines.size(), 8);
    for (const QString& line : errLines) QVERIFY2(line.startsWith("tsttool: "), qPrintable(line));
    QVERIFY2(run.err.contains(QStringLiteral(
                 "moodle-bank.xml:93: skipped: question 3 \"Rivers and countries\": type "
                 "\"matching\"")),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("moodle-bank.xml:63: question 2: the question text "
                                             "had an image, which a test cannot show")),
             qPrintable(run.err));
    // The record as the program writes it: Windows-1252, CR LF.
    const QByteArray bytes = readAll(dir.filePath(QStringLiteral("bank.tst")));
    // The file has 480 bytes for each question whatever the length of its text, so three questions
    // make 1440 bytes.
    QCOMPARE(bytes.size(), 3 * 480);
    // \xE9 and \x80 are the é and the € as single bytes. In UTF-8 they would take two and three,
    // so this comparison shows that the text was converted on writing.
    QVERIFY(
        bytes.startsWith("\"Which city is the capital of France?\r\nPick one & only one.\r\n"
                         "Caf\xE9 prices in \x80 don't count."));
    // The import writes a second file next to the test, with the same name and the ending .lyt.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("bank.lyt"))));
}

void ImportTest::toolSplitsABigBank() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("bank.gift")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(gift(150).toUtf8());
    file.close();

    ProgramRun run = runTsttool(dir.path(), {"import", "--gift", "bank.gift", "-o", "bank.tst"});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("tsttool: bank.gift: 150 questions to import, but a test "
                                     "holds at most 100; import them as 2 tests with --questions "
                                     "1-100 and --questions 101-150; nothing was written\n"));
    // The refusal must come before the output file is opened, or a user who missed the message
    // would be left with a file that holds no test.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bank.tst"))));

    run = runTsttool(
        dir.path(), {"import", "--gift", "bank.gift", "--questions", "101-150", "-o", "part2.tst"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("part2.tst: 50 questions imported\n"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("part2.tst"))).size(), 50 * 480);
    // The blank after the number is part of the check: the text is padded in its field, so "Q101 "
    // cannot match the beginning of some longer number.
    QVERIFY(readAll(dir.filePath(QStringLiteral("part2.tst"))).startsWith("\"Q101 "));

    run = runTsttool(dir.path(),
                     {"import", "--gift", "bank.gift", "--questions", "1-150", "-o", "all.tst"});
    // The range fails by itself, whatever the bank holds, so this is a fault in the arguments with
    // status 2. The message names the option, while the refusal above names the file.
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, QStringLiteral("tsttool: import: --questions: questions 1-150 are 150 "
                                     "questions, but a test holds at most 100\n"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("all.tst"))));
}

void ImportTest::toolExportsAiken() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set(QStringLiteral("Capital?"), {"Paris", "Rome"}, "A", "M");
    // The second question has an empty option before its right answer, which Aiken cannot carry.
    // It is there to make the export leave one question out of three.
    data.TestQuestions(2).set(QStringLiteral("Gap?"), {"a", "", "c"}, "C", "M");
    data.TestQuestions(3).set(QStringLiteral("Fire is hot."), {"True", "False"}, "A", "T");
    writeBytes(dir.filePath(QStringLiteral("t.tst")), testFileBytes(data, 3));

    ProgramRun run = runTsttool(dir.path(), {"export", "--aiken", "t.tst"});
    QCOMPARE(run.status, 3);
    // Without -o the questions go to standard output and the note about the one left out goes to
    // standard error, so the output can be passed on as it is.
    QCOMPARE(run.out, QStringLiteral("Capital?\nA) Paris\nB) Rome\nANSWER: A\n\n"
                                     "Fire is hot.\nA) True\nB) False\nANSWER: A\n\n"));
    QCOMPARE(run.err, QStringLiteral("tsttool: t.tst: question 2: left out: option B is blank, "
                                     "and an Aiken reader drops a blank option, so the letters "
                                     "after it would move up\n"));

    // What was written imports back to the same questions.
    run = runTsttool(dir.path(), {"export", "--aiken", "t.tst", "-o", "t.txt"});
    QCOMPARE(run.status, 3);
    run = runTsttool(dir.path(), {"import", "--aiken", "t.txt", "-o", "back.tst"});
    // Exporting three questions gave status 3, but the file it wrote holds two sound ones, so
    // importing it is a complete success.
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("back.tst: 2 questions imported\n"));

    run = runTsttool(dir.path(), {"export", "--aiken", "--gift", "t.tst"});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, QStringLiteral("tsttool: export: give one of --gift, --moodle-xml and "
                                     "--aiken\n"));
}

void ImportTest::toolHelpNamesTheNewOptions() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ProgramRun run = runTsttool(dir.path(), {"import", "--help"});
    QCOMPARE(run.status, 0);
    for (const char* text :
         {"--moodle-xml", "--aiken", "--questions <N-M>", "semicolons",
          "--questions 1-100 and --questions 101-150", "{t} is a short-answer"}) {
        // simplified() turns each run of blanks and line breaks into one blank, so a phrase is
        // found even where the help text wraps in the middle of it.
        QVERIFY2(run.out.simplified().contains(QLatin1String(text)), text);
    }
    run = runTsttool(dir.path(), {"export", "--help"});
    QVERIFY(run.out.contains(QLatin1String("--aiken")));
    run = runTsttool(dir.path(), {"import", "--aiken", "--csv", "x", "-o", "y.tst"});
    // There is no file "x" in the new directory, yet the status is 2 and not 1: the clash between
    // the two formats is reported, not the missing file.
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, QStringLiteral("tsttool: import: give one of --gift, --moodle-xml, --aiken "
                                     "and --csv\n"));
}

// The class is declared in this source file and not in a header, so moc's output has to be
// included after it for Q_OBJECT to link.
QTEST_MAIN(ImportTest)
#include "tst_import.moc"
