// SPDX-License-Identifier: GPL-3.0-or-later
// A class as a folder: sheets that come in late, decisions that outlive a new
// batch, a roster chosen later and a restart, exports that list the absent,
// attempts collected without losing one, and a class copied elsewhere.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "SheetMarker.h"
#include "classfolder/ClassFolder.h"
#include "classfolder/ClassGrade.h"
#include "classresults/GradingDecisions.h"
#include "handout/HandIn.h"
#include "handout/HandoutFolder.h"
#include "paper/Scanner.h"
#include "support/ProgramRun.h"
#include "teacher/TeacherSession.h"
#include "teacher/TeacherWindow.h"
#include "testfile/TestFile.h"
#include "versions/Versions.h"

namespace {

// Tests a class kept as a folder on disk, by calling the library directly, by running the
// command-line tool, and through the teacher's session and window. The tests share one temporary
// directory, one six-question test and one five-student roster, written before the first of them
// runs; each then makes class folders under names of its own. Typical steps are to add batches of
// answers, make choices or decisions, reopen the folder, and compare gradebooks or counts.
// Expected scores rest on the key BCACBA, so a change to the questions changes numbers throughout.
constexpr int kCount = 6;

// Builds the key the expected scores depend on. Questions 3 and 6 are true/false with key A; of
// the rest, odd ones have key B and even ones C, which gives BCACBA. Against it AAAAAA has 2 right
// (questions 3 and 6) and BB-BCB has 1.
TestProgram sixQuestions() {
    TestProgram data;
    data.ClearTestQuestions();
    for (int i = 1; i <= kCount; ++i) {
        const QString q = QStringLiteral("Question %1").arg(i);
        if (i % 3 == 0)
            data.TestQuestions(i).set(q, {"True", "False"}, "A", "T");
        else
            data.TestQuestions(i).set(q, {"a", "b", "c", "d"}, i % 2 ? "B" : "C", "M");
    }
    return data;
}

// False when the file can't be opened or takes fewer bytes than given. An existing file is emptied
// first, and its folder must exist already.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that can't be opened reads as empty, just like an empty file. Two missing files therefore
// compare equal, so a comparison needs a separate check that there is content.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows a gradebook CSV holds, each line as written.
QStringList linesOf(const QString& path) {
    // Empty pieces are dropped, so the line end after the last row doesn't count as a row.
    return QString::fromUtf8(bytesOf(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// A member of a zip, as unzip gives it (a reader that is not ours).
QByteArray unzipped(const QString& zip, const QString& member) {
    // With -p, unzip writes the member's bytes alone to standard output. If the program can't
    // start or the member is absent, the result is empty and the caller's content checks fail.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}
// Lists the names one per line, in the order the archive holds them, so a caller can check the
// order as well as the names.
QStringList zipMembers(const QString& zip) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A blank sheet of the test's own order, marked by a student: the ID bubbled
// and each question filled with the option letters give (A-D, '-' blank).
QImage markedSheet(const TestProgram& data, const QString& fingerprint, const QString& id,
                   const QString& letters) {
    // The sheet is drawn, marked and read by the same version object, which keeps the test's
    // question and option order. An answer letter therefore stands for the same option in the key.
    const Version version = Version::original(kCount);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
    writeBytes(pdf, answerSheetsPdf(data, {version}, QStringLiteral("Quiz"), fingerprint, {},
                                    QPageSize::A4));
    // The page is rendered at 200 and the frame below is built for A4 at 200 too. The two must
    // agree, or the marks would land beside the bubbles.
    QImage page = loadScanPage({pdf, 1}, 200).image.convertToFormat(QImage::Format_RGB32);
    const proof::PageFrame frame(QPageSize::A4, 200);
    for (int p = 1; p <= kCount; ++p) {
        // Letters count from 0 and questions from 1, so question 1 reads letter 0. The string must
        // hold at least kCount letters.
        const QChar l = letters.at(p - 1);
        if (l == QLatin1Char('-')) continue;
        // Turns a letter into an option number counted from 1: A gives 1 and C gives 3.
        const int option = l.unicode() - 'A' + 1;
        const QList<int> offered = proof::offeredOptions(data, version, p);
        proof::markQuestion(page, frame, p, option, offered.first(), offered.first(),
                            proof::Answering::Filled);
    }
    proof::markId(page, frame, id);
    return page;
}

// Makes answer rows from pairs of ID and letters, in the order given. That order matters to
// callers, because sheets are chosen by position and the first of a student's sheets counts by
// default. The name is made from the ID, as in \"Student 101\", so a gradebook shows whether a
// name came from the row or from the roster.
QList<AnswerRow> rowsOf(std::initializer_list<std::array<const char*, 2>> rows) {
    QList<AnswerRow> out;
    for (const auto& r : rows)
        out << AnswerRow{QString::fromLatin1(r[0]), QStringLiteral("Student %1").arg(r[0]), 0,
                         QString::fromLatin1(r[1])};
    return out;
}

// The gradebook's line for a student.
QString lineOf(const QStringList& lines, const QString& id) {
    // The comma is part of the match, so 10 doesn't find the line of 101, and 102 doesn't find
    // =102. Without a match the result is empty.
    for (const QString& line : lines)
        if (line.startsWith(id + QLatin1Char(','))) return line;
    return {};
}

}  // namespace

// Qt Test runs the private slots in the order declared, after initTestCase, and a slot whose name
// ends in _data supplies the rows for the test of the same name. The directory is shared, so two
// tests mustn't use the same class folder name.
class ClassFolderTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void lateSheetsGradeAsOneScan();
    void decisionsOutliveBatchesRosterAndRestart();
    void replacedBatchSaysWhichChoiceIsMoot();
    void exportsListTheAbsent_data();
    void exportsListTheAbsent();
    void odsIsAnOpenDocumentNeverAnXlsx();
    void collectNamesFaultsAndLosesNothing();
    void copiedClassWorksWhereItLands();
    void classFileRefusesPathsOutside_data();
    void classFileRefusesPathsOutside();
    void newClassNeverReplacesOne();
    void rosterKeepsTheChosenSheet();
    void sessionKeepsTheClassAcrossARestart();
    void windowListsHandInsAndCollectsThem();

  private:
    // Lives as long as the test object and is removed with it, so files written by one test are
    // still there during the next.
    QTemporaryDir dir_;
    TestProgram data_ = sixQuestions();
    QString testPath_;
    QString rosterPath_;

    // Creates a class from the shared test, with the roster only if asked. It returns a value, so
    // QVERIFY, which leaves the function with a plain return, can't be used here; a failure ends
    // the whole run with the message. A name already used for a class fails in this way.
    ClassFolder makeClass(const QString& name, bool roster = false) {
        QString error;
        std::optional<ClassFolder> c = ClassFolder::create(
            dir_.filePath(name), testPath_, roster ? rosterPath_ : QString(), &error);
        if (!c) qFatal("%s", qPrintable(error));
        return *c;
    }
    // Grades into a CSV and returns its text. On failure it returns the error in angle brackets,
    // so a comparison fails with the reason in view instead of with an empty string. The settings
    // carry just the output path: the choices and decisions must come from the class folder.
    QString gradeToCsv(const ClassFolder& c, const QString& name) {
        ClassGradeSettings settings;
        settings.gradebookPath = dir_.filePath(name);
        const ClassGradeOutcome out = gradeClassFolder(c, data_, kCount, settings);
        return out ? bytesOf(settings.gradebookPath) : QStringLiteral("<%1>").arg(out.error);
    }
};

void ClassFolderTest::initTestCase() {
    QVERIFY(dir_.isValid());
    testPath_ = dir_.filePath(QStringLiteral("quiz.tst"));
    QVERIFY(WriteTestFile(testPath_, data_, kCount));
    rosterPath_ = dir_.filePath(QStringLiteral("roster.csv"));
    // Five students, with the name column before the ID. The tests below leave some of them
    // without answers and expect exactly those to be listed as absent.
    QVERIFY(writeBytes(rosterPath_, "name,id\nAnn,101\nBob,102\nCy,103\nDee,104\nEd,105\n"));
}

// Four sheets scanned as two batches grade to the same gradebook as the four
// scanned at once; the same pages again are refused, and with --replace
// replace their batch alone.
void ClassFolderTest::lateSheetsGradeAsOneScan() {
    // Taken from the bytes of the test file as written, and passed on to each sheet drawn here.
    const QString fingerprint = testFingerprint(bytesOf(testPath_));
    // Against the key BCACBA these score 6, 1, 2 and 3. Nobody hands in for 105, who is on the
    // roster and must come out as absent.
    const QList<std::pair<QString, QString>> students = {
        {"101", "BCACBA"}, {"102", "BB-BCB"}, {"103", "ACBDAA"}, {"104", "BCABCB"}};
    QStringList pages;
    for (const auto& [id, letters] : students) {
        const QString page = dir_.filePath(QStringLiteral("page-%1.png").arg(id));
        QVERIFY(markedSheet(data_, fingerprint, id, letters).save(page));
        pages << page;
    }
    const QString two = dir_.filePath(QStringLiteral("late"));
    const QString one = dir_.filePath(QStringLiteral("once"));
    // Both classes get the same test and roster, so the number of batches is the one difference
    // that could show in the gradebooks.
    for (const QString& c : {two, one}) {
        const ProgramRun made =
            runTsttool(dir_.path(), {"class", "new", c, testPath_, "--roster", rosterPath_});
        QVERIFY2(made.status == 0, qPrintable(made.err));
    }
    // The first two pages, 101 and 102, go in as one batch; the rest follow in a second run of the
    // tool, which has to pick up the class from disk.
    ProgramRun run = runTsttool(dir_.path(), QStringList{"class", "scan", two} + pages.mid(0, 2));
    QVERIFY2(run.status == 0, qPrintable(run.err + run.out));
    QVERIFY2(run.out.contains(QStringLiteral("batch 001: 2 sheets read")), qPrintable(run.out));
    run = runTsttool(dir_.path(), QStringList{"class", "scan", two} + pages.mid(2));
    QVERIFY2(run.status == 0, qPrintable(run.err + run.out));
    QVERIFY2(run.out.contains(QStringLiteral("batch 002: 2 sheets read")), qPrintable(run.out));
    run = runTsttool(dir_.path(), QStringList{"class", "scan", one} + pages);
    QVERIFY2(run.status == 0, qPrintable(run.err + run.out));

    const QString gbTwo = dir_.filePath(QStringLiteral("late.csv"));
    const QString gbOne = dir_.filePath(QStringLiteral("once.csv"));
    run = runTsttool(dir_.path(), {"class", "grade", two, "-o", gbTwo});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QStringLiteral("4 students graded, 1 absent")), qPrintable(run.out));
    run = runTsttool(dir_.path(), {"class", "grade", one, "-o", gbOne});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Compared byte by byte, so row order and formatting must agree as well as scores. The line
    // count below shows that the files aren't both empty.
    QCOMPARE(bytesOf(gbTwo), bytesOf(gbOne));
    const QStringList lines = linesOf(gbTwo);
    QCOMPARE(lines.size(), 6);  // the heading, four students, one absent
    // The fields are ID, name, version, right and percent. The name is empty although the roster
    // lists Ann: the scanned row has none, and the roster doesn't fill it in.
    QVERIFY2(lineOf(lines, QStringLiteral("101")).startsWith(QStringLiteral("101,,,6,100,")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    // Seven empty fields follow \"absent\": the percent and the six questions. A score of 0 here
    // would look like a sheet with nothing right.
    QCOMPARE(lineOf(lines, QStringLiteral("105")), QStringLiteral("105,Ed,,absent,,,,,,,"));
    // grade's other outputs: the report, and a result sheet a student graded.
    const QString sheets = dir_.filePath(QStringLiteral("late-sheets.pdf"));
    const QString report = dir_.filePath(QStringLiteral("late-report.pdf"));
    run = runTsttool(dir_.path(), {"class", "grade", two, "-o", gbTwo, "--report", report,
                                   "--student-sheets", sheets});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(bytesOf(report).startsWith("%PDF"));
    // The page count shows one page for each graded student and none for the absent one. The line
    // end in the pattern keeps 40 pages from matching as 4.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {sheets});
    QVERIFY(info.waitForFinished(30000));
    QVERIFY2(QString::fromUtf8(info.readAllStandardOutput())
                 .contains(QRegularExpression(QStringLiteral("Pages: +4\\n"))),
             "four result sheets");

    // The first batch's pages again: refused, saying how to replace it.
    const QByteArray stateBefore = bytesOf(QDir(two).filePath(classStateFileName()));
    run = runTsttool(dir_.path(), QStringList{"class", "scan", two} + pages.mid(0, 2));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("batch 001 was scanned from these pages already")) &&
                 run.err.contains(QStringLiteral("--replace")),
             qPrintable(run.err));
    // A refusal must come before anything is written, so the class file is unchanged to the byte.
    QCOMPARE(bytesOf(QDir(two).filePath(classStateFileName())), stateBefore);
    // The replacement keeps the number 001 and leaves batch 002 alone. The class still has two
    // batches afterwards, and its gradebook still equals the one from a single scan.
    run = runTsttool(dir_.path(), QStringList{"class", "scan", two, "--replace"} + pages.mid(0, 2));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QStringLiteral("batch 001: 2 sheets read")), qPrintable(run.out));
    QString error;
    const std::optional<ClassFolder> reopened = ClassFolder::open(two, &error);
    QVERIFY2(reopened, qPrintable(error));
    QCOMPARE(reopened->batches().size(), 2);
    run = runTsttool(dir_.path(), {"class", "grade", two, "-o", gbTwo});
    QCOMPARE(bytesOf(gbTwo), bytesOf(gbOne));
}

