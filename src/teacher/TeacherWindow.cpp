// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/TeacherWindow.h"
#include "teacher/Named.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "classresults/ClassGrading.h"
#include "classresults/ClassReport.h"
#include "csv/Csv.h"
#include "formats/FileFormats.h"
#include "classresults/Roster.h"
#include "testfile/TestInspection.h"
#include "files/Files.h"
#include "paper/AnswerSheet.h"
#include "paper/AnswersCsv.h"
#include "paper/HandOut.h"
#include "paper/ScanRun.h"
#include "paper/Versions.h"
#include "teacher/ChartView.h"
#include "teacher/PaperDialog.h"
#include "teacher/ScanDialog.h"
#include "teacher/ScanReview.h"
#include "testfile/TestFile.h"

namespace {

constexpr int kMaxRecent = 8;
const char* const kRecentKey = "recentFiles";
const char* const kFolderKey = "lastFolder";

// Names a control for tests and for screen readers at once.
QAction* namedAction(QAction* action, const QString& objectName) {
    action->setObjectName(objectName);
    return action;
}

QString questionType(const QuestionRecord& record) {
    const QString type = record.type.text().trimmed();
    if (type == QLatin1String("M")) return QObject::tr("Multiple choice");
    if (type == QLatin1String("T")) return QObject::tr("True/false");
    return type;
}

// The name offered for a file made from path: in its folder, its name with ending.
QString besideFile(const QString& path, const QString& ending) {
    const QFileInfo file(path);
    return file.absoluteDir().filePath(file.completeBaseName() + ending);
}

// A path as the desktop writes it, in every message and field.
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

bool isTestFile(const QUrl& url) {
    return url.isLocalFile() &&
           QFileInfo(url.toLocalFile()).suffix().compare(QLatin1String("tst"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TeacherWindow::TeacherWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("teacherWindow"));
    setWindowTitle(tr("Brevox Teacher"));
    setAcceptDrops(true);

    pages_ = named(new QTabWidget(this), QStringLiteral("pages"), tr("Pages"));
    setCentralWidget(pages_);
    buildTestPage();
    buildClassPage();
    buildMenus();
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->showMessage(tr("Open a test (Ctrl+O) or drop a .tst file here."));
    updateActions();
    resize(1100, 760);
}

TeacherWindow::~TeacherWindow() = default;

void TeacherWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction* open = namedAction(file->addAction(tr("&Open Test..."), this, &TeacherWindow::chooseTest),
                                QStringLiteral("openAction"));
    open->setShortcut(QKeySequence::Open);
    recentMenu_ = file->addMenu(tr("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("recentMenu"));
    refreshRecentMenu();
    file->addSeparator();
    gradeAction_ = namedAction(
        file->addAction(tr("&Grade a Class..."), this, &TeacherWindow::chooseAnswers),
        QStringLiteral("gradeAction"));
    gradeAction_->setShortcut(QKeySequence(tr("Ctrl+G")));
    saveGradebookAction_ = namedAction(
        file->addAction(tr("&Save Gradebook..."), this, &TeacherWindow::chooseGradebookFile),
        QStringLiteral("saveGradebookAction"));
    saveGradebookAction_->setShortcut(QKeySequence::Save);
    saveReportAction_ = namedAction(
        file->addAction(tr("Save &Report (PDF)..."), this, &TeacherWindow::chooseReportFile),
        QStringLiteral("saveReportAction"));
    buildFormatActions(file);
    file->addSeparator();
    QAction* quit = namedAction(file->addAction(tr("&Quit"), this, &QWidget::close),
                                QStringLiteral("quitAction"));
    quit->setShortcut(QKeySequence::Quit);
    buildPaperMenu();

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    namedAction(help->addAction(tr("&About Brevox Teacher"), this,
                                [this] {
                                    QMessageBox::about(
                                        this, tr("About Brevox Teacher"),
                                        tr("Brevox Teacher %1\nChecks, converts and prints tests, "
                                           "reads marked answer sheets, grades a class and "
                                           "shows the item analysis.\nLicence: GPL-3.0-or-later.")
                                            .arg(QApplication::applicationVersion()));
                                }),
                QStringLiteral("aboutAction"));
}

void TeacherWindow::buildTestPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("testPage"));
    auto* layout = new QVBoxLayout(page);
    testSummary_ = named(new QLabel(tr("No test is open.")), QStringLiteral("testSummary"),
                         tr("Test summary"));
    testSummary_->setWordWrap(true);
    layout->addWidget(testSummary_);

    auto* split = named(new QSplitter(Qt::Vertical), QStringLiteral("testSplitter"), tr("Test"));
    questions_ = named(new QTableWidget(0, 4), QStringLiteral("questionTable"), tr("Questions"));
    questions_->setHorizontalHeaderLabels({tr("Type"), tr("Question"), tr("Options"), tr("Answer")});
    questions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    questions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    questions_->setWordWrap(true);
    questions_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    questions_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    questions_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    questions_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    split->addWidget(questions_);

    auto* findingsBox = new QWidget;
    auto* findingsLayout = new QVBoxLayout(findingsBox);
    findingsLayout->setContentsMargins(0, 0, 0, 0);
    auto* findingsLabel = named(new QLabel(tr("Findings of check:")),
                                QStringLiteral("findingsLabel"), tr("Findings of check"));
    findings_ = named(new QListWidget, QStringLiteral("findingsList"), tr("Findings of check"));
    findingsLabel->setBuddy(findings_);
    findingsLayout->addWidget(findingsLabel);
    findingsLayout->addWidget(findings_);
    split->addWidget(findingsBox);
    split->addWidget(buildMessagesPane());
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 1);
    layout->addWidget(split, 1);
    pages_->addTab(page, tr("&Test"));
}

