// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's window, offscreen, found and read by its controls' names: a
// test opened shows its questions and check's findings; a class graded shows
// the gradebook tsttool writes and the report's charts painted on screen.
#include <sys/resource.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "classresults/ClassGrading.h"
#include "classresults/GradingDecisions.h"
#include "platform/ScriptedPlatform.h"
#include "support/FileBytes.h"
#include "support/Poppler.h"
#include "support/SampleClass.h"
#include "teacher/ChartView.h"
#include "teacher/GradingDialogs.h"
#include "teacher/PaperDialog.h"
#include "teacher/TeacherWindow.h"
#include "testfile/TestFile.h"

namespace {

// A gradebook cell as the table shows it.
QString cellText(const QAbstractItemModel* table, int row, int column) {
    // data() without a role asks for Qt::DisplayRole, so what is compared is the text a teacher
    // reads, whatever type the model keeps. Numbers are therefore expected as strings: "80", not
    // 80.
    return table->index(row, column).data().toString();
}

// What one run of tsttool left behind. A status of -1 means it did not start, crashed or ran out
// of time. The tests expect 0 for work done in full, 3 for output written with something left out,
// and 1 for nothing written, so -1 matches none of them.
struct Run {
    int status = -1;
    QStringList messages;  // standard error, a line each, without "tsttool: "
};

// Runs the built tsttool in folder, its files named relative to it, so its
// messages name them as the window does.
Run tsttool(const QString& folder, const QStringList& arguments) {
    // QProcess kills a process that is still running when it is destroyed, so the early return
    // after a timeout leaves no tsttool behind to write into the folder.
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TSTTOOL_PATH), arguments);
    Run run;
    // waitForFinished() gives up after 120000 ms, two minutes, and is also false when the program
    // could not be started. The exit code is read after this check because it means nothing for a
    // process that crashed.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    // Messages keep the order in which tsttool printed them, and several tests rely on it: the
    // last one is compared with the window's status bar and those before it with its message list.
    // Other lines are dropped, among them the empty piece that split() leaves after the final line
    // break.
    for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split('\n')) {
        // Qt's notice about XDG_RUNTIME_DIR is none of tsttool's messages.
        if (line.startsWith(QLatin1String("tsttool: ")))
            run.messages << line.mid(int(qstrlen("tsttool: ")));
    }
    return run;
}

// Asks pdfinfo for the page count. MultilineOption lets ^ and $ match at line ends, so the
// "Pages:" line is found in the middle of the output: "Pages:    3" gives 3. With no such line the
// result is -1, which equals no expected count and so fails the caller's comparison.
int pdfPages(const QString& path) {
    const QString info = poppler(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
            .match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of a PDF as it stands on the page: -layout keeps columns and spacing, and the final "-"
// sends the text to standard output instead of a file. Two PDFs are compared by this text, which
// leaves fonts, lines and the files' own bytes out of the comparison.
QString pdfText(const QString& path) {
    return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// The list's lines from top to bottom, so a comparison checks their order and number as well as
// their words.
QStringList texts(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

}  // namespace

// One window test per slot, run by Qt Test in the order declared here, a slot with a _data twin
// once per row. The slots share the folder dir_, and several write files of the same name there,
// so each slot writes its own inputs before reading them. Slots that save grading decisions or add
// to an answers file work in a folder of their own: class.grading.json left beside the shared
// class.tst would change how later slots grade.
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
    void savesCutShortAreRefused_data();
    void savesCutShortAreRefused();
    void rowsLeftOutAreListed();
    void everyControlIsNamed();
    void screenReaderHearsWhatLabelsSay();
    void screenReaderHearsTheCurrentPage();

    // Formats and paper, as tsttool makes them.
    void exportThenImportBack_data();
    void exportThenImportBack();
    void exportTellsWhatWasLeftOut_data();
    void exportTellsWhatWasLeftOut();
    void importTellsWhatItSkipped_data();
    void importTellsWhatItSkipped();
    void importOffersToSplitABigBank();
    void outputsNeverReplaceInputs();
    void writeFailuresNameTheFile_data();
    void writeFailuresNameTheFile();
    void printsHandOutAndKeys_data();
    void printsHandOutAndKeys();
    void printsAnswerSheets();
    void gradesVersionsInPrintedOrder();
    void paperDialogReadsItsControls();
    void importDialogChecksItsFields();
    void importDialogRecognisesTheContent_data();
    void importDialogRecognisesTheContent();
    void printChoicesAreRememberedPerTest();
    void changedGradingOptionGradesAgain();
    void gradebookFitsAt1280By800();

    // After the test: fixing the key, the roster, the results handed back.
    void fixTheKeyRoad();
    void fixTheKeyKeepsFiguresFinerThanItShows();
    void rosterAndTypedRowOnTheClassPage();
    void undecidedAnswersAreSaid();
    void exportsWriteWhatTsttoolWrites();

  private:
    // Finds a control by object name and type, so a control that has the name but another class
    // counts as missing too. A miss ends the whole run through qFatal(): QVERIFY cannot be used
    // here because it returns without a value. Callers may use the result without a null check.
    // Where absence is itself the expectation, the tests call findChild() directly.
    template <typename T>
    T* child(TeacherWindow& window, const char* name) {
        T* found = window.findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no control named %s", name);
        return found;
    }
    // The full path of a file in the shared folder. It neither creates the file nor checks for it,
    // so it serves for outputs and for files meant to be missing as well.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Made when the test object is made and removed with its contents when that object goes, so
    // files live from one slot to the next but not from one run to the next.
    QTemporaryDir dir_;
};

// Runs once, before the first init(). A failure here keeps Qt Test from running the other slots,
// which could not do without the folder or the sample class.
void TeacherWindowTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QStandardPaths::setTestModeEnabled(true);  // settings under a test folder, not the user's
    // QSettings() without arguments finds its storage by the organization and application names,
    // so both are set before init() clears the settings and before a window or dialog reads them.
    QApplication::setOrganizationName(QStringLiteral("Brevox Test"));
    QApplication::setApplicationName(QStringLiteral("teacher window test"));
    QVERIFY(sampleclass::write(dir_.path()));
}

// Runs before each slot and each data row, so recent files and remembered print choices start
// empty. dropAndRecentFilesOpenTests() expects exactly one recent file, and
// paperDialogReadsItsControls() expects one version and no seed. Within a slot the settings last,
// and that is how a second window or dialog there sees what the first one stored.
void TeacherWindowTest::init() { QSettings().clear(); }

void TeacherWindowTest::opensTestWithQuestionsAndNoFindings() {
    TeacherWindow window;
    QVERIFY(!child<QAction>(window, "gradeAction")->isEnabled());
    QVERIFY(window.openTest(path("class.tst")));
    // The columns are the question's type, its text, its options and its answer, in that order.
    // Rows count from 0 while questions count from 1, so item(2, 3) is the answer to question 3.
    auto* questions = child<QTableWidget>(window, "questionTable");
    QCOMPARE(questions->rowCount(), 5);
    QCOMPARE(questions->item(0, 1)->text(), QStringLiteral("What is 2 + 2?"));
    QCOMPARE(questions->item(1, 0)->text(), QStringLiteral("True/false"));
    // Two lines, not four: the options a true/false question leaves blank are not listed as empty
    // C) and D) lines.
    QCOMPARE(questions->item(1, 2)->text(), QStringLiteral("A) True\nB) False"));
    QCOMPARE(questions->item(2, 3)->text(), QStringLiteral("C"));
    QCOMPARE(texts(child<QListWidget>(window, "findingsList")), QStringList{"No faults."});
    QCOMPARE(child<QLabel>(window, "testSummary")->text(),
             QStringLiteral("class.tst: 5 questions, no faults."));
    QVERIFY(child<QAction>(window, "gradeAction")->isEnabled());
    // A test alone is enough for grading but not for saving a gradebook, which needs a class that
    // has been graded.
    QVERIFY(!child<QAction>(window, "saveGradebookAction")->isEnabled());
}

void TeacherWindowTest::showsCheckFindings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("finding");

    // TestQuestions() counts from 1, so this changes question 2 of a good test and leaves the
    // other four alone. The one finding expected below can then come from nothing else.
    TestProgram test = sampleclass::test();
    // Answer C names a blank option: the program reads it, check finds it.
    test.TestQuestions(2).set(QStringLiteral("Fire is hot."), {"True", "False"}, "C", "T");
    QTest::newRow("answer names a blank option")
        << testFileBytes(test, 5) << true << "question 2, item 6 (answer)";
    // The file stops inside the third question: the program refuses it.
    const QByteArray whole = testFileBytes(sampleclass::test(), 5);
    // "Paris" is the third option of question 3, after "Rome" and "Madrid". Cutting the bytes just
    // before it leaves questions 1 and 2 whole and stops inside question 3, which is the question
    // the finding must name.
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
    // A good test is opened first so that a refusal has something to clear away. Without it, an
    // empty table and a disabled Grade action would prove nothing, as a new window looks the same.
    QVERIFY(window.openTest(path("class.tst")));
    QCOMPARE(window.openTest(file), opens);
    const QStringList findings = texts(child<QListWidget>(window, "findingsList"));
    QCOMPARE(findings.size(), 1);
    // The finding names the file without its folder and gives the byte where the fault lies. The
    // number itself is left open here, as it depends on how the file is laid out.
    QVERIFY2(findings.first().startsWith(QStringLiteral("faulty.tst: byte ")), qPrintable(findings.first()));
    QVERIFY2(findings.first().contains(finding), qPrintable(findings.first()));
    // A refused test leaves nothing to grade, not the test opened before it.
    QCOMPARE(child<QAction>(window, "gradeAction")->isEnabled(), opens);
    // A test with a finding that still opens shows its five questions. A refused one leaves no
    // rows, not even those of class.tst from two calls earlier.
    QCOMPARE(child<QTableWidget>(window, "questionTable")->rowCount(), opens ? 5 : 0);
}

