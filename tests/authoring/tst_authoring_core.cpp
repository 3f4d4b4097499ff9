// SPDX-License-Identifier: GPL-3.0-or-later
// The data steps of the authoring window, without any window.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "authoring/TestAuthoring.h"
#include "platform/ScriptedPlatform.h"
#include "support/FileBytes.h"

using Type = QuestionTemplate::Type;

Q_DECLARE_METATYPE(Type)
Q_DECLARE_METATYPE(QuestionTemplate)
Q_DECLARE_METATYPE(QuestionRecord)

namespace {

QuestionTemplate makeTemplate(const QString& question, const QStringList& options, Type type,
                              int answer) {
    QuestionTemplate t;
    t.question = question;
    for (int i = 0; i < 4; ++i) t.options[i] = options.value(i);
    t.type = type;
    t.answer = answer;
    return t;
}

QuestionRecord makeRecord(const QString& question, const QStringList& options,
                          const QString& answer, const QString& type) {
    QuestionRecord r;
    r.set(question, options, answer, type);
    return r;
}

QString padded(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

const QByteArray kCompanion("\"F\"\r\n0\r\n\"F\"\r\n\"G\"\r\n");

// A named test of n questions "Q1".."Qn" (answers cycle A..D).
void fillTest(TestAuthoring& a, const QString& path, int n) {
    QVERIFY(a.StartNewTest(path));
    for (int i = 1; i <= n; ++i) {
        a.addQuestion(makeTemplate(QStringLiteral("Q%1").arg(i), {"a", "b", "c", "d"},
                                   Type::MultipleChoice, (i - 1) % 4 + 1));
    }
}

QStringList questionOrder(const TestAuthoring& a) {
    QStringList out;
    for (int k = 1; k <= a.entries().size(); ++k) {
        out << a.data().TestQuestions(k).question.trimmedText();
    }
    return out;
}

}  // namespace

class AuthoringCoreTest : public QObject {
    Q_OBJECT
  private slots:
    void recordFromTemplate_data();
    void recordFromTemplate();
    void typeButtonsAndClear_data();
    void typeButtonsAndClear();
    void refuseAdd_data();
    void refuseAdd();
    void addKeepsTypedEntryAndStoresRecordN();
    void editQuestion_data();
    void editQuestion();
    void commandsWithoutSelection_data();
    void commandsWithoutSelection();
    void listMoves_data();
    void listMoves();
    void movedLongQuestionShowsStoredText();
    void loadClearsPathAndChange();
    void saveWritesTestAndCompanion();
    void saveOfEmptyTestWritesEmptyFile();
    void saveWithoutNameFailsAndKeepsChange();
    void startNewTestDeletesChosenFile();
    void openTest_data();
    void openTest();
    void saveAsReplacesChosenFileAndKeepsLabel();
    void dialogSettings_data();
    void dialogSettings();
};

// ---- Template ---------------------------------------------------------------------

void AuthoringCoreTest::recordFromTemplate_data() {
    QTest::addColumn<QuestionTemplate>("t");
    QTest::addColumn<QuestionRecord>("expected");
    QTest::newRow("true/false, answer 1")
        << makeTemplate("Wet?", {"True", "False"}, Type::TrueFalse, 1)
        << makeRecord("Wet?", {"True", "False", "", ""}, "A", "T");
    QTest::newRow("multiple choice, answer 4")
        << makeTemplate("Pick", {"a", "b", "c", "d"}, Type::MultipleChoice, 4)
        << makeRecord("Pick", {"a", "b", "c", "d"}, "D", "M");
    QTest::newRow("answers 2 and 3")
        << makeTemplate("x", {}, Type::MultipleChoice, 2) << makeRecord("x", {}, "B", "M");
    QTest::newRow("answer 3") << makeTemplate("x", {}, Type::TrueFalse, 3)
                              << makeRecord("x", {}, "C", "T");
    QTest::newRow("straight quotes and foreign characters")
        << makeTemplate(QString::fromUtf8("Say \"hi\" in 中文"), {"\"x\"", QString::fromUtf8("€5")},
                        Type::MultipleChoice, 1)
        << makeRecord(QString::fromUtf8("Say ”hi” in ??"),
                      {QString::fromUtf8("”x”"), QString::fromUtf8("€5")}, "A", "M");
    QTest::newRow("line breaks become CR LF")
        << makeTemplate("one\ntwo\n", {}, Type::MultipleChoice, 1)
        << makeRecord("one\r\ntwo\r\n", {}, "A", "M");
    QTest::newRow("long texts are cut")
        << makeTemplate(QString(300, u'q'), {QString(60, u'o')}, Type::MultipleChoice, 1)
        << makeRecord(QString(250, u'q'), {QString(50, u'o')}, "A", "M");
}

void AuthoringCoreTest::recordFromTemplate() {
    QFETCH(QuestionTemplate, t);
    QFETCH(QuestionRecord, expected);
    const QuestionRecord r = ::recordFromTemplate(t);
    QCOMPARE(r.question.text(), expected.question.text());
    QCOMPARE(r.opt1.text(), expected.opt1.text());
    QCOMPARE(r.opt2.text(), expected.opt2.text());
    QCOMPARE(r.opt3.text(), expected.opt3.text());
    QCOMPARE(r.opt4.text(), expected.opt4.text());
    QCOMPARE(r.answer.text(), expected.answer.text());
    QCOMPARE(r.type.text(), expected.type.text());
}

void AuthoringCoreTest::typeButtonsAndClear_data() {
    // steps: T = True/False, M = Multiple Choice, C = Clear
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("answerBefore");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("enabled34");
    const QStringList typed{"one", "two", "three", "four"};
    const QStringList trueFalse{"True", "False", "", ""};
    QTest::newRow("true/false keeps answer 2") << "T" << 2 << trueFalse << 2 << false;
    QTest::newRow("true/false drops answer 3") << "T" << 3 << trueFalse << 0 << false;
    QTest::newRow("true/false drops answer 4") << "T" << 4 << trueFalse << 0 << false;
    QTest::newRow("multiple choice changes no text") << "M" << 3 << typed << 3 << true;
    QTest::newRow("multiple choice after true/false keeps True and False")
        << "TM" << 1 << trueFalse << 1 << true;
    QTest::newRow("clear after true/false leaves 3 and 4 off")
        << "TC" << 1 << QStringList{"", "", "", ""} << 0 << false;
    QTest::newRow("then multiple choice turns them on")
        << "TCM" << 1 << QStringList{"", "", "", ""} << 0 << true;
}

void AuthoringCoreTest::typeButtonsAndClear() {
    QFETCH(QString, steps);
    QFETCH(int, answerBefore);
    QFETCH(QStringList, options);
    QFETCH(int, answer);
    QFETCH(bool, enabled34);
    QuestionTemplate t =
        makeTemplate("Question", {"one", "two", "three", "four"}, Type::None, answerBefore);
    for (const QChar step : steps) {
        if (step == u'T') {
            t.type = Type::TrueFalse;  // the click selects the button, then its steps run
            TrueFalse(t);
        } else if (step == u'M') {
            t.type = Type::MultipleChoice;
            MultipleChoice(t);
        } else {
            ClearTemplate(t);
        }
    }
    QCOMPARE(QStringList(t.options.begin(), t.options.end()), options);
    QCOMPARE(t.answer, answer);
    QCOMPARE(t.answers34Enabled, enabled34);
    QCOMPARE(t.question.isEmpty(), steps.contains(u'C'));
    if (steps.endsWith(u'C')) QCOMPARE(t.type, Type::None);
}

void AuthoringCoreTest::refuseAdd_data() {
    QTest::addColumn<QuestionTemplate>("t");
    QTest::addColumn<int>("inList");
    QTest::addColumn<QString>("message");
    const QString blank = QStringLiteral("One of your fields is blank!");
    QTest::newRow("empty question")
        << makeTemplate("", {"a"}, Type::MultipleChoice, 1) << 0 << blank;
    QTest::newRow("no answer") << makeTemplate("q", {"a"}, Type::MultipleChoice, 0) << 0 << blank;
    QTest::newRow("no type") << makeTemplate("q", {"a"}, Type::None, 1) << 0 << blank;
    QTest::newRow("a blank question and no option texts")
        << makeTemplate(" ", {}, Type::TrueFalse, 2) << 0 << QString();
    QTest::newRow("the 100th") << makeTemplate("q", {}, Type::TrueFalse, 2) << 99 << QString();
    QTest::newRow("the 101st")
        << makeTemplate("q", {}, Type::TrueFalse, 2) << 100
        << QStringLiteral(
               "You have already reached the maximum limit of 100.  Remove an existing "
               "question if you want to add a new one.");
    QTest::newRow("full and blank: the limit comes first")
        << makeTemplate("", {}, Type::None, 0) << 100
        << QStringLiteral(
               "You have already reached the maximum limit of 100.  Remove an existing "
               "question if you want to add a new one.");
}

void AuthoringCoreTest::refuseAdd() {
    QFETCH(QuestionTemplate, t);
    QFETCH(int, inList);
    QFETCH(QString, message);
    TestProgram data;
    TestAuthoring a(data);
    for (int i = 0; i < inList; ++i) a.addQuestion(makeTemplate("x", {}, Type::TrueFalse, 1));
    const auto refusal = a.refuseAdd(t);
    QCOMPARE(refusal.has_value(), !message.isEmpty());
    if (refusal) {
        QCOMPARE(refusal->text, message);
        QCOMPARE(refusal->title, QStringLiteral("Warning!"));
    }
}

void AuthoringCoreTest::addKeepsTypedEntryAndStoresRecordN() {
    TestProgram data;
    TestAuthoring a(data);
    a.addQuestion(makeTemplate("first", {}, Type::TrueFalse, 1));
    a.selected = 0;
    a.TestChanged = false;
    const QString typed = QString(140, u'a') + "\"" + QString(159, u'b');  // 300 characters
    a.addQuestion(makeTemplate(typed, {"x"}, Type::MultipleChoice, 2));
    QCOMPARE(a.entries(), QStringList({"first", typed}));
    QCOMPARE(a.selected, 0);
    QVERIFY(a.TestChanged);
    QCOMPARE(data.TestQuestions(2).question.text(),
             QString(140, u'a') + QChar(0x201D) + QString(109, u'b'));
    QCOMPARE(data.TestQuestions(2).answer.text(), QStringLiteral("B"));
    QCOMPARE(data.TestQuestions(1).question.text(), padded("first", 250));
}

void AuthoringCoreTest::editQuestion_data() {
    QTest::addColumn<QuestionRecord>("record");
    QTest::addColumn<Type>("typeBefore");
    QTest::addColumn<bool>("enabledBefore");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<Type>("type");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("enabled34");
    const QStringList wide{padded("w", 50), padded("x", 50), padded("y", 50), padded("z", 50)};
    QTest::newRow("answer D, type M")
        << makeRecord("Q", {"w", "x", "y", "z"}, "D", "M") << Type::None << false
        << padded("Q", 250) << wide << Type::MultipleChoice << 4 << true;
    QTest::newRow("type M on a multiple-choice template")
        << makeRecord("Q", {"w", "x", "y", "z"}, "C", "M") << Type::MultipleChoice << true
        << padded("Q", 250) << wide << Type::MultipleChoice << 3 << true;
    QTest::newRow("type T selects true/false and runs its steps")
        << makeRecord("Q", {"Yes", "No", "y", "z"}, "B", "T") << Type::MultipleChoice << true
        << padded("Q", 250) << QStringList{"True", "False", "", ""} << Type::TrueFalse << 2
        << false;
    QTest::newRow("type T on a true/false template keeps the record's texts")
        << makeRecord("Q", {"Yes", "No", "y", "z"}, "A", "T") << Type::TrueFalse << false
        << padded("Q", 250) << QStringList{padded("Yes", 50), padded("No", 50), "", ""}
        << Type::TrueFalse << 1 << false;
    QTest::newRow("answer D of a true/false question selects none")
        << makeRecord("Q", {}, "D", "T") << Type::None << true << padded("Q", 250)
        << QStringList{"True", "False", "", ""} << Type::TrueFalse << 0 << false;
    QTest::newRow("any other letter is answer 4, any other type true/false")
        << makeRecord("Q", {"w", "x", "y", "z"}, "a", "m") << Type::TrueFalse << false
        << padded("Q", 250) << QStringList{wide[0], wide[1], "", ""} << Type::TrueFalse << 0
        << false;
    QTest::newRow("line breaks come back as the text box's")
        << makeRecord("one\r\ntwo", {"w", "x", "y", "z"}, "A", "M") << Type::None << true
        << "one\ntwo" + QString(242, u' ') << wide << Type::MultipleChoice << 1 << true;
}

void AuthoringCoreTest::editQuestion() {
    QFETCH(QuestionRecord, record);
    QFETCH(Type, typeBefore);
    QFETCH(bool, enabledBefore);
    QFETCH(QString, question);
    QFETCH(QStringList, options);
    QFETCH(Type, type);
    QFETCH(int, answer);
    QFETCH(bool, enabled34);
    TestProgram data;
    TestAuthoring a(data);
    a.addQuestion(makeTemplate("before", {}, Type::TrueFalse, 1));
    a.addQuestion(makeTemplate("edited", {}, Type::TrueFalse, 1));
    data.TestQuestions(2) = record;
    a.selected = 1;
    a.TestChanged = false;
    QuestionTemplate t = makeTemplate("typed", {"1", "2", "3", "4"}, typeBefore, 2);
    t.answers34Enabled = enabledBefore;
    QVERIFY(!a.EditQuestion(t));
    QCOMPARE(t.question, question);
    QCOMPARE(QStringList(t.options.begin(), t.options.end()), options);
    QCOMPARE(t.type, type);
    QCOMPARE(t.answer, answer);
    QCOMPARE(t.answers34Enabled, enabled34);
    // Only the template changes.
    QVERIFY(!a.TestChanged);
    QCOMPARE(a.entries(), QStringList({"before", "edited"}));
    QVERIFY(data.TestQuestions(2) == record);
}

void AuthoringCoreTest::commandsWithoutSelection_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("questions");
    for (const char* command : {"Edit", "Up", "Down", "Remove"}) {
        QTest::addRow("%s, empty list", command) << QString(command) << 0;
        QTest::addRow("%s, nothing selected", command) << QString(command) << 3;
    }
}