void TeacherWindow::buildClassPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("classPage"));
    auto* layout = new QVBoxLayout(page);
    classSummary_ = named(new QLabel(tr("Open a test, then grade a class from its answers CSV "
                                        "(File > Grade a Class, Ctrl+G).")),
                          QStringLiteral("classSummary"), tr("Class summary"));
    classSummary_->setWordWrap(true);
    layout->addWidget(classSummary_);
    buildGradingOptions(layout);

    auto* split = named(new QSplitter(Qt::Horizontal), QStringLiteral("classSplitter"), tr("Class"));
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    gradebookTable_ = named(new QTableWidget, QStringLiteral("gradebookTable"), tr("Gradebook"));
    gradebookTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gradebookTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gradebookTable_->setAlternatingRowColors(true);
    // The student ID names each row; line numbers would only take room.
    gradebookTable_->verticalHeader()->setVisible(false);
    gradebookTable_->verticalHeader()->setDefaultSectionSize(gradebookTable_->fontMetrics().height() + 8);
    leftLayout->addWidget(gradebookTable_, 3);
    leftOut_ = named(new QListWidget, QStringLiteral("leftOutList"), tr("Rows left out"));
    leftOut_->setVisible(false);
    leftLayout->addWidget(leftOut_, 1);
    split->addWidget(left);

    auto* charts = named(new QTabWidget, QStringLiteral("chartTabs"), tr("Charts"));
    scoresChart_ = named(new ChartView(ChartView::Scores), QStringLiteral("scoresChart"),
                         tr("Score histogram"));
    questionsChart_ = named(new ChartView(ChartView::Questions), QStringLiteral("questionsChart"),
                            tr("Facility and discrimination"));
    optionsChart_ = named(new ChartView(ChartView::Options), QStringLiteral("optionsChart"),
                          tr("Options chosen"));
    auto* optionsScroll = named(new QScrollArea, QStringLiteral("optionsScroll"), tr("Options chosen"));
    optionsScroll->setWidget(optionsChart_);
    optionsScroll->setWidgetResizable(true);
    charts->addTab(scoresChart_, tr("Scores"));
    charts->addTab(questionsChart_, tr("Questions"));
    charts->addTab(optionsScroll, tr("Options"));
    split->addWidget(charts);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({560, 520});  // the gradebook's answer columns need the wider half
    layout->addWidget(split, 1);
    pages_->addTab(page, tr("&Class"));
}

QString TeacherWindow::startFolder() const {
    const QString folder = QSettings().value(QLatin1String(kFolderKey)).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void TeacherWindow::showError(const QString& text) {
    statusBar()->showMessage(text);
    // Offscreen (the tests) a modal box would wait for a click that never comes.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QMessageBox::warning(this, windowTitle(), text);
}

void TeacherWindow::chooseTest() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Test"), startFolder(),
                                                      tr("Tests (*.tst);;All files (*)"));
    if (!path.isEmpty()) openTest(path);
}

