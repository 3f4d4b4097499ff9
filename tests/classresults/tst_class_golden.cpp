// SPDX-License-Identifier: GPL-3.0-or-later
// The gradebook and the report of the sample class, graded without a grading
// file, against files kept beside this test: they change only on purpose.
// The report is compared as text through pdftotext (its bytes carry a date).
// BREVOX_WRITE_GOLDEN=1 rewrites the files from today's output instead.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "classresults/ClassGrading.h"
#include "classresults/ClassReport.h"
#include "support/Poppler.h"
#include "support/SampleClass.h"

#ifndef GOLDEN_DIR
#error "GOLDEN_DIR must name tests/classresults/golden"
#endif

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing " + path.toUtf8() + '>');
}

// Compares bytes with the golden file `name`, or writes it when asked to.
void checkGolden(const QString& name, const QByteArray& bytes) {
    const QString path = QStringLiteral(GOLDEN_DIR "/") + name;
    if (qEnvironmentVariableIsSet("BREVOX_WRITE_GOLDEN")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        return;
    }
    const QByteArray golden = fileBytes(path);
    if (bytes != golden) {
        // Line by line first, so a failure names the line that moved.
        const QList<QByteArray> got = bytes.split('\n'), want = golden.split('\n');
        for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
            QCOMPARE(QString::fromUtf8(got.at(i)), QString::fromUtf8(want.at(i)));
        QCOMPARE(got.size(), want.size());
    }
    QCOMPARE(bytes, golden);
}

}  // namespace

class ClassGoldenTest : public QObject {
    Q_OBJECT
  private slots:
    void gradebookAndReport_data();
    void gradebookAndReport();
    void reportStatesDecisionsOnFirstPage();
};

void ClassGoldenTest::gradebookAndReport_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QByteArray>("extraRows");
    QTest::newRow("sample class, A4") << "sample-a4" << int(QPageSize::A4) << QByteArray();
    // Rows left out do not reach the gradebook or the figures.
    QTest::newRow("sample class with bad rows, Letter")
        << "sample-bad-rows-letter" << int(QPageSize::Letter)
        << QByteArray("2001,Short,1,ABC\r\n2002,Odd,1,ABCDE\r\n2003,Blank,,-----\r\n");
}

void ClassGoldenTest::gradebookAndReport() {
    QFETCH(QString, name);
    QFETCH(int, pageSize);
    QFETCH(QByteArray, extraRows);
    const TestProgram test = sampleclass::test();
    QByteArray answers = fileBytes(QStringLiteral(SAMPLE_CLASS_ANSWERS)) + extraRows;
    QBuffer in(&answers);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray gradebook;
    QBuffer out(&gradebook);
    QVERIFY(out.open(QIODevice::WriteOnly));
    const ClassGradingResult result = gradeClass(test, sampleclass::kQuestions, in, out);
    QCOMPARE(result.error, QString());
    checkGolden(name + QStringLiteral(".gradebook.csv"), gradebook);

    ClassReportOptions options;
    options.title = QStringLiteral("class");
    options.pageSize = QPageSize::PageSizeId(pageSize);
    const QByteArray pdf =
        classReportPdf(analyseClass(result.tally, test), test, options);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("report.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(pdf), pdf.size());
    file.close();
    const QString text = poppler(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    QVERIFY2(!text.startsWith(QLatin1Char('<')), qPrintable(text));
    checkGolden(name + QStringLiteral(".report.txt"), text.toUtf8());
}

// With a grading file the report states every decision on its first page, and
// the analysis below names the questions it leaves out.
void ClassGoldenTest::reportStatesDecisionsOnFirstPage() {
    const TestProgram test = sampleclass::test();
    const GradingDecisionsResult read =
        parseGradingJson(R"({"questions":[{"question":1,"accept":"AC"},)"
                         R"({"question":3,"drop":true},{"question":5,"points":2}],)"
                         R"("penalty":0.5,"pass_mark":50})",
                         sampleclass::kQuestions);
    QVERIFY2(read, qPrintable(read.error));
    const GradingDecisions decisions = read.decisions;
    QByteArray answers = fileBytes(QStringLiteral(SAMPLE_CLASS_ANSWERS));
    QBuffer in(&answers);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray gradebook;
    QBuffer out(&gradebook);
    QVERIFY(out.open(QIODevice::WriteOnly));
    ClassGradingOptions grading;
    grading.decisions = &decisions;
    const ClassGradingResult result = gradeClass(test, sampleclass::kQuestions, in, out, grading);
    QCOMPARE(result.graded, 11);

    ClassReportOptions options;
    options.title = QStringLiteral("class");
    options.decisions = decisionTexts(decisions, test);
    QCOMPARE(options.decisions.size(), 5);
    const QByteArray pdf = classReportPdf(analyseClass(result.tally, test, &decisions), test, options);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("report.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(pdf), pdf.size());
    file.close();
    const QString first = poppler(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                   QStringLiteral("1"), file.fileName(), QStringLiteral("-")})
                              .simplified();
    QVERIFY2(first.contains(QStringLiteral("11 students graded on 4 questions.")),
             qPrintable(first));
    QVERIFY(first.contains(QStringLiteral("Grading decisions")));
    for (const QString& decision : options.decisions)
        QVERIFY2(first.contains(decision), qPrintable(decision + QStringLiteral(" | ") + first));
    QVERIFY2(first.contains(QStringLiteral("and the "
                                          "analysis below: question 3 (dropped).")), qPrintable(first));
    const QString all = poppler(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
    QVERIFY(all.contains(QStringLiteral("Question 2")));
    QVERIFY(!all.contains(QRegularExpression(QStringLiteral("^Question 3$"),
                                             QRegularExpression::MultilineOption)));
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ClassGoldenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_class_golden.moc"
