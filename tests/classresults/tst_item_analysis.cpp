// SPDX-License-Identifier: GPL-3.0-or-later
// The item analysis against figures published in the measurement literature,
// against a second computation written out here the plain way, and the flags.
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "class_fixtures.h"
#include "classresults/ItemAnalysis.h"

using classfixture::grade;
using classfixture::rowsOf;
using classfixture::testWithKeys;

namespace {

// Grades the answers as the class would be graded, and analyses the tally.
ClassAnalysis analyse(const TestProgram& test, int count, const QStringList& answers) {
    const classfixture::Graded graded = grade(test, count, rowsOf(answers));
    if (!graded.problems.isEmpty()) qWarning() << graded.problems.first().reason;
    return analyseClass(graded.result.tally, test);
}

// A 0/1 matrix as answers to a test whose keys are all A: right is A, wrong B.
QStringList answersOf(const QList<QList<int>>& matrix) {
    QStringList answers;
    for (const QList<int>& row : matrix) {
        QString letters;
        for (int x : row) letters += x ? QLatin1Char('A') : QLatin1Char('B');
        answers << letters;
    }
    return answers;
}

const ItemFlag* findFlag(const ItemStatistics& item, ItemFlag::Kind kind, int option = -1) {
    for (const ItemFlag& flag : item.flags) {
        if (flag.kind == kind && (option < 0 || flag.option == option)) return &flag;
    }
    return nullptr;
}

}  // namespace

class ItemAnalysisTest : public QObject {
    Q_OBJECT
  private slots:
    void kr20AgainstWuensch();
    void pointBiserialAgainstBrown();
    void againstAPlainComputation();
    void tiesAtTheGroupBoundaryAreShared();
    void flags_data();
    void flags();
    void trueFalseAndThreeOptionQuestionsFlagOnlyOfferedOptions();
    void optionTextsAreTheTests_data();
    void optionTextsAreTheTests();
    void degenerateClasses();
    void percentagesRoundOneWay_data();
    void percentagesRoundOneWay();
    void reliabilityOfSmallClassesIsQualified_data();
    void reliabilityOfSmallClassesIsQualified();
};

// Karl L. Wuensch, "The Kuder-Richardson 20", StatHelp, East Carolina University,
// https://core.ecu.edu/wuenschk/StatHelp/KR20.txt: ten students, a ten-item quiz, the 0/1 data and the published
// p of each item, pq summing to 2.18, and the variance of the totals 5.84 (the
// population variance: the sum of squares 58.4 over 10). KR-20 follows from
// those published figures: 10/9 * (1 - 2.18/5.84) = 0.6963.
void ItemAnalysisTest::kr20AgainstWuensch() {
    const QList<QList<int>> data = {
        {1, 1, 1, 1, 1, 1, 0, 1, 1, 0},  // A  8
        {1, 0, 1, 1, 0, 1, 1, 1, 0, 1},  // B  7
        {1, 1, 1, 1, 0, 1, 1, 0, 0, 1},  // C  7
        {0, 0, 1, 0, 0, 0, 1, 0, 0, 0},  // D  2
        {0, 0, 0, 0, 0, 1, 0, 0, 1, 0},  // E  2
        {1, 1, 1, 0, 1, 1, 1, 1, 1, 1},  // F  9
        {1, 1, 0, 1, 1, 1, 0, 1, 1, 1},  // G  8
        {1, 1, 1, 1, 1, 1, 1, 1, 0, 1},  // H  9
        {0, 1, 0, 1, 1, 1, 1, 1, 0, 1},  // I  7
        {1, 1, 0, 1, 1, 0, 1, 1, 1, 0},  // J  7
    };
    const QStringList keys(10, QStringLiteral("A"));
    auto test = testWithKeys(keys);
    const ClassAnalysis a = analyse(*test, 10, answersOf(data));

    const double publishedP[] = {.7, .7, .6, .7, .6, .8, .7, .7, .5, .6};
    QCOMPARE(a.items.size(), 10);
    double sumPQ = 0;
    for (int q = 0; q < 10; ++q) {
        QVERIFY2(std::abs(a.items[q].facility - publishedP[q]) < 1e-12,
                 qPrintable(QString::number(q + 1)));
        sumPQ += a.items[q].facility * (1 - a.items[q].facility);
    }
    QVERIFY(std::abs(sumPQ - 2.18) < 1e-12);
    QCOMPARE(a.test.students, 10);
    QVERIFY(std::abs(a.test.mean - 6.6) < 1e-12);
    QVERIFY(std::abs(a.test.standardDeviation * a.test.standardDeviation - 5.84) < 1e-12);
    QVERIFY(std::abs(a.test.kr20 - 10.0 / 9.0 * (1 - 2.18 / 5.84)) < 1e-12);
    QCOMPARE(QString::number(a.test.kr20, 'f', 2), QStringLiteral("0.70"));
    // The standard error of measurement: SD * sqrt(1 - KR-20).
    QVERIFY(std::abs(a.test.standardError - std::sqrt(5.84) * std::sqrt(1 - a.test.kr20)) < 1e-12);
    QCOMPARE(a.test.median, 7.0);  // 2 2 7 7 7 | 7 8 8 9 9
}

