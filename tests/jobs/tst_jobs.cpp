// SPDX-License-Identifier: GPL-3.0-or-later
// The jobs that tsttool and the teacher's window share, run as a library: what
// they refuse, what they write, what they tell, and that a cancel stops them
// before anything is written.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "jobs/GradeClassJob.h"
#include "jobs/ImportJob.h"
#include "jobs/OutputGuard.h"
#include "jobs/ScanJob.h"
#include "testfile/TestFile.h"

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A test of three multiple-choice questions keyed A, B, C.
std::unique_ptr<TestProgram> threeQuestions() {
    auto test = std::make_unique<TestProgram>();
    test->ClearTestQuestions();
    const char* keys[] = {"A", "B", "C"};
    for (int i = 1; i <= 3; ++i)
        test->TestQuestions(i).set(QStringLiteral("Question %1").arg(i),
                                   {"one", "two", "three", "four"}, keys[i - 1], "M");
    return test;
}

}  // namespace

class JobsTest : public QObject {
    Q_OBJECT
  private slots:
    void outputClash_data();
    void outputClash();

    void importWritesTestAndCompanion();
    void importRefusals_data();
    void importRefusals();
    void importCancelledWritesNothing();

    void gradeClassKeepsTheGradebookAndTells();
    void gradeClassStopsAtBrokenInputs_data();
    void gradeClassStopsAtBrokenInputs();
    void gradeClassPrintedOrder();
    void gradeClassCancelledBeforeAnything();

    void scanRefusesBeforeAPageIsRead_data();
    void scanRefusesBeforeAPageIsRead();
    void scanOfPagesWithoutSheets();
    void scanCancelledWritesNoReview();
};

// ---- The output guard ----

void JobsTest::outputClash_data() {
    QTest::addColumn<QStringList>("inputs");   // relative to a folder holding in.txt and pages/
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QStringList>("named");    // "name=path"
    QTest::addColumn<bool>("readsFolders");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("at");  // the output at fault, or the input for OverInput
    QTest::addColumn<QString>("otherName");

    QTest::newRow("nothing shared") << QStringList{"in.txt"} << QStringList{"out.csv"}
                                    << QStringList{"review=r.pdf"} << false
                                    << int(OutputClash::None) << QString() << QString();
    QTest::newRow("main output over the input")
        << QStringList{"in.txt"} << QStringList{"in.txt"} << QStringList() << false
        << int(OutputClash::OverInput) << "in.txt" << QString();
    QTest::newRow("companion over the input")
        << QStringList{"in.txt"} << QStringList{"x.tst", "in.txt"} << QStringList() << false
        << int(OutputClash::OverInput) << "in.txt" << QString();
    QTest::newRow("named output over the input through a link")
        << QStringList{"in.txt"} << QStringList{"out.csv"} << QStringList{"review=link.txt"}
        << false << int(OutputClash::OverInput) << "in.txt" << QString();
    QTest::newRow("output inside a folder read page by page")
        << QStringList{"pages"} << QStringList{"pages/answers.csv"} << QStringList() << true
        << int(OutputClash::InInputFolder) << "pages/answers.csv" << QString();
    QTest::newRow("a folder not read file by file holds anything")
        << QStringList{"pages"} << QStringList{"pages/answers.csv"} << QStringList() << false
        << int(OutputClash::None) << QString() << QString();
    QTest::newRow("named output in the main output's file")
        << QStringList{"in.txt"} << QStringList{"out.csv"} << QStringList{"review=out.csv"}
        << false << int(OutputClash::SameFile) << "out.csv" << QString();
    QTest::newRow("two named outputs in one file")
        << QStringList{"in.txt"} << QStringList{"out.csv"}
        << QStringList{"report=r.pdf", "xlsx=x.xlsx", "key=r.pdf"} << false
        << int(OutputClash::SameFile) << "r.pdf" << "report";
    QTest::newRow("standard output is never a file of its own")
        << QStringList{"in.txt"} << QStringList{"-"} << QStringList{"review=-"} << false
        << int(OutputClash::None) << QString() << QString();
}

