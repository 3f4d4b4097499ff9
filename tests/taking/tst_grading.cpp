// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "results/ResultsText.h"
#include "taking/Grading.h"

class GradingTest : public QObject {
    Q_OBJECT
private slots:
    void scoreTable_data();
    void scoreTable();
    void isCorrectAnswer_data();
    void isCorrectAnswer();
    void sixQuestionExample();
    void rowsOfFour_data();
    void rowsOfFour();
};

void GradingTest::scoreTable_data() {
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("percent");
    const int table[][3] = {{0, 1, 0},   {0, 100, 0}, {1, 1, 100},  {100, 100, 100}, {1, 3, 33},
                            {2, 3, 67},  {4, 6, 67},  {1, 6, 17},   {1, 7, 14},      {1, 8, 12},
                            {3, 8, 38},  {5, 8, 62},  {7, 8, 88},   {1, 40, 2},      {11, 40, 28},
                            {23, 40, 57}};
    for (const auto& row : table) {
        QTest::addRow("%d of %d", row[0], row[1]) << row[0] << row[1] << row[2];
    }
}

void GradingTest::scoreTable() {
    QFETCH(int, correct);
    QFETCH(int, total);
    QFETCH(int, percent);
    QCOMPARE(int(scorePercent(correct, total)), percent);

    // The same through the whole grading of a test with those answers.
    TestProgram data;
    data.ClearTestQuestions();
    for (int i = 1; i <= total; ++i) {
        data.TestQuestions(i).answer = QStringLiteral("B");
        data.StudentAnswers(i) = i <= correct ? QStringLiteral("B") : QStringLiteral("C");
    }
    const Grade grade = gradeAnswers(data, qint16(total));
    storeGrade(data, grade);
    QCOMPARE(int(data.CorrectCount), correct);
    QCOMPARE(int(data.QuestionTotal), total);
    QCOMPARE(int(data.ScorePercent), percent);
}

void GradingTest::isCorrectAnswer_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("student");
    QTest::addColumn<bool>("correct");
    QTest::newRow("same letter") << "A" << "A" << true;
    QTest::newRow("other letter") << "A" << "B" << false;
    QTest::newRow("lower-case field") << "a" << "A" << false;
    QTest::newRow("blank field, letter") << "" << "A" << false;
    QTest::newRow("blank field, no answer") << "" << "" << true;
    QTest::newRow("letter, no answer") << "D" << "" << false;
}

void GradingTest::isCorrectAnswer() {
    QFETCH(QString, field);
    QFETCH(QString, student);
    QFETCH(bool, correct);
    TestProgram data;
    data.TestQuestions(9).answer = field;
    data.StudentAnswers(9) = student;
    QCOMPARE(IsCorrectAnswer(data, 9), correct);
}

void GradingTest::sixQuestionExample() {
    TestProgram data;
    const QStringList key = {"A", "C", "C", "D", "B", "B"};
    const QStringList given = {"A", "B", "C", "D", "A", "B"};
    for (int i = 1; i <= 6; ++i) {
        data.TestQuestions(i).answer = key[i - 1];
        data.StudentAnswers(i) = given[i - 1];
    }
    storeGrade(data, gradeAnswers(data, 6));
    QCOMPARE(scoreLines(data), (QStringList{"Out of 6 questions", "you answered 4 correctly.",
                                            "Your score is 67."}));
    const AnswerList list = answerList(data);
    QCOMPARE(list.rows.size(), 2);
    QCOMPARE(list.rows[0], (QStringList{"1 - A", "X2 - BX", "3 - C", "4 - D"}));
    QCOMPARE(list.rows[1], (QStringList{"X5 - AX", "6 - B"}));
    QVERIFY(!list.breakAfterLastRow);
}

void GradingTest::rowsOfFour_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("rowSizes");
    QTest::addColumn<bool>("breakAfterLast");
    QTest::newRow("3") << 3 << QList<int>{3} << false;
    QTest::newRow("4") << 4 << QList<int>{4} << true;
    QTest::newRow("5") << 5 << QList<int>{4, 1} << false;
    QTest::newRow("100") << 100 << QList<int>(25, 4) << true;
}

void GradingTest::rowsOfFour() {
    QFETCH(int, total);
    QFETCH(QList<int>, rowSizes);
    QFETCH(bool, breakAfterLast);
    TestProgram data;
    data.ClearTestQuestions();
    for (int i = 1; i <= total; ++i) {
        data.TestQuestions(i).answer = QStringLiteral("A");
        data.StudentAnswers(i) = QStringLiteral("B");
    }
    storeGrade(data, gradeAnswers(data, qint16(total)));
    QCOMPARE(data.CorrectCount, qint16(0));
    QCOMPARE(scoreLines(data).at(1), QStringLiteral("you answered 0 correctly."));
    const AnswerList list = answerList(data);
    QList<int> sizes;
    for (const QStringList& row : list.rows) {
        sizes << row.size();
        for (const QString& entry : row) {
            QVERIFY(entry.startsWith('X') && entry.endsWith('X'));
        }
    }
    QCOMPARE(sizes, rowSizes);
    QCOMPARE(list.breakAfterLastRow, breakAfterLast);
    QCOMPARE(list.rows.first().first(), QStringLiteral("X1 - BX"));
}

QTEST_APPLESS_MAIN(GradingTest)
#include "tst_grading.moc"
