// SPDX-License-Identifier: GPL-3.0-or-later
// Grading a class from an answers CSV into a gradebook CSV.
#include <QTemporaryDir>
#include <QtTest>

#include "class_fixtures.h"
#include "classdata/AnswersCsv.h"
#include "classdata/AnswersCsv.h"
#include "support/FileBytes.h"
#include "taking/Grading.h"

using classfixture::grade;
using classfixture::rowsOf;
using classfixture::testWithKeys;

namespace {

// A device that takes only `room` bytes, then fails every write, as a full disk does.
class FullDevice : public QIODevice {
  public:
    // The device starts closed, so a test has to open it for writing before use. The room counts
    // down over all writes together, not per call.
    explicit FullDevice(qint64 room) : room_(room) {}

  protected:
    // QIODevice leaves this pure virtual, so it has to exist for the class to be built; -1 tells a
    // caller that nothing can be read here.
    qint64 readData(char*, qint64) override { return -1; }
    // The write that crosses the limit is cut short rather than refused. With room for 1000, a
    // write of 600 takes 600, the next 600 takes 400, and the one after that returns -1. The error
    // text is set only on that failing call, so code that ignores a short count would lose bytes
    // before it sees an error.
    qint64 writeData(const char*, qint64 len) override {
        if (room_ <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = std::min(len, room_);
        room_ -= n;
        return n;
    }

  private:
    // Bytes still accepted. Each write takes off at most what is left, so this stops at exactly 0,
    // which is the value that turns writes into failures.
    qint64 room_;
};

}  // namespace

// QtTest runs each private slot as a test, and a slot named with _data fills the table for the
// slot of the same name, which then runs once per row. The class has no data members: each test
// builds its own keys, options and files, so no test depends on another having run.
class ClassGradingTest : public QObject {
    Q_OBJECT
  private slots:
    void gradebookOfASmallClass();
    void percentIsTheResultsWindowsOwn_data();
    void percentIsTheResultsWindowsOwn();
    void blankAndUndecidedAreNeverRight();
    void rowsLeftOut_data();
    void rowsLeftOut();
    void aBadRowCostsItsOwnRowOnly_data();
    void aBadRowCostsItsOwnRowOnly();
    void aBadRowInAFileCostsItsOwnRowOnly();
    void guardedAnswersAreGuardedOnce();
    void headingIsOptionalAndLineEndsAreAny_data();
    void headingIsOptionalAndLineEndsAreAny();
    void versionsSeamMapsToTheTestsOrder();
    void zeroAndEmptyAreTheTestsOwnOrder();
    void spreadsheetFieldsAreSafe_data();
    void spreadsheetFieldsAreSafe();
    void progressReachesTheEnd();
    void fullDiskIsAnError();
    void filesAreReplacedWholeOrNotAtAll();
    void undecidedAnswersAreCountedAndNamed();
    void answersInTestOrderRefuseReordering_data();
    void answersInTestOrderRefuseReordering();
};

// The sample class, byte for byte: the gradebook a teacher would import.
void ClassGradingTest::gradebookOfASmallClass() {
    // The keys are for questions 1 to 3 in order, so the first row's ACB is all right and a row of
    // BB* has nothing right.
    auto test = testWithKeys({"A", "C", "B"});
    const QByteArray csv =
        "student_id,name,version,answers\n"
        "1001,Ann Lee,1,ACB\n"
        "1002,\"Smith, Bob\",2,AC-\n"
        "1003,=cmd|' /C calc'!A0,,BB*\n"
        "1004,\"Zoë \"\"Z\"\" Ng\",,A B\n";
    const classfixture::Graded g = grade(*test, 3, csv);
    QVERIFY(g.problems.isEmpty());
    QCOMPARE(g.result.graded, qint64(4));
    QCOMPARE(g.result.leftOut, qint64(0));
    QVERIFY(g.result.error.isEmpty());
    // A right answer is written as its letter and a wrong one as its mark between two X's, with a
    // blank shown as a dash: both "AC-" and "A B" give X-X for the blank. The input's LF becomes
    // CR LF, names with commas or quotes are quoted again, and the name that starts with = gains
    // an apostrophe. Two right of three is 66.67, written as 67.
    QCOMPARE(g.gradebook,
             QByteArray("student_id,name,version,right,percent,Q1,Q2,Q3\r\n"
                        "1001,Ann Lee,1,3,100,A,C,B\r\n"
                        "1002,\"Smith, Bob\",2,2,67,A,C,X-X\r\n"
                        "1003,'=cmd|' /C calc'!A0,,0,0,XBX,XBX,X*X\r\n") +
                 QString::fromUtf8("1004,\"Zoë \"\"Z\"\" Ng\",,2,67,A,X-X,B\r\n").toUtf8());
}

// Every percentage equals what the test-taking window's grading gives for the
// same letters, the halves and the double rounding of 23 of 40 included.
void ClassGradingTest::percentIsTheResultsWindowsOwn_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("percent");
    // The halves go to the even neighbour: 12.5 becomes 12, 37.5 becomes 38 and 62.5 becomes 62. A
    // change to plain rounding up would break the rows for 1 of 8, 5 of 8 and 1 of 40.
    QTest::newRow("1 of 8") << 8 << 1 << 12;
    QTest::newRow("3 of 8") << 8 << 3 << 38;
    QTest::newRow("5 of 8") << 8 << 5 << 62;
    QTest::newRow("2 of 3") << 3 << 2 << 67;
    QTest::newRow("1 of 40") << 40 << 1 << 2;
    QTest::newRow("11 of 40") << 40 << 11 << 28;
    // Exactly, this is 57.5, and the even neighbour would be 58. In doubles 23/40 times 100 comes
    // out just under 57.5, so 57 is expected, and a tidier integer formula would fail here.
    QTest::newRow("23 of 40") << 40 << 23 << 57;
    QTest::newRow("0 of 100") << 100 << 0 << 0;
    QTest::newRow("100 of 100") << 100 << 100 << 100;
}