void TeacherWindowTest::dropAndRecentFilesOpenTests() {
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(path("answers.csv"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    // The events are built and sent by hand, so no real drag, mouse or other application is
    // needed. The answer is read from the event: an answers file is turned away already on
    // entering, before any drop.
    QApplication::sendEvent(&window, &refused);
    QVERIFY(!refused.isAccepted());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path("class.tst"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    // The drop carries the same data as the accepted entry and must open the test at once. The
    // table's rows are checked straight after sendEvent(), which delivers the event before it
    // returns.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QCOMPARE(child<QTableWidget>(window, "questionTable")->rowCount(), 5);

    // The recent list holds absolute paths, so an entry still finds its file when a later start
    // has another working directory. The comparison with a list of one also shows that the refused
    // answers.csv was not added.
    const QString absolute = QFileInfo(path("class.tst")).absoluteFilePath();
    QCOMPARE(window.recentFiles(), QStringList{absolute});

    // A second window (the next start) offers it and opens it from the menu.
    TeacherWindow next;
    // Nothing was handed from the first window to this one: the entry comes from the settings they
    // share. In "&1 class.tst" the ampersand makes 1 the key for the entry, and the file is shown
    // without its folder.
    auto* recent = child<QAction>(next, "recentFile1");
    QCOMPARE(recent->text(), QStringLiteral("&1 class.tst"));
    recent->trigger();
    QCOMPARE(child<QTableWidget>(next, "questionTable")->rowCount(), 5);
    child<QAction>(next, "clearRecentAction")->trigger();
    QVERIFY(next.recentFiles().isEmpty());
    // After clearing, the action itself is gone, not just disabled. findChild() is used here
    // because child() would end the run on a missing name.
    QVERIFY(!next.findChild<QAction*>(QStringLiteral("recentFile1")));
}

void TeacherWindowTest::gradesClassIntoTableAndCharts() {
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openTest(path("class.tst")));
    auto* scores = child<ChartView>(window, "scoresChart");
    auto* questionsChart = child<ChartView>(window, "questionsChart");
    // Both charts get a fixed size and are grabbed before any class exists. These pictures are the
    // baseline: after grading, each chart must look different from its own empty self.
    scores->resize(500, 400);
    questionsChart->resize(500, 400);
    const QImage blankScores = scores->grab().toImage();
    const QImage blankQuestions = questionsChart->grab().toImage();

    QVERIFY(window.gradeClass(path("answers.csv")));
    // Grading turns to the Class page by itself; page 0 is the test, page 1 the class.
    QCOMPARE(child<QTabWidget>(window, "pages")->currentIndex(), 1);
    QAbstractItemModel* table = child<QTableView>(window, "gradebookTable")->model();
    QCOMPARE(table->rowCount(), 11);
    // Ten columns for five questions: ID, name, version, number right and percent come first, then
    // one column per question. Question q therefore stands in column 4 + q, so Q5 is column 9, as
    // its heading confirms.
    QCOMPARE(table->columnCount(), 10);
    QCOMPARE(table->headerData(3, Qt::Horizontal).toString(), QStringLiteral("right"));
    QCOMPARE(table->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Q5"));
    QCOMPARE(cellText(table, 1, 1), QStringLiteral("Smith, Bob"));
    QCOMPARE(cellText(table, 1, 4), QStringLiteral("80"));
    // A wrong answer is shown between two X's. Bob answered A to question 5, whose key is B, so
    // the cell reads XAX. With his other four answers right he has 4 of 5, the 80 in column 4.
    QCOMPARE(cellText(table, 1, 9), QStringLiteral("XAX"));
    // The name as the student gave it: the apostrophe that keeps a spreadsheet
    // from running it is the saved file's (savesGradebookAndReportAsTsttool).
    QCOMPARE(cellText(table, 9, 1), QStringLiteral("=Jo"));
    QCOMPARE(cellText(table, 10, 3), QStringLiteral("0"));
    // Wrong answers stand out; right ones keep the table's own background.
    QVERIFY(table->index(1, 9).data(Qt::BackgroundRole).isValid());
    // Column 8 is Bob's right answer to question 4. An invalid value for the background role means
    // the model has no colour of its own to give, so the view uses its usual one.
    QVERIFY(!table->index(1, 8).data(Qt::BackgroundRole).isValid());
    QVERIFY(!child<QListWidget>(window, "leftOutList")->isVisibleTo(&window));
    QVERIFY(child<QLabel>(window, "classSummary")->text().startsWith(
        QStringLiteral("11 students graded. Mean ")));

    // The three charts must show the same class. The cast to qint64 is there because QCOMPARE
    // wants both sides to have the same type.
    for (ChartView* chart : {scores, questionsChart, child<ChartView>(window, "optionsChart")}) {
        QVERIFY(chart->analysis());
        QCOMPARE(chart->analysis()->test.students, qint64(11));
    }
    QVERIFY(scores->grab().toImage() != blankScores);
    QVERIFY(questionsChart->grab().toImage() != blankQuestions);
    // Five questions' option bars need more height than the hint's placeholder.
    auto* options = child<ChartView>(window, "optionsChart");
    // The chart works out the height it needs while painting, so it is grabbed, which forces a
    // paint, before its minimum height is read.
    options->grab();
    QVERIFY2(options->minimumHeight() > 400, qPrintable(QString::number(options->minimumHeight())));

    // Each option's text from the test stands beside its letter: the same
    // chart without the texts differs only there, left of the bars.
    const ClassAnalysis* shown = options->analysis();
    // items counts from 0, so items[1] is question 2. Options a question lacks are empty strings
    // in the array of four. The extra parentheses around the expected arrays keep the macro from
    // splitting them at their commas.
    QCOMPARE(shown->items.size(), 5);
    QCOMPARE(shown->items[1].optionTexts, (std::array<QString, 4>{"True", "False", "", ""}));
    QCOMPARE(shown->items[2].optionTexts,
             (std::array<QString, 4>{"Rome", "Madrid", "Paris", "Berlin"}));
    // A full copy of the analysis in which just the option texts are emptied. Any pixel that
    // differs between the two pictures must then come from those texts.
    ClassAnalysis bare = *shown;
    for (ItemStatistics& item : bare.items) item.optionTexts = {};
    const QImage withTexts = options->grab().toImage();
    const QSize size = options->size();
    options->setAnalysis(&bare);  // shrinks to a placeholder's height until painted
    // The grab makes the chart paint and ask for its real height again, and processEvents() lets
    // the layout act on that. The size is then put back to the one noted before, because two
    // pictures can be compared pixel by pixel only if they are equally large.
    options->grab();
    QApplication::processEvents();
    options->resize(size);
    const QImage withoutTexts = options->grab().toImage();
    // The chart gets back the analysis it had before bare, a local of this slot, goes out of
    // scope.
    options->setAnalysis(shown);
    QCOMPARE(withoutTexts.size(), withTexts.size());
    // Each differing pixel must lie in the left half: in a picture 500 wide, x may be 0 to 249.
    // The count guards the other way round, since a chart that drew no texts would have no pixel
    // in the wrong place either.
    int changed = 0;
    for (int y = 0; y < withTexts.height(); ++y) {
        for (int x = 0; x < withTexts.width(); ++x) {
            if (withTexts.pixel(x, y) == withoutTexts.pixel(x, y)) continue;
            ++changed;
            QVERIFY2(x < withTexts.width() / 2,
                     qPrintable(QStringLiteral("changed at %1,%2 of %3").arg(x).arg(y).arg(withTexts.width())));
        }
    }
    QVERIFY2(changed > 200, qPrintable(QString::number(changed)));
}

void TeacherWindowTest::savesGradebookAndReportAsTsttool() {
    TeacherWindow window;
    // With no class graded there is nothing to save: the call is refused and no empty file is left
    // behind.
    QVERIFY(!window.saveGradebook(path("nothing.csv")));
    QVERIFY(!QFile::exists(path("nothing.csv")));
    QVERIFY(window.openTest(path("class.tst")));
    QVERIFY(window.gradeClass(path("answers.csv")));
    QVERIFY(child<QAction>(window, "saveGradebookAction")->isEnabled());
    QCOMPARE(child<QAction>(window, "saveGradebookAction")->shortcut(), QKeySequence(QKeySequence::Save));
    QVERIFY(window.saveGradebook(path("window-grades.csv")));

    const TestProgram test = sampleclass::test();
    // The same grading done by the library function without a window, written to a second file. It
    // must give the same eleven students and the same bytes, which ties the window's saving to the
    // code beneath it.
    const ClassGradingResult library =
        gradeClassFiles(test, 5, path("answers.csv"), path("library-grades.csv"));
    QCOMPARE(library.graded, qint64(11));
    const QByteArray expected = readAll(path("library-grades.csv"));
    // Checked first because two empty results would compare as equal and the next line would then
    // prove nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readAll(path("window-grades.csv")), expected);

    QVERIFY(window.saveReport(path("report.pdf")));
    const QByteArray pdf = readAll(path("report.pdf"));
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.size() > 2000);
    // Every page says how many there are, the facility chart's dashed lines
    // are named, and the last section says how the figures are counted.
    const QString text = pdfText(path("report.pdf"));
    const int pages = pdfPages(path("report.pdf"));
    // This comes before the loop on purpose: if the page count could not be read, pages is -1 and
    // the loop below would run no rounds and pass.
    QVERIFY(pages >= 2);
    for (int page = 1; page <= pages; ++page)
        QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)), qPrintable(text));
    // These phrases are looked for in the extracted text, so they must be real text in the PDF
    // rather than part of a picture.
    QVERIFY(text.contains(QStringLiteral("20%: almost no one")));
    QVERIFY(text.contains(QStringLiteral("90%: almost everyone")));
    QVERIFY(text.contains(QStringLiteral("gures are counted")));  // "fi" is one glyph in the PDF
    QVERIFY(text.contains(QStringLiteral("max(1, round(0.27")));

    // A folder that does not exist: refused, and said so.
    QVERIFY(!window.saveGradebook(path("no/such/folder/grades.csv")));
    // A refused save is told in the status bar. The file's name is the part checked here;
    // writeFailuresNameTheFile() looks at the wording more closely.
    QVERIFY(window.statusBar()->currentMessage().contains(QStringLiteral("grades.csv")));
}

void TeacherWindowTest::savesCutShortAreRefused_data() {
    QTest::addColumn<bool>("report");
    QTest::newRow("gradebook") << false;
    QTest::newRow("report") << true;
}

// A disk that fills mid-write, made by a file size limit: the save fails, says
// so, and the file saved before stays whole.
void TeacherWindowTest::savesCutShortAreRefused() {
    QFETCH(bool, report);
    TeacherWindow window;
    QVERIFY(window.openTest(path("class.tst")));
    QVERIFY(window.gradeClass(path("answers.csv")));
    const QString file = path(report ? "cut-report.pdf" : "cut-grades.csv");
    // One lambda makes both saves, so the second try writes the same content to the same file as
    // the first. The first must succeed: it provides the file that has to survive and the size
    // from which the limit is worked out.
    const auto save = [&] { return report ? window.saveReport(file) : window.saveGradebook(file); };
    QVERIFY(save());
    const QByteArray whole = readAll(file);
    QVERIFY(whole.size() > 200);

    // The limit holds for the whole process, not for one file, so the old one is kept and put back
    // right after the save. It covers as few statements as possible, and no QVERIFY that could
    // return early stands between a successful lowering and the restoring.
    rlimit old{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    // A write past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that the saving code can notice and report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);  // the write fails, not the test
    // Half the size of the good file, so the write starts well and then fails: a file of 1000
    // bytes gets a limit of 500. Only the soft limit is lowered. The hard limit stays, because an
    // ordinary process that lowered it could not raise it again.
    const rlimit cut{rlim_t(whole.size() / 2), old.rlim_max};
    QVERIFY(setrlimit(RLIMIT_FSIZE, &cut) == 0);
    const bool saved = save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    QVERIFY(!saved);
    // The first save's bytes must still be there in full. This fails if the second save wrote
    // straight into the old file, which would be cut at the limit.
    QCOMPARE(readAll(file), whole);
    // The message begins with the file's full path in the platform's notation, then a colon, then
    // the reason.
    QVERIFY2(window.statusBar()->currentMessage().startsWith(QDir::toNativeSeparators(file) + ": "),
             qPrintable(window.statusBar()->currentMessage()));
}

void TeacherWindowTest::rowsLeftOutAreListed() {
    QFile answers(path("mixed.csv"));
    QVERIFY(answers.open(QIODevice::WriteOnly | QIODevice::Truncate));
    answers.write("student_id,name,version,answers\n1,Ann,1,ABCDB\n2,Bob,1,ABCD\n3,Cy,1,ABCDB\n");
    answers.close();
    TeacherWindow window;
    QVERIFY(window.openTest(path("class.tst")));
    QVERIFY(window.gradeClass(path("mixed.csv")));
    QCOMPARE(child<QTableView>(window, "gradebookTable")->model()->rowCount(), 2);
    auto* leftOut = child<QListWidget>(window, "leftOutList");
    // The window is not shown in this slot, so isVisible() would be false for everything in it.
    // isVisibleTo() asks whether the list would be seen if the window were shown.
    QVERIFY(leftOut->isVisibleTo(&window));
    // Under a caption whose shortcut reaches the list.
    QVERIFY(child<QLabel>(window, "leftOutLabel")->isVisibleTo(&window));
    QCOMPARE(child<QLabel>(window, "leftOutLabel")->buddy(), leftOut);
    QCOMPARE(texts(leftOut),
             QStringList{"mixed.csv:3: 4 answers for a test of 5 questions; left out"});

    // Nothing gradable: no gradebook to save, the reasons still shown.
    QVERIFY(answers.open(QIODevice::WriteOnly | QIODevice::Truncate));
    answers.write("1,Ann,1,AB\n");
    answers.close();
    // A class without one gradable row counts as a failure, and the two students graded a moment
    // ago must not stay on screen as if they were this file's result. The table, the save action
    // and the chart are each checked for leftovers.
    QVERIFY(!window.gradeClass(path("mixed.csv")));
    QCOMPARE(child<QTableView>(window, "gradebookTable")->model()->rowCount(), 0);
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
    // An accessible name is what a screen reader speaks for a control, and its absence is
    // invisible on screen. child() also pins down the object names, since a renamed control ends
    // the run here.
    for (const char* name : controls) {
        QVERIFY2(!child<QWidget>(window, name)->accessibleName().isEmpty(), name);
    }
    for (const char* name : {"messagesList", "gradeVersionsSpin", "printedOrderCheck",
                             "gradeSeedEdit"}) {
        QVERIFY2(!child<QWidget>(window, name)->accessibleName().isEmpty(), name);
    }
    for (const char* name : {"openAction", "gradeAction", "saveGradebookAction",
                             "saveReportAction", "quitAction", "aboutAction", "importAction",
                             "exportAction", "printAction", "sheetsAction"}) {
        // Actions are checked by their text, which menus show and from which Qt takes the
        // accessible name of a menu entry.
        QVERIFY2(!child<QAction>(window, name)->text().isEmpty(), name);
    }
    QCOMPARE(child<QAction>(window, "openAction")->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(child<QAction>(window, "printAction")->shortcut(), QKeySequence(QKeySequence::Print));
    // Nothing to export or print before a test is open.
    for (const char* name : {"exportAction", "printAction", "sheetsAction"})
        QVERIFY2(!child<QAction>(window, name)->isEnabled(), name);
    QVERIFY(child<QAction>(window, "importAction")->isEnabled());

    // Both kinds of the dialog are walked widget by widget, so a control added later is checked
    // without being listed here.
    for (PaperDialog::Kind kind : {PaperDialog::HandOut, PaperDialog::Sheets}) {
        PaperDialog dialog(kind, path("class.tst"));
        const QList<QWidget*> controls = dialog.findChildren<QWidget*>();
        for (QWidget* control : controls) {
            // Only controls that take input need a name of their own here. Labels, frames and
            // other containers are passed over.
            if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QSpinBox*>(control) &&
                !qobject_cast<QComboBox*>(control) && !qobject_cast<QAbstractButton*>(control))
                continue;
            // A spin box holds an inner line edit that Qt makes itself. It is not a control of the
            // dialog, and the spin box around it carries the name, so it is skipped.
            if (control->parent() && qobject_cast<QSpinBox*>(control->parent())) continue;
            QVERIFY2(!control->objectName().isEmpty() && !control->accessibleName().isEmpty(),
                     qPrintable(control->metaObject()->className() + QStringLiteral(" ") +
                                control->objectName()));
        }
    }
    // The Class page's controls after the test, and its two dialogs.
    for (const char* name : {"questionList", "fixKeyButton", "rosterButton", "typedRowButton",
                             "reconcileList", "countSheetButton", "rosterLabel"}) {
        QVERIFY2(!child<QWidget>(window, name)->accessibleName().isEmpty(), name);
    }
    for (const char* name : {"studentSheetsAction", "studentSheetsFolderAction", "xlsxAction"}) {
        QVERIFY2(!child<QAction>(window, name)->text().isEmpty(), name);
        // No class is graded yet, so there are no results to hand back.
        // exportsWriteWhatTsttoolWrites() checks the other side, that grading turns these actions
        // on.
        QVERIFY2(!child<QAction>(window, name)->isEnabled(), name);
    }
    // A true/false question with key B, made by hand so that the dialog can be tested without a
    // window or a class. offered runs from A to D, so this one has A and B and no C or D.
    QuestionShown shown;
    shown.number = 2;
    shown.text = QStringLiteral("Fire is hot.");
    shown.key = QStringLiteral("B");
    shown.offered = {true, true, false, false};
    FixKeyDialog fixKey(shown, GradingDecisions());
    TypedRowDialog typedRow(5, 2);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&fixKey, &typedRow}) {
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            // QAbstractSpinBox takes in the fields for decimal numbers as well as those for whole
            // ones, which matters here because the "Fix the key" dialog has QDoubleSpinBox fields.
            if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QAbstractSpinBox*>(control) &&
                !qobject_cast<QAbstractButton*>(control))
                continue;
            if (control->parent() && qobject_cast<QAbstractSpinBox*>(control->parent())) continue;
            QVERIFY2(!control->objectName().isEmpty() && !control->accessibleName().isEmpty(),
                     qPrintable(control->metaObject()->className() + QStringLiteral(" ") +
                                control->objectName()));
        }
        // No two shortcuts alike within a dialog.
        QSet<QChar> keys;
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(control))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
                text = button->text();
            // The key is the character after the ampersand: "&Points" gives p. Widgets that are
            // neither labels nor buttons leave text empty, so indexOf() returns -1 and they are
            // skipped, as is an ampersand with nothing behind it.
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            if (amp < 0 || amp + 1 >= text.size()) continue;
            const QChar key = text.at(amp + 1).toLower();
            QVERIFY2(!keys.contains(key),
                     qPrintable(dialog->objectName() + QStringLiteral(": ") + text));
            keys.insert(key);
        }
    }
    // A true/false question offers no C or D to accept.
    QVERIFY(!fixKey.findChild<QCheckBox*>(QStringLiteral("acceptCCheck"))->isEnabled());
    // The key that was passed in, B, is ticked when the dialog opens, so the teacher starts from
    // the present state.
    QVERIFY(fixKey.findChild<QCheckBox*>(QStringLiteral("acceptBCheck"))->isChecked());

    // Each form label's shortcut reaches its field: a path row's edit, not the row.
    PaperDialog handOut(PaperDialog::HandOut, path("class.tst"));
    PaperDialog sheets(PaperDialog::Sheets, path("class.tst"));
    ImportDialog import(dir_.path());
    for (QDialog* dialog :
         std::initializer_list<QDialog*>{&handOut, &sheets, &import, &fixKey, &typedRow}) {
        int labels = 0;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->text().contains(QLatin1Char('&'))) continue;
            ++labels;
            // A label's shortcut works only through its buddy, the widget that gets the focus. The
            // buddy must have an object name, which tells a real field from an unnamed container
            // around it.
            QWidget* buddy = label->buddy();
            QVERIFY2(buddy && !qobject_cast<QLabel*>(buddy) && !buddy->objectName().isEmpty(),
                     qPrintable(dialog->objectName() + QStringLiteral(": ") + label->text()));
        }
        // The "Fix the key" dialog's choices are buttons; its two number fields have labels.
        QVERIFY2(labels >= (dialog == &fixKey ? 2 : 4), qPrintable(dialog->objectName()));
    }
}