void AuthoringCoreTest::commandsWithoutSelection() {
    QFETCH(QString, command);
    QFETCH(int, questions);
    QTemporaryDir dir;
    TestProgram data;
    TestAuthoring a(data);
    fillTest(a, dir.filePath("t.tst"), questions);
    a.TestChanged = false;
    a.selected = -1;
    const QStringList before = a.entries();
    QuestionTemplate t = makeTemplate("typed", {}, Type::MultipleChoice, 1);
    std::optional<Notice> refusal;
    if (command == "Edit") refusal = a.EditQuestion(t);
    if (command == "Up") refusal = a.Up();
    if (command == "Down") refusal = a.Down();
    if (command == "Remove") refusal = a.RemoveQuestion();
    QVERIFY(refusal);
    QCOMPARE(refusal->text, QStringLiteral("Click on a question first."));
    QCOMPARE(refusal->title, QStringLiteral("Attention"));
    QCOMPARE(a.entries(), before);
    QVERIFY(!a.TestChanged);
    QCOMPARE(t.question, QStringLiteral("typed"));
}

void AuthoringCoreTest::listMoves_data() {
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("commands");  // U up, D down, R remove
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<bool>("changed");
    const QStringList four{"Q1", "Q2", "Q3", "Q4"};
    QTest::newRow("up on the first") << 4 << 0 << "U" << four << 0 << false;
    QTest::newRow("down on the last") << 4 << 3 << "D" << four << 3 << false;
    QTest::newRow("up") << 4 << 2 << "U" << QStringList{"Q1", "Q3", "Q2", "Q4"} << 1 << true;
    QTest::newRow("down") << 4 << 1 << "D" << QStringList{"Q1", "Q3", "Q2", "Q4"} << 2 << true;
    QTest::newRow("up then down") << 4 << 2 << "UD" << four << 2 << true;
    QTest::newRow("single question, up and down")
        << 1 << 0 << "UD" << QStringList{"Q1"} << 0 << false;
    QTest::newRow("single question, remove") << 1 << 0 << "R" << QStringList{} << -1 << true;
    QTest::newRow("remove the second of four")
        << 4 << 1 << "R" << QStringList{"Q1", "Q3", "Q4"} << -1 << true;
    QTest::newRow("remove the last")
        << 4 << 3 << "R" << QStringList{"Q1", "Q2", "Q3"} << -1 << true;
}