void ClassGradingTest::percentIsTheResultsWindowsOwn() {
    QFETCH(int, count);
    QFETCH(int, right);
    QFETCH(int, percent);
    QStringList keys;
    // The keys run A, B, C, D and start over, so a key can be worked out from its index alone.
    for (int i = 0; i < count; ++i) keys << QString(QLatin1Char(char('A' + i % 4)));
    auto test = testWithKeys(keys);
    QString letters;
    // The first questions get their key and the rest get the next letter of the cycle, which can
    // never equal the key. For 3 right of 8 the letters are ABC, then A against key D, B against
    // key A, and so on.
    for (int i = 0; i < count; ++i)
        letters += i < right ? keys[i].at(0) : QLatin1Char(char('A' + (i + 1) % 4));
    const classfixture::Graded g = grade(*test, count, rowsOf({letters}));
    const QList<QByteArray> fields = g.gradebook.split('\n').at(1).split(',');
    QCOMPARE(fields.at(3).toInt(), right);
    QCOMPARE(fields.at(4).toInt(), percent);

    // The window's own grading of the same letters.
    for (int i = 1; i <= count; ++i) test->StudentAnswers(i) = letters.at(i - 1);
    // The test's own answers, counted from 1, now hold the same letters, so both ways of grading
    // are held to the one expected pair. Changing the rounding in only one of them fails here.
    const Grade window = gradeAnswers(*test, qint16(count));
    QCOMPARE(int(window.correct), right);
    QCOMPARE(int(window.percent), percent);
}

// The window's rule matches an empty answer to a blank answer field; a student
// who left a question out must still not be right there.
void ClassGradingTest::blankAndUndecidedAreNeverRight() {
    // Question 1 has an empty key and question 2 a lower case one. The first must not match a
    // blank, and the second must not match a capital A.
    auto test = testWithKeys({"", "a", "B"});
    // The first row leaves question 1 blank with a space and the second with a dash; both come out
    // as X-X. Question 3 is the only one with a usable key here, so the first two rows score 1 of
    // 3, or 33, and the third scores 0.
    const classfixture::Graded g = grade(*test, 3, rowsOf({" *B", "-AB", "AAA"}));
    QCOMPARE(g.gradebook, QByteArray("student_id,name,version,right,percent,Q1,Q2,Q3\r\n"
                                     "s1,,,1,33,X-X,X*X,B\r\n"
                                     "s2,,,1,33,X-X,XAX,B\r\n"
                                     "s3,,,0,0,XAX,XAX,XAX\r\n"));
}