void TeacherWindowTest::exportThenImportBack_data() {
    QTest::addColumn<int>("exportFormat");
    QTest::addColumn<int>("importFormat");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("suffix");
    // Each row names the same format three ways: for the window's export, for its import and as
    // tsttool's option. The suffix keeps the rows' files apart in the shared folder. The formats
    // are stored as int and turned back into their enums when used.
    QTest::newRow("GIFT") << int(ExportFormat::Gift) << int(ImportFormat::Gift) << "--gift"
                          << "gift";
    QTest::newRow("Moodle XML") << int(ExportFormat::MoodleXml) << int(ImportFormat::MoodleXml)
                                << "--moodle-xml"
                                << "xml";
    QTest::newRow("Aiken") << int(ExportFormat::Aiken) << int(ImportFormat::Aiken) << "--aiken"
                           << "txt";
}

void TeacherWindowTest::exportThenImportBack() {
    QFETCH(int, exportFormat);
    QFETCH(int, importFormat);
    QFETCH(QString, option);
    QFETCH(QString, suffix);
    TeacherWindow window;
    // With no test open there is nothing to export, so the call is refused before the good one
    // below is tried.
    QVERIFY(!window.exportFile(path("nothing." + suffix), ExportFormat(exportFormat)));
    QVERIFY(window.openTest(path("class.tst")));
    QVERIFY(child<QAction>(window, "exportAction")->isEnabled());
    const QString exported = path("round." + suffix);
    QVERIFY(window.exportFile(exported, ExportFormat(exportFormat)));
    QVERIFY(window.statusBar()->currentMessage().startsWith(QStringLiteral("Exported class.tst")));
    // The very bytes tsttool writes.
    const Run tool = tsttool(dir_.path(), {"export", option, "class.tst", "-o", "tool." + suffix});
    QCOMPARE(tool.status, 0);
    // Comparing bytes rather than questions also covers line ends, escapes and order, so the
    // window and the command line cannot drift apart unnoticed.
    QCOMPARE(readAll(exported), readAll(path("tool." + suffix)));

    // The empty string asks for no particular range, so the whole file is imported. The target has
    // a new name, and the original class.tst stays as it was.
    QVERIFY(window.importFile(exported, ImportFormat(importFormat), QString(),
                              path("round-" + suffix + ".tst")));
    QCOMPARE(window.windowTitle(), QStringLiteral("round-%1.tst - Brevox Teacher").arg(suffix));
    // An import writes a second file beside the test, the companion, and both must be there for
    // the test to be complete.
    QVERIFY(QFile::exists(CompanionFilePath(path("round-" + suffix + ".tst"))));
    auto* questions = child<QTableWidget>(window, "questionTable");
    QCOMPARE(questions->rowCount(), 5);
    const TestProgram original = sampleclass::test();
    for (int q = 1; q <= 5; ++q) {
        // The original is read by question number, from 1, and the table by row, from 0. Texts are
        // compared trimmed, so blanks around a field do not count as a difference.
        const QuestionRecord& record = original.TestQuestions(q);
        QCOMPARE(questions->item(q - 1, 1)->text(), record.question.text().trimmed());
        QCOMPARE(questions->item(q - 1, 3)->text(), record.answer.text().trimmed());
        // Checks option A in full and that a B) line follows it. For question 2 that is "A) True"
        // and the start of "B)"; later options are not compared here.
        QVERIFY(questions->item(q - 1, 2)->text().startsWith(
            QStringLiteral("A) ") + record.opt1.text().trimmed() + QStringLiteral("\nB) ")));
    }
    QCOMPARE(window.statusBar()->currentMessage(),
             QDir::toNativeSeparators(path("round-" + suffix + ".tst")) +
                 QStringLiteral(": 5 questions imported."));
}

void TeacherWindowTest::exportTellsWhatWasLeftOut_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("blankB");  // the questions whose option B is blank
    QTest::newRow("GIFT, one left out") << int(ExportFormat::Gift) << "--gift" << true
                                        << QStringList{"3"};
    QTest::newRow("Aiken, one left out") << int(ExportFormat::Aiken) << "--aiken" << true
                                         << QStringList{"3"};
    // Question 2 is not in this list because the test's body empties its second option separately;
    // together they make all five. In the other rows only question 3 has a gap.
    QTest::newRow("Moodle XML, all left out")
        << int(ExportFormat::MoodleXml) << "--moodle-xml" << false
        << QStringList{"1", "3", "4", "5"};
}

void TeacherWindowTest::exportTellsWhatWasLeftOut() {
    QFETCH(int, format);
    QFETCH(QString, option);
    QFETCH(bool, written);
    QFETCH(QStringList, blankB);
    TestProgram test = sampleclass::test();
    for (const QString& q : blankB) {
        QuestionRecord& record = test.TestQuestions(q.toInt());
        // Option B is emptied while C and D stay, so the options have a hole in the middle. The
        // answer is set to A, which is still filled, so the hole is the question's one problem.
        record.set(record.question.text(), {record.opt1.text(), "", record.opt3.text(), record.opt4.text()},
                   "A", "M");
    }
    // True/false stays: the test can export nothing only when all are gone.
    if (!written) test.TestQuestions(2).set(QStringLiteral("Fire is hot."), {"True", ""}, "A", "T");
    QVERIFY(WriteTestFile(path("gap.tst"), test, 5));
    // Data rows share the folder, so outputs of the row before are removed. Otherwise the checks
    // below for a file that must not exist could find an old one.
    QFile::remove(path("gap.out"));
    QFile::remove(path("tool.out"));

    const Run tool = tsttool(dir_.path(), {"export", option, "gap.tst", "-o", "tool.out"});
    // 3 when the file was written with a question missing, 1 when no question was left to write.
    QCOMPARE(tool.status, written ? 3 : 1);
    QVERIFY(!tool.messages.isEmpty());

    TeacherWindow window;
    QVERIFY(window.openTest(path("gap.tst")));
    QCOMPARE(window.exportFile(path("gap.out"), ExportFormat(format)), written);
    QCOMPARE(QFile::exists(path("gap.out")), written);
    // tsttool prints one sequence of messages, and the window divides it. If nothing was written,
    // takeLast() both compares the last message with the status bar and removes it, so that the
    // rest must match the message list line for line.
    QStringList told = tool.messages;
    if (!written) {
        // The last line, why nothing was written, stands in the status bar.
        QCOMPARE(window.statusBar()->currentMessage(), told.takeLast());
    } else {
        QCOMPARE(readAll(path("gap.out")), readAll(path("tool.out")));
        QVERIFY(window.statusBar()->currentMessage().contains(QStringLiteral("left out")));
    }
    QCOMPARE(texts(child<QListWidget>(window, "messagesList")), told);
    QVERIFY(child<QListWidget>(window, "messagesList")->isVisibleTo(&window));
    QVERIFY2(told.join('\n').contains(QStringLiteral("question 3")), qPrintable(told.join('\n')));
}

void TeacherWindowTest::importTellsWhatItSkipped_data() {
    QTest::addColumn<QByteArray>("bank");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("questions");
    QTest::addColumn<int>("imported");  // -1: nothing written
    // Four questions, of which the second has a fifth option, E, and is skipped; three are
    // imported. The planet question uses "A." where the others use "A)", so both ways of marking
    // options are covered.
    const QByteArray aiken = "What is the capital of France?\nA) Paris\nB) Rome\nANSWER: A\n\n"
                             "Pick a colour:\nA) Green\nB) Blue\nC) Red\nD) Grey\nE) Pink\n"
                             "ANSWER: E\n\n"
                             "Which planet is nearest the sun?\nA. Venus\nB. Mercury\nANSWER: B\n\n"
                             "Is 7 a prime?\nA) Yes\nB) No\nANSWER: A\n";
    QTest::newRow("Aiken, all") << aiken << int(ImportFormat::Aiken) << "--aiken" << "" << 3;
    // The range counts the questions that can be imported, not those in the file. With the one
    // about a colour skipped, numbers 2 and 3 are the planet and the prime, hence two questions.
    // Counted in the file, 2-3 would give one.
    QTest::newRow("Aiken, questions 2-3")
        << aiken << int(ImportFormat::Aiken) << "--aiken" << "2-3" << 2;
    // Three questions can be imported, so 7-9 selects none. That is an error, not an empty test.
    QTest::newRow("Aiken, range past the end")
        << aiken << int(ImportFormat::Aiken) << "--aiken" << "7-9" << -1;
    // A question text of 300 characters is more than the field holds. It is shortened and
    // reported, but not dropped, so both questions count as imported.
    QTest::newRow("CSV, a text cut to its field")
        << QByteArray("question,A,B,C,D,answer,type\n") + QByteArray(300, 'x') +
               ",one,two,,,A,M\nFire is hot.,True,False,,,B,T\n"
        << int(ImportFormat::Csv) << "--csv" << "" << 2;
    // The byte E9 followed by a question mark is not valid UTF-8. The file is refused as a whole,
    // including its first question, which is plain ASCII.
    QTest::newRow("GIFT, not UTF-8")
        << QByteArray("::Q1:: Is it? {T}\n\n::Q2:: Caf\xe9? {F}\n") << int(ImportFormat::Gift)
        << "--gift" << "" << -1;
}