// Ann's second sheet is chosen in batch 1; a second batch, a roster chosen
// afterwards, grading decisions and a restart (the class opened anew) keep it.
void ClassFolderTest::decisionsOutliveBatchesRosterAndRestart() {
    ClassFolder c = makeClass(QStringLiteral("decisions"));
    ClassBatch first;
    // Ann's first sheet has 2 right and her second has 6, so her grade tells which of the two was
    // counted.
    QVERIFY(c.addBatch(BatchKind::Scan,
                       rowsOf({{"101", "AAAAAA"}, {"102", "BCACBA"}, {"101", "BCACBA"}}),
                       QStringLiteral("monday.pdf"), QStringLiteral("k1"), false, &first));
    // The sheet is named by its batch and its row in that batch, counted from 0: row 2 is Ann's
    // second sheet. Rows of a later batch therefore can't shift the choice.
    QVERIFY(c.chooseSheet(QStringLiteral("101"), first.id, 2));
    GradingDecisions decisions;
    decisions.passMark = 50;
    // Written to the class's own grading file, which is where grading looks for it: gradeToCsv
    // passes no decisions itself.
    QVERIFY(writeGradingFile(c.gradingPath(), decisions));
    // Grades the folder afresh each time, so each comparison below covers the whole path from
    // stored state to gradebook line.
    const auto annLine = [&](const ClassFolder& folder) {
        return lineOf(gradeToCsv(folder, QStringLiteral("d.csv")).split(QStringLiteral("\r\n")),
                      QStringLiteral("101"));
    };
    const QString chosen = annLine(c);
    // After the empty version come 6 right and 100 percent, then 6 points, 100 points percent and
    // passed. Her first sheet, 2 of 6 or about 33 percent, would be below the pass mark of 50.
    QVERIFY2(chosen.startsWith(QStringLiteral("101,Student 101,,6,100,6,100,yes,")),
             qPrintable(chosen));

    QVERIFY(c.addBatch(BatchKind::Scan, rowsOf({{"103", "BCACBA"}}), QStringLiteral("tuesday.pdf"),
                       QStringLiteral("k2"), false));
    QCOMPARE(annLine(c), chosen);
    const ClassResult roster = c.setRoster(rosterPath_);
    QVERIFY2(roster, qPrintable(roster.error));
    // A choice that no longer applied would be reported in the notes, so an empty list means that
    // the roster undid nothing.
    QCOMPARE(roster.notes, QStringList());
    QCOMPARE(annLine(c), chosen);

    QString error;
    // Opens the class from disk alone, so whatever was held just in memory by the first object
    // would be missing here.
    const std::optional<ClassFolder> restarted = ClassFolder::open(c.path(), &error);
    QVERIFY2(restarted, qPrintable(error));
    QCOMPARE(restarted->choices(), c.choices());
    QCOMPARE(annLine(*restarted), chosen);
    const QStringList lines =
        gradeToCsv(*restarted, QStringLiteral("d.csv")).split(QStringLiteral("\r\n"));
    // The heading's fields: five, points, points_percent, passed, six questions.
    QCOMPARE(lineOf(lines, QStringLiteral("104")), QStringLiteral("104,Dee,,absent,,,,,,,,,,"));
    // The first sheet would have failed Ann.
    QVERIFY(restarted->answers().chosenSheets.contains(QStringLiteral("101")));
    QCOMPARE(restarted->answers().mootChoices, QStringList());
}