// James Dean Brown, "Point-biserial correlation coefficients", Statistics
// Corner, Shiken (JALT Testing & Evaluation SIG newsletter),
// https://hosted.jalt.org/test/bro_12.htm, Table 2: eight students with
// totals 50 45 45 40 35 30 30 25; item 1 right for the first four, item 2 for
// the last four, item 3 for all. Published r_pbi: .91, -.91 and .00 (Mp 45,
// Mq 30, St 8.29, the population SD). The exact value is 0.9045; the article
// prints .91, so the check allows its last digit.
void ItemAnalysisTest::pointBiserialAgainstBrown() {
    const double totals[] = {50, 45, 45, 40, 35, 30, 30, 25};
    const int item1[] = {1, 1, 1, 1, 0, 0, 0, 0};
    auto sums = [&](const int* x) {
        double n = 8, sx = 0, sy = 0, syy = 0, sxy = 0;
        for (int i = 0; i < 8; ++i) {
            sx += x[i];
            sy += totals[i];
            syy += totals[i] * totals[i];
            sxy += x[i] * totals[i];
        }
        return pointBiserialFromSums(n, sx, sy, syy, sxy);
    };
    const int item2[] = {0, 0, 0, 0, 1, 1, 1, 1};
    const int item3[] = {1, 1, 1, 1, 1, 1, 1, 1};
    QVERIFY(std::abs(sums(item1) - 0.91) <= 0.01);
    QVERIFY(std::abs(sums(item2) + 0.91) <= 0.01);
    QVERIFY(std::abs(sums(item1) - (45.0 - 30.0) / std::sqrt(550.0 / 8) * 0.5) < 1e-12);
    // An item everyone got right does not vary: Brown prints .00, we give no
    // number at all (the report shows a dash) rather than a correlation that
    // does not exist.
    QVERIFY(std::isnan(sums(item3)));
}