void TeacherWindowTest::importTellsWhatItSkipped() {
    QFETCH(QByteArray, bank);
    QFETCH(int, format);
    QFETCH(QString, option);
    QFETCH(QString, questions);
    QFETCH(int, imported);
    QVERIFY(writeBytes(path("bank.in"), bank));
    // Both outputs are removed so that a row which must write nothing cannot be misled by the
    // files of the row before.
    for (const char* name : {"bank.tst", "tool.tst"}) QFile::remove(path(name));
    QStringList arguments{"import", option, "bank.in", "-o", "tool.tst"};
    if (!questions.isEmpty()) arguments << "--questions" << questions;
    const Run tool = tsttool(dir_.path(), arguments);
    QVERIFY(!tool.messages.isEmpty());  // every bank here has something to tell

    TeacherWindow window;
    QVERIFY(window.openTest(path("class.tst")));
    // A single expected value covers both outcomes: a positive number means success and that many
    // questions, and -1 means a refusal.
    QCOMPARE(window.importFile(path("bank.in"), ImportFormat(format), questions, path("bank.tst")),
             imported > 0);
    // As with exports, the reason for a refusal is tsttool's last message and goes to the status
    // bar, while the messages before it go to the list. After a successful import the list holds
    // them all.
    QStringList told = tool.messages;
    if (imported < 0) {
        QCOMPARE(tool.status, 1);
        QCOMPARE(window.statusBar()->currentMessage(), told.takeLast());
        QVERIFY(!QFile::exists(path("bank.tst")));
        // The test open before stays open.
        QCOMPARE(child<QTableWidget>(window, "questionTable")->rowCount(), 5);
    } else {
        QCOMPARE(child<QTableWidget>(window, "questionTable")->rowCount(), imported);
        QCOMPARE(readAll(path("bank.tst")), readAll(path("tool.tst")));
    }
    QCOMPARE(texts(child<QListWidget>(window, "messagesList")), told);
}

// A bank of more than 100 questions: the window offers what import --split
// does, and writes the same tests; answered No, nothing is written.
void TeacherWindowTest::importOffersToSplitABigBank() {
    QByteArray bank;
    // Questions with odd numbers have the answer A and those with even numbers B, so a split that
    // lost or shifted a question would show in the bytes compared below.
    for (int k = 1; k <= 150; ++k)
        bank += "Question " + QByteArray::number(k) + "?\nA) yes\nB) no\nANSWER: " +
                (k % 2 ? "A" : "B") + "\n\n";
    QVERIFY(writeBytes(path("big.txt"), bank));
    // With --split the name given to -o is a pattern: tool.tst becomes tool-1.tst and tool-2.tst.
    // The window is expected to number big.tst in the same way.
    const Run tool = tsttool(dir_.path(), {"import", "--aiken", "big.txt", "--split", "-o", "tool.tst"});
    QCOMPARE(tool.status, 0);

    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        for (const char* name : {"big-1.tst", "big-2.tst"}) QFile::remove(path(name));
        // Takes the place of the real message box, which would wait for a click, and keeps what it
        // was asked. The answer is queued before the import starts. It is declared before the
        // window, so it is destroyed after it and the window does not outlive the platform it was
        // given.
        ScriptedPlatform platform;
        platform.queueAnswer(answer);
        TeacherWindow window;
        window.setPlatform(&platform);
        QVERIFY(window.openTest(path("class.tst")));
        QCOMPARE(window.importFile(path("big.txt"), ImportFormat::Aiken, QString(), path("big.tst")),
                 answer == MessageAnswer::Yes);
        // One question for the whole bank, not one for each test that would be written.
        QCOMPARE(platform.messages.size(), 1);
        QVERIFY2(platform.messages.first().text.contains(
                     QStringLiteral("150 questions, and a test holds at most 100")),
                 qPrintable(platform.messages.first().text));
        if (answer == MessageAnswer::No) {
            QVERIFY(!QFile::exists(path("big-1.tst")));
            QCOMPARE(child<QTableWidget>(window, "questionTable")->rowCount(), 5);
            continue;
        }
        // 150 questions make a test of 100 and one of 50, so big-3.tst must not exist, and the
        // table shows the 100 of the first.
        QCOMPARE(readAll(path("big-1.tst")), readAll(path("tool-1.tst")));
        QCOMPARE(readAll(path("big-2.tst")), readAll(path("tool-2.tst")));
        QVERIFY(!QFile::exists(path("big-3.tst")));
        // The first of them is open.
        QCOMPARE(child<QTableWidget>(window, "questionTable")->rowCount(), 100);
    }
}

void TeacherWindowTest::outputsNeverReplaceInputs() {
    // The bytes are taken before anything is tried and compared at the very end, so one check
    // covers every attempt in between to write over the open test.
    const QByteArray test = readAll(path("class.tst"));
    QVERIFY(writeBytes(path("roster.csv"), "name,id\nAnn,1\n"));
    TeacherWindow window;
    QVERIFY(window.openTest(path("class.tst")));
    const QString refused = QStringLiteral("the output would overwrite the input");

    QVERIFY(!window.exportFile(path("class.tst"), ExportFormat::Gift));
    QVERIFY(window.statusBar()->currentMessage().contains(refused));
    PaperRequest request;
    QVERIFY(!window.printHandOut(request, path("class.tst"), QString()));
    QVERIFY(window.statusBar()->currentMessage().contains(refused));
    // The file for the keys is guarded as well as the one for the hand-out; here it alone points
    // at the open test.
    QVERIFY(!window.printHandOut(request, path("out.pdf"), path("class.tst")));
    QVERIFY(!window.printSheets(request, path("roster.csv"), path("roster.csv")));
    QVERIFY(window.statusBar()->currentMessage().contains(refused));
    QCOMPARE(readAll(path("roster.csv")), QByteArray("name,id\nAnn,1\n"));
    // The keys in the hand-out's file would be handed out.
    QVERIFY(!window.printHandOut(request, path("both.pdf"), path("both.pdf")));
    QVERIFY(!QFile::exists(path("both.pdf")));
    // An import whose test, or its companion, is the file read.
    QVERIFY(writeBytes(path("bank.csv"), "Fire is hot.,True,False,,,B,T\n"));
    QVERIFY(!window.importFile(path("bank.csv"), ImportFormat::Csv, QString(), path("bank.csv")));
    QVERIFY(window.statusBar()->currentMessage().contains(refused));
    // bank.lyt is the companion of bank.tst, so importing from it into bank.tst would overwrite
    // the file being read even though the two names given differ.
    QVERIFY(writeBytes(path("bank.lyt"), "Fire is hot.,True,False,,,B,T\n"));
    QVERIFY(!window.importFile(path("bank.lyt"), ImportFormat::Csv, QString(), path("bank.tst")));
    QCOMPARE(readAll(path("bank.lyt")), QByteArray("Fire is hot.,True,False,,,B,T\n"));
    QCOMPARE(readAll(path("class.tst")), test);
}

void TeacherWindowTest::writeFailuresNameTheFile_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("told");  // after "FILE: "
    // These rows expect tsttool's words after the file name. The two rows with an empty text, for
    // the gradebook and the report, expect another wording, and the test checks that "cannot
    // write" does not appear there.
    QTest::newRow("export") << "export" << "cannot write: ";
    QTest::newRow("hand-out") << "handOut" << "cannot write: ";
    QTest::newRow("keys") << "keys" << "cannot write: ";
    QTest::newRow("sheets") << "sheets" << "cannot write: ";
    QTest::newRow("gradebook") << "gradebook" << "";
    QTest::newRow("report") << "report" << "";
}

// A file that cannot be made is named, with tsttool's words for what tsttool
// also writes; nothing is reported as done.
void TeacherWindowTest::writeFailuresNameTheFile() {
    QFETCH(QString, step);
    QFETCH(QString, told);
    TeacherWindow window;
    QVERIFY(window.openTest(path("class.tst")));
    // The gradebook and report steps need a graded class; without one they would be refused for
    // that reason and not for the missing folder.
    QVERIFY(window.gradeClass(path("answers.csv")));
    const QString missing = path("no/such/folder/out");
    PaperRequest request;
    // Starts as true, so a step name that matches none of the branches fails at the check below
    // instead of passing without having tried anything.
    bool done = true;
    if (step == "export") done = window.exportFile(missing, ExportFormat::Gift);
    if (step == "handOut") done = window.printHandOut(request, missing, QString());
    if (step == "keys") done = window.printHandOut(request, path("handout.pdf"), missing);
    if (step == "sheets") done = window.printSheets(request, QString(), missing);
    if (step == "gradebook") done = window.saveGradebook(missing);
    if (step == "report") done = window.saveReport(missing);
    QVERIFY(!done);
    const QString message = window.statusBar()->currentMessage();
    // The message must be longer than the prefix, so a reason has to follow the file name.
    const QString prefix = QDir::toNativeSeparators(missing) + ": " + told;
    QVERIFY2(message.startsWith(prefix) && message.size() > prefix.size(), qPrintable(message));
    QVERIFY2(!told.isEmpty() || !message.contains("cannot write"), qPrintable(message));
    // handout.pdf is also what printsHandOutAndKeys() writes into the shared folder. That slot is
    // declared after this one, and this check depends on that order.
    QVERIFY(!QFile::exists(path("handout.pdf")));  // the keys fail first: no hand-out alone
}

void TeacherWindowTest::printsHandOutAndKeys_data() {
    // Each row describes the same job twice, as values for the dialog's fields and as options for
    // tsttool, so the two must be changed together. An empty seed or title means the field is left
    // as it is or empty, and the option is left out.
    QTest::addColumn<int>("versions");  // as the dialog's spin box: 1 is the test's own order
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("letter");
    QTest::addColumn<QStringList>("options");  // the same to tsttool print
    QTest::newRow("the test's own order")
        << 1 << "" << "" << false << QStringList{};
    QTest::newRow("three versions, seed 11, a title, letter")
        << 3 << "11" << "Quiz 7" << true
        << QStringList{"--versions", "3", "--seed", "11", "--title", "Quiz 7", "--paper",
                       "letter"};
    QTest::newRow("two versions, the test's seed")
        << 2 << "" << "" << false << QStringList{"--versions", "2"};
}

void TeacherWindowTest::printsHandOutAndKeys() {
    QFETCH(int, versions);
    QFETCH(QString, seed);
    QFETCH(QString, title);
    QFETCH(bool, letter);
    QFETCH(QStringList, options);
    // The request comes from the dialog, as a teacher fills it in.
    PaperDialog dialog(PaperDialog::HandOut, path("class.tst"));
    dialog.findChild<QSpinBox*>(QStringLiteral("versionsSpin"))->setValue(versions);
    dialog.findChild<QLineEdit*>(QStringLiteral("seedEdit"))->setText(seed);
    if (!title.isEmpty()) dialog.findChild<QLineEdit*>(QStringLiteral("titleEdit"))->setText(title);
    auto* paper = dialog.findChild<QComboBox*>(QStringLiteral("paperCombo"));
    // The combo box keeps a page size in each entry's data, so the entry is found by that and not
    // by its position or its label.
    paper->setCurrentIndex(paper->findData(int(letter ? QPageSize::Letter : QPageSize::A4)));
    PaperRequest request;
    QString error;
    QVERIFY2(dialog.read(&request, &error), qPrintable(error));

    TeacherWindow window;
    QVERIFY(window.openTest(path("class.tst")));
    QVERIFY(window.printHandOut(request, path("handout.pdf"), path("keys.pdf")));
    // The dialog's 1 stands for the test's own order and still prints one page, so pages equal
    // versions in each row: 1, 3 and 2.
    QCOMPARE(pdfPages(path("handout.pdf")), versions);  // five questions fit on a page
    QCOMPARE(pdfPages(path("keys.pdf")), versions);  // a key a version, each on its own page
    const QString text = pdfText(path("handout.pdf"));
    QVERIFY2(text.contains(title.isEmpty() ? QStringLiteral("class") : title), qPrintable(text));
    // The last version's number is looked for: "Version 3" must be there for three versions, while
    // for 1 the text "Version 1" must be absent, because a single order is not numbered.
    QCOMPARE(text.contains(QStringLiteral("Version %1").arg(versions)), versions > 1);
    // A key printed into the hand-out would reach the students, so the words must be missing here
    // and present in the keys file.
    QVERIFY(!text.contains(QStringLiteral("Answer key")));
    QVERIFY(pdfText(path("keys.pdf")).contains(QStringLiteral("Answer key")));
    // pdfinfo names a known page size in brackets after its measurements, which saves comparing
    // the measurements themselves.
    const QString info = poppler(QStringLiteral("pdfinfo"), {path("handout.pdf")});
    QVERIFY2(info.contains(letter ? QStringLiteral("(letter)") : QStringLiteral("(A4)")),
             qPrintable(info));

    // What tsttool prints from the same settings, word for word.
    const Run tool = tsttool(dir_.path(), QStringList{"print", "class.tst", "-o", "tool.pdf",
                                                      "--key", "tool-keys.pdf"} +
                                              options);
    QCOMPARE(tool.status, 0);
    QCOMPARE(text, pdfText(path("tool.pdf")));
    QCOMPARE(pdfText(path("keys.pdf")), pdfText(path("tool-keys.pdf")));

    // Without a keys file, none is written.
    QFile::remove(path("keys.pdf"));
    QVERIFY(window.printHandOut(request, path("handout.pdf"), QString()));
    QVERIFY(!QFile::exists(path("keys.pdf")));
}

