// SPDX-License-Identifier: GPL-3.0-or-later
// tsttool grade --answers, run as a teacher runs it: exit status, messages,
// the gradebook, and the report read back with poppler-utils.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "classdata/AnswersCsv.h"
#include "support/FileBytes.h"
#include "support/Poppler.h"
#include "support/ProgramRun.h"
#include "support/SampleClass.h"
#include "testfile/TestFile.h"

namespace {

using Run = ProgramRun;

// What grading the sample class says of Hana's undecided mark.
const QString kSampleUndecided = QStringLiteral(
    "tsttool: answers.csv:9: 1008 (Hana): 1 undecided answer counted wrong\n"
    "tsttool: answers.csv: 1 undecided answer counted wrong, of 1 student; review their sheets\n");

}  // namespace

class GradeClassToolTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void gradesTheSampleClass();
    void statusAndMessages_data();
    void statusAndMessages();
    void reportHasFiguresChartsAndFlags();
    void reportPaper_data();
    void reportPaper();
    void singleAnswerFormStillWorks();
    void afterTheTest();
    void outputsMustDiffer();
    void gradesAnswersInPrintedOrder_data();
    void gradesAnswersInPrintedOrder();
    void answersFromStandardInputAndPipes_data();
    void answersFromStandardInputAndPipes();
    void printedOrderRefusesAScansAnswers();
    void undecidedAnswersAreNamed();

  private:
    Run runWithPipedInput(const QStringList& arguments, const QByteArray& input);
    Run run(const QStringList& arguments);
    QString path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

Run GradeClassToolTest::run(const QStringList& arguments) {
    Run r = runTsttool(dir_->path(), arguments);
    // Qt's own notice about XDG_RUNTIME_DIR is no message of ours.
    QStringList lines = r.err.split(QLatin1Char('\n'));
    lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("QStandardPaths:")); });
    r.err = lines.join(QLatin1Char('\n'));
    return r;
}

// Runs tsttool with standard input a pipe that carries input, as after "scan ... -o - |".
Run GradeClassToolTest::runWithPipedInput(const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.setWorkingDirectory(dir_->path());
    process.setProcessEnvironment(headlessEnvironment());
    process.start(QStringLiteral(TSTTOOL_PATH), arguments);
    Run r;
    if (!process.waitForStarted()) return r;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return r;
    r.status = process.exitCode();
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

void GradeClassToolTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(sampleclass::write(dir_->path()));
}

void GradeClassToolTest::gradesTheSampleClass() {
    const Run r = run({"grade", "class.tst", "--answers", "answers.csv", "-o", "grades.csv"});
    QCOMPARE(r.err, kSampleUndecided);
    QCOMPARE(r.out, QStringLiteral("grades.csv: 11 students graded\n"));
    QCOMPARE(r.status, 0);
    const QList<QByteArray> rows = readAll(path("grades.csv")).split('\n');
    QCOMPARE(rows.size(), 13);  // heading, 11 students, and the end after the last CR LF
    QCOMPARE(rows.at(0), QByteArray("student_id,name,version,right,percent,Q1,Q2,Q3,Q4,Q5\r"));
    QCOMPARE(rows.at(1), QByteArray("1001,Ann Lee,1,5,100,A,B,C,D,B\r"));
    QCOMPARE(rows.at(2), QByteArray("1002,\"Smith, Bob\",2,4,80,A,B,C,D,XAX\r"));
    QCOMPARE(rows.at(6), QByteArray("1006,Fay,2,3,60,A,X-X,C,D,XCX\r"));
    QCOMPARE(rows.at(8), QByteArray("1008,Hana,2,2,40,A,XCX,X*X,D,XAX\r"));
    QCOMPARE(rows.at(10), QByteArray("1010,'=Jo,2,1,20,XDX,XAX,XDX,D,XDX\r"));
    QCOMPARE(rows.at(11), QByteArray("1011,Kim,1,0,0,XBX,XAX,XDX,XCX,X-X\r"));
}