// A batch replaced without the chosen row: the choice is said to be moot, not
// dropped silently, and the first sheet counts.
void ClassFolderTest::replacedBatchSaysWhichChoiceIsMoot() {
    ClassFolder c = makeClass(QStringLiteral("moot"));
    ClassBatch b;
    QVERIFY(c.addBatch(BatchKind::Scan, rowsOf({{"101", "AAAAAA"}, {"101", "BCACBA"}}),
                       QStringLiteral("p.pdf"), QStringLiteral("same"), false, &b));
    QVERIFY(c.chooseSheet(QStringLiteral("101"), b.id, 1));
    // Row 1 belongs to 101. A choice has to match both the student and the row, or one student
    // could be graded on another's answers.
    QVERIFY(!c.chooseSheet(QStringLiteral("102"), b.id, 1));  // not 102's sheet

    // The source name and key are those of the first batch, so this counts as the same batch
    // again. Without the replace flag it asks for confirmation instead of adding a duplicate.
    const ClassResult refused = c.addBatch(BatchKind::Scan, rowsOf({{"101", "AAAAAA"}}),
                                           QStringLiteral("p.pdf"), QStringLiteral("same"), false);
    QVERIFY(refused.needsConfirmation);
    QCOMPARE(c.batchRows(b).size(), 2);  // nothing replaced without a yes

    // The new batch has a single row, so row 1, which was chosen, is gone. The replacement still
    // succeeds and reports the lost choice in its notes.
    const ClassResult replaced = c.addBatch(BatchKind::Scan, rowsOf({{"101", "AAAAAA"}}),
                                            QStringLiteral("p.pdf"), QStringLiteral("same"), true);
    QVERIFY(replaced);
    QCOMPARE(replaced.notes.size(), 1);
    QVERIFY2(replaced.notes.first().contains(QStringLiteral("no longer applies")),
             qPrintable(replaced.notes.first()));
    // The choice is still reported as moot when the answers are gathered later, not just in the
    // result of the replacement. It is no longer among the choices that count.
    QCOMPARE(c.answers().mootChoices.size(), 1);
    QVERIFY(!c.answers().chosenSheets.contains(QStringLiteral("101")));
}

