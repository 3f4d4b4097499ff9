// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's grading decisions: the grading file read and written, the
// gradebook rows of hand-computed students, and the item analysis with a
// decided key against a computation written out here the plain way.
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <random>

#include "class_fixtures.h"
#include "classresults/GradingDecisions.h"
#include "versions/Versions.h"

using classfixture::grade;
using classfixture::testWithKeys;

namespace {

// Parses grading JSON that the calling test expects to be valid. A parse error is only logged
// here, and the decisions are returned anyway; badGradingFiles checks that they are then the
// default ones. A typo in a test's JSON therefore shows up as a wrong grade further on, with the
// warning as the clue.
GradingDecisions decisionsOf(const QByteArray& json, int count) {
    const GradingDecisionsResult read = parseGradingJson(json, count);
    if (!read) qWarning() << read.error;
    return read.decisions;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself
// but fills the table for the slot of the same name, which then runs once per row, so the two
// names must stay in step.
class GradingDecisionsTest : public QObject {
    Q_OBJECT
  private slots:
    void gradebookRows_data();
    void gradebookRows();
    void versionStudentWithFixedKey();
    void badGradingFiles_data();
    void badGradingFiles();
    void savedFileReadsBack();
    void gradingFileBesideTheTest_data();
    void gradingFileBesideTheTest();
    void decisionsInWords();
    void chosenSheetCounts();
    void itemAnalysisWithDecidedKey();
};

// Keys A, B, C, D; each row a student's answers and the gradebook row that
// the decisions give, worked out by hand.
void GradingDecisionsTest::gradebookRows_data() {
    // QFETCH looks the columns up by name and type, so a change here must be made in gradebookRows
    // too, and the rows below must stream their values in this order.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QByteArray>("heading");
    QTest::addColumn<QByteArray>("row");

    // The gradebook has no passed column unless the decisions set a pass mark, hence two headings.
    // Lines end in CR LF.
    const QByteArray plain = "student_id,name,version,right,percent,points,points_percent,Q1,Q2,Q3,Q4\r\n";
    const QByteArray passing =
        "student_id,name,version,right,percent,points,points_percent,passed,Q1,Q2,Q3,Q4\r\n";
    // A wrong answer is printed between two X's: A on question 4, keyed D, becomes XAX. 3 of 4
    // right gives 75 in both percent columns.
    QTest::newRow("no entry: the key, a point each")
        << QByteArray("{}") << "ABCA" << plain << QByteArray("s,,,3,75,3,75,A,B,C,XAX\r\n");
    QTest::newRow("two letters accepted: B and C on question 2")
        << QByteArray(R"({"questions":[{"question":2,"accept":"BC"}]})") << "ACCD" << plain
        << QByteArray("s,,,4,100,4,100,A,C,C,D\r\n");
    // Accepted letters replace the key instead of adding to it, so A on question 1 turns wrong.
    // The lower-case letters also check that case does not matter in the file.
    QTest::newRow("two letters accepted: the old key no longer right")
        << QByteArray(R"({"questions":[{"question":1,"accept":"cd"}]})") << "ABCD" << plain
        << QByteArray("s,,,3,75,3,75,XAX,B,C,D\r\n");
    // A dropped question's answer is printed in parentheses. Both totals shrink from 4 to 3, so
    // the 3 remaining right answers make 100%.
    QTest::newRow("dropped: out of the right count and the points")
        << QByteArray(R"({"questions":[{"question":3,"drop":true}]})") << "ABAD" << plain
        << QByteArray("s,,,3,100,3,100,A,B,(A),D\r\n");
    // C on question 3 matches the key but is not counted: 1 of the 3 remaining questions is right.
    // percent is rounded to a whole number (33), while points_percent keeps two decimals (33.33).
    QTest::newRow("dropped: a right answer there earns nothing")
        << QByteArray(R"({"questions":[{"question":3,"drop":true}]})") << "BBCA" << plain
        << QByteArray("s,,,1,33,1,33.33,XBX,B,(C),XAX\r\n");
    // The two blanks show the difference: on question 3 it is wrong and printed X-X, on question 4
    // it is credited, counted as right and printed without marks.
    QTest::newRow("credit for all: a blank earns it too")
        << QByteArray(R"({"questions":[{"question":4,"credit_all":true}]})") << "AB--" << plain
        << QByteArray("s,,,3,75,3,75,A,B,X-X,-\r\n");
    // The maximum is 2 + 3 + 1 + 1 = 7, so 5 points are 71.43%. The right count ignores the
    // weights and stays at 2 of 4, 50%.
    QTest::newRow("points: 2 and 3, 5 of 7")
        << QByteArray(R"({"questions":[{"question":1,"points":2},{"question":2,"points":3}]})")
        << "ABDA" << plain << QByteArray("s,,,2,50,5,71.43,A,B,XDX,XAX\r\n");
    // Only the B on question 4 is a wrong answer: 1 - 0.5 = 0.5 of 4 points, 12.5%. The blank and
    // the undecided mark are still printed as not right.
    QTest::newRow("penalty: blank and undecided cost nothing")
        << QByteArray(R"({"penalty":0.5})") << "A-*B" << plain
        << QByteArray("s,,,1,25,0.5,12.5,A,X-X,X*X,XBX\r\n");
    // One right and three wrong give 1 - 3 * 0.5 = -0.5, which is raised to 0. The next row has
    // the same answers without the floor: -0.5 of 4 is -12.5%.
    QTest::newRow("penalty: floored at zero")
        << QByteArray(R"({"penalty":0.5})") << "ACDA" << plain
        << QByteArray("s,,,1,25,0,0,A,XCX,XDX,XAX\r\n");
    QTest::newRow("penalty: below zero when asked")
        << QByteArray(R"({"penalty":0.5,"below_zero":true})") << "ACDA" << plain
        << QByteArray("s,,,1,25,-0.5,-12.5,A,XCX,XDX,XAX\r\n");
    // The A's on questions 3 and 4 both differ from the key. With a penalty of 1, charging for
    // either would bring the 3 points down to 2.
    QTest::newRow("penalty: no cost on dropped or credited questions")
        << QByteArray(R"({"penalty":1,"questions":[{"question":3,"drop":true},)"
                      R"({"question":4,"credit_all":true}]})")
        << "ABAA" << plain << QByteArray("s,,,3,100,3,100,A,B,(A),A\r\n");
    // The maximum is 2 + 1 + 1 + 1 = 5, and 2.75 of 5 is 55%.
    QTest::newRow("penalty with points: 2 + 1 - 0.25")
        << QByteArray(R"({"penalty":0.25,"questions":[{"question":1,"points":2}]})") << "ABA-"
        << plain << QByteArray("s,,,2,50,2.75,55,A,B,XAX,X-X\r\n");
    // The mark is inclusive: a result exactly on it passes.
    QTest::newRow("pass mark: 75% passes 75")
        << QByteArray(R"({"pass_mark":75})") << "ABCA" << passing
        << QByteArray("s,,,3,75,3,75,yes,A,B,C,XAX\r\n");
    QTest::newRow("pass mark: 60% fails 50")
        << QByteArray(R"({"pass_mark":60})") << "ABAA" << passing
        << QByteArray("s,,,2,50,2,50,no,A,B,XAX,XAX\r\n");
    // The maximum is 1 + 1 + 1 + 5 = 8, so 3 points are 37.5% and fail a mark of 50, although 75%
    // of the answers are right.
    QTest::newRow("pass mark on points, not on the right count")
        << QByteArray(R"({"pass_mark":50,"questions":[{"question":4,"points":5}]})") << "ABCA"
        << passing << QByteArray("s,,,3,75,3,37.5,no,A,B,C,XAX\r\n");
}

void GradingDecisionsTest::gradebookRows() {
    QFETCH(QByteArray, json);
    QFETCH(QString, answers);
    QFETCH(QByteArray, heading);
    QFETCH(QByteArray, row);
    const auto test = testWithKeys({"A", "B", "C", "D"});
    const GradingDecisionsResult read = parseGradingJson(json, 4);
    QVERIFY2(read, qPrintable(read.error));
    const GradingDecisions decisions = read.decisions;
    ClassGradingOptions options;
    // The options hold a pointer, not a copy, so the decisions must outlive the call to grade.
    options.decisions = &decisions;
    QList<GradedStudent> students;
    options.graded = [&](const GradedStudent& s) { students << s; };
    // One answer row with the id s, an empty name and an empty version, which means the answers
    // are already in the test's own order.
    const auto graded = grade(*test, 4, QStringLiteral("s,,,%1\n").arg(answers).toUtf8(), options);
    QCOMPARE(graded.result.graded, 1);
    QCOMPARE(graded.gradebook, heading + row);
    // The row handed to a caller says the same as the gradebook.
    QCOMPARE(students.size(), 1);
    // The split relies on no field holding a comma. Fields 3 and 5 are right and points, and they
    // sit before the optional passed column, so the indexes fit both headings.
    const QList<QByteArray> fields = row.trimmed().split(',');
    QCOMPARE(QByteArray::number(students.first().rightCount), fields.at(3));
    QCOMPARE(pointsText(students.first().points).toLatin1(), fields.at(5));
    // The caller gets the answers as they were given, without the X's and parentheses of the
    // gradebook.
    QCOMPARE(students.first().answers, answers);
}

// A student of a printed version answers in the version's order; the decisions
// are on the test's own questions, and apply after the answers are put back.
void GradingDecisionsTest::versionStudentWithFixedKey() {
    const auto test = testWithKeys({"A", "B", "C", "D"});
    const Version version = Version::scrambled(*test, 4, 1234, 1);
    // What the student meant, in the test's order: C on question 2 (now
    // accepted), a dropped question 3 answered A, question 4 wrong.
    const QString meant = QStringLiteral("ACAB");
    // Builds the sheet this student would have filled in, by inverting the version's mapping. A
    // position stays blank if no printed option matches.
    QString printed(4, QLatin1Char('-'));
    for (int p = 1; p <= 4; ++p) {
        // Positions, records and options count from 1, while string indexes count from 0, hence
        // the - 1 and + 1 below. For each printed position, the loop looks for the printed option
        // whose original is the letter meant: for a C it seeks original option 3, and if that is
        // printed second, the sheet gets a B.
        const int record = version.recordAt(p);
        for (int o = 1; o <= 4; ++o) {
            if (version.originalOption(p, o) == meant.at(record - 1).unicode() - 'A' + 1)
                printed[p - 1] = QLatin1Char(char('A' + o - 1));
        }
    }
    // Checks the inversion itself first, so that a failure further down points to the grading and
    // not to the setup.
    QCOMPARE(version.toOriginalOrder(printed), meant);
    QVERIFY(printed != meant);  // the seed does scramble this test

    const GradingDecisions decisions = decisionsOf(
        R"({"questions":[{"question":2,"accept":"BC"},{"question":3,"drop":true}]})", 4);
    ClassGradingOptions options;
    options.versions = 1;
    options.decisions = &decisions;
    // The hook rewrites the answers in place, and its return value tells whether the version
    // number is known. Here that is version 1 alone.
    options.toOriginalOrder = [&](int v, QString& answers, QString*) {
        answers = version.toOriginalOrder(answers);
        return v == 1;
    };
    const auto graded = grade(*test, 4, "s,Ann,1," + printed.toLatin1() + '\n', options);
    QCOMPARE(graded.problems.size(), 0);
    // Index 1 is the row after the heading, and splitting at the line feed leaves the carriage
    // return on it. A and C are right, question 3 is dropped and B on question 4 is wrong: 2 of 3,
    // so 67 and 66.67.
    QCOMPARE(graded.gradebook.split('\n').value(1), QByteArray("s,Ann,1,2,67,2,66.67,A,C,(A),XBX\r"));
}

void GradingDecisionsTest::badGradingFiles_data() {
    // The error column holds a fragment that the message must contain, so the rest of the wording
    // can change without breaking these rows.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    QTest::newRow("not JSON") << QByteArray("{\"questions\":") << "not JSON";
    QTest::newRow("a list") << QByteArray("[]") << "not a grading file";
    // Unknown entries are refused instead of ignored; otherwise a typing slip would silently leave
    // the question graded by its old key.
    QTest::newRow("misspelt entry")
        << QByteArray(R"({"questions":[{"question":1,"acept":"B"}]})") << "unknown entry \"acept\"";
    QTest::newRow("misspelt top entry") << QByteArray(R"({"penality":1})")
                                        << "unknown entry \"penality\"";
    QTest::newRow("question 0") << QByteArray(R"({"questions":[{"question":0,"drop":true}]})")
                                << "not a question number of 1 to 4";
    QTest::newRow("question past the end")
        << QByteArray(R"({"questions":[{"question":5,"drop":true}]})")
        << "not a question number of 1 to 4";
    QTest::newRow("question 1.5") << QByteArray(R"({"questions":[{"question":1.5,"drop":true}]})")
                                  << "not a question number";
    QTest::newRow("question twice")
        << QByteArray(R"({"questions":[{"question":2,"drop":true},{"question":2,"points":2}]})")
        << "question 2 comes twice";
    // The three rules exclude one another. Points are not a rule and may stand beside one, as
    // question 4 in decisionsInWords does.
    QTest::newRow("two rules")
        << QByteArray(R"({"questions":[{"question":2,"drop":true,"accept":"A"}]})")
        << "more than one of accept, drop and credit_all";
    // B is valid, so this checks that one bad letter rejects the entry and that the message names
    // that letter.
    QTest::newRow("letter E") << QByteArray(R"({"questions":[{"question":2,"accept":"BE"}]})")
                              << "\"E\", not a letter A-D";
    QTest::newRow("no letters") << QByteArray(R"({"questions":[{"question":2,"accept":""}]})")
                                << "holds no letters";
    QTest::newRow("zero points") << QByteArray(R"({"questions":[{"question":2,"points":0}]})")
                                 << "\"points\" is not a number above 0";
    QTest::newRow("points as text") << QByteArray(R"({"questions":[{"question":2,"points":"2"}]})")
                                    << "\"points\" is not a number above 0";
    QTest::newRow("negative penalty") << QByteArray(R"({"penalty":-1})") << "\"penalty\"";
    QTest::newRow("pass mark 101") << QByteArray(R"({"pass_mark":101})") << "\"pass_mark\"";
    QTest::newRow("drop as text") << QByteArray(R"({"questions":[{"question":1,"drop":"yes"}]})")
                                  << "\"drop\" is not true or false";
    // With all four questions dropped there would be no points left to take a percentage of.
    QTest::newRow("all dropped")
        << QByteArray(R"({"questions":[{"question":1,"drop":true},{"question":2,"drop":true},)"
                      R"({"question":3,"drop":true},{"question":4,"drop":true}]})")
        << "every question is dropped";
    QTest::newRow("a later format") << QByteArray(R"({"brevox_grading":2})") << "later format";
}

void GradingDecisionsTest::badGradingFiles() {
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    const GradingDecisionsResult read = parseGradingJson(json, 4);
    QVERIFY(!read);
    QVERIFY2(read.error.contains(error), qPrintable(read.error));
    QCOMPARE(read.decisions, GradingDecisions());  // nothing half-read comes back
}

void GradingDecisionsTest::savedFileReadsBack() {
    GradingDecisions decisions;
    QuestionDecision accept;
    accept.rule = QuestionDecision::Accept;
    // The flags stand for A to D in order, so this accepts B and C.
    accept.accepted = {false, true, true, false};
    accept.points = 2.5;
    QuestionDecision drop;
    drop.rule = QuestionDecision::Drop;
    QuestionDecision credit;
    credit.rule = QuestionDecision::CreditAll;
    // The map's keys are question numbers counted from 1. One question per rule, plus points,
    // penalty, floor and pass mark, takes every kind of setting through the file.
    decisions.questions = {{2, accept}, {5, drop}, {7, credit}};
    decisions.penalty = 0.25;
    decisions.belowZero = true;
    decisions.passMark = 55.5;

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("biology.grading.json"));
    QVERIFY(writeGradingFile(path, decisions));
    // The count must reach at least 7, the highest question decided above, or the file would be
    // refused as it is further down.
    const GradingDecisionsResult back = readGradingFile(path, 8);
    QVERIFY2(back, qPrintable(back.error));
    QCOMPARE(back.decisions, decisions);
    // A question whose entry says only what the default says is not written.
    decisions.questions.insert(3, QuestionDecision{});
    // The decisions now hold a default entry for question 3 that the ones read back lack. Equal
    // JSON shows that the writer skips it.
    QCOMPARE(gradingJson(decisions), gradingJson(back.decisions));
    // Too few questions for the file: said, with the file's name.
    const GradingDecisionsResult tooFew = readGradingFile(path, 6);
    // With 6 questions, the entry for question 7 is out of range. It is the third in the list, and
    // the message counts entries from 1.
    QVERIFY(!tooFew);
    QVERIFY2(tooFew.error.startsWith(path + QStringLiteral(": questions entry 3")),
             qPrintable(tooFew.error));
}

void GradingDecisionsTest::gradingFileBesideTheTest_data() {
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("grading");
    QTest::newRow("plain") << "biology.tst" << "biology.grading.json";
    QTest::newRow("folder") << "/home/t/tests/biology.tst" << "/home/t/tests/biology.grading.json";
    // Only the last extension is replaced, so the dot inside the name survives. A name without an
    // extension gets the ending appended, as the next row shows.
    QTest::newRow("dots") << "units/unit.2.tst" << "units/unit.2.grading.json";
    QTest::newRow("no extension") << "units/quiz" << "units/quiz.grading.json";
}

void GradingDecisionsTest::gradingFileBesideTheTest() {
    QFETCH(QString, test);
    QFETCH(QString, grading);
    QCOMPARE(gradingFilePath(test), grading);
}

void GradingDecisionsTest::decisionsInWords() {
    const auto test = testWithKeys({"A", "B", "C", "D", "A"});
    const GradingDecisions decisions = decisionsOf(
        R"({"questions":[{"question":2,"accept":"BCD"},{"question":3,"drop":true},)"
        R"({"question":4,"credit_all":true,"points":2},{"question":5,"points":1.5}],)"
        R"("penalty":0.25,"pass_mark":60})",
        5);
    // Question 1 has no entry and so no sentence. The dropped question mentions no points, since
    // it is worth none to anyone.
    QCOMPARE(decisionTexts(decisions, *test),
             QStringList({"Question 2: B, C or D accepted (the test's key: B), worth 1 point.",
                          "Question 3: dropped: it counts for no one.",
                          "Question 4: credit for all: everyone gets its points, worth 2 points.",
                          "Question 5: graded by the key A, worth 1.5 points.",
                          "A wrong answer costs 0.25 points; a blank costs nothing. A test's "
                          "points never fall below zero.",
                          "Pass mark: 60% of the points."}));
}

// Two sheets of one student: the one chosen counts, the other is left out
// saying so, and students without a choice are graded as before.
void GradingDecisionsTest::chosenSheetCounts() {
    const auto test = testWithKeys({"A", "B"});
    ClassGradingOptions options;
    // Maps a student id to the line of the sheet that counts. Lines are counted from 1, and these
    // rows have no heading, so 3 is the last row.
    options.chosenSheets.insert(QStringLiteral("7"), 3);
    const auto graded = grade(*test, 2, "7,Ann,,AA\n8,Bo,,AB\n7,Ann,,AB\n", options);
    QCOMPARE(graded.result.graded, 2);
    QCOMPARE(graded.gradebook, QByteArray("student_id,name,version,right,percent,Q1,Q2\r\n"
                                          "8,Bo,,2,100,A,B\r\n7,Ann,,2,100,A,B\r\n"));
    // The sheet left out is reported under its own line number, so it does not vanish without a
    // trace.
    QCOMPARE(graded.problems.size(), 1);
    QCOMPARE(graded.problems.first().line, 1);
    QCOMPARE(graded.problems.first().reason,
             QStringLiteral("another sheet of student 7 counts (line 3)"));
}

// A class of random answers with two letters accepted on one question, one
// dropped and one credited: every figure of the analysed questions against
// the plain computation over the students' rows.
void GradingDecisionsTest::itemAnalysisWithDecidedKey() {
    const QStringList keys = {"A", "B", "C", "D", "A", "B"};
    const int k = int(keys.size());
    const auto test = testWithKeys(keys);
    const GradingDecisions decisions = decisionsOf(
        R"({"questions":[{"question":2,"accept":"BC"},{"question":4,"drop":true},)"
        R"({"question":6,"credit_all":true}]})",
        k);
    // Indexes from 0: questions 4 (dropped) and 6 (credited) are missing, because they say nothing
    // about who knew the answer.
    const QList<int> analysed = {0, 1, 2, 4};

    // The standard fixes this generator's output for a given seed, and plain remainders are used
    // instead of library distributions, whose results may differ between implementations. The
    // class is thus the same on every platform.
    std::mt19937 random(7);
    QStringList answers;
    for (int s = 0; s < 40; ++s) {
        QString row;
        const int skill = int(random() % 4);  // stronger students answer right more
        for (int q = 0; q < k; ++q) {
            const bool right = int(random() % 4) < skill;
            // The random pick can also hit the key. On a question with one accepted letter, a
            // student of skill 0 is right about 1 time in 5 and one of skill 3 about 3/4 + 1/4 *
            // 1/5 = 0.8. This spread keeps the variances below away from zero.
            row += right ? keys.at(q).at(0) : QLatin1Char("ABCD-"[random() % 5]);
        }
        answers << row;
    }
    ClassGradingOptions options;
    options.decisions = &decisions;
    const auto graded = grade(*test, k, classfixture::rowsOf(answers), options);
    QCOMPARE(graded.result.graded, 40);
    // The analysis needs the same decisions the class was graded with, as they tell it which
    // letters are right and which questions to leave out.
    const ClassAnalysis analysis = analyseClass(graded.result.tally, *test, &decisions);

    QCOMPARE(analysis.leftOut.size(), 2);
    QCOMPARE(analysis.leftOut.at(0).question, 4);
    QCOMPARE(analysis.leftOut.at(0).reason, QStringLiteral("dropped"));
    QCOMPARE(analysis.leftOut.at(1).question, 6);
    QCOMPARE(analysis.leftOut.at(1).reason, QStringLiteral("credit for all"));
    QCOMPARE(analysis.items.size(), analysed.size());
    QCOMPARE(analysis.test.questions, int(analysed.size()));

    // The plain way: a 0/1 matrix over the analysed questions.
    auto isRight = [&](const QString& row, int q) {
        const QChar c = row.at(q);
        return q == 1 ? (c == QLatin1Char('B') || c == QLatin1Char('C')) : c == keys.at(q).at(0);
    };
    const double n = answers.size();
    // Totals over the four analysed questions only. Counting the dropped or credited ones would
    // shift the mean, the deviation and every correlation below.
    std::vector<double> total(answers.size(), 0);
    for (qsizetype s = 0; s < answers.size(); ++s)
        for (int q : analysed) total[std::size_t(s)] += isRight(answers.at(s), q);
    double mean = 0;
    for (double t : total) mean += t;
    mean /= n;
    double variance = 0;
    for (double t : total) variance += (t - mean) * (t - mean);
    // Divides by n, not n - 1: the population variance. KR-20 needs this form, because p * (1 - p)
    // is the population variance of a 0/1 item.
    variance /= n;
    QVERIFY(std::abs(analysis.test.mean - mean) < 1e-9);
    QVERIFY(std::abs(analysis.test.standardDeviation - std::sqrt(variance)) < 1e-9);

    double sumPQ = 0;
    for (qsizetype i = 0; i < analysed.size(); ++i) {
        const int q = analysed.at(i);
        const ItemStatistics& item = analysis.items.at(i);
        QCOMPARE(item.question, q + 1);
        double right = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (qsizetype s = 0; s < answers.size(); ++s) {
            const double x = isRight(answers.at(s), q);
            // Leaving the item out of the total keeps it from being correlated with itself, which
            // would push the figure up.
            const double y = total[std::size_t(s)] - x;  // the rest of the test
            right += x;
            sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
        }
        const double p = right / n;
        sumPQ += p * (1 - p);
        QCOMPARE(double(item.right), right);
        QVERIFY(std::abs(item.facility - p) < 1e-12);
        // Pearson's r written with raw sums. It divides by the spread of both the item and the
        // rest score, so it needs a class in which neither is constant.
        const double r = (n * sxy - sx * sy) /
                         std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
        QVERIFY2(std::abs(item.pointBiserial - r) < 1e-9,
                 qPrintable(QStringLiteral("question %1: %2 against %3")
                                .arg(q + 1)
                                .arg(item.pointBiserial)
                                .arg(r)));
    }
    const double kk = double(analysed.size());
    // With 4 questions the leading factor is 4/3. The more the items vary together, the more the
    // variance of the totals exceeds sumPQ and the closer the result comes to 1.
    const double kr20 = kk / (kk - 1) * (1 - sumPQ / variance);
    QVERIFY(std::abs(analysis.test.kr20 - kr20) < 1e-9);

    // Question 2: both accepted letters are the key, and neither is a distractor.
    const ItemStatistics& second = analysis.items.at(1);
    QCOMPARE(second.accepted, (std::array<bool, 4>{false, true, true, false}));
    QCOMPARE(second.keyText, QStringLiteral("BC"));
    // Flag options count from 0, so 1 and 2 are B and C. A flag on either would present an
    // accepted letter as a faulty wrong option.
    for (const ItemFlag& flag : second.flags) {
        QVERIFY(flag.option != 1 && flag.option != 2);
    }
}

// This main creates no application object, so the tests here must not depend on an event loop or
// on widgets.
QTEST_APPLESS_MAIN(GradingDecisionsTest)

#include "tst_grading_decisions.moc"
