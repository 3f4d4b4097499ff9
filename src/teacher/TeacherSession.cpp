// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/TeacherSession.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "classdata/Roster.h"
#include "classresults/ClassReport.h"
#include "classresults/GradebookXlsx.h"
#include "files/Files.h"
#include "jobs/ImportJob.h"
#include "paper/AnswerSheet.h"
#include "paper/HandOut.h"
#include "paper/ScanRun.h"
#include "teacher/SessionSteps.h"
#include "teacher/Words.h"
#include "testfile/TestFile.h"
#include "testfile/TestInspection.h"

using namespace sessionsteps;

// Holds one open test and the last class graded on it, and turns answers into a gradebook and the
// messages that go with it. open fills test_, count_ and testPath_ and then reads the grading
// decisions; the later steps work on those members. grade reads a file and gradeAnswers reads
// bytes in memory, and both end in gradeDevice, which runs the grading job and stores its outcome
// in class_. A scan runs as a job of its own, and its reviewed rows come back through
// saveAndGradeScan, which writes them and passes the same bytes to gradeAnswers.
TeacherSession::TeacherSession() = default;
TeacherSession::~TeacherSession() = default;

// The file is read into a local TestProgram, which becomes test_ only when no fault stops it. The
// last class is dropped before that is known, and a stopping fault closes the previous test too,
// so a failed open leaves nothing open. Faults that do not stop are still returned in findings.
OpenedTest TeacherSession::open(const QString& path) {
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    const Inspection inspection = inspectTestFile(path, data.get(), &count);
    OpenedTest opened;
    opened.name = QFileInfo(path).fileName();
    folder_.reset();  // a test opened by itself is no class's
    for (const Fault& fault : inspection.faults) opened.findings << faultLine(opened.name, fault);
    clearClass();
    if (const Fault* stop = inspection.stopping()) {
        // The test program would refuse this file, so there is nothing to grade on.
        opened.error = faultLine(opened.name, *stop);
        close();
        return opened;
    }
    test_ = std::move(data);
    count_ = count;
    testPath_ = path;
    // Has to follow the assignments above: the grading file's path is derived from testPath_, and
    // the file is read against count_.
    readGradingBeside();
    opened.ok = true;
    return opened;
}

void TeacherSession::close() {
    folder_.reset();
    test_.reset();
    count_ = 0;
    testPath_.clear();
    decisions_ = GradingDecisions();
    hasDecisions_ = false;
    gradingError_.clear();
    clearClass();
}

void TeacherSession::clearClass() {
    class_ = GradedClass();
    chosenSheets_.clear();
}

TeacherSession::GradingSettings TeacherSession::gradingSettings(const GradingChoice& choice) const {
    GradingSettings made;
    GradeClassSettings& settings = made.settings;
    settings.test = test_.get();
    settings.count = count_;
    settings.testPath = testPath_;
    settings.decisions = decisionsInForce();
    settings.roster = roster_;
    settings.chosenSheets = chosenSheets_;
    settings.keepRows = true;  // the rows the table shows, as graded
    settings.analyse = true;
    // Returns before printedOrder and the seed are looked at: with versions 1, a seed text of
    // "abc" is not parsed and gives no error.
    if (choice.versions < 2) return made;  // the test's own order: any version number is taken
    settings.versions = choice.versions;
    if (!choice.printedOrder) return made;
    // The versions exactly as the hand-out made them from the same seed.
    settings.printedOrder = true;
    if (const QString seed = choice.seed.trimmed(); !seed.isEmpty()) {
        const SeedResult value = parseSeed(seed);
        if (!value) {
            made.error = tr("The seed is a number from 0 to 4294967295.");
            return made;
        }
        settings.seed = value.seed;
    }
    return made;
}

StepResult TeacherSession::grade(const QString& answersPath, const GradingChoice& choice) {
    if (!test_) return {};
    QFile answers(answersPath);
    if (!answers.open(QIODevice::ReadOnly))
        return failed(tr("%1: %2").arg(native(answersPath), answers.errorString()));
    return gradeDevice(answers, answersPath, choice);
}

// answersPath names the answers in messages and tells one class from another; nothing is read from
// it here.
StepResult TeacherSession::gradeAnswers(const QByteArray& answers, const QString& answersPath,
                                        const GradingChoice& choice) {
    if (!test_) return {};
    QByteArray bytes = answers;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return gradeDevice(device, answersPath, choice);
}

QString undecidedSentence(const GradedClass& graded) {
    if (graded.undecidedAnswers == 0) return QString();
    QString who = graded.undecidedNamed.join(QStringLiteral(", "));
    // The list may hold fewer names than there are students: with 5 students and 3 named, more is
    // 2 and " and 2 more" follows the names.
    if (const qint64 more = graded.undecidedStudents - graded.undecidedNamed.size(); more > 0)
        who += TeacherSession::tr(" and %1 more").arg(more);
    return TeacherSession::tr("%1 counted wrong, of %2 (%3): review their sheets.")
        .arg(plural(int(graded.undecidedAnswers), "undecided answer", "undecided answers"),
             plural(int(graded.undecidedStudents), "student", "students"), who);
}