void JobsTest::outputClash() {
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, outputs);
    QFETCH(QStringList, named);
    QFETCH(bool, readsFolders);
    QFETCH(int, kind);
    QFETCH(QString, at);
    QFETCH(QString, otherName);
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("in.txt"), "x"));
    QVERIFY(QDir(dir.path()).mkdir("pages"));
    QVERIFY(QFile::link(dir.filePath("in.txt"), dir.filePath("link.txt")));
    auto inDir = [&](const QString& path) { return path == "-" ? path : dir.filePath(path); };
    StepFiles files;
    for (const QString& input : inputs) files.inputs << inDir(input);
    for (const QString& output : outputs) files.outputs << inDir(output);
    for (const QString& pair : named)
        files.namedOutputs.append({pair.section('=', 0, 0), inDir(pair.section('=', 1))});
    files.readsFolders = readsFolders;
    const OutputClash clash = findOutputClash(files);
    QCOMPARE(int(clash.kind), kind);
    if (kind == OutputClash::None) return;
    QCOMPARE(kind == OutputClash::OverInput ? clash.input : clash.output, inDir(at));
    QCOMPARE(clash.otherName, otherName);
    if (kind == OutputClash::OverInput) {
        QCOMPARE(overInputLine(clash),
                 QStringLiteral("%1: the output would overwrite the input %2; nothing was written")
                     .arg(clash.output, inDir(at)));
    }
}

// ---- Import ----

void JobsTest::importWritesTestAndCompanion() {
    QTemporaryDir dir;
    const QString bank = dir.filePath("bank.gift");
    QVERIFY(writeBytes(bank, "What?{=yes ~no ~maybe}\n\nCapital of France?{=Paris}\n\n"
                             "Wet?{T}\n"));
    ImportSettings settings;
    settings.source = bank;
    settings.sourceName = "bank.gift";
    settings.format = ImportFormat::Gift;
    settings.target = dir.filePath("test.tst");
    const ImportResult result = runImport(settings);
    QVERIFY2(result, qPrintable(result.error));
    QCOMPARE(result.imported, 2);
    QCOMPARE(result.skipped, 1);
    QCOMPARE(result.written, (QStringList{settings.target, CompanionFilePath(settings.target)}));
    QCOMPARE(result.messages.size(), 1);
    QVERIFY2(result.messages.first().startsWith("bank.gift:3: "), qPrintable(result.messages.first()));
    // The test as written reads back with both questions.
    TestProgram read;
    qint16 count = 0;
    QFile file(settings.target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(ReadTestQuestions(file, read, count).ok());
    QCOMPARE(int(count), 2);
    QCOMPARE(read.TestQuestions(2).answer.trimmedText(), QStringLiteral("A"));

    // To standard output: the bytes are kept, no file is written.
    settings.target = "-";
    const ImportResult kept = runImport(settings);
    QVERIFY(kept);
    QVERIFY(kept.written.isEmpty());
    QCOMPARE(kept.bytes, readBytes(dir.filePath("test.tst")));
}

void JobsTest::importRefusals_data() {
    QTest::addColumn<QString>("source");  // in the folder; "folder" is a folder
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("error");   // %1: the folder
    QTest::addColumn<bool>("read");
    QTest::newRow("target over the source")
        << "bank.gift" << "bank.gift"
        << "%1/bank.gift: the output would overwrite the input %1/bank.gift; nothing was written"
        << false;
    QTest::newRow("a folder")
        << "folder" << "t.tst" << "%1/folder: cannot open: It is a folder." << false;
    QTest::newRow("missing")
        << "none.gift" << "t.tst" << "%1/none.gift: cannot open: No such file or directory"
        << false;
    QTest::newRow("nothing importable")
        << "short.gift" << "t.tst" << "short.gift: no question could be imported; nothing was written"
        << true;
}

void JobsTest::importRefusals() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, error);
    QFETCH(bool, read);
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("bank.gift"), "What?{=yes ~no}\n"));
    QVERIFY(writeBytes(dir.filePath("short.gift"), "Capital?{=Paris}\n"));
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    ImportSettings settings;
    settings.source = dir.filePath(source);
    settings.sourceName = source;
    settings.target = dir.filePath(target);
    settings.refuseOverSource = true;
    const ImportResult result = runImport(settings);
    QVERIFY(!result);
    QCOMPARE(result.error, error.arg(dir.path()));
    QCOMPARE(result.read, read);
    QVERIFY(result.written.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("t.tst")));
    QCOMPARE(readBytes(dir.filePath("bank.gift")), QByteArray("What?{=yes ~no}\n"));
}

void JobsTest::importCancelledWritesNothing() {
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("bank.gift"), "What?{=yes ~no}\n"));
    ImportSettings settings;
    settings.source = dir.filePath("bank.gift");
    settings.target = dir.filePath("t.tst");
    const ImportResult result = runImport(settings, [] { return true; });
    QVERIFY(result.cancelled);
    QVERIFY(!result);
    QVERIFY(!QFile::exists(settings.target));
}

