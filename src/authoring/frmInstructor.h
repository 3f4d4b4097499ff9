// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "authoring/TestAuthoring.h"
#include "platform/FormWindow.h"
#include "platform/Platform.h"

class QAction;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The authoring window: the question template above, the questions of the test
// below, the file commands in the File menu. Switching windows, the about window
// and the end of the program it asks for with signals; whoever owns the windows
// does them.
class frmInstructor : public FormWindow {
    Q_OBJECT
  public:
    frmInstructor(TestProgram& data, Platform& platform);

    // The load handler: shows the window with nothing named and nothing changed.
    void Form_Load();

    // The window's data side, for those that look on (tests, screenshots).
    const TestAuthoring& authoring() const { return authoring_; }

    // Starts a new, empty test under a name from the save dialog, offering to save first.
    void StartNewTest();
    // Writes the test and its companion file; tells a failure. True when written.
    bool SaveCurrentTest();

    QGroupBox* Frame3 = nullptr;
    QPlainTextEdit* txtQuestTemplate = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optMultiple = nullptr;
    QRadioButton* optTrueFalse = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* opt1template = nullptr;
    QRadioButton* opt2Template = nullptr;
    QRadioButton* opt3Template = nullptr;
    QRadioButton* opt4Template = nullptr;
    QLineEdit* txtOption1 = nullptr;
    QLineEdit* txtOption2 = nullptr;
    QLineEdit* txtOption3 = nullptr;
    QLineEdit* txtOption4 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QPushButton* cmdClearTemplate = nullptr;
    QPushButton* cmdAddToTest = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLabel* lblCurTest = nullptr;
    QListWidget* lisTestQuests = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdReviewQuestion = nullptr;
    QPushButton* cmdRemoveTestQuest = nullptr;
    QPushButton* cmdSaveTest = nullptr;
    QFrame* Line1 = nullptr;
    CommonDialog dlgFile;

    QMenu* mnuTest = nullptr;
    QAction* mnuCreate = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuHyphen2 = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuHyphen3 = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* test = nullptr;
    QAction* take = nullptr;
    QMenu* about = nullptr;
    QAction* brevoxtech = nullptr;

  signals:
    // Test > Take a Test, unsaved changes settled: the test-taking window is to replace this one.
    void takeTestRequested();
    // About > BrevoxTech: the about window is to be made visible.
    void aboutRequested();
    // File > Exit, unsaved changes settled: the program is to end at once.
    void endProgramRequested();

  protected:
    // The close box: with unsaved changes, asks first; Cancel or a failed save keeps the window.
    void closeEvent(QCloseEvent* event) override;

  private:
    void createMenus();
    void createControls();
    void setFocusOrder();

    void optMultiple_Click();
    void optTrueFalse_Click();
    void cmdClearTemplate_Click();
    void cmdAddToTest_Click();
    void cmdReviewQuestion_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdRemoveTestQuest_Click();
    void mnuCreate_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuExit_Click();
    void take_Click();
    void brevoxtech_Click();

    // Moving values between the controls and the data side.
    QuestionTemplate readTemplate() const;
    void showTemplate(const QuestionTemplate& t);
    // Makes Tab enter the answer buttons at the selected one that is on, else at answer 1.
    void setAnswersTabStop();
    void readSelection();
    void showTest();

    void tell(const Notice& notice);
    // The question about unsaved changes, when the test has changed: true to go on.
    bool offerToSave(SavePrompt which);

    Platform& platform_;
    TestAuthoring authoring_;
    QButtonGroup* typeGroup_ = nullptr;
    QButtonGroup* answerGroup_ = nullptr;
};