// Eleven students, five questions (keys A B C D B), every figure computed again
// below the plain way: a 0/1 matrix, two-pass means and variances, KR-20 in its
// coefficient-alpha form (item variances, not pq), the point-biserial as
// Pearson's r of the item with the total less the item, and the groups by
// sorting the students. The totals 5 4 4 | 3 3 3 2 2 | 1 1 0 leave no tie at
// either group boundary (27% of 11 is 3 students), so sorting picks the groups
// unambiguously.
void ItemAnalysisTest::againstAPlainComputation() {
    const QString keys = QStringLiteral("ABCDB");
    const QStringList answers = {
        "ABCDB",  // 5
        "ABCDA",  // 4
        "ABCCB",  // 4
        "ABAAB",  // 3
        "CBCDA",  // 3
        "A-CDC",  // 3: a blank
        "BBADD",  // 2
        "AC*DA",  // 2: an undecided mark
        "CCCAA",  // 1
        "DADDD",  // 1
        "BADC-",  // 0
    };
    const int n = int(answers.size()), k = int(keys.size());
    auto test = testWithKeys({"A", "B", "C", "D", "B"});
    const ClassAnalysis a = analyse(*test, k, answers);

    std::vector<std::vector<int>> x(n, std::vector<int>(k));
    std::vector<double> total(n, 0.0);
    for (int s = 0; s < n; ++s) {
        for (int q = 0; q < k; ++q) {
            x[s][q] = answers[s].at(q) == keys.at(q) ? 1 : 0;
            total[s] += x[s][q];
        }
    }
    auto mean = [](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    };
    auto variance = [&](const std::vector<double>& v) {
        const double m = mean(v);
        double ss = 0;
        for (double e : v) ss += (e - m) * (e - m);
        return ss / double(v.size());
    };
    auto pearson = [&](const std::vector<double>& u, const std::vector<double>& v) {
        const double mu = mean(u), mv = mean(v);
        double c = 0, su = 0, sv = 0;
        for (std::size_t i = 0; i < u.size(); ++i) {
            c += (u[i] - mu) * (v[i] - mv);
            su += (u[i] - mu) * (u[i] - mu);
            sv += (v[i] - mv) * (v[i] - mv);
        }
        return c / std::sqrt(su * sv);
    };

    // By hand: 28 right answers in all, and the sixth of the sorted totals is 3.
    QCOMPARE(a.test.students, qint64(n));
    QVERIFY(std::abs(a.test.mean - 28.0 / 11) < 1e-12);
    QCOMPARE(a.test.median, 3.0);
    QVERIFY(std::abs(a.test.standardDeviation - std::sqrt(variance(total))) < 1e-12);

    double itemVariances = 0;
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int l, int r) { return total[l] > total[r]; });
    QVERIFY(total[order[2]] > total[order[3]]);          // no tie at the upper boundary
    QVERIFY(total[order[n - 3]] < total[order[n - 4]]);  // nor at the lower one
    QCOMPARE(a.test.groupSize, 3.0);

    for (int q = 0; q < k; ++q) {
        const ItemStatistics& item = a.items[q];
        std::vector<double> col(n), rest(n);
        for (int s = 0; s < n; ++s) {
            col[s] = x[s][q];
            rest[s] = total[s] - x[s][q];
        }
        itemVariances += variance(col);
        const QByteArray where = QByteArray("question ") + QByteArray::number(q + 1);
        QVERIFY2(std::abs(item.facility - mean(col)) < 1e-12, where);
        QVERIFY2(std::abs(item.pointBiserial - pearson(col, rest)) < 1e-12, where);
        double upper = 0, lower = 0;
        for (int i = 0; i < 3; ++i) {
            upper += x[order[i]][q];
            lower += x[order[n - 1 - i]][q];
        }
        QVERIFY2(std::abs(item.discrimination - (upper - lower) / 3) < 1e-12, where);
        for (int c = 0; c < ChoiceKinds; ++c) {
            const QChar letter = c <= ChoiceD       ? QLatin1Char(char('A' + c))
                                 : c == ChoiceBlank ? QLatin1Char('-')
                                                    : QLatin1Char('*');
            int chose = 0, upperChose = 0;
            for (int s = 0; s < n; ++s) chose += answers[s].at(q) == letter;
            for (int i = 0; i < 3; ++i) upperChose += answers[order[i]].at(q) == letter;
            QCOMPARE(item.chosen[std::size_t(c)], qint64(chose));
            QVERIFY2(std::abs(item.share[std::size_t(c)] - double(chose) / n) < 1e-12, where);
            QVERIFY2(std::abs(item.upperShare[std::size_t(c)] - upperChose / 3.0) < 1e-12, where);
        }
    }
    const double alpha = double(k) / (k - 1) * (1 - itemVariances / variance(total));
    QVERIFY(std::abs(a.test.kr20 - alpha) < 1e-12);
    QVERIFY(std::abs(a.test.standardError - std::sqrt(variance(total)) * std::sqrt(1 - alpha)) <
            1e-12);

    // A few figures a person can check on the table above.
    QCOMPARE(a.items[0].right, qint64(6));                // question 1: A six times
    QCOMPARE(a.items[1].chosen[ChoiceBlank], qint64(1));  // question 2: one blank
    QCOMPARE(a.items[2].chosen[ChoiceUndecided], qint64(1));
    QCOMPARE(a.items[0].discrimination, 1.0);  // upper group 3 of 3 right, lower 0 of 3
}