void TeacherWindowTest::printsAnswerSheets() {
    QVERIFY(writeBytes(path("roster.csv"), "name,student id\nAnn Lee,1001\nBob Smith,1002\nCleo,1003\n"));
    PaperDialog dialog(PaperDialog::Sheets, path("class.tst"));
    dialog.findChild<QSpinBox*>(QStringLiteral("versionsSpin"))->setValue(2);
    dialog.findChild<QLineEdit*>(QStringLiteral("rosterEdit"))->setText(path("roster.csv"));
    // The dialog proposes the output beside the test, named after it. The test then prints to that
    // proposal instead of a path of its own.
    QCOMPARE(dialog.outputPath(), path("class-sheets.pdf"));
    PaperRequest request;
    QString error;
    QVERIFY2(dialog.read(&request, &error), qPrintable(error));
    QCOMPARE(request.versions, 2);

    TeacherWindow window;
    QVERIFY(window.openTest(path("class.tst")));
    QVERIFY(window.printSheets(request, dialog.rosterPath(), dialog.outputPath()));
    // With a roster the number of students decides: three names, three pages, although two
    // versions were asked for. Without one, further down, the versions decide, and two blank
    // sheets come out.
    QCOMPARE(pdfPages(path("class-sheets.pdf")), 3);  // a sheet a student
    // The class that comes back is set against the roster printed for.
    QCOMPARE(child<QLabel>(window, "rosterLabel")->text(), QStringLiteral("Roster: roster.csv"));
    const Run tool = tsttool(dir_.path(), {"sheets", "class.tst", "--versions", "2", "--roster",
                                           "roster.csv", "-o", "tool-sheets.pdf"});
    QCOMPARE(tool.status, 0);
    const QString text = pdfText(path("class-sheets.pdf"));
    QVERIFY2(text.contains(QStringLiteral("Bob Smith")), qPrintable(text));
    QCOMPARE(text, pdfText(path("tool-sheets.pdf")));

    // Blank sheets without a roster: one a version.
    QVERIFY(window.printSheets(request, QString(), path("blank.pdf")));
    QCOMPARE(pdfPages(path("blank.pdf")), 2);

    // A roster tsttool refuses, refused with its words.
    QVERIFY(writeBytes(path("twice.csv"), "Ann,1001\nBob,1001\n"));
    QVERIFY(!window.printSheets(request, path("twice.csv"), path("twice.pdf")));
    // The roster is given to tsttool by its full path here, unlike the test, so that its message
    // names the file in the same way as the window's. value(0) gives an empty string if there was
    // no message, which fails the comparison without crashing.
    const Run refused = tsttool(dir_.path(), {"sheets", "class.tst", "--roster",
                                              path("twice.csv"), "-o", "tool-twice.pdf"});
    QCOMPARE(refused.status, 1);
    QCOMPARE(window.statusBar()->currentMessage(), refused.messages.value(0));
    QVERIFY(!QFile::exists(path("twice.pdf")));
}

namespace {

// What the AT-SPI bridge hands a screen reader: Qt's accessible interface.
QString spoken(QObject* object, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(text) : QStringLiteral("(no interface)");
}

}  // namespace

void TeacherWindowTest::screenReaderHearsWhatLabelsSay() {
    TeacherWindow window;
    auto* test = child<QLabel>(window, "testSummary");
    auto* classSummary = child<QLabel>(window, "classSummary");
    QVERIFY(window.openTest(path("class.tst")));
    QVERIFY(window.gradeClass(path("answers.csv")));
    // The fixed name says what the label is; the description what it says now.
    QCOMPARE(spoken(test, QAccessible::Name), QStringLiteral("Test summary"));
    QCOMPARE(spoken(test, QAccessible::Description), test->text());
    QVERIFY(test->text().startsWith(QStringLiteral("class.tst: 5 questions")));
    QCOMPARE(spoken(classSummary, QAccessible::Name), QStringLiteral("Class summary"));
    QCOMPARE(spoken(classSummary, QAccessible::Description), classSummary->text());
    QVERIFY(classSummary->text().contains(QStringLiteral("Mean")));
    // A later test: the description follows.
    QVERIFY(!window.openTest(path("missing.tst")));
    QCOMPARE(spoken(test, QAccessible::Description), test->text());
    QVERIFY(test->text().contains(QStringLiteral("missing.tst")));
}

void TeacherWindowTest::screenReaderHearsTheCurrentPage() {
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* pages = child<QTabWidget>(window, "pages");
    // Collects the spoken names of the tabs from left to right. It asks the tab bar's interface
    // each time it is called, so a change of page shows in the next call.
    auto tabNames = [&](QTabWidget* tabs) {
        QStringList names;
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
        for (int i = 0; i < bar->childCount(); ++i) {
            // The bar's scroll buttons are children too; the tabs are page tabs.
            if (bar->child(i)->role() == QAccessible::PageTab) names << bar->child(i)->text(QAccessible::Name);
        }
        return names;
    };
    // The tab in front is marked in its name, so moving to another page has to change two tabs:
    // one gains the words and one loses them.
    QCOMPARE(tabNames(pages), (QStringList{"Test, current page", "Class"}));
    QCOMPARE(spoken(pages, QAccessible::Description), QStringLiteral("Test shown"));
    QVERIFY(window.openTest(path("class.tst")));
    QVERIFY(window.gradeClass(path("answers.csv")));  // shows the class
    QCOMPARE(tabNames(pages), (QStringList{"Test", "Class, current page"}));
    QCOMPARE(spoken(pages, QAccessible::Description), QStringLiteral("Class shown"));
    auto* charts = child<QTabWidget>(window, "chartTabs");
    // The tabs inside the Class page follow the same rule, here after a change made by code and
    // not by a click.
    charts->setCurrentIndex(2);
    QCOMPARE(tabNames(charts), (QStringList{"Scores", "Questions", "Options, current page"}));
}

void TeacherWindowTest::gradesVersionsInPrintedOrder() {
    // The hand-made class of the tool's test: keys ADADB and ABABA as the
    // hand-out of --versions 2 --seed 7 prints them.
    QVERIFY(writeBytes(path("printed.csv"), "student_id,name,version,answers\n"
                                           "s1,Ann,1,ADADB\n"
                                           "s2,Bob,2,ABABA\n"
                                           "s3,Cy,2,ABCAB\n"
                                           "s4,Dee,1,ADAD-\n"
                                           "s5,Eve,3,ADADB\n"));
    // Three controls depend on each other: the printed-order box needs more than one version, and
    // the seed needs that box ticked. They are set in this order because each is usable only after
    // the one before.
    TeacherWindow window;
    QVERIFY(window.openTest(path("class.tst")));
    auto* versions = child<QSpinBox>(window, "gradeVersionsSpin");
    auto* printedOrder = child<QCheckBox>(window, "printedOrderCheck");
    auto* seed = child<QLineEdit>(window, "gradeSeedEdit");
    QVERIFY(!printedOrder->isEnabled());
    versions->setValue(2);
    QVERIFY(printedOrder->isEnabled());
    QVERIFY(!seed->isEnabled());
    printedOrder->setChecked(true);
    QVERIFY(seed->isEnabled());
    seed->setText(QStringLiteral("7"));

    QVERIFY(window.gradeClass(path("printed.csv")));
    // The model is fetched once and read again after later gradings, so this slot relies on the
    // window refilling one model rather than putting a new one into the view.
    QAbstractItemModel* table = child<QTableView>(window, "gradebookTable")->model();
    // A gradebook row as one line, joined with commas, so that one comparison shows where each
    // answer went.
    auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) cells << cellText(table, r, c);
        return cells.join(',');
    };
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(row(0), QStringLiteral("s1,Ann,1,5,100,A,B,C,D,B"));
    QCOMPARE(row(1), QStringLiteral("s2,Bob,2,5,100,A,B,C,D,B"));
    // Cy's ABCAB against version 2's key ABABA is right in the first two places and wrong in the
    // last three: 2 of 5, so 40. The cells stand in the test's own order, not the printed one, so
    // the three wrong answers appear under Q2, Q4 and Q5.
    QCOMPARE(row(2), QStringLiteral("s3,Cy,2,2,40,A,XAX,C,XBX,XAX"));
    // Dee left the fifth printed question of version 1 blank. That is question 2 of the test, so
    // X-X stands under Q2; a blank counts as wrong and the other four give 80.
    QCOMPARE(row(3), QStringLiteral("s4,Dee,1,4,80,A,X-X,C,D,B"));
    QCOMPARE(texts(child<QListWidget>(window, "leftOutList")),
             QStringList{"printed.csv:6: unknown version 3: the test has versions 1 to 2; left out"});
    QVERIFY(window.saveGradebook(path("window-printed.csv")));
    // Eve's row names version 3 of a test with two and is left out. tsttool reports such a partial
    // result with 3, and its gradebook must still be the same as the window's.
    QCOMPARE(tsttool(dir_.path(), {"grade", "class.tst", "--answers", "printed.csv", "-o",
                                   "tool-printed.csv", "--versions", "2", "--seed", "7",
                                   "--printed-order"})
                 .status,
             3);
    QCOMPARE(readAll(path("window-printed.csv")), readAll(path("tool-printed.csv")));

    // The test's own seed, as print uses it when given none.
    seed->clear();
    QVERIFY(window.gradeClass(path("printed.csv")));
    QVERIFY(window.saveGradebook(path("window-default.csv")));
    tsttool(dir_.path(), {"grade", "class.tst", "--answers", "printed.csv", "-o",
                          "tool-default.csv", "--versions", "2", "--printed-order"});
    QCOMPARE(readAll(path("window-default.csv")), readAll(path("tool-default.csv")));

    // Unticked, the letters are taken in the test's own order.
    printedOrder->setChecked(false);
    QVERIFY(window.gradeClass(path("printed.csv")));
    // Ann's ADADB read against the test's own key ABCDB is right in places 1, 4 and 5: 3 of 5, so
    // 60. With the printed order taken into account the same letters gave 5.
    QCOMPARE(row(0), QStringLiteral("s1,Ann,1,3,60,A,XDX,XAX,D,B"));

    // A seed no version was made from is refused before anything is graded.
    printedOrder->setChecked(true);
    // This is 2 to the power 32, one more than the largest seed. The refusal leaves the table of
    // the last good grading on screen, still with its four rows.
    seed->setText(QStringLiteral("4294967296"));
    QVERIFY(!window.gradeClass(path("printed.csv")));
    QCOMPARE(table->rowCount(), 4);
}