bool TeacherWindow::openTest(const QString& path) {
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    const Inspection inspection = inspectTestFile(path, data.get(), &count);
    const QString name = QFileInfo(path).fileName();

    findings_->clear();
    for (const Fault& fault : inspection.faults) findings_->addItem(faultLine(name, fault));
    if (inspection.faults.isEmpty()) findings_->addItem(tr("No faults."));

    if (const Fault* stop = inspection.stopping()) {
        // The test program would refuse this file, so there is nothing to grade on.
        showError(faultLine(name, *stop));
        testSummary_->setText(tr("%1 cannot be opened by the test program.").arg(name));
        questions_->setRowCount(0);
        test_.reset();
        count_ = 0;
        testPath_.clear();
        clearClass();
        updateActions();
        pages_->setCurrentIndex(0);
        return false;
    }

    test_ = std::move(data);
    count_ = count;
    testPath_ = path;
    questions_->setRowCount(count_);
    QStringList rowNames;
    QStringList texts;  // one line each, for the options chart's headings
    for (int q = 1; q <= count_; ++q) {
        const QuestionRecord& record = test_->TestQuestions(q);
        QStringList options;
        const FixedText<50>* fields[] = {&record.opt1, &record.opt2, &record.opt3, &record.opt4};
        for (int o = 0; o < 4; ++o) {
            const QString text = fields[o]->text().trimmed();
            if (!text.isEmpty()) options << answerLetter(o + 1) + QStringLiteral(") ") + text;
        }
        const QString cells[] = {questionType(record), record.question.text().trimmed(),
                                 options.join(QLatin1Char('\n')), record.answer.text().trimmed()};
        for (int c = 0; c < 4; ++c) questions_->setItem(q - 1, c, new QTableWidgetItem(cells[c]));
        rowNames << QString::number(q);
        texts << record.question.text().simplified();
    }
    questions_->setVerticalHeaderLabels(rowNames);
    optionsChart_->setQuestionTexts(texts);
    questions_->resizeRowsToContents();
    testSummary_->setText(name + QStringLiteral(": ") + plural(count_, "question", "questions") +
                          QStringLiteral(", ") +
                          (inspection.faults.isEmpty()
                               ? tr("no faults.")
                               : plural(inspection.faults.size(), "fault.", "faults.")));
    setWindowTitle(tr("%1 - Brevox Teacher").arg(name));
    statusBar()->showMessage(tr("Opened %1.").arg(native(path)));
    clearClass();
    rememberRecent(path);
    updateActions();
    pages_->setCurrentIndex(0);
    return true;
}

void TeacherWindow::clearClass() {
    gradebook_.clear();
    answersPath_.clear();
    analysis_ = ClassAnalysis();
    gradebookTable_->clear();
    gradebookTable_->setRowCount(0);
    gradebookTable_->setColumnCount(0);
    leftOut_->clear();
    leftOut_->setVisible(false);
    for (ChartView* chart : {scoresChart_, questionsChart_, optionsChart_}) chart->setAnalysis(nullptr);
}

void TeacherWindow::chooseAnswers() {
    if (!test_) return;
    const QString path = QFileDialog::getOpenFileName(this, tr("Grade a Class: Answers"),
                                                      QFileInfo(testPath_).absolutePath(),
                                                      tr("Answers (*.csv);;All files (*)"));
    if (!path.isEmpty()) gradeClass(path);
}

bool TeacherWindow::gradeClass(const QString& answersPath) {
    if (!test_) return false;
    QFile answers(answersPath);
    if (!answers.open(QIODevice::ReadOnly)) {
        showError(tr("%1: %2").arg(native(answersPath), answers.errorString()));
        return false;
    }
    QByteArray bytes;
    QBuffer gradebook(&bytes);
    gradebook.open(QIODevice::WriteOnly);
    QStringList problems;
    const QString name = QFileInfo(answersPath).fileName();
    ClassGradingOptions options;
    if (!applyGradingOptions(options)) return false;
    options.problem = [&](const RowProblem& problem) {
        problems << tr("%1:%2: %3; left out").arg(name).arg(problem.line).arg(problem.reason);
    };
    const ClassGradingResult result = ::gradeClass(*test_, count_, answers, gradebook, options);
    if (!result.error.isEmpty()) {
        showError(result.error);
        return false;
    }
    clearClass();
    leftOut_->addItems(problems);
    leftOut_->setVisible(!problems.isEmpty());
    if (result.graded == 0) {
        updateActions();
        showError(tr("%1: no row could be graded.").arg(name));
        pages_->setCurrentIndex(1);
        return false;
    }
    gradebook_ = bytes;
    answersPath_ = answersPath;
    analysis_ = analyseClass(result.tally, *test_);

    // The table shows the very CSV that Save writes, read back row by row.
    const QList<CsvRecord> rows = csvRecords(gradebook_, gradebookFormat());
    if (!rows.isEmpty()) {
        gradebookTable_->setColumnCount(int(rows.first().fields.size()));
        gradebookTable_->setHorizontalHeaderLabels(rows.first().texts());
        gradebookTable_->setRowCount(int(rows.size() - 1));
        const int firstAnswer = 5;  // student_id, name, version, right, percent
        for (int r = 1; r < rows.size(); ++r) {
            const QStringList fields = rows.at(r).texts();
            for (int c = 0; c < fields.size(); ++c) {
                auto* item = new QTableWidgetItem(fields.at(c));
                // A wrong answer is framed by X ("XBX"), as the results window marks it.
                if (c >= firstAnswer && fields.at(c).size() == 3 &&
                    fields.at(c).startsWith(QLatin1Char('X'))) {
                    item->setBackground(QColor(0xf8, 0xd7, 0xda));
                }
                if (c != 1) item->setTextAlignment(Qt::AlignCenter);
                gradebookTable_->setItem(r - 1, c, item);
            }
        }
        gradebookTable_->resizeColumnsToContents();
    }
    for (ChartView* chart : {scoresChart_, questionsChart_, optionsChart_})
        chart->setAnalysis(&analysis_);

    const TestStatistics& t = analysis_.test;
    const QLocale locale;
    QString summary = plural(result.graded, "student", "students") + tr(" graded");
    if (result.leftOut > 0)
        summary += QStringLiteral(", ") + plural(result.leftOut, "row", "rows") + tr(" left out");
    summary += tr(". Mean %1 of %2 right, median %3, standard deviation %4.")
                   .arg(locale.toString(t.mean, 'f', 2))
                   .arg(t.questions)
                   .arg(locale.toString(t.median, 'f', 1))
                   .arg(locale.toString(t.standardDeviation, 'f', 2));
    if (!qIsNaN(t.kr20)) summary += tr(" KR-20 %1.").arg(locale.toString(t.kr20, 'f', 2));
    classSummary_->setText(summary);
    statusBar()->showMessage(tr("Graded %1.").arg(native(answersPath)));
    updateActions();
    pages_->setCurrentIndex(1);
    return true;
}

