// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/GradeClassJob.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <memory>

#include "classresults/GradebookXlsx.h"
#include "classresults/PrintedOrder.h"
#include "files/Files.h"
#include "paper/PaperRequest.h"

namespace {

// Standard input or a pipe, kept whole in a temporary file: the class's reader
// needs an input whose end it can see before the writer has closed it, and the
// class is read twice.
struct KeptInput {
    QIODevice* device = nullptr;  // null when it could not be read or kept
    // Owns the file that device points at, and stays null for standard input. Moving a KeptInput
    // leaves device valid, as the file object itself stays where it is on the heap.
    std::unique_ptr<QTemporaryFile> copy;
    QString error;
};

KeptInput keepStreamedInput(const QString& path) {
    KeptInput kept;
    if (isStandardStream(path)) {
        kept.device = standardInput(&kept.error);
        return kept;
    }
    QFile in(path);
    kept.copy = std::make_unique<QTemporaryFile>();
    if (!in.open(QIODevice::ReadOnly)) {
        kept.error = in.errorString();
        return kept;
    }
    if (!kept.copy->open()) {
        kept.error = QStringLiteral("no temporary file for it: %1").arg(kept.copy->errorString());
        return kept;
    }
    char buffer[64 * 1024];
    // A read of 0 bytes is the end of the input and a negative one a failure, so only 0 ends the
    // loop normally.
    for (qint64 got; (got = in.read(buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            kept.error = in.errorString();
            return kept;
        }
        if (kept.copy->write(buffer, got) != got) {
            kept.error = QStringLiteral("cannot keep it: %1").arg(kept.copy->errorString());
            return kept;
        }
    }
    // The flush brings out a write that failed late, such as on a full disk; the seek lets the
    // reader start at the first byte.
    if (!kept.copy->flush() || !kept.copy->seek(0)) {
        kept.error = QStringLiteral("cannot keep it: %1").arg(kept.copy->errorString());
        return kept;
    }
    kept.device = kept.copy.get();
    return kept;
}

// The job's state between its steps.
class ClassGrader {
  public:
    // Both arguments are kept as references, so they must outlive the grader; runGradeClass holds
    // them for the whole job.
    ClassGrader(const GradeClassSettings& settings, const JobProgress& progress)
        : s_(settings), progress_(progress) {
        name_ = s_.answersName.isEmpty() ? inputName(s_.answersPath) : s_.answersName;
    }

    // The steps run in this order, each on what the earlier ones left: reconcile() needs the
    // roster and the opened answers, startXlsx() the decisions, grade() the chosen sheets and the
    // spreadsheet, finish() the figures. A step that returns false has already put its reason in
    // result.
    bool readInputs();
    bool openAnswers();
    bool reconcile();
    bool startXlsx();
    void grade();
    void finish();

    GradeClassResult result;

  private:
    // Always false, so that a step can record its failure and leave in one return statement.
    bool stop(GradeClassResult::Stop stop, const QString& error, const QString& file = {},
              const QString& reason = {}) {
        result.stop = stop;
        result.fail(error, file, reason);
        return false;
    }

    const GradeClassSettings& s_;
    const JobProgress& progress_;
    QString name_;
    ClassGradingOptions options_;
    KeptInput kept_;
    QFile file_;
    // Not owned: points at file_, at the device in kept_, at the folder or at the caller's device.
    // When it equals &file_ the answers are a plain file, which reconcile() and grade() open for
    // themselves; any other device is already readable.
    QIODevice* answers_ = nullptr;
    std::unique_ptr<GradebookXlsx> xlsx_;
    std::shared_ptr<AnswersFolder> folder_;
};

bool ClassGrader::readInputs() {
    options_.versions = s_.versions;
    // The versions as print made them: to put answers in printed order back,
    // and to number a student's result sheet as the student's paper did.
    if (s_.versions > 0 &&
        (s_.printedOrder || (s_.versionsForSheets && s_.versions <= MaxVersions))) {
        PaperRequest printed;
        printed.versions = s_.versions;
        printed.seed = s_.seed;
        result.versions = paperSet(*s_.test, s_.count, printed, s_.testPath).versions;
    }
    if (s_.printedOrder) gradeInPrintedOrder(options_, result.versions);
    // The caller's decisions count only when no grading file is named; one that is read takes
    // their place below.
    options_.decisions = s_.decisions;
    if (!s_.decisionsPath.isEmpty()) {
        const GradingDecisionsResult read = readGradingFile(s_.decisionsPath, s_.count);
        if (!read) return stop(GradeClassResult::Decisions, read.error, s_.decisionsPath);
        result.decisions = read.decisions;
        result.decisionsRead = true;
        // Points into result, which stays inside the grader until runGradeClass copies it out,
        // after the last step that uses the decisions.
        options_.decisions = &result.decisions;
    }
    // The roster: read first, so a broken one stops before anything is written.
    result.roster = s_.roster;
    if (!s_.rosterPath.isEmpty()) {
        const RosterResult read = readRosterFile(s_.rosterPath);
        if (!read) return stop(GradeClassResult::Roster, read.error, s_.rosterPath);
        result.roster = read.students;
    }
    return true;
}

// Picks the source in a fixed order: a device from the caller, then a folder, then standard input
// or a pipe, and otherwise a plain file. A plain file is only named here, not opened, so a missing
// one shows up later, in grade().
bool ClassGrader::openAnswers() {
    if (s_.answers) {
        answers_ = s_.answers;
        return true;
    }
    file_.setFileName(s_.answersPath);
    answers_ = &file_;
    if (QFileInfo(s_.answersPath).isDir()) {
        auto folder = std::make_shared<AnswersFolder>(s_.answersPath);
        if (!folder->error().isEmpty())
            return stop(GradeClassResult::Answers, folder->error(), s_.answersPath);
        folder_ = folder;
        result.answersFolder = folder;
        answers_ = folder.get();
        return true;
    }
    if (isStandardStream(s_.answersPath) || isPipePath(s_.answersPath)) {
        kept_ = keepStreamedInput(s_.answersPath);
        if (!kept_.device) {
            return stop(GradeClassResult::Answers,
                        QStringLiteral("%1: cannot read: %2").arg(name_, kept_.error),
                        s_.answersPath, kept_.error);
        }
        answers_ = kept_.device;
    }
    return true;
}

bool ClassGrader::reconcile() {
    // Of a student's two sheets (a scan keeps both) the chosen one counts, else
    // the first; the rest are left out, saying so. The roster, when given, also
    // names who is absent and who is not on it.
    const bool ownFile = answers_ == &file_;
    if (ownFile && !file_.open(QIODevice::ReadOnly)) return true;  // grading says why
    const bool back = reconcileAnswers(result.roster, *answers_, &result.reconciliation);
    // Closed because grade() reads the class a second time and opens the file afresh from its
    // start. The other devices stay open for that second read, so a failure on them stops the job
    // here.
    if (ownFile) {
        file_.close();
    } else if (!back) {
        return stop(GradeClassResult::Answers,
                    QStringLiteral("%1: cannot read: %2").arg(name_, answers_->errorString()),
                    s_.answersPath, answers_->errorString());
    }
    // The teacher's choices go over the default ones, so they must be applied before the final set
    // is taken for grading.
    for (auto it = s_.chosenSheets.cbegin(); it != s_.chosenSheets.cend(); ++it)
        chooseSheet(result.reconciliation, it.key(), it.value());
    options_.chosenSheets = chosenSheets(result.reconciliation);
    return true;
}

// Runs before grade() so that a spreadsheet that cannot be started stops the job before a
// gradebook is written. Without a path xlsx_ stays null, which the later steps read as no
// spreadsheet wanted.
bool ClassGrader::startXlsx() {
    if (s_.xlsxPath.isEmpty()) return true;
    xlsx_ = std::make_unique<GradebookXlsx>(s_.count, options_.decisions);
    if (xlsx_->ok()) return true;
    return stop(GradeClassResult::Xlsx,
                QStringLiteral("%1: cannot write: %2").arg(s_.xlsxPath, xlsx_->error()),
                s_.xlsxPath, xlsx_->error());
}

void ClassGrader::grade() {
    // Each graded row is handed on only when something keeps it: a large class
    // grades faster without the call.
    if (xlsx_ || s_.keepRows) {
        // Called during grading for one student at a time; the same row can go to the spreadsheet
        // and into result.rows.
        options_.graded = [this](const GradedStudent& student) {
            if (xlsx_) xlsx_->add(student);
            if (s_.keepRows) result.rows << student;
        };
    }
    options_.problem = [this](const RowProblem& problem) { result.leftOut << problem; };
    if (progress_) options_.progress = progress_;
    const TestProgram& test = *s_.test;
    // With a path, the class library writes the gradebook file, and a plain answers file is passed
    // by its path. Without one, the gradebook is collected in memory and the answers must be an
    // open device, so file_ is opened here.
    if (!s_.gradebookPath.isEmpty()) {
        result.grading =
            answers_ == &file_
                ? gradeClassFiles(test, s_.count, s_.answersPath, s_.gradebookPath, options_)
                : gradeClassFiles(test, s_.count, *answers_, name_, s_.gradebookPath, options_);
    } else {
        // Graded whole first: the gradebook is kept, or nothing.
        if (answers_ == &file_ && !file_.open(QIODevice::ReadOnly)) {
            stop(GradeClassResult::Answers,
                 QStringLiteral("%1: cannot open: %2").arg(name_, file_.errorString()),
                 s_.answersPath, file_.errorString());
            return;
        }
        // Writes straight into result.gradebook, so the bytes are in the result without a copy at
        // the end.
        QBuffer gradebook(&result.gradebook);
        gradebook.open(QIODevice::WriteOnly);
        result.grading =
            s_.gradebookName.isEmpty()
                ? gradeClass(test, s_.count, *answers_, gradebook, options_)
                : gradeClassNamed(test, s_.count, *answers_, name_, gradebook, s_.gradebookName,
                                  options_);
    }
    // An error of the grading becomes the job's error, which keeps runGradeClass from going on to
    // finish(); the spreadsheet is then not saved.
    if (!result.grading.error.isEmpty()) stop(GradeClassResult::Grading, result.grading.error);
}

void ClassGrader::finish() {
    // Listed before the spreadsheet is saved: if that save fails, the result still names the
    // gradebook that was written.
    if (!s_.gradebookPath.isEmpty()) result.written << s_.gradebookPath;
    // Skipped when no row was graded, for instance when all were left out; the analysis then keeps
    // its default value.
    if (s_.analyse && result.grading.graded > 0)
        result.analysis = analyseClass(result.grading.tally, *s_.test, options_.decisions);
    if (xlsx_) {
        const FileResult saved = xlsx_->save(s_.xlsxPath);
        if (!saved) {
            stop(GradeClassResult::XlsxSave,
                 QStringLiteral("%1: cannot write: %2").arg(s_.xlsxPath, saved.error), s_.xlsxPath,
                 saved.error);
            return;
        }
        result.written << s_.xlsxPath;
    }
}

}  // namespace

GradeClassResult runGradeClass(const GradeClassSettings& settings, const JobProgress& progress,
                               const JobCancelled& cancelled) {
    ClassGrader grader(settings, progress);
    GradeClassResult& result = grader.result;
    // Asks the caller and notes a cancel in the result. An empty cancelled means the job cannot be
    // cancelled.
    const auto stopped = [&] {
        if (!cancelled || !cancelled()) return false;
        result.cancelled = true;
        return true;
    };
    // The step comes first in the condition, so after a failure the caller is not asked and the
    // result shows the error, not a cancel.
    if (!grader.readInputs() || stopped()) return result;
    if (!grader.openAnswers() || !grader.reconcile() || stopped()) return result;
    if (!grader.startXlsx()) return result;
    grader.grade();
    if (!result.error.isEmpty() || stopped()) return result;
    grader.finish();
    return result;
}