// Each table row holds a good first line followed by a bad record, the number of versions to set
// in the options, and the exact line and reason expected. Lines count from 1.
void ClassGradingTest::rowsLeftOut_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("versions");
    QTest::addColumn<qint64>("line");
    QTest::addColumn<QString>("reason");

    const QByteArray good = "1,Ann,1,ABC\n";
    QTest::newRow("too few answers")
        << good + "2,Bob,,AB\n"
        << 0 << qint64(2) << QString("2 answers for a test of 3 questions");
    QTest::newRow("too many answers")
        << good + "2,Bob,,ABCD\n"
        << 0 << qint64(2) << QString("4 answers for a test of 3 questions");
    QTest::newRow("lower case") << good + "2,Bob,,AbC\n"
                                << 0 << qint64(2)
                                << QString(
                                       "answer 2 is \"b\", not one of A, B, C, D, a blank, - or *");
    QTest::newRow("letter E") << good + "2,Bob,,ABE\n"
                              << 0 << qint64(2)
                              << QString(
                                     "answer 3 is \"E\", not one of A, B, C, D, a blank, - or *");
    QTest::newRow("a letter beyond ASCII")
        << good + QString::fromUtf8("2,Bob,,xé\u00c9\n").toUtf8() << 0 << qint64(2)
        << QString("answer 1 is \"x\", not one of A, B, C, D, a blank, - or *");
    // É takes two bytes in UTF-8, yet it is reported as one character in position 2, which is how
    // the person who typed it would count.
    QTest::newRow("accented letter")
        << good + QString::fromUtf8("2,Bob,,AÉC\n").toUtf8() << 0 << qint64(2)
        << QString::fromUtf8("answer 2 is \"É\", not one of A, B, C, D, a blank, - or *");
    // AÉ is two characters but three bytes. A check that counted bytes would take it for the right
    // length for three questions.
    QTest::newRow("counted in characters, not bytes")
        << good + QString::fromUtf8("2,Bob,,AÉ\n").toUtf8() << 0 << qint64(2)
        << QString("2 answers for a test of 3 questions");
    // The literal is split after \xc9 because C is a hex digit and would otherwise be read as part
    // of the escape. The byte C9 needs a continuation byte after it, which the letter C is not.
    QTest::newRow("answers not UTF-8")
        << good +
               "2,Bob,,A\xc9"
               "C\n"
        << 0 << qint64(2) << QString("the answers are not UTF-8 text");
    QTest::newRow("three fields")
        << good + "2,Bob,ABC\n"
        << 0 << qint64(2) << QString("3 fields where 4 belong (student_id,name,version,answers)");
    QTest::newRow("version not a number")
        << good + "2,Bob,two,ABC\n"
        << 0 << qint64(2) << QString("unknown version \"two\": a version is a number of 0 or more");
    QTest::newRow("version -1") << good + "2,Bob,-1,ABC\n"
                                << 0 << qint64(2)
                                << QString(
                                       "unknown version \"-1\": a version is a number of 0 or more");
    // Version 0 is fine when no versions are set, as zeroAndEmptyAreTheTestsOwnOrder shows. Once
    // the test has versions, an answer row has to say which one it was, so both 0 and an empty
    // field are refused.
    QTest::newRow("version 0 with --versions")
        << good + "2,Bob,0,ABC\n"
        << 2 << qint64(2)
        << QString("version 0 (the test's own order): the test has versions 1 to 2");
    QTest::newRow("version beyond --versions")
        << good + "2,Bob,3,ABC\n"
        << 2 << qint64(2) << QString("unknown version 3: the test has versions 1 to 2");
    QTest::newRow("no version with --versions")
        << good + "2,Bob,,ABC\n"
        << 2 << qint64(2) << QString("no version given: the test has versions 1 to 2");
    // Here the bad byte is in the name, not the answers, and the reason speaks of the file's
    // encoding instead of the answers.
    QTest::newRow("not UTF-8") << good + "2,Bj\xf6rn,,ABC\n"
                               << 0 << qint64(2)
                               << QString("not UTF-8 text (save the file as UTF-8 CSV)");
    // A quoted name over two lines: the next row's line number still counts both.
    QTest::newRow("line after a two-line field")
        << QByteArray("1,\"Ann\nLee\",,ABC\n2,Bob,,AB\n") << 0 << qint64(3)
        << QString("2 answers for a test of 3 questions");
    QTest::newRow("row over 64 KiB")
        << good + "2," + QByteArray(70000, 'x') + ",,ABC\n"
        << 0 << qint64(2) << QString("the row is longer than 65536 bytes");
}

void ClassGradingTest::rowsLeftOut() {
    QFETCH(QByteArray, csv);
    QFETCH(int, versions);
    QFETCH(qint64, line);
    QFETCH(QString, reason);
    auto test = testWithKeys({"A", "B", "C"});
    ClassGradingOptions options;
    options.versions = versions;
    // A good row is added after the bad one to show that reading goes on. It has version 1, so it
    // passes whatever the table row set for the number of versions.
    const classfixture::Graded g = grade(*test, 3, csv + "4,Dee,1,ABC\n", options);
    QCOMPARE(g.problems.size(), 1);
    QCOMPARE(g.problems.first().line, line);
    QCOMPARE(g.problems.first().reason, reason);
    QCOMPARE(g.result.leftOut, qint64(1));
    // The rows around it are graded: the first and the last.
    QCOMPARE(g.result.graded, qint64(2));
    // The tally must agree with the graded count: a row left out may not add to the class figures
    // either.
    QCOMPARE(g.result.tally.students(), qint64(2));
    QVERIFY(g.gradebook.endsWith("4,Dee,1,3,100,A,B,C\r\n"));
}