// Through the writer tsttool uses: the old file stays until every byte is
// down, and a write cut short by a full disk fails instead of leaving a short
// file reported as saved (as a buffered QSaveFile does in Qt 6.4). A failure
// is told as "FILE: REASON"; writeOutput, for what tsttool also writes
// (exports, hand-outs, keys, sheets), in its words "FILE: cannot write: REASON".
bool TeacherWindow::saveWhole(const QString& path, const QByteArray& bytes) {
    const FileResult written = writeFileAtomically(path, bytes);
    if (!written) showError(tr("%1: %2").arg(native(path), written.error));
    return bool(written);
}

bool TeacherWindow::writeOutput(const QString& path, const QByteArray& bytes) {
    const FileResult written = writeFileAtomically(path, bytes);
    if (!written)
        showError(tr("%1: cannot write: %2").arg(native(path), written.error));
    return bool(written);
}

void TeacherWindow::chooseGradebookFile() {
    if (gradebook_.isEmpty()) return;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save Gradebook"), besideFile(answersPath_, QStringLiteral("-grades.csv")),
        tr("CSV files (*.csv)"));
    if (!path.isEmpty()) saveGradebook(path);
}

bool TeacherWindow::saveGradebook(const QString& path) {
    if (gradebook_.isEmpty() || !saveWhole(path, gradebook_)) return false;
    statusBar()->showMessage(tr("Saved the gradebook to %1.").arg(native(path)));
    return true;
}

void TeacherWindow::chooseReportFile() {
    if (gradebook_.isEmpty()) return;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save Report"), besideFile(answersPath_, QStringLiteral("-report.pdf")),
        tr("PDF files (*.pdf)"));
    if (!path.isEmpty()) saveReport(path);
}

bool TeacherWindow::saveReport(const QString& path) {
    if (!test_ || gradebook_.isEmpty()) return false;
    ClassReportOptions options;
    options.title = QFileInfo(testPath_).completeBaseName();
    options.pageSize = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                           ? QPageSize::Letter
                           : QPageSize::A4;
    const QByteArray pdf = classReportPdf(analysis_, *test_, options);
    if (pdf.isEmpty()) {
        // The report could not be drawn; the file was never opened.
        showError(tr("%1: %2").arg(native(path), tr("Unknown error")));
        return false;
    }
    if (!saveWhole(path, pdf)) return false;
    statusBar()->showMessage(tr("Saved the report to %1.").arg(native(path)));
    return true;
}

void TeacherWindow::updateActions() {
    gradeAction_->setEnabled(bool(test_));
    saveGradebookAction_->setEnabled(!gradebook_.isEmpty());
    saveReportAction_->setEnabled(!gradebook_.isEmpty());
    updateFormatActions();
    updateScanAction();
}

QStringList TeacherWindow::recentFiles() const {
    return QSettings().value(QLatin1String(kRecentKey)).toStringList();
}

void TeacherWindow::rememberRecent(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = recentFiles();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kMaxRecent) files.removeLast();
    QSettings settings;
    settings.setValue(QLatin1String(kRecentKey), files);
    settings.setValue(QLatin1String(kFolderKey), QFileInfo(absolute).absolutePath());
    refreshRecentMenu();
}

void TeacherWindow::refreshRecentMenu() {
    recentMenu_->clear();
    const QStringList files = recentFiles();
    int number = 0;
    for (const QString& path : files) {
        ++number;
        QAction* action = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg(number).arg(QFileInfo(path).fileName()),
            this, [this, path] { openTest(path); });
        action->setObjectName(QStringLiteral("recentFile%1").arg(number));
        action->setToolTip(native(path));
        action->setStatusTip(native(path));
    }
    if (files.isEmpty()) {
        recentMenu_->addAction(tr("No recent tests"))->setEnabled(false);
    } else {
        recentMenu_->addSeparator();
        QAction* clear = recentMenu_->addAction(tr("&Clear List"), this, [this] {
            QSettings().remove(QLatin1String(kRecentKey));
            refreshRecentMenu();
        });
        clear->setObjectName(QStringLiteral("clearRecentAction"));
    }
}

void TeacherWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptScanDrag(event)) return;
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && isTestFile(urls.first())) event->acceptProposedAction();
}

