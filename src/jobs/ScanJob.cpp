// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/ScanJob.h"

#include <QDir>
#include <QSaveFile>

#include "classdata/AnswersCsv.h"
#include "files/Files.h"
#include "jobs/OutputGuard.h"
#include "paper/PageSource.h"
#include "paper/ReviewPdf.h"
#include "testfile/TestFile.h"
#include "versions/Versions.h"

namespace {

// Scans marked answer sheets in stages that share one result_: prepare loads the roster and lists
// the pages, openReview opens the review's file, and run reads the pages and writes the answers.
// Each stage calls the one before it and goes on only while result_.error is empty, so a caller
// may start at any of them. The review is written through a QSaveFile, which run commits or
// cancels once the pages are read.
QString shown(const QString& path, bool nativeSeparators) {
    return nativeSeparators ? QDir::toNativeSeparators(path) : path;
}

}  // namespace

ScanJob::ScanJob(const ScanSettings& settings) : settings_(settings) {}
// Defined here because the header only declares QSaveFile, and unique_ptr needs the full type to
// delete it.
ScanJob::~ScanJob() = default;

const ScanResult& ScanJob::prepare() {
    // The flag is set before the work, so a failure is kept too: a second call returns the first
    // error and does not try again.
    if (prepared_) return result_;
    prepared_ = true;
    // The constructor copied only the pointer, so the caller's test must be non-null and still
    // alive at this call.
    test_ = std::make_unique<TestProgram>(*settings_.test);
    if (settings_.checkPages && settings_.answersPath.isEmpty()) {
        result_.stop = ScanResult::Pages;
        result_.fail(QStringLiteral("Choose a file for the answers."));
        return result_;
    }
    // Taken from the bytes the test has as a file; run hands it to scanPages.
    result_.fingerprint = testFingerprint(testFileBytes(*test_, settings_.count));
    if (!settings_.checkPages && !settings_.rosterPath.isEmpty()) {
        // tsttool reads the roster first, so that a broken one stops the scan
        // before anything else is looked at.
        const RosterResult roster = readRosterFile(settings_.rosterPath);
        if (!roster) {
            result_.stop = ScanResult::Roster;
            result_.fail(roster.error, settings_.rosterPath);
            return result_;
        }
        result_.roster = roster.students;
    }
    listPages();
    // listPages returns nothing and reports a failure through result_.
    if (!result_.error.isEmpty()) return result_;
    // With checkPages the roster waits until the pages and outputs have passed, so when both are
    // at fault the pages or outputs are reported.
    if (settings_.checkPages && !settings_.rosterPath.isEmpty()) {
        const RosterResult roster = readRosterFile(settings_.rosterPath);
        if (!roster) {
            result_.stop = ScanResult::Roster;
            result_.fail(roster.error, settings_.rosterPath);
            return result_;
        }
        result_.roster = roster.students;
    }
    return result_;
}

void ScanJob::listPages() {
    // A folder may hold this scan's own review from a run before: not a scan.
    QStringList outputs{settings_.answersPath};
    if (!settings_.reviewPath.isEmpty()) outputs << settings_.reviewPath;
    const ScanPagesResult listed = listScanPages(settings_.inputs, outputs);
    // Taken over before the check, so a failed listing still hands on the pages it gave.
    result_.pages = listed.pages;
    if (!listed) {
        result_.stop = ScanResult::Pages;
        result_.fail(listed.error);
        return;
    }
    // Cut before the checks below, which therefore see only this share of the pages.
    if (settings_.shards > 0) result_.pages = pageShard(result_.pages, settings_.shard, settings_.shards);
    if (!settings_.checkPages) return;
    const bool nativePaths = settings_.nativeSeparators;
    QStringList passedOver;
    for (const ScanPage& page : result_.pages) {
        if (!page.problem.isEmpty())
            passedOver << QStringLiteral("%1: %2").arg(shown(page.file, nativePaths), page.problem);
    }
    // Also true for an empty list, 0 == 0, where the error is the first sentence alone. With three
    // pages and one problem, 1 is not 3: the scan goes on and the problem page stays in the list.
    if (passedOver.size() == result_.pages.size()) {
        QString error = QStringLiteral("No PDF or image to scan in %1.")
                            .arg(shown(settings_.inputs.join(QStringLiteral(", ")), nativePaths));
        if (!passedOver.isEmpty()) error += QLatin1Char(' ') + passedOver.join(QStringLiteral("; "));
        result_.pages.clear();
        result_.stop = ScanResult::NoPage;
        result_.fail(error);
        return;
    }
    // The answers and the review must not replace the test or a page about to be read.
    StepFiles files;
    files.inputs = {settings_.testPath};
    for (const ScanPage& page : result_.pages) {
        if (!files.inputs.contains(page.file)) files.inputs << page.file;
    }
    files.outputs = {settings_.answersPath};
    // As a named output the review is compared with the answers as well as with the inputs.
    if (!settings_.reviewPath.isEmpty()) files.namedOutputs = {{QStringLiteral("review"), settings_.reviewPath}};
    const OutputClash clash = findOutputClash(files);
    // readsFolders stays false, so these two kinds are all that can come back beside None.
    if (clash.kind == OutputClash::OverInput) {
        result_.stop = ScanResult::OverInput;
        result_.fail(QStringLiteral("%1 is read by the scan; choose another file to write.")
                         .arg(shown(clash.input, nativePaths)),
                     clash.input);
    } else if (clash.kind == OutputClash::SameFile) {
        result_.stop = ScanResult::SameFile;
        result_.fail(QStringLiteral("The answers and the review need files of their own."));
    }
}