void ClassFolderTest::exportsListTheAbsent_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("csv") << "csv";
    QTest::newRow("xlsx") << "xlsx";
    QTest::newRow("ods") << "ods";
}

// Ann and Bob wrote; Cy, Dee and Ed did not: all five are in every export, the
// absent with "absent" and no score.
void ClassFolderTest::exportsListTheAbsent() {
    QFETCH(QString, format);
    // Static, so the class is built once and shared by the three format rows. Building it for each
    // row would create the folder \"absent\" a second time, which is refused and would end the
    // run.
    static ClassFolder c = [this] {
        ClassFolder made = makeClass(QStringLiteral("absent"), true);
        made.addBatch(BatchKind::Answers, rowsOf({{"101", "BCACBA"}, {"102", "BB-BCB"}}),
                      QStringLiteral("a.csv"), {}, false);
        return made;
    }();
    ClassGradeSettings settings;
    // The conditional below selects which of the three paths is assigned, and the other two stay
    // empty. Just one export is then asked for, and the list of written files must hold that one
    // alone.
    const QString out = dir_.filePath(QStringLiteral("absent.") + format);
    (format == QLatin1String("csv")    ? settings.gradebookPath
     : format == QLatin1String("xlsx") ? settings.xlsxPath
                                       : settings.odsPath) = out;
    const ClassGradeOutcome graded = gradeClassFolder(c, data_, kCount, settings);
    QVERIFY2(graded, qPrintable(graded.error));
    QCOMPARE(graded.written, QStringList{out});
    QString text;
    if (format == QLatin1String("csv")) {
        text = QString::fromUtf8(bytesOf(out));
    } else if (format == QLatin1String("xlsx")) {
        // Cell text in a workbook can sit in the sheet itself or in the shared strings, so both
        // are searched together.
        text = QString::fromUtf8(unzipped(out, QStringLiteral("xl/worksheets/sheet1.xml")) +
                                 unzipped(out, QStringLiteral("xl/sharedStrings.xml")));
    } else {
        text = QString::fromUtf8(unzipped(out, QStringLiteral("content.xml")));
    }
    for (const char* id : {"101", "102", "103", "104", "105"})
        QVERIFY2(text.contains(QLatin1String(id)), id);
    QVERIFY2(text.contains(QStringLiteral("Dee")), qPrintable(text.left(400)));
    // One each for 103, 104 and 105. The word is counted wherever it occurs, so a heading that
    // used it, or a workbook that stored the repeated text once, would change this number.
    QCOMPARE(text.count(QStringLiteral("absent")), 3);
}

