// SPDX-License-Identifier: GPL-3.0-or-later
// Each student's result sheet, read back through pdftotext: the name, the
// score, each answer beside the key in the student's own version's numbering,
// and the teacher's decisions; one PDF per student into a folder.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "class_fixtures.h"
#include "classresults/StudentSheets.h"
#include "support/Poppler.h"

namespace {

QString pageText(const QString& pdf, int page) {
    return poppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The table row of a question: "N  answer  key  mark  note", blanks squeezed.
QString rowOf(const QString& text, int number) {
    const QRegularExpression re(QStringLiteral("^\\s*%1 +(.*)$").arg(number),
                                QRegularExpression::MultilineOption);
    const auto match = re.match(text);
    return match.hasMatch() ? match.captured(1).simplified() : QStringLiteral("<no row %1>").arg(number);
}

}  // namespace

class StudentSheetsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void onePagePerStudent();
    void versionStudentSeesThePrintedOrder();
    void folderOfSheetsNamedById();
    void fileNames_data();
    void fileNames();

  private:
    std::unique_ptr<TestProgram> test_;
    GradingDecisions decisions_;
    QList<GradedStudent> students_;
    Version version_;
};

void StudentSheetsTest::initTestCase() {
    test_ = classfixture::testWithKeys({"A", "B", "C", "D"});
    const GradingDecisionsResult read =
        parseGradingJson(R"({"questions":[{"question":2,"accept":"BC"},)"
                         R"({"question":3,"drop":true},{"question":4,"points":2}],)"
                         R"("penalty":0.5,"pass_mark":50})",
                         4);
    QVERIFY2(read, qPrintable(read.error));
    decisions_ = read.decisions;
    version_ = Version::scrambled(*test_, 4, 99, 1);
    ClassGradingOptions options;
    options.decisions = &decisions_;
    options.versions = 0;
    options.graded = [&](const GradedStudent& s) { students_ << s; };
    const auto graded = classfixture::grade(
        *test_, 4, "1,Ann Lee,,ACAD\n2,Bo,,B-CA\n3,Cy,1,AB*D\n", options);
    QCOMPARE(graded.result.graded, 3);
    QCOMPARE(students_.size(), 3);
}

void StudentSheetsTest::onePagePerStudent() {
    StudentSheetOptions options;
    options.title = QStringLiteral("Biology");
    options.decisions = &decisions_;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheets.pdf"));
    QVERIFY(writeFile(pdf, studentSheetsPdf(students_.mid(0, 2), *test_, 4, options)));
    QVERIFY(poppler(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression("Pages: +2\\n")));

    const QString ann = pageText(pdf, 1);
    QVERIFY2(ann.contains(QStringLiteral("Result: Biology")), qPrintable(ann));
    QVERIFY(ann.contains(QStringLiteral("Ann Lee (student 1)")));
    // Right on 1, 2 (C accepted) and 4; question 3 dropped: 3 of 3, 4 of 4 points.
    QVERIFY(ann.contains(QStringLiteral("Score: 3 of 3 right (100%)")));
    QVERIFY(ann.contains(QStringLiteral("Points: 4 of 4 (100%)")));
    QVERIFY(ann.contains(QStringLiteral("Passed (the pass mark is 50%)")));
    QCOMPARE(rowOf(ann, 1), QStringLiteral("A A ✓"));
    QCOMPARE(rowOf(ann, 2), QStringLiteral("C B or C ✓ B or C accepted"));
    QCOMPARE(rowOf(ann, 3), QStringLiteral("A C – dropped: counts for no one"));
    QCOMPARE(rowOf(ann, 4), QStringLiteral("D D ✓ 2 points"));
    QVERIFY(ann.contains(QStringLiteral("A wrong answer costs 0.5 points")));

    // Bo: wrong on 1 (-0.5), blank on 2 (no cost), wrong on 4 (-0.5): floored at 0.
    const QString bo = pageText(pdf, 2);
    QVERIFY2(bo.contains(QStringLiteral("Bo (student 2)")), qPrintable(bo));
    QVERIFY(!bo.contains(QStringLiteral("Ann Lee")));
    QVERIFY(bo.contains(QStringLiteral("Score: 0 of 3 right (0%)")));
    QVERIFY(bo.contains(QStringLiteral("Points: 0 of 4 (0%)")));
    QVERIFY(bo.contains(QStringLiteral("Not passed")));
    QCOMPARE(rowOf(bo, 1), QStringLiteral("B A ✗"));
    QCOMPARE(rowOf(bo, 2), QStringLiteral("blank B or C ✗ B or C accepted"));
}

