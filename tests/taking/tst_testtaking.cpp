// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTemporaryDir>
#include <QtTest>

#include "support/FileBytes.h"
#include "taking/TestTaking.h"
#include "testfile/TestFile.h"

// The data steps of the test-taking window, without any window.

namespace {

// Writes a test of n questions, question i reading "Question i" with answer "B".
QString writeTest(const QTemporaryDir& dir, const QString& name, int n) {
    TestProgram source;
    source.ClearTestQuestions();
    for (int i = 1; i <= n; ++i) {
        source.TestQuestions(i).set(QStringLiteral("Question %1").arg(i),
                                    {"one", "two", "three", "four"}, "B", i % 2 ? "M" : "T");
    }
    const QString path = dir.filePath(name);
    if (!WriteTestFile(path, source, n)) return QString();
    return path;
}

}  // namespace

class TestTakingTest : public QObject {
    Q_OBJECT
  private slots:
    void loadReadsAndCounts_data();
    void loadReadsAndCounts();
    void loadBlanksTheEarlierTestAndAnswers();
    void loadOfMissingFileKeepsThePath();
    void fileEndingInItsThirdRecord();
    void moreThanAHundredRecordsCountAHundred();
    void recordStoresTheLetterOfTheOption_data();
    void recordStoresTheLetterOfTheOption();
    void advanceTellsTheLastQuestionAndThePreselection();
    void advanceWithNoTestStopsAtTheEndOfTheStore();
    void optionForLetter_data();
    void optionForLetter();
    void viewShowsTheRecordUntrimmed();
    void viewOfQuestionType_data();
    void viewOfQuestionType();
    void viewOfFieldsNeverAssignedIsEmpty();
    void gradeStoresTheResultsAndRefusesWithoutATest();
};

void TestTakingTest::loadReadsAndCounts_data() {
    QTest::addColumn<int>("questions");
    QTest::newRow("empty file") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("hundred") << 100;
}

void TestTakingTest::loadReadsAndCounts() {
    QFETCH(int, questions);
    QTemporaryDir dir;
    const QString path = writeTest(dir, "t.tst", questions);
    QVERIFY(!path.isEmpty());
    TestProgram data;
    TestTaking taking(data);
    taking.QuestionCount = 7;
    const ReadResult result = taking.load(path);
    QVERIFY(result.ok());
    QCOMPARE(int(taking.QuestionCount), questions);
    QCOMPARE(data.CurrentTestPath, path);
    if (questions > 0) {
        QCOMPARE(data.TestQuestions(questions).question.trimmedText(),
                 QStringLiteral("Question %1").arg(questions));
    }
    if (questions < 100) {
        QCOMPARE(data.TestQuestions(questions + 1).question.text(), QString(250, ' '));
    }
}

void TestTakingTest::loadBlanksTheEarlierTestAndAnswers() {
    QTemporaryDir dir;
    const QString path = writeTest(dir, "two.tst", 2);
    TestProgram data;
    TestTaking taking(data);
    for (int i = 1; i <= 100; ++i) {
        data.TestQuestions(i).set("old", {"a", "b", "c", "d"}, "A", "M");
        data.StudentAnswers(i) = "D";
    }
    taking.prepareLoad(path);
    for (int i = 1; i <= 100; ++i) {
        QVERIFY(data.StudentAnswers(i).isEmpty());
        QCOMPARE(data.TestQuestions(i).question.text(), QString(250, ' '));
        QCOMPARE(data.TestQuestions(i).answer.text(), QStringLiteral(" "));
    }
    QCOMPARE(data.CurrentTestPath, path);
    QVERIFY(taking.readTest().ok());
    QCOMPARE(int(taking.QuestionCount), 2);
    QCOMPARE(data.TestQuestions(3).opt1.text(), QString(50, ' '));
}

void TestTakingTest::loadOfMissingFileKeepsThePath() {
    QTemporaryDir dir;
    TestProgram data;
    TestTaking taking(data);
    data.TestQuestions(1).set("old", {"a", "b"}, "A", "T");
    data.StudentAnswers(1) = "A";
    taking.QuestionCount = 1;
    const QString typed = dir.filePath("typed-but-missing.tst");
    const ReadResult result = taking.load(typed);
    QCOMPARE(result.status, ReadStatus::CannotOpen);
    QCOMPARE(int(taking.QuestionCount), 0);
    QCOMPARE(data.CurrentTestPath, typed);
    QCOMPARE(data.TestQuestions(1).question.text(), QString(250, ' '));
    QVERIFY(data.StudentAnswers(1).isEmpty());
}