// The .ods is an OpenDocument zip: the mimetype first and stored, content.xml
// a table with numbers as numbers and the absent student's score empty.
void ClassFolderTest::odsIsAnOpenDocumentNeverAnXlsx() {
    ClassFolder c = makeClass(QStringLiteral("ods"), true);
    // The ID =102 looks like a formula to a spreadsheet. It must be kept as text, and it must not
    // be taken for Bob's 102.
    QVERIFY(c.addBatch(BatchKind::Answers, rowsOf({{"101", "BCACBA"}, {"=102", "BB-BCB"}}),
                       QStringLiteral("a.csv"), {}, false));
    ClassGradeSettings settings;
    settings.odsPath = dir_.filePath(QStringLiteral("book.ods"));
    const ClassGradeOutcome graded = gradeClassFolder(c, data_, kCount, settings);
    QVERIFY2(graded, qPrintable(graded.error));
    const QByteArray bytes = bytesOf(settings.odsPath);
    // The first entry is "mimetype", stored, its content at byte 38.
    QCOMPARE(bytes.left(4), QByteArray("PK\x03\x04", 4));
    // A zip entry starts with a fixed header of 30 bytes, followed by its name. The name has 8
    // letters, so with no extra field the content starts at 38. Finding the 46 letters of the type
    // there in plain text shows that the entry isn't compressed.
    QCOMPARE(bytes.mid(30, 8), QByteArray("mimetype"));
    QCOMPARE(bytes.mid(38, 46), QByteArray("application/vnd.oasis.opendocument.spreadsheet"));
    const QStringList members = zipMembers(settings.odsPath);
    // The list is compared in order, so an added member or a mimetype that isn't first fails here.
    QCOMPARE(members, (QStringList{"mimetype", "content.xml", "META-INF/manifest.xml"}));
    QVERIFY(!members.contains(QStringLiteral("[Content_Types].xml")));
    QProcess test;
    test.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), settings.odsPath});
    QVERIFY(test.waitForFinished(30000));
    QCOMPARE(test.exitCode(), 0);  // every entry's CRC checks

    QXmlStreamReader xml(unzipped(settings.odsPath, QStringLiteral("content.xml")));
    QList<QStringList> rows;
    QList<QStringList> types;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("table-row")) {
            rows << QStringList();
            types << QStringList();
        }
        if (xml.isStartElement() && xml.name() == QLatin1String("table-cell")) {
            // One cell element can stand for several equal cells. A missing attribute converts to
            // 0, which is raised to 1; a value of 6 adds six cells, so the row widths checked
            // below are the real ones.
            const int repeat = qMax(
                1, xml.attributes().value(QStringLiteral("table:number-columns-repeated")).toInt());
            const QString type =
                xml.attributes().value(QStringLiteral("office:value-type")).toString();
            // The text lies in a child element of the cell, so children are included. This call
            // moves the reader to the end of the cell, which is why the attributes are read before
            // it.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            for (int i = 0; i < repeat; ++i) {
                rows.last() << text;
                types.last() << type;
            }
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The four absent are 102, 103, 104 and 105: the sheet of =102 is listed as a student of its
    // own, and Bob still counts as absent.
    QCOMPARE(rows.size(), 7);  // the heading, two rows, four absent (=102 is not Bob)
    QCOMPARE(rows.at(0).mid(0, 5),
             (QStringList{"student_id", "name", "version", "right", "percent"}));
    for (const QStringList& row : rows)
        QVERIFY2(row.size() == 5 + kCount, qPrintable(row.join(QLatin1Char('|'))));
    QCOMPARE(rows.at(1).mid(0, 5), (QStringList{"101", "Student 101", "", "6", "100"}));
    // The score must be typed as a number so that a spreadsheet can calculate with it, while the
    // ID =102 must be typed as a string so that it isn't evaluated.
    QCOMPARE(types.at(1).at(3), QStringLiteral("float"));
    QCOMPARE(types.at(2).at(0), QStringLiteral("string"));
    QCOMPARE(rows.at(2).at(0), QStringLiteral("=102"));
    QCOMPARE(rows.at(3).mid(0, 5), (QStringList{"102", "Bob", "", "absent", ""}));
}