void AuthoringCoreTest::listMoves() {
    QFETCH(int, questions);
    QFETCH(int, selected);
    QFETCH(QString, commands);
    QFETCH(QStringList, order);
    QFETCH(int, selectedAfter);
    QFETCH(bool, changed);
    QTemporaryDir dir;
    TestProgram data;
    TestAuthoring a(data);
    fillTest(a, dir.filePath("t.tst"), questions);
    const QuestionRecord last = data.TestQuestions(questions);
    a.TestChanged = false;
    a.selected = selected;
    for (const QChar c : commands) {
        const auto refusal = c == u'U' ? a.Up() : c == u'D' ? a.Down() : a.RemoveQuestion();
        QVERIFY(!refusal);
    }
    QCOMPARE(questionOrder(a), order);
    QCOMPARE(a.selected, selectedAfter);
    QCOMPARE(a.TestChanged, changed);
    // Whole records travel: the answer letter goes with its question.
    for (int k = 1; k <= order.size(); ++k) {
        const int n = order[k - 1].mid(1).toInt();
        QCOMPARE(data.TestQuestions(k).answer.text(), QString(QChar(u'A' + (n - 1) % 4)));
    }
    // Removing shifts the records down; the former last record keeps its content.
    if (commands == "R") QVERIFY(data.TestQuestions(questions) == last);
}

