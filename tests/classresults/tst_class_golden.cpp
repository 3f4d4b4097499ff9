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

// A report's text as pdftotext lays it out; "<...>" when it cannot be read.
QString reportText(const QByteArray& pdf) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("report.pdf")));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return QStringLiteral("<report not written>");
    file.close();
    return poppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
}

}  // namespace

class ClassGoldenTest : public QObject {
    Q_OBJECT
  private slots:
    void gradebookAndReport_data();
    void gradebookAndReport();
    void reportStatesDecisionsOnFirstPage();
    void reportNamesEachOptionBesideItsLetter_data();
    void reportNamesEachOptionBesideItsLetter();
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
    const QString text =
        reportText(classReportPdf(analyseClass(result.tally, test), test, options));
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

void ClassGoldenTest::reportNamesEachOptionBesideItsLetter_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("longText");   // option A's, to be cut short; empty for none
    QTest::addColumn<QString>("shortText");  // option B's, the key, shown whole
    // 50 characters, the most a test's option holds; no "fi" or "fl", which
    // the PDF sets as one glyph.
    const QString longText = QStringLiteral("Water boils at one hundred degrees at sea level ok");
    QTest::newRow("multiple choice")
        << "M" << QStringList{longText, "Paris", "Rome", "Berlin"} << longText << "Paris";
    QTest::newRow("true/false in the teacher's words")
        << "T" << QStringList{longText, "Not so"} << longText << "Not so";
    QTest::newRow("true/false as the program words it")
        << "T" << QStringList{"True", "False"} << QString() << "False";
    QTest::newRow("true/false left blank") << "T" << QStringList{"", ""} << QString() << "False";
}

// Each option's bar has the option's text between its letter and the bar: a
// long one cut short with "…", a short one whole, the letters, the key mark
// and the figures as they were.
void ClassGoldenTest::reportNamesEachOptionBesideItsLetter() {
    QFETCH(QString, type);
    QFETCH(QStringList, options);
    QFETCH(QString, longText);
    QFETCH(QString, shortText);
    TestProgram test;
    test.ClearTestQuestions();
    test.TestQuestions(1).set(QStringLiteral("Pick the right one"), options, "B", type);
    QByteArray answers("student_id,name,version,answers\n1,Ann,1,A\n2,Bob,1,B\n3,Cleo,1,B\n");
    QBuffer in(&answers);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray gradebook;
    QBuffer out(&gradebook);
    QVERIFY(out.open(QIODevice::WriteOnly));
    const ClassGradingResult result = gradeClass(test, 1, in, out);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.graded, 3);
    ClassReportOptions reportOptions;
    reportOptions.title = QStringLiteral("options");
    const QString text =
        reportText(classReportPdf(analyseClass(result.tally, test), test, reportOptions));
    QVERIFY2(!text.startsWith(QLatin1Char('<')), qPrintable(text));

    auto rowOf = [&](const QString& pattern) {
        const QRegularExpression line(QStringLiteral("^ *") + pattern + QStringLiteral("$"),
                                      QRegularExpression::MultilineOption);
        return line.match(text);
    };
    // A: its text, or the beginning of it and "…", then 33% (1).
    const QString wordA = longText.isEmpty() ? QStringLiteral("True") : QString();
    const QRegularExpressionMatch a = rowOf(QStringLiteral("A +(\\S.*\\S) +33% \\(1\\)"));
    QVERIFY2(a.hasMatch(), qPrintable(text));
    if (longText.isEmpty()) {
        QCOMPARE(a.captured(1), wordA);
    } else {
        const QString shown = a.captured(1);
        QVERIFY2(shown.endsWith(QChar(u'…')), qPrintable(shown));
        QVERIFY2(longText.startsWith(shown.chopped(1)), qPrintable(shown));
        QVERIFY2(shown.size() >= 12 && shown.size() < longText.size(), qPrintable(shown));
        QVERIFY(!text.contains(longText));
    }
    // B, the key: whole.
    const QRegularExpressionMatch b = rowOf(QStringLiteral("B ✓ key +(\\S.*\\S) +67% \\(2\\)"));
    QVERIFY2(b.hasMatch(), qPrintable(text));
    QCOMPARE(b.captured(1), shortText);
    // Blank has no text of its own.
    QVERIFY2(rowOf(QStringLiteral("blank +0% \\(0\\)")).hasMatch(), qPrintable(text));
    if (type == QLatin1String("M")) {
        QVERIFY2(rowOf(QStringLiteral("C +Rome +0% \\(0\\)")).hasMatch(), qPrintable(text));
        QVERIFY2(rowOf(QStringLiteral("D +Berlin +0% \\(0\\)")).hasMatch(), qPrintable(text));
    } else {
        QVERIFY2(!rowOf(QStringLiteral("C .*")).hasMatch(), qPrintable(text));
    }
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ClassGoldenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_class_golden.moc"
