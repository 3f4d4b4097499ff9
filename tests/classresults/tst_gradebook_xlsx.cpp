// SPDX-License-Identifier: GPL-3.0-or-later
// The gradebook spreadsheet read back with unzip and an XML reader: numbers are
// numbers, texts are texts (never formulas), one row a student.
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "class_fixtures.h"
#include "classresults/GradebookXlsx.h"

namespace {

QByteArray unzipped(const QString& zip, const QString& member) {
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty()) return "<unzip missing: install unzip>";
    QProcess p;
    p.start(unzip, {QStringLiteral("-p"), zip, member});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return "<unzip failed>";
    return p.readAllStandardOutput();
}

// Each cell as "n:VALUE" for a number or "s:TEXT" for a text, by its name ("D2").
QMap<QString, QString> cellsOf(const QString& xlsx) {
    QStringList shared;
    QXmlStreamReader strings(unzipped(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd()) {
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"si")
            shared << strings.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    QMap<QString, QString> cells;
    QXmlStreamReader sheet(unzipped(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, type;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement) continue;
        if (sheet.name() == u"c") {
            ref = sheet.attributes().value(QStringLiteral("r")).toString();
            type = sheet.attributes().value(QStringLiteral("t")).toString();
        } else if (sheet.name() == u"f") {
            cells[ref] = QStringLiteral("formula:") + sheet.readElementText();
        } else if (sheet.name() == u"v") {
            const QString v = sheet.readElementText();
            cells[ref] = type == u"s"   ? QStringLiteral("s:") + shared.value(v.toInt())
                         : type.isEmpty() || type == u"n" ? QStringLiteral("n:") + v
                                                          : type + QLatin1Char(':') + v;
        } else if (sheet.name() == u"is") {
            cells[ref] = QStringLiteral("s:") +
                         sheet.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    return cells;
}

}  // namespace

class GradebookXlsxTest : public QObject {
    Q_OBJECT
  private slots:
    void numbersAndTexts_data();
    void numbersAndTexts();
    void unwritableTarget();
};

void GradebookXlsxTest::numbersAndTexts_data() {
    QTest::addColumn<QByteArray>("json");  // empty: no decisions
    QTest::addColumn<QStringList>("heading");
    QTest::addColumn<QStringList>("row2");
    QTest::addColumn<QStringList>("row3");
    QTest::newRow("no decisions")
        << QByteArray() << QStringList{"student_id", "name", "version", "right", "percent", "Q1", "Q2", "Q3"}
        << QStringList{"s:1001", "s:Ann Lee", "n:1", "n:2", "n:67", "s:A", "s:B", "s:XAX"}
        << QStringList{"s:007", "s:=SUM(A1:A9)", "", "n:1", "n:33", "s:XBX", "s:X-X", "s:C"};
    QTest::newRow("points, a dropped question and a pass mark")
        << QByteArray(R"({"questions":[{"question":2,"drop":true},{"question":3,"points":2}],)"
                      R"("penalty":0.5,"pass_mark":50})")
        << QStringList{"student_id", "name",   "version", "right", "percent", "points",
                       "points_percent", "passed", "Q1", "Q2", "Q3"}
        << QStringList{"s:1001", "s:Ann Lee", "n:1", "n:1", "n:50", "n:0.5", "n:16.67",
                       "s:no", "s:A", "s:(B)", "s:XAX"}
        << QStringList{"s:007", "s:=SUM(A1:A9)", "", "n:1", "n:50", "n:1.5", "n:50", "s:yes",
                       "s:XBX", "s:(-)", "s:C"};
}

void GradebookXlsxTest::numbersAndTexts() {
    QFETCH(QByteArray, json);
    QFETCH(QStringList, heading);
    QFETCH(QStringList, row2);
    QFETCH(QStringList, row3);
    const auto test = classfixture::testWithKeys({"A", "B", "C"});
    GradingDecisions decisions;
    if (!json.isEmpty()) {
        const GradingDecisionsResult read = parseGradingJson(json, 3);
        QVERIFY2(read, qPrintable(read.error));
        decisions = read.decisions;
    }
    const GradingDecisions* decided = json.isEmpty() ? nullptr : &decisions;
    GradebookXlsx book(3, decided);
    QVERIFY2(book.ok(), qPrintable(book.error()));
    ClassGradingOptions options;
    options.decisions = decided;
    options.graded = [&](const GradedStudent& s) { book.add(s); };
    const auto graded =
        classfixture::grade(*test, 3, "1001,Ann Lee,1,ABA\n007,=SUM(A1:A9),,B-C\n", options);
    QCOMPARE(graded.result.graded, 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grades.xlsx"));
    const FileResult saved = book.save(path);
    QVERIFY2(saved.ok, qPrintable(saved.error));

    const QMap<QString, QString> cells = cellsOf(path);
    QVERIFY2(!cells.isEmpty(), qPrintable(QString::fromUtf8(unzipped(path, "xl/worksheets/sheet1.xml"))));
    for (qsizetype c = 0; c < heading.size(); ++c) {
        const QString column = QString(QLatin1Char(char('A' + c)));
        QCOMPARE(cells.value(column + "1"), QStringLiteral("s:") + heading.at(c));
        QCOMPARE(cells.value(column + "2"), row2.at(c));
        QCOMPARE(cells.value(column + "3"), row3.at(c));
    }
    QVERIFY(!cells.contains(QString(QLatin1Char(char('A' + heading.size()))) + "1"));
    QVERIFY(!cells.contains(QStringLiteral("A4")));
}

// A target that cannot be written: said, and the temporary workbook is gone.
void GradebookXlsxTest::unwritableTarget() {
    QTemporaryDir dir;
    GradebookXlsx book(1, nullptr);
    QVERIFY(book.ok());
    const FileResult saved = book.save(dir.filePath(QStringLiteral("missing/grades.xlsx")));
    QVERIFY(!saved.ok);
    QVERIFY(!saved.error.isEmpty());
}

QTEST_APPLESS_MAIN(GradebookXlsxTest)

#include "tst_gradebook_xlsx.moc"