void TeacherWindow::dropEvent(QDropEvent* event) {
    if (takeScanDrop(event)) return;
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !isTestFile(urls.first())) return;
    event->acceptProposedAction();
    openTest(urls.first().toLocalFile());
}

// ---- Formats and paper: tsttool's export, import, print and sheets ----------

void TeacherWindow::buildFormatActions(QMenu* file) {
    file->addSeparator();
    QAction* import = namedAction(
        file->addAction(tr("&Import Questions..."), this, &TeacherWindow::chooseImport),
        QStringLiteral("importAction"));
    import->setShortcut(QKeySequence(tr("Ctrl+I")));
    exportAction_ = namedAction(
        file->addAction(tr("&Export Test..."), this, &TeacherWindow::chooseExportFile),
        QStringLiteral("exportAction"));
    exportAction_->setShortcut(QKeySequence(tr("Ctrl+E")));
}

void TeacherWindow::buildPaperMenu() {
    QMenu* paper = menuBar()->addMenu(tr("&Paper"));
    paper->setObjectName(QStringLiteral("paperMenu"));
    printAction_ = namedAction(
        paper->addAction(tr("Print &Hand-out..."), this, &TeacherWindow::choosePrintHandOut),
        QStringLiteral("printAction"));
    printAction_->setShortcut(QKeySequence::Print);
    sheetsAction_ = namedAction(
        paper->addAction(tr("Print &Answer Sheets..."), this, &TeacherWindow::choosePrintSheets),
        QStringLiteral("sheetsAction"));
    paper->addSeparator();
    addScanMenu(paper);
}

QWidget* TeacherWindow::buildMessagesPane() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = named(new QLabel(tr("Messages of the last command:")),
                        QStringLiteral("messagesLabel"), tr("Messages of the last command"));
    messages_ = named(new QListWidget, QStringLiteral("messagesList"),
                      tr("Messages of the last command"));
    label->setBuddy(messages_);
    layout->addWidget(label);
    layout->addWidget(messages_);
    box->setVisible(false);  // until a command has something to say
    return box;
}

void TeacherWindow::buildGradingOptions(QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    auto* versionsLabel = new QLabel(tr("&Versions printed:"));
    gradeVersions_ = named(new QSpinBox, QStringLiteral("gradeVersionsSpin"), tr("Versions printed"));
    gradeVersions_->setRange(1, MaxVersions);
    gradeVersions_->setSpecialValueText(tr("1 (the test's own order)"));
    gradeVersions_->setToolTip(tr("With versions 1 to N, a row of any other version is left out."));
    versionsLabel->setBuddy(gradeVersions_);
    printedOrder_ = named(new QCheckBox(tr("Answers are in each version's &printed order")),
                          QStringLiteral("printedOrderCheck"),
                          tr("Answers are in each version's printed order"));
    printedOrder_->setToolTip(tr("Tick when the answers were typed as each version printed the "
                                 "questions; they are put back into the test's own order."));
    auto* seedLabel = new QLabel(tr("S&eed:"));
    gradeSeed_ = named(new QLineEdit, QStringLiteral("gradeSeedEdit"), tr("Seed of the versions"));
    gradeSeed_->setPlaceholderText(tr("taken from the test"));
    gradeSeed_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), gradeSeed_));
    gradeSeed_->setMaximumWidth(gradeSeed_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14 + 40);
    seedLabel->setBuddy(gradeSeed_);
    auto sync = [this] {
        const bool versions = gradeVersions_->value() > 1;
        printedOrder_->setEnabled(versions);
        gradeSeed_->setEnabled(versions && printedOrder_->isChecked());
    };
    connect(gradeVersions_, &QSpinBox::valueChanged, this, sync);
    connect(printedOrder_, &QCheckBox::toggled, this, sync);
    sync();
    row->addWidget(versionsLabel);
    row->addWidget(gradeVersions_);
    row->addSpacing(12);
    row->addWidget(printedOrder_);
    row->addSpacing(12);
    row->addWidget(seedLabel);
    row->addWidget(gradeSeed_);
    row->addStretch(1);
    layout->addLayout(row);
}

bool TeacherWindow::applyGradingOptions(ClassGradingOptions& options) {
    const int versions = gradeVersions_->value();
    if (versions < 2) return true;  // the test's own order: any version number is taken
    options.versions = versions;
    if (!printedOrder_->isChecked()) return true;
    // The versions exactly as the hand-out made them from the same seed.
    PaperRequest printed;
    printed.versions = versions;
    if (const QString seed = gradeSeed_->text().trimmed(); !seed.isEmpty()) {
        quint32 value = 0;
        QString error;
        if (!parseSeed(seed, &value, &error)) {
            showError(tr("The seed is a number from 0 to 4294967295."));
            return false;
        }
        printed.seed = value;
    }
    gradeInPrintedOrder(options, paperSet(*test_, count_, printed, testPath_).versions);
    return true;
}