// Attempts from a hand-out: a student's two attempts and one of another test
// are named; the two are both kept in the batch (the first counts) and the
// other stays in the drop folder; collecting again adds only what came since.
void ClassFolderTest::collectNamesFaultsAndLosesNothing() {
    const QString classPath = dir_.filePath(QStringLiteral("room"));
    ClassFolder c = makeClass(QStringLiteral("room"), true);
    const QString share = dir_.filePath(QStringLiteral("share"));
    ProgramRun run =
        runTsttool(dir_.path(), {"class", "handout", classPath, share, "--show-roster"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Handing out with the roster shown must print this warning, so the teacher learns that
    // students can read the file.
    QVERIFY(
        run.out.contains(QStringLiteral("a student who opens it in a text editor can read it")));
    QString error;
    const std::optional<HandoutFolder> folder = readHandoutFolder(share, &error);
    QVERIFY2(folder, qPrintable(error));
    QCOMPARE(readHandoutRoster(*folder, &error).size(), 5);
    const QString waiting = dir_.filePath(QStringLiteral("waiting"));
    const QDateTime start = QDateTime::currentDateTime();
    const QString print = folder->info.fingerprint;
    // The attempts share a start and end 10 seconds apart, which makes Ann's BCACBA the earlier of
    // her two. Cy's attempt has another test's fingerprint.
    for (const Attempt& a :
         {newAttempt({"101", "Ann"}, "BCACBA", start, start.addSecs(60), print),
          newAttempt({"102", "Bob"}, "BBABCA", start, start.addSecs(70), print),
          newAttempt({"101", "Ann"}, "AAAAAA", start, start.addSecs(80), print),
          newAttempt({"103", "Cy"}, "BCACBA", start, start.addSecs(90), QStringLiteral("0ther"))}) {
        QVERIFY(handIn(a, *folder, waiting).handedIn);
    }
    run = runTsttool(dir_.path(), {"class", "collect", classPath, share});
    // Status 3 means that the work was done but something needs a look, unlike the 1 of a refusal.
    // Here that is Ann's repeated attempt and Cy's file, with one line on the error output for
    // each.
    QCOMPARE(run.status, 3);
    QVERIFY2(
        run.out.contains(QStringLiteral("3 attempts of 2 students collected, 2 files to look at")),
        qPrintable(run.out));
    QCOMPARE(run.err.count(QLatin1Char('\n')), 2);
    QCOMPARE(QDir(folder->dropPath()).entryList(QDir::Files).size(), 4);  // nothing taken away
    // The tool changed the class on disk, so it is opened anew; the object made at the start
    // doesn't have the batch.
    std::optional<ClassFolder> reopened = ClassFolder::open(classPath, &error);
    QVERIFY(reopened);
    QCOMPARE(reopened->batches().size(), 1);
    const QList<AnswerRow> rows = reopened->batchRows(reopened->batches().first());
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).answers, QStringLiteral("BCACBA"));  // Ann's first, which counts
    QCOMPARE(rows.at(2).answers, QStringLiteral("AAAAAA"));

    const QString gradebook = dir_.filePath(QStringLiteral("room.csv"));
    run = runTsttool(dir_.path(), {"class", "grade", classPath, "-o", gradebook});
    // Grading still writes the gradebook while it reports Ann's two sheets. She gets 6 from the
    // first, and Cy is absent because his attempt wasn't collected.
    QCOMPARE(run.status, 3);
    QVERIFY2(run.err.contains(QStringLiteral("student 101 has 2 sheets")), qPrintable(run.err));
    QVERIFY(lineOf(linesOf(gradebook), QStringLiteral("101")).contains(QStringLiteral(",6,100,")));
    QCOMPARE(lineOf(linesOf(gradebook), QStringLiteral("103")),
             QStringLiteral("103,Cy,,absent,,,,,,,"));

    // A late attempt: collecting again brings the batch up to date.
    QVERIFY(handIn(newAttempt({"104", "Dee"}, "BCACBA", start, start.addSecs(99), print), *folder,
                   waiting)
                .handedIn);
    // The same share updates batch 001 instead of adding a second batch, which would count the
    // earlier attempts twice. The three rows become four with Dee's.
    run = runTsttool(dir_.path(), {"class", "collect", classPath, share});
    QVERIFY2(run.out.contains(QStringLiteral("batch 001: 4 attempts of 3 students")),
             qPrintable(run.out));
    reopened = ClassFolder::open(classPath, &error);
    QCOMPARE(reopened->batches().size(), 1);
    QCOMPARE(reopened->batchRows(reopened->batches().first()).size(), 4);
}

// A class copied to another folder (as to a share or a backup) and the
// original gone: it opens and grades the same there; nothing inside names
// where it was.
void ClassFolderTest::copiedClassWorksWhereItLands() {
    ClassFolder c = makeClass(QStringLiteral("original"), true);
    ClassBatch b;
    QVERIFY(c.addBatch(BatchKind::Scan, rowsOf({{"101", "AAAAAA"}, {"101", "BCACBA"}}),
                       QStringLiteral("p.pdf"), QStringLiteral("k"), false, &b));
    QVERIFY(c.chooseSheet(QStringLiteral("101"), b.id, 1));
    QVERIFY(
        c.addTypedRow({QStringLiteral("102"), QStringLiteral("Bob"), 0, QStringLiteral("BB-BCB")}));
    const QString before = gradeToCsv(c, QStringLiteral("before.csv"));
    const QString elsewhere = dir_.filePath(QStringLiteral("usb/classes/copy"));
    QVERIFY(QDir().mkpath(elsewhere));
    // Copies the folder with plain file operations, as a user would, without any help from the
    // class code.
    QDirIterator it(c.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Cutting off the class path leaves the part below it with its leading slash, so a file in
        // a subfolder lands in the same subfolder of the copy. Copying doesn't create folders,
        // hence the mkpath that follows.
        const QString target = elsewhere + file.mid(c.path().size());
        QDir().mkpath(QFileInfo(target).path());
        QVERIFY(QFile::copy(file, target));
        QVERIFY2(!bytesOf(file).contains(dir_.path().toUtf8()), qPrintable(file));
    }
    // With the original gone, a path that still led back to it would fail instead of quietly
    // working.
    QVERIFY(QDir(c.path()).removeRecursively());
    QString error;
    const std::optional<ClassFolder> copy = ClassFolder::open(elsewhere, &error);
    QVERIFY2(copy, qPrintable(error));
    // The shared quiz.tst still exists outside the class, so the path itself is checked: the copy
    // must use the test inside its own folder.
    QCOMPARE(copy->testPath(), QDir(elsewhere).filePath(QStringLiteral("quiz.tst")));
    QCOMPARE(gradeToCsv(*copy, QStringLiteral("after.csv")), before);
    // A score of 6 shows that Ann's chosen second sheet was in force; her first would give 2. This
    // makes the comparison above cover the choice, and the next line covers the typed row.
    QVERIFY(before.contains(QStringLiteral("101,Student 101,,6,100")));
    QVERIFY(before.contains(QStringLiteral("102,Bob,")));
}

