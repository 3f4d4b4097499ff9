// SPDX-License-Identifier: GPL-3.0-or-later
#include "taking/frmStudent.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "taking/TestTaking.h"

namespace {

const QString kFamilySans = QStringLiteral("MS Sans Serif");
const QString kFamilySerif = QStringLiteral("Times New Roman");
const QString kFamilyArial = QStringLiteral("Arial");

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QFont& font,
                  Qt::Alignment alignment) {
    auto* label = new QLabel(caption, parent);
    nameControl(label, name, caption);
    // Captions come from the program or from a test file and its path, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    // Labels put their text at the top and wrap it at word boundaries.
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    nameControl(button, name, caption);
    return button;
}

QAction* makeAction(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

}  // namespace

frmStudent::frmStudent(TestTaking& taking, Platform& platform)
    : FormWindow(QStringLiteral("Test"), 10350, 7920, FormBorder::FixedSingle, true),
      dlgFile(platform),
      platform_(platform),
      taking_(taking) {
    setObjectName(QStringLiteral("frmStudent"));
    createMenus();
    createControls();
}

void frmStudent::createMenus() {
    mnuTest = menuBar()->addMenu(QStringLiteral("File"));
    mnuTest->setObjectName(QStringLiteral("mnuTest"));
    mnuOpen = makeAction(mnuTest, QStringLiteral("mnuOpen"), QStringLiteral("Open"));
    mnuHyphen1 = mnuTest->addSeparator();
    mnuHyphen1->setObjectName(QStringLiteral("mnuHyphen1"));
    mnuExit = makeAction(mnuTest, QStringLiteral("mnuExit"), QStringLiteral("Exit"));

    test = menuBar()->addMenu(QStringLiteral("Test"));
    test->setObjectName(QStringLiteral("test"));
    edit = makeAction(test, QStringLiteral("edit"), QStringLiteral("Edit a Test"));

    connect(mnuOpen, &QAction::triggered, this, &frmStudent::mnuOpen_Click);
    connect(mnuExit, &QAction::triggered, this, &frmStudent::mnuExit_Click);
    connect(edit, &QAction::triggered, this, &frmStudent::edit_Click);
}

void frmStudent::createControls() {
    QWidget* area = client();

    // Created in back-to-front order: what lies within Frame1's area is in front of it.
    lblTestName = makeLabel(area, QStringLiteral("lblTestName"), QString(),
                            formFont(kFamilySerif, 9), Qt::AlignHCenter);
    lblTestName->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblTestName->setLineWidth(1);
    lblTestName->setForegroundRole(QPalette::WindowText);
    placeTwips(lblTestName, 2130, 120, 7815, 525);

    Label2 = makeLabel(area, QStringLiteral("Label2"), QStringLiteral("Question #"),
                       formFont(kFamilySans, 9.75, true), Qt::AlignHCenter);
    placeTwips(Label2, -120, 120, 1935, 255);

    lblQuestionNumber = makeLabel(area, QStringLiteral("lblQuestionNumber"), QStringLiteral("0"),
                                  formFont(kFamilySerif, 12, true), Qt::AlignHCenter);
    placeTwips(lblQuestionNumber, 1440, 120, 375, 255);

    Frame1 = makeFrame(area, QStringLiteral("Frame1"), QStringLiteral("Question"));
    Frame1->setFont(formFont(kFamilyArial, 11.25, true));
    placeTwips(Frame1, 480, 720, 9495, 3495);

    lblQuestionType =
        makeLabel(area, QStringLiteral("lblQuestionType"), QStringLiteral("Question Type:"),
                  formFont(kFamilySans, 9.75), Qt::AlignLeft);
    placeTwips(lblQuestionType, 2760, 840, 4575, 255);

    txtQuestion = new QTextEdit(area);
    nameControl(txtQuestion, QStringLiteral("txtQuestion"), QString());
    txtQuestion->setFont(formFont(kFamilySans, 18));
    txtQuestion->setReadOnly(true);
    txtQuestion->setFrameShape(QFrame::NoFrame);
    txtQuestion->setLineWrapMode(QTextEdit::WidgetWidth);
    txtQuestion->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextOption centred = txtQuestion->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    txtQuestion->document()->setDefaultTextOption(centred);
    txtQuestion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtQuestion->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text sits on the window's own face, not on a white field.
    QPalette face = txtQuestion->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Window));
    txtQuestion->setPalette(face);
    placeTwips(txtQuestion, 960, 960, 8535, 3015);
    // The label's box reaches 120 twips into the text box; keep its caption readable.
    lblQuestionType->raise();

    frmAnswers = makeFrame(area, QStringLiteral("frmAnswers"), QStringLiteral("Possible Answers"));
    frmAnswers->setFont(formFont(kFamilyArial, 11.25, true));
    placeTwips(frmAnswers, 360, 4320, 9615, 2895);
    const int optionTops[] = {360, 960, 1560, 2160};
    const QString optionNames[] = {QStringLiteral("opt1"), QStringLiteral("opt2"),
                                   QStringLiteral("opt3"), QStringLiteral("opt4")};
    QRadioButton** optionMembers[] = {&opt1, &opt2, &opt3, &opt4};
    for (int i = 0; i < 4; ++i) {
        // Buttons with one parent form one group: selecting one clears the others.
        auto* option = new OptionButton(frmAnswers);
        nameControl(option, optionNames[i], QString());
        option->setFont(formFont(kFamilySans, 12));
        placeTwips(option, 1080, optionTops[i], 7575, 375);
        *optionMembers[i] = option;
    }

    Command1 = makeButton(area, QStringLiteral("Command1"), QStringLiteral("Begin"));
    Command1->setEnabled(false);
    placeTwips(Command1, 1800, 7320, 1455, 495);
    cmdNextQuestion =
        makeButton(area, QStringLiteral("cmdNextQuestion"), QStringLiteral("Next Question"));
    placeTwips(cmdNextQuestion, 4440, 7320, 1575, 495);
    cmdFinished = makeButton(area, QStringLiteral("cmdFinished"), QStringLiteral("Finished"));
    placeTwips(cmdFinished, 7200, 7320, 1335, 495);

    connect(Command1, &QPushButton::clicked, this, &frmStudent::Command1_Click);
    connect(cmdNextQuestion, &QPushButton::clicked, this, &frmStudent::cmdNextQuestion_Click);
    connect(cmdFinished, &QPushButton::clicked, this, &frmStudent::cmdFinished_Click);
}