void TeacherWindowTest::paperDialogReadsItsControls() {
    PaperDialog dialog(PaperDialog::HandOut, path("class.tst"));
    auto* versions = dialog.findChild<QSpinBox*>(QStringLiteral("versionsSpin"));
    auto* seed = dialog.findChild<QLineEdit*>(QStringLiteral("seedEdit"));
    auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("titleEdit"));
    QCOMPARE(versions->value(), 1);
    // The spin box shows words beside its lowest value, so value() and text() say different
    // things: a teacher sees what the 1 means.
    QCOMPARE(versions->text(), QStringLiteral("1 (the test's own order)"));
    QCOMPARE(title->text(), QStringLiteral("class"));
    QCOMPARE(dialog.outputPath(), path("class-handout.pdf"));
    QCOMPARE(dialog.keyPath(), path("class-keys.pdf"));
    QVERIFY(!seed->isEnabled());
    PaperRequest request;
    QString error;
    QVERIFY(dialog.read(&request, &error));
    // The dialog's 1 becomes 0 in the request, which stands for no shuffled versions. Higher
    // numbers pass unchanged, as the 4 below shows.
    QCOMPARE(request.versions, 0);
    QVERIFY(!request.seed);

    versions->setValue(4);
    QVERIFY(seed->isEnabled());
    // The largest seed allowed, accepted here; the number one higher is refused a few lines on.
    // Together they fix the limit from both sides.
    seed->setText(QStringLiteral("4294967295"));
    QVERIFY(dialog.read(&request, &error));
    QCOMPARE(request.versions, 4);
    QCOMPARE(request.seed.value_or(0), 4294967295u);
    seed->setText(QStringLiteral("4294967296"));
    QVERIFY(!dialog.read(&request, &error));

    // OK with a value it cannot use keeps the dialog open and says why.
    dialog.show();
    // accept() is called directly, as the OK button would. It checks the fields first, so the
    // dialog must still be open afterwards and the reason must stand in its error label.
    dialog.accept();
    QVERIFY(dialog.isVisible());
    auto* problem = dialog.findChild<QLabel*>(QStringLiteral("errorLabel"));
    QVERIFY(problem->isVisible());
    QCOMPARE(problem->text(), QStringLiteral("The seed is a number from 0 to 4294967295."));
    seed->setText(QStringLiteral("12"));
    // The seed is put right and another field emptied, so the new message shows that the error
    // label follows the current problem and does not keep the old one.
    dialog.findChild<QLineEdit*>(QStringLiteral("handOutEdit"))->clear();
    dialog.accept();
    QCOMPARE(problem->text(), QStringLiteral("Choose where to write the hand-out."));
    dialog.findChild<QLineEdit*>(QStringLiteral("handOutEdit"))->setText(path("x.pdf"));
    dialog.accept();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TeacherWindowTest::importDialogChecksItsFields() {
    ImportDialog dialog(dir_.path());
    auto* source = dialog.findChild<QLineEdit*>(QStringLiteral("sourceEdit"));
    auto* questions = dialog.findChild<QLineEdit*>(QStringLiteral("questionsEdit"));
    auto* problem = dialog.findChild<QLabel*>(QStringLiteral("errorLabel"));
    dialog.show();
    dialog.accept();
    QCOMPARE(problem->text(), QStringLiteral("Choose the file to import."));
    // A file's name picks its format and proposes the test beside it.
    source->setText(path("bank.xml"));
    // setText() does not emit editingFinished(), which Qt sends on Enter or when the field loses
    // focus. It is emitted by hand here because the dialog works out the format and target at that
    // moment.
    emit source->editingFinished();
    QCOMPARE(dialog.format(), ImportFormat::MoodleXml);
    QCOMPARE(dialog.targetPath(), QDir::toNativeSeparators(path("bank.tst")));
    source->setText(path("bank.csv"));
    emit source->editingFinished();
    QCOMPARE(dialog.format(), ImportFormat::Csv);
    QCOMPARE(dialog.targetPath(), QDir::toNativeSeparators(path("bank.tst")));  // kept
    // A range that runs backwards is refused, and the message begins with the name of the field it
    // is about.
    questions->setText(QStringLiteral("5-1"));
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QVERIFY2(problem->text().startsWith(QStringLiteral("Questions: ")), qPrintable(problem->text()));
    // Numbers above 100 are fine: they count questions in the bank, which may be larger than the
    // 100 a test can hold. This is how the rest of a big bank is reached.
    questions->setText(QStringLiteral("101-150"));
    dialog.accept();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.questions(), QStringLiteral("101-150"));
}

void TeacherWindowTest::importDialogRecognisesTheContent_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("format");  // ImportFormat; -1: nothing recognised
    QTest::addColumn<QString>("note");
    // As Moodle's documentation writes each format.
    QTest::newRow("Aiken") << QByteArray("What is the correct answer to this question?\n"
                                         "A. Is it this one?\nB. Maybe this answer?\n"
                                         "C. Possibly this one?\nD. Must be this one!\n"
                                         "ANSWER: D\n\nWhich LMS has the most quiz import "
                                         "formats?\nA) Moodle\nB) ATutor\nC) Claroline\n"
                                         "D) Blackboard\nANSWER: A\n")
                           << int(ImportFormat::Aiken) << "Aiken, recognised from its ANSWER: lines.";
    QTest::newRow("GIFT") << QByteArray("// question: 1 name: Grant's tomb\n"
                                        "::Grant's tomb::Who is buried in Grant's tomb? "
                                        "{~Grant ~Jefferson =no one}\n\n"
                                        "Grant was buried in a tomb in New York City.{T}\n")
                          << int(ImportFormat::Gift) << "GIFT, recognised from its answers in braces.";
    // A GIFT question that quotes an Aiken line is still GIFT.
    QTest::newRow("GIFT quoting ANSWER:") << QByteArray("Which line ends an Aiken question?\n"
                                                       "{=ANSWER: B ~ANSWER B}\n\n1+1=2 {T}\n")
                                          << int(ImportFormat::Gift)
                                          << "GIFT, recognised from its answers in braces.";
    // The three bytes in front are the UTF-8 byte order mark. The XML heading must be recognised
    // behind them, although the file does not begin with "<".
    QTest::newRow("Moodle XML in a .txt") << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<quiz>\n</quiz>\n")
                                          << int(ImportFormat::MoodleXml)
                                          << "Moodle XML, recognised from its XML heading.";
    // In GIFT a backslash makes a brace an ordinary character, so this text has braces but no
    // answers. Nothing is recognised, and the note stays empty.
    QTest::newRow("escaped braces only") << QByteArray("A set \\{1, 2\\} has two members.\n")
                                         << -1 << "";
}

void TeacherWindowTest::importDialogRecognisesTheContent() {
    QFETCH(QByteArray, content);
    QFETCH(int, format);
    QFETCH(QString, note);
    // The .txt ending does not settle the format, so the dialog has to look into the file. Each
    // row overwrites the same name.
    QVERIFY(writeBytes(path("bank.txt"), content));
    ImportDialog dialog(dir_.path());
    dialog.show();
    auto* source = dialog.findChild<QLineEdit*>(QStringLiteral("sourceEdit"));
    auto* formatNote = dialog.findChild<QLabel*>(QStringLiteral("formatNote"));
    // Checked on its own because the lines below use the pointer, and a missing label would crash
    // the run instead of failing this slot.
    QVERIFY(formatNote);
    source->setText(path("bank.txt"));
    emit source->editingFinished();
    if (format < 0) {
        QCOMPARE(dialog.format(), ImportFormat::Gift);  // the list's first, as before
        QVERIFY(!formatNote->isVisible());
        return;
    }
    QCOMPARE(int(dialog.format()), format);
    QVERIFY(formatNote->isVisible());
    QCOMPARE(formatNote->text(), note);
    // The note appears without the teacher having asked for it, so its text is also given as the
    // accessible description for a screen reader.
    QCOMPARE(formatNote->accessibleDescription(), note);
    // A file whose name tells its format says nothing more.
    QVERIFY(writeBytes(path("bank.gift"), content));
    source->setText(path("bank.gift"));
    emit source->editingFinished();
    QVERIFY(!formatNote->isVisible());
}

void TeacherWindowTest::printChoicesAreRememberedPerTest() {
    {
        // The block closes the first dialog completely before the next one is made, so what the
        // second shows can have come only through the settings.
        PaperDialog handOut(PaperDialog::HandOut, path("class.tst"));
        handOut.findChild<QSpinBox*>(QStringLiteral("versionsSpin"))->setValue(3);
        handOut.findChild<QLineEdit*>(QStringLiteral("seedEdit"))->setText(QStringLiteral("42"));
        auto* paper = handOut.findChild<QComboBox*>(QStringLiteral("paperCombo"));
        paper->setCurrentIndex(paper->findData(int(QPageSize::Letter)));
        // The dialog is shown so that its being hidden after accept() means something; it was
        // accepted with these values and stores them then.
        handOut.show();
        handOut.accept();
        QVERIFY(!handOut.isVisible());
    }
    // The sheets of the same test: the same versions, seed and paper.
    PaperDialog sheets(PaperDialog::Sheets, path("class.tst"));
    PaperRequest request;
    QString error;
    QVERIFY(sheets.read(&request, &error));
    QCOMPARE(request.versions, 3);
    QCOMPARE(request.seed.value_or(0), 42u);
    QCOMPARE(request.paper, QPageSize::Letter);
    // The remembered three versions must also switch the seed field on, as they would if typed. A
    // restored number beside a disabled field could not be changed.
    QVERIFY(sheets.findChild<QLineEdit*>(QStringLiteral("seedEdit"))->isEnabled());
    // Another test keeps its own (here: none yet).
    PaperDialog other(PaperDialog::Sheets, path("other.tst"));
    QVERIFY(other.read(&request, &error));
    QCOMPARE(request.versions, 0);
    QVERIFY(!request.seed);
    // Cancelled, nothing is remembered.
    {
        PaperDialog cancelled(PaperDialog::HandOut, path("class.tst"));
        cancelled.findChild<QSpinBox*>(QStringLiteral("versionsSpin"))->setValue(5);
        cancelled.reject();
    }
    // Still the 3 accepted at the start, not the 5 set in the dialog that was cancelled.
    PaperDialog again(PaperDialog::HandOut, path("class.tst"));
    QCOMPARE(again.findChild<QSpinBox*>(QStringLiteral("versionsSpin"))->value(), 3);
}

void TeacherWindowTest::changedGradingOptionGradesAgain() {
    QVERIFY(writeBytes(path("printed.csv"), "student_id,name,version,answers\n"
                                           "s1,Ann,1,ADADB\ns2,Bob,2,ABABA\n"));
    TeacherWindow window;
    QVERIFY(window.openTest(path("class.tst")));
    auto* versions = child<QSpinBox>(window, "gradeVersionsSpin");
    auto* printedOrder = child<QCheckBox>(window, "printedOrderCheck");
    auto* seed = child<QLineEdit>(window, "gradeSeedEdit");
    versions->setValue(2);  // no class yet: nothing to grade again
    QVERIFY(!child<QAction>(window, "saveGradebookAction")->isEnabled());
    QVERIFY(window.gradeClass(path("printed.csv")));
    QAbstractItemModel* table = child<QTableView>(window, "gradebookTable")->model();
    QCOMPARE(cellText(table, 0, 3), QStringLiteral("3"));  // taken in the test's order
    // Ticked: graded again at once, no Ctrl+G.
    seed->setText(QStringLiteral("7"));
    // setText() clears the field's modified mark, so it is set by hand to make the seed look
    // typed.
    seed->setModified(true);
    printedOrder->setChecked(true);
    // Read in printed order with seed 7, both students have all five right. No call to
    // gradeClass() stands between the tick and this line, so the window must have graded again by
    // itself.
    QCOMPARE(cellText(table, 0, 3), QStringLiteral("5"));
    QCOMPARE(cellText(table, 1, 3), QStringLiteral("5"));
    // A seed typed and confirmed: again (another seed, other versions).
    seed->setText(QStringLiteral("8"));
    seed->setModified(true);
    emit seed->editingFinished();
    // Seed 8 shuffles the versions differently, so the two answer rows no longer fit both. One
    // changed score is enough to show that grading ran again, as a single row might still come out
    // at 5.
    QVERIFY(cellText(table, 0, 3) != QStringLiteral("5") || cellText(table, 1, 3) != QStringLiteral("5"));
    // One version: the version 2 row is left out, said so at once.
    versions->setValue(1);
    QCOMPARE(table->rowCount(), 2);  // 1 is the test's own order: every version number is taken
    versions->setValue(3);
    // With three versions both rows are valid, as they name 1 and 2. left(18) takes just the
    // opening sentence, "2 students graded.", and leaves out the figures after it.
    QCOMPARE(child<QLabel>(window, "classSummary")->text().left(18), QStringLiteral("2 students graded."));
}

void TeacherWindowTest::gradebookFitsAt1280By800() {
    // A test of 24 questions, every answer wrong somewhere: the widest cells.
    TestProgram test;
    test.ClearTestQuestions();
    QByteArray answers = "student_id,name,version,answers\n";
    QByteArray right, wrong;
    for (int q = 1; q <= 24; ++q) {
        // The key runs B, C, D, A and round again: q = 1 gives B, q = 3 gives D, q = 4 gives A.
        test.TestQuestions(q).set(QStringLiteral("Question %1").arg(q), {"a", "b", "c", "d"},
                                  QString(QLatin1Char(char('A' + q % 4))), "M");
        right += char('A' + q % 4);
        // One letter on from the key, round again after D, so it never equals the key: for q = 1
        // the key is B and this gives C. The second student is thus wrong throughout, and each of
        // those cells is three characters wide.
        wrong += char('A' + (q + 1) % 4);
    }
    QVERIFY(WriteTestFile(path("long.tst"), test, 24));
    // The name holds a comma and so stands in quotes, and it is long, to make the name column wide
    // as well. The version is left empty in both rows.
    answers += "20240001,\"Smith-Johnson, Alexandra Maria\",," + right + "\n";
    answers += "20240002,\"Nguyen, Bao\",," + wrong + "\n";
    QVERIFY(writeBytes(path("long.csv"), answers));
    // At 1280x800, and at the window's own first size.
    for (const bool ownSize : {false, true}) {
        // A new window for each round, so the size set in the first cannot carry over within the
        // window itself.
        TeacherWindow window;
        if (!ownSize) window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.width() <= 1280 && window.height() <= 800);
        QVERIFY(window.openTest(path("long.tst")));
        QVERIFY(window.gradeClass(path("long.csv")));
        auto* view = child<QTableView>(window, "gradebookTable");
        // The five leading columns and one for each of the 24 questions.
        QCOMPARE(view->model()->columnCount(), 29);
        // Gives the event loop 50 ms to lay out the page and settle the column widths before they
        // are measured.
        QTest::qWait(50);
        // Every column in sight: no sideways scrolling.
        int width = 0;
        // Measured in two ways: the columns' widths together must not exceed the visible area, and
        // the horizontal scroll bar must have nowhere to go. The first one gives the numbers when
        // it fails.
        for (int c = 0; c < 29; ++c) width += view->columnWidth(c);
        QVERIFY2(width <= view->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2 (%3)")
                                .arg(width)
                                .arg(view->viewport()->width())
                                .arg(ownSize ? "own size" : "1280x800")));
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    }
}