// Each row is a small class file with one thing wrong, so a refusal can be traced to one rule.
void ClassFolderTest::classFileRefusesPathsOutside_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("test above") << QByteArray(R"({"brevox_class":1,"test":"../quiz.tst"})");
    QTest::newRow("test absolute") << QByteArray(R"({"brevox_class":1,"test":"/etc/passwd"})");
    // The path starts inside the folder but resolves to ../r.csv, so a check of its first
    // characters alone wouldn't catch it.
    QTest::newRow("roster above") << QByteArray(
        R"({"brevox_class":1,"test":"q.tst","roster":"a/../../r.csv"})");
    QTest::newRow("batch absolute") << QByteArray(
        R"({"brevox_class":1,"test":"q.tst","batches":[{"id":"001","kind":"scan","file":"/tmp/x.csv"}]})");
    // The batch's path is acceptable here; the kind is what the reader doesn't know.
    QTest::newRow("batch kind unknown") << QByteArray(
        R"({"brevox_class":1,"test":"q.tst","batches":[{"id":"001","kind":"magic","file":"b.csv"}]})");
    QTest::newRow("another version") << QByteArray(R"({"brevox_class":9,"test":"q.tst"})");
}

// A class file that names a file outside its folder is refused: a copied or
// received class never reads or writes elsewhere.
void ClassFolderTest::classFileRefusesPathsOutside() {
    QFETCH(QByteArray, json);
    QTemporaryDir folder;
    QVERIFY(writeBytes(QDir(folder.path()).filePath(classStateFileName()), json));
    QString error;
    QVERIFY(!ClassFolder::open(folder.path(), &error));
    // The message must begin with the path of the class file, since that is the file the user has
    // to look at.
    QVERIFY2(error.startsWith(QDir(folder.path()).filePath(classStateFileName())),
             qPrintable(error));
}

// A folder that holds a class, or any of the files a class would write, is
// never made into a new one over it.
void ClassFolderTest::newClassNeverReplacesOne() {
    ClassFolder c = makeClass(QStringLiteral("kept"));
    QVERIFY(c.addBatch(BatchKind::Answers, rowsOf({{"101", "BCACBA"}}), QStringLiteral("a"), {},
                       false));
    const QByteArray state = bytesOf(QDir(c.path()).filePath(classStateFileName()));
    const ProgramRun run = runTsttool(dir_.path(), {"class", "new", c.path(), testPath_});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("holds a class already")), qPrintable(run.err));
    // The existing class must come through the refused call unchanged, with its batch still
    // recorded.
    QCOMPARE(bytesOf(QDir(c.path()).filePath(classStateFileName())), state);
    const QString loose = dir_.filePath(QStringLiteral("loose"));
    // There is no class file here, just an empty folder with a name that a class uses. That alone
    // must be enough to refuse.
    QVERIFY(QDir().mkpath(loose + QStringLiteral("/batches")));
    QString error;
    QVERIFY(!ClassFolder::create(loose, testPath_, {}, &error));
    QVERIFY2(error.contains(QStringLiteral("already there")), qPrintable(error));
}

// The teacher chose Ann's second sheet, then a roster: the choice stays (a
// roster once undid it silently, and the grade went back).
void ClassFolderTest::rosterKeepsTheChosenSheet() {
    const QString answers = dir_.filePath(QStringLiteral("plain.csv"));
    QVERIFY(writeBytes(answers, answersCsv(rowsOf({{"101", "AAAAAA"}, {"101", "BCACBA"}}))));
    TeacherSession session;
    QVERIFY(session.open(testPath_).ok);
    QVERIFY(session.grade(answers, GradingChoice()).ok);
    QVERIFY(session.chooseSheet(QStringLiteral("101"), 3, GradingChoice()).ok);
    QCOMPARE(session.classGraded().rows.first().rightCount, kCount);
    const StepResult roster = session.setRoster(rosterPath_, GradingChoice());
    QVERIFY2(roster.ok, qPrintable(roster.error));
    QVERIFY2(roster.status.contains(QStringLiteral("The sheets chosen still count")),
             qPrintable(roster.status));
    // Just Ann is graded, as the roster's other students have no answers. If the roster had undone
    // the choice, her count would drop from 6 to 2.
    QCOMPARE(session.classGraded().rows.size(), 1);
    QCOMPARE(session.classGraded().rows.first().rightCount, kCount);
}

