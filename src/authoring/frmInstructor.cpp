// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/frmInstructor.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "model/CodePage.h"

namespace {

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        bool enabled) {
    auto* button = new QPushButton(caption, parent);
    nameControl(button, name, caption);
    button->setEnabled(enabled);
    return button;
}

QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption,
                         const QString& accessibleName) {
    auto* option = new OptionButton(caption, parent);
    nameControl(option, name, accessibleName);
    // Inside a styled frame a control no longer inherits the window's font by itself.
    option->setFont(parent->font());
    return option;
}

QLineEdit* makeTextBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    nameControl(box, name, QString());
    box->setFont(parent->font());
    // A text box carries what it holds as its accessible name.
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box](const QString& text) { box->setAccessibleName(text); });
    return box;
}

QAction* makeAction(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

QAction* makeSeparator(QMenu* menu, const QString& name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

// A group whose buttons can all be deselected from code, which an exclusive
// group never allows by itself.
void deselectAll(QButtonGroup* group) {
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(false);
    group->setExclusive(true);
}

void select(QButtonGroup* group, int id) {
    if (id == 0) {
        deselectAll(group);
    } else if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
    }
}

// A list entry is one line: a line break inside a question shows as a blank.
QString entryLine(const QString& entry) {
    QString line = toWindowLineBreaks(entry);
    line.replace(QChar(u'\r'), QChar(u' '));
    line.replace(QChar(u'\n'), QChar(u' '));
    return line;
}

void setTextIfChanged(QLineEdit* box, const QString& text) {
    // Leaves the cursor where it is when nothing changes.
    if (box->text() != text) box->setText(text);
}

}  // namespace

frmInstructor::frmInstructor(TestProgram& data, Platform& platform)
    : FormWindow(QStringLiteral("Brevox Test Vorev"), 11625, 8265, FormBorder::FixedSingle, true),
      dlgFile(platform),
      platform_(platform),
      authoring_(data) {
    setObjectName(QStringLiteral("frmInstructor"));
    createMenus();
    createControls();
    setFocusOrder();
}

void frmInstructor::createMenus() {
    mnuTest = menuBar()->addMenu(QStringLiteral("File"));
    mnuTest->setObjectName(QStringLiteral("mnuTest"));
    mnuCreate = makeAction(mnuTest, QStringLiteral("mnuCreate"), QStringLiteral("New"));
    mnuOpen = makeAction(mnuTest, QStringLiteral("mnuOpen"), QStringLiteral("Open"));
    mnuHyphen2 = makeSeparator(mnuTest, QStringLiteral("mnuHyphen2"));
    mnuSave = makeAction(mnuTest, QStringLiteral("mnuSave"), QStringLiteral("Save"));
    mnuSaveAs = makeAction(mnuTest, QStringLiteral("mnuSaveAs"), QStringLiteral("Save As"));
    mnuHyphen3 = makeSeparator(mnuTest, QStringLiteral("mnuHyphen3"));
    mnuExit = makeAction(mnuTest, QStringLiteral("mnuExit"), QStringLiteral("Exit"));

    test = menuBar()->addMenu(QStringLiteral("Test"));
    test->setObjectName(QStringLiteral("test"));
    take = makeAction(test, QStringLiteral("take"), QStringLiteral("Take a Test"));

    about = menuBar()->addMenu(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("about"));
    brevoxtech = makeAction(about, QStringLiteral("brevoxtech"), QStringLiteral("BrevoxTech"));

    connect(mnuCreate, &QAction::triggered, this, &frmInstructor::mnuCreate_Click);
    connect(mnuOpen, &QAction::triggered, this, &frmInstructor::mnuOpen_Click);
    connect(mnuSave, &QAction::triggered, this, &frmInstructor::mnuSave_Click);
    connect(mnuSaveAs, &QAction::triggered, this, &frmInstructor::mnuSaveAs_Click);
    connect(mnuExit, &QAction::triggered, this, &frmInstructor::mnuExit_Click);
    connect(take, &QAction::triggered, this, &frmInstructor::take_Click);
    connect(brevoxtech, &QAction::triggered, this, &frmInstructor::brevoxtech_Click);
}