// Two students share the top score of 1 and the upper group holds one student:
// each counts for half, whichever row comes first.
void ItemAnalysisTest::tiesAtTheGroupBoundaryAreShared() {
    auto test = testWithKeys({"A", "A"});
    for (const QStringList& answers :
         {QStringList{"AB", "BA", "BB", "BB"}, QStringList{"BA", "BB", "AB", "BB"}}) {
        const ClassAnalysis a = analyse(*test, 2, answers);
        QCOMPARE(a.test.groupSize, 1.0);  // 27% of 4, rounded
        QCOMPARE(a.items[0].upperShare[ChoiceA], 0.5);
        QCOMPARE(a.items[0].upperShare[ChoiceB], 0.5);
        QCOMPARE(a.items[0].lowerShare[ChoiceB], 1.0);
        QCOMPARE(a.items[0].discrimination, 0.5);
        QCOMPARE(a.items[1].discrimination, 0.5);
    }
}

void ItemAnalysisTest::flags_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("expected");

    // Question 1 is under test; the others (key A) rank the students.
    const QStringList ten = {"AA", "AA", "AA", "AA", "AA", "AA", "AA", "AA", "AA", "BB"};
    QTest::newRow("90% right: almost everyone")
        << QStringList{"A", "A"} << ten << int(ItemFlag::AlmostEveryoneRight) << -1 << true;
    QTest::newRow("80% right: not almost everyone")
        << QStringList{"A", "A"}
        << QStringList{"AA", "AA", "AA", "AA", "AA", "AA", "AA", "AA", "BB", "BB"}
        << int(ItemFlag::AlmostEveryoneRight) << -1 << false;
    QTest::newRow("20% right: almost no one")
        << QStringList{"A", "A"}
        << QStringList{"AA", "AA", "BA", "BA", "BA", "BA", "BA", "BA", "CB", "DB"}
        << int(ItemFlag::AlmostNoOneRight) << -1 << true;
    QTest::newRow("30% right: not almost no one")
        << QStringList{"A", "A"}
        << QStringList{"AA", "AA", "AA", "BA", "BA", "BA", "BA", "BA", "CB", "DB"}
        << int(ItemFlag::AlmostNoOneRight) << -1 << false;
    QTest::newRow("nobody chose D") << QStringList{"A", "A"} << QStringList{"AA", "BA", "CB", "AB"}
                                    << int(ItemFlag::DistractorNobodyChose) << 3 << true;
    QTest::newRow("somebody chose C")
        << QStringList{"A", "A"} << QStringList{"AA", "BA", "CB", "AB"}
        << int(ItemFlag::DistractorNobodyChose) << 2 << false;
    // The strong students (the other questions right) chose B on question 1, keyed A.
    const QStringList fourA = {"A", "A", "A", "A"};
    QTest::newRow("upper group prefers B to the key")
        << fourA << QStringList{"BAAA", "BAAA", "BAAA", "ABBB", "ABBB", "CBBB", "DBBB"}
        << int(ItemFlag::LikelyWrongKey) << 1 << true;
    QTest::newRow("upper group prefers the key")
        << QStringList{"A", "A"} << QStringList{"AA", "AA", "BA", "BB", "BB", "CB", "DB"}
        << int(ItemFlag::LikelyWrongKey) << -1 << false;
    QTest::newRow("weak students did better")
        << fourA << QStringList{"BAAA", "BAAA", "CAAA", "ABBB", "ABBB", "ABBB", "DBBB"}
        << int(ItemFlag::NegativeDiscrimination) << -1 << true;
    QTest::newRow("strong students did better")
        << fourA << QStringList{"AAAA", "AAAA", "CAAA", "ABBB", "BBBB", "CBBB", "DBBB"}
        << int(ItemFlag::NegativeDiscrimination) << -1 << false;
    QTest::newRow("a lower-case key") << QStringList{"a", "A"} << QStringList{"AA", "BB"}
                                      << int(ItemFlag::KeyNotALetter) << -1 << true;
    QTest::newRow("a blank key") << QStringList{"", "A"} << QStringList{"-A", "BB"}
                                 << int(ItemFlag::KeyNotALetter) << -1 << true;
}

void ItemAnalysisTest::flags() {
    QFETCH(QStringList, keys);
    QFETCH(QStringList, answers);
    QFETCH(int, kind);
    QFETCH(int, option);
    QFETCH(bool, expected);
    auto test = testWithKeys(keys);
    const ClassAnalysis a = analyse(*test, int(keys.size()), answers);
    QCOMPARE(a.test.students, qint64(answers.size()));
    const ItemFlag* flag = findFlag(a.items[0], ItemFlag::Kind(kind), option);
    QCOMPARE(flag != nullptr, expected);
    if (flag) QVERIFY(!flag->text.isEmpty());
}