// ---- Grading a class ----

void JobsTest::gradeClassKeepsTheGradebookAndTells() {
    QTemporaryDir dir;
    const auto test = threeQuestions();
    const QString answers = dir.filePath("answers.csv");
    QVERIFY(writeBytes(answers, "student_id,name,version,answers\n"
                                "1,Ann,0,ABC\n"
                                "2,Bo,0,ABD\n"
                                "2,Bo,0,CCC\n"
                                "3,Cy,0,AB\n"
                                "9,Who,0,AAA\n"));
    QVERIFY(writeBytes(dir.filePath("roster.csv"), "name,id\nAnn,1\nBo,2\nCy,3\nDee,4\n"));
    GradeClassSettings settings;
    settings.test = test.get();
    settings.count = 3;
    settings.testPath = dir.filePath("t.tst");
    settings.answersPath = answers;
    settings.rosterPath = dir.filePath("roster.csv");
    settings.keepRows = true;
    settings.analyse = true;
    QList<qint64> progress;
    const GradeClassResult result =
        runGradeClass(settings, [&](qint64 done, qint64) { progress << done; });
    QVERIFY2(result, qPrintable(result.error));
    QCOMPARE(result.gradebook, QByteArray("student_id,name,version,right,percent,Q1,Q2,Q3\r\n"
                                          "1,Ann,,3,100,A,B,C\r\n"
                                          "2,Bo,,2,67,A,B,XDX\r\n"
                                          "9,Who,,1,33,A,XAX,XAX\r\n"));
    QCOMPARE(result.rows.size(), 3);
    QCOMPARE(result.rows.at(1).id, QStringLiteral("2"));
    QCOMPARE(result.grading.graded, 3);
    QCOMPARE(result.grading.leftOut, 2);
    QCOMPARE(result.leftOut.size(), 2);
    QCOMPARE(result.leftOut.at(0).line, 4);  // Bo's second sheet
    QCOMPARE(result.leftOut.at(1).line, 5);  // too few answers
    QCOMPARE(result.reconciliation.duplicates.size(), 1);
    QCOMPARE(result.reconciliation.duplicates.first().counted, 3);
    QCOMPARE(result.reconciliation.absent.size(), 1);
    QCOMPARE(result.reconciliation.absent.first().name, QStringLiteral("Dee"));
    QCOMPARE(result.reconciliation.unknown.size(), 1);
    QCOMPARE(result.reconciliation.unknown.first().id, QStringLiteral("9"));
    QCOMPARE(result.analysis.test.students, 3);
    QVERIFY(result.written.isEmpty());
    QVERIFY(!progress.isEmpty());

    // The teacher's choice of Bo's second sheet counts instead.
    settings.chosenSheets.insert("2", 4);
    settings.gradebookPath = dir.filePath("grades.csv");
    const GradeClassResult chosen = runGradeClass(settings);
    QVERIFY(chosen);
    QCOMPARE(chosen.written, QStringList{settings.gradebookPath});
    QVERIFY(chosen.gradebook.isEmpty());
    QCOMPARE(readBytes(settings.gradebookPath),
             QByteArray("student_id,name,version,right,percent,Q1,Q2,Q3\r\n"
                        "1,Ann,,3,100,A,B,C\r\n"
                        "2,Bo,,1,33,XCX,XCX,C\r\n"
                        "9,Who,,1,33,A,XAX,XAX\r\n"));
}

void JobsTest::gradeClassStopsAtBrokenInputs_data() {
    QTest::addColumn<QString>("decisions");
    QTest::addColumn<QString>("roster");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("stop");
    QTest::newRow("grading file that is no JSON")
        << "bad.json" << QString() << "answers.csv" << int(GradeClassResult::Decisions);
    QTest::newRow("roster that is missing")
        << QString() << "none.csv" << "answers.csv" << int(GradeClassResult::Roster);
    QTest::newRow("answers that are missing")
        << QString() << QString() << "none.csv" << int(GradeClassResult::Grading);
    QTest::newRow("no row to grade")
        << QString() << QString() << "empty.csv" << int(GradeClassResult::Grading);
}