// A quote never closed takes the rest of the file into its field, as CSV
// quoting says: one row left out, from its first line, and nothing after it.
// A row that cannot be read is named by its line, and every other row is graded:
// a stray quote or an overlong line costs its own row only.
void ClassGradingTest::aBadRowCostsItsOwnRowOnly_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("problems");  // "LINE: reason"
    QTest::addColumn<QStringList>("graded");    // the IDs in the gradebook

    const QStringList all{"1", "2", "3", "4"};
    const QStringList allButTwo{"1", "3", "4"};
    QTest::newRow("a quote never closed")
        << QByteArray("1,Ann,,ABC\n2,\"Bob,,ABC\n3,Cy,,ABC\n4,Dee,,ABC\n")
        << QStringList{"2: a quoted field is never closed"} << allButTwo;
    QTest::newRow("a stray quote closed by a later name's quote")
        << QByteArray("1,Ann,,ABC\n2,\"Bob,,ABC\n3,\"Cy\",,ABC\n4,Dee,,ABC\n")
        << QStringList{"2: a quoted field is not closed on its line"} << allButTwo;
    QTest::newRow("a stray quote in the answers")
        << QByteArray("1,Ann,,ABC\n2,Bob,,\"ABC\n3,Cy,,ABC\n4,\"Dee\",,ABC\n")
        << QStringList{"2: a quoted field is not closed on its line"} << allButTwo;
    QTest::newRow("an overlong line")
        << "1,Ann,,ABC\n2,Bob,," + QByteArray(70000, 'A') + "\n3,Cy,,ABC\n4,Dee,,ABC\n"
        << QStringList{"2: the row is longer than 65536 bytes"} << allButTwo;
    QTest::newRow("an overlong quoted line")
        << "1,Ann,,ABC\n2,\"" + QByteArray(70000, 'B') + "\",,ABC\n3,Cy,,ABC\n4,Dee,,ABC\n"
        << QStringList{"2: the row is longer than 65536 bytes"} << allButTwo;
    // Two stray quotes around a line break: the row between them would be
    // swallowed into a name, its answers graded as the first student's.
    QTest::newRow("two stray quotes swallowing a row between them")
        << QByteArray("1,Ann,,ABC\n2,\"Bob,,ABC\n3,Cy\",,CCC\n4,Dee,,ABC\n")
        << QStringList{"2: the name runs over lines and holds another row; a quote is likely "
                       "missing"}
        << QStringList{"1", "4"};
    // The counterpart of the case above: a line break inside a name is allowed as long as the text
    // does not hold another row. A stricter rule against breaks in names would wrongly drop this
    // student.
    QTest::newRow("a name on two lines is still one row")
        << QByteArray("1,Ann,,ABC\n2,\"Bob\nBrown\",,ABC\n3,Cy,,ABC\n4,Dee,,ABC\n")
        << QStringList{} << all;
    QTest::newRow("CR-only line ends, as old Macs saved")
        << QByteArray("student_id,name,version,answers\r1,Ann,,ABC\r2,Bob,,ABC\r3,Cy,,ABC\r"
                      "4,Dee,,ABC\r")
        << QStringList{} << all;
}

void ClassGradingTest::aBadRowCostsItsOwnRowOnly() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, graded);
    auto test = testWithKeys({"A", "B", "C"});
    const classfixture::Graded g = grade(*test, 3, csv);
    QStringList found;
    for (const RowProblem& p : g.problems) found << QStringLiteral("%1: %2").arg(p.line).arg(p.reason);
    QCOMPARE(found, problems);
    QStringList ids;
    // The gradebook is read back as CSV rather than split at line ends, because a graded name may
    // itself hold a line break. Record 0 is the heading, so the IDs start at record 1.
    const QList<CsvRecord> rows = csvRecords(g.gradebook, gradebookFormat());
    for (qsizetype r = 1; r < rows.size(); ++r) ids << rows.at(r).texts().value(0);
    QCOMPARE(ids, graded);
    QCOMPARE(g.result.graded, qint64(graded.size()));
    QCOMPARE(g.result.leftOut, qint64(problems.size()));
}