void AuthoringCoreTest::movedLongQuestionShowsStoredText() {
    TestProgram data;
    TestAuthoring a(data);
    const QString typed = QString(300, u'L');
    a.addQuestion(makeTemplate("short", {}, Type::TrueFalse, 1));
    a.addQuestion(makeTemplate(typed, {}, Type::TrueFalse, 1));
    QCOMPARE(a.entries().at(1), typed);
    a.selected = 0;
    QVERIFY(!a.Down());
    QCOMPARE(a.entries(), QStringList({QString(250, u'L'), padded("short", 250)}));
    QCOMPARE(a.selected, 1);
}

// ---- File commands -------------------------------------------------------------------

void AuthoringCoreTest::loadClearsPathAndChange() {
    TestProgram data;
    data.CurrentTestPath = "/somewhere/taken.tst";
    TestAuthoring a(data);
    a.TestChanged = true;
    a.Form_Load();
    QVERIFY(data.CurrentTestPath.isEmpty());
    QVERIFY(!a.TestChanged);
    QVERIFY(a.needsTestName());
    QVERIFY(!a.testNamed());
    QCOMPARE(a.currentTestCaption(), QStringLiteral("Current Test:"));
}

void AuthoringCoreTest::saveWritesTestAndCompanion() {
    QTemporaryDir dir;
    const QString path = dir.filePath("pair.tst");
    TestProgram data;
    TestAuthoring a(data);
    QVERIFY(a.StartNewTest(path));
    a.addQuestion(makeTemplate("Is water wet?", {"True", "False"}, Type::TrueFalse, 1));
    a.addQuestion(makeTemplate("Pick", {"a", "b", "c", "d"}, Type::MultipleChoice, 3));
    // A record past the list is not part of the test.
    data.TestQuestions(3) = makeRecord("stray", {}, "A", "M");
    QVERIFY(a.wantsSave());
    QVERIFY(!a.SaveCurrentTest());
    QCOMPARE(readAll(path), group("Is water wet?", {"True", "False"}, "A", "T") +
                                group("Pick", {"a", "b", "c", "d"}, "C", "M"));
    QCOMPARE(readAll(dir.filePath("pair.lyt")), kCompanion);
    QVERIFY(!a.TestChanged);
    QVERIFY(!a.wantsSave());
}

