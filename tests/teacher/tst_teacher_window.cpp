// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's window, offscreen, found and read by its controls' names: a
// test opened shows its questions and check's findings; a class graded shows
// the gradebook tsttool writes and the report's charts painted on screen.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "classresults/ClassGrading.h"
#include "teacher/ChartView.h"
#include "teacher/TeacherWindow.h"
#include "testfile/TestFile.h"

namespace {

// The five questions that tests/classresults/fixtures/answers.csv answers.
TestProgram classTest() {
    TestProgram test;
    test.ClearTestQuestions();
    test.TestQuestions(1).set(QStringLiteral("What is 2 + 2?"), {"4", "3", "22", "5"}, "A", "M");
    test.TestQuestions(2).set(QStringLiteral("Fire is hot."), {"True", "False"}, "B", "T");
    test.TestQuestions(3).set(QStringLiteral("The capital of France is"),
                              {"Rome", "Madrid", "Paris", "Berlin"}, "C", "M");
    test.TestQuestions(4).set(QStringLiteral("Which is prime?"), {"4", "6", "9", "7"}, "D", "M");
    test.TestQuestions(5).set(QStringLiteral("The largest planet is"),
                              {"Mars", "Jupiter", "Venus", "Earth"}, "B", "M");
    return test;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList texts(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

}  // namespace

class TeacherWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void opensTestWithQuestionsAndNoFindings();
    void showsCheckFindings_data();
    void showsCheckFindings();
    void dropAndRecentFilesOpenTests();
    void gradesClassIntoTableAndCharts();
    void savesGradebookAndReportAsTsttool();
    void rowsLeftOutAreListed();
    void everyControlIsNamed();

  private:
    template <typename T>
    T* child(TeacherWindow& window, const char* name) {
        T* found = window.findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no control named %s", name);
        return found;
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

void TeacherWindowTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QStandardPaths::setTestModeEnabled(true);  // settings under a test folder, not the user's
    QApplication::setOrganizationName(QStringLiteral("Brevox Test"));
    QApplication::setApplicationName(QStringLiteral("teacher window test"));
    const TestProgram test = classTest();
    QVERIFY(WriteTestFile(path("class.tst"), test, 5));
    QVERIFY(QFile::copy(QStringLiteral(CLASS_FIXTURES "/answers.csv"), path("answers.csv")));
}

void TeacherWindowTest::init() { QSettings().clear(); }

void TeacherWindowTest::opensTestWithQuestionsAndNoFindings() {
    TeacherWindow window;
    QVERIFY(!child<QAction>(window, "gradeAction")->isEnabled());
    QVERIFY(window.openTest(path("class.tst")));
    auto* questions = child<QTableWidget>(window, "questionTable");
    QCOMPARE(questions->rowCount(), 5);
    QCOMPARE(questions->item(0, 1)->text(), QStringLiteral("What is 2 + 2?"));
    QCOMPARE(questions->item(1, 0)->text(), QStringLiteral("True/false"));
    QCOMPARE(questions->item(1, 2)->text(), QStringLiteral("A) True\nB) False"));
    QCOMPARE(questions->item(2, 3)->text(), QStringLiteral("C"));
    QCOMPARE(texts(child<QListWidget>(window, "findingsList")), QStringList{"No faults."});
    QCOMPARE(child<QLabel>(window, "testSummary")->text(),
             QStringLiteral("class.tst: 5 questions, no faults."));
    QVERIFY(child<QAction>(window, "gradeAction")->isEnabled());
    QVERIFY(!child<QAction>(window, "saveGradebookAction")->isEnabled());
}

void TeacherWindowTest::showsCheckFindings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("finding");

    TestProgram test = classTest();
    // Answer C names a blank option: the program reads it, check finds it.
    test.TestQuestions(2).set(QStringLiteral("Fire is hot."), {"True", "False"}, "C", "T");
    QTest::newRow("answer names a blank option")
        << testFileBytes(test, 5) << true << "question 2, item 6 (answer)";
    // The file stops inside the third question: the program refuses it.
    const QByteArray whole = testFileBytes(classTest(), 5);
    QTest::newRow("cut short") << whole.left(whole.indexOf("Paris")) << false << "question 3";
}

void TeacherWindowTest::showsCheckFindings() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    QFETCH(QString, finding);
    const QString file = path(QStringLiteral("faulty.tst"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();

    TeacherWindow window;
    QVERIFY(window.openTest(path("class.tst")));
    QCOMPARE(window.openTest(file), opens);
    const QStringList findings = texts(child<QListWidget>(window, "findingsList"));
    QCOMPARE(findings.size(), 1);
    QVERIFY2(findings.first().startsWith(QStringLiteral("faulty.tst: byte ")), qPrintable(findings.first()));
    QVERIFY2(findings.first().contains(finding), qPrintable(findings.first()));
    // A refused test leaves nothing to grade, not the test opened before it.
    QCOMPARE(child<QAction>(window, "gradeAction")->isEnabled(), opens);
    QCOMPARE(child<QTableWidget>(window, "questionTable")->rowCount(), opens ? 5 : 0);
}

void TeacherWindowTest::dropAndRecentFilesOpenTests() {
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(path("answers.csv"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &refused);
    QVERIFY(!refused.isAccepted());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path("class.tst"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QCOMPARE(child<QTableWidget>(window, "questionTable")->rowCount(), 5);

    const QString absolute = QFileInfo(path("class.tst")).absoluteFilePath();
    QCOMPARE(window.recentFiles(), QStringList{absolute});

    // A second window (the next start) offers it and opens it from the menu.
    TeacherWindow next;
    auto* recent = child<QAction>(next, "recentFile1");
    QCOMPARE(recent->text(), QStringLiteral("&1 class.tst"));
    recent->trigger();
    QCOMPARE(child<QTableWidget>(next, "questionTable")->rowCount(), 5);
    child<QAction>(next, "clearRecentAction")->trigger();
    QVERIFY(next.recentFiles().isEmpty());
    QVERIFY(!next.findChild<QAction*>(QStringLiteral("recentFile1")));
}

void TeacherWindowTest::gradesClassIntoTableAndCharts() {
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openTest(path("class.tst")));
    auto* scores = child<ChartView>(window, "scoresChart");
    auto* questionsChart = child<ChartView>(window, "questionsChart");
    scores->resize(500, 400);
    questionsChart->resize(500, 400);
    const QImage blankScores = scores->grab().toImage();
    const QImage blankQuestions = questionsChart->grab().toImage();

    QVERIFY(window.gradeClass(path("answers.csv")));
    QCOMPARE(child<QTabWidget>(window, "pages")->currentIndex(), 1);
    auto* table = child<QTableWidget>(window, "gradebookTable");
    QCOMPARE(table->rowCount(), 11);
    QCOMPARE(table->columnCount(), 10);
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("right"));
    QCOMPARE(table->horizontalHeaderItem(9)->text(), QStringLiteral("Q5"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Smith, Bob"));
    QCOMPARE(table->item(1, 4)->text(), QStringLiteral("80"));
    QCOMPARE(table->item(1, 9)->text(), QStringLiteral("XAX"));
    QCOMPARE(table->item(9, 1)->text(), QStringLiteral("'=Jo"));
    QCOMPARE(table->item(10, 3)->text(), QStringLiteral("0"));
    // Wrong answers stand out; right ones keep the table's own background.
    QVERIFY(table->item(1, 9)->background().style() != Qt::NoBrush);
    QCOMPARE(table->item(1, 8)->background().style(), Qt::NoBrush);
    QVERIFY(!child<QListWidget>(window, "leftOutList")->isVisibleTo(&window));
    QVERIFY(child<QLabel>(window, "classSummary")->text().startsWith(
        QStringLiteral("11 students graded. Mean ")));

    for (ChartView* chart : {scores, questionsChart, child<ChartView>(window, "optionsChart")}) {
        QVERIFY(chart->analysis());
        QCOMPARE(chart->analysis()->test.students, qint64(11));
    }
    QVERIFY(scores->grab().toImage() != blankScores);
    QVERIFY(questionsChart->grab().toImage() != blankQuestions);
    // Five questions' option bars need more height than the hint's placeholder.
    auto* options = child<ChartView>(window, "optionsChart");
    options->grab();
    QVERIFY2(options->minimumHeight() > 400, qPrintable(QString::number(options->minimumHeight())));
}

void TeacherWindowTest::savesGradebookAndReportAsTsttool() {
    TeacherWindow window;
    QVERIFY(!window.saveGradebook(path("nothing.csv")));
    QVERIFY(!QFile::exists(path("nothing.csv")));
    QVERIFY(window.openTest(path("class.tst")));
    QVERIFY(window.gradeClass(path("answers.csv")));
    QVERIFY(child<QAction>(window, "saveGradebookAction")->isEnabled());
    QCOMPARE(child<QAction>(window, "saveGradebookAction")->shortcut(), QKeySequence(QKeySequence::Save));
    QVERIFY(window.saveGradebook(path("window-grades.csv")));

    const TestProgram test = classTest();
    const ClassGradingResult library =
        gradeClassFiles(test, 5, path("answers.csv"), path("library-grades.csv"));
    QCOMPARE(library.graded, qint64(11));
    const QByteArray expected = readAll(path("library-grades.csv"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readAll(path("window-grades.csv")), expected);

    QVERIFY(window.saveReport(path("report.pdf")));
    const QByteArray pdf = readAll(path("report.pdf"));
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.size() > 2000);

    // A folder that does not exist: refused, and said so.
    QVERIFY(!window.saveGradebook(path("no/such/folder/grades.csv")));
    QVERIFY(window.statusBar()->currentMessage().contains(QStringLiteral("grades.csv")));
}

void TeacherWindowTest::rowsLeftOutAreListed() {
    QFile answers(path("mixed.csv"));
    QVERIFY(answers.open(QIODevice::WriteOnly | QIODevice::Truncate));
    answers.write("student_id,name,version,answers\n1,Ann,1,ABCDB\n2,Bob,1,ABCD\n3,Cy,1,ABCDB\n");
    answers.close();
    TeacherWindow window;
    QVERIFY(window.openTest(path("class.tst")));
    QVERIFY(window.gradeClass(path("mixed.csv")));
    QCOMPARE(child<QTableWidget>(window, "gradebookTable")->rowCount(), 2);
    auto* leftOut = child<QListWidget>(window, "leftOutList");
    QVERIFY(leftOut->isVisibleTo(&window));
    QCOMPARE(texts(leftOut),
             QStringList{"mixed.csv:3: 4 answers for a test of 5 questions; left out"});

    // Nothing gradable: no gradebook to save, the reasons still shown.
    QVERIFY(answers.open(QIODevice::WriteOnly | QIODevice::Truncate));
    answers.write("1,Ann,1,AB\n");
    answers.close();
    QVERIFY(!window.gradeClass(path("mixed.csv")));
    QCOMPARE(child<QTableWidget>(window, "gradebookTable")->rowCount(), 0);
    QCOMPARE(texts(leftOut).size(), 1);
    QVERIFY(!child<QAction>(window, "saveGradebookAction")->isEnabled());
    QVERIFY(!child<ChartView>(window, "scoresChart")->analysis());
}

void TeacherWindowTest::everyControlIsNamed() {
    TeacherWindow window;
    const char* const controls[] = {"pages",        "testSummary",   "questionTable",
                                    "findingsList", "classSummary",  "gradebookTable",
                                    "leftOutList",  "chartTabs",     "scoresChart",
                                    "questionsChart", "optionsChart", "optionsScroll"};
    for (const char* name : controls) {
        QVERIFY2(!child<QWidget>(window, name)->accessibleName().isEmpty(), name);
    }
    for (const char* name : {"openAction", "gradeAction", "saveGradebookAction",
                             "saveReportAction", "quitAction", "aboutAction"}) {
        QVERIFY2(!child<QAction>(window, name)->text().isEmpty(), name);
    }
    QCOMPARE(child<QAction>(window, "openAction")->shortcut(), QKeySequence(QKeySequence::Open));
}

QTEST_MAIN(TeacherWindowTest)
#include "tst_teacher_window.moc"