// Cy sat version 1: the sheet numbers and letters the questions as Cy's paper
// did, which Version::printedRecord says independently.
void StudentSheetsTest::versionStudentSeesThePrintedOrder() {
    StudentSheetOptions options;
    options.title = QStringLiteral("Biology");
    options.decisions = &decisions_;
    options.versions = {version_};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cy.pdf"));
    QVERIFY(writeFile(pdf, studentSheetsPdf({students_.at(2)}, *test_, 4, options)));
    const QString cy = pageText(pdf, 1);
    QVERIFY2(cy.contains(QStringLiteral("Version 1")), qPrintable(cy));
    const QString meant = QStringLiteral("AB*D");
    for (int p = 1; p <= 4; ++p) {
        const int record = version_.recordAt(p);
        const QuestionRecord printed = version_.printedRecord(*test_, p);
        QString answer = QStringLiteral("unclear");
        if (meant.at(record - 1) != QLatin1Char('*')) {
            for (int o = 1; o <= 4; ++o) {
                if (version_.originalOption(p, o) == meant.at(record - 1).unicode() - 'A' + 1)
                    answer = QString(QLatin1Char(char('A' + o - 1)));
            }
        }
        const QString row = rowOf(cy, p);
        QVERIFY2(row.startsWith(answer + QLatin1Char(' ')), qPrintable(row));
        if (record != 2) {  // question 2's key is the two accepted letters
            QVERIFY2(row.startsWith(answer + QLatin1Char(' ') + printed.answer.trimmedText() +
                                    QLatin1Char(' ')),
                     qPrintable(row));
        }
        QCOMPARE(row.contains(QStringLiteral("dropped")), record == 3);
    }
    QVERIFY(version_.positionOf(1) != 1 || version_.positionOf(2) != 2 ||
            version_.positionOf(3) != 3);  // the seed does move questions
}

void StudentSheetsTest::folderOfSheetsNamedById() {
    QList<GradedStudent> students = students_;
    students[1].id = QStringLiteral("../1");  // must stay inside the folder
    students[2].id = QStringLiteral("1");     // the same name as the first
    StudentSheetOptions options;
    options.decisions = &decisions_;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("sheets/by-id"));
    const FileResult written = writeStudentSheetFolder(folder, students, *test_, 4, options);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             QStringList({"1-2.pdf", "1.pdf", "student.._1.pdf"}));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("sheets/1.pdf"))));
    QVERIFY(pageText(QDir(folder).filePath("1.pdf"), 1).contains(QStringLiteral("Ann Lee")));
    QVERIFY(pageText(QDir(folder).filePath("student.._1.pdf"), 1).contains(QStringLiteral("Bo")));
    QVERIFY(pageText(QDir(folder).filePath("1-2.pdf"), 1).contains(QStringLiteral("Cy")));
}

void StudentSheetsTest::fileNames_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("digits") << "20571" << "20571.pdf";
    QTest::newRow("letters and dash") << "AB-12_x.y" << "AB-12_x.y.pdf";
    QTest::newRow("slash and blank") << "a/b c" << "a_b_c.pdf";
    QTest::newRow("backslash") << "a\\b" << "a_b.pdf";
    QTest::newRow("dot dot") << ".." << "student...pdf";
    QTest::newRow("hidden") << ".x" << "student.x.pdf";
    QTest::newRow("empty") << "  " << "student.pdf";
    QTest::newRow("accents") << "Zoë" << "Zo_.pdf";
}

void StudentSheetsTest::fileNames() {
    QFETCH(QString, id);
    QFETCH(QString, name);
    QCOMPARE(studentSheetFileName(id), name);
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    StudentSheetsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_student_sheets.moc"