// The same from a file, as tsttool and the window read it: one stray quote in
// row 5 of a class of 30, then an overlong line before 3,000 more rows.
void ClassGradingTest::aBadRowInAFileCostsItsOwnRowOnly() {
    auto test = testWithKeys({"A", "B", "C"});
    QByteArray csv = "student_id,name,version,answers\n";
    for (int i = 1; i <= 30; ++i)
        csv += (i == 5 ? QByteArray("5,\"Eve,,ABC\n") : QByteArray::number(i) + ",S,,ABC\n");
    csv += "31,Long,," + QByteArray(70000, 'A') + "\n";
    for (int i = 32; i < 3032; ++i) csv += QByteArray::number(i) + ",S,,ABC\n";
    QTemporaryDir dir;
    const QString answers = dir.filePath(QStringLiteral("answers.csv"));
    QVERIFY(writeBytes(answers, csv));
    QList<RowProblem> problems;
    ClassGradingOptions options;
    // Problems are handed over one at a time through this callback. The lambda holds the list by
    // reference, so the list has to outlive the grading call.
    options.problem = [&](const RowProblem& p) { problems << p; };
    const ClassGradingResult r =
        gradeClassFiles(*test, 3, answers, dir.filePath(QStringLiteral("book.csv")), options);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(problems.size(), 2);
    QCOMPARE(problems.at(0).line, qint64(6));
    QCOMPARE(problems.at(1).line, qint64(32));
    // Of the first 30 students one is lost, leaving 29, and the IDs 32 to 3031 add 3000. Losing
    // the rest of a read block after either bad row would show up in this count.
    QCOMPARE(r.graded, qint64(29 + 3000));
    QCOMPARE(r.leftOut, qint64(2));
}

// The answers file a scan writes guards IDs and names as the gradebook does; it
// reads back as the scan meant it, and the gradebook guards them once.
void ClassGradingTest::guardedAnswersAreGuardedOnce() {
    auto test = testWithKeys({"A", "B"});
    // The third student's ID already starts with an apostrophe before an equals sign. It gets a
    // second one, so that taking one off on reading gives back the ID as it was. The name 'Bo has
    // no formula sign after its apostrophe and is left alone.
    const QByteArray answers = answersCsv({{"=1+2", "@SUM(A1)", 0, "AB"},
                                           {"+31", "-Ann", 0, "BA"},
                                           {"'=x", "'Bo", 0, "AB"}});
    QCOMPARE(answers, QByteArray("student_id,name,version,answers_in_test_order\n"
                                 "'=1+2,'@SUM(A1),0,AB\n"
                                 "'+31,'-Ann,0,BA\n"
                                 "''=x,'Bo,0,AB\n"));
    const classfixture::Graded g = grade(*test, 2, answers);
    QVERIFY(g.problems.isEmpty());
    // The guarded fields come out exactly as they went in: '=1+2 has not become ''=1+2. That holds
    // only if reading removes one guard before writing adds one. The version 0 from the scan is
    // written as an empty field.
    QCOMPARE(g.gradebook, QByteArray("student_id,name,version,right,percent,Q1,Q2\r\n"
                                     "'=1+2,'@SUM(A1),,2,100,A,B\r\n"
                                     "'+31,'-Ann,,0,0,XBX,XAX\r\n"
                                     "''=x,'Bo,,2,100,A,B\r\n"));
}

void ClassGradingTest::headingIsOptionalAndLineEndsAreAny_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::newRow("heading, LF") << QByteArray("student_id,name,version,answers\n1,Ann,,AB\n");
    QTest::newRow("no heading, CR LF") << QByteArray("1,Ann,,AB\r\n");
    QTest::newRow("heading in capitals, BOM, no final line end") << QByteArray(
        "\xEF\xBB\xBF"
        "Student_ID,Name,Version,Answers\r\n1,Ann,,AB");
    QTest::newRow("heading with other names") << QByteArray("ID,Student,Form,Answers\n1,Ann,,AB\n");
    // A row of nothing but commas counts as empty and is skipped without a problem, rather than
    // reported as having no answers.
    QTest::newRow("blank lines and empty rows") << QByteArray("\n1,Ann,,AB\n\n,,,\n");
    QTest::newRow("quoted fields") << QByteArray("\"1\",\"Ann\",\"\",\"AB\"\n");
}

// All the inputs hold the same one student, so one gradebook fits them all. A heading taken for a
// student would show as a problem or an extra row, and a first student taken for a heading would
// be missing. AB against AC is 1 of 2, or 50.
void ClassGradingTest::headingIsOptionalAndLineEndsAreAny() {
    QFETCH(QByteArray, csv);
    auto test = testWithKeys({"A", "C"});
    const classfixture::Graded g = grade(*test, 2, csv);
    QVERIFY(g.problems.isEmpty());
    QCOMPARE(g.gradebook, QByteArray("student_id,name,version,right,percent,Q1,Q2\r\n"
                                     "1,Ann,,1,50,A,XBX\r\n"));
}

