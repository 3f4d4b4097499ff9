// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

#include "formats/Conversion.h"
#include "paper/PaperRequest.h"
#include "teacher/TeacherSession.h"

class ClassPage;
class FixKeyDialog;
class TypedRowDialog;
class Platform;
class QAction;
class QMenu;
class QTabWidget;
class ScanReviewDialog;
class TestPage;
struct AnswerRow;

// The teacher's window: open a test and see what check finds in it, grade a
// class from an answers CSV, see the gradebook and the report's charts, save
// the gradebook CSV and the PDF report. The steps themselves are the
// session's (TeacherSession.h); the window chooses files and shows results.
class TeacherWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TeacherWindow(QWidget* parent = nullptr);
    ~TeacherWindow() override;

    // The steps behind the menu commands, without their file dialogs. Each
    // returns whether it succeeded; on failure it has told the user why.
    bool openTest(const QString& path);
    bool gradeClass(const QString& answersPath);
    bool saveGradebook(const QString& path);
    bool saveReport(const QString& path);

    // tsttool's export, import, print and sheets on the open test. What a
    // command leaves out or warns of is listed under Messages, in tsttool's words.
    bool exportFile(const QString& path, ExportFormat format);
    // Imports questions (all, or a range "N-M" as --questions takes it) into a
    // new test file with its companion, then opens it.
    bool importFile(const QString& source, ImportFormat format, const QString& questions,
                    const QString& target);
    // The hand-out, and its keys in a PDF of their own unless keyPath is empty.
    bool printHandOut(const PaperRequest& request, const QString& handOutPath,
                      const QString& keyPath);
    // Answer sheets: one a student of the roster CSV, or blank ones without.
    bool printSheets(const PaperRequest& request, const QString& rosterPath,
                     const QString& sheetsPath);

    QStringList recentFiles() const;

    // ---- code page (TeacherWindowCodePage.cpp) ----
    // The code page of test files at start: the one given on the command line
    // (0: none), else the one chosen in the Options menu and remembered, else
    // the locale's. Sets it for the process and ticks it in the menu.
    void startCodePage(int commandLinePage);
    // The page chosen in the menu (0: the locale's): remembered, set, and the
    // open test read again in it.
    void chooseCodePage(int page);
    // After a test opened: when its text reads better in another page, offers
    // to open it in that one. Whether it did.
    bool offerOtherCodePage(const QString& path);

    // Where the window asks its questions (replace a file?); the window's own
    // message boxes when none is set. Not owned.
    void setPlatform(Platform* platform);

public slots:
    void chooseTest();
    void chooseAnswers();
    void chooseGradebookFile();
    void chooseReportFile();
    void chooseExportFile();
    void chooseImport();
    void choosePrintHandOut();
    void choosePrintSheets();

    // ---- Scanning answer sheets (ScanDialog.h, ScanReview.h) ----
public:
    // Reads the marked sheets in inputs (PDFs, images, folders of them) against
    // the open test under a progress dialog. Cancelled: false, nothing written.
    // When questions are to be decided or pages were not graded, the review
    // opens (scanReview()) and returns true; the answers CSV is written to
    // answersPath and graded when it ends; an answers file already there is
    // replaced only when the user says so, asked before the scan starts. Otherwise they are written and
    // graded at once, and the result is whether that succeeded. With
    // reviewPath, the review PDF (every sheet found, marks circled) is
    // written there once the scan is through.
  bool scanSheets(const QStringList& inputs, const QString& answersPath,
                  const QString& reviewPath = QString(), const QString& rosterPath = QString());
  ScanReviewDialog* scanReview() const;

signals:
    void scanPageRead(int done, int total);  // on the window's thread, after each page

public slots:
    void chooseScan();