void AuthoringCoreTest::saveOfEmptyTestWritesEmptyFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("gone.tst");
    TestProgram data;
    TestAuthoring a(data);
    fillTest(a, path, 1);
    QVERIFY(!a.SaveCurrentTest());
    a.selected = 0;
    QVERIFY(!a.RemoveQuestion());
    QVERIFY(a.TestChanged);
    QVERIFY(!a.wantsSave());  // Save itself leaves an empty list alone
    QVERIFY(!a.SaveCurrentTest());
    QCOMPARE(readAll(path), QByteArray());
    QCOMPARE(readAll(dir.filePath("gone.lyt")), kCompanion);
    QVERIFY(!a.TestChanged);
}

void AuthoringCoreTest::saveWithoutNameFailsAndKeepsChange() {
    TestProgram data;
    TestAuthoring a(data);
    a.addQuestion(makeTemplate("q", {}, Type::TrueFalse, 1));
    const auto failure = a.SaveCurrentTest();
    QVERIFY(failure);
    QCOMPARE(failure->title, QStringLiteral("Warning!"));
    QCOMPARE(failure->text,
             QStringLiteral("The test could not be saved: no file has been chosen for it."));
    QVERIFY(a.TestChanged);
    QVERIFY(!QFile::exists("lyt"));
}