// Answers typed in a version's printed order go through the seam; here a
// stand-in that prints version 2 in reverse.
void ClassGradingTest::versionsSeamMapsToTheTestsOrder() {
    auto test = testWithKeys({"A", "B", "C"});
    ClassGradingOptions options;
    options.versions = 3;
    QList<int> asked;
    // The callback changes the answers in place. Returning false leaves the row out, and the text
    // put in error becomes the reason reported for it.
    options.toOriginalOrder = [&](int version, QString& answers, QString* error) {
        asked << version;
        if (version == 3) {
            *error = QStringLiteral("version 3 is not known to this test");
            return false;
        }
        // Bob's CBA turns into ABC before grading, so he scores 3 of 3, and the gradebook shows
        // the letters in the test's order rather than as typed.
        if (version == 2) std::reverse(answers.begin(), answers.end());
        return true;
    };
    const classfixture::Graded g =
        grade(*test, 3, "1,Ann,1,ABC\n2,Bob,2,CBA\n3,Cy,3,ABC\n", options);
    // The callback is asked once per row in file order, also for version 1, where it changes
    // nothing.
    QCOMPARE(asked, (QList<int>{1, 2, 3}));
    QCOMPARE(g.problems.size(), 1);
    QCOMPARE(g.problems.first().reason, QStringLiteral("version 3 is not known to this test"));
    QCOMPARE(g.gradebook, QByteArray("student_id,name,version,right,percent,Q1,Q2,Q3\r\n"
                                     "1,Ann,1,3,100,A,B,C\r\n"
                                     "2,Bob,2,3,100,A,B,C\r\n"));
}

// A sheet printed without versions carries version 0 and a typed file may leave
// the field empty: both are the test's own order, graded without --versions and
// written back as an empty version.
void ClassGradingTest::zeroAndEmptyAreTheTestsOwnOrder() {
    auto test = testWithKeys({"A", "B"});
    ClassGradingOptions options;
    QList<int> asked;
    options.toOriginalOrder = [&](int version, QString&, QString*) {
        asked << version;
        return true;
    };
    // Spaces around the version do not count: " 0 " reads as 0 and a quoted single space reads as
    // empty.
    const classfixture::Graded g =
        grade(*test, 2, "1,Ann,0,AB\n2,Bob,,AC\n3,Cy, 0 ,BB\n4,Dee,\" \",AB\n", options);
    QVERIFY(g.problems.isEmpty());
    // The callback is still called for rows without a version, with 0 for both spellings, so any
    // callback has to accept 0 and leave the answers alone.
    QCOMPARE(asked, (QList<int>{0, 0, 0, 0}));
    QCOMPARE(g.gradebook, QByteArray("student_id,name,version,right,percent,Q1,Q2\r\n"
                                     "1,Ann,,2,100,A,B\r\n"
                                     "2,Bob,,1,50,A,XCX\r\n"
                                     "3,Cy,,1,50,XBX,B\r\n"
                                     "4,Dee,,2,100,A,B\r\n"));
}

// OWASP's advice on CSV injection: a leading apostrophe before = + - @ tab and CR.
void ClassGradingTest::spreadsheetFieldsAreSafe_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("formula") << "=1+2" << QByteArray("'=1+2");
    QTest::newRow("plus") << "+31 6 123" << QByteArray("'+31 6 123");
    QTest::newRow("minus") << "-2+3" << QByteArray("'-2+3");
    QTest::newRow("at") << "@SUM(A1)" << QByteArray("'@SUM(A1)");
    QTest::newRow("tab") << "\t=1" << QByteArray("'\t=1");
    // A carriage return needs both treatments: the apostrophe because it leads the field, and the
    // quotes because it would otherwise end the row. The apostrophe goes inside the quotes.
    QTest::newRow("CR") << "\r=1" << QByteArray("\"'\r=1\"");
    QTest::newRow("formula with a comma") << "=SUM(A1,B1)" << QByteArray("\"'=SUM(A1,B1)\"");
    // Only the first character decides on the guard, so ordinary text with a sign further in stays
    // as it is.
    QTest::newRow("inner equals is harmless") << "a=b" << QByteArray("a=b");
    QTest::newRow("comma") << "Lee, Ann" << QByteArray("\"Lee, Ann\"");
    QTest::newRow("quote") << "Ann \"A\"" << QByteArray("\"Ann \"\"A\"\"\"");
    QTest::newRow("line break") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("empty") << "" << QByteArray("");
}