void ItemAnalysisTest::trueFalseAndThreeOptionQuestionsFlagOnlyOfferedOptions() {
    auto test = std::make_unique<TestProgram>();
    test->ClearTestQuestions();
    test->TestQuestions(1).set(QStringLiteral("Fire is hot."), {"True", "False"}, "A", "T");
    test->TestQuestions(2).set(QStringLiteral("Pick one"), {"x", "y", "z"}, "A", "M");
    const ClassAnalysis a = analyse(*test, 2, {"AA", "AA", "AB", "BC"});
    QCOMPARE(a.items[0].offered, (std::array<bool, 4>{true, true, false, false}));
    QCOMPARE(a.items[1].offered, (std::array<bool, 4>{true, true, true, false}));
    QVERIFY(
        !findFlag(a.items[0], ItemFlag::DistractorNobodyChose));  // B was chosen; C, D not offered
    QVERIFY(!findFlag(a.items[1], ItemFlag::DistractorNobodyChose));  // D is not offered
    const ItemFlag* wrongKey = findFlag(a.items[0], ItemFlag::LikelyWrongKey);
    QVERIFY(!wrongKey);
}

using OptionTexts = std::array<QString, 4>;
Q_DECLARE_METATYPE(OptionTexts)

void ItemAnalysisTest::optionTextsAreTheTests_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("firstBytes");  // option A's field as bytes, when set
    QTest::addColumn<OptionTexts>("expected");
    QTest::newRow("multiple choice, in the test's order")
        << "M" << QStringList{"4", "3", "22", "5"} << QByteArray()
        << OptionTexts{"4", "3", "22", "5"};
    QTest::newRow("three options: D offers none")
        << "M" << QStringList{"x", "y", "z", ""} << QByteArray() << OptionTexts{"x", "y", "z", ""};
    QTest::newRow("line breaks and runs of blanks on one line")
        << "M" << QStringList{"two\r\nlines", "a   b  ", " c", "d"} << QByteArray()
        << OptionTexts{"two lines", "a b", "c", "d"};
    QTest::newRow("a field ends at its first NUL")
        << "M" << QStringList{"", "B", "C", "D"} << QByteArray("cut\0rest", 8)
        << OptionTexts{"cut", "B", "C", "D"};
    QTest::newRow("true/false as the test words it")
        << "T" << QStringList{"True", "False"} << QByteArray()
        << OptionTexts{"True", "False", "", ""};
    QTest::newRow("true/false in the teacher's own words")
        << "T" << QStringList{"Vrai", "Faux"} << QByteArray() << OptionTexts{"Vrai", "Faux", "", ""};
    QTest::newRow("true/false left blank: True and False")
        << "T" << QStringList{"", ""} << QByteArray() << OptionTexts{"True", "False", "", ""};
    QTest::newRow("true/false: C and D are never offered, whatever they hold")
        << "T" << QStringList{"True", "False", "maybe", "never"} << QByteArray()
        << OptionTexts{"True", "False", "", ""};
}

// The texts beside the option bars are the test's, option by option, as
// optionText gives them and as the analysis carries them.
void ItemAnalysisTest::optionTextsAreTheTests() {
    QFETCH(QString, type);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, firstBytes);
    QFETCH(OptionTexts, expected);
    auto test = std::make_unique<TestProgram>();
    test->ClearTestQuestions();
    test->TestQuestions(1).set(QStringLiteral("Question"), options, "A", type);
    if (!firstBytes.isEmpty())
        test->TestQuestions(1).opt1.assignBytes(firstBytes.constData(), firstBytes.size());
    for (int o = 0; o < 4; ++o)
        QCOMPARE(optionText(test->TestQuestions(1), o), expected[std::size_t(o)]);
    QCOMPARE(optionText(test->TestQuestions(1), 4), QString());
    const ClassAnalysis a = analyse(*test, 1, {"A", "B"});
    QCOMPARE(a.items.size(), 1);
    QCOMPARE(a.items[0].optionTexts, expected);
}

