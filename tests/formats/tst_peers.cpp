// SPDX-License-Identifier: GPL-3.0-or-later
// What the learning platform's own importer tests, its GIFT sample file and a
// GIFT grammar project's test files say each input imports as, restated as
// inputs of ours: each case gives the question the test gets, or the reason it
// is skipped. The inputs follow those cases (see packaging/copyright); the
// expectations are what those tests assert, narrowed to what a test question
// can hold.
#include <QtTest>

#include "formats/Conversion.h"
#include "formats/ImportedTest.h"

namespace {

// Record 1 as "type|question|A|B|C|D|answer", trailing blanks trimmed.
QString firstRecord(const ImportedTest& test) {
    // Record 1 exists only when something was imported. The placeholder is the same text the data
    // rows carry in their record column, so a single comparison covers both imported and skipped
    // cases.
    if (test.count < 1) return QStringLiteral("<none>");
    const QuestionRecord& r = test.data.TestQuestions(1);
    // Seven fields are joined even when some are blank, so unused options show up as adjacent
    // bars: a true/false record ends in "|True|False|||B".
    return QStringList{r.type.trimmedText(), r.question.trimmedText(), r.opt1.trimmedText(),
                       r.opt2.trimmedText(), r.opt3.trimmedText(),     r.opt4.trimmedText(),
                       r.answer.trimmedText()}
        .join(QLatin1Char('|'));
}

}  // namespace

// Qt Test pairs the two slots by name: it runs the one ending in _data first, then calls the other
// once per row. Renaming just one of them would leave the test without its rows.
class PeersTest : public QObject {
    Q_OBJECT
  private slots:
    void importsAsThePlatformDoes_data();
    void importsAsThePlatformDoes();
};