void AuthoringCoreTest::startNewTestDeletesChosenFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.tst");
    QVERIFY(writeBytes(path, group("old", {}, "A", "M")));
    QVERIFY(writeBytes(dir.filePath("old.lyt"), kCompanion));
    TestProgram data;
    TestAuthoring a(data);
    a.addQuestion(makeTemplate("unnamed", {}, Type::TrueFalse, 1));
    data.TestQuestions(50) = makeRecord("far", {}, "A", "M");
    a.selected = 0;
    QVERIFY(a.StartNewTest(path));
    QVERIFY(!QFile::exists(path));  // at once, before anything is saved under its name
    QCOMPARE(readAll(dir.filePath("old.lyt")), kCompanion);
    QVERIFY(a.entries().isEmpty());
    QCOMPARE(a.selected, -1);
    QVERIFY(!a.TestChanged);
    QVERIFY(a.testNamed());
    QCOMPARE(data.CurrentTestPath, path);
    QCOMPARE(a.currentTestCaption(), "Current Test: " + path);
    for (int i = 1; i <= MaxQuestions; ++i) {
        QCOMPARE(data.TestQuestions(i).question.text(), QString(250, u' '));
        QCOMPARE(data.TestQuestions(i).answer.text(), QStringLiteral(" "));
    }
}

void AuthoringCoreTest::openTest_data() {
    QTest::addColumn<QByteArray>("bytes");  // "<missing>": no file of that name
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("changedAfter");
    QTest::addColumn<bool>("named");
    const QByteArray one = group("Is water wet?", {"True", "False"}, "A", "T");
    QByteArray many;
    for (int i = 1; i <= 101; ++i) many += group("Q" + QByteArray::number(i), {}, "B", "M");
    QTest::newRow("two questions") << one + one << int(ReadStatus::Ok) << 2 << false << true;
    QTest::newRow("empty file") << QByteArray() << int(ReadStatus::Ok) << 0 << false << true;
    QTest::newRow("101 groups") << many << int(ReadStatus::TooManyQuestions) << 100 << true << true;
    QTest::newRow("cut inside the second group")
        << one + one.left(300) << int(ReadStatus::EndInsideGroup) << 1 << true << true;
    QTest::newRow("missing file") << QByteArray("<missing>") << int(ReadStatus::CannotOpen) << 1
                                  << true << false;
}