void ItemAnalysisTest::degenerateClasses() {
    auto test = testWithKeys({"A"});
    // One question: KR-20 and its standard error do not exist; the
    // point-biserial has no rest of the test to correlate with.
    const ClassAnalysis one = analyse(*test, 1, {"A", "B", "A"});
    QVERIFY(std::isnan(one.test.kr20));
    QVERIFY(std::isnan(one.test.standardError));
    QVERIFY(std::isnan(one.items[0].pointBiserial));
    // Everyone the same score: no spread, so no reliability either.
    auto two = testWithKeys({"A", "B"});
    const ClassAnalysis same = analyse(*two, 2, {"AB", "AB"});
    QCOMPARE(same.test.standardDeviation, 0.0);
    QVERIFY(std::isnan(same.test.kr20));
    // Equal scores from different questions: the rest score is the score
    // minus the item, a correlation of -1 that says nothing of the question.
    const ClassAnalysis equal = analyse(*two, 2, {"AA", "BB", "AA"});
    QCOMPARE(equal.test.standardDeviation, 0.0);
    QVERIFY(std::isnan(equal.items[0].pointBiserial));
    QVERIFY(std::isnan(equal.items[1].pointBiserial));
    // No students at all: an empty analysis, no division by zero.
    const ClassAnalysis none = analyseClass(ClassTally(2), *two);
    QCOMPARE(none.test.students, qint64(0));
    QVERIFY(none.items.isEmpty());
}

void ItemAnalysisTest::percentagesRoundOneWay_data() {
    QTest::addColumn<qint64>("part");
    QTest::addColumn<qint64>("whole");
    QTest::addColumn<QString>("shown");
    // A half goes to the even percent, as the gradebook rounds.
    QTest::newRow("12.5%") << qint64(1) << qint64(8) << "12%";
    QTest::newRow("37.5%") << qint64(3) << qint64(8) << "38%";
    QTest::newRow("0.5%") << qint64(1) << qint64(200) << "0%";
    QTest::newRow("1.5%") << qint64(3) << qint64(200) << "2%";
    QTest::newRow("a third") << qint64(1) << qint64(3) << "33%";
    QTest::newRow("two thirds") << qint64(2) << qint64(3) << "67%";
    // Near a flag's threshold the figure stays on the flag's side of it.
    QTest::newRow("179 of 200") << qint64(179) << qint64(200) << "89.5%";
    QTest::newRow("1799 of 2000") << qint64(1799) << qint64(2000) << "89.95%";
    QTest::newRow("9 of 10") << qint64(9) << qint64(10) << "90%";
    QTest::newRow("1 of 5") << qint64(1) << qint64(5) << "20%";
    QTest::newRow("201 of 1000") << qint64(201) << qint64(1000) << "20.1%";
    QTest::newRow("all") << qint64(7) << qint64(7) << "100%";
    QTest::newRow("none") << qint64(0) << qint64(7) << "0%";
}

void ItemAnalysisTest::percentagesRoundOneWay() {
    QFETCH(qint64, part);
    QFETCH(qint64, whole);
    QFETCH(QString, shown);
    const double share = double(part) / double(whole);
    QCOMPARE(percentText(share), shown);
}

void ItemAnalysisTest::reliabilityOfSmallClassesIsQualified_data() {
    QTest::addColumn<qint64>("students");
    QTest::addColumn<double>("kr20");
    QTest::addColumn<QString>("caveat");  // a part of it; empty: none
    QTest::newRow("2 students") << qint64(2) << -2.5 << "with 2 students it means little";
    QTest::newRow("6 students") << qint64(6) << -1.48 << "with 6 students it means little";
    QTest::newRow("9, high") << qint64(9) << 0.85 << "with 9 students it means little";
    QTest::newRow("30, negative") << qint64(30) << -0.2 << "below 0 it means little";
    QTest::newRow("10, usual") << qint64(10) << 0.75 << "";
    QTest::newRow("none") << qint64(3) << std::nan("") << "";
}

void ItemAnalysisTest::reliabilityOfSmallClassesIsQualified() {
    QFETCH(qint64, students);
    QFETCH(double, kr20);
    QFETCH(QString, caveat);
    TestStatistics t;
    t.students = students;
    t.kr20 = kr20;
    const QString said = reliabilityCaveat(t);
    if (caveat.isEmpty()) QVERIFY2(said.isEmpty(), qPrintable(said));
    else QVERIFY2(said.contains(caveat), qPrintable(said));
}

QTEST_GUILESS_MAIN(ItemAnalysisTest)
#include "tst_item_analysis.moc"
