// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/TeacherWindow.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "classresults/ClassGrading.h"
#include "classresults/ClassReport.h"
#include "cli/CsvImport.h"
#include "cli/TestInspection.h"
#include "cli/ToolIo.h"
#include "paper/AnswersCsv.h"
#include "paper/ScanRun.h"
#include "paper/Versions.h"
#include "testfile/TestFile.h"
#include "teacher/ChartView.h"
#include "teacher/ScanDialog.h"
#include "teacher/ScanReview.h"

namespace {

constexpr int kMaxRecent = 8;
const char* const kRecentKey = "recentFiles";
const char* const kFolderKey = "lastFolder";

// Names a control for tests and for screen readers at once.
template <typename W>
W* named(W* widget, const QString& objectName, const QString& accessibleName) {
    widget->setObjectName(objectName);
    widget->setAccessibleName(accessibleName);
    return widget;
}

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

// "1 student", "2 students": the window ships no translations, so tr()'s %n
// plural forms would show as "student(s)".
QString plural(qint64 n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QObject::tr(n == 1 ? one : many));
}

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
    addScanMenu(file);
    saveGradebookAction_ = namedAction(
        file->addAction(tr("&Save Gradebook..."), this, &TeacherWindow::chooseGradebookFile),
        QStringLiteral("saveGradebookAction"));
    saveGradebookAction_->setShortcut(QKeySequence::Save);
    saveReportAction_ = namedAction(
        file->addAction(tr("Save &Report (PDF)..."), this, &TeacherWindow::chooseReportFile),
        QStringLiteral("saveReportAction"));
    file->addSeparator();
    QAction* quit = namedAction(file->addAction(tr("&Quit"), this, &QWidget::close),
                                QStringLiteral("quitAction"));
    quit->setShortcut(QKeySequence::Quit);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    namedAction(help->addAction(tr("&About Brevox Teacher"), this,
                                [this] {
                                    QMessageBox::about(
                                        this, tr("About Brevox Teacher"),
                                        tr("Brevox Teacher %1\nChecks tests, grades a class and "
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
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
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
    }
    questions_->setVerticalHeaderLabels(rowNames);
    QStringList texts;
    for (int q = 1; q <= count_; ++q) texts << test_->TestQuestions(q).question.text().simplified();
    optionsChart_->setQuestionTexts(texts);
    questions_->resizeRowsToContents();
    testSummary_->setText(name + QStringLiteral(": ") + plural(count_, "question", "questions") +
                          QStringLiteral(", ") +
                          (inspection.faults.isEmpty()
                               ? tr("no faults.")
                               : plural(inspection.faults.size(), "fault.", "faults.")));
    setWindowTitle(tr("%1 - Brevox Teacher").arg(name));
    statusBar()->showMessage(tr("Opened %1.").arg(QDir::toNativeSeparators(path)));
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
        showError(tr("%1: %2").arg(QDir::toNativeSeparators(answersPath), answers.errorString()));
        return false;
    }
    QByteArray bytes;
    QBuffer gradebook(&bytes);
    gradebook.open(QIODevice::WriteOnly);
    QStringList problems;
    const QString name = QFileInfo(answersPath).fileName();
    ClassGradingOptions options;
    options.problem = [&](const RowProblem& problem) {
        problems << tr("%1:%2: %3; left out").arg(name).arg(problem.line).arg(problem.reason);
    };
    const ClassGradingResult result = ::gradeClass(*test_, count_, answers, gradebook, options);
    if (!result.error.isEmpty()) {
        showError(result.error);
        return false;
    }
    clearClass();
    if (result.graded == 0) {
        leftOut_->addItems(problems);
        leftOut_->setVisible(!problems.isEmpty());
        updateActions();
        showError(tr("%1: no row could be graded.").arg(name));
        pages_->setCurrentIndex(1);
        return false;
    }
    gradebook_ = bytes;
    answersPath_ = answersPath;
    analysis_ = analyseClass(result.tally, *test_);

    // The table shows the very CSV that Save writes, read back row by row.
    const QList<CsvRow> rows = csvRows(QString::fromUtf8(gradebook_));
    if (!rows.isEmpty()) {
        gradebookTable_->setColumnCount(int(rows.first().fields.size()));
        gradebookTable_->setHorizontalHeaderLabels(rows.first().fields);
        gradebookTable_->setRowCount(int(rows.size() - 1));
        const int firstAnswer = 5;  // student_id, name, version, right, percent
        for (int r = 1; r < rows.size(); ++r) {
            const QStringList& fields = rows.at(r).fields;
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
    leftOut_->addItems(problems);
    leftOut_->setVisible(!problems.isEmpty());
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
    statusBar()->showMessage(tr("Graded %1.").arg(QDir::toNativeSeparators(answersPath)));
    updateActions();
    pages_->setCurrentIndex(1);
    return true;
}

void TeacherWindow::chooseGradebookFile() {
    if (gradebook_.isEmpty()) return;
    const QFileInfo answers(answersPath_);
    const QString suggested =
        answers.absoluteDir().filePath(answers.completeBaseName() + QStringLiteral("-grades.csv"));
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Gradebook"), suggested,
                                                      tr("CSV files (*.csv)"));
    if (!path.isEmpty()) saveGradebook(path);
}

bool TeacherWindow::saveGradebook(const QString& path) {
    if (gradebook_.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(gradebook_) != gradebook_.size() ||
        !file.commit()) {
        showError(tr("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    statusBar()->showMessage(tr("Saved the gradebook to %1.").arg(QDir::toNativeSeparators(path)));
    return true;
}

void TeacherWindow::chooseReportFile() {
    if (gradebook_.isEmpty()) return;
    const QFileInfo answers(answersPath_);
    const QString suggested =
        answers.absoluteDir().filePath(answers.completeBaseName() + QStringLiteral("-report.pdf"));
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Report"), suggested,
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
    QSaveFile file(path);
    if (pdf.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() ||
        !file.commit()) {
        showError(tr("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    statusBar()->showMessage(tr("Saved the report to %1.").arg(QDir::toNativeSeparators(path)));
    return true;
}

void TeacherWindow::updateActions() {
    gradeAction_->setEnabled(bool(test_));
    saveGradebookAction_->setEnabled(!gradebook_.isEmpty());
    saveReportAction_->setEnabled(!gradebook_.isEmpty());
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
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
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
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && isTestFile(urls.first())) event->acceptProposedAction();
}

void TeacherWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !isTestFile(urls.first())) return;
    event->acceptProposedAction();
    openTest(urls.first().toLocalFile());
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

void TeacherWindow::chooseScan() {
    if (!test_) return;
    const QFileInfo test(testPath_);
    ScanInputsDialog dialog(
        test.absolutePath(),
        QDir::toNativeSeparators(
            test.absoluteDir().filePath(test.completeBaseName() + QStringLiteral("-answers.csv"))),
        this);
    if (dialog.exec() == QDialog::Accepted)
        scanSheets(dialog.inputs(), dialog.answersPath(), dialog.reviewPath());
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
                      .arg(QDir::toNativeSeparators(inputs.join(QStringLiteral(", ")))));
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
                          .arg(QDir::toNativeSeparators(clash)));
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
            showError(tr("%1: %2").arg(QDir::toNativeSeparators(reviewPath), reviewFile->errorString()));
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
            showError(tr("%1: %2").arg(QDir::toNativeSeparators(reviewPath), reviewFile->errorString()));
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
    const QByteArray bytes = answersCsv(rows);
    QSaveFile file(scanAnswersPath_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        showError(tr("%1: %2").arg(QDir::toNativeSeparators(scanAnswersPath_), file.errorString()));
        return;
    }
    // The review is window-modal, but a test dropped onto the window still opens.
    if (!test_ || testFingerprint(testFileBytes(*test_, count_)) != scanFingerprint_) {
        showError(tr("Saved %1 to %2; not graded, as the test open now is not the one scanned.")
                      .arg(plural(rows.size(), "sheet", "sheets"),
                           QDir::toNativeSeparators(scanAnswersPath_)));
        return;
    }
    if (!gradeClass(scanAnswersPath_)) return;
    QString message = tr("Saved %1 to %2 and graded them.")
                          .arg(plural(rows.size(), "sheet", "sheets"),
                               QDir::toNativeSeparators(scanAnswersPath_));
    if (undecided > 0) message += tr(" %1 left undecided.").arg(plural(undecided, "question", "questions"));
    statusBar()->showMessage(message);
}

// ---- end of scanning answer sheets ----