void TeacherWindow::updateFormatActions() {
    exportAction_->setEnabled(bool(test_));
    printAction_->setEnabled(test_ && count_ > 0);
    sheetsAction_->setEnabled(test_ && count_ > 0);
}

void TeacherWindow::showMessages(const QStringList& lines) {
    messages_->clear();
    messages_->addItems(lines);
    messages_->parentWidget()->setVisible(!lines.isEmpty());
    if (!lines.isEmpty()) pages_->setCurrentIndex(0);
}

bool TeacherWindow::refuseOverwrite(const QString& output, const QStringList& inputs) {
    const QString refusal = overwriteRefusal(output, inputs);
    if (refusal.isEmpty()) return false;
    showError(refusal);
    return true;
}

void TeacherWindow::chooseExportFile() {
    if (!test_) return;
    const QStringList filters = exportDialogFilters();
    QString selected = filters.first();
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export Test"), besideFile(testPath_, QStringLiteral(".gift")),
        filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty()) return;
    for (const FileFormat& f : fileFormats()) {
        if (f.writer && f.dialogFilter() == selected) {
            exportFile(path, *f.writer);
            return;
        }
    }
}

bool TeacherWindow::exportFile(const QString& path, ExportFormat format) {
    if (!test_) return false;
    if (refuseOverwrite(path, {testPath_})) return false;
    const QString name = QFileInfo(testPath_).fileName();
    const ExportedTest exported = exportTest(*test_, count_, format);
    QStringList lines;
    for (const QString& warning : exported.warnings) lines << name + QStringLiteral(": ") + warning;
    QStringList leftOut;
    for (const QString& note : exported.leftOut) leftOut << name + QStringLiteral(": ") + note;
    if (!exported.error.isEmpty()) {
        showMessages(lines + leftOut);
        showError(name + QStringLiteral(": ") + exported.error);
        return false;
    }
    showMessages(lines);  // what was left out is told only once it is written
    if (!writeOutput(path, exported.bytes)) return false;
    showMessages(lines + leftOut);
    if (exported.everyQuestion) {
        statusBar()->showMessage(tr("Exported %1 to %2.").arg(name, native(path)));
    } else {
        showError(tr("Exported %1 to %2, but questions were left out: see the messages.")
                      .arg(name, native(path)));
    }
    return true;
}

