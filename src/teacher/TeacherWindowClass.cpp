// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's window: a class kept as a folder, its hand-out to a share, and
// the list of who has handed in while the class is still writing.
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "handout/HandIn.h"
#include "handout/HandoutFolder.h"
#include "teacher/ClassPage.h"
#include "teacher/Named.h"
#include "teacher/TeacherWindow.h"
#include "teacher/TestPage.h"
#include "teacher/Words.h"
#include "versions/Versions.h"

namespace {

// The share a class was last handed out to, kept on this computer (the class
// folder holds no path outside itself).
QString shareKey(const QString& classPath) {
    // The path becomes one segment of the key: QSettings takes a slash as a step into a subgroup,
    // and the URL form of Base64 writes "-" and "_" where the plain form has "+" and "/". The path
    // "/c" gives "classes/share/L2M=". handOut writes under this key and openClass reads it back,
    // so a change to the encoding would lose the shares already remembered.
    return QStringLiteral("classes/share/") +
           QString::fromLatin1(classPath.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

// A share that sends no notice of a new file (many network folders) is
// looked at again this often.
constexpr int kPollMs = 5000;

}  // namespace

// Adds the three class commands to the File menu and makes everything the hand-in list needs, but
// leaves it idle: the dock is hidden, the watcher has no folder and the timer is not started.
// watchShare brings all three to life, so this has to run before it.
void TeacherWindow::buildClassActions(QMenu* file) {
    file->addSeparator();
    namedAction(file->addAction(tr("Open C&lass..."), this, &TeacherWindow::chooseClass),
                QStringLiteral("openClassAction"));
    namedAction(
        file->addAction(tr("&New Class from This Test..."), this, &TeacherWindow::chooseNewClass),
        QStringLiteral("newClassAction"));
    namedAction(file->addAction(tr("&Hand Out on Screen..."), this, &TeacherWindow::chooseHandOut),
                QStringLiteral("handOutAction"));

    handInDock_ = new QDockWidget(tr("Handed in"), this);
    handInDock_->setObjectName(QStringLiteral("handInDock"));
    auto* body = new QWidget(handInDock_);
    auto* layout = new QVBoxLayout(body);
    handInList_ =
        named(new QListWidget(body), QStringLiteral("handInList"), tr("Attempts handed in"));
    collectButton_ = named(new QPushButton(tr("&Collect into the Class"), body),
                           QStringLiteral("collectButton"), tr("Collect into the class"));
    layout->addWidget(handInList_);
    layout->addWidget(collectButton_);
    // Wide enough for an ID, a name and the time finished.
    handInList_->setMinimumWidth(handInList_->fontMetrics().horizontalAdvance(QLatin1Char('M')) *
                                 22);
    handInDock_->setWidget(body);
    addDockWidget(Qt::RightDockWidgetArea, handInDock_);
    handInDock_->hide();
    // The lambda drops what collectHandIns returns; a failure there has its own message.
    connect(collectButton_, &QPushButton::clicked, this, [this] { collectHandIns(); });
    // Two triggers lead to the same refresh: the watcher reports a change in the drop folder at
    // once where the file system sends notices, and the timer below covers the shares that send
    // none.
    dropWatcher_ = new QFileSystemWatcher(this);
    connect(dropWatcher_, &QFileSystemWatcher::directoryChanged, this,
            [this] { refreshHandIns(); });
    dropPoll_ = new QTimer(this);
    dropPoll_->setInterval(kPollMs);
    connect(dropPoll_, &QTimer::timeout, this, [this] { refreshHandIns(); });
}

void TeacherWindow::chooseClass() {
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Open Class"), startFolder());
    if (!folder.isEmpty()) openClass(folder);
}

// What decides whether the window is filled is that the session holds a class folder, not
// result.ok. A class that opened with something to complain of is therefore still shown, and its
// result is reported at the end.
bool TeacherWindow::openClass(const QString& folder) {
    const StepResult result = session_.openClass(folder, classPage_->choice());
    const ClassFolder* opened = session_.classFolder();
    if (!opened) {
        report(result);
        return false;
    }
    // The test page gets a result built here, carrying just the test's file name. The outcome of
    // opening the class itself is left for report below.
    testPage_->showTest({true, QFileInfo(opened->testPath()).fileName(), {}, {}}, session_.test(),
                        session_.count());
    QStringList texts;
    // Questions are numbered from 1, while the list starts at 0: the text of question q lands at
    // index q - 1. simplified() turns line breaks and runs of blanks into single spaces, so a text
    // of several lines fits on one.
    for (int q = 1; q <= session_.count(); ++q)
        texts << session_.test()->TestQuestions(q).question.text().simplified();
    classPage_->setQuestionTexts(texts);
    classPage_->showRoster(session_.rosterPath());
    showClass();
    pages_->setCurrentIndex(1);
    setWindowTitle(tr("%1 (class) - Brevox Teacher").arg(opened->title()));
    updateActions();
    // The share handOut remembered for this class, or an empty string when there is none. The
    // isDir test keeps a share that is not connected today from raising watchShare's error box.
    // What watchShare returns is ignored, since the class is open with or without its share.
    const QString share = QSettings().value(shareKey(opened->path())).toString();
    if (!share.isEmpty() && QFileInfo(share).isDir()) watchShare(share);
    return report(result);
}

void TeacherWindow::chooseNewClass() {
    if (!session_.hasTest()) {
        showError(tr("Open the test first: a class is made for it."));
        return;
    }
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("New Class: an empty folder"), QFileInfo(session_.testPath()).absolutePath());
    if (!folder.isEmpty()) newClass(folder);
}

// Makes the folder, then goes through openClass, so a new class reaches the screen by the same
// path as an old one. Without a test it returns false silently; chooseNewClass has already told
// the user by then. The roster path may be empty.
bool TeacherWindow::newClass(const QString& folder) {
    if (!session_.hasTest()) return false;
    QString error;
    const std::optional<ClassFolder> made =
        ClassFolder::create(folder, session_.testPath(), session_.rosterPath(), &error);
    if (!made) {
        showError(error);
        return false;
    }
    return openClass(made->path());
}

void TeacherWindow::chooseHandOut() {
    if (!session_.classFolder()) {
        showError(tr("Open a class first: the hand-ins are collected into it."));
        return;
    }
    // The dialog lives on the stack and exec() does not return until it is closed. That is why the
    // browse handler may capture locals by reference, and why the fields can still be read after
    // exec().
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Hand Out on Screen"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* key = new QLabel(tr("The test file holds its answer key, as the test format does: a "
                              "student who opens it in a text editor can read it."),
                           &dialog);
    key->setWordWrap(true);
    // Made without a parent; addLayout below hands it to the dialog's layout, which then owns it.
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("&Share folder:"), &dialog);
    auto* path = new QLineEdit(&dialog);
    label->setBuddy(path);
    auto* browse = new QPushButton(tr("&Browse..."), &dialog);
    row->addWidget(label);
    row->addWidget(path, 1);
    row->addWidget(browse);
    auto* pick = new QCheckBox(tr("Students &pick their names from the roster"), &dialog);
    // Without a roster there are no names to pick, so the box is both disabled and unticked, and
    // handOut is given false.
    pick->setEnabled(!session_.roster().isEmpty());
    pick->setChecked(!session_.roster().isEmpty());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(key);
    layout->addLayout(row);
    layout->addWidget(pick);
    layout->addWidget(buttons);
    dialog.resize(520, dialog.sizeHint().height());
    connect(browse, &QPushButton::clicked, &dialog, [&] {
        const QString chosen = QFileDialog::getExistingDirectory(&dialog, tr("Share folder"));
        if (!chosen.isEmpty()) path->setText(chosen);
    });
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK with an empty path ends as Cancel does: nothing is written.
    if (dialog.exec() == QDialog::Accepted && !path->text().isEmpty())
        handOut(path->text(), pick->isChecked());
}

