// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's window: scanning answer sheets, from the menu or a drop,
// through the scan dialog and the review.
#include "teacher/TeacherWindow.h"

#include <algorithm>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>

#include "jobs/ScanJob.h"
#include "teacher/ClassPage.h"
#include "teacher/Named.h"
#include "teacher/ScanDialog.h"
#include "teacher/ScanReview.h"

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
    const std::unique_ptr<ScanJob> job =
        session_.scanJob(inputs, answersPath, reviewPath, rosterPath);
    if (const ScanResult& prepared = job->prepare(); !prepared) {
        showError(prepared.error);
        return false;
    }
    // In a class the sheets come in as a batch beside the others; the same
    // pages again replace their batch alone, and only after a yes.
    scanClassKey_.clear();
    scanReplace_ = false;
    if (const ClassFolder* folder = session_.classFolder()) {
        QString error;
        scanClassKey_ = pagesSourceKey(inputs, &error);
        if (scanClassKey_.isEmpty()) {
            showError(error);
            return false;
        }
        QStringList names;
        for (const QString& input : inputs) names << QFileInfo(input).fileName();
        scanClassSource_ = names.join(QStringLiteral(", "));
        if (const auto old = folder->batchFromSource(scanClassKey_)) {
            if (!askYes(tr("Batch %1 of this class was scanned from these pages already (%2). "
                           "Replace that batch alone, with its review decisions?")
                            .arg(old->id, plural(old->rows, "row", "rows")))) {
                statusBar()->showMessage(tr("Scan not started; batch %1 is kept.").arg(old->id));
                return false;
            }
            scanReplace_ = true;
        }
    }
    // Asked now, not when the answers are saved: a "no" after the review
    // would throw its decisions away.
    if (!session_.classFolder() && QFileInfo::exists(answersPath) &&
        !askYes(tr("%1 already exists. Replace it with the answers of this scan?")
                    .arg(native(answersPath)))) {
        statusBar()->showMessage(
            tr("Scan not started; %1 is kept. Choose another answers file.").arg(native(answersPath)));
        return false;
    }
    // The review replaces its file only when the scan is through.
    if (const ScanResult& opened = job->openReview(); !opened) {
        showError(tr("%1: %2").arg(native(opened.failedFile), opened.failedReason));
        return false;
    }
    const ScanResult scanned = scanWithProgress(
        this, *job, [this](int d, int total) { emit scanPageRead(d, total); });
    if (scanned.cancelled) {
        statusBar()->showMessage(tr("Scan cancelled; nothing was written."));
        return false;
    }
    if (scanned.stop == ScanResult::Review)
        showError(tr("%1: %2").arg(native(scanned.failedFile), scanned.failedReason));
    const ScanSummary& summary = scanned.summary;
    const QList<Student>& roster = scanned.roster;
    const QString& fingerprint = scanned.fingerprint;
    scanAnswersPath_ = answersPath;
    scanFingerprint_ = fingerprint;
    scanSeed_ = summary.seed;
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
    if (session_.classFolder() && !scanClassKey_.isEmpty()) {
        const StepResult added = session_.addBatch(BatchKind::Scan, rows, scanClassSource_,
                                                   scanClassKey_, scanReplace_,
                                                   classPage_->choice());
        scanClassKey_.clear();
        showGraded(added);
        return;
    }
    // Graded from the answers as saved, in the test's own order, whatever
    // order the grading options name for typed answers.
    const StepResult result =
        session_.saveAndGradeScan(rows, undecided, scanAnswersPath_, scanFingerprint_,
                                  classPage_->choice().versions, scanSeed_);
    if (result.classChanged) {
        classPage_->showTestOrder();
        // The versions the sheets carried, as the options to grade them by.
        GradingChoice carried = classPage_->choice();
        for (const AnswerRow& row : rows) carried.versions = std::max(carried.versions, row.version);
        classPage_->setChoice(carried);
    }
    showGraded(result);
}