void frmStudent::setCaption(QLabel* label, const QString& caption) {
    label->setText(caption);
    label->setAccessibleName(caption);
}

void frmStudent::setCaption(QRadioButton* option, const QString& caption) {
    // An option text from the file is shown as it is: a button would take a
    // single "&" for the mark of a shortcut key and hide it.
    QString shown = caption;
    option->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
    option->setAccessibleName(caption);
}

void frmStudent::Form_Load() {
    cmdNextQuestion->setEnabled(false);
    cmdFinished->setEnabled(false);
    Command1->setEnabled(false);
    show();
}

void frmStudent::mnuOpen_Click() {
    // Begin comes on before the dialog, so a cancelled or failed Open still leaves
    // the test in memory (if any) ready to be taken again.
    Command1->setEnabled(true);

    dlgFile.CancelError = true;
    dlgFile.Flags = 2;
    dlgFile.Filter = QStringLiteral("Test Files| *.tst");
    dlgFile.DialogTitle = QStringLiteral("Choose Test To Take");
    // A cancel ends the command quietly, with nothing after this point done.
    if (!dlgFile.ShowOpen()) return;
    readTestFile(dlgFile.FileName);
}

void frmStudent::openTest(const QString& path) {
    Command1->setEnabled(true);
    readTestFile(path);
}

void frmStudent::readTestFile(const QString& path) {
    taking_.prepareLoad(path);
    setCaption(lblTestName, taking_.data().CurrentTestPath);
    // A file that cannot be opened or ends inside a record ends the command
    // quietly too: what was read stays, and the count says how far it got.
    taking_.readTest();
    emit testOpened();
}

void frmStudent::Command1_Click() {
    if (beforeBegin && !beforeBegin()) return;
    cmdNextQuestion->setEnabled(true);
    cmdFinished->setEnabled(false);
    taking_.begin();
    mnuOpen->setEnabled(false);
    mnuExit->setEnabled(false);
    Command1->setEnabled(false);
    ShowQuestion();
}

void frmStudent::ShowQuestion() {
    const QuestionView view = taking_.view();
    setCaption(lblQuestionNumber, view.number);
    const auto buttons = options();
    for (int i = 0; i < 4; ++i) setCaption(buttons[i], view.options[i]);
    txtQuestion->setPlainText(view.question);
    txtQuestion->setAccessibleName(view.question);
    if (view.onlyQuestion) {
        cmdNextQuestion->setEnabled(false);
        cmdFinished->setEnabled(true);
    }
    // Greying keeps the captions and any selection: the buttons stay where they are.
    opt3->setEnabled(!view.trueFalse);
    opt4->setEnabled(!view.trueFalse);
    setCaption(lblQuestionType,
               view.trueFalse ? QStringLiteral("True/False") : QStringLiteral("Multiple Choice"));
    setOptionsTabStop();
}

void frmStudent::setOptionsTabStop() {
    // Tab enters a group of option buttons at one button only, the one last chosen
    // or focused. When that is option 3 or 4 and a true/false question greys it,
    // the group cannot be reached from the keyboard at all. opt1 is never greyed.
    QRadioButton* stop = opt1;
    for (QRadioButton* button : options()) {
        if (button->isChecked() && button->isEnabled()) stop = button;
    }
    for (QRadioButton* button : options()) {
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool frmStudent::RecordAnswer() {
    int selected = 0;
    const auto buttons = options();
    for (int i = 0; i < 4 && selected == 0; ++i) {
        if (buttons[i]->isChecked()) selected = i + 1;
    }
    if (selected == 0) {
        platform_.messageBox(QStringLiteral("You must select an answer!"),
                             QStringLiteral("Try Again!"), MessageButtons::OK);
        return false;
    }
    taking_.record(selected);
    return true;
}

void frmStudent::selectOption(int option) {
    if (option >= 1 && option <= 4) {
        options()[option - 1]->setChecked(true);
        return;
    }
    // The group never lets its last selected button go by itself.
    for (QRadioButton* button : options()) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

void frmStudent::cmdNextQuestion_Click() {
    if (!RecordAnswer()) return;
    const Advance next = taking_.advance();
    if (next.disableNext) cmdNextQuestion->setEnabled(false);
    if (next.enableFinished) cmdFinished->setEnabled(true);
    selectOption(next.option);
    ShowQuestion();
}

void frmStudent::cmdFinished_Click() {
    if (!RecordAnswer()) return;
    GradeTest();
}

void frmStudent::GradeTest() {
    mnuOpen->setEnabled(true);
    mnuExit->setEnabled(true);
    Command1->setEnabled(false);
    cmdNextQuestion->setEnabled(false);
    cmdFinished->setEnabled(false);
    // Finished is never on without a test of 1 to 100 questions, so this always grades.
    if (!taking_.grade()) return;
    emit resultsRequested();
}

void frmStudent::mnuExit_Click() { emit endProgramRequested(); }

void frmStudent::edit_Click() { emit editTestRequested(); }