namespace {

// A class whose fifth question's key (B) is likely wrong: the students who
// did best on the rest chose C, the weakest B.
const QByteArray kFlaggedClass =
    "student_id,name,version,answers\n"
    "1001,Ann,,ABCDC\n1002,Bob,,ABCDC\n1003,Cleo,,ABCDC\n"
    "1004,Dev,,ABCAC\n1005,Eli,,ABBDC\n1006,Fay,,BACAB\n"
    "1007,Gus,,CADAB\n1008,Hana,,DBAAB\n1009,Ivan,,BAABB\n"
    "1010,Jo,,CCDAB\n";

// Finds a question by the number stored in the item's user data, so the list may be in any order.
// Callers look the item up again after a new grading instead of keeping a pointer to it. The
// result is null if the list does not hold the question.
QListWidgetItem* questionItem(QListWidget* list, int question) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toInt() == question) return list->item(i);
    }
    return nullptr;
}

// Takes one member out of a zip file. With -p, unzip writes the member's bytes to standard output
// and leaves no extracted file in the folder.
QByteArray unzipped(const QString& zip, const QString& member) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return "<unzip failed>";
    return p.readAllStandardOutput();
}

}  // namespace

// A grading file written by hand may hold figures finer than the dialog's
// fields show (or larger): OK on another question's rule never changes them.
void TeacherWindowTest::fixTheKeyKeepsFiguresFinerThanItShows() {
    QTemporaryDir own;
    QVERIFY(own.isValid() && sampleclass::write(own.path()));
    QVERIFY(writeBytes(own.filePath(QStringLiteral("flagged.csv")), kFlaggedClass));
    const QString gradingPath = own.filePath(QStringLiteral("class.grading.json"));
    GradingDecisions given;
    // The figures are chosen to lie outside what the fields can show: 0.125 points and a penalty
    // of 0.333 are finer, and 750 points are larger. A dialog that wrote its fields back unchanged
    // would round or cap them.
    given.questions.insert(2, QuestionDecision{QuestionDecision::Key, {}, 0.125});
    given.questions.insert(3, QuestionDecision{QuestionDecision::Key, {}, 750});
    given.penalty = 0.333;
    given.passMark = 62.345;
    // Written beside the test before the window opens it, as the window takes its decisions from
    // there.
    QVERIFY(writeBytes(gradingPath, gradingJson(given)));
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openTest(own.filePath(QStringLiteral("class.tst"))));
    QVERIFY(window.gradeClass(own.filePath(QStringLiteral("flagged.csv"))));
    auto* list = child<QListWidget>(window, "questionList");
    // Both questions are opened and confirmed without touching a field, one with the fine figure
    // and one with the large one. After each OK the file must be the same byte for byte, including
    // the penalty, the pass mark and the other question's rule.
    for (const int question : {2, 3}) {
        list->setCurrentItem(questionItem(list, question));
        QTest::mouseClick(child<QPushButton>(window, "fixKeyButton"), Qt::LeftButton);
        auto* dialog = window.findChild<FixKeyDialog*>(QStringLiteral("fixKeyDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("fixKeyOk")),
                          Qt::LeftButton);
        // The dialog is not gone the moment OK is clicked, so the test waits for it. Otherwise the
        // next round's findChild() could still find the old one.
        QTRY_VERIFY(!window.findChild<FixKeyDialog*>(QStringLiteral("fixKeyDialog")));
        QCOMPARE(readAll(gradingPath), gradingJson(given));
    }
    // A figure the teacher changes is the field's.
    list->setCurrentItem(questionItem(list, 2));
    QTest::mouseClick(child<QPushButton>(window, "fixKeyButton"), Qt::LeftButton);
    auto* dialog = window.findChild<FixKeyDialog*>(QStringLiteral("fixKeyDialog"));
    QVERIFY(dialog);
    dialog->findChild<QDoubleSpinBox*>(QStringLiteral("pointsSpin"))->setValue(2);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("fixKeyOk")), Qt::LeftButton);
    QTRY_VERIFY(!window.findChild<FixKeyDialog*>(QStringLiteral("fixKeyDialog")));
    // The points of question 2 are the one figure changed by hand, so they alone differ from the
    // file written at the start; the other three keep their exact values.
    given.questions[2].points = 2;
    QCOMPARE(readAll(gradingPath), gradingJson(given));
}

void TeacherWindowTest::fixTheKeyRoad() {
    QTemporaryDir own;
    // This slot writes class.grading.json beside the test. A folder of its own keeps that file
    // away from the shared class.tst.
    QVERIFY(own.isValid() && sampleclass::write(own.path()));
    const QString test = own.filePath(QStringLiteral("class.tst"));
    QVERIFY(writeBytes(own.filePath(QStringLiteral("flagged.csv")), kFlaggedClass));
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openTest(test));
    QVERIFY(window.gradeClass(own.filePath(QStringLiteral("flagged.csv"))));

    // The question list flags question 5; from it the dialog opens.
    auto* list = child<QListWidget>(window, "questionList");
    QCOMPARE(list->count(), 5);
    QListWidgetItem* fifth = questionItem(list, 5);
    QVERIFY(fifth);
    // On the first four questions the five students who chose C have 4, 4, 4, 3 and 3 right, and
    // the five who chose B have 1, 0, 1, 0 and 0. The keyed answer thus goes with the weakest
    // students, which is what the flag reports. Question 3 shows no such mark.
    QVERIFY2(fifth->text().contains(QStringLiteral("key likely wrong")), qPrintable(fifth->text()));
    QVERIFY(!questionItem(list, 3)->text().contains(QStringLiteral("likely wrong")));
    auto* fix = child<QPushButton>(window, "fixKeyButton");
    // The flagged question is selected to begin with.
    QCOMPARE(list->currentItem(), fifth);
    QVERIFY(fix->isEnabled());
    // Without a chosen question the button has nothing to act on, so it must follow the selection
    // in both directions.
    list->setCurrentItem(nullptr);
    QVERIFY(!fix->isEnabled());
    list->setCurrentItem(fifth);
    QVERIFY(fix->isEnabled());
    QTest::mouseClick(fix, Qt::LeftButton);
    auto* dialog = window.findChild<FixKeyDialog*>(QStringLiteral("fixKeyDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->question(), 5);
    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("fixKeyFlags"))
                ->text()
                .contains(QStringLiteral("key")));
    // The key is ticked to begin with; ticking C accepts two letters.
    auto* keyRadio = dialog->findChild<QRadioButton*>(QStringLiteral("keyRadio"));
    auto* acceptB = dialog->findChild<QCheckBox*>(QStringLiteral("acceptBCheck"));
    auto* acceptC = dialog->findChild<QCheckBox*>(QStringLiteral("acceptCCheck"));
    QVERIFY(keyRadio->isChecked());
    QVERIFY(acceptB->isChecked());
    QVERIFY(!acceptC->isChecked());
    QTest::mouseClick(acceptC, Qt::LeftButton);
    QVERIFY(acceptC->isChecked());
    // Ticking a second letter also moves the choice from "key" to "accept", so the teacher need
    // not press the radio button first.
    QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("acceptRadio"))->isChecked());
    // No letter ticked: OK waits for one.
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("fixKeyOk"));
    // Accepting no letter at all would make the question impossible to get right, so OK stays off
    // until at least one is ticked.
    acceptB->setChecked(false);
    acceptC->setChecked(false);
    QVERIFY(!ok->isEnabled());
    acceptB->setChecked(true);
    acceptC->setChecked(true);
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!window.findChild<FixKeyDialog*>(QStringLiteral("fixKeyDialog")));

    // Saved beside the test, as the grading file tsttool reads...
    const QString gradingPath = own.filePath(QStringLiteral("class.grading.json"));
    GradingDecisions expected;
    expected.questions.insert(5, [] {
        QuestionDecision d;
        d.rule = QuestionDecision::Accept;
        // The places run from A to D, so this accepts B and C.
        d.accepted = {false, true, true, false};
        return d;
    }());
    QCOMPARE(readAll(gradingPath), gradingJson(expected));
    // ...and graded again at once: everyone is right on question 5.
    auto* table = child<QTableView>(window, "gradebookTable")->model();
    // Once there are decisions the gradebook has two more columns before the questions. Q1 moves
    // from column 5 to 7, and Q5 from 9 to 11, the one read in the loop below.
    QCOMPARE(table->headerData(5, Qt::Horizontal).toString(), QStringLiteral("points"));
    QCOMPARE(table->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Q1"));
    for (int r = 0; r < table->rowCount(); ++r)
        QCOMPARE(table->index(r, 11).data().toString().size(), 1);  // Q5, never XBX
    // Ann's answers are ABCDC. Under the old key she had 4 right, and with C accepted for question
    // 5 she has all 5.
    QCOMPARE(cellText(table, 0, 3), QStringLiteral("5"));
    QVERIFY(!questionItem(list, 5)->text().contains(QStringLiteral("likely wrong")));
    QVERIFY(questionItem(list, 5)->text().contains(QStringLiteral("BC")));
    QCOMPARE(list->currentItem(), questionItem(list, 5));  // where the teacher was
    QVERIFY(window.saveGradebook(own.filePath(QStringLiteral("window.csv"))));
    // tsttool gets the very file the dialog wrote, so equal gradebooks show that the decisions are
    // stored completely and read the same way on both sides.
    const Run graded = tsttool(own.path(), {"grade", "class.tst", "--answers", "flagged.csv",
                                            "--grading", "class.grading.json", "-o", "tool.csv"});
    QCOMPARE(graded.status, 0);
    QCOMPARE(readAll(own.filePath(QStringLiteral("window.csv"))),
             readAll(own.filePath(QStringLiteral("tool.csv"))));

    // The report states the decision and analyses by it, as tsttool's does.
    QVERIFY(window.saveReport(own.filePath(QStringLiteral("window-report.pdf"))));
    QCOMPARE(tsttool(own.path(),
                     {"grade", "class.tst", "--answers", "flagged.csv", "--grading",
                      "class.grading.json", "-o", "tool.csv", "--paper",
                      QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? "letter"
                                                                                         : "a4",
                      "--report", "tool-report.pdf"})
                 .status,
             0);
    const QString report = pdfText(own.filePath(QStringLiteral("window-report.pdf")));
    QVERIFY2(report.contains(QStringLiteral("B or C")), qPrintable(report));
    QCOMPARE(report, pdfText(own.filePath(QStringLiteral("tool-report.pdf"))));

    // The true/false question offers A and B only; dropped, with a penalty
    // and a pass mark on the same dialog.
    list->setCurrentItem(questionItem(list, 2));
    // Activating an item, which is a double click or Enter for a user, opens the dialog just as
    // the button does.
    emit list->itemActivated(questionItem(list, 2));
    dialog = window.findChild<FixKeyDialog*>(QStringLiteral("fixKeyDialog"));
    QVERIFY(dialog);
    QVERIFY(!dialog->findChild<QCheckBox*>(QStringLiteral("acceptCCheck"))->isEnabled());
    // What was decided already is shown.
    QCOMPARE(dialog->findChild<QDoubleSpinBox*>(QStringLiteral("penaltySpin"))->value(), 0.0);
    dialog->findChild<QRadioButton*>(QStringLiteral("dropRadio"))->setChecked(true);
    dialog->findChild<QDoubleSpinBox*>(QStringLiteral("penaltySpin"))->setValue(0.25);
    dialog->findChild<QCheckBox*>(QStringLiteral("passMarkCheck"))->setChecked(true);
    dialog->findChild<QDoubleSpinBox*>(QStringLiteral("passMarkSpin"))->setValue(60);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("fixKeyOk")), Qt::LeftButton);
    QTRY_VERIFY(!window.findChild<FixKeyDialog*>(QStringLiteral("fixKeyDialog")));
    // Read back with the test's question count, 5, this time as decisions rather than bytes: the
    // rule for question 2 is new, and the one for question 5 from the first round must have
    // survived.
    const GradingDecisionsResult readBack = readGradingFile(gradingPath, 5);
    QVERIFY2(readBack, qPrintable(readBack.error));
    const GradingDecisions& read = readBack.decisions;
    QCOMPARE(read.at(2).rule, QuestionDecision::Drop);
    QCOMPARE(read.at(5).rule, QuestionDecision::Accept);  // kept
    QCOMPARE(read.penalty, 0.25);
    QCOMPARE(read.passMark, std::optional<double>(60));
    // The pass mark adds one more column, so the questions move again: Q1 is now column 8 and Q2
    // column 9. A dropped question's answer is shown in brackets and without the X's.
    QCOMPARE(table->headerData(7, Qt::Horizontal).toString(), QStringLiteral("passed"));
    QCOMPARE(cellText(table, 0, 9), QStringLiteral("(B)"));  // Q2 dropped
    // Counted from the table's own "yes" cells, so the summary is checked against what is shown
    // and not against a number fixed here. The "of 4" in it comes from five questions less the
    // dropped one.
    int passed = 0;
    for (int r = 0; r < table->rowCount(); ++r)
        passed += cellText(table, r, 7) == QLatin1String("yes");
    QVERIFY2(child<QLabel>(window, "classSummary")
                 ->text()
                 .contains(QStringLiteral(" of 4, %1 passed (pass mark 60%).").arg(passed)),
             qPrintable(child<QLabel>(window, "classSummary")->text()));
    QVERIFY(window.saveGradebook(own.filePath(QStringLiteral("window.csv"))));
    QCOMPARE(tsttool(own.path(), {"grade", "class.tst", "--answers", "flagged.csv", "--grading",
                                  "class.grading.json", "-o", "tool.csv"})
                 .status,
             0);
    QCOMPARE(readAll(own.filePath(QStringLiteral("window.csv"))),
             readAll(own.filePath(QStringLiteral("tool.csv"))));

    // Cancel changes nothing.
    const QByteArray saved = readAll(gradingPath);
    // fixKey() opens the dialog for a question directly and returns it. Question 1 has no decision
    // yet, so a Cancel that saved anyway would add one and change the file.
    dialog = window.fixKey(1);
    QVERIFY(dialog);
    dialog->findChild<QRadioButton*>(QStringLiteral("creditRadio"))->setChecked(true);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("fixKeyCancel")),
                      Qt::LeftButton);
    QTRY_VERIFY(!window.findChild<FixKeyDialog*>(QStringLiteral("fixKeyDialog")));
    QCOMPARE(readAll(gradingPath), saved);

    // Opened again, the window grades by the file beside the test.
    TeacherWindow again;
    QVERIFY(again.openTest(test));
    QVERIFY(again.gradeClass(own.filePath(QStringLiteral("flagged.csv"))));
    // Column 7 tells the layouts apart: it is "passed" when the grading file has been read, while
    // without decisions it would be Q3. Nothing was decided in this new window, so the file beside
    // the test must be the source.
    QCOMPARE(child<QTableView>(again, "gradebookTable")
                 ->model()
                 ->headerData(7, Qt::Horizontal)
                 .toString(),
             QStringLiteral("passed"));
}

