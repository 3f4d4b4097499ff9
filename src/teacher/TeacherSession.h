// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "classdata/AnswersCsv.h"
#include "classfolder/ClassFolder.h"
#include "classdata/Roster.h"
#include "classresults/ClassGrading.h"
#include "classresults/GradingDecisions.h"
#include "classresults/ItemAnalysis.h"
#include "classresults/PrintedOrder.h"
#include "classresults/Reconcile.h"
#include "classresults/StudentSheets.h"
#include "formats/Conversion.h"
#include "formats/ImportedTest.h"
#include "model/TestProgram.h"
#include "paper/PaperRequest.h"
#include "jobs/GradeClassJob.h"
#include "jobs/ScanJob.h"
#include "paper/Scanner.h"

// What one of the teacher's steps did, for a window (or a test) to show.
struct StepResult {
    bool ok = false;
    // For the teacher's attention: why the step failed, or, with ok, what is
    // wrong with what it did (an export that left questions out).
    QString error;
    // The lines that replace the messages of the last command, when set.
    std::optional<QStringList> messages;
    QString status;  // what was done, for the status bar, when there is no error
    bool classChanged = false;  // the graded class was replaced (grading read the answers)
    int bankTooBig = 0;  // an import found this many questions, more than a test holds
};

// How a class is graded, as the teacher chose it.
struct GradingChoice {
    int versions = 1;           // 1: the test's own order; any version number is taken
    bool printedOrder = false;  // the answers as each version printed the questions
    QString seed;               // the versions' seed; empty: the test's own
};

// The last class graded.
struct GradedClass {
    QString answersPath;       // also when no row could be graded

    QByteArray gradebook;      // the gradebook CSV, as tsttool writes it
    QList<GradedStudent> rows;     // its rows, as graded
    QStringList leftOut;       // "FILE:LINE: why; left out"
    qint64 leftOutCount = 0;
    // Undecided answers ('*', a scan's doubt never decided), counted wrong:
    // how many, and the students who have them ("ID (name)"; the first few).
    qint64 undecidedAnswers = 0;
    qint64 undecidedStudents = 0;
    QStringList undecidedNamed;
    ClassAnalysis analysis;
    // The class set against the roster (only the duplicates without one).
    ClassReconciliation reconciliation;

    bool isEmpty() const { return rows.isEmpty(); }
};

// "3 undecided answers counted wrong, of 2 students (1001 (Ann), 1002):
// review their sheets.", or the empty text when no answer was undecided.
QString undecidedSentence(const GradedClass& graded);

// A test as opened: check's findings, or why it cannot be worked with.
struct OpenedTest {
    bool ok = false;
    QString name;           // the file's name
    QStringList findings;   // "FILE: fault" lines of check
    QString error;          // the fault that stops the test program, when !ok
};

// The teacher's steps on one open test and its last graded class, without a
// window: open, grade, save, export, import, print, scan. Each returns what it
// did as data; every figure and every file comes from the same library
// functions as tsttool's.
class TeacherSession {
    Q_DECLARE_TR_FUNCTIONS(TeacherSession)
  public:
    TeacherSession();
    ~TeacherSession();

    // Opens a test as the test program would; on failure no test is open.
    // Either way the last class is gone.
    OpenedTest open(const QString& path);
    void close();

    bool hasTest() const { return bool(test_); }
    const TestProgram* test() const { return test_.get(); }
    int count() const { return count_; }
    QString testPath() const { return testPath_; }

    // Grades the class of an answers CSV on the open test. On success, or when
    // no row could be graded, classGraded() is replaced; on any other failure
    // (a file that cannot be read, a seed out of range) it stays.
    StepResult grade(const QString& answersPath, const GradingChoice& choice);
    // The same from answers held in memory, named by the file they come from.
    StepResult gradeAnswers(const QByteArray& answers, const QString& answersPath,
                            const GradingChoice& choice);
    const GradedClass& classGraded() const { return class_; }
    bool hasClass() const { return !class_.isEmpty(); }
    void clearClass();

    StepResult saveGradebook(const QString& path) const;
    StepResult saveReport(const QString& path, QPageSize::PageSizeId paper) const;

    // tsttool's export, import, print and sheets. Import writes the test and its
    // companion; the caller opens it.
    StepResult exportTest(const QString& path, ExportFormat format) const;
    StepResult importQuestions(const QString& source, ImportFormat format,
                               const QString& questions, const QString& target) const;
    // The whole bank as tests of 100 in its order, NAME-1.tst, NAME-2.tst ...
    // beside target (NAME.tst), as tsttool's import --split writes them.
    StepResult importSplit(const QString& source, ImportFormat format, const QString& target) const;
    StepResult printHandOut(const PaperRequest& request, const QString& handOutPath,
                            const QString& keyPath) const;
    StepResult printSheets(const PaperRequest& request, const QString& rosterPath,
                           const QString& sheetsPath) const;

