// SPDX-License-Identifier: GPL-3.0-or-later
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "cli_fixtures.h"
#include "results/GradeReport.h"
#include "testfile/TestView.h"


namespace {

// A test of total questions, all with answer B.
std::unique_ptr<TestProgram> allB(int total) {
    // The returned pointer owns the program, so a caller must keep it alive for as long as it
    // grades from it.
    auto data = std::make_unique<TestProgram>();
    data->ClearTestQuestions();
    // Questions are numbered from 1, so the loop runs from 1 to total inclusive.
    for (int i = 1; i <= total; ++i)
        data->TestQuestions(i).set("Q", {"a", "b", "c", "d"}, "B", "M");
    return data;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data isn't a test itself: it fills
// the table for the slot of the same name, which then runs once per row, so the two names must
// stay in step.
class ViewTest : public QObject {
    Q_OBJECT
  private slots:
    void gradeSixQuestionExample();
    void gradeRows_data();
    void gradeRows();
    void gradeRejectsAnswersThatDoNotFit_data();
    void gradeRejectsAnswersThatDoNotFit();
    void gradeCountsBlankAndLowerCaseKeysAsTheProgramDoes();
    void showText();
    void showJson();
};

// The percentage's rule (and its rounding) has its table in the grading tests;
// here is what the report makes of a grade.
void ViewTest::gradeSixQuestionExample() {
    TestProgram data;
    const QStringList key = {"A", "C", "C", "D", "B", "B"};
    // Question numbers start at 1 but the key list at 0, hence key[i - 1].
    for (int i = 1; i <= 6; ++i)
        data.TestQuestions(i).set("Q", {"a", "b", "c", "d"}, key[i - 1], "M");
    // Against the key ACCDBB, the answers ABCDAB miss at 2 (B for C) and 5 (A for B). That leaves
    // 4 of 6, or 66.7 percent, reported as 67.
    const GradeReportResult graded = gradeReport(data, 6, QStringLiteral("ABCDAB"));
    QVERIFY2(graded, qPrintable(graded.error));
    // A wrong entry is framed by X and shows the letter given, not the key. Each entry but the
    // last in a row is padded to 10 characters, so the two frame characters take the place of two
    // spaces and the columns stay aligned.
    QCOMPARE(graded.report, QStringLiteral("Out of 6 questions\n"
                                    "you answered 4 correctly.\n"
                                    "Your score is 67.\n"
                                    "\n"
                                    "1 - A     X2 - BX   3 - C     4 - D\n"
                                    "X5 - AX   6 - B\n"));
}

void ViewTest::gradeRows_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("rows");
    // The rows are written as if all answers were right; gradeRows() then changes the last entry
    // to the wrong one.
    QTest::newRow("three: one row") << 3 << QStringList{"1 - B     2 - B     3 - B"};
    QTest::newRow("four: one full row and no empty one")
        << 4 << QStringList{"1 - B     2 - B     3 - B     4 - B"};
    QTest::newRow("five: entry 5 alone")
        << 5 << QStringList{"1 - B     2 - B     3 - B     4 - B", "5 - B"};
    // The empty list stands for no row-by-row comparison: gradeRows() checks the row count and the
    // last row instead.
    QTest::newRow("a hundred: the widest entries keep their zones") << 100 << QStringList{};
}

void ViewTest::gradeRows() {
    QFETCH(int, total);
    QFETCH(QStringList, rows);
    auto data = allB(total);
    QString answers(total, QLatin1Char('B'));
    answers[total - 1] = QLatin1Char('D');  // the last entry is wrong, and so framed by X
    // The last entry has no padding after it, so framing it shifts nothing: for five questions "5
    // - B" becomes "X5 - DX". The check for an empty list is needed because last() must not be
    // called on one.
    if (!rows.isEmpty())
        rows.last().replace(QStringLiteral("%1 - B").arg(total),
                            QStringLiteral("X%1 - DX").arg(total));
    const GradeReportResult graded = gradeReport(*data, qint16(total), answers);
    QVERIFY2(graded, qPrintable(graded.error));
    QStringList lines = graded.report.split(QLatin1Char('\n'));
    // Splitting at a final line end leaves an empty last element. It is removed here so that only
    // real lines are counted below.
    QCOMPARE(lines.takeLast(), QString());  // the report ends with a line end
    // Skips the three summary lines and the blank line after them.
    lines = lines.mid(4);
    if (total == 100) {
        // 100 entries at four to a row make 25 rows. "X100 - DX" is 9 characters long, the widest
        // entry possible here.
        QCOMPARE(lines.size(), 25);
        QCOMPARE(lines.last(), QStringLiteral("97 - B    98 - B    99 - B    X100 - DX"));
    } else {
        QCOMPARE(lines, rows);
    }
}

void ViewTest::gradeRejectsAnswersThatDoNotFit_data() {
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("error");
    // All the letters are valid in this row and the next, so only the length can cause the error.
    QTest::newRow("too short") << "ABC"
                               << "3 answer letters given for 6 questions";
    QTest::newRow("too long") << "ABCDABC"
                              << "7 answer letters given for 6 questions";
    QTest::newRow("none") << ""
                          << "0 answer letters given for 6 questions";
    // From here on the length is right and one letter is wrong. The message counts positions from
    // 1 and quotes the letter as given.
    QTest::newRow("E") << "ABCDAE"
                       << "answer 6 is \"E\", not one of A, B, C, D";
    QTest::newRow("lower case") << "aBCDAB"
                                << "answer 1 is \"a\", not one of A, B, C, D";
    QTest::newRow("blank") << "AB DAB"
                           << "answer 3 is \" \", not one of A, B, C, D";
}

void ViewTest::gradeRejectsAnswersThatDoNotFit() {
    QFETCH(QString, answers);
    QFETCH(QString, error);
    auto data = allB(6);
    const GradeReportResult graded = gradeReport(*data, 6, answers);
    // A refused grade converts to false, carries the message and leaves the report empty, so no
    // partial report gets out.
    QVERIFY(!graded);
    QCOMPARE(graded.error, error);
    QVERIFY(graded.report.isEmpty());
}

void ViewTest::gradeCountsBlankAndLowerCaseKeysAsTheProgramDoes() {
    TestProgram data;
    // Neither a blank key nor a lower-case "a" matches the answer A, yet both questions still
    // count towards the total: 1 of 3 gives 33.
    data.TestQuestions(1).set("Q", {"a", "b"}, "", "M");
    data.TestQuestions(2).set("Q", {"a", "b"}, "a", "M");
    data.TestQuestions(3).set("Q", {"a", "b"}, "A", "M");
    const GradeReportResult graded = gradeReport(data, 3, QStringLiteral("AAA"));
    QVERIFY2(graded, qPrintable(graded.error));
    QCOMPARE(graded.report, QStringLiteral("Out of 3 questions\nyou answered 1 correctly.\n"
                                    "Your score is 33.\n\nX1 - AX   X2 - AX   3 - A\n"));
}

void ViewTest::showText() {
    TestProgram data;
    data.ClearTestQuestions();
    // The stored CR LF becomes a line break with a three-space indent, while the trailing spaces
    // and the final line break are dropped.
    data.TestQuestions(1).set(QStringLiteral("Capital of\r\nFrance?  \r\n"),
                              {"Paris", "Rome", "", ""}, "A", "M");
    // For type T, a filled third option is still shown but marked as not offered, and the empty
    // fourth is left out. The multiple choice question above lists its empty options as bare
    // letters.
    data.TestQuestions(2).set(QStringLiteral("Wet water?"), {"True", "False", "left over"}, "B",
                              "T");
    // An unknown type is shown as multiple choice, with the stored type quoted beside it.
    data.TestQuestions(3).set(QStringLiteral("Odd type"), {"x", "y", "z", "w"}, "C", "q");
    // The leading :: is required, since inside this class the plain name finds the test slot.
    QCOMPARE(::showText(data, 3, QStringLiteral("a.tst")),
             QStringLiteral("Test: a.tst\n"
                            "Questions: 3\n"
                            "\n"
                            "1. (multiple choice) Capital of\n"
                            "   France?\n"
                            "   A. Paris\n"
                            "   B. Rome\n"
                            "   C.\n"
                            "   D.\n"
                            "   Answer: A\n"
                            "\n"
                            "2. (true/false) Wet water?\n"
                            "   A. True\n"
                            "   B. False\n"
                            "   C. left over (not offered)\n"
                            "   Answer: B\n"
                            "\n"
                            "3. (multiple choice, type \"q\") Odd type\n"
                            "   A. x\n"
                            "   B. y\n"
                            "   C. z\n"
                            "   D. w\n"
                            "   Answer: C\n"));
}

void ViewTest::showJson() {
    TestProgram data;
    data.ClearTestQuestions();
    // Non-ASCII characters and a CR LF must survive the trip through JSON, the latter as a single
    // \n. Only two options are set, yet the output is expected to hold four.
    data.TestQuestions(1).set(QString::fromUtf8("Caf\u00e9,\r\n\u201dnow\u201d?"), {"Yes", "No"},
                              "B", "M");
    QJsonParseError parseError;
    const QJsonDocument doc =
        QJsonDocument::fromJson(::showJson(data, 1, QStringLiteral("b.tst")), &parseError);
    // Checked first, because a failed parse gives an empty document and the later comparisons
    // would hide the cause.
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    const QJsonObject root = doc.object();
    QCOMPARE(root.value(QLatin1String("file")).toString(), QStringLiteral("b.tst"));
    QCOMPARE(root.value(QLatin1String("questionCount")).toInt(), 1);
    const QJsonObject q = root.value(QLatin1String("questions")).toArray().first().toObject();
    QCOMPARE(q.value(QLatin1String("number")).toInt(), 1);
    QCOMPARE(q.value(QLatin1String("type")).toString(), QStringLiteral("M"));
    QCOMPARE(q.value(QLatin1String("question")).toString(),
             QString::fromUtf8("Caf\u00e9,\n\u201dnow\u201d?"));
    // The outer parentheses keep the macro from taking the commas inside the braces as argument
    // separators.
    QCOMPARE(q.value(QLatin1String("options")).toArray(),
             (QJsonArray{QStringLiteral("Yes"), QStringLiteral("No"), QString(), QString()}));
    QCOMPARE(q.value(QLatin1String("answer")).toString(), QStringLiteral("B"));
}

// Supplies main(). The moc output is included after it because the Q_OBJECT class is declared in
// this source file, not in a header.
QTEST_MAIN(ViewTest)
#include "tst_view.moc"
