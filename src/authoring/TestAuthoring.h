// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "model/TestProgram.h"
#include "testfile/TestFile.h"

class CommonDialog;

// A modal box the authoring window shows: a message with OK, or a question with
// Yes, No and Cancel. The core only says what to show; the window shows it.
struct Notice {
    QString text;
    QString title;
};

// The question template of the authoring window as plain values.
struct QuestionTemplate {
    enum class Type { None, MultipleChoice, TrueFalse };

    QString question;                // as the text box holds it, LF line breaks
    std::array<QString, 4> options;  // option texts 1 to 4
    Type type = Type::None;
    int answer = 0;                // the selected answer button, 1 to 4; 0 for none
    bool answers34Enabled = true;  // answer buttons 3 and 4 go on and off together
};

// The steps of the two type buttons and of Clear.
void MultipleChoice(QuestionTemplate& t);
void TrueFalse(QuestionTemplate& t);
void ClearTemplate(QuestionTemplate& t);

// The record that Add stores for a complete template. Every text goes through
// the storable-text gate, so that the file reads back as written and every line
// break, in the question and in the options alike, is CR LF.
QuestionRecord recordFromTemplate(const QuestionTemplate& t);

// Edit Question's steps on the template: record texts at full width, the answer
// button it names, then the type. A true/false record on a template that is
// already true/false keeps the option texts just loaded from the record.
void loadTemplate(QuestionTemplate& t, const QuestionRecord& record);

// Which command asks about unsaved changes: New, Open, Exit, Test > Take a Test,
// and closing the window with its close box.
enum class SavePrompt { NewTest, OpenTest, ExitProgram, TakeTest, CloseWindow };
// Which command shows the file dialog.
enum class DialogUse { NewTest, OpenTest, SaveAs };

// The data side of the authoring window: the list of the test beside the
// shared store (entry k shows record k + 1), the selection, TestChanged, the
// named-test state and the caption of the current-test label. It lives as long
// as the window; the window copies the list's selection in before a command and
// shows the state after it.
class TestAuthoring {
  public:
    explicit TestAuthoring(TestProgram& data) : data_(data) {}

    TestProgram& data() { return data_; }
    const TestProgram& data() const { return data_; }

    // The entries of lisTestQuests, as the list shows them.
    const QStringList& entries() const { return entries_; }
    // The selected entry, counted from 0; -1 when none is selected.
    int selected = -1;
    // The test in the list differs from what was last saved, opened or started.
    bool TestChanged = false;
    // StartNewTest got a name or Open opened a file during this opening of the
    // window: Save, Save As and the five list buttons are on from then on.
    bool testNamed() const { return named_; }
    // The caption of lblCurTest.
    const QString& currentTestCaption() const { return caption_; }

    // Every opening starts with nothing named. A path left by the test-taking
    // window would otherwise be overwritten by the empty list here.
    void Form_Load();

    // ---- Template and Add ---------------------------------------------------

    // Why Add refuses the template, if it does: the store is full or a field is blank.
    std::optional<Notice> refuseAdd(const QuestionTemplate& t) const;
    // Add asks for a file name first when no test is named.
    bool needsTestName() const { return data_.CurrentTestPath.isEmpty(); }
    // After that question, the label names whatever test is current, possibly none.
    void showCurrentTest();
    // Appends the question as typed to the list and stores its record.
    void addQuestion(const QuestionTemplate& t);
    // Copies the selected question into the template.
    std::optional<Notice> EditQuestion(QuestionTemplate& t) const;

    // ---- The list -----------------------------------------------------------

    std::optional<Notice> Up();
    std::optional<Notice> Down();
    std::optional<Notice> RemoveQuestion();

    // ---- File commands ------------------------------------------------------

    static Notice savePrompt(SavePrompt which);
    // Sets the dialog's properties for the command; the window then shows it.
    static void prepareDialog(CommonDialog& dlgFile, DialogUse use);

    // Writes the test (possibly without questions) and its companion file to
    // CurrentTestPath. On failure returns the warning to show; TestChanged stays.
    std::optional<Notice> SaveCurrentTest();
    // New with a chosen name: an existing file of that name is deleted at once,
    // then the empty test is named after it. False when the old file stays.
    bool StartNewTest(const QString& chosen);
    // Reads the chosen file into the list and the store. Nothing changes when it
    // cannot be opened; a read that stops early keeps what it read and TestChanged.
    ReadResult OpenTest(const QString& chosen);
    // What to tell after an Open whose file ends inside a question: how many
    // questions were read. Nothing for any other outcome.
    std::optional<Notice> cutShortNotice(const ReadResult& read) const;
    // Save and "Save Test" write only a changed test that has questions.
    bool wantsSave() const { return !entries_.isEmpty() && TestChanged; }
    // Save As: deletes an existing file of the chosen name, then saves under it.
    // The label keeps the former name.
    std::optional<Notice> SaveAs(const QString& chosen);

  private:
    bool hasSelection() const { return selected >= 0 && selected < entries_.size(); }
    void swapRecords(int first, int second);
    void rebuildList();
    void nameTest(const QString& path);

    TestProgram& data_;
    QStringList entries_;
    bool named_ = false;
    QString caption_ = QStringLiteral("Current Test:");
};