// Writes the hand-out folder, remembers it for this class and starts watching it, in that order. A
// failed write returns before the last two, so the share remembered earlier stays as it was. Needs
// an open class, and returns false without a message when there is none.
bool TeacherWindow::handOut(const QString& share, bool showRoster) {
    const ClassFolder* c = session_.classFolder();
    if (!c) return false;
    HandoutRequest request;
    request.testPath = c->testPath();
    if (showRoster) {
        // Just the ID and name of a student go into the request. With an empty roster the names
        // stay switched off even if the caller asked for them.
        for (const Student& s : session_.roster()) request.roster.append({s.id, s.name});
        request.showRoster = !request.roster.isEmpty();
    }
    const HandoutWriteResult written = writeHandoutFolder(share, request);
    if (!written.folder) {
        showError(written.error);
        return false;
    }
    // The path stored is the one the writer reports, not the argument, so that openClass later
    // looks where the folder really is.
    QSettings().setValue(shareKey(c->path()), written.folder->path);
    // The hand-out counts as done once it is written: the result of watching is not looked at, and
    // true is returned below either way.
    watchShare(written.folder->path);
    statusBar()->showMessage(
        tr("Handed out to %1. Make %2 write-only for students, then open "
           "the test from the share on each computer.")
            .arg(native(written.folder->path), native(written.folder->dropPath())));
    return true;
}