void GradeClassToolTest::statusAndMessages_data() {
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("written");

    QTest::newRow("rows left out: 3")
        << QByteArray("1,Ann,1,ABCDB\n2,Bob,2,ABCD\n3,Cy,7,ABCDB\n4,Di,1,abcdb\n")
        << QStringList{"--versions", "2"} << 3 << "grades.csv: 1 student graded, 3 rows left out\n"
        << "tsttool: answers.csv:2: 4 answers for a test of 5 questions; left out\n"
           "tsttool: answers.csv:3: unknown version 7: the test has versions 1 to 2; left out\n"
           "tsttool: answers.csv:4: answer 1 is \"a\", not one of A, B, C, D, a blank, - or *; "
           "left out\n"
        << true;
    QTest::newRow("a student's second sheet, no roster: the first counts, 3")
        << QByteArray("1,Ann,,ABCDB\n2,Bob,,ABCDA\n1,Ann,,BBBBB\n") << QStringList{} << 3
        << "grades.csv: 2 students graded, 1 row left out\n"
        << "tsttool: answers.csv: student 1 has 2 sheets (lines 1, 3); line 1 counts\n"
           "tsttool: answers.csv:3: another sheet of student 1 counts (line 1); left out\n"
        << true;
    QTest::newRow("no row graded: 1, nothing written")
        << QByteArray("1,Ann,,ABC\n") << QStringList{} << 1 << ""
        << "tsttool: answers.csv:1: 3 answers for a test of 5 questions; left out\n"
           "tsttool: answers.csv: no row could be graded; grades.csv was not written\n"
        << false;
    QTest::newRow("answers missing: 1")
        << QByteArray() << QStringList{"--answers", "none.csv"} << 1 << ""
        << "tsttool: none.csv: cannot open: No such file or "
           "directory\n"
        << false;
    QTest::newRow("no -o: 2") << QByteArray("1,Ann,,ABCDB\n") << QStringList{"-o"} << 2 << ""
                              << "tsttool: grade: Missing value after '-o'. (see tsttool grade "
                                 "--help)\n"
                              << false;
    QTest::newRow("--versions 0: 2")
        << QByteArray("1,Ann,,ABCDB\n") << QStringList{"--versions", "0"} << 2 << ""
        << "tsttool: grade: --versions takes a number of 1 or more\n"
        << false;
    QTest::newRow("--paper a5: 2")
        << QByteArray("1,Ann,,ABCDB\n") << QStringList{"--paper", "a5"} << 2 << ""
        << "tsttool: grade: --paper takes a4 or letter\n"
        << false;
    QTest::newRow("--printed-order without --versions: 2")
        << QByteArray("1,Ann,,ABCDB\n") << QStringList{"--printed-order"} << 2 << ""
        << "tsttool: grade: --printed-order needs --versions\n"
        << false;
    QTest::newRow("--seed without --printed-order: 2")
        << QByteArray("1,Ann,1,ABCDB\n") << QStringList{"--versions", "2", "--seed", "7"} << 2
        << ""
        << "tsttool: grade: --seed goes with --printed-order\n"
        << false;
    QTest::newRow("--seed not a number: 2")
        << QByteArray("1,Ann,1,ABCDB\n")
        << QStringList{"--versions", "2", "--printed-order", "--seed", "-1"} << 2 << ""
        << "tsttool: grade: --seed takes a number from 0 to 4294967295, not \"-1\"\n"
        << false;
    QTest::newRow("--printed-order with more versions than print makes: 2")
        << QByteArray("1,Ann,1,ABCDB\n") << QStringList{"--versions", "101", "--printed-order"}
        << 2 << ""
        << "tsttool: grade: print makes at most 100 versions, not 101\n"
        << false;
    QTest::newRow("--printed-order: a version not printed, left out: 3")
        << QByteArray("1,Ann,1,ADADB\n2,Bob,3,ADADB\n3,Cy,,ADADB\n")
        << QStringList{"--versions", "2", "--printed-order", "--seed", "7"} << 3
        << "grades.csv: 1 student graded, 2 rows left out\n"
        << "tsttool: answers.csv:2: unknown version 3: the test has versions 1 to 2; left out\n"
           "tsttool: answers.csv:3: no version given: the test has versions 1 to 2; left out\n"
        << true;
    QTest::newRow("answers and letters: 2")
        << QByteArray("1,Ann,,ABCDB\n") << QStringList{"ABCDB"} << 2 << ""
        << "tsttool: grade: with --answers give only the test file\n"
        << false;
}