void ClassGradingTest::spreadsheetFieldsAreSafe() {
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    QCOMPARE(csvField(text, CsvGuardFormula), field);
}

void ClassGradingTest::progressReachesTheEnd() {
    auto test = testWithKeys({"A"});
    QStringList answers;
    for (int i = 0; i < 10000; ++i) answers << QStringLiteral("A");
    const QByteArray csv = rowsOf(answers);
    ClassGradingOptions options;
    QList<QPair<qint64, qint64>> calls;
    // Both numbers are bytes of the input, not rows, as the last check shows by comparing them
    // with the size of the CSV.
    options.progress = [&](qint64 done, qint64 total) { calls.append({done, total}); };
    const classfixture::Graded g = grade(*test, 1, csv, options);
    QCOMPARE(g.result.graded, qint64(10000));
    // With 10000 rows there are calls at 4096 and 8192 and one at the end, which makes three. This
    // check also comes before last(), which must not be called on an empty list.
    QVERIFY(calls.size() >= 3);  // every 4096 rows and at the end
    for (int i = 1; i < calls.size(); ++i) QVERIFY(calls[i].first >= calls[i - 1].first);
    QCOMPARE(calls.last(), qMakePair(qint64(csv.size()), qint64(csv.size())));
}

void ClassGradingTest::fullDiskIsAnError() {
    auto test = testWithKeys({"A"});
    QStringList answers;
    // Even at a few bytes a row, 50000 rows are far more than the 1000 bytes the device takes, so
    // the failure comes while output is still being written.
    for (int i = 0; i < 50000; ++i) answers << QStringLiteral("A");
    QByteArray csv = rowsOf(answers);
    // QBuffer reads from the array it is pointed at, so csv must stay alive and unchanged until
    // grading is done.
    QBuffer in(&csv);
    in.open(QIODevice::ReadOnly);
    FullDevice out(1000);
    out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    const ClassGradingResult result = gradeClass(*test, 1, in, out);
    // Grading between devices passes on the device's own error text as it stands. There is no file
    // name in front, unlike the errors from gradeClassFiles below.
    QCOMPARE(result.error, QStringLiteral("No space left on device"));
}

void ClassGradingTest::filesAreReplacedWholeOrNotAtAll() {
    QTemporaryDir dir;
    auto test = testWithKeys({"A", "B"});
    const QString answers = dir.filePath("answers.csv");
    const QString gradebook = dir.filePath("grades.csv");
    QVERIFY(writeBytes(gradebook, "old gradebook\n"));
    // No row can be graded: the old gradebook stays.
    QVERIFY(writeBytes(answers, "1,Ann,,A\n2,Bob,,ABC\n"));
    // The test has two questions, and the rows have one answer and three, so both are left out. An
    // empty class is treated as an error so that a wrong answers file cannot wipe out an earlier
    // gradebook.
    ClassGradingResult result = gradeClassFiles(*test, 2, answers, gradebook);
    QCOMPARE(result.graded, qint64(0));
    QCOMPARE(
        result.error,
        QStringLiteral("%1: no row could be graded; %2 was not written").arg(answers, gradebook));
    QCOMPARE(readAll(gradebook), QByteArray("old gradebook\n"));

    // A missing answers file, and a folder in the gradebook's place.
    result = gradeClassFiles(*test, 2, dir.filePath("missing.csv"), gradebook);
    QVERIFY(result.error.startsWith(dir.filePath("missing.csv") + ": cannot open: "));
    QVERIFY(writeBytes(answers, "1,Ann,,AB\n"));
    result = gradeClassFiles(*test, 2, answers, dir.path());
    QCOMPARE(result.error, dir.path() + QStringLiteral(": cannot write: It is a folder."));

    // The same paths as in the first call now succeed, and the old text is gone entirely: new
    // content replaces the file rather than being added to it.
    result = gradeClassFiles(*test, 2, answers, gradebook);
    QVERIFY(result.error.isEmpty());
    QCOMPARE(readAll(gradebook), QByteArray("student_id,name,version,right,percent,Q1,Q2\r\n"
                                            "1,Ann,,2,100,A,B\r\n"));
}