// Moves the watch to another share. The folder is read first, so when it cannot be read the share
// watched until now stays in force, with its timer and list untouched.
bool TeacherWindow::watchShare(const QString& share) {
    QString error;
    const std::optional<HandoutFolder> folder = readHandoutFolder(share, &error);
    if (!folder) {
        showError(error);
        return false;
    }
    // The test for an empty list is there because removePaths prints a warning when it is given no
    // paths, as on the first call.
    if (!dropWatcher_->directories().isEmpty())
        dropWatcher_->removePaths(dropWatcher_->directories());
    // Must be set before refreshHandIns is called below, which returns at once while share_ is
    // empty.
    share_ = folder->path;
    dropWatcher_->addPath(folder->dropPath());
    // On a timer already running, start() begins the interval anew, so a second share needs no
    // stop first.
    dropPoll_->start();
    handInDock_->show();
    refreshHandIns();
    return true;
}

// Runs on a notice from the watcher, on each tick of the timer and at the end of watchShare. It
// reads the share afresh each time, and puts errors into the list instead of a message box, which
// would otherwise come back every five seconds while a share is away.
void TeacherWindow::refreshHandIns() {
    if (share_.isEmpty()) return;
    QString error;
    const std::optional<HandoutFolder> folder = readHandoutFolder(share_, &error);
    QStringList lines;
    QString fingerprint;
    // The class's own test file decides which attempts belong. With no class open, or a test file
    // that cannot be read, the fingerprint stays empty and the one recorded in the hand-out folder
    // is used further down.
    if (const ClassFolder* c = session_.classFolder()) {
        QFile test(c->testPath());
        if (test.open(QIODevice::ReadOnly)) fingerprint = testFingerprint(test.readAll());
    }
    if (!folder) {
        lines << tr("The share cannot be read: %1").arg(error);
    } else {
        const CollectResult collected = collectAttempts(
            folder->dropPath(), fingerprint.isEmpty() ? folder->info.fingerprint : fingerprint);
        if (!collected.error.isEmpty()) lines << collected.error;
        for (const CollectedAttempt& a : collected.attempts) {
            // The three values go into one arg() call, which fills the places in a single pass: a
            // name that itself contains "%3" is left as typed. The time is shown in this
            // computer's zone, so 07:41 UTC reads 09:41 where clocks are two hours ahead.
            lines << tr("%1  %2, finished %3")
                         .arg(a.attempt.studentId, a.attempt.name,
                              a.attempt.finished.toLocalTime().toString(QStringLiteral("HH:mm")));
        }
        for (const CollectNote& note : collected.notes)
            lines << tr("To look at: %1").arg(note.text);
        // The watch ends when the folder is removed and made again.
        if (!dropWatcher_->directories().contains(folder->dropPath()))
            dropWatcher_->addPath(folder->dropPath());
        // Counts attempts, not lines: three attempts and one note make four lines but a title with
        // 3.
        handInDock_->setWindowTitle(
            tr("Handed in: %1").arg(plural(int(collected.attempts.size()), "attempt", "attempts")));
    }
    // When nothing has changed the list is left alone, so the repeated polling does not take away
    // the teacher's selection or scroll position.
    if (lines == handInLines()) return;
    handInList_->clear();
    handInList_->addItems(lines);
}

// Reads the lines back from the widget, which is their sole store; refreshHandIns compares against
// them. Empty until buildClassActions has made the list.
QStringList TeacherWindow::handInLines() const {
    QStringList lines;
    if (!handInList_) return lines;
    for (int i = 0; i < handInList_->count(); ++i) lines << handInList_->item(i)->text();
    return lines;
}

// Reads the share again instead of using the list on screen, so an attempt that arrived since the
// last refresh is included. Unlike refreshHandIns it stops at an error and shows it in a box,
// because here the teacher asked for the step.
bool TeacherWindow::collectHandIns() {
    const ClassFolder* c = session_.classFolder();
    if (!c || share_.isEmpty()) return false;
    QString error;
    const std::optional<HandoutFolder> folder = readHandoutFolder(share_, &error);
    if (!folder) {
        showError(error);
        return false;
    }
    QFile test(c->testPath());
    const QString fingerprint =
        test.open(QIODevice::ReadOnly) ? testFingerprint(test.readAll()) : QString();
    const CollectResult collected = collectAttempts(folder->dropPath(), fingerprint);
    if (!collected.error.isEmpty()) {
        showError(collected.error);
        return false;
    }
    // One batch per share, brought up to date: no attempt is ever dropped.
    StepResult result = session_.addBatch(BatchKind::Collected, collected.rows(), folder->path,
                                          QStringLiteral("share:") + folder->info.classId, true,
                                          classPage_->choice());
    // The notes are files that did not simply become attempts; they are mentioned on success
    // alone, so that a failure keeps its own message.
    if (result.ok && !collected.notes.isEmpty())
        result.status += tr(" %1 to look at in the hand-in list.")
                             .arg(plural(int(collected.notes.size()), "file", "files"));
    return showGraded(result);
}