void frmInstructor::createControls() {
    QWidget* area = client();

    // Frames first: the controls that lie over a frame without being its child
    // come later and are raised, so they are drawn in front of it.
    Frame3 = makeFrame(area, QStringLiteral("Frame3"), QStringLiteral("Question"));
    placeTwips(Frame3, 120, 120, 9255, 1815);

    Frame1 = makeFrame(area, QStringLiteral("Frame1"), QStringLiteral("Question Type"));
    placeTwips(Frame1, 9600, 240, 1935, 975);
    optMultiple = makeOption(Frame1, QStringLiteral("optMultiple"),
                             QStringLiteral("Multiple Choice"), QStringLiteral("Multiple Choice"));
    placeTwips(optMultiple, 240, 240, 1455, 255);
    optTrueFalse = makeOption(Frame1, QStringLiteral("optTrueFalse"), QStringLiteral("True/False"),
                              QStringLiteral("True/False"));
    placeTwips(optTrueFalse, 240, 600, 1215, 255);

    Frame2 = makeFrame(area, QStringLiteral("Frame2"), QStringLiteral("Possible Answers"));
    placeTwips(Frame2, 120, 2040, 9255, 2655);
    // The answer buttons show only their mark; the accessible name says which option each marks.
    opt1template =
        makeOption(Frame2, QStringLiteral("opt1template"), QString(), QStringLiteral("Answer 1"));
    placeTwips(opt1template, 240, 360, 255, 255);
    opt2Template =
        makeOption(Frame2, QStringLiteral("opt2Template"), QString(), QStringLiteral("Answer 2"));
    placeTwips(opt2Template, 240, 920, 255, 255);
    opt3Template =
        makeOption(Frame2, QStringLiteral("opt3Template"), QString(), QStringLiteral("Answer 3"));
    placeTwips(opt3Template, 240, 1480, 255, 255);
    opt4Template =
        makeOption(Frame2, QStringLiteral("opt4Template"), QString(), QStringLiteral("Answer 4"));
    placeTwips(opt4Template, 240, 2080, 255, 255);
    txtOption1 = makeTextBox(Frame2, QStringLiteral("txtOption1"));
    placeTwips(txtOption1, 600, 240, 8535, 345);

    Frame4 = makeFrame(area, QStringLiteral("Frame4"), QString());
    placeTwips(Frame4, 9600, 2400, 1935, 2055);

    Frame5 = makeFrame(area, QStringLiteral("Frame5"), QString());
    placeTwips(Frame5, 120, 4920, 11415, 3255);
    lblCurTest = new QLabel(QStringLiteral("Current Test:"), Frame5);
    // It shows a path, which may hold anything, "<b>" too: never read it as markup.
    lblCurTest->setTextFormat(Qt::PlainText);
    nameControl(lblCurTest, QStringLiteral("lblCurTest"), QStringLiteral("Current Test:"));
    lblCurTest->setFont(formFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    lblCurTest->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblCurTest->setWordWrap(true);
    placeTwips(lblCurTest, 120, 120, 11175, 495);

    // The groups: selecting a button clears the others of its own group only.
    typeGroup_ = new QButtonGroup(this);
    typeGroup_->addButton(optMultiple, 1);
    typeGroup_->addButton(optTrueFalse, 2);
    answerGroup_ = new QButtonGroup(this);
    answerGroup_->addButton(opt1template, 1);
    answerGroup_->addButton(opt2Template, 2);
    answerGroup_->addButton(opt3Template, 3);
    answerGroup_->addButton(opt4Template, 4);

    txtQuestTemplate = new QPlainTextEdit(area);
    nameControl(txtQuestTemplate, QStringLiteral("txtQuestTemplate"), QString());
    txtQuestTemplate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtQuestTemplate->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtQuestTemplate->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control, as in every other text box of the window.
    txtQuestTemplate->setTabChangesFocus(true);
    connect(txtQuestTemplate, &QPlainTextEdit::textChanged, this,
            [this] { txtQuestTemplate->setAccessibleName(txtQuestTemplate->toPlainText()); });
    placeTwips(txtQuestTemplate, 240, 360, 9015, 1455);

    txtOption2 = makeTextBox(area, QStringLiteral("txtOption2"));
    placeTwips(txtOption2, 720, 2880, 8535, 345);
    txtOption3 = makeTextBox(area, QStringLiteral("txtOption3"));
    placeTwips(txtOption3, 720, 3480, 8535, 345);
    txtOption4 = makeTextBox(area, QStringLiteral("txtOption4"));
    placeTwips(txtOption4, 720, 4080, 8535, 345);

    cmdClearTemplate =
        makeButton(area, QStringLiteral("cmdClearTemplate"), QStringLiteral("Clear"), true);
    placeTwips(cmdClearTemplate, 9720, 2880, 1695, 375);
    cmdAddToTest = makeButton(area, QStringLiteral("cmdAddToTest"),
                              QStringLiteral("Add Question To  Test"), true);
    placeTwips(cmdAddToTest, 9720, 3600, 1695, 495);

    lisTestQuests = new QListWidget(area);
    nameControl(lisTestQuests, QStringLiteral("lisTestQuests"), QString());
    lisTestQuests->setSelectionMode(QAbstractItemView::SingleSelection);
    lisTestQuests->setSortingEnabled(false);
    placeTwips(lisTestQuests, 720, 5640, 8655, 2400);

    // The arrows stand in for the triangles of a symbol font that is not installed.
    cmdUp = makeButton(area, QStringLiteral("cmdUp"), QString(QChar(0x25B2)), false);
    cmdUp->setAccessibleName(QStringLiteral("Up"));
    cmdUp->setFont(formFont(QStringLiteral("Wingdings 3"), 9.75, true));
    placeTwips(cmdUp, 240, 6120, 375, 375);
    cmdDown = makeButton(area, QStringLiteral("cmdDown"), QString(QChar(0x25BC)), false);
    cmdDown->setAccessibleName(QStringLiteral("Down"));
    cmdDown->setFont(formFont(QStringLiteral("Wingdings 3"), 9.75, true));
    placeTwips(cmdDown, 240, 7080, 375, 375);

    cmdReviewQuestion = makeButton(area, QStringLiteral("cmdReviewQuestion"),
                                   QStringLiteral("Edit Question"), false);
    placeTwips(cmdReviewQuestion, 9720, 6000, 1695, 375);
    cmdRemoveTestQuest = makeButton(area, QStringLiteral("cmdRemoveTestQuest"),
                                    QStringLiteral("Remove Question"), false);
    placeTwips(cmdRemoveTestQuest, 9720, 6600, 1695, 375);
    cmdSaveTest =
        makeButton(area, QStringLiteral("cmdSaveTest"), QStringLiteral("Save Test"), false);
    placeTwips(cmdSaveTest, 9720, 7200, 1695, 375);

    // A rule along the top edge, under the menu bar; it runs past the right edge.
    Line1 = new QFrame(area);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(0, 0, twips(11880), 2);

    const QList<QWidget*> inFront = {
        txtQuestTemplate, txtOption2,        txtOption3,         txtOption4,
        cmdClearTemplate, cmdAddToTest,      lisTestQuests,      cmdUp,
        cmdDown,          cmdReviewQuestion, cmdRemoveTestQuest, cmdSaveTest};
    for (QWidget* front : inFront) front->raise();

    connect(optMultiple, &QRadioButton::clicked, this, &frmInstructor::optMultiple_Click);
    connect(optTrueFalse, &QRadioButton::clicked, this, &frmInstructor::optTrueFalse_Click);
    connect(cmdClearTemplate, &QPushButton::clicked, this, &frmInstructor::cmdClearTemplate_Click);
    connect(cmdAddToTest, &QPushButton::clicked, this, &frmInstructor::cmdAddToTest_Click);
    connect(cmdReviewQuestion, &QPushButton::clicked, this,
            &frmInstructor::cmdReviewQuestion_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmInstructor::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmInstructor::cmdDown_Click);
    connect(cmdRemoveTestQuest, &QPushButton::clicked, this,
            &frmInstructor::cmdRemoveTestQuest_Click);
    connect(cmdSaveTest, &QPushButton::clicked, this, &frmInstructor::mnuSave_Click);
}

void frmInstructor::setFocusOrder() {
    const QList<QWidget*> order = {
        optMultiple,   optTrueFalse,       txtQuestTemplate,  opt1template, cmdClearTemplate,
        cmdAddToTest,  txtOption1,         txtOption2,        txtOption3,   txtOption4,
        lisTestQuests, cmdRemoveTestQuest, cmdReviewQuestion, cmdUp,        cmdDown,
        cmdSaveTest,   opt3Template,       opt4Template,      opt2Template};
    for (qsizetype i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

// ---- Load, switching, about ------------------------------------------------------

void frmInstructor::Form_Load() {
    show();
    mnuSave->setEnabled(false);
    mnuSaveAs->setEnabled(false);
    authoring_.Form_Load();
}

void frmInstructor::take_Click() {
    // The list and TestChanged go with this window (the store stays), so unsaved
    // work is offered a save first, as Exit offers it.
    if (!offerToSave(SavePrompt::TakeTest)) return;
    emit takeTestRequested();
}

void frmInstructor::closeEvent(QCloseEvent* event) {
    if (!offerToSave(SavePrompt::CloseWindow)) {
        event->ignore();
        return;
    }
    FormWindow::closeEvent(event);
}

void frmInstructor::brevoxtech_Click() { emit aboutRequested(); }

// ---- Between the controls and the data side ---------------------------------------

QuestionTemplate frmInstructor::readTemplate() const {
    QuestionTemplate t;
    t.question = txtQuestTemplate->toPlainText();
    t.options = {txtOption1->text(), txtOption2->text(), txtOption3->text(), txtOption4->text()};
    if (optMultiple->isChecked()) {
        t.type = QuestionTemplate::Type::MultipleChoice;
    } else if (optTrueFalse->isChecked()) {
        t.type = QuestionTemplate::Type::TrueFalse;
    }
    t.answer = qMax(0, answerGroup_->checkedId());
    t.answers34Enabled = opt3Template->isEnabled();
    return t;
}

void frmInstructor::showTemplate(const QuestionTemplate& t) {
    if (txtQuestTemplate->toPlainText() != t.question) txtQuestTemplate->setPlainText(t.question);
    setTextIfChanged(txtOption1, t.options[0]);
    setTextIfChanged(txtOption2, t.options[1]);
    setTextIfChanged(txtOption3, t.options[2]);
    setTextIfChanged(txtOption4, t.options[3]);
    select(typeGroup_, static_cast<int>(t.type));
    select(answerGroup_, t.answer);
    opt3Template->setEnabled(t.answers34Enabled);
    opt4Template->setEnabled(t.answers34Enabled);
    setAnswersTabStop();
}

void frmInstructor::setAnswersTabStop() {
    // Tab enters a group of option buttons at one button only, the one last chosen
    // or focused. When that is answer 3 or 4 and True/False greys it, the answers
    // cannot be reached from the keyboard at all. Answer 1 is never greyed.
    QAbstractButton* stop = opt1template;
    if (QAbstractButton* chosen = answerGroup_->checkedButton(); chosen && chosen->isEnabled())
        stop = chosen;
    for (QAbstractButton* button : answerGroup_->buttons()) {
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void frmInstructor::readSelection() {
    const QList<QListWidgetItem*> chosen = lisTestQuests->selectedItems();
    authoring_.selected = chosen.isEmpty() ? -1 : lisTestQuests->row(chosen.first());
}

void frmInstructor::showTest() {
    // Entry k shows record k + 1: bring the list in step, touching only entries that differ.
    const QStringList& entries = authoring_.entries();
    int k = 0;
    for (; k < entries.size() && k < lisTestQuests->count(); ++k) {
        const QString text = entryLine(entries[k]);
        if (lisTestQuests->item(k)->text() != text) lisTestQuests->item(k)->setText(text);
    }
    while (lisTestQuests->count() > entries.size()) {
        delete lisTestQuests->takeItem(lisTestQuests->count() - 1);
    }
    for (; k < entries.size(); ++k) lisTestQuests->addItem(entryLine(entries[k]));
    // A list carries what it holds as its accessible name, one entry a line.
    QStringList lines;
    for (int row = 0; row < lisTestQuests->count(); ++row)
        lines << lisTestQuests->item(row)->text();
    lisTestQuests->setAccessibleName(lines.join(u'\n'));

    if (authoring_.selected >= 0 && authoring_.selected < lisTestQuests->count()) {
        lisTestQuests->setCurrentRow(authoring_.selected, QItemSelectionModel::ClearAndSelect);
    } else {
        lisTestQuests->clearSelection();
        lisTestQuests->setCurrentItem(nullptr);
    }

    lblCurTest->setText(authoring_.currentTestCaption());
    lblCurTest->setAccessibleName(authoring_.currentTestCaption());

    // Once a test is named these stay on until the window closes, also with an empty list.
    const bool named = authoring_.testNamed();
    mnuSave->setEnabled(named);
    mnuSaveAs->setEnabled(named);
    for (QPushButton* button :
         {cmdReviewQuestion, cmdRemoveTestQuest, cmdUp, cmdDown, cmdSaveTest}) {
        button->setEnabled(named);
    }
}

void frmInstructor::tell(const Notice& notice) {
    platform_.messageBox(notice.text, notice.title, MessageButtons::OK);
}

bool frmInstructor::offerToSave(SavePrompt which) {
    if (!authoring_.TestChanged) return true;
    const Notice prompt = TestAuthoring::savePrompt(which);
    switch (platform_.messageBox(prompt.text, prompt.title, MessageButtons::YesNoCancel)) {
        case MessageAnswer::Yes:
            // A save that fails is told and ends the command: nothing is lost unasked.
            return SaveCurrentTest();
        case MessageAnswer::No:
            return true;
        default:
            return false;
    }
}

// ---- Template ---------------------------------------------------------------------

void frmInstructor::optMultiple_Click() {
    QuestionTemplate t = readTemplate();
    MultipleChoice(t);
    showTemplate(t);
}

void frmInstructor::optTrueFalse_Click() {
    QuestionTemplate t = readTemplate();
    TrueFalse(t);
    showTemplate(t);
}

void frmInstructor::cmdClearTemplate_Click() {
    QuestionTemplate t = readTemplate();
    ClearTemplate(t);
    showTemplate(t);
}

void frmInstructor::cmdAddToTest_Click() {
    readSelection();
    const QuestionTemplate t = readTemplate();
    if (const auto refusal = authoring_.refuseAdd(t)) {
        tell(*refusal);
        return;
    }
    if (authoring_.needsTestName()) {
        // Whether a name was chosen or not, the question goes on into the test.
        StartNewTest();
        authoring_.showCurrentTest();
    }
    authoring_.addQuestion(t);
    showTest();
}

void frmInstructor::cmdReviewQuestion_Click() {
    readSelection();
    QuestionTemplate t = readTemplate();
    if (const auto refusal = authoring_.EditQuestion(t)) {
        tell(*refusal);
        return;
    }
    showTemplate(t);
}

// ---- The list ---------------------------------------------------------------------

void frmInstructor::cmdUp_Click() {
    readSelection();
    if (const auto refusal = authoring_.Up()) tell(*refusal);
    showTest();
}

void frmInstructor::cmdDown_Click() {
    readSelection();
    if (const auto refusal = authoring_.Down()) tell(*refusal);
    showTest();
}

void frmInstructor::cmdRemoveTestQuest_Click() {
    readSelection();
    if (const auto refusal = authoring_.RemoveQuestion()) tell(*refusal);
    showTest();
}

// ---- File commands ----------------------------------------------------------------

bool frmInstructor::SaveCurrentTest() {
    if (const auto failure = authoring_.SaveCurrentTest()) {
        tell(*failure);
        return false;
    }
    return true;
}

void frmInstructor::StartNewTest() {
    if (!offerToSave(SavePrompt::NewTest)) return;
    TestAuthoring::prepareDialog(dlgFile, DialogUse::NewTest);
    if (!dlgFile.ShowSave()) return;
    // A file that cannot be deleted ends the command quietly, with nothing changed.
    authoring_.StartNewTest(dlgFile.FileName);
    showTest();
}

void frmInstructor::mnuCreate_Click() {
    readSelection();
    StartNewTest();
}

void frmInstructor::mnuOpen_Click() {
    readSelection();
    if (!offerToSave(SavePrompt::OpenTest)) return;
    TestAuthoring::prepareDialog(dlgFile, DialogUse::OpenTest);
    if (!dlgFile.ShowOpen()) return;
    // A file that cannot be opened ends the command quietly. One that ends inside
    // a question keeps what was read, and the user hears of it once: a later save
    // would write the shorter test over the file.
    const ReadResult read = authoring_.OpenTest(dlgFile.FileName);
    showTest();
    if (const auto cutShort = authoring_.cutShortNotice(read)) tell(*cutShort);
}

void frmInstructor::mnuSave_Click() {
    if (authoring_.wantsSave()) SaveCurrentTest();
}

void frmInstructor::mnuSaveAs_Click() {
    // The list shows the state afterwards, selection included: take the user's.
    readSelection();
    if (authoring_.entries().isEmpty()) return;
    TestAuthoring::prepareDialog(dlgFile, DialogUse::SaveAs);
    if (!dlgFile.ShowSave()) return;
    if (const auto failure = authoring_.SaveAs(dlgFile.FileName)) tell(*failure);
    showTest();
}

void frmInstructor::mnuExit_Click() {
    if (!offerToSave(SavePrompt::ExitProgram)) return;
    emit endProgramRequested();
}