private:
    void addScanMenu(QMenu* menu);
    void finishScan(const QList<AnswerRow>& rows, int undecided);
    // Scans dropped onto the window (PDFs, images, folders) while a test is
    // open: the scan's dialog opens with them. True when the event was theirs.
    void openScanInputs(const QStringList& inputs);
    bool acceptScanDrag(QDragEnterEvent* event);
    bool takeScanDrop(QDropEvent* event);

    QAction* scanAction_ = nullptr;
    QPointer<ScanReviewDialog> scanReview_;
    QString scanAnswersPath_;
    QString scanFingerprint_;  // of the test the sheets were read against
    std::optional<quint32> scanSeed_;  // the versions' seed the sheets carried
    QString scanClassKey_;     // in a class: what identifies the pages scanned
    QString scanClassSource_;  // and their names, for the batch
    bool scanReplace_ = false; // the teacher said yes to replacing their batch
                                       // ---- end of scanning answer sheets ----

    // ---- After the test: fixing the key, the roster, the results ----
  public:
    // Opens the "Fix the key" dialog on a question (1-based) of the graded
    // class; its OK saves the decisions to the grading file beside the test
    // and grades the class again. The dialog, while it is open.
    FixKeyDialog* fixKey(int question);
    // Saves decisions and grades again; false, told why, when refused.
    bool decide(const GradingDecisions& decisions);
    // Sets the class against a roster (empty: none) and grades it again.
    bool setRoster(const QString& rosterPath);
    // Of a student's sheets, the one at line counts.
    bool chooseSheet(const QString& id, qint64 line);
    // Opens the dialog for a row typed in by hand; its OK adds the row.
    TypedRowDialog* typeRow();
    bool addTypedRow(const AnswerRow& row);
    // The result sheets, one PDF or a PDF each into a folder, and the
    // gradebook as a spreadsheet.
    bool saveStudentSheets(const QString& path);
    bool saveStudentSheetsFolder(const QString& folder);
    bool saveGradebookXlsx(const QString& path);

  public slots:
    void chooseRoster();
    void chooseStudentSheetsFile();
    void chooseStudentSheetsFolder();
    void chooseXlsxFile();

  private:
    void buildResultActions(QMenu* file);

    // ---- A class kept as a folder, and a class on screen (TeacherWindowClass.cpp) ----
  public:
    // Opens the class in folder as it was left: its test, roster, batches,
    // decisions; the hand-ins of its share, when one was handed out.
    bool openClass(const QString& folder);
    // Makes a class in folder from the open test (and its roster), then opens it.
    bool newClass(const QString& folder);
    // Writes a hand-out folder for a class on screen onto share and watches
    // its drop folder.
    bool handOut(const QString& share, bool showRoster);
    // Watches the drop folder of the hand-out folder share.
    bool watchShare(const QString& share);
    // Brings the attempts handed in to the watched share into the class as a batch.
    bool collectHandIns();
    // The hand-ins listed now, a line each ("ID name, finished at ...").
    QStringList handInLines() const;

  public slots:
    void chooseClass();
    void chooseNewClass();
    void chooseHandOut();

  private:
    void buildClassActions(QMenu* file);
    void refreshHandIns();
    class QDockWidget* handInDock_ = nullptr;
    class QListWidget* handInList_ = nullptr;
    class QPushButton* collectButton_ = nullptr;
    class QFileSystemWatcher* dropWatcher_ = nullptr;
    class QTimer* dropPoll_ = nullptr;
    QString share_;  // the hand-out folder watched
    QPointer<FixKeyDialog> fixKey_;
    QPointer<TypedRowDialog> typedRow_;
    QAction* studentSheetsAction_ = nullptr;
    QAction* studentSheetsFolderAction_ = nullptr;
    QAction* xlsxAction_ = nullptr;
    // ---- end of after the test ----

    // ---- The after-the-test menu, its tool bar and the guide (TeacherWindowSteps.cpp) ----
  public:
    // Opens the teacher's guide in a window of its own (raised when open).
    QWidget* showGuide();

  private:
    // Grading, fixing the key, the roster, a typed row and every result saved:
    // a menu of their own and a tool bar that shows at every size.
    void buildStepsMenu();
    void addGuideAction(QMenu* help);
    QAction* fixKeyAction_ = nullptr;
    QAction* rosterAction_ = nullptr;
    QAction* typeRowAction_ = nullptr;
    QPointer<QWidget> guide_;
    // ---- end of the after-the-test menu ----

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void addCodePageMenu();
    void tickCodePage();
    QMenu* codePageMenu_ = nullptr;
    int codePageChoice_ = 0;  // what the menu shows chosen; 0: the locale's

    void buildMenus();
    void buildFormatActions(QMenu* file);
    void buildPaperMenu();
    void rememberRecent(const QString& path);
    void refreshRecentMenu();
    void showClass();
    bool showGraded(const StepResult& result);
    void updateActions();
    void showError(const QString& text);
    // A question answered Yes or not; No when nobody can be asked.
    bool askYes(const QString& text);
    // Whether the files (those there; empty paths skipped) may be replaced:
    // asked once for all of them. True when none is there.
    bool mayReplace(const QStringList& paths);
    // Shows what a step did: its messages, its error or its status; its success.
    bool report(const StepResult& result);
    QString startFolder() const;

    TeacherSession session_;
    GradingChoice gradedChoice_;  // the grading options the class shown was graded by
    Platform* platform_ = nullptr;

    QTabWidget* pages_ = nullptr;
    TestPage* testPage_ = nullptr;
    ClassPage* classPage_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QAction* gradeAction_ = nullptr;
    QAction* saveGradebookAction_ = nullptr;
    QAction* saveReportAction_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* sheetsAction_ = nullptr;
};
