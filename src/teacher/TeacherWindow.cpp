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
#include "formats/ImportStream.h"
#include "platform/Platform.h"
#include "teacher/ClassPage.h"
#include "teacher/GradingDialogs.h"
#include "teacher/Named.h"
#include "teacher/PaperDialog.h"
#include "teacher/ScanDialog.h"
#include "teacher/ScanReview.h"
#include "teacher/TestPage.h"

namespace {

// Runs the teacher's main window: a Test tab, a Class tab and the menus, all working on one
// session_. Most commands come in two halves: a choose method asks for paths, and a second method
// takes those paths, runs the session's step and passes its StepResult to report, which shows
// messages, error or status. Opening a test or grading a class also redraws the pages and calls
// updateActions, which keeps the menu in step with what the session holds. Recent files and the
// last folder live in QSettings.
constexpr int kMaxRecent = 8;
// These names are the keys in the saved settings; under another spelling, what earlier runs stored
// would no longer be found.
const char* const kRecentKey = "recentFiles";
const char* const kFolderKey = "lastFolder";

// Takes local files only and looks at the last suffix in any case: "Algebra.TST" passes,
// "algebra.tst.bak" does not.
bool isTestFile(const QUrl& url) {
    return url.isLocalFile() &&
           QFileInfo(url.toLocalFile()).suffix().compare(QLatin1String("tst"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The order matters: the pages must exist before their signals are connected, and buildMenus must
// run before updateActions, which uses the actions through their pointers.
TeacherWindow::TeacherWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("teacherWindow"));
    setWindowTitle(tr("Brevox Teacher"));
    setAcceptDrops(true);

    pages_ = named(new QTabWidget(this), QStringLiteral("pages"), tr("Pages"));
    setCentralWidget(pages_);
    testPage_ = new TestPage;
    classPage_ = new ClassPage;
    // The tab widget takes ownership of both pages. Their order is relied on elsewhere:
    // setCurrentIndex(0) means the test page and setCurrentIndex(1) the class page.
    pages_->addTab(testPage_, tr("&Test"));
    pages_->addTab(classPage_, tr("&Class"));
    sayCurrentTab(pages_);
    // A grading option changed after a class was graded: the same answers
    // again, at once, rather than a table that no longer fits the options.
    connect(classPage_, &ClassPage::choiceChanged, this, [this] {
        // Empty while no answers have been graded; the new option then simply waits for the next
        // gradeClass, which reads it from the page.
        const QString answers = session_.classGraded().answersPath;
        // Refused, the options go back to those the class is graded by.
        if (session_.hasTest() && !answers.isEmpty() && !gradeClass(answers))
            classPage_->setChoice(gradedChoice_);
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
    // Wide enough for a gradebook of 24 questions and long names, within a
    // 1280x800 screen with its panel.
    resize(1200, 760);
}

TeacherWindow::~TeacherWindow() = default;

void TeacherWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction* open = namedAction(file->addAction(tr("&Open Test..."), this, &TeacherWindow::chooseTest),
                                QStringLiteral("openAction"));
    open->setShortcut(QKeySequence::Open);
    // refreshRecentMenu works on recentMenu_, so the submenu has to be made before that call.
    recentMenu_ = file->addMenu(tr("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("recentMenu"));
    refreshRecentMenu();
    file->addSeparator();
    buildClassActions(file);
    buildFormatActions(file);
    file->addSeparator();
    QAction* quit = namedAction(file->addAction(tr("&Quit"), this, &QWidget::close),
                                QStringLiteral("quitAction"));
    quit->setShortcut(QKeySequence::Quit);
    buildPaperMenu();
    buildStepsMenu();
    addCodePageMenu();

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    addGuideAction(help);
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

// Export is kept in a member because updateActions switches it with the open test. Import can
// start without a test, so its action is needed only here.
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

// Both print actions are members so that updateActions can turn them off for a test with no
// questions.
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

// The remembered folder is used only if it is still a folder, as it may have been removed or
// unmounted since; otherwise dialogs start in the user's documents.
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

// Once set, askYes puts its questions to this object instead of a QMessageBox; null brings the box
// back.
void TeacherWindow::setPlatform(Platform* platform) { platform_ = platform; }

// Asks one question for all the files a step is about to write. Empty paths, such as a key file
// not wanted, are skipped, and if none of the files exists the answer is true without asking. For
// {"a.pdf", ""} with a.pdf present, only a.pdf is named.
bool TeacherWindow::mayReplace(const QStringList& paths) {
    QStringList there;
    for (const QString& path : paths) {
        if (!path.isEmpty() && QFileInfo::exists(path)) there << QFileInfo(path).fileName();
    }
    if (there.isEmpty()) return true;
    const bool yes = askYes(there.size() == 1
                                ? tr("%1 already exists. Replace it?").arg(there.first())
                                : tr("%1 already exist. Replace them?")
                                      .arg(QLocale().createSeparatedList(there)));
    if (!yes) statusBar()->showMessage(tr("Nothing written: %1 kept.").arg(there.join(QStringLiteral(", "))));
    return yes;
}

// Only Yes gives true; No, Cancel and closing the box all keep the files. The platform object is
// tried first, so with one set the question is answered offscreen too.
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

// Shows a step's outcome and returns its ok flag, not whether an error text was shown: an export
// that left questions out can do both. Callers use the value to decide whether to go on.
bool TeacherWindow::report(const StepResult& result) {
    // Unset messages leave the list as it is. A set list replaces the view, but only one with
    // lines in it brings the Test tab forward.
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

// Opens a test and brings both pages, title, recent list and actions into line with it. Returns
// false if the session could not open the file, after showing the error.
bool TeacherWindow::openTest(const QString& path) {
    const OpenedTest opened = session_.open(path);
    // Both pages are redrawn before the outcome is checked, so after a failure too they show what
    // session_ now holds. The title, question texts and recent list change only on success.
    testPage_->showTest(opened, session_.test(), session_.count());
    showClass();
    pages_->setCurrentIndex(0);
    if (!opened.ok) {
        showError(opened.error);
        updateActions();
        return false;
    }
    QStringList texts;  // one line each, for the options chart's headings
    // Questions are numbered from 1 up to and including count(). simplified() turns line breaks
    // and runs of spaces into single spaces, which keeps each text to one line.
    for (int q = 1; q <= session_.count(); ++q)
        texts << session_.test()->TestQuestions(q).question.text().simplified();
    classPage_->setQuestionTexts(texts);
    setWindowTitle(tr("%1 - Brevox Teacher").arg(opened.name));
    statusBar()->showMessage(
        session_.decisionsInForce()
            ? tr("Opened %1, graded by the decisions in %2.")
                  .arg(native(path), QFileInfo(session_.gradingPath()).fileName())
            : tr("Opened %1.").arg(native(path)));
    // Only a test that did open gets here, so a failed path never enters the recent list or moves
    // the start folder.
    rememberRecent(path);
    updateActions();
    // A grading file that cannot be read is told, and never written over.
    if (!session_.gradingError().isEmpty()) showError(session_.gradingError());
    offerOtherCodePage(path);
    return true;
}

// Also called after opening a test, when there may be no graded class, so that the page does not
// keep showing the previous one.
void TeacherWindow::showClass() {
    classPage_->showClass(session_.classGraded(), session_.count(), session_.decisionsInForce());
}

void TeacherWindow::chooseAnswers() {
    if (!session_.hasTest()) return;
    // Starts in the folder of the open test, not in the last folder remembered in the settings.
    const QString path = QFileDialog::getOpenFileName(this, tr("Grade a Class: Answers"),
                                                      QFileInfo(session_.testPath()).absolutePath(),
                                                      tr("Answers (*.csv);;All files (*)"));
    if (!path.isEmpty()) gradeClass(path);
}

// Grades by the options the class page shows at this moment. The choiceChanged handler calls this
// with the same answers file to grade again, and takes false as a refusal.
bool TeacherWindow::gradeClass(const QString& answersPath) {
    if (!session_.hasTest()) return false;
    return showGraded(session_.grade(answersPath, classPage_->choice()));
}

bool TeacherWindow::showGraded(const StepResult& result) {
    // gradedChoice_ must match the table on screen, since the choiceChanged handler puts it back
    // when a new choice is refused. It therefore moves only when grading succeeded and changed the
    // class.
    if (result.ok && result.classChanged) gradedChoice_ = classPage_->choice();
    if (result.classChanged) {
        showClass();
        pages_->setCurrentIndex(1);
    }
    updateActions();
    // Comes after the switch to the Class tab, so if the grading left messages, report turns to
    // the Test tab, where they are listed.
    return report(result);
}

void TeacherWindow::chooseGradebookFile() {
    if (!session_.hasClass()) return;
    // The proposed name is built from the answers file, not the test, so the gradebooks of two
    // classes that took the same test get different names.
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

bool TeacherWindow::saveReport(const QString& path) {
    return report(session_.saveReport(path, localPaper()));
}

// Has to run after each change of test or class. The conditions mirror the checks in the session's
// steps: printing needs at least one question, as printHandOut and printSheets return empty-handed
// when the count is below 1.
void TeacherWindow::updateActions() {
    const bool test = session_.hasTest();
    const bool questions = test && session_.count() > 0;
    gradeAction_->setEnabled(test);
    saveGradebookAction_->setEnabled(session_.hasClass());
    saveReportAction_->setEnabled(session_.hasClass());
    studentSheetsAction_->setEnabled(session_.hasClass());
    fixKeyAction_->setEnabled(session_.hasClass() && session_.count() > 0);
    rosterAction_->setEnabled(test);
    // Typing a row needs an answers file already in use, not just an open test.
    typeRowAction_->setEnabled(test && !session_.classGraded().answersPath.isEmpty());
    studentSheetsFolderAction_->setEnabled(session_.hasClass());
    xlsxAction_->setEnabled(session_.hasClass());
    exportAction_->setEnabled(test);
    printAction_->setEnabled(questions);
    sheetsAction_->setEnabled(questions);
    // The scan action may be absent, hence the null check; the other actions must have been built
    // by now.
    if (scanAction_) scanAction_->setEnabled(test);
}

// Read from the settings on each call; the window holds no copy that could fall out of date.
QStringList TeacherWindow::recentFiles() const {
    return QSettings().value(QLatin1String(kRecentKey)).toStringList();
}

void TeacherWindow::rememberRecent(const QString& path) {
    // The absolute path makes a file opened by a relative and by a full path one entry.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = recentFiles();
    // Removing before prepending moves a known file to the front instead of listing it twice: with
    // A, B, C, opening C gives C, A, B. A ninth file pushes the last one off the list.
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kMaxRecent) files.removeLast();
    QSettings settings;
    settings.setValue(QLatin1String(kRecentKey), files);
    // startFolder reads this back.
    settings.setValue(QLatin1String(kFolderKey), QFileInfo(absolute).absolutePath());
    refreshRecentMenu();
}

void TeacherWindow::refreshRecentMenu() {
    // Clearing also deletes the actions the menu owns, so none of them may be kept in a member.
    recentMenu_->clear();
    const QStringList files = recentFiles();
    int number = 0;
    for (const QString& path : files) {
        ++number;
        // The number after & is the access key; with at most eight files it stays a single digit.
        // The lambda holds its own copy of path, as files is gone once this method returns.
        QAction* action = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg(number).arg(QFileInfo(path).fileName()),
            this, [this, path] { openTest(path); });
        action->setObjectName(QStringLiteral("recentFile%1").arg(number));
        action->setToolTip(native(path));
        action->setStatusTip(native(path));
    }
    if (files.isEmpty()) {
        // A disabled entry stands in for an empty list, so the submenu still opens and says why
        // nothing is there.
        recentMenu_->addAction(tr("No recent tests"))->setEnabled(false);
    } else {
        recentMenu_->addSeparator();
        QAction* clear = recentMenu_->addAction(tr("&Clear List"), this, [this] {
            // Forgets only the list; the last folder stays, so dialogs still start there.
            QSettings().remove(QLatin1String(kRecentKey));
            refreshRecentMenu();
        });
        clear->setObjectName(QStringLiteral("clearRecentAction"));
    }
}

// Scans get the first look. Otherwise exactly one test file is accepted, as the window holds one
// test at a time.
void TeacherWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptScanDrag(event)) return;
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && isTestFile(urls.first())) event->acceptProposedAction();
}

void TeacherWindow::dropEvent(QDropEvent* event) {
    if (takeScanDrop(event)) return;
    const QList<QUrl> urls = event->mimeData()->urls();
    // The same test as in dragEnterEvent, made again because a drag may have been accepted there
    // as a scan and then not taken by takeScanDrop.
    if (urls.size() != 1 || !isTestFile(urls.first())) return;
    event->acceptProposedAction();
    openTest(urls.first().toLocalFile());
}

// ---- Formats and paper: tsttool's export, import, print and sheets ----------

void TeacherWindow::chooseExportFile() {
    if (!session_.hasTest()) return;
    const QStringList filters = exportDialogFilters();
    // Passed by pointer: the dialog preselects this filter and writes back the one the user
    // picked.
    QString selected = filters.first();
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export Test"), besideFile(session_.testPath(), QStringLiteral(".gift")),
        filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty()) return;
    // The chosen filter decides the format, not the suffix typed: a name ending in .gift under
    // another filter is written in that other format. Formats without a writer are passed over.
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
    // Asked before the import starts, so a No leaves the existing target untouched.
    if (!mayReplace({dialog.targetPath()})) return;
    importFile(dialog.sourcePath(), dialog.format(), dialog.questions(), dialog.targetPath());
}

// Imports into target and opens the result. When the bank is too big and the user agrees, it is
// split instead; on any other answer the refusal is reported as it came. The number of tests
// offered is rounded up: 250 questions give (250 + 99) / 100 = 3 tests, 200 give 2.
bool TeacherWindow::importFile(const QString& source, ImportFormat format, const QString& questions,
                               const QString& target) {
    const StepResult imported = session_.importQuestions(source, format, questions, target);
    // A bank too big for one test can become several, as import --split makes them.
    if (!imported.ok && imported.bankTooBig > 0 &&
        askYes(tr("%1 holds %2 questions, and a test holds at most 100.\n\nImport all of them "
                  "as %3 tests of 100, in the bank's order: %4, %5 ...?")
                   .arg(QFileInfo(source).fileName())
                   .arg(imported.bankTooBig)
                   .arg((imported.bankTooBig + 99) / 100)
                   .arg(QFileInfo(splitTestPath(target, 1)).fileName(),
                        QFileInfo(splitTestPath(target, 2)).fileName()))) {
        const StepResult split = session_.importSplit(source, format, target);
        // Only the first of the new tests is opened. If that fails, openTest has already shown its
        // error, and returning here keeps the split's summary from covering it.
        if (split.ok && !openTest(splitTestPath(target, 1))) return false;
        return report(split);
    }
    if (!imported.ok) return report(imported);
    // Opening comes before reporting because openTest sets the status line and the page itself;
    // the other way round, the import's summary and messages would be replaced at once.
    if (!openTest(target)) return false;
    return report(imported);
}

void TeacherWindow::choosePrintHandOut() {
    if (!session_.hasTest()) return;
    PaperDialog dialog(PaperDialog::HandOut, session_.testPath(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    PaperRequest request;
    QString error;
    // read fills request from the dialog and returns false if it cannot; nothing is printed then.
    // The key path may be empty, which mayReplace skips and printHandOut takes as no keys wanted.
    if (dialog.read(&request, &error) && mayReplace({dialog.outputPath(), dialog.keyPath()}))
        printHandOut(request, dialog.outputPath(), dialog.keyPath());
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
    if (dialog.read(&request, &error) && mayReplace({dialog.outputPath()}))
        printSheets(request, dialog.rosterPath(), dialog.outputPath());
}

bool TeacherWindow::printSheets(const PaperRequest& request, const QString& rosterPath,
                                const QString& sheetsPath) {
    // If the sheets were not written, the roster is not taken over either.
    if (!report(session_.printSheets(request, rosterPath, sheetsPath))) return false;
    // The class the sheets were printed for is the one they come back from:
    // its roster is the class's, unless the teacher has chosen one already.
    if (!rosterPath.isEmpty() && session_.rosterPath().isEmpty() &&
        session_.setRoster(rosterPath, classPage_->choice()).ok) {
        classPage_->showRoster(session_.rosterPath());
        showClass();
    }
    // The sheets are written by now, so the answer is true even if setRoster did not accept the
    // roster; in that case the class page is left as it was.
    return true;
}