// Undecided marks are never right, and each row that holds one is kept by its
// line and student for a person to review; rows without one are not.
void ClassGradingTest::undecidedAnswersAreCountedAndNamed() {
    auto test = testWithKeys({"A", "B", "C"});
    const classfixture::Graded g =
        grade(*test, 3, "student_id,name,version,answers\n1,Ann,,A**\n2,Bob,,ABC\n"
                        "3,,,-B*\n4,Dee,,AB\n");
    QCOMPARE(g.problems.size(), 1);  // Dee's row is short and left out
    QCOMPARE(g.result.graded, qint64(3));
    // Ann has two undecided marks and student 3 has one. The dash in -B* is a blank, not an
    // undecided mark, and is not counted.
    QCOMPARE(g.result.undecidedAnswers, qint64(3));
    QCOMPARE(g.result.undecidedRows, qint64(2));
    QCOMPARE(g.result.undecided.size(), 2);
    const UndecidedRow& ann = g.result.undecided.at(0);
    QCOMPARE(ann.line, qint64(2));
    QCOMPARE(ann.studentId, QStringLiteral("1"));
    QCOMPARE(ann.name, QStringLiteral("Ann"));
    QCOMPARE(ann.answers, 2);
    const UndecidedRow& third = g.result.undecided.at(1);
    QCOMPARE(third.line, qint64(4));
    QCOMPARE(third.studentId, QStringLiteral("3"));
    QCOMPARE(third.answers, 1);

    // Beyond the rows kept by name, only the counts go on.
    QStringList many;
    // Five rows more than the list keeps, each with exactly one undecided mark, so the row count
    // and the answer count both equal the number of rows while the list stops at its limit.
    for (int i = 0; i < ClassGradingResult::kUndecidedNamed + 5; ++i) many << QStringLiteral("*BC");
    const classfixture::Graded big = grade(*test, 3, rowsOf(many));
    QCOMPARE(big.result.undecidedRows, qint64(many.size()));
    QCOMPARE(big.result.undecidedAnswers, qint64(many.size()));
    QCOMPARE(big.result.undecided.size(), ClassGradingResult::kUndecidedNamed);
}

void ClassGradingTest::answersInTestOrderRefuseReordering_data() {
    QTest::addColumn<QByteArray>("heading");
    QTest::addColumn<bool>("reorder");  // the options put answers back from printed order
    QTest::addColumn<bool>("refused");
    const QByteArray scanned = answersCsvHeading();
    // Only this pairing is refused. The same heading without a reordering callback is graded as it
    // stands, and a typed or absent heading makes no claim about order, so reordering is allowed.
    QTest::newRow("scan's heading, reordered") << scanned << true << true;
    QTest::newRow("scan's heading, as they stand") << scanned << false << false;
    QTest::newRow("typed heading, reordered")
        << QByteArray("student_id,name,version,answers") << true << false;
    QTest::newRow("no heading, reordered") << QByteArray() << true << false;
}

// A file that says its answers stand in the test's own order is never put back
// from printed order: nothing is graded and the result says why.
void ClassGradingTest::answersInTestOrderRefuseReordering() {
    QFETCH(QByteArray, heading);
    QFETCH(bool, reorder);
    QFETCH(bool, refused);
    auto test = testWithKeys({"A", "B"});
    ClassGradingOptions options;
    int asked = 0;
    if (reorder) {
        // The callback leaves the letters alone, so the row is graded the same with or without it;
        // what matters is the count of calls, which must stay 0 when the file is refused.
        options.toOriginalOrder = [&](int, QString&, QString*) {
            ++asked;
            return true;
        };
    }
    // An absent heading must not leave an empty first line behind, so the line end is added only
    // together with a heading.
    const QByteArray csv = (heading.isEmpty() ? QByteArray() : heading + "\n") + "1,Ann,1,AB\n";
    const classfixture::Graded g = grade(*test, 2, csv, options);
    QCOMPARE(g.result.answersInTestOrder, refused);
    QCOMPARE(g.result.graded, qint64(refused ? 0 : 1));
    QCOMPARE(asked, refused || !reorder ? 0 : 1);
    // The refusal concerns the whole file. It is told through the result, and no row is blamed for
    // it.
    QVERIFY(g.problems.isEmpty());

    QTemporaryDir dir;
    const QString gradebook = dir.filePath("grades.csv");
    QVERIFY(writeBytes(dir.filePath("answers.csv"), csv));
    // The same options are used again for files, so the call count may go on rising here; it was
    // already checked above.
    const ClassGradingResult files =
        gradeClassFiles(*test, 2, dir.filePath("answers.csv"), gradebook, options);
    QCOMPARE(files.answersInTestOrder, refused);
    QCOMPARE(files.error.isEmpty(), !refused);
    // The folder is new, so a gradebook can only be there if this call wrote it. A refused file
    // must not leave even an empty one.
    QCOMPARE(QFile::exists(gradebook), !refused);
}

// The guiless main runs the tests on a QCoreApplication, so no display is needed. The moc file has
// to be included after the class because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(ClassGradingTest)
#include "tst_class_grading.moc"