void GradeClassToolTest::statusAndMessages() {
    QFETCH(QByteArray, answers);
    QFETCH(QStringList, extra);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, written);
    QVERIFY(writeBytes(path("answers.csv"), answers));
    QStringList arguments{"grade", "class.tst", "--answers", "answers.csv"};
    if (!extra.contains(QStringLiteral("-o")))
        arguments << "-o"
                  << "grades.csv";
    if (extra.contains(QStringLiteral("--answers")))
        arguments = QStringList{"grade", "class.tst", "-o", "grades.csv"};
    arguments += extra;
    const Run r = run(arguments);
    QCOMPARE(r.err, err);
    QCOMPARE(r.out, out);
    QCOMPARE(r.status, status);
    QCOMPARE(QFile::exists(path("grades.csv")), written);
}

void GradeClassToolTest::reportHasFiguresChartsAndFlags() {
    const Run r = run({"grade", "class.tst", "--answers", "answers.csv", "-o", "grades.csv",
                       "--report", "report.pdf"});
    QCOMPARE(r.err, kSampleUndecided);
    QCOMPARE(r.status, 0);
    const QString text =
        poppler(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), path("report.pdf"), QStringLiteral("-")})
            .simplified();
    for (const QString& expected :
         {QStringLiteral("Class results: class"),
          QStringLiteral("11 students graded on 5 questions"),
          QStringLiteral("Mean 2.55 right (50.9%)"), QStringLiteral("Median 3.0 right"),
          QStringLiteral("Reliability (KR-20)"), QStringLiteral("Standard error of measurement"),
          QStringLiteral("Scores"), QStringLiteral("Facility"), QStringLiteral("Discrimination"),
          QStringLiteral("Question 1"), QStringLiteral("Question 5"),
          QStringLiteral("What is 2 + 2?"), QStringLiteral("Right: 55% (6 of 11)"),
          QStringLiteral("No one chose B: as a wrong answer it draws no one")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in: ") + text));
    }
    // The key is marked beside its letter, once per question.
    QCOMPARE(text.count(QStringLiteral("✓ key")), 5);
}

void GradeClassToolTest::reportPaper_data() {
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("size");
    QTest::newRow("a4") << "a4"
                        << "595 x 842 pts (A4)";
    QTest::newRow("letter") << "letter"
                            << "612 x 792 pts (letter)";
}

void GradeClassToolTest::reportPaper() {
    QFETCH(QString, paper);
    QFETCH(QString, size);
    const Run r = run({"grade", "class.tst", "--answers", "answers.csv", "-o", "grades.csv",
                       "--report", "report.pdf", "--paper", paper});
    QCOMPARE(r.status, 0);
    const QString info = poppler(QStringLiteral("pdfinfo"), {path("report.pdf")});
    QVERIFY2(info.contains(QStringLiteral("Page size:       ") + size), qPrintable(info));
}