void TeacherWindowTest::rosterAndTypedRowOnTheClassPage() {
    QTemporaryDir own;
    QVERIFY(own.isValid() && sampleclass::write(own.path()));
    QVERIFY(writeBytes(own.filePath(QStringLiteral("roster.csv")),
                       "name,id\nAnn,1001\nBob,1002\nCleo,1003\n"));
    QVERIFY(writeBytes(own.filePath(QStringLiteral("sheets.csv")),
                       "1001,Ann,,ABCDB\n1002,Bob,,ABCDA\n1001,Ann,,BBBBB\n1099,Zed,,ABCDB\n"));
    TeacherWindow window;
    QVERIFY(window.openTest(own.filePath(QStringLiteral("class.tst"))));
    QVERIFY(window.gradeClass(own.filePath(QStringLiteral("sheets.csv"))));
    // Without a roster only Ann's two sheets are to be told apart.
    auto* list = child<QListWidget>(window, "reconcileList");
    QVERIFY(!list->isHidden());
    // Of two sheets the first counts until the teacher says otherwise, and the list shows which
    // one was left out so that the choice can be changed.
    QCOMPARE(texts(list), (QStringList{QStringLiteral("1001 (Ann) has 2 sheets:"),
                                       QStringLiteral("    line 1: counts"),
                                       QStringLiteral("    line 3: left out")}));
    // Setting the roster renews the list at once, for the class already graded. The absent and
    // unknown students can be named only from here on.
    QVERIFY(window.setRoster(own.filePath(QStringLiteral("roster.csv"))));
    QVERIFY(child<QLabel>(window, "rosterLabel")->text().contains(QStringLiteral("roster.csv")));
    QVERIFY(!list->isHidden());
    const QStringList lines = texts(list);
    QVERIFY2(lines.contains(QStringLiteral("Absent: Cleo (1003), no sheet")),
             qPrintable(lines.join('|')));
    QVERIFY(lines.contains(QStringLiteral("Not on the roster: 1099 (Zed), line 4")));
    QVERIFY(lines.contains(QStringLiteral("    line 1: counts")));
    QVERIFY(lines.contains(QStringLiteral("    line 3: left out")));
    // The teacher counts Ann's second sheet.
    auto* count = child<QPushButton>(window, "countSheetButton");
    // The row is looked up by its text, since the roster's lines have moved the sheets' lines. If
    // it were missing, indexOf() would give -1, no row would be chosen and the button would stay
    // off.
    list->setCurrentRow(int(lines.indexOf(QStringLiteral("    line 3: left out"))));
    QVERIFY(count->isEnabled());
    QTest::mouseClick(count, Qt::LeftButton);
    QVERIFY(texts(list).contains(QStringLiteral("    line 3: counts")));
    QAbstractItemModel* table = child<QTableView>(window, "gradebookTable")->model();
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(cellText(table, 1, 0), QStringLiteral("1001"));
    QCOMPARE(cellText(table, 1, 3), QStringLiteral("2"));  // BBBBB: B and B right
    QVERIFY(texts(child<QListWidget>(window, "leftOutList"))
                .contains(QStringLiteral("sheets.csv:1: another sheet of student 1001 counts "
                                         "(line 3); left out")));

    // Cleo's sheet could not be scanned: typed in by hand.
    QTest::mouseClick(child<QPushButton>(window, "typedRowButton"), Qt::LeftButton);
    auto* dialog = window.findChild<TypedRowDialog*>(QStringLiteral("typedRowDialog"));
    QVERIFY(dialog);
    // The order to type in is said: the answers file's, the test's own here.
    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("typedOrderLabel"))
                ->text()
                .startsWith(QStringLiteral("Type the answers in the test's own order")));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("typedRowOk"));
    QVERIFY(!ok->isEnabled());
    // Typed key by key and not set with setText(), because that way each character passes through
    // the field's checks, as it would for a teacher.
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("typedIdEdit")), "1003");
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("typedNameEdit")), "Cleo");
    auto* answers = dialog->findChild<QLineEdit*>(QStringLiteral("typedAnswersEdit"));
    QTest::keyClicks(answers, "abcdxb");  // x is no mark: not taken
    QCOMPARE(answers->text(), QStringLiteral("abcdb"));
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!window.findChild<TypedRowDialog*>(QStringLiteral("typedRowDialog")));
    // The typed row is added to the end of the answers file itself, in capitals and with version
    // 0, so the file stays the full record of the class. Grading follows at once, and Cleo appears
    // in the table with all five right.
    QVERIFY(readAll(own.filePath(QStringLiteral("sheets.csv"))).endsWith("1003,Cleo,0,ABCDB\n"));
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(cellText(table, 3, 4), QStringLiteral("100"));
    QVERIFY(!texts(list).contains(QStringLiteral("Absent: Cleo (1003), no sheet")));
}

// Undecided answers ('*') are counted wrong: the window says how many, and
// whose, as tsttool does, so that no review is forgotten.
void TeacherWindowTest::undecidedAnswersAreSaid() {
    QTemporaryDir own;
    QVERIFY(own.isValid() && sampleclass::write(own.path()));
    QVERIFY(writeBytes(own.filePath(QStringLiteral("sheets.csv")),
                       "1001,Ann,,AB*DB\n1002,,,ABCDA\n1003,Cy,,**CDB\n"));
    TeacherWindow window;
    QVERIFY(window.openTest(own.filePath(QStringLiteral("class.tst"))));
    QVERIFY(window.gradeClass(own.filePath(QStringLiteral("sheets.csv"))));
    const QString said = QStringLiteral(
        "3 undecided answers counted wrong, of 2 students "
        "(1001 (Ann), 1003 (Cy)): review their sheets.");
    QVERIFY2(window.statusBar()->currentMessage().endsWith(said),
             qPrintable(window.statusBar()->currentMessage()));
    auto* summary = child<QLabel>(window, "classSummary");
    QVERIFY2(summary->text().endsWith(said), qPrintable(summary->text()));
    QVERIFY(summary->accessibleDescription().endsWith(said));

    // None undecided: nothing said.
    QVERIFY(writeBytes(own.filePath(QStringLiteral("clean.csv")), "1001,Ann,,ABCDB\n"));
    // Graded in the same window, so the sentence about the first class must also disappear from
    // the label and from the status bar.
    QVERIFY(window.gradeClass(own.filePath(QStringLiteral("clean.csv"))));
    QVERIFY(!summary->text().contains(QStringLiteral("undecided")));
    QVERIFY(!window.statusBar()->currentMessage().contains(QStringLiteral("undecided")));
}

void TeacherWindowTest::exportsWriteWhatTsttoolWrites() {
    QTemporaryDir own;
    QVERIFY(own.isValid() && sampleclass::write(own.path()));
    TeacherWindow window;
    QVERIFY(window.openTest(own.filePath(QStringLiteral("class.tst"))));
    QVERIFY(!child<QAction>(window, "studentSheetsAction")->isEnabled());
    QVERIFY(!child<QAction>(window, "xlsxAction")->isEnabled());
    QVERIFY(window.gradeClass(own.filePath(QStringLiteral("answers.csv"))));
    QVERIFY(child<QAction>(window, "studentSheetsAction")->isEnabled());
    QVERIFY(child<QAction>(window, "studentSheetsFolderAction")->isEnabled());
    GradingDecisions decisions;
    decisions.questions.insert(4, QuestionDecision{QuestionDecision::CreditAll, {}, 2});
    decisions.penalty = 0.5;
    decisions.passMark = 50;
    // decide() takes the decisions without a dialog and stores them as class.grading.json, the
    // file given to tsttool below. They cover a question credited to everyone at 2 points, a
    // penalty and a pass mark.
    QVERIFY(window.decide(decisions));

    QVERIFY(window.saveStudentSheets(own.filePath(QStringLiteral("window-sheets.pdf"))));
    QVERIFY(window.saveStudentSheetsFolder(own.filePath(QStringLiteral("window-folder"))));
    QVERIFY(window.saveGradebookXlsx(own.filePath(QStringLiteral("window.xlsx"))));
    const Run run = tsttool(
        own.path(),
        {"grade", "class.tst", "--answers", "answers.csv", "--grading", "class.grading.json", "-o",
         "tool.csv", "--paper",
         QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? "letter" : "a4",
         "--student-sheets", "tool-sheets.pdf", "--student-sheets-folder", "tool-folder", "--xlsx",
         "tool.xlsx"});
    QCOMPARE(run.status, 0);
    // A page a student, the same text as tsttool's.
    QCOMPARE(pdfPages(own.filePath(QStringLiteral("window-sheets.pdf"))), 11);
    const QString sheets = pdfText(own.filePath(QStringLiteral("window-sheets.pdf")));
    QVERIFY(sheets.contains(QStringLiteral("Ann Lee")));
    QCOMPARE(sheets, pdfText(own.filePath(QStringLiteral("tool-sheets.pdf"))));
    // A PDF each, named by ID.
    const QStringList files =
        QDir(own.filePath(QStringLiteral("window-folder"))).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files,
             QDir(own.filePath(QStringLiteral("tool-folder"))).entryList(QDir::Files, QDir::Name));
    QCOMPARE(files.size(), 11);
    QCOMPARE(files.first(), QStringLiteral("1001.pdf"));
    // One student's PDF is compared by its text, standing for the rest; for the others the file
    // names are checked.
    QCOMPARE(pdfText(own.filePath(QStringLiteral("window-folder/1010.pdf"))),
             pdfText(own.filePath(QStringLiteral("tool-folder/1010.pdf"))));
    // The spreadsheet's cells as tsttool's.
    for (const char* member : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
        const QByteArray cells = unzipped(own.filePath(QStringLiteral("window.xlsx")), member);
        QVERIFY(cells.contains("<"));
        QCOMPARE(cells, unzipped(own.filePath(QStringLiteral("tool.xlsx")), member));
    }
    // A sheet may not replace what the class was graded from.
    QVERIFY(!window.saveStudentSheets(own.filePath(QStringLiteral("answers.csv"))));
    QVERIFY(!window.saveGradebookXlsx(own.filePath(QStringLiteral("class.tst"))));
    QVERIFY(readAll(own.filePath(QStringLiteral("answers.csv"))).startsWith("student_id"));
}

// Supplies main() with the QApplication that widgets need, and runs the slots. The include below
// is required because a class with Q_OBJECT is defined in this source file, so its generated code
// must be compiled here.
QTEST_MAIN(TeacherWindowTest)
#include "tst_teacher_window.moc"
