// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/TeacherWindow.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>

#include "formats/FileFormats.h"
#include "paper/ScanRun.h"
#include "platform/Platform.h"
#include "teacher/ClassPage.h"
#include "teacher/GradingDialogs.h"
#include "teacher/Named.h"
#include "teacher/PaperDialog.h"
#include "teacher/ScanDialog.h"
#include "teacher/ScanReview.h"
#include "teacher/TestPage.h"

namespace {

constexpr int kMaxRecent = 8;
const char* const kRecentKey = "recentFiles";
const char* const kFolderKey = "lastFolder";

// Names a control for tests and for screen readers at once.
QAction* namedAction(QAction* action, const QString& objectName) {
    action->setObjectName(objectName);
    return action;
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
    testPage_ = new TestPage;
    classPage_ = new ClassPage;
    pages_->addTab(testPage_, tr("&Test"));
    pages_->addTab(classPage_, tr("&Class"));
    sayCurrentTab(pages_);
    // A grading option changed after a class was graded: the same answers
    // again, at once, rather than a table that no longer fits the options.
    connect(classPage_, &ClassPage::choiceChanged, this, [this] {
        const QString answers = session_.classGraded().answersPath;
        if (session_.hasTest() && !answers.isEmpty()) gradeClass(answers);
    });
    connect(classPage_, &ClassPage::fixKeyRequested, this, [this](int q) { fixKey(q); });
    connect(classPage_, &ClassPage::rosterRequested, this, &TeacherWindow::chooseRoster);
    connect(classPage_, &ClassPage::typedRowRequested, this, [this] { typeRow(); });
    connect(classPage_, &ClassPage::sheetChosen, this,
            [this](const QString& id, qint64 line) { chooseSheet(id, line); });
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
    buildResultActions(file);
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

void TeacherWindow::setPlatform(Platform* platform) { platform_ = platform; }

bool TeacherWindow::askYes(const QString& text) {
    if (platform_)
        return platform_->messageBox(text, windowTitle(), MessageButtons::YesNoCancel) ==
               MessageAnswer::Yes;
    // Offscreen (the tests) nobody could answer: nothing is replaced.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    return QMessageBox::question(this, windowTitle(), text,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool TeacherWindow::report(const StepResult& result) {
    if (result.messages) {
        testPage_->showMessages(*result.messages);
        if (!result.messages->isEmpty()) pages_->setCurrentIndex(0);
    }
    if (!result.error.isEmpty()) {
        showError(result.error);
    } else if (!result.status.isEmpty()) {
        statusBar()->showMessage(result.status);
    }
    return result.ok;
}

void TeacherWindow::chooseTest() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Test"), startFolder(),
                                                      tr("Tests (*.tst);;All files (*)"));
    if (!path.isEmpty()) openTest(path);
}

bool TeacherWindow::openTest(const QString& path) {
    const OpenedTest opened = session_.open(path);
    testPage_->showTest(opened, session_.test(), session_.count());
    showClass();
    pages_->setCurrentIndex(0);
    if (!opened.ok) {
        showError(opened.error);
        updateActions();
        return false;
    }
    QStringList texts;  // one line each, for the options chart's headings
    for (int q = 1; q <= session_.count(); ++q)
        texts << session_.test()->TestQuestions(q).question.text().simplified();
    classPage_->setQuestionTexts(texts);
    setWindowTitle(tr("%1 - Brevox Teacher").arg(opened.name));
    statusBar()->showMessage(
        session_.decisionsInForce()
            ? tr("Opened %1, graded by the decisions in %2.")
                  .arg(native(path), QFileInfo(session_.gradingPath()).fileName())
            : tr("Opened %1.").arg(native(path)));
    rememberRecent(path);
    updateActions();
    // A grading file that cannot be read is told, and never written over.
    if (!session_.gradingError().isEmpty()) showError(session_.gradingError());
    return true;
}

void TeacherWindow::showClass() {
    classPage_->showClass(session_.classGraded(), session_.count(), session_.decisionsInForce());
}

void TeacherWindow::chooseAnswers() {
    if (!session_.hasTest()) return;
    const QString path = QFileDialog::getOpenFileName(this, tr("Grade a Class: Answers"),
                                                      QFileInfo(session_.testPath()).absolutePath(),
                                                      tr("Answers (*.csv);;All files (*)"));
    if (!path.isEmpty()) gradeClass(path);
}

bool TeacherWindow::gradeClass(const QString& answersPath) {
    if (!session_.hasTest()) return false;
    return showGraded(session_.grade(answersPath, classPage_->choice()));
}