// Decisions, a roster with an absent student, an ID not on it and a second
// sheet, a result sheet for each student and the spreadsheet, in one run.
void GradeClassToolTest::afterTheTest() {
    QVERIFY(writeBytes(path("class.grading.json"),
                       R"({"questions":[{"question":2,"accept":"AB"},{"question":3,"drop":true},)"
                       R"({"question":5,"points":2}],"penalty":0.5,"pass_mark":50})"));
    QByteArray roster = "name,id\n";
    for (const char* student : {"Ann Lee,1001", "\"Smith, Bob\",1002", "Cleo,1003", "Dev,1004",
                                "Eli,1005", "Fay,1006", "Gus,1007", "Hana,1008", "Ivan,1009",
                                "Jo,1010", "Zoe,1099"})
        roster += QByteArray(student) + '\n';
    QVERIFY(writeBytes(path("roster.csv"), roster));
    QVERIFY(writeBytes(path("answers.csv"), readAll(path("answers.csv")) + "1001,Ann Lee,1,BBBBB\n"));
    const Run r = run({"grade", "class.tst", "--answers", "answers.csv", "-o", "grades.csv",
                       "--grading", "class.grading.json", "--roster", "roster.csv",
                       "--student-sheets", "sheets.pdf", "--student-sheets-folder", "sheets",
                       "--xlsx", "grades.xlsx", "--report", "report.pdf"});
    QCOMPARE(r.err, QStringLiteral(
                        "tsttool: answers.csv: student 1001 has 2 sheets (lines 2, 13); line 2 counts\n"
                        "tsttool: answers.csv:13: another sheet of student 1001 counts (line 2); "
                        "left out\n"
                        "tsttool: answers.csv:12: student ID 1011 is not on the roster\n"
                        "tsttool: roster.csv: Zoe (1099) has no row: absent\n") +
                        kSampleUndecided);
    QCOMPARE(r.out, QStringLiteral("grades.csv: 11 students graded, 1 row left out; roster: 1 "
                                   "absent, 1 not on it\n"));
    QCOMPARE(r.status, 3);
    const QList<QByteArray> rows = readAll(path("grades.csv")).split('\n');
    QCOMPARE(rows.size(), 13);
    QCOMPARE(rows.at(0), QByteArray("student_id,name,version,right,percent,points,points_percent,"
                                    "passed,Q1,Q2,Q3,Q4,Q5\r"));
    // Ann: 1 + 1 (B accepted) + dropped + 1 + 2 = 5 of 5.
    QCOMPARE(rows.at(1), QByteArray("1001,Ann Lee,1,4,100,5,100,yes,A,B,(C),D,B\r"));
    // Hana: 1 - 0.5 + dropped + 1 - 0.5 = 1 of 5.
    QCOMPARE(rows.at(8), QByteArray("1008,Hana,2,2,50,1,20,no,A,XCX,(*),D,XAX\r"));

    const QString sheets = poppler(QStringLiteral("pdfinfo"), {path("sheets.pdf")});
    QVERIFY2(sheets.contains(QRegularExpression(QStringLiteral("Pages: +11\n"))), qPrintable(sheets));
    const QString hana = poppler(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-f"), QStringLiteral("8"), QStringLiteral("-l"),
                                  QStringLiteral("8"), path("sheets.pdf"), QStringLiteral("-")});
    QVERIFY2(hana.contains(QStringLiteral("Hana (student 1008)")), qPrintable(hana));
    QVERIFY(hana.contains(QStringLiteral("Points: 1 of 5 (20%)")));
    QCOMPARE(QDir(path("sheets")).entryList(QDir::Files).size(), 11);
    QVERIFY(QFile::exists(path("sheets/1011.pdf")));
    QVERIFY(readAll(path("grades.xlsx")).startsWith("PK"));
    const QString report = poppler(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-l"), QStringLiteral("1"), path("report.pdf"),
                                    QStringLiteral("-")})
                               .simplified();
    QVERIFY2(report.contains(QStringLiteral("Question 2: A or B accepted (the test's key: B)")),
             qPrintable(report));
}

// Two outputs in one file would leave only the last.
void GradeClassToolTest::outputsMustDiffer() {
    const Run r = run({"grade", "class.tst", "--answers", "answers.csv", "-o", "grades.csv",
                       "--report", "out.pdf", "--student-sheets", "out.pdf"});
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err, QStringLiteral("tsttool: grade: --student-sheets names the file of --report "
                                   "(out.pdf); give each output a file of its own\n"));
    QVERIFY(!QFile::exists(path("grades.csv")));
}

void GradeClassToolTest::singleAnswerFormStillWorks() {
    const Run r = run({"grade", "class.tst", "ABCDA"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("Out of 5 questions\nyou answered 4 correctly.\n")));
    // The class options do not slip into it unnoticed.
    const Run withOutput = run({"grade", "class.tst", "ABCDA", "-o", "grades.csv"});
    QCOMPARE(withOutput.status, 2);
    QCOMPARE(withOutput.err, QStringLiteral("tsttool: grade: --output goes with --answers\n"));
    QVERIFY(!QFile::exists(path("grades.csv")));
}