// class_ stays untouched until the choice and the job's outcome have been checked, so a bad seed
// or unreadable answers leave the last class on show. Two outcomes replace it: some rows were
// graded, or none could be.
StepResult TeacherSession::gradeDevice(QIODevice& answers, const QString& answersPath,
                                       const GradingChoice& choice) {
    GradingSettings made = gradingSettings(choice);
    if (!made.error.isEmpty()) return failed(made.error);
    // Another class: the sheets chosen for the last one mean nothing here.
    if (QFileInfo(answersPath).absoluteFilePath() !=
        QFileInfo(class_.answersPath).absoluteFilePath()) {
        // Both copies have to be cleared, as gradingSettings has already put the old choices into
        // made.settings. A choice is a line number, and one made in the last file would point at
        // an unrelated row of this one.
        chosenSheets_.clear();
        made.settings.chosenSheets.clear();
    }
    made.settings.answers = &answers;
    made.settings.answersPath = answersPath;
    const GradeClassResult result = runGradeClass(made.settings);
    if (result.stop == GradeClassResult::Answers)
        return failed(tr("%1: %2").arg(native(answersPath), result.failedReason));
    // Said as the window says everything, a sentence of its own.
    if (result.grading.answersInTestOrder)
        return failed(tr("These answers stand in the test's own order already (a scan writes them "
                         "so): they cannot be put back from printed order."));
    if (!result.error.isEmpty()) return failed(result.error);
    GradedClass graded;
    graded.answersPath = answersPath;
    graded.reconciliation = result.reconciliation;
    const QString name = QFileInfo(answersPath).fileName();
    for (const RowProblem& problem : result.leftOut)
        graded.leftOut << tr("%1:%2: %3; left out").arg(name).arg(problem.line).arg(problem.reason);
    graded.leftOutCount = result.grading.leftOut;
    if (result.grading.graded == 0) {
        class_ = GradedClass();
        class_.answersPath = answersPath;  // to grade again with other options
        class_.leftOut = graded.leftOut;
        class_.leftOutCount = graded.leftOutCount;
        StepResult none = failed(tr("%1: no row could be graded.").arg(name));
        // The step failed, yet the old rows are gone from class_, so what the window shows is out
        // of date.
        none.classChanged = true;
        return none;
    }
    graded.gradebook = result.gradebook;
    graded.rows = result.rows;
    graded.undecidedAnswers = result.grading.undecidedAnswers;
    graded.undecidedStudents = result.grading.undecidedRows;
    for (const UndecidedRow& row : result.grading.undecided) {
        graded.undecidedNamed << (row.name.isEmpty()
                                      ? row.studentId
                                      : QStringLiteral("%1 (%2)").arg(row.studentId, row.name));
    }
    graded.analysis = result.analysis;
    const QString undecided = undecidedSentence(graded);
    class_ = std::move(graded);
    // sheetOptions numbers the result sheets by this choice, so it changes only together with a
    // class that was graded.
    lastChoice_ = choice;
    StepResult gradedResult =
        done(tr("Graded %1.").arg(native(answersPath)) +
             (undecided.isEmpty() ? QString() : QLatin1Char(' ') + undecided));
    gradedResult.classChanged = true;
    return gradedResult;
}

std::unique_ptr<ScanJob> TeacherSession::scanJob(const QStringList& inputs,
                                                 const QString& answersPath,
                                                 const QString& reviewPath,
                                                 const QString& rosterPath) const {
    ScanSettings settings;
    settings.test = test_.get();
    settings.count = count_;
    settings.testPath = testPath_;
    settings.inputs = inputs;
    settings.answersPath = answersPath;
    settings.reviewPath = reviewPath;
    settings.rosterPath = rosterPath;
    settings.dpi = 200;  // as tsttool reads PDFs
    settings.keepReview = true;
    settings.writeAnswers = false;  // saved after the review, by saveAndGradeScan
    settings.checkPages = true;
    settings.nativeSeparators = true;
    return std::make_unique<ScanJob>(settings);
}

// Computed from the test in memory, not from the file on disk, so it speaks for the test that is
// open even if its file has changed since. Empty when no test is open.
QString TeacherSession::fingerprint() const {
    return test_ ? testFingerprint(testFileBytes(*test_, count_)) : QString();
}

// The rows are written before the test is compared with the one scanned, so changing the test
// during the review costs the grading but not the scan.
StepResult TeacherSession::saveAndGradeScan(const QList<AnswerRow>& rows, int undecided,
                                            const QString& answersPath,
                                            const QString& scannedFingerprint, int versions,
                                            std::optional<quint32> seed) {
    if (rows.isEmpty()) return failed(tr("No sheet could be graded; no answers were written."));
    const QByteArray answers = answersCsv(rows);
    if (const QString error = saveWhole(answersPath, answers); !error.isEmpty())
        return failed(error);
    // The review is window-modal, but a test dropped onto the window still opens.
    if (!test_ || fingerprint() != scannedFingerprint)
        return failed(tr("Saved %1 to %2; not graded, as the test open now is not the one scanned.")
                          .arg(plural(rows.size(), "sheet", "sheets"), native(answersPath)));
    // The scan wrote every row in the test's own order already: mapping it
    // from a printed order again would grade the wrong questions.
    GradingChoice choice;
    // This choice also ends up in lastChoice_, where sheetOptions takes a number above 1 as the
    // count of versions; otherwise it goes by the version numbers in the scanned rows.
    choice.versions = versions;
    // Grades the very bytes just written, so the class matches the saved file without reading it
    // back.
    StepResult result = gradeAnswers(answers, answersPath, choice);
    if (!result.ok) return result;
    // Set only once grading has succeeded. sheetOptions compares this path with the class's own,
    // which keeps the scanned seed away from answers that came from elsewhere.
    scannedAnswers_ = QFileInfo(answersPath).absoluteFilePath();
    scannedSeed_ = seed;
    // Replaces the status gradeDevice made, its sentence on undecided answers included; the count
    // handed in by the caller is told instead.
    result.status = tr("Saved %1 to %2 and graded them.")
                        .arg(plural(rows.size(), "sheet", "sheets"), native(answersPath));
    if (undecided > 0)
        result.status += tr(" %1 left undecided.").arg(plural(undecided, "question", "questions"));
    return result;
}