void TeacherWindow::chooseImport() {
    ImportDialog dialog(test_ ? QFileInfo(testPath_).absolutePath() : startFolder(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    importFile(dialog.sourcePath(), dialog.format(), dialog.questions(), dialog.targetPath());
}

bool TeacherWindow::importFile(const QString& source, ImportFormat format, const QString& questions,
                               const QString& target) {
    QuestionRange range;
    if (QString error; !questions.trimmed().isEmpty() &&
                       !parseQuestionRange(questions, &range, &error)) {
        showError(tr("Questions: %1").arg(error));
        return false;
    }
    // The test and its companion both replace files; neither may be the source.
    if (refuseOverwrite(target, {source}) || refuseOverwrite(CompanionFilePath(target), {source}))
        return false;
    QFile file(source);
    if (QFileInfo(source).isDir()) {
        showError(tr("%1: cannot open: It is a folder.").arg(native(source)));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        showError(tr("%1: cannot open: %2").arg(native(source), file.errorString()));
        return false;
    }
    const QString name = QFileInfo(source).fileName();
    QByteArray bytes;
    if (QString error; !readImportBytes(file, &bytes, &error)) {
        showError(tr("%1: %2; nothing was written").arg(native(source), error));
        return false;
    }
    const ImportedTest test = importTest(bytes, format, range);
    QStringList lines;
    for (const ImportNote& note : test.skipped) lines << importNoteLine(name, note);
    for (const ImportNote& note : test.warnings) lines << importNoteLine(name, note);
    if (!test.writable()) {
        showMessages(lines);
        showError(importFailureLine(name, test));
        return false;
    }
    if (const FileResult written = writeImportedTest(test, target); !written) {
        showMessages(lines);
        showError(tr("%1: cannot write: %2").arg(native(written.path), written.error));
        return false;
    }
    if (!openTest(target)) return false;
    showMessages(lines);
    QString summary = tr("%1: %2 imported").arg(native(target), plural(test.count, "question", "questions"));
    if (!test.skipped.isEmpty()) summary += tr(", %1 skipped").arg(test.skipped.size());
    statusBar()->showMessage(summary + QLatin1Char('.'));
    return true;
}

void TeacherWindow::choosePrintHandOut() {
    if (!test_) return;
    PaperDialog dialog(PaperDialog::HandOut, testPath_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    PaperRequest request;
    QString error;
    if (dialog.read(&request, &error)) printHandOut(request, dialog.outputPath(), dialog.keyPath());
}

bool TeacherWindow::printHandOut(const PaperRequest& request, const QString& handOutPath,
                                 const QString& keyPath) {
    if (!test_ || count_ < 1) return false;
    if (refuseOverwrite(handOutPath, {testPath_})) return false;
    if (!keyPath.isEmpty()) {
        if (refuseOverwrite(keyPath, {testPath_})) return false;
        // One file for both would leave only the later, and the key could go to class.
        if (QFileInfo(keyPath).absoluteFilePath() == QFileInfo(handOutPath).absoluteFilePath() ||
            !inputThatIsOutput(keyPath, {handOutPath}).isEmpty()) {
            showError(tr("The keys and the hand-out need a file each."));
            return false;
        }
    }
    const PaperSet set = paperSet(*test_, count_, request, testPath_);
    if (!keyPath.isEmpty() &&
        !writeOutput(keyPath, keyPdf(*test_, set.versions, set.title, request.paper)))
        return false;
    if (!writeOutput(handOutPath, handOutPdf(*test_, set.versions, set.title, request.paper)))
        return false;
    showMessages({});
    statusBar()->showMessage(
        keyPath.isEmpty()
            ? tr("Printed %1 to %2.").arg(plural(set.versions.size(), "version", "versions"),
                                         native(handOutPath))
            : tr("Printed %1 to %2, the keys to %3.")
                  .arg(plural(set.versions.size(), "version", "versions"), native(handOutPath),
                       native(keyPath)));
    return true;
}

void TeacherWindow::choosePrintSheets() {
    if (!test_) return;
    PaperDialog dialog(PaperDialog::Sheets, testPath_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    PaperRequest request;
    QString error;
    if (dialog.read(&request, &error))
        printSheets(request, dialog.rosterPath(), dialog.outputPath());
}

bool TeacherWindow::printSheets(const PaperRequest& request, const QString& rosterPath,
                                const QString& sheetsPath) {
    if (!test_ || count_ < 1) return false;
    QStringList inputs{testPath_};
    if (!rosterPath.isEmpty()) inputs << rosterPath;
    if (refuseOverwrite(sheetsPath, inputs)) return false;
    QList<Student> students;
    QString error;
    if (!rosterPath.isEmpty() && !readRosterFile(rosterPath, &students, &error)) {
        showError(error);
        return false;
    }
    const PaperSet set = paperSet(*test_, count_, request, testPath_);
    if (!writeOutput(sheetsPath, answerSheetsPdf(*test_, set.versions, set.title,
                                                 set.fingerprint, students, request.paper)))
        return false;
    showMessages({});
    statusBar()->showMessage(
        students.isEmpty()
            ? tr("Printed blank answer sheets to %1.").arg(native(sheetsPath))
            : tr("Printed %1 to %2.")
                  .arg(plural(students.size(), "answer sheet", "answer sheets"), native(sheetsPath)));
    return true;
}

// ---- Scanning answer sheets ----

void TeacherWindow::addScanMenu(QMenu* menu) {
    scanAction_ = namedAction(
        menu->addAction(tr("S&can Answer Sheets..."), this, &TeacherWindow::chooseScan),
        QStringLiteral("scanAction"));
    scanAction_->setStatusTip(tr("Read marked answer sheets from a scanner's PDF or images"));
}

void TeacherWindow::updateScanAction() {
    if (scanAction_) scanAction_->setEnabled(bool(test_));
}

ScanReviewDialog* TeacherWindow::scanReview() const { return scanReview_; }

void TeacherWindow::chooseScan() { openScanInputs({}); }

void TeacherWindow::openScanInputs(const QStringList& inputs) {
    if (!test_ || scanReview_) return;
    auto* dialog = new ScanInputsDialog(
        QFileInfo(testPath_).absolutePath(),
        native(besideFile(testPath_, QStringLiteral("-answers.csv"))), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->addInputs(inputs);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // After the dialog has gone: the scan runs an event loop of its own.
        QMetaObject::invokeMethod(
            this,
            [this, inputs = dialog->inputs(), answers = dialog->answersPath(),
             review = dialog->reviewPath()] { scanSheets(inputs, answers, review); },
            Qt::QueuedConnection);
    });
    dialog->open();
}

namespace {

// Local PDFs, images and folders, as listScanPages reads them; empty when any
// dropped item is something else (a test file is opened, not scanned).
QStringList droppedScans(const QMimeData* mime) {
    QStringList paths;
    for (const QUrl& url : mime->urls()) {
        const QFileInfo info(url.toLocalFile());
        if (!url.isLocalFile() || !isScanInput(info)) return {};
        paths << info.absoluteFilePath();
    }
    return paths;
}

}  // namespace

bool TeacherWindow::acceptScanDrag(QDragEnterEvent* event) {
    if (!test_ || scanReview_ || droppedScans(event->mimeData()).isEmpty()) return false;
    event->acceptProposedAction();
    return true;
}

bool TeacherWindow::takeScanDrop(QDropEvent* event) {
    if (!test_ || scanReview_) return false;
    const QStringList scans = droppedScans(event->mimeData());
    if (scans.isEmpty()) return false;
    event->acceptProposedAction();
    // Not from inside the drop: the drag's source waits until it returns.
    QMetaObject::invokeMethod(this, [this, scans] { openScanInputs(scans); }, Qt::QueuedConnection);
    return true;
}

bool TeacherWindow::scanSheets(const QStringList& inputs, const QString& answersPath,
                               const QString& reviewPath) {
    if (!test_ || scanReview_) return false;
    if (answersPath.isEmpty()) {
        showError(tr("Choose a file for the answers."));
        return false;
    }
    QList<ScanPage> pages;
    QString error;
    if (!listScanPages(inputs, &pages, &error)) {
        showError(error);
        return false;
    }
    if (pages.isEmpty()) {
        showError(tr("No PDF or image to scan in %1.")
                      .arg(native(inputs.join(QStringLiteral(", ")))));
        return false;
    }
    // The answers must not replace the test or a page about to be read.
    QStringList read{testPath_};
    for (const ScanPage& page : pages) {
        if (!read.contains(page.file)) read << page.file;
    }
    for (const QString& output : {answersPath, reviewPath}) {
        if (output.isEmpty()) continue;
        const QString clash = inputThatIsOutput(output, read);
        if (!clash.isEmpty()) {
            showError(tr("%1 is read by the scan; choose another file to write.")
                          .arg(native(clash)));
            return false;
        }
    }
    if (!reviewPath.isEmpty() &&
        QFileInfo(reviewPath).absoluteFilePath() == QFileInfo(answersPath).absoluteFilePath()) {
        showError(tr("The answers and the review need files of their own."));
        return false;
    }
    // The review replaces its file only when the scan is through.
    std::unique_ptr<QSaveFile> reviewFile;
    if (!reviewPath.isEmpty()) {
        reviewFile = std::make_unique<QSaveFile>(reviewPath);
        if (!reviewFile->open(QIODevice::WriteOnly)) {
            showError(tr("%1: %2").arg(native(reviewPath), reviewFile->errorString()));
            return false;
        }
    }

    ScanSummary summary;
    int reviewPages = 0;
    const QString fingerprint = testFingerprint(testFileBytes(*test_, count_));
    const bool done = scanWithProgress(this, *test_, count_, fingerprint, pages, &summary,
                                       reviewFile.get(), &reviewPages,
                                       [this](int d, int total) { emit scanPageRead(d, total); });
    if (!done) {
        if (reviewFile) reviewFile->cancelWriting();
        statusBar()->showMessage(tr("Scan cancelled; nothing was written."));
        return false;
    }
    if (reviewFile) {
        if (reviewPages == 0) {
            reviewFile->cancelWriting();  // no sheet found: no empty PDF
        } else if (!reviewFile->commit()) {
            showError(tr("%1: %2").arg(native(reviewPath), reviewFile->errorString()));
        }
    }
    scanAnswersPath_ = answersPath;
    scanFingerprint_ = fingerprint;
    if (summary.review.isEmpty() && summary.notGraded.isEmpty()) {
        finishScan(summary.rows, 0);
        return !gradebook_.isEmpty();
    }
    scanReview_ = new ScanReviewDialog(summary, this);
    scanReview_->setAttribute(Qt::WA_DeleteOnClose);
    scanReview_->setWindowModality(Qt::WindowModal);
    connect(scanReview_, &QDialog::finished, this, [this] {
        ScanReviewDialog* review = scanReview_;
        if (!review) return;
        scanReview_.clear();  // the scan is over whatever finishScan finds
        finishScan(review->answerRows(), review->undecidedCount());
    });
    scanReview_->open();
    statusBar()->showMessage(tr("Scanned %1: review the questions it could not decide.")
                                 .arg(plural(summary.pages, "page", "pages")));
    return true;
}

void TeacherWindow::finishScan(const QList<AnswerRow>& rows, int undecided) {
    if (rows.isEmpty()) {
        showError(tr("No sheet could be graded; no answers were written."));
        return;
    }
    if (!saveWhole(scanAnswersPath_, answersCsv(rows))) return;
    // The review is window-modal, but a test dropped onto the window still opens.
    if (!test_ || testFingerprint(testFileBytes(*test_, count_)) != scanFingerprint_) {
        showError(tr("Saved %1 to %2; not graded, as the test open now is not the one scanned.")
                      .arg(plural(rows.size(), "sheet", "sheets"),
                           native(scanAnswersPath_)));
        return;
    }
    // The scan wrote every row in the test's own order already: mapping it
    // from a printed order again would grade the wrong questions.
    if (printedOrder_->isChecked()) printedOrder_->setChecked(false);
    if (!gradeClass(scanAnswersPath_)) return;
    QString message = tr("Saved %1 to %2 and graded them.")
                          .arg(plural(rows.size(), "sheet", "sheets"),
                               native(scanAnswersPath_));
    if (undecided > 0) message += tr(" %1 left undecided.").arg(plural(undecided, "question", "questions"));
    statusBar()->showMessage(message);
}

// ---- end of scanning answer sheets ----
