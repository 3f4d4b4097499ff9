// SPDX-License-Identifier: GPL-3.0-or-later
#include "taking/HandInController.h"

#include <QFile>

#include "versions/Versions.h"
#include "platform/Platform.h"
#include "taking/StudentDialog.h"
#include "taking/TestTaking.h"
#include "taking/frmStudent.h"

namespace {

const QString kHandedInTitle = QStringLiteral("Handed In");

QString fingerprintOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return testFingerprint(file.readAll());
}

QString answersOf(const TestTaking& taking) {
    const int count = qBound(0, int(taking.QuestionCount), MaxQuestions);
    QString answers;
    for (int i = 1; i <= count; ++i) {
        const QString letter = taking.data().StudentAnswers(i);
        answers += letter.size() == 1 ? letter : QStringLiteral("-");
    }
    return answers;
}

}  // namespace

HandInController::HandInController(TestTaking& taking, Platform& platform, QObject* parent)
    : QObject(parent),
      ask(askStudent),
      waitingRoot(defaultWaitingRoot()),
      taking_(taking),
      platform_(platform) {}

QString HandInController::titleFor(const HandoutStudent& student) {
    return QStringLiteral("Test - %1 (%2)").arg(student.name, student.id);
}

void HandInController::attach(frmStudent* window) {
    window_ = window;
    connect(window, &frmStudent::testOpened, this, &HandInController::testOpened);
    // Direct, after the results window's connection: the results are up first.
    connect(window, &frmStudent::resultsRequested, this, &HandInController::graded);
    window->beforeBegin = [this] { return beforeBegin(); };
}

void HandInController::testOpened() {
    const QString path = taking_.data().CurrentTestPath;
    const HandoutLookup lookup = handoutFolderOf(path);
    const bool wasHandout = folder_.has_value();
    folder_ = lookup.folder;
    student_.reset();
    if (wasHandout && window_) window_->setWindowTitle(QStringLiteral("Test"));
    if (!lookup.fault.isEmpty()) {
        platform_.messageBox(
            QStringLiteral("This test lies in a hand-out folder whose class file cannot be "
                           "read:\n%1\n\nYour answers will not be handed in. Tell your teacher.")
                .arg(lookup.fault),
            QStringLiteral("Attention"), MessageButtons::OK);
        return;
    }
    if (!folder_) return;
    fingerprint_ = fingerprintOf(path);

    // What this computer still holds for the class goes in first.
    if (unsent_ && unsent_->first.info.classId == folder_->info.classId) {
        const Attempt attempt = unsent_->second;
        unsent_.reset();
        deliver(attempt);
    }
    const WaitingResult waiting = handInWaiting(*folder_, waitingRoot);
    if (waiting.handedIn > 0) {
        platform_.messageBox(
            waiting.handedIn == 1
                ? QStringLiteral("Answers kept on this computer from an earlier test were "
                                 "handed in.")
                : QStringLiteral("%1 answers kept on this computer from earlier tests were "
                                 "handed in.")
                      .arg(waiting.handedIn),
            kHandedInTitle, MessageButtons::OK);
    }
    if (waiting.stillWaiting > 0) {
        platform_.messageBox(
            QStringLiteral("Answers kept on this computer from an earlier test could not be "
                           "handed in yet:\n%1\n\nThey stay kept and are handed in the next time "
                           "this test is opened here.")
                .arg(waiting.error),
            QStringLiteral("Warning!"), MessageButtons::OK);
    }
}

bool HandInController::beforeBegin() {
    if (!folder_) return true;
    QString rosterError;
    const QList<HandoutStudent> roster = readHandoutRoster(*folder_, &rosterError);
    const std::optional<HandoutStudent> who = ask(window_, folder_->info.title, roster);
    if (!who) return false;
    student_ = who;
    started_ = QDateTime::currentDateTime();
    if (window_) window_->setWindowTitle(titleFor(*who));
    return true;
}

void HandInController::graded() {
    if (!folder_ || !student_) return;
    deliver(newAttempt(*student_, answersOf(taking_), started_, QDateTime::currentDateTime(),
                       fingerprint_));
}

void HandInController::deliver(const Attempt& attempt) {
    const HandoutFolder folder = *folder_;
    for (;;) {
        const HandInResult result = handIn(attempt, folder, waitingRoot);
        if (result.handedIn) {
            platform_.messageBox(QStringLiteral("Your answers were handed in."), kHandedInTitle,
                                 MessageButtons::OK);
            return;
        }
        const QString text =
            result.kept ? QStringLiteral(
                              "Your answers could not be handed in:\n%1\n\nThey are kept on "
                              "this computer and are handed in the next time this test is "
                              "opened here.\n\nTry again now?")
                              .arg(result.error)
                        : QStringLiteral(
                              "Your answers could not be handed in:\n%1\n\nNor could they be "
                              "kept on this computer:\n%2\n\nDo not close the program. Try "
                              "again now?")
                              .arg(result.error, result.keepError);
        if (platform_.messageBox(text, QStringLiteral("Warning!"), MessageButtons::RetryCancel) !=
            MessageAnswer::Retry) {
            if (!result.kept) unsent_ = std::make_pair(folder, attempt);
            return;
        }
    }
}
