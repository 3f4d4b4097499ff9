// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>

#include "platform/FormWindow.h"
#include "platform/Platform.h"

class TestTaking;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTextEdit;

// The test-taking window, where the program starts. It moves values between its
// controls and TestTaking; the counters and the test live outside it. What it
// cannot do itself (switch windows, show results, end the program) it asks for
// with a signal; whoever owns the windows does it.
class frmStudent : public FormWindow {
    Q_OBJECT
  public:
    frmStudent(TestTaking& taking, Platform& platform);

    // The load handler: sets the starting state and shows the window.
    void Form_Load();
    // File > Open without its dialog: the test given on the command line (a
    // double-click on a test in a file manager) is read as if chosen there.
    void openTest(const QString& path);

    // Puts question CurrentQuestion on screen.
    void ShowQuestion();
    // Stores the selected option's letter for CurrentQuestion; with none selected,
    // tells the student and returns false having changed nothing.
    bool RecordAnswer();
    // Grades the test and asks for the results window beside this one.
    void GradeTest();

    // Controls, named as the program's other parts and its tests know them.
    QLabel* lblTestName = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblQuestionNumber = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* lblQuestionType = nullptr;
    QTextEdit* txtQuestion = nullptr;
    QGroupBox* frmAnswers = nullptr;
    QRadioButton* opt1 = nullptr;
    QRadioButton* opt2 = nullptr;
    QRadioButton* opt3 = nullptr;
    QRadioButton* opt4 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdNextQuestion = nullptr;
    QPushButton* cmdFinished = nullptr;
    CommonDialog dlgFile;

    QMenu* mnuTest = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuHyphen1 = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* test = nullptr;
    QAction* edit = nullptr;

    // Asked first when Begin is clicked; false leaves the window as it was.
    // Unset, Begin goes on as always (a class taking the test on screen sets it).
    std::function<bool()> beforeBegin;

  signals:
    // Test > Edit a Test: the authoring window is to replace this one.
    void editTestRequested();
    // A test was graded: its results are to be shown now, before GradeTest returns.
    void resultsRequested();
    // File > Exit: the program is to end at once.
    void endProgramRequested();
    // A test file was read (File > Open or the command line), whatever came of it.
    void testOpened();

  private:
    void mnuOpen_Click();
    void readTestFile(const QString& path);
    void Command1_Click();
    void cmdNextQuestion_Click();
    void cmdFinished_Click();
    void mnuExit_Click();
    void edit_Click();

    void createControls();
    void createMenus();
    std::array<QRadioButton*, 4> options() const { return {opt1, opt2, opt3, opt4}; }
    // Selects option 1..4 (the group clears the others), or clears all four for 0.
    void selectOption(int option);
    // Makes Tab enter the options at the selected one that is on, else at opt1.
    void setOptionsTabStop();
    static void setCaption(QLabel* label, const QString& caption);
    static void setCaption(QRadioButton* option, const QString& caption);

    Platform& platform_;
    TestTaking& taking_;
};