// A class opened in the teacher's session: a sheet chosen, a decision, a
// batch and a roster later, then a new session (the window restarted) shows
// it all as it was left.
void ClassFolderTest::sessionKeepsTheClassAcrossARestart() {
    ClassFolder c = makeClass(QStringLiteral("session"));
    QVERIFY(c.addBatch(BatchKind::Scan,
                       rowsOf({{"101", "AAAAAA"}, {"102", "BB-BCB"}, {"101", "BCACBA"}}),
                       QStringLiteral("monday.pdf"), QStringLiteral("m"), false));
    {
        // The inner block ends this session before the next one opens the class, so the second can
        // learn its state from the folder alone.
        TeacherSession session;
        StepResult opened = session.openClass(c.path(), GradingChoice());
        QVERIFY2(opened.ok, qPrintable(opened.error));
        QCOMPARE(session.classGraded().reconciliation.duplicates.size(), 1);
        QVERIFY(session.chooseSheet(QStringLiteral("101"), 4, GradingChoice()).ok);
        GradingDecisions pass;
        pass.passMark = 80;
        QVERIFY(session.decide(pass, GradingChoice()).ok);
        QVERIFY(session
                    .addBatch(BatchKind::Scan, rowsOf({{"103", "BCACBA"}}),
                              QStringLiteral("late.pdf"), QStringLiteral("t"), false,
                              GradingChoice())
                    .ok);
        QVERIFY(session.setRoster(rosterPath_, GradingChoice()).ok);
        QVERIFY(session
                    .addTypedRow(
                        {QStringLiteral("104"), QStringLiteral("Dee"), 0, QStringLiteral("BCACBB")},
                        GradingChoice())
                    .ok);
    }
    TeacherSession again;
    const StepResult opened = again.openClass(c.path(), GradingChoice());
    QVERIFY2(opened.ok, qPrintable(opened.error));
    QCOMPARE(again.roster().size(), 5);
    QVERIFY(again.decisions().passMark.has_value());
    QCOMPARE(*again.decisions().passMark, 80.0);
    const QList<GradedStudent>& rows = again.classGraded().rows;
    // 101 and 102 come from the first batch, 103 from the late one and 104 from the typed row.
    // Ann's two sheets make one row.
    QCOMPARE(rows.size(), 4);
    // Looked up by ID so that the check doesn't depend on the order of the rows.
    const auto ann = std::find_if(rows.begin(), rows.end(), [](const GradedStudent& s) {
        return s.id == QLatin1String("101");
    });
    QVERIFY(ann != rows.end());
    QCOMPARE(ann->rightCount, kCount);
    QVERIFY(ann->passed);
    QCOMPARE(again.classGraded().reconciliation.absent.size(), 1);  // Ed
}

// The teacher's window hands a class out to a share, lists each hand-in as it
// comes, collects them into the class, and a window opened afresh shows the
// class graded as it was left.
void ClassFolderTest::windowListsHandInsAndCollectsThem() {
    // Both calls apply to the whole process and must come before the window is made. They select
    // ini files for settings and test locations for standard paths, away from the user's own.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QStandardPaths::setTestModeEnabled(true);
    ClassFolder c = makeClass(QStringLiteral("window"), true);
    const QString share = dir_.filePath(QStringLiteral("window-share"));
    const QString waiting = dir_.filePath(QStringLiteral("window-waiting"));
    QString fingerprint;
    {
        // The window is closed at the end of this block, so the session below reads what the
        // window left on disk.
        TeacherWindow window;
        QVERIFY(window.openClass(c.path()));
        QVERIFY(window.handOut(share, true));
        QString error;
        const std::optional<HandoutFolder> folder = readHandoutFolder(share, &error);
        QVERIFY2(folder, qPrintable(error));
        QCOMPARE(window.handInLines(), QStringList());
        const QDateTime start = QDateTime::currentDateTime();
        const QList<std::pair<HandoutStudent, QString>> three = {
            {{"101", "Ann"}, "BCACBA"}, {{"102", "Bob"}, "BB-BCB"}, {{"103", "Cy"}, "ACBDAA"}};
        int n = 0;
        for (const auto& [student, answers] : three) {
            QVERIFY(handIn(newAttempt(student, answers, start, start.addSecs(60 + n),
                                      folder->info.fingerprint),
                           *folder, waiting)
                        .handedIn);
            ++n;
            // Seen through the watch on the drop folder, or the poll at the latest.
            QTRY_COMPARE_WITH_TIMEOUT(window.handInLines().size(), n, 12000);
            QVERIFY2(window.handInLines().last().startsWith(student.id),
                     qPrintable(window.handInLines().last()));
        }
        QVERIFY(window.collectHandIns());
    }
    TeacherSession session;
    QVERIFY(session.openClass(c.path(), GradingChoice()).ok);
    // Ann, Bob and Cy were collected, which leaves Dee and Ed absent. Ann's 6 right shows that the
    // answers themselves arrived, not just the number of files.
    QCOMPARE(session.classGraded().rows.size(), 3);
    QCOMPARE(session.classGraded().rows.first().rightCount, kCount);
    QCOMPARE(session.classGraded().reconciliation.absent.size(), 2);
}

// Sets up the application object that the window and its events need, then runs the slots. The
// test class is declared in this source file, so its moc output has to be included here as well.
QTEST_MAIN(ClassFolderTest)
#include "tst_classfolder.moc"