void TestTakingTest::fileEndingInItsThirdRecord() {
    QTemporaryDir dir;
    const QString full = writeTest(dir, "three.tst", 3);
    QFile f(full);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // Keep the question and the first option of record 3: 2 groups of 480 bytes, then 254 + 54.
    QCOMPARE(bytes.size(), 3 * 480);
    bytes.truncate(2 * 480 + 254 + 54);
    const QString cut = dir.filePath("cut.tst");
    QVERIFY(writeBytes(cut, bytes));

    TestProgram data;
    TestTaking taking(data);
    QCOMPARE(taking.load(cut).status, ReadStatus::EndInsideGroup);
    QCOMPARE(int(taking.QuestionCount), 3);
    QCOMPARE(data.TestQuestions(2).type.text(), QStringLiteral("T"));
    QCOMPARE(data.TestQuestions(2).answer.text(), QStringLiteral("B"));
    QCOMPARE(data.TestQuestions(3).question.trimmedText(), QStringLiteral("Question 3"));
    QCOMPARE(data.TestQuestions(3).opt1.trimmedText(), QStringLiteral("one"));
    QCOMPARE(data.TestQuestions(3).opt2.text(), QString(50, ' '));
    QCOMPARE(data.TestQuestions(3).answer.text(), QStringLiteral(" "));
}

void TestTakingTest::moreThanAHundredRecordsCountAHundred() {
    QTemporaryDir dir;
    const QString hundred = writeTest(dir, "100.tst", 100);
    QFile f(hundred);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // A 101st and 102nd record after the hundred.
    const QString longer = dir.filePath("102.tst");
    QVERIFY(writeBytes(longer, bytes + bytes.left(2 * 480)));

    TestProgram data;
    TestTaking taking(data);
    QCOMPARE(taking.load(longer).status, ReadStatus::TooManyQuestions);
    QCOMPARE(int(taking.QuestionCount), 100);
    QCOMPARE(data.TestQuestions(100).question.trimmedText(), QStringLiteral("Question 100"));
    // The test runs to its end and grades like one of a hundred.
    taking.begin();
    for (int i = 1; i < 100; ++i) {
        taking.record(2);
        const Advance next = taking.advance();
        QCOMPARE(next.enableFinished, i == 99);
        QCOMPARE(next.disableNext, i == 99);
    }
    taking.record(2);
    QVERIFY(taking.grade());
    QCOMPARE(int(data.QuestionTotal), 100);
    QCOMPARE(int(data.CorrectCount), 100);
    QCOMPARE(int(data.ScorePercent), 100);
}

void TestTakingTest::recordStoresTheLetterOfTheOption_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("letter");
    QTest::newRow("opt1") << 1 << "A";
    QTest::newRow("opt2") << 2 << "B";
    QTest::newRow("opt3") << 3 << "C";
    QTest::newRow("opt4") << 4 << "D";
}

void TestTakingTest::recordStoresTheLetterOfTheOption() {
    QFETCH(int, option);
    QFETCH(QString, letter);
    TestProgram data;
    TestTaking taking(data);
    taking.QuestionCount = 5;
    taking.begin();
    taking.advance();
    taking.advance();
    taking.record(option);
    QCOMPARE(data.StudentAnswers(3), letter);
    QVERIFY(data.StudentAnswers(2).isEmpty());
    QCOMPARE(answerLetter(option), letter);
}

void TestTakingTest::advanceTellsTheLastQuestionAndThePreselection() {
    TestProgram data;
    TestTaking taking(data);
    taking.QuestionCount = 3;
    data.StudentAnswers(2) = "C";
    data.StudentAnswers(3) = "";
    taking.CurrentQuestion = 7;
    taking.begin();
    QCOMPARE(int(taking.CurrentQuestion), 1);

    Advance next = taking.advance();
    QCOMPARE(int(taking.CurrentQuestion), 2);
    QVERIFY(!next.disableNext);
    QVERIFY(!next.enableFinished);
    QCOMPARE(next.option, 3);

    next = taking.advance();
    QCOMPARE(int(taking.CurrentQuestion), 3);
    QVERIFY(next.disableNext);
    QVERIFY(next.enableFinished);
    QCOMPARE(next.option, 0);
}