bool TeacherWindow::showGraded(const StepResult& result) {
    if (result.classChanged) {
        showClass();
        pages_->setCurrentIndex(1);
    }
    updateActions();
    return report(result);
}

void TeacherWindow::chooseGradebookFile() {
    if (!session_.hasClass()) return;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save Gradebook"),
        besideFile(session_.classGraded().answersPath, QStringLiteral("-grades.csv")),
        tr("CSV files (*.csv)"));
    if (!path.isEmpty()) saveGradebook(path);
}

bool TeacherWindow::saveGradebook(const QString& path) { return report(session_.saveGradebook(path)); }

void TeacherWindow::chooseReportFile() {
    if (!session_.hasClass()) return;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save Report"),
        besideFile(session_.classGraded().answersPath, QStringLiteral("-report.pdf")),
        tr("PDF files (*.pdf)"));
    if (!path.isEmpty()) saveReport(path);
}

namespace {

// The paper of the desktop's locale, as tsttool takes it.
QPageSize::PageSizeId localPaper() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                              : QPageSize::A4;
}

}  // namespace

bool TeacherWindow::saveReport(const QString& path) {
    return report(session_.saveReport(path, localPaper()));
}

void TeacherWindow::updateActions() {
    const bool test = session_.hasTest();
    const bool questions = test && session_.count() > 0;
    gradeAction_->setEnabled(test);
    saveGradebookAction_->setEnabled(session_.hasClass());
    saveReportAction_->setEnabled(session_.hasClass());
    studentSheetsAction_->setEnabled(session_.hasClass());
    studentSheetsFolderAction_->setEnabled(session_.hasClass());
    xlsxAction_->setEnabled(session_.hasClass());
    exportAction_->setEnabled(test);
    printAction_->setEnabled(questions);
    sheetsAction_->setEnabled(questions);
    if (scanAction_) scanAction_->setEnabled(test);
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

void TeacherWindow::chooseExportFile() {
    if (!session_.hasTest()) return;
    const QStringList filters = exportDialogFilters();
    QString selected = filters.first();
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export Test"), besideFile(session_.testPath(), QStringLiteral(".gift")),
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
    return report(session_.exportTest(path, format));
}

void TeacherWindow::chooseImport() {
    ImportDialog dialog(session_.hasTest() ? QFileInfo(session_.testPath()).absolutePath()
                                           : startFolder(),
                        this);
    if (dialog.exec() != QDialog::Accepted) return;
    importFile(dialog.sourcePath(), dialog.format(), dialog.questions(), dialog.targetPath());
}

bool TeacherWindow::importFile(const QString& source, ImportFormat format, const QString& questions,
                               const QString& target) {
    const StepResult imported = session_.importQuestions(source, format, questions, target);
    if (!imported.ok) return report(imported);
    if (!openTest(target)) return false;
    return report(imported);
}

void TeacherWindow::choosePrintHandOut() {
    if (!session_.hasTest()) return;
    PaperDialog dialog(PaperDialog::HandOut, session_.testPath(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    PaperRequest request;
    QString error;
    if (dialog.read(&request, &error)) printHandOut(request, dialog.outputPath(), dialog.keyPath());
}

bool TeacherWindow::printHandOut(const PaperRequest& request, const QString& handOutPath,
                                 const QString& keyPath) {
    return report(session_.printHandOut(request, handOutPath, keyPath));
}

void TeacherWindow::choosePrintSheets() {
    if (!session_.hasTest()) return;
    PaperDialog dialog(PaperDialog::Sheets, session_.testPath(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    PaperRequest request;
    QString error;
    if (dialog.read(&request, &error))
        printSheets(request, dialog.rosterPath(), dialog.outputPath());
}

bool TeacherWindow::printSheets(const PaperRequest& request, const QString& rosterPath,
                                const QString& sheetsPath) {
    if (!report(session_.printSheets(request, rosterPath, sheetsPath))) return false;
    // The class the sheets were printed for is the one they come back from:
    // its roster is the class's, unless the teacher has chosen one already.
    if (!rosterPath.isEmpty() && session_.rosterPath().isEmpty() &&
        session_.setRoster(rosterPath, classPage_->choice()).ok) {
        classPage_->showRoster(session_.rosterPath());
        showClass();
    }
    return true;
}

// ---- Scanning answer sheets ----

void TeacherWindow::addScanMenu(QMenu* menu) {
    scanAction_ = namedAction(
        menu->addAction(tr("S&can Answer Sheets..."), this, &TeacherWindow::chooseScan),
        QStringLiteral("scanAction"));
    scanAction_->setStatusTip(tr("Read marked answer sheets from a scanner's PDF or images"));
}

ScanReviewDialog* TeacherWindow::scanReview() const { return scanReview_; }

void TeacherWindow::chooseScan() { openScanInputs({}); }

void TeacherWindow::openScanInputs(const QStringList& inputs) {
    if (!session_.hasTest() || scanReview_) return;
    auto* dialog = new ScanInputsDialog(
        QFileInfo(session_.testPath()).absolutePath(),
        native(besideFile(session_.testPath(), QStringLiteral("-answers.csv"))), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->addInputs(inputs);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // After the dialog has gone: the scan runs an event loop of its own.
        QMetaObject::invokeMethod(
            this,
            [this, inputs = dialog->inputs(), answers = dialog->answersPath(),
             review = dialog->reviewPath(),
             roster = dialog->rosterPath()] { scanSheets(inputs, answers, review, roster); },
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
    if (!session_.hasTest() || scanReview_ || droppedScans(event->mimeData()).isEmpty())
        return false;
    event->acceptProposedAction();
    return true;
}

bool TeacherWindow::takeScanDrop(QDropEvent* event) {
    if (!session_.hasTest() || scanReview_) return false;
    const QStringList scans = droppedScans(event->mimeData());
    if (scans.isEmpty()) return false;
    event->acceptProposedAction();
    // Not from inside the drop: the drag's source waits until it returns.
    QMetaObject::invokeMethod(this, [this, scans] { openScanInputs(scans); }, Qt::QueuedConnection);
    return true;
}

bool TeacherWindow::scanSheets(const QStringList& inputs, const QString& answersPath,
                               const QString& reviewPath, const QString& rosterPath) {
    if (!session_.hasTest() || scanReview_) return false;
    const ScanPlan plan = session_.planScan(inputs, answersPath, reviewPath);
    if (!plan.error.isEmpty()) {
        showError(plan.error);
        return false;
    }
    QList<Student> roster;
    QString rosterError;
    if (!rosterPath.isEmpty() && !readRosterFile(rosterPath, &roster, &rosterError)) {
        showError(rosterError);
        return false;
    }
    // Asked now, not when the answers are saved: a "no" after the review
    // would throw its decisions away.
    if (QFileInfo::exists(answersPath) &&
        !askYes(tr("%1 already exists. Replace it with the answers of this scan?")
                    .arg(native(answersPath)))) {
        statusBar()->showMessage(
            tr("Scan not started; %1 is kept. Choose another answers file.").arg(native(answersPath)));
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
    const QString fingerprint = session_.fingerprint();
    const bool done = scanWithProgress(
        this, *session_.test(), session_.count(), fingerprint, plan.pages, &summary,
        reviewFile.get(), &reviewPages, [this](int d, int total) { emit scanPageRead(d, total); },
        roster);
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
        return session_.hasClass();
    }
    scanReview_ = new ScanReviewDialog(summary, this, roster);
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
    // Graded from the answers as saved, in the test's own order, whatever
    // order the grading options name for typed answers.
    const StepResult result = session_.saveAndGradeScan(rows, undecided, scanAnswersPath_,
                                                       scanFingerprint_, classPage_->choice().versions);
    if (result.classChanged) classPage_->showTestOrder();
    showGraded(result);
}

// ---- end of scanning answer sheets ----

// ---- After the test: fixing the key, the roster, the results ----

void TeacherWindow::buildResultActions(QMenu* file) {
    file->addSeparator();
    studentSheetsAction_ = namedAction(file->addAction(tr("Save Result S&heets (PDF)..."), this,
                                                       &TeacherWindow::chooseStudentSheetsFile),
                                       QStringLiteral("studentSheetsAction"));
    studentSheetsAction_->setStatusTip(tr("A page for each student to hand back"));
    studentSheetsFolderAction_ =
        namedAction(file->addAction(tr("Save Result Sheets to a &Folder..."), this,
                                    &TeacherWindow::chooseStudentSheetsFolder),
                    QStringLiteral("studentSheetsFolderAction"));
    studentSheetsFolderAction_->setStatusTip(tr("A PDF for each student, named by student ID"));
    xlsxAction_ = namedAction(file->addAction(tr("Save Gradebook as Spread&sheet (.xlsx)..."), this,
                                              &TeacherWindow::chooseXlsxFile),
                              QStringLiteral("xlsxAction"));
}

FixKeyDialog* TeacherWindow::fixKey(int question) {
    if (!session_.hasClass() || question < 1 || question > session_.count()) return nullptr;
    if (fixKey_) fixKey_->close();
    QuestionShown shown;
    shown.number = question;
    const QuestionRecord& record = session_.test()->TestQuestions(question);
    shown.text = record.question.text().simplified();
    shown.key = record.answer.trimmedText();
    shown.offered = session_.offeredLetters(question);
    for (const ItemStatistics& item : session_.classGraded().analysis.items) {
        if (item.question != question) continue;
        for (const ItemFlag& flag : item.flags) shown.flags << flag.text;
    }
    fixKey_ = new FixKeyDialog(shown, session_.decisions(), this);
    fixKey_->setAttribute(Qt::WA_DeleteOnClose);
    connect(fixKey_, &QDialog::accepted, this, [this, dialog = fixKey_.data()] {
        GradingDecisions decisions =
            session_.withQuestion(dialog->question(), dialog->questionDecision());
        dialog->applyTestRules(&decisions);
        decide(decisions);
    });
    fixKey_->open();
    return fixKey_;
}

bool TeacherWindow::decide(const GradingDecisions& decisions) {
    const int question = classPage_->selectedQuestion();
    const bool ok = showGraded(session_.decide(decisions, classPage_->choice()));
    classPage_->selectQuestion(question);
    return ok;
}

void TeacherWindow::chooseRoster() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Roster"),
        session_.hasTest() ? QFileInfo(session_.testPath()).absolutePath() : startFolder(),
        tr("Rosters (*.csv);;All files (*)"));
    if (!path.isEmpty()) setRoster(path);
}

bool TeacherWindow::setRoster(const QString& rosterPath) {
    const StepResult result = session_.setRoster(rosterPath, classPage_->choice());
    classPage_->showRoster(session_.rosterPath());
    return showGraded(result);
}

bool TeacherWindow::chooseSheet(const QString& id, qint64 line) {
    return showGraded(session_.chooseSheet(id, line, classPage_->choice()));
}

TypedRowDialog* TeacherWindow::typeRow() {
    if (!session_.hasTest() || session_.classGraded().answersPath.isEmpty()) {
        showError(tr("Grade a class first: the row is added to its answers file."));
        return nullptr;
    }
    if (typedRow_) typedRow_->close();
    typedRow_ = new TypedRowDialog(session_.count(), classPage_->choice().versions, this);
    typedRow_->setAttribute(Qt::WA_DeleteOnClose);
    connect(typedRow_, &QDialog::accepted, this,
            [this, dialog = typedRow_.data()] { addTypedRow(dialog->row()); });
    typedRow_->open();
    return typedRow_;
}

bool TeacherWindow::addTypedRow(const AnswerRow& row) {
    return showGraded(session_.addTypedRow(row, classPage_->choice()));
}

void TeacherWindow::chooseStudentSheetsFile() {
    if (!session_.hasClass()) return;
    // The dialog asks before it replaces a file.
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save Result Sheets"),
        besideFile(session_.classGraded().answersPath, QStringLiteral("-results.pdf")),
        tr("PDF files (*.pdf)"));
    if (!path.isEmpty()) saveStudentSheets(path);
}

bool TeacherWindow::saveStudentSheets(const QString& path) {
    return report(session_.saveStudentSheets(path, localPaper()));
}

void TeacherWindow::chooseStudentSheetsFolder() {
    if (!session_.hasClass()) return;
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Save Result Sheets to a Folder"),
        QFileInfo(session_.classGraded().answersPath).absolutePath());
    if (folder.isEmpty()) return;
    // A folder dialog does not ask about the files in it: asked here.
    const QStringList replaced = session_.studentSheetsReplaced(folder);
    if (!replaced.isEmpty() &&
        QMessageBox::question(
            this, tr("Save Result Sheets"),
            tr("%1 in %2 will be replaced (%3). Replace them?")
                .arg(plural(replaced.size(), "file", "files"), native(folder),
                     QFileInfo(replaced.first()).fileName() +
                         (replaced.size() > 1 ? QStringLiteral(", ...") : QString())),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    saveStudentSheetsFolder(folder);
}

bool TeacherWindow::saveStudentSheetsFolder(const QString& folder) {
    return report(session_.saveStudentSheetsFolder(folder, localPaper()));
}

void TeacherWindow::chooseXlsxFile() {
    if (!session_.hasClass()) return;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save Gradebook as Spreadsheet"),
        besideFile(session_.classGraded().answersPath, QStringLiteral("-grades.xlsx")),
        tr("Spreadsheets (*.xlsx)"));
    if (!path.isEmpty()) saveGradebookXlsx(path);
}

bool TeacherWindow::saveGradebookXlsx(const QString& path) {
    return report(session_.saveGradebookXlsx(path));
}

// ---- end of after the test ----