void JobsTest::gradeClassStopsAtBrokenInputs() {
    QFETCH(QString, decisions);
    QFETCH(QString, roster);
    QFETCH(QString, answers);
    QFETCH(int, stop);
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("bad.json"), "{not json"));
    QVERIFY(writeBytes(dir.filePath("answers.csv"), "1,Ann,0,ABC\n"));
    QVERIFY(writeBytes(dir.filePath("empty.csv"), "student_id,name,version,answers\n"));
    const auto test = threeQuestions();
    GradeClassSettings settings;
    settings.test = test.get();
    settings.count = 3;
    settings.answersPath = dir.filePath(answers);
    settings.answersName = answers;
    settings.gradebookPath = dir.filePath("grades.csv");
    if (!decisions.isEmpty()) settings.decisionsPath = dir.filePath(decisions);
    if (!roster.isEmpty()) settings.rosterPath = dir.filePath(roster);
    const GradeClassResult result = runGradeClass(settings);
    QVERIFY(!result);
    QCOMPARE(int(result.stop), stop);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(result.written.isEmpty());
    QVERIFY(!QFile::exists(settings.gradebookPath));
}

void JobsTest::gradeClassPrintedOrder() {
    // Two versions from one seed: answers typed as version 2 printed them come
    // back in the test's own order, and a scan's answers are refused.
    const auto test = threeQuestions();
    GradeClassSettings settings;
    settings.test = test.get();
    settings.count = 3;
    settings.testPath = "t.tst";
    settings.versions = 2;
    settings.printedOrder = true;
    settings.seed = 7;
    const Version version2 = Version::scrambled(*test, 3, 7, 2);
    // Every answer right, as the student saw the questions.
    QString printed;
    for (int position = 1; position <= 3; ++position) {
        const int key = version2.recordAt(position);  // record r is keyed with option r
        for (int option = 1; option <= 4; ++option) {
            if (version2.originalOption(position, option) == key)
                printed += QChar(QLatin1Char(char('A' + option - 1)));
        }
    }
    QCOMPARE(printed.size(), 3);
    QByteArray csv = QStringLiteral("1,Ann,2,%1\n").arg(printed).toUtf8();
    QBuffer answers(&csv);
    answers.open(QIODevice::ReadOnly);
    settings.answers = &answers;
    settings.answersPath = "answers.csv";
    settings.keepRows = true;
    const GradeClassResult result = runGradeClass(settings);
    QVERIFY2(result, qPrintable(result.error));
    QCOMPARE(result.versions.size(), 2);
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.rows.first().answers, QStringLiteral("ABC"));
    QCOMPARE(result.rows.first().rightCount, 3);

    QByteArray scanned("student_id,name,version,answers_in_test_order\n1,Ann,2,ABC\n");
    QBuffer scan(&scanned);
    scan.open(QIODevice::ReadOnly);
    settings.answers = &scan;
    const GradeClassResult refused = runGradeClass(settings);
    QVERIFY(!refused);
    QVERIFY(refused.grading.answersInTestOrder);
}

void JobsTest::gradeClassCancelledBeforeAnything() {
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("answers.csv"), "1,Ann,0,ABC\n"));
    const auto test = threeQuestions();
    GradeClassSettings settings;
    settings.test = test.get();
    settings.count = 3;
    settings.answersPath = dir.filePath("answers.csv");
    settings.gradebookPath = dir.filePath("grades.csv");
    const GradeClassResult result = runGradeClass(settings, {}, [] { return true; });
    QVERIFY(result.cancelled);
    QVERIFY(!QFile::exists(settings.gradebookPath));
}

// ---- Scanning ----

void JobsTest::scanRefusesBeforeAPageIsRead_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("review");
    QTest::addColumn<QString>("roster");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QString>("error");  // %1: the folder
    QTest::newRow("no answers file") << QStringList{"page.png"} << QString() << QString()
                                     << QString() << int(ScanResult::Pages)
                                     << "Choose a file for the answers.";
    QTest::newRow("nothing to read")
        << QStringList{"empty"} << "a.csv" << QString() << QString() << int(ScanResult::NoPage)
        << "No PDF or image to scan in %1/empty. %1/empty: no PDF or image in this folder";
    QTest::newRow("answers over a page")
        << QStringList{"page.png"} << "page.png" << QString() << QString()
        << int(ScanResult::OverInput)
        << "%1/page.png is read by the scan; choose another file to write.";
    QTest::newRow("answers over the test")
        << QStringList{"page.png"} << "t.tst" << QString() << QString()
        << int(ScanResult::OverInput)
        << "%1/t.tst is read by the scan; choose another file to write.";
    QTest::newRow("review in the answers' file")
        << QStringList{"page.png"} << "a.csv" << "a.csv" << QString() << int(ScanResult::SameFile)
        << "The answers and the review need files of their own.";
    QTest::newRow("roster that is missing")
        << QStringList{"page.png"} << "a.csv" << QString() << "none.csv" << int(ScanResult::Roster)
        << QString();
}