void TestTakingTest::advanceWithNoTestStopsAtTheEndOfTheStore() {
    TestProgram data;
    TestTaking taking(data);
    taking.QuestionCount = 0;
    taking.begin();
    for (int i = 2; i <= 100; ++i) {
        const Advance next = taking.advance();
        QCOMPARE(int(taking.CurrentQuestion), i);
        QCOMPARE(next.disableNext, i == 100);
        QVERIFY(!next.enableFinished);
    }
    // Nothing to grade: the results stay as they were.
    data.QuestionTotal = 9;
    QVERIFY(!taking.grade());
    QCOMPARE(int(data.QuestionTotal), 9);
}

void TestTakingTest::optionForLetter_data() {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("option");
    QTest::newRow("A") << "A" << 1;
    QTest::newRow("B") << "B" << 2;
    QTest::newRow("C") << "C" << 3;
    QTest::newRow("D") << "D" << 4;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("lower case") << "a" << 0;
    QTest::newRow("E") << "E" << 0;
    QTest::newRow("with blank") << "A " << 0;
}

void TestTakingTest::optionForLetter() {
    QFETCH(QString, letter);
    QFETCH(int, option);
    QCOMPARE(answerOption(letter), option);
}

void TestTakingTest::viewShowsTheRecordUntrimmed() {
    TestProgram data;
    TestTaking taking(data);
    data.TestQuestions(1).set("Ten chars!", {"Four", "", "x", "y"}, "A", "M");
    data.TestQuestions(2).question = QStringLiteral("Line one\r\nLine two");
    taking.QuestionCount = 2;
    taking.begin();
    QuestionView v = taking.view();
    QCOMPARE(v.number, QStringLiteral("1"));
    QCOMPARE(v.question, QStringLiteral("Ten chars!") + QString(240, ' '));
    QCOMPARE(v.options[0], QStringLiteral("Four") + QString(46, ' '));
    QCOMPARE(v.options[1], QString(50, ' '));
    QVERIFY(!v.onlyQuestion);

    taking.advance();
    v = taking.view();
    QCOMPARE(v.number, QStringLiteral("2"));
    // The record's CR LF is a line break of the window; the field keeps its width.
    QCOMPARE(v.question.left(17), QStringLiteral("Line one\nLine two"));
    QCOMPARE(v.question.size(), 249);

    taking.QuestionCount = 1;
    QVERIFY(taking.view().onlyQuestion);
}

void TestTakingTest::viewOfQuestionType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("trueFalse");
    QTest::newRow("T") << "T" << true;
    QTest::newRow("t") << "t" << false;
    QTest::newRow("M") << "M" << false;
    QTest::newRow("blank") << "" << false;
}

void TestTakingTest::viewOfQuestionType() {
    QFETCH(QString, type);
    QFETCH(bool, trueFalse);
    TestProgram data;
    TestTaking taking(data);
    data.ClearTestQuestions();
    data.TestQuestions(1).type = type;
    taking.begin();
    QCOMPARE(taking.view().trueFalse, trueFalse);
}

void TestTakingTest::viewOfFieldsNeverAssignedIsEmpty() {
    // Before any Open the store holds fields of code 0, which no control can show.
    TestProgram data;
    TestTaking taking(data);
    taking.begin();
    const QuestionView v = taking.view();
    QVERIFY(v.question.isEmpty());
    for (const QString& option : v.options) QVERIFY(option.isEmpty());
    QVERIFY(!v.trueFalse);
    QCOMPARE(TestTaking::shownText(QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd")),
             QStringLiteral("ab"));
}

void TestTakingTest::gradeStoresTheResultsAndRefusesWithoutATest() {
    TestProgram data;
    TestTaking taking(data);
    data.ClearTestQuestions();
    const QStringList key = {"A", "C", "C", "D", "B", "B"};
    const QStringList given = {"A", "B", "C", "D", "A", "B"};
    for (int i = 1; i <= 6; ++i) {
        data.TestQuestions(i).answer = key[i - 1];
        data.StudentAnswers(i) = given[i - 1];
    }
    taking.QuestionCount = 6;
    QVERIFY(taking.grade());
    QCOMPARE(int(data.CorrectCount), 4);
    QCOMPARE(int(data.QuestionTotal), 6);
    QCOMPARE(int(data.ScorePercent), 67);

    taking.QuestionCount = 101;
    QVERIFY(!taking.grade());
    QCOMPARE(int(data.QuestionTotal), 6);
}

QTEST_APPLESS_MAIN(TestTakingTest)
#include "tst_testtaking.moc"
