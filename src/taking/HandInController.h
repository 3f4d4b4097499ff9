// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "handout/HandIn.h"
#include "handout/HandoutFolder.h"

class frmStudent;
class Platform;
class TestTaking;
class QWidget;

// A class taking the test on screen, from outside the test-taking window: when
// the test opened lies in a hand-out folder, it asks who the student is before
// Begin (and shows it in the window's title), and hands the attempt in once
// the test is graded and its results are on screen. A test anywhere else sees
// none of it: no dialog, no title, no message.
//
// It outlives the window, as the test in memory does: a test taken again after
// Edit a Test and back is still the hand-out's.
class HandInController : public QObject {
    Q_OBJECT
  public:
    HandInController(TestTaking& taking, Platform& platform, QObject* parent = nullptr);

    // Hooks into a newly loaded test-taking window. Connect after the window's
    // results are connected, so that handing in follows the results window.
    void attach(frmStudent* window);

    // Who takes the test; the real dialog unless a test puts another here.
    using AskStudent = std::function<std::optional<HandoutStudent>(
        QWidget* parent, const QString& classTitle, const QList<HandoutStudent>& roster)>;
    AskStudent ask;

    // Where attempts wait that could not be handed in: the user's data folder.
    QString waitingRoot;

    const std::optional<HandoutFolder>& folder() const { return folder_; }
    const std::optional<HandoutStudent>& student() const { return student_; }

    // The title of the test-taking window with a student: "Test - NAME (ID)".
    static QString titleFor(const HandoutStudent& student);

  private:
    void testOpened();
    bool beforeBegin();
    void graded();
    // Hands in, or keeps, and says which; offers to try again until the
    // student declines.
    void deliver(const Attempt& attempt);

    TestTaking& taking_;
    Platform& platform_;
    QPointer<frmStudent> window_;
    std::optional<HandoutFolder> folder_;
    QString fingerprint_;  // of the test's bytes as they were read
    std::optional<HandoutStudent> student_;
    QDateTime started_;
    // An attempt that could be neither handed in nor kept: tried again at the
    // next opening of its class's test while the program runs.
    std::optional<std::pair<HandoutFolder, Attempt>> unsent_;
};