void GradeClassToolTest::gradesAnswersInPrintedOrder_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArrayList>("rows");
    // A hand-made class on the sample test printed with --versions 2 --seed 7. Its
    // hand-out reads, question by question (record in brackets):
    //   version 1: 2+2 (1) A=4 B=22 C=3 D=5; prime (4) A=6 B=4 C=9 D=7;
    //              France (3) A=Paris B=Madrid C=Rome D=Berlin;
    //              planet (5) A=Earth B=Venus C=Mars D=Jupiter; fire (2) A=True B=False
    //   version 2: France (3) A=Paris B=Rome C=Madrid D=Berlin; 2+2 (1) A=3 B=4 C=22 D=5;
    //              prime (4) A=7 B=9 C=6 D=4; fire (2); planet (5) A=Jupiter B=Mars
    //              C=Earth D=Venus
    // so its keys are ADADB and ABABA. The students' answers as they marked them:
    const QByteArray heading = "student_id,name,version,right,percent,Q1,Q2,Q3,Q4,Q5\r";
    QTest::newRow("printed order, seed 7")
        << QStringList{"--versions", "2", "--seed", "7", "--printed-order"}
        << QByteArrayList{heading, "s1,Ann,1,5,100,A,B,C,D,B\r", "s2,Bob,2,5,100,A,B,C,D,B\r",
                          "s3,Cy,2,2,40,A,XAX,C,XBX,XAX\r", "s4,Dee,1,4,80,A,X-X,C,D,B\r"};
    // The same letters taken in the test's own order grade as typed.
    QTest::newRow("own order")
        << QStringList{"--versions", "2"}
        << QByteArrayList{heading, "s1,Ann,1,3,60,A,XDX,XAX,D,B\r",
                          "s2,Bob,2,2,40,A,B,XAX,XBX,XAX\r", "s3,Cy,2,4,80,A,B,C,XAX,B\r",
                          "s4,Dee,1,2,40,A,XDX,XAX,D,X-X\r"};
}

void GradeClassToolTest::gradesAnswersInPrintedOrder() {
    QFETCH(QStringList, options);
    QFETCH(QByteArrayList, rows);
    QVERIFY(writeBytes(path("printed.csv"), "student_id,name,version,answers\n"
                                           "s1,Ann,1,ADADB\n"
                                           "s2,Bob,2,ABABA\n"
                                           "s3,Cy,2,ABCAB\n"
                                           "s4,Dee,1,ADAD-\n"));
    const Run r = run(QStringList{"grade", "class.tst", "--answers", "printed.csv", "-o",
                                  "grades.csv"} +
                      options);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, QStringLiteral("grades.csv: 4 students graded\n"));
    QCOMPARE(r.status, 0);
    QByteArrayList written = readAll(path("grades.csv")).split('\n');
    QCOMPARE(written.takeLast(), QByteArray());
    QCOMPARE(written, rows);
}

void GradeClassToolTest::answersFromStandardInputAndPipes_data() {
    QTest::addColumn<QString>("answers");  // what --answers names
    QTest::addColumn<bool>("pipe");        // standard input a pipe; otherwise the file
    QTest::addColumn<QString>("name");     // how messages name the answers
    QTest::newRow("- from a pipe") << "-" << true << "standard input";
    QTest::newRow("- from a file") << "-" << false << "standard input";
    QTest::newRow("/dev/stdin from a pipe") << "/dev/stdin" << true << "/dev/stdin";
}

// The gradebook of answers read from standard input or a pipe is the one of the
// same answers in a file, and the rows left out are named by their line.
void GradeClassToolTest::answersFromStandardInputAndPipes() {
    QFETCH(QString, answers);
    QFETCH(bool, pipe);
    QFETCH(QString, name);
    const QByteArray csv = readAll(path("answers.csv")) + "1012,Lu,1,ABC\n";
    QVERIFY(writeBytes(path("typed.csv"), csv));
    const Run fromFile =
        run({"grade", "class.tst", "--answers", "typed.csv", "-o", "file-grades.csv"});
    QCOMPARE(fromFile.status, 3);

    const QStringList arguments{"grade", "class.tst", "--answers", answers, "-o", "grades.csv"};
    Run r = pipe ? runWithPipedInput(arguments, csv)
                 : runTsttool(dir_->path(), arguments, ProgramStreams{path("typed.csv"), {}, false});
    QStringList lines = r.err.split(QLatin1Char('\n'));
    lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("QStandardPaths:")); });
    QVERIFY2(lines.contains(QStringLiteral("tsttool: %1:13: 3 answers for a test of 5 questions; "
                                           "left out")
                                .arg(name)),
             qPrintable(r.err));
    QCOMPARE(r.out, QStringLiteral("grades.csv: 11 students graded, 1 row left out\n"));
    QCOMPARE(r.status, 3);
    QCOMPARE(readAll(path("grades.csv")), readAll(path("file-grades.csv")));

    // Set against a roster, the answers are read twice (the roster's check,
    // then the grading): from a pipe as from the file.
    QVERIFY(writeBytes(path("roster.csv"), "name,id\nAnn Lee,1001\nZoe,1099\n"));
    const QStringList roster{"--roster", "roster.csv"};
    const Run fileRoster =
        run(QStringList{"grade", "class.tst", "--answers", "typed.csv", "-o", "file-roster.csv"} +
            roster);
    QVERIFY2(fileRoster.err.contains(QStringLiteral("roster.csv: Zoe (1099) has no row: absent")),
             qPrintable(fileRoster.err));
    const QStringList pipedArguments =
        QStringList{"grade", "class.tst", "--answers", answers, "-o", "roster-grades.csv"} + roster;
    Run piped = pipe ? runWithPipedInput(pipedArguments, csv)
                     : runTsttool(dir_->path(), pipedArguments,
                                  ProgramStreams{path("typed.csv"), {}, false});
    QString expectedErr = fileRoster.err;
    expectedErr.replace(QStringLiteral("typed.csv"), name);
    QStringList pipedLines = piped.err.split(QLatin1Char('\n'));
    pipedLines.removeIf(
        [](const QString& l) { return l.startsWith(QLatin1String("QStandardPaths:")); });
    QCOMPARE(pipedLines.join(QLatin1Char('\n')), expectedErr);
    QCOMPARE(piped.out,
             QString(fileRoster.out)
                 .replace(QStringLiteral("file-roster.csv"), QStringLiteral("roster-grades.csv")));
    QCOMPARE(piped.status, fileRoster.status);
    QCOMPARE(readAll(path("roster-grades.csv")), readAll(path("file-roster.csv")));
}