// Values are streamed in the order of the columns, and their types must match them. String
// literals can fill the QString columns because Qt Test converts them from UTF-8. Each input holds
// one question at most, which lets the test demand exactly one record or exactly one skip.
void PeersTest::importsAsThePlatformDoes_data() {
    QTest::addColumn<int>("format");  // ImportFormat
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("record");   // "<none>" when skipped
    QTest::addColumn<QString>("skipped");  // part of the skip reason; empty when imported
    // The enum travels as a plain int, so it needs no metatype declaration. The test body casts it
    // back.
    const int gift = int(ImportFormat::Gift);
    const int xml = int(ImportFormat::MoodleXml);
    const int aiken = int(ImportFormat::Aiken);

    // ---- GIFT: the platform's importer tests and its sample file.
    QTest::newRow("gift multichoice with feedback and answer formats")
        << gift
        << "// multiple choice with feedback\n::Q2:: What's between orange and green in the "
           "spectrum?\n{\n    =yellow # right; good!\n    ~red # [html]wrong, it's yellow\n"
           "    ~[plain]blue # wrong, it's yellow\n}"
        << "M|What's between orange and green in the spectrum?|yellow|red|blue||A" << "";
    // Two answers at 50% each share the credit, so there is no single right letter to store and
    // the question is skipped as a whole.
    QTest::newRow("gift multiple response with weights")
        << gift
        << "::colours:: What's between orange and green in the spectrum?\n{\n"
           "    ~%50%yellow # right; good!\n    ~%-100%red # [html]wrong\n"
           "    ~%50%off-beige # right; good!\n    ~%-100%[plain]blue # wrong\n}"
        << "<none>" << "weights";
    // 3:2 means 3 with a tolerance of 2, that is 1 to 5.
    QTest::newRow("gift numerical range")
        << gift << "::Q5:: What is a number from 1 to 5? {#3:2~#Completely wrong}"
        << "<none>" << "numerical";
    // Every answer starts with "=" and none with "~", which makes this a short answer, whatever
    // the weights 50% and 0% say.
    QTest::newRow("gift short answer")
        << gift
        << "::Shortanswer::Which is the best animal?{\n    =Frog#Good!\n"
           "    =%50%Cat#What is it with Moodlers and cats?\n    =%0%*#Completely wrong\n}"
        << "<none>" << "skipped: it is a short-answer question";
    // A true/false question gets the options True and False in that order, so FALSE becomes letter
    // B. The comment line, the title between the colons and the feedback after each "#" leave no
    // trace in the record.
    QTest::newRow("gift true/false FALSE with both feedbacks")
        << gift
        << "// true/false\n::Q1:: 42 is the Absolute Answer to everything.{\n"
           "FALSE#42 is the Ultimate Answer.#You gave the right answer.}"
        << "T|42 is the Absolute Answer to everything.|True|False|||B" << "";
    // The single letter T is enough, and the digits, hyphen and blank in the title must not leak
    // into the question text.
    QTest::newRow("gift true/false T") << gift << "// name 0-11\n::2-08 TSL::TSL is blablabla.{T}"
                                       << "T|TSL is blablabla.|True|False|||A" << "";
    QTest::newRow("gift essay") << gift << "// essay\n::Q8:: How are you? {}"
                                << "<none>" << "essay";
    // The items start with "=" as in a short answer, but the arrows decide that it is a matching
    // question. The last pair has an empty left side and must not change that.
    QTest::newRow("gift matching")
        << gift
        << "::Moodle activities::[html]Match the <b>activity</b> to the description.{\n"
           "    =[html]An activity supporting asynchronous discussions. -> Forum\n"
           "    =[plain]A bank of record entries which participants can add to. -> Database\n"
           "    = -> Chat\n}"
        << "<none>" << "matching";
    // The [html] mark at the start covers the answers too: they carry no mark of their own, yet
    // their tags are removed as well. The right answer is third, hence C.
    QTest::newRow("gift sample: [html] question and answers")
        << gift
        << "[html]Who's actually <em>buried</em> in Grant's <span style=\"color: "
           "blue;\">tomb</span>?{~Grant ~<b>Jefferson</b> =<i>no one</i>}"
        << "M|Who's actually buried in Grant's tomb?|Grant|Jefferson|no one||C" << "";
    // Text on both sides of the braces makes a missing-word question, and five underscores take
    // the place of the braces.
    QTest::newRow("gift sample: missing word")
        << gift << "Grant is {~buried =entombed ~living} in Grant's tomb."
        << "M|Grant is _____ in Grant's tomb.|buried|entombed|living||B" << "";
    QTest::newRow("gift sample: true/false after the text")
        << gift << "Grant is buried in Grant's tomb.{FALSE}"
        << "T|Grant is buried in Grant's tomb.|True|False|||B" << "";
    // With two "=" answers and no "~" there are no wrong options to offer, so this is not a
    // multiple choice.
    QTest::newRow("gift sample: two right answers are a short answer")
        << gift << "Who's buried in Grant's tomb?{=no one =nobody}"
        << "<none>" << "short-answer";
    QTest::newRow("gift sample: numerical with tolerance")
        << gift << "When was Ulysses S. Grant born?{#1822:1}"
        << "<none>" << "numerical";
    // Feedback on a line of its own still belongs to the answer above it and is dropped with the
    // line break before it. The four answers fill all the option fields.
    QTest::newRow("gift sample: multichoice over several lines")
        << gift
        << "::Q1:: Who is buried in Grant's tomb in New York City? {\n=Grant\n~No one\n"
           "#Was true for 12 years\n~Napoleon\n#He was buried in France\n~Churchill\n"
           "#He was buried in England\n}"
        << "M|Who is buried in Grant's tomb in New York City?|Grant|No one|Napoleon|Churchill|A"
        << "";
    // A record has four option fields, so a fifth answer gets the question skipped instead of cut
    // short. The reason has to state the number found.
    QTest::newRow("gift sample: five options")
        << gift
        << "Who's buried in Grant's tomb?{=Grant ~no one ~Napoleon ~Churchill ~Mother Teresa }"
        << "<none>" << "5 options";
    // ---- GIFT: the test files of a GIFT grammar project (GIFT-grammar-PEG.js).
    QTest::newRow("gift grammar: multiple choice")
        << gift << "Who's buried in Grant's tomb?{~Grant ~Jefferson =no one}\n"
        << "M|Who's buried in Grant's tomb?|Grant|Jefferson|no one||C" << "";
    QTest::newRow("gift grammar: true/false with two feedbacks")
        << gift
        << "Grant is buried in Grant's tomb.{FALSE#wrong answer feedback#right answer feedback}\n"
        << "T|Grant is buried in Grant's tomb.|True|False|||B" << "";
    QTest::newRow("gift grammar: [html] true/false")
        << gift << "[html]<p>Grant is buried in Grant's tomb.</p>{FALSE}\n"
        << "T|Grant is buried in Grant's tomb.|True|False|||B" << "";
    // The full stop after the braces would make this a missing-word text, but the kind of answers
    // is what decides, so it is still skipped as a short answer.
    QTest::newRow("gift grammar: short answer in the middle of the text")
        << gift << "// ===Short Answer===\n\nTwo plus two equals {=four =4}.\n"
        << "<none>" << "skipped: it is a short-answer question";
    // The range is written with two dots here, not as a value with a tolerance, and must be
    // recognised as numerical all the same.
    QTest::newRow("gift grammar: numerical range")
        << gift << "// ===Numerical===\n\nGive me a number from 1 to 5. {#1..5}."
        << "<none>" << "skipped: it is a numerical question";
    QTest::newRow("gift grammar: matching")
        << gift
        << "Match the following countries with their corresponding capitals. {\n"
           "    =Canada -> Ottawa\n    =Italy  -> Rome\n    =Japan  -> Tokyo\n"
           "    =India  -> New Delhi\n    }\n"
        << "<none>" << "skipped: it is a matching question";
    // The text holds a letter outside ASCII, which the test body encodes as UTF-8 before
    // importing, so the empty braces are found after a character of two bytes.
    QTest::newRow("gift grammar: essay")
        << gift << QString::fromUtf8("Write a short biography of Dag Hammarskj\u00f6ld. {}")
        << "<none>" << "skipped: it is an essay question";
    // Our own cases of the same grammar: escapes, markdown, and true/false with
    // text after its braces.
    QTest::newRow("gift escapes in text and answers")
        << gift << "::Escapes::Can \\{this\\} \\= be\\: read\\~? {=yes \\# sure ~no}"
        << "M|Can {this} = be: read~?|yes # sure|no|||A" << "";
    QTest::newRow("gift markdown question")
        << gift << "::MD::[markdown]Which is **bold** and *emphasised*?{=this ~that}"
        << "M|Which is bold and emphasised?|this|that|||A" << "";
    // The blank replaces the braces just as in a multiple choice, while F still gives the options
    // True and False with answer B.
    QTest::newRow("gift true/false in the middle of the text")
        << gift << "The sun {F} rises in the west."
        << "T|The sun _____ rises in the west.|True|False|||B" << "";

    // ---- Moodle XML: the platform's importer tests.
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n");
    // Wraps the single question of each row below together with the head. Adjacent literals are
    // joined before the "+" applies, so each row is head, question, tail.
    const QString tail = QStringLiteral("\n</quiz>\n");
    QTest::newRow("xml multichoice single")
        << xml
        << head + "<question type=\"multichoice\"><name><text>Multiple choice question</text></name>"
                  "<questiontext format=\"html\"><text>Which are the even numbers?</text>"
                  "</questiontext><single>true</single>"
                  "<answer fraction=\"100\"><text>2</text><feedback><text>Right</text></feedback>"
                  "</answer><answer fraction=\"0\"><text>3</text></answer>"
                  "<answer fraction=\"0\"><text>5</text></answer></question>" + tail
        << "M|Which are the even numbers?|2|3|5||A" << "";
    // The weights 50 and 50 add up to full credit over two answers, so neither of them alone is
    // the right one.
    QTest::newRow("xml multichoice multiple response")
        << xml
        << head + "<question type=\"multichoice\"><name><text>Even</text></name><questiontext>"
                  "<text>Which are the even numbers?</text></questiontext><single>false</single>"
                  "<answer fraction=\"50\"><text>2</text></answer>"
                  "<answer fraction=\"-100\"><text>3</text></answer>"
                  "<answer fraction=\"50\"><text>4</text></answer></question>" + tail
        << "<none>" << "share the credit";
    // The CDATA section protects the tags from the XML reader, so they arrive as HTML in the text
    // and have to be removed afterwards.
    QTest::newRow("xml truefalse")
        << xml
        << head + "<question type=\"truefalse\"><name><text>TF</text></name><questiontext "
                  "format=\"html\"><text><![CDATA[<p>The sky is blue.</p>]]></text></questiontext>"
                  "<answer fraction=\"100\"><text>true</text></answer>"
                  "<answer fraction=\"0\"><text>false</text></answer></question>" + tail
        << "T|The sky is blue.|True|False|||A" << "";
    // The letter follows the fraction and not the position: 100 stands on "false", so the answer
    // is B.
    QTest::newRow("xml truefalse, false right")
        << xml
        << head + "<question type=\"truefalse\"><name><text>TF</text></name><questiontext>"
                  "<text>Two is odd.</text></questiontext>"
                  "<answer fraction=\"0\"><text>true</text></answer>"
                  "<answer fraction=\"100\"><text>false</text></answer></question>" + tail
        << "T|Two is odd.|True|False|||B" << "";
    QTest::newRow("xml markdown text")
        << xml
        << head + "<question type=\"truefalse\"><name><text>MD</text></name><questiontext "
                  "format=\"markdown\"><text>The *sky* is **blue**.</text></questiontext>"
                  "<answer fraction=\"100\"><text>true</text></answer>"
                  "<answer fraction=\"0\"><text>false</text></answer></question>" + tail
        << "T|The sky is blue.|True|False|||A" << "";
    QTest::newRow("xml description")
        << xml
        << head + "<question type=\"description\"><name><text>D</text></name><questiontext>"
                  "<text>Read this.</text></questiontext></question>" + tail
        << "<none>" << "description";
    // The reason names the type as the XML spells it, in one word, unlike the hyphenated wording
    // expected for GIFT.
    QTest::newRow("xml shortanswer")
        << xml
        << head + "<question type=\"shortanswer\"><name><text>S</text></name><questiontext>"
                  "<text>Best animal?</text></questiontext><answer fraction=\"100\"><text>Frog"
                  "</text></answer></question>" + tail
        << "<none>" << "shortanswer";
    QTest::newRow("xml essay")
        << xml
        << head + "<question type=\"essay\"><name><text>E</text></name><questiontext>"
                  "<text>How are you?</text></questiontext></question>" + tail
        << "<none>" << "essay";
    // Decoding happens twice. The XML layer turns the text into a paragraph holding the entity
    // &#8203;, and the HTML layer turns that into a zero-width space. Ordinary trimming does not
    // remove that character, so the blank check has to know about it.
    QTest::newRow("xml blank question text")
        << xml
        << head + "<question type=\"truefalse\"><name><text>B</text></name><questiontext>"
                  "<text>&lt;p&gt;&amp;#8203;&lt;/p&gt;</text></questiontext>"
                  "<answer fraction=\"100\"><text>true</text></answer>"
                  "<answer fraction=\"0\"><text>false</text></answer></question>" + tail
        << "<none>" << "question text is blank";

    // ---- Aiken: the platform's importer test, one case of its file at a time.
    QTest::newRow("aiken too few answers")
        << aiken << "A question with too few answers\nA) Only answer\nANSWER: A\n"
        << "<none>" << "skipped: it has fewer than two options";
    QTest::newRow("aiken option before any question")
        << aiken << "A) Question not started\n"
        << "<none>" << "skipped: an option with no question line before it";
    // The words after the colon are no option letter, but the missing question is the reason to be
    // given, not the bad letter.
    QTest::newRow("aiken answer line before any question")
        << aiken << "ANSWER: Question not started\n"
        << "<none>" << "skipped: an ANSWER line with no question before it";
    QTest::newRow("aiken a good question")
        << aiken << "A good question\nA) Correct\nB) Incorrect\nANSWER: A\n"
        << "M|A good question|Correct|Incorrect|||A" << "";
    // A question still open when the input ends must be reported, not dropped silently.
    QTest::newRow("aiken started but not finished")
        << aiken << "A question started but not finished\nA) Correct-ish\nB) Incorrect-ish\n"
        << "<none>" << "skipped: the file ends before its \"ANSWER:\" line";
    // The blank after the bracket is optional, and later brackets in the option text are kept as
    // they are.
    QTest::newRow("aiken no space after the letter")
        << aiken
        << "A second good question\nA)Incorrect (No space)\nB)Correct (No space)\nANSWER: B\n"
        << "M|A second good question|Incorrect (No space)|Correct (No space)|||B" << "";
    // Aiken is plain text, so "<", ">" and "&" must survive here, whereas the HTML texts above
    // lose their tags.
    QTest::newRow("aiken HTML characters are text")
        << aiken
        << "A third good question with HTML chars such as > < &\nA) Correct (< > &)\n"
           "B) Incorrect (< > &)\nANSWER: A\n"
        << "M|A third good question with HTML chars such as > < &|Correct (< > &)|"
           "Incorrect (< > &)|||A"
        << "";
    // Our own cases of the same format: both marks, an answer past the
    // options, and options that make a true/false question.
    QTest::newRow("aiken with ) and .")
        << aiken
        << "Question 1\nA) Answer 1\nB) Answer 2\nC) Answer 3\nANSWER: C\n"
        << "M|Question 1|Answer 1|Answer 2|Answer 3||C" << "";
    QTest::newRow("aiken with dots")
        << aiken << "Question 2\nA. Answer 1\nB. Answer 2\nANSWER: A\n"
        << "M|Question 2|Answer 1|Answer 2|||A" << "";
    // D is a letter an answer may have, but only A and B exist here, so it points at nothing.
    QTest::newRow("aiken answer names no option")
        << aiken << "Question 3\nA) One\nB) Two\nANSWER: D\n"
        << "<none>" << "names none of its options";
    QTest::newRow("aiken no answer line")
        << aiken << "Question 4\nA) One\nB) Two\n"
        << "<none>" << "ANSWER";
    QTest::newRow("aiken True and False is true/false")
        << aiken << "The Earth is flat.\nA) True\nB) False\nANSWER: B\n"
        << "T|The Earth is flat.|True|False|||B" << "";
    // The options are stored as True, False whatever their order in the file, so the letter has to
    // move with its option: B named True here, and True is A in the record.
    QTest::newRow("aiken False and True is true/false too")
        << aiken << "Water is wet.\nA) False\nB) True\nANSWER: B\n"
        << "T|Water is wet.|True|False|||A" << "";
    // The match is on the exact spelling. Lower-case words stay ordinary options, so the type is M
    // and their order is kept.
    QTest::newRow("aiken true and false in lower case stay options")
        << aiken << "Water is wet.\nA) true\nB) false\nANSWER: A\n"
        << "M|Water is wet.|true|false|||A" << "";
}