void JobsTest::scanRefusesBeforeAPageIsRead() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, answers);
    QFETCH(QString, review);
    QFETCH(QString, roster);
    QFETCH(int, stop);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QImage page(200, 280, QImage::Format_Grayscale8);
    page.fill(255);
    QVERIFY(page.save(dir.filePath("page.png")));
    QVERIFY(QDir(dir.path()).mkdir("empty"));
    const auto test = threeQuestions();
    QVERIFY(writeBytes(dir.filePath("t.tst"), testFileBytes(*test, 3)));
    ScanSettings settings;
    settings.test = test.get();
    settings.count = 3;
    settings.testPath = dir.filePath("t.tst");
    for (const QString& input : inputs) settings.inputs << dir.filePath(input);
    if (!answers.isEmpty()) settings.answersPath = dir.filePath(answers);
    if (!review.isEmpty()) settings.reviewPath = dir.filePath(review);
    if (!roster.isEmpty()) settings.rosterPath = dir.filePath(roster);
    settings.checkPages = true;
    settings.writeAnswers = false;
    ScanJob job(settings);
    const ScanResult& prepared = job.prepare();
    QVERIFY(!prepared);
    QCOMPARE(int(prepared.stop), stop);
    if (!error.isEmpty()) QCOMPARE(prepared.error, error.arg(dir.path()));
    // run() stops at the same place and reads nothing.
    const ScanResult run = job.run();
    QCOMPARE(run.error, prepared.error);
    QCOMPARE(run.summary.pages, 0);
    QCOMPARE(readBytes(dir.filePath("t.tst")), testFileBytes(*test, 3));
}

void JobsTest::scanOfPagesWithoutSheets() {
    // tsttool's way: the roster is not needed, every page is tried, and with
    // no sheet among them no answers are written.
    QTemporaryDir dir;
    QImage page(400, 560, QImage::Format_Grayscale8);
    page.fill(255);
    QVERIFY(page.save(dir.filePath("a.png")));
    QVERIFY(page.save(dir.filePath("b.png")));
    const auto test = threeQuestions();
    ScanSettings settings;
    settings.test = test.get();
    settings.count = 3;
    settings.inputs = {dir.filePath("a.png"), dir.filePath("b.png")};
    settings.answersPath = dir.filePath("answers.csv");
    ScanJob job(settings);
    QList<std::pair<qint64, qint64>> told;
    const ScanResult result =
        job.run([&](qint64 done, qint64 total) { told.append({done, total}); });
    QCOMPARE(int(result.stop), int(ScanResult::NoSheet));
    QCOMPARE(result.error, QStringLiteral("no sheet could be graded; no answers were written"));
    QCOMPARE(result.summary.pages, 2);
    QCOMPARE(result.summary.notGraded.size(), 2);
    QCOMPARE(result.messages.size(), 2);
    QVERIFY2(result.messages.first().startsWith(dir.filePath("a.png") + ": "),
             qPrintable(result.messages.first()));
    QVERIFY(result.messages.first().endsWith(", not graded"));
    QCOMPARE(told.last(), (std::pair<qint64, qint64>(2, 2)));
    QVERIFY(!QFile::exists(settings.answersPath));
    QVERIFY(result.written.isEmpty());
}

void JobsTest::scanCancelledWritesNoReview() {
    QTemporaryDir dir;
    QImage page(400, 560, QImage::Format_Grayscale8);
    page.fill(255);
    QVERIFY(page.save(dir.filePath("a.png")));
    QVERIFY(writeBytes(dir.filePath("review.pdf"), "the review of the run before"));
    const auto test = threeQuestions();
    ScanSettings settings;
    settings.test = test.get();
    settings.count = 3;
    settings.inputs = {dir.filePath("a.png")};
    settings.answersPath = dir.filePath("answers.csv");
    settings.reviewPath = dir.filePath("review.pdf");
    ScanJob job(settings);
    QVERIFY(job.openReview());
    const ScanResult result = job.run({}, [] { return true; });
    QVERIFY(result.cancelled);
    QVERIFY(!result);
    QCOMPARE(readBytes(settings.reviewPath), QByteArray("the review of the run before"));
    QVERIFY(!QFile::exists(settings.answersPath));
}

QTEST_MAIN(JobsTest)
#include "tst_jobs.moc"
