// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "model/TestProgram.h"
#include "platform/Platform.h"
#include "taking/HandInController.h"
#include "taking/TestTaking.h"

class frmStudent;
class frmInstructor;
class frmDisplayGrade;
class Form1;

// Loads and unloads the program's windows. Loading creates a window afresh with
// its design-time controls and runs its load handler, which shows it; unloading
// destroys it. Shared data and the test-taking counters live here, beyond any
// window. When the last window goes, the program ends.
//
// The windows know nothing of this class: each says with a signal what the user
// asked for (edit a test, take a test, show the results, the about window, end
// the program), and the connections made here carry it out.
class Forms : public QObject {
    Q_OBJECT
public:
    Forms(TestProgram& data, Platform& platform);
    ~Forms() override;

    TestProgram& data() { return data_; }
    Platform& platform() { return platform_; }
    TestTaking& taking() { return taking_; }
    // The hand-in of a test taken from a hand-out folder; idle for any other test.
    HandInController& handIn() { return handIn_; }

    frmStudent* loadStudent();
    void unloadStudent();
    frmInstructor* loadInstructor();
    void unloadInstructor();
    // Opens the results window for the latest grading; an open one is replaced.
    frmDisplayGrade* loadResults();
    // Makes the about window visible, loading it first when it is not loaded.
    Form1* showAbout();

    // The loaded windows; null when not loaded.
    frmStudent* student() const;
    frmInstructor* instructor() const;
    frmDisplayGrade* results() const;
    Form1* about() const;

    // Ends the program at once: every window goes without further questions.
    void endProgram();
    bool ended() const { return ended_; }

    // Test > Edit a Test: the authoring window is loaded first, then the
    // test-taking window unloaded, so one of the two is always loaded.
    void editTest();
    // Test > Take a Test: the reverse of editTest.
    void takeTest();

private:
    void track(QWidget* window);
    frmDisplayGrade* newResults();
    void unload(QWidget* window);
    void windowGone();

    TestProgram& data_;
    Platform& platform_;
    TestTaking taking_;
    HandInController handIn_;
    QPointer<QWidget> student_;
    QPointer<QWidget> instructor_;
    QPointer<QWidget> results_;
    QPointer<QWidget> about_;
    int liveWindows_ = 0;
    bool ended_ = false;
    bool destroying_ = false;
};