// A scan's answers stand in the test's own order already and say so in their
// heading: putting them back from printed order would grade a perfect sheet as
// a poor one, so --printed-order refuses them and writes nothing.
void GradeClassToolTest::printedOrderRefusesAScansAnswers() {
    QVERIFY(writeBytes(path("scanned.csv"), QByteArray(answersCsvHeading()) +
                                                "\ns1,Ann,1,ABCDB\ns2,Bob,2,ABCDB\n"));
    const Run refused = run({"grade", "class.tst", "--answers", "scanned.csv", "-o", "grades.csv",
                             "--versions", "2", "--seed", "7", "--printed-order"});
    QCOMPARE(refused.err, QStringLiteral("tsttool: scanned.csv: these answers stand in the test's "
                                         "own order already, as a scan writes them; grade them "
                                         "without --printed-order\n"));
    QCOMPARE(refused.out, QString());
    QCOMPARE(refused.status, 2);
    QVERIFY(!QFile::exists(path("grades.csv")));

    // Without --printed-order both sheets are perfect.
    const Run graded = run({"grade", "class.tst", "--answers", "scanned.csv", "-o", "grades.csv",
                            "--versions", "2"});
    QCOMPARE(graded.err, QString());
    QCOMPARE(graded.status, 0);
    QCOMPARE(readAll(path("grades.csv")),
             QByteArray("student_id,name,version,right,percent,Q1,Q2,Q3,Q4,Q5\r\n"
                        "s1,Ann,1,5,100,A,B,C,D,B\r\ns2,Bob,2,5,100,A,B,C,D,B\r\n"));
}

// Undecided marks are graded wrong, and the teacher is told how many and whose,
// so that the review is not forgotten.
void GradeClassToolTest::undecidedAnswersAreNamed() {
    QVERIFY(writeBytes(path("answers.csv"), "student_id,name,version,answers\n"
                                            "1,Ann,,AB*D*\n"
                                            "2,Bob,,ABCDB\n"
                                            "3,Cy,,*BCDB\n"));
    const Run r = run({"grade", "class.tst", "--answers", "answers.csv", "-o", "grades.csv"});
    QCOMPARE(r.err, QStringLiteral("tsttool: answers.csv:2: 1 (Ann): 2 undecided answers counted "
                                   "wrong\n"
                                   "tsttool: answers.csv:4: 3 (Cy): 1 undecided answer counted "
                                   "wrong\n"
                                   "tsttool: answers.csv: 3 undecided answers counted wrong, of 2 "
                                   "students; review their sheets\n"));
    QCOMPARE(r.out, QStringLiteral("grades.csv: 3 students graded\n"));
    QCOMPARE(r.status, 0);
}

QTEST_GUILESS_MAIN(GradeClassToolTest)
#include "tst_grade_class_tool.moc"