const ScanResult& ScanJob::openReview() {
    // An open file counts as done, so run can call this again after a front end has.
    if (!prepare().error.isEmpty() || settings_.reviewPath.isEmpty() || reviewFile_)
        return result_;
    // The review replaces its file only when the scan is through.
    reviewFile_ = std::make_unique<QSaveFile>(settings_.reviewPath);
    if (!reviewFile_->open(QIODevice::WriteOnly)) {
        result_.stop = ScanResult::Review;
        result_.fail(QStringLiteral("%1: cannot write: %2")
                         .arg(settings_.reviewPath, reviewFile_->errorString()),
                     settings_.reviewPath, reviewFile_->errorString());
        // Dropped only now, since the message above still needs its errorString.
        reviewFile_.reset();
    }
    return result_;
}

ScanResult ScanJob::run(const JobProgress& progress, const JobCancelled& cancelled) {
    if (!openReview().error.isEmpty()) return result_;
    ScanOptions options;
    options.dpi = settings_.dpi;
    options.keepReview = settings_.keepReview;
    options.roster = result_.roster;
    if (cancelled) options.cancelled = cancelled;
    // Holding progress by reference is enough, because options ends with this call.
    if (progress) options.progress = [&progress](int done, int total) { progress(done, total); };
    {
        // The review's writer lives and ends (closing the PDF) on the thread
        // that reads the pages.
        std::unique_ptr<ReviewPdf> review;
        if (reviewFile_) review = std::make_unique<ReviewPdf>(reviewFile_.get());
        options.review = review.get();
        result_.summary =
            scanPages(*test_, settings_.count, result_.fingerprint, result_.pages, options);
        // The count is read while the writer lives. The writer must be gone by the end of this
        // block, before the file is committed or cancelled, because closing the PDF may still
        // write to it.
        if (review) result_.reviewPages = review->pages();
    }
    // A cancelled scan leaves neither a review nor answers behind, but the summary of what was
    // read stays in the result.
    if (cancelled && cancelled()) {
        // Even when the last page was read before the scan saw it.
        if (reviewFile_) reviewFile_->cancelWriting();
        result_.cancelled = true;
        return result_;
    }
    if (reviewFile_) {
        if (result_.reviewPages == 0) {
            reviewFile_->cancelWriting();  // no sheet found: no empty PDF
        } else if (!reviewFile_->commit()) {
            // A review that cannot be put in place ends the run here, before any answers are
            // written.
            result_.stop = ScanResult::Review;
            result_.fail(QStringLiteral("%1: cannot write: %2")
                             .arg(settings_.reviewPath, reviewFile_->errorString()),
                         settings_.reviewPath, reviewFile_->errorString());
            return result_;
        } else {
            result_.written << settings_.reviewPath;
        }
    }
    // Gathered before the answers are written, so the messages are there even if that fails.
    for (const QString& line : result_.summary.notGraded) result_.messages << line + QStringLiteral(", not graded");
    result_.messages << result_.summary.toReview;
    if (settings_.writeAnswers) writeAnswers();
    return result_;
}

void ScanJob::writeAnswers() {
    // Without rows an existing answers file is left as it was; a review committed before this
    // stays and remains listed in written.
    if (result_.summary.rows.isEmpty()) {
        result_.stop = ScanResult::NoSheet;
        result_.fail(QStringLiteral("no sheet could be graded; no answers were written"));
        return;
    }
    // Made before the target is looked at, so the result holds the CSV for "-" and also after a
    // failed write.
    result_.answers = answersCsv(result_.summary.rows);
    if (isStandardStream(settings_.answersPath)) return;  // the front end prints them
    const FileResult written = writeFileAtomically(settings_.answersPath, result_.answers);
    if (!written) {
        result_.stop = ScanResult::Answers;
        result_.fail(QStringLiteral("%1: cannot write: %2")
                         .arg(outputName(settings_.answersPath), written.error),
                     settings_.answersPath, written.error);
        return;
    }
    result_.written << settings_.answersPath;
}