// Runs one row: the input is imported whole, record 1 is compared, and then the skip notes are
// checked. Qt Test's macros return from the function on failure, so each check may rely on those
// before it.
void PeersTest::importsAsThePlatformDoes() {
    QFETCH(int, format);
    QFETCH(QString, input);
    QFETCH(QString, record);
    QFETCH(QString, skipped);
    const ImportedTest test = importTest(input.toUtf8(), ImportFormat(format));
    QCOMPARE(firstRecord(test), record);
    if (record == QLatin1String("<none>")) {
        // Exactly one note is required, so a question reported twice fails too. This also
        // guarantees that the list is not empty before its first element is read.
        QCOMPARE(test.skipped.size(), 1);
        QVERIFY2(test.skipped.first().message.contains(skipped),
                 qPrintable(test.skipped.first().message));
    } else {
        // Only record 1 was compared above, so this makes sure that no second record came out of
        // the same input.
        QCOMPARE(test.count, 1);
        // value(0) yields an empty note when the list is empty, so the failure text can be built
        // even when the check holds.
        QVERIFY2(test.skipped.isEmpty(), qPrintable(test.skipped.value(0).message));
    }
}

// Importing needs no window system, so the test runs on a core application and works without a
// display.
QTEST_GUILESS_MAIN(PeersTest)
#include "tst_peers.moc"