    // The scan of the open test's sheets, to prepare and run: it refuses to
    // start when nothing can be read or an output would replace the test or a
    // page. The answers are saved by saveAndGradeScan, after the review.
    std::unique_ptr<ScanJob> scanJob(const QStringList& inputs, const QString& answersPath,
                                     const QString& reviewPath, const QString& rosterPath) const;
    // The open test's fingerprint, as its sheets carry it.
    QString fingerprint() const;
    // Saves the scanned rows as the answers CSV and grades that CSV as saved,
    // from memory, in the test's own order (a scan maps every version back).
    // Not graded when the test open now is not the one scanned.
    // seed: the versions' seed the sheets carried, for the result sheets.
    StepResult saveAndGradeScan(const QList<AnswerRow>& rows, int undecided,
                                const QString& answersPath, const QString& scannedFingerprint,
                                int versions, std::optional<quint32> seed = {});

    // ---- A class kept as a folder ----

    // Opens the class in folder as it was left: its test, its grading
    // decisions, its roster, every batch graded with the sheets chosen. From
    // then on every choice (a roster, a sheet that counts, a typed row, a
    // batch, a decision) is saved in the class at once.
    StepResult openClass(const QString& folder, const GradingChoice& choice);
    const ClassFolder* classFolder() const { return folder_ ? &*folder_ : nullptr; }
    // Adds rows (a scan's, collected attempts) to the open class as a batch;
    // refused with needsConfirmation in *result when the same source is there
    // already and replace is not set. Graded again.
    StepResult addBatch(BatchKind kind, const QList<AnswerRow>& rows, const QString& source,
                        const QString& sourceKey, bool replace, const GradingChoice& choice,
                        ClassResult* result = nullptr);

    // ---- After the test: the teacher's decisions, the roster, the results ----

    // The decisions the class is graded by, read from the grading file beside
    // the test when it opened (none when there is no such file).
    const GradingDecisions& decisions() const { return decisions_; }
    QString gradingPath() const;
    // The decisions as grading takes them: none when no grading file was
    // read or saved, so the gradebook is as it always was.
    const GradingDecisions* decisionsInForce() const;
    // Why the grading file beside the test could not be read, when it could
    // not: the class is then graded by the key, and no decision is saved over
    // that file until it is mended (or moved away) and the test opened again.
    QString gradingError() const { return gradingError_; }

    // The letters a question offers (A and B for true or false), as the item
    // analysis counts them.
    std::array<bool, 4> offeredLetters(int question) const;

    // The decisions with one question's replaced (a decision that says nothing
    // beyond the key and 1 point takes the question's entry away).
    GradingDecisions withQuestion(int question, const QuestionDecision& decision) const;
    // Saves decisions to the grading file, whole or not at all, and grades the
    // class again by them at once. Refused, nothing written, when they could
    // not be read back (every question dropped, a letter the test lacks...).
    StepResult decide(const GradingDecisions& decisions, const GradingChoice& choice);

    // The roster the class is set against; an empty path sets none. Grades the
    // class again when one is graded. A roster that cannot be read is refused
    // and the one before kept.
    StepResult setRoster(const QString& rosterPath, const GradingChoice& choice);
    QString rosterPath() const { return rosterPath_; }
    const QList<Student>& roster() const { return roster_; }

    // Of a student's two sheets or more, the one at line counts; graded again.
    StepResult chooseSheet(const QString& id, qint64 line, const GradingChoice& choice);
    // A row typed in by hand for a sheet that could not be scanned, added to
    // the end of the class's answers file; graded again.
    StepResult addTypedRow(const AnswerRow& row, const GradingChoice& choice);

    // The result sheets: one PDF of a page each, or a folder of a PDF each
    // named by student ID. Need a QGuiApplication (fonts).
    StepResult saveStudentSheets(const QString& path, QPageSize::PageSizeId paper) const;
    StepResult saveStudentSheetsFolder(const QString& folder, QPageSize::PageSizeId paper) const;
    // The files of folder a folder of result sheets would replace.
    QStringList studentSheetsReplaced(const QString& folder) const;
    // The gradebook as a spreadsheet, the decisions' columns included.
    StepResult saveGradebookXlsx(const QString& path) const;

  private:
    void readGradingBeside();
    StepResult gradeAgain(const GradingChoice& choice);
    StudentSheetOptions sheetOptions(QPageSize::PageSizeId paper) const;

    GradingDecisions decisions_;
    bool hasDecisions_ = false;  // a grading file was read or saved
    QString gradingError_;
    QList<Student> roster_;
    QString rosterPath_;
    QHash<QString, qint64> chosenSheets_;  // the teacher's choices, for the answers graded
    GradingChoice lastChoice_;             // of the class graded, for its result sheets
    // The answers file a scan wrote, and the versions' seed its sheets carried.
    QString scannedAnswers_;
    std::optional<quint32> scannedSeed_;

    StepResult gradeDevice(QIODevice& answers, const QString& answersPath,
                           const GradingChoice& choice);
    // The job's settings for a class graded by choice, or why the choice cannot be used.
    struct GradingSettings {
        GradeClassSettings settings;
        QString error;
    };
    GradingSettings gradingSettings(const GradingChoice& choice) const;

    StepResult gradeClassFolder(const GradingChoice& choice);
    std::optional<ClassFolder> folder_;  // the class open, when one is
    QStringList classNotes_;             // what a step made moot, for the next status

    std::unique_ptr<TestProgram> test_;
    int count_ = 0;
    QString testPath_;
    GradedClass class_;
};