void AuthoringCoreTest::openTest() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(int, entries);
    QFETCH(bool, changedAfter);
    QFETCH(bool, named);
    QTemporaryDir dir;
    const QString path = dir.filePath("open.tst");
    if (bytes != "<missing>") QVERIFY(writeBytes(path, bytes));
    TestProgram data;
    TestAuthoring a(data);
    a.addQuestion(makeTemplate("before", {}, Type::TrueFalse, 1));
    a.selected = 0;
    data.TestQuestions(100) = makeRecord("kept", {}, "C", "M");
    const QuestionRecord kept = data.TestQuestions(100);

    const ReadResult result = a.OpenTest(path);
    QCOMPARE(int(result.status), status);
    QCOMPARE(a.entries().size(), entries);
    QCOMPARE(a.TestChanged, changedAfter);
    QCOMPARE(a.testNamed(), named);
    QCOMPARE(data.CurrentTestPath, named ? path : QString());
    if (!named) {
        QCOMPARE(a.entries(), QStringList{"before"});
        QCOMPARE(a.selected, 0);
        return;
    }
    QCOMPARE(a.selected, -1);
    QCOMPARE(a.currentTestCaption(), "Current Test: " + path);
    // Entries show the stored question at its full width.
    for (int k = 0; k < entries; ++k) {
        QCOMPARE(a.entries().at(k), data.TestQuestions(k + 1).question.text());
        QCOMPARE(a.entries().at(k).size(), 250);
    }
    // Records after the last one read are not cleared.
    if (entries < 100) QVERIFY(data.TestQuestions(100) == kept);
}

void AuthoringCoreTest::saveAsReplacesChosenFileAndKeepsLabel() {
    QTemporaryDir dir;
    const QString first = dir.filePath("first.tst");
    const QString second = dir.filePath("second.tst");
    QVERIFY(writeBytes(second, "something else entirely"));
    TestProgram data;
    TestAuthoring a(data);
    fillTest(a, first, 1);
    QVERIFY(!a.SaveCurrentTest());
    QVERIFY(!a.SaveAs(second));  // unchanged, and still written
    QCOMPARE(readAll(second), group("Q1", {"a", "b", "c", "d"}, "A", "M"));
    QCOMPARE(readAll(dir.filePath("second.lyt")), kCompanion);
    QCOMPARE(data.CurrentTestPath, second);
    QCOMPARE(a.currentTestCaption(), "Current Test: " + first);
    QVERIFY(!a.TestChanged);
}

void AuthoringCoreTest::dialogSettings_data() {
    QTest::addColumn<int>("use");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("new") << int(DialogUse::NewTest) << "Choose A Name For The Test"
                         << "Test Files| *.tst"
                         << "";
    QTest::newRow("open keeps the last name") << int(DialogUse::OpenTest) << "Choose Test To Open"
                                              << "Test Files|*.tst"
                                              << "/last/one.tst";
    QTest::newRow("save as") << int(DialogUse::SaveAs) << "Choose A Name For The Test"
                             << "Test Files| *.tst"
                             << "";
}

void AuthoringCoreTest::dialogSettings() {
    QFETCH(int, use);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, fileName);
    ScriptedPlatform platform;
    CommonDialog dlgFile(platform);
    dlgFile.FileName = "/last/one.tst";
    TestAuthoring::prepareDialog(dlgFile, DialogUse(use));
    QVERIFY(dlgFile.CancelError);
    QCOMPARE(dlgFile.Flags, 2);
    QCOMPARE(dlgFile.DialogTitle, title);
    QCOMPARE(dlgFile.Filter, filter);
    QCOMPARE(dlgFile.FileName, fileName);
}

QTEST_GUILESS_MAIN(AuthoringCoreTest)
#include "tst_authoring_core.moc"
