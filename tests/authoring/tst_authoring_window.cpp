// SPDX-License-Identifier: GPL-3.0-or-later
// The authoring window and the about window, driven through their controls.

#include <sys/wait.h>
#include <unistd.h>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

#include "authoring/Form1.h"
#include "authoring_stand.h"
#include "results/frmDisplayGrade.h"
#include "support/PlainText.h"
#include "taking/frmStudent.h"

namespace {

const QString kBlank = QStringLiteral("One of your fields is blank!");
const QString kClickFirst = QStringLiteral("Click on a question first.");
const QString kLimit = QStringLiteral(
    "You have already reached the maximum limit of 100.  Remove an existing question if you "
    "want to add a new one.");
const QString kNewPrompt = QStringLiteral(
    "The current test has changed since you last saved it. Do you want to save it before you "
    "create a new one?");
const QString kOpenPrompt = QStringLiteral(
    "The current test has changed since you last saved it. Do you want to save it before you "
    "open another one?");
const QString kExitPrompt =
    QStringLiteral("Test has changed, do you want to save before exiting program?");
const QString kTakePrompt =
    QStringLiteral("Test has changed, do you want to save before taking a test?");
const QString kClosePrompt =
    QStringLiteral("Test has changed, do you want to save before closing this window?");

QRect twipsRect(int l, int t, int w, int h) {
    return QRect(twips(l), twips(t), twips(w), twips(h));
}

// The seven controls that come on once a test is named, by their enabled states.
QList<bool> namedControls(frmInstructor* w) {
    return {w->mnuSave->isEnabled(),
            w->mnuSaveAs->isEnabled(),
            w->cmdReviewQuestion->isEnabled(),
            w->cmdRemoveTestQuest->isEnabled(),
            w->cmdUp->isEnabled(),
            w->cmdDown->isEnabled(),
            w->cmdSaveTest->isEnabled()};
}
const QList<bool> kAllOff(7, false);
const QList<bool> kAllOn(7, true);

// A multiple-choice question with answer A and options a to d.
void addPlain(frmInstructor* w, const QString& question) {
    add(w, question, 'M', 1, {"a", "b", "c", "d"});
}

// A named test at path with the given questions, saved, so nothing has changed.
void namedTest(Stand& s, const QString& path, const QStringList& questions) {
    s.platform.queueFile(path);
    for (const QString& q : questions) addPlain(s.w, q);
    click(s.w->cmdSaveTest);
}

QByteArray groupsOf(const QByteArrayList& questions) {
    QByteArray out;
    for (const QByteArray& q : questions) out += group(q, {"a", "b", "c", "d"}, "A", "M");
    return out;
}

}  // namespace

class AuthoringWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void layout_data();
    void layout();
    void initialState();
    void focusOrder();
    void loadStartsWithNoTestNamed();
    void takeATestAndBack();
    void aboutTwice();
    void addRefusals_data();
    void addRefusals();
    void hundredthAndHundredFirst();
    void firstAddCancelledThenNamed();
    void trueFalseClearMultipleChoice();
    void editQuestion();
    void editTrueFalseKeepsRecordTexts();
    void upAndDown();
    void longQuestionAfterMove();
    void removeQuestions();
    void savePrompts_data();
    void savePrompts();
    void newOntoExistingFile();
    void saveUnchangedWritesNothing();
    void saveAsKeepsLabel();
    void openFiles_data();
    void openFiles();
    void failingSaveIsTold();
    void leavingWithUnsavedWork_data();
    void leavingWithUnsavedWork();

    void saveAsKeepsTheUsersSelection_data();
    void saveAsKeepsTheUsersSelection();
    void openOfAFileEndingInsideAQuestionIsTold_data();
    void openOfAFileEndingInsideAQuestionIsTold();
    void lineBreakInAnOptionIsStoredAsCrLf();
    void labelShowsThePathAsItIs();
    void optionButtonsTakeAClickAnywhereInTheirBox();
};

// ---- Layout and start ----------------------------------------------------------------

void AuthoringWindowTest::layout_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    auto row = [](const char* name, const char* parent, QRect r, const char* kind,
                  const QString& caption, bool enabled = true) {
        QTest::newRow(name) << QString(parent) << r << QString(kind) << caption << enabled;
    };
    row("Frame3", "client", twipsRect(120, 120, 9255, 1815), "QGroupBox", "Question");
    row("txtQuestTemplate", "client", twipsRect(240, 360, 9015, 1455), "QPlainTextEdit", "");
    row("Frame1", "client", twipsRect(9600, 240, 1935, 975), "QGroupBox", "Question Type");
    row("optMultiple", "Frame1", twipsRect(240, 240, 1455, 255), "QRadioButton", "Multiple Choice");
    row("optTrueFalse", "Frame1", twipsRect(240, 600, 1215, 255), "QRadioButton", "True/False");
    row("Frame2", "client", twipsRect(120, 2040, 9255, 2655), "QGroupBox", "Possible Answers");
    row("opt1template", "Frame2", twipsRect(240, 360, 255, 255), "QRadioButton", "");
    row("opt2Template", "Frame2", twipsRect(240, 920, 255, 255), "QRadioButton", "");
    row("opt3Template", "Frame2", twipsRect(240, 1480, 255, 255), "QRadioButton", "");
    row("opt4Template", "Frame2", twipsRect(240, 2080, 255, 255), "QRadioButton", "");
    row("txtOption1", "Frame2", twipsRect(600, 240, 8535, 345), "QLineEdit", "");
    row("txtOption2", "client", twipsRect(720, 2880, 8535, 345), "QLineEdit", "");
    row("txtOption3", "client", twipsRect(720, 3480, 8535, 345), "QLineEdit", "");
    row("txtOption4", "client", twipsRect(720, 4080, 8535, 345), "QLineEdit", "");
    row("Frame4", "client", twipsRect(9600, 2400, 1935, 2055), "QGroupBox", "");
    row("cmdClearTemplate", "client", twipsRect(9720, 2880, 1695, 375), "QPushButton", "Clear");
    row("cmdAddToTest", "client", twipsRect(9720, 3600, 1695, 495), "QPushButton",
        "Add Question To  Test");
    row("Frame5", "client", twipsRect(120, 4920, 11415, 3255), "QGroupBox", "");
    row("lblCurTest", "Frame5", twipsRect(120, 120, 11175, 495), "QLabel", "Current Test:");
    row("lisTestQuests", "client", twipsRect(720, 5640, 8655, 2400), "QListWidget", "");
    row("cmdUp", "client", twipsRect(240, 6120, 375, 375), "QPushButton", QString(QChar(0x25B2)),
        false);
    row("cmdDown", "client", twipsRect(240, 7080, 375, 375), "QPushButton", QString(QChar(0x25BC)),
        false);
    row("cmdReviewQuestion", "client", twipsRect(9720, 6000, 1695, 375), "QPushButton",
        "Edit Question", false);
    row("cmdRemoveTestQuest", "client", twipsRect(9720, 6600, 1695, 375), "QPushButton",
        "Remove Question", false);
    row("cmdSaveTest", "client", twipsRect(9720, 7200, 1695, 375), "QPushButton", "Save Test",
        false);
    row("Line1", "client", QRect(0, 0, twips(11880), 2), "QFrame", "");
}

void AuthoringWindowTest::layout() {
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    Stand s;
    auto* control = s.w->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(QString(control->metaObject()->className()), kind);
    QCOMPARE(control->isEnabled(), enabled);
    QCOMPARE(control->isVisible(), true);
    QString shown;
    if (auto* box = qobject_cast<QGroupBox*>(control)) shown = box->title();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) shown = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) shown = label->text();
    QCOMPARE(shown, caption);
    if (!caption.isEmpty() && !caption.startsWith(QChar(0x25B2)) &&
        !caption.startsWith(QChar(0x25BC))) {
        QCOMPARE(control->accessibleName(), caption);
    }
    // Whatever lies over a frame is drawn in front of it: a click there reaches the control.
    if (!qobject_cast<QGroupBox*>(control) && control->objectName() != "Line1") {
        const QPoint centre = control->mapTo(s.w->client(), control->rect().center());
        QWidget* hit = s.w->client()->childAt(centre);
        QVERIFY(hit == control || control->isAncestorOf(hit));
    }
}

void AuthoringWindowTest::initialState() {
    Stand s;
    frmInstructor* w = s.w;
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->objectName(), QStringLiteral("frmInstructor"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Brevox Test Vorev"));
    QCOMPARE(w->client()->size(), QSize(775, 551));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->client()->y(), w->menuBar()->height());

    // Menus in menu-bar order, with their items and states after the load handler.
    QStringList bar;
    for (QAction* a : w->menuBar()->actions()) bar << a->menu()->objectName() + "=" + a->text();
    QCOMPARE(bar, QStringList({"mnuTest=File", "test=Test", "about=About"}));
    QStringList items;
    for (QMenu* menu : {w->mnuTest, w->test, w->about}) {
        for (QAction* a : menu->actions()) {
            items << a->objectName() + "=" + (a->isSeparator() ? "-" : a->text()) +
                         (a->isEnabled() ? "" : " (off)");
        }
    }
    QCOMPARE(items, QStringList({"mnuCreate=New", "mnuOpen=Open", "mnuHyphen2=-",
                                 "mnuSave=Save (off)", "mnuSaveAs=Save As (off)", "mnuHyphen3=-",
                                 "mnuExit=Exit", "take=Take a Test", "brevoxtech=BrevoxTech"}));

    // An empty template with no type and no answer, answers 3 and 4 on, an empty list.
    QVERIFY(w->txtQuestTemplate->toPlainText().isEmpty());
    for (QLineEdit* box : {w->txtOption1, w->txtOption2, w->txtOption3, w->txtOption4}) {
        QVERIFY(box->text().isEmpty());
    }
    for (QRadioButton* b : {w->optMultiple, w->optTrueFalse, w->opt1template, w->opt2Template,
                            w->opt3Template, w->opt4Template}) {
        QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
    }
    QCOMPARE(w->lisTestQuests->count(), 0);
    QCOMPARE(w->lisTestQuests->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!w->lisTestQuests->isSortingEnabled());
    QCOMPARE(namedControls(w), kAllOff);
    QVERIFY(!w->authoring().TestChanged);

    // The text box is several lines with a vertical scroll bar.
    QCOMPARE(w->txtQuestTemplate->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(w->txtQuestTemplate->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(w->cmdUp->accessibleName(), QStringLiteral("Up"));
    QCOMPARE(w->cmdDown->accessibleName(), QStringLiteral("Down"));
    QVERIFY(w->lblCurTest->font().bold());
    QVERIFY(w->lblCurTest->alignment() & Qt::AlignHCenter);
    // Controls without a font of their own use the window's, inside frames too.
    for (QWidget* control : std::initializer_list<QWidget*>{
             w->optMultiple, w->optTrueFalse, w->opt1template, w->opt4Template, w->txtOption1,
             w->txtOption2, w->cmdAddToTest, w->lisTestQuests}) {
        QCOMPARE(control->font().pixelSize(), defaultFormFont().pixelSize());
        QCOMPARE(control->font().families(), defaultFormFont().families());
    }

    // The two groups are apart: an answer does not clear the type, nor the other way round.
    click(w->optTrueFalse);
    click(w->opt2Template);
    click(w->optMultiple);
    QVERIFY(w->opt2Template->isChecked());
    QVERIFY(!w->optTrueFalse->isChecked());
    click(w->opt4Template);
    QVERIFY(w->optMultiple->isChecked());
    QVERIFY(!w->opt2Template->isChecked());
}

void AuthoringWindowTest::focusOrder() {
    Stand s;
    const QStringList expected{
        "optMultiple",       "optTrueFalse", "txtQuestTemplate", "opt1template",
        "cmdClearTemplate",  "cmdAddToTest", "txtOption1",       "txtOption2",
        "txtOption3",        "txtOption4",   "lisTestQuests",    "cmdRemoveTestQuest",
        "cmdReviewQuestion", "cmdUp",        "cmdDown",          "cmdSaveTest",
        "opt3Template",      "opt4Template", "opt2Template"};
    // Every control of the window that takes focus by Tab, in the order of the chain.
    QStringList chain;
    QWidget* start = s.w->optMultiple;
    QWidget* next = start;
    do {
        const bool control = next->focusPolicy() & Qt::TabFocus && s.w->isAncestorOf(next) &&
                             !next->objectName().isEmpty() && !next->objectName().startsWith("qt_");
        if (control) chain << next->objectName();
        next = next->nextInFocusChain();
    } while (next != start && chain.size() < 100);
    QCOMPARE(chain, expected);
}

void AuthoringWindowTest::loadStartsWithNoTestNamed() {
    // A test left open by the test-taking window must not be overwritten from here.
    QTemporaryDir dir;
    const QString taken = dir.filePath("taken.tst");
    const QByteArray old = group("Old", {"a", "b"}, "A", "M");
    QVERIFY(writeBytes(taken, old));
    TestProgram data;
    data.CurrentTestPath = taken;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmInstructor* w = forms.loadInstructor();
    QVERIFY(data.CurrentTestPath.isEmpty());
    platform.queueCancel();
    add(w, "New question");
    QCOMPARE(platform.dialogs.size(), 1);  // the first Add asks for a name
    QCOMPARE(w->lblCurTest->text(), QStringLiteral("Current Test: "));
    platform.queueAnswer(MessageAnswer::Yes);
    QVERIFY(choose(w, "mnuExit"));
    // Yes tries to save, but there is no file to save to: told, and the program stays.
    QCOMPARE(platform.messages.last().title, QStringLiteral("Warning!"));
    QCOMPARE(platform.messages.last().buttons, MessageButtons::OK);
    QVERIFY(!forms.ended());
    QCOMPARE(readAll(taken), old);
}

void AuthoringWindowTest::takeATestAndBack() {
    Stand s;
    namedTest(s, s.path("kept.tst"), {"Kept question"});
    add(s.w, "Unsaved question");
    QVERIFY(s.w->authoring().TestChanged);
    s.forms.taking().CurrentQuestion = 2;
    s.forms.taking().QuestionCount = 7;
    QPointer<QWidget> results = s.forms.loadResults();
    QPointer<frmInstructor> before = s.w;

    s.platform.queueAnswer(MessageAnswer::No);  // leave the unsaved question unsaved
    QVERIFY(choose(s.w, "take"));
    QCOMPARE(s.platform.messages.size(), 1);
    QCOMPARE(s.platform.messages[0].text, kTakePrompt);
    QVERIFY(s.forms.student());
    QVERIFY(s.forms.student()->isVisible());
    QVERIFY(!s.forms.instructor());
    QTRY_VERIFY(before.isNull());
    QCOMPARE(s.data.TestQuestions(2).question.trimmedText(), QStringLiteral("Unsaved question"));
    QCOMPARE(s.data.CurrentTestPath, s.path("kept.tst"));
    QVERIFY(results);
    QVERIFY(results->isVisible());

    // Back, as "Edit a Test" does it: load this window, then unload the other.
    frmInstructor* again = s.forms.loadInstructor();
    s.forms.unloadStudent();
    QTRY_VERIFY(!s.forms.student());
    QVERIFY(again != nullptr && again->isVisible());
    QCOMPARE(again->lisTestQuests->count(), 0);
    QVERIFY(again->txtQuestTemplate->toPlainText().isEmpty());
    QCOMPARE(again->lblCurTest->text(), QStringLiteral("Current Test:"));
    QCOMPARE(namedControls(again), kAllOff);
    QVERIFY(!again->authoring().TestChanged);
    QCOMPARE(s.forms.taking().CurrentQuestion, qint16(2));
    QCOMPARE(s.forms.taking().QuestionCount, qint16(7));
    QCOMPARE(s.data.TestQuestions(1).question.trimmedText(), QStringLiteral("Kept question"));
    QVERIFY(results);
    QVERIFY(!s.forms.ended());
}

void AuthoringWindowTest::aboutTwice() {
    Stand s;
    QVERIFY(choose(s.w, "brevoxtech"));
    QPointer<Form1> first = s.forms.about();
    QVERIFY(first);
    QVERIFY(choose(s.w, "brevoxtech"));
    QCOMPARE(s.forms.about(), first.data());
    int shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<Form1*>(top) && top->isVisible()) ++shown;
    }
    QCOMPARE(shown, 1);
    QVERIFY(s.w->isVisible());  // modeless: the authoring window goes on

    Form1* f = first;
    QCOMPARE(f->windowTitle(), QStringLiteral("Form1"));
    QVERIFY(f->windowFlags() & Qt::Tool);
    QVERIFY(!f->menuBar());
    QCOMPARE(f->client()->size(), QSize(twips(4155), twips(2865)));
    QCOMPARE(f->Frame1->geometry(), twipsRect(240, 720, 3615, 1935));
    QVERIFY(f->Frame1->title().isEmpty());
    QCOMPARE(f->Label4->parentWidget(), f->Frame1);
    QCOMPARE(f->Label4->geometry(), twipsRect(240, 240, 3015, 1455));
    QCOMPARE(f->Label4->text(),
             QStringLiteral("Do you need a custom program designed for you needs? Contact Brevox "
                            "Technologies for a FREE custom program like this one you are using."));
    QVERIFY(f->Label4->wordWrap());
    QCOMPARE(f->Label1->geometry(), twipsRect(600, 240, 2535, 375));
    QCOMPARE(f->Label2->geometry(), twipsRect(1080, 150, 2055, 375));
    QCOMPARE(f->Label3->geometry(), twipsRect(2640, 240, 615, 375));
    QVERIFY(f->Label2->font().bold());
    QVERIFY(f->Label2->font().pixelSize() > f->Label1->font().pixelSize());
    // The three pieces read as one address on one line, none hiding another.
    const QFontMetrics m1(f->Label1->font()), m2(f->Label2->font());
    QVERIFY(f->Label1->x() + m1.horizontalAdvance(f->Label1->text()) <= f->Label2->x());
    QVERIFY(f->Label2->x() + m2.horizontalAdvance(f->Label2->text()) <= f->Label3->x());

    // Closed with its close box, it can be shown again.
    f->close();
    QTRY_VERIFY(first.isNull());
    QVERIFY(!s.forms.ended());
    QVERIFY(choose(s.w, "brevoxtech"));
    QVERIFY(s.forms.about() && s.forms.about()->isVisible());
}

// ---- The template ---------------------------------------------------------------------

void AuthoringWindowTest::addRefusals_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("answer");
    QTest::newRow("no question") << ""
                                 << "M" << 1;
    QTest::newRow("no type") << "What?"
                             << "" << 2;
    QTest::newRow("no answer") << "What?"
                               << "T" << 0;
}

void AuthoringWindowTest::addRefusals() {
    QFETCH(QString, question);
    QFETCH(QString, type);
    QFETCH(int, answer);
    Stand s;
    QTest::keyClicks(s.w->txtQuestTemplate, question);
    if (type == "M") click(s.w->optMultiple);
    if (type == "T") click(s.w->optTrueFalse);
    if (answer) click(answerButton(s.w, answer));
    click(s.w->cmdAddToTest);
    QCOMPARE(s.platform.messages.size(), 1);
    QCOMPARE(s.platform.messages[0].text, kBlank);
    QCOMPARE(s.platform.messages[0].title, QStringLiteral("Warning!"));
    QCOMPARE(s.platform.messages[0].buttons, MessageButtons::OK);
    QVERIFY(s.platform.dialogs.isEmpty());
    QCOMPARE(s.w->lisTestQuests->count(), 0);
    QVERIFY(s.data.TestQuestions(1) == QuestionRecord());
    QVERIFY(!s.w->authoring().TestChanged);
    QCOMPARE(s.w->txtQuestTemplate->toPlainText(), question);  // the template is kept
}

void AuthoringWindowTest::hundredthAndHundredFirst() {
    Stand s;
    s.platform.queueFile(s.path("full.tst"));
    for (int i = 1; i <= 100; ++i) add(s.w, QStringLiteral("Q%1").arg(i), 'T', 2);
    QCOMPARE(s.w->lisTestQuests->count(), 100);
    QVERIFY(s.platform.messages.isEmpty());
    QCOMPARE(s.data.TestQuestions(100).question.trimmedText(), QStringLiteral("Q100"));
    click(s.w->cmdSaveTest);
    QVERIFY(!s.w->authoring().TestChanged);
    QCOMPARE(QFileInfo(s.path("full.tst")).size(), 48000);

    const QuestionRecord last = s.data.TestQuestions(100);
    add(s.w, "One too many", 'M', 3);
    QCOMPARE(s.platform.messages.size(), 1);
    QCOMPARE(s.platform.messages[0].text, kLimit);
    QCOMPARE(s.platform.messages[0].title, QStringLiteral("Warning!"));
    QCOMPARE(s.w->lisTestQuests->count(), 100);
    QCOMPARE(s.w->lisTestQuests->item(99)->text(), QStringLiteral("Q100"));
    QVERIFY(s.data.TestQuestions(100) == last);
    QVERIFY(!s.w->authoring().TestChanged);
}

void AuthoringWindowTest::firstAddCancelledThenNamed() {
    Stand s;
    s.platform.queueCancel();
    add(s.w, "First", 'T', 1);
    QVERIFY(s.platform.messages.isEmpty());  // nothing had changed: no prompt
    QCOMPARE(s.platform.dialogs.size(), 1);
    const FileDialogRequest& d = s.platform.dialogs[0];
    QCOMPARE(d.mode, FileDialogMode::Save);
    QVERIFY(d.cancelError);
    QVERIFY(d.fileName.isEmpty());
    QCOMPARE(d.dialogTitle, QStringLiteral("Choose A Name For The Test"));
    QCOMPARE(d.filter, QStringLiteral("Test Files| *.tst"));
    QCOMPARE(d.flags, 2);
    QCOMPARE(listTexts(s.w), QStringList{"First"});
    QVERIFY(s.w->authoring().TestChanged);
    QCOMPARE(s.w->lblCurTest->text(), QStringLiteral("Current Test: "));
    QCOMPARE(namedControls(s.w), kAllOff);
    QCOMPARE(s.data.TestQuestions(1).question.trimmedText(), QStringLiteral("First"));

    // The next Add asks again; the unsaved first question goes with the new test.
    s.platform.queueAnswer(MessageAnswer::No);
    s.platform.queueFile(s.path("named.tst"));
    add(s.w, "Second", 'M', 4, {"w", "x", "y", "z"});
    QCOMPARE(s.platform.messages.size(), 1);
    QCOMPARE(s.platform.messages[0].text, kNewPrompt);
    QCOMPARE(s.platform.dialogs.size(), 2);
    QCOMPARE(listTexts(s.w), QStringList{"Second"});
    QCOMPARE(s.w->lblCurTest->text(), "Current Test: " + s.path("named.tst"));
    QCOMPARE(s.w->lblCurTest->accessibleName(), s.w->lblCurTest->text());
    QCOMPARE(namedControls(s.w), kAllOn);
    QVERIFY(s.w->authoring().TestChanged);
    QCOMPARE(s.data.TestQuestions(1).question.trimmedText(), QStringLiteral("Second"));
    QCOMPARE(s.data.TestQuestions(1).answer.text(), QStringLiteral("D"));
    QCOMPARE(s.data.TestQuestions(2).question.text(), QString(250, u' '));
    QVERIFY(!QFile::exists(s.path("named.tst")));  // nothing written until a save
}

void AuthoringWindowTest::trueFalseClearMultipleChoice() {
    Stand s;
    frmInstructor* w = s.w;
    QTest::keyClicks(w->txtOption1, "one");
    QTest::keyClicks(w->txtOption3, "three");
    click(w->opt3Template);
    click(w->optTrueFalse);
    QCOMPARE(w->txtOption1->text(), QStringLiteral("True"));
    QCOMPARE(w->txtOption2->text(), QStringLiteral("False"));
    QVERIFY(w->txtOption3->text().isEmpty());
    QVERIFY(w->txtOption4->text().isEmpty());
    QVERIFY(!w->opt3Template->isChecked());
    QVERIFY(!w->opt3Template->isEnabled());
    QVERIFY(!w->opt4Template->isEnabled());
    QVERIFY(w->txtOption3->isEnabled());  // the text boxes stay on

    click(w->opt1template);
    click(w->cmdClearTemplate);
    QVERIFY(w->txtOption1->text().isEmpty());
    QVERIFY(w->txtOption2->text().isEmpty());
    QVERIFY(!w->optTrueFalse->isChecked());
    QVERIFY(!w->opt1template->isChecked());
    QVERIFY(!w->opt3Template->isEnabled());  // Clear leaves them as the type left them
    QVERIFY(!w->opt4Template->isEnabled());

    click(w->optTrueFalse);
    click(w->optMultiple);
    QVERIFY(w->opt3Template->isEnabled());
    QVERIFY(w->opt4Template->isEnabled());
    QCOMPARE(w->txtOption1->text(), QStringLiteral("True"));  // Multiple Choice changes no text
    QCOMPARE(w->txtOption2->text(), QStringLiteral("False"));
}

void AuthoringWindowTest::editQuestion() {
    Stand s;
    frmInstructor* w = s.w;
    s.platform.queueFile(s.path("edit.tst"));
    add(w, "Which is last?", 'M', 4, {"w", "x", "y", "z"});
    add(w, "Yes or no?", 'T', 2);
    click(w->cmdSaveTest);

    // Nothing selected: nothing changes.
    click(w->cmdReviewQuestion);
    QCOMPARE(s.platform.messages.size(), 1);
    QCOMPARE(s.platform.messages[0].text, kClickFirst);
    QCOMPARE(s.platform.messages[0].title, QStringLiteral("Attention"));
    QCOMPARE(w->txtQuestTemplate->toPlainText(), QStringLiteral("Yes or no?"));

    selectEntry(w, 0);
    click(w->cmdReviewQuestion);
    QCOMPARE(w->txtQuestTemplate->toPlainText(),
             QStringLiteral("Which is last?").leftJustified(250));
    QCOMPARE(w->txtOption1->text(), QStringLiteral("w").leftJustified(50));
    QCOMPARE(w->txtOption4->text(), QStringLiteral("z").leftJustified(50));
    QVERIFY(w->opt4Template->isChecked());
    QVERIFY(!w->opt2Template->isChecked());
    QVERIFY(w->optMultiple->isChecked());
    QVERIFY(w->opt3Template->isEnabled());
    QVERIFY(w->opt4Template->isEnabled());
    QCOMPARE(listTexts(w), QStringList({"Which is last?", "Yes or no?"}));
    QCOMPARE(selectedRow(w), 0);
    QVERIFY(!w->authoring().TestChanged);

    // Added again without changes, the copy goes to the end with its stored text.
    click(w->cmdAddToTest);
    QCOMPARE(w->lisTestQuests->count(), 3);
    QCOMPARE(w->lisTestQuests->item(2)->text(),
             QStringLiteral("Which is last?").leftJustified(250));
    QVERIFY(s.data.TestQuestions(3) == s.data.TestQuestions(1));
    QCOMPARE(selectedRow(w), 0);
}

void AuthoringWindowTest::editTrueFalseKeepsRecordTexts() {
    Stand s;
    frmInstructor* w = s.w;
    s.platform.queueFile(s.path("tf.tst"));
    add(w, "Agree?", 'T', 1, {"Yes", "No"});
    QCOMPARE(s.data.TestQuestions(1).opt1.trimmedText(), QStringLiteral("Yes"));
    add(w, "Pick", 'M', 3, {"a", "b", "c", "d"});

    // From a multiple-choice template, selecting True/False runs its steps.
    selectEntry(w, 0);
    click(w->cmdReviewQuestion);
    QVERIFY(w->optTrueFalse->isChecked());
    QCOMPARE(w->txtOption1->text(), QStringLiteral("True"));
    QCOMPARE(w->txtOption2->text(), QStringLiteral("False"));
    QVERIFY(w->opt1template->isChecked());
    QVERIFY(!w->opt3Template->isEnabled());

    // True/False already selected: the texts loaded from the record stay.
    click(w->cmdReviewQuestion);
    QCOMPARE(w->txtOption1->text(), QStringLiteral("Yes").leftJustified(50));
    QCOMPARE(w->txtOption2->text(), QStringLiteral("No").leftJustified(50));
    QVERIFY(w->txtOption3->text().isEmpty());
    QVERIFY(w->txtOption4->text().isEmpty());
    QVERIFY(w->opt1template->isChecked());
}

// ---- The list --------------------------------------------------------------------------

void AuthoringWindowTest::upAndDown() {
    Stand s;
    frmInstructor* w = s.w;
    namedTest(s, s.path("order.tst"), {"A", "B", "C"});
    QVERIFY(!w->authoring().TestChanged);

    selectEntry(w, 0);
    click(w->cmdUp);
    selectEntry(w, 2);
    click(w->cmdDown);
    QVERIFY(s.platform.messages.isEmpty());
    QCOMPARE(listTexts(w), QStringList({"A", "B", "C"}));
    QCOMPARE(selectedRow(w), 2);
    QVERIFY(!w->authoring().TestChanged);

    selectEntry(w, 1);
    click(w->cmdUp);
    const QString wide = QString(249, u' ');
    QCOMPARE(listTexts(w), QStringList({"B" + wide, "A" + wide, "C" + wide}));
    QCOMPARE(selectedRow(w), 0);
    QCOMPARE(s.data.TestQuestions(1).question.trimmedText(), QStringLiteral("B"));
    QVERIFY(w->authoring().TestChanged);
    click(w->cmdDown);
    QCOMPARE(listTexts(w), QStringList({"A" + wide, "B" + wide, "C" + wide}));
    QCOMPARE(w->lisTestQuests->accessibleName(), listTexts(w).join(u'\n'));
    QCOMPARE(selectedRow(w), 1);
    QVERIFY(w->authoring().TestChanged);

    w->lisTestQuests->clearSelection();
    click(w->cmdUp);
    click(w->cmdDown);
    QCOMPARE(s.platform.messages.size(), 2);
    QCOMPARE(s.platform.messages[1].text, kClickFirst);
    QCOMPARE(s.platform.messages[1].title, QStringLiteral("Attention"));
}

void AuthoringWindowTest::longQuestionAfterMove() {
    Stand s;
    frmInstructor* w = s.w;
    s.platform.queueFile(s.path("long.tst"));
    add(w, "Short", 'T', 1);
    const QString typed = QString(150, u'x') + QString(150, u'y');
    add(w, typed, 'T', 1);
    QCOMPARE(w->lisTestQuests->item(1)->text(), typed);
    selectEntry(w, 1);
    click(w->cmdUp);
    QCOMPARE(w->lisTestQuests->item(0)->text(), QString(150, u'x') + QString(100, u'y'));
    QCOMPARE(selectedRow(w), 0);
}

void AuthoringWindowTest::removeQuestions() {
    Stand s;
    frmInstructor* w = s.w;
    namedTest(s, s.path("remove.tst"), {"Q1", "Q2", "Q3", "Q4"});
    selectEntry(w, 1);
    click(w->cmdRemoveTestQuest);
    QVERIFY(s.platform.messages.isEmpty());  // no question before a removal
    QCOMPARE(listTexts(w), QStringList({"Q1", "Q3", "Q4"}));
    QCOMPARE(selectedRow(w), -1);
    QVERIFY(w->authoring().TestChanged);
    QStringList stored;
    for (int k = 1; k <= 4; ++k) stored << s.data.TestQuestions(k).question.trimmedText();
    QCOMPARE(stored, QStringList({"Q1", "Q3", "Q4", "Q4"}));

    click(w->cmdRemoveTestQuest);
    QCOMPARE(s.platform.messages.size(), 1);
    QCOMPARE(s.platform.messages[0].text, kClickFirst);
    QCOMPARE(w->lisTestQuests->count(), 3);

    selectEntry(w, 2);
    click(w->cmdRemoveTestQuest);
    QCOMPARE(listTexts(w), QStringList({"Q1", "Q3"}));
    QCOMPARE(s.data.TestQuestions(3).question.trimmedText(), QStringLiteral("Q4"));

    // An empty list keeps the buttons on; they answer with the message.
    selectEntry(w, 0);
    click(w->cmdRemoveTestQuest);
    selectEntry(w, 0);
    click(w->cmdRemoveTestQuest);
    QCOMPARE(w->lisTestQuests->count(), 0);
    QCOMPARE(namedControls(w), kAllOn);
    click(w->cmdReviewQuestion);
    QCOMPARE(s.platform.messages.last().text, kClickFirst);
}

// ---- File commands -----------------------------------------------------------------------

void AuthoringWindowTest::savePrompts_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("goesOn");
    const struct {
        const char* name;
        QString prompt;
    } commands[] = {{"mnuCreate", kNewPrompt}, {"mnuOpen", kOpenPrompt}, {"mnuExit", kExitPrompt}};
    for (const auto& c : commands) {
        QTest::addRow("%s, Yes", c.name)
            << c.name << c.prompt << int(MessageAnswer::Yes) << true << true;
        QTest::addRow("%s, No", c.name)
            << c.name << c.prompt << int(MessageAnswer::No) << false << true;
        QTest::addRow("%s, Cancel", c.name)
            << c.name << c.prompt << int(MessageAnswer::Cancel) << false << false;
    }
}

void AuthoringWindowTest::savePrompts() {
    QFETCH(QString, command);
    QFETCH(QString, prompt);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(bool, goesOn);
    Stand s;
    const QString path = s.path("current.tst");
    namedTest(s, path, {"Saved"});
    addPlain(s.w, "Unsaved");
    const QString other = s.path(command == "mnuOpen" ? "other.tst" : "fresh.tst");
    QVERIFY(writeBytes(s.path("other.tst"), groupsOf({"O1", "O2", "O3"})));
    QPointer<frmInstructor> w = s.w;
    const int dialogsBefore = s.platform.dialogs.size();

    s.platform.queueAnswer(MessageAnswer(answer));
    if (goesOn && command != "mnuExit") s.platform.queueFile(other);
    QVERIFY(choose(w, qPrintable(command)));

    QCOMPARE(s.platform.messages.size(), 1);
    QCOMPARE(s.platform.messages[0].text, prompt);
    QCOMPARE(s.platform.messages[0].title, QStringLiteral("Warning!"));
    QCOMPARE(s.platform.messages[0].buttons, MessageButtons::YesNoCancel);
    QCOMPARE(readAll(path), saved ? groupsOf({"Saved", "Unsaved"}) : groupsOf({"Saved"}));
    QVERIFY(s.platform.queuesEmpty());

    if (command == "mnuExit") {
        QCOMPARE(s.forms.ended(), goesOn);
        QCOMPARE(s.platform.endCount, goesOn ? 1 : 0);
        if (!goesOn) {
            QVERIFY(w && w->isVisible());
            QVERIFY(w->authoring().TestChanged);
        }
        return;
    }
    QCOMPARE(s.platform.dialogs.size(), dialogsBefore + (goesOn ? 1 : 0));
    if (!goesOn) {
        QCOMPARE(listTexts(w), QStringList({"Saved", "Unsaved"}));
        QVERIFY(w->authoring().TestChanged);
        QCOMPARE(s.data.CurrentTestPath, path);
        return;
    }
    QCOMPARE(w->lblCurTest->text(), "Current Test: " + other);
    QCOMPARE(s.data.CurrentTestPath, other);
    QVERIFY(!w->authoring().TestChanged);
    QCOMPARE(w->lisTestQuests->count(), command == "mnuOpen" ? 3 : 0);
}

void AuthoringWindowTest::newOntoExistingFile() {
    Stand s;
    const QString existing = s.path("existing.tst");
    QVERIFY(writeBytes(existing, groupsOf({"Old"})));
    QVERIFY(writeBytes(s.path("existing.lyt"), kCompanionBytes));
    namedTest(s, s.path("first.tst"), {"One", "Two"});
    s.data.TestQuestions(60).question = QStringLiteral("far away");

    s.platform.queueFile(existing);
    QVERIFY(choose(s.w, "mnuCreate"));
    QVERIFY(s.platform.messages.isEmpty());  // unchanged: straight to the dialog
    QVERIFY(!QFile::exists(existing));       // deleted at once, nothing saved in its place yet
    QCOMPARE(readAll(s.path("existing.lyt")), kCompanionBytes);
    QCOMPARE(s.w->lisTestQuests->count(), 0);
    for (int i = 1; i <= MaxQuestions; ++i) {
        QCOMPARE(s.data.TestQuestions(i).question.text(), QString(250, u' '));
    }
    QCOMPARE(s.w->lblCurTest->text(), "Current Test: " + existing);
    QCOMPARE(namedControls(s.w), kAllOn);
    QVERIFY(!s.w->authoring().TestChanged);
    // The template keeps its content.
    QCOMPARE(s.w->txtQuestTemplate->toPlainText(), QStringLiteral("Two"));
}

void AuthoringWindowTest::saveUnchangedWritesNothing() {
    Stand s;
    const QString path = s.path("once.tst");
    namedTest(s, path, {"Only"});
    QCOMPARE(readAll(path), groupsOf({"Only"}));
    QCOMPARE(readAll(s.path("once.lyt")), kCompanionBytes);
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::remove(s.path("once.lyt")));

    click(s.w->cmdSaveTest);
    QVERIFY(choose(s.w, "mnuSave"));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(s.path("once.lyt")));

    addPlain(s.w, "Second");
    QVERIFY(choose(s.w, "mnuSave"));
    QCOMPARE(readAll(path), groupsOf({"Only", "Second"}));
    QCOMPARE(readAll(s.path("once.lyt")), kCompanionBytes);
    QVERIFY(s.platform.messages.isEmpty());

    // Save leaves a changed but empty list alone.
    QVERIFY(QFile::remove(path));
    for (int i = 0; i < 2; ++i) {
        selectEntry(s.w, 0);
        click(s.w->cmdRemoveTestQuest);
    }
    QVERIFY(s.w->authoring().TestChanged);
    click(s.w->cmdSaveTest);
    QVERIFY(!QFile::exists(path));
    QVERIFY(s.w->authoring().TestChanged);
}

void AuthoringWindowTest::saveAsKeepsLabel() {
    Stand s;
    const QString first = s.path("first.tst");
    const QString second = s.path("second.tst");
    QVERIFY(writeBytes(second, "something else"));
    namedTest(s, first, {"Q1"});

    s.platform.queueFile(second);
    QVERIFY(choose(s.w, "mnuSaveAs"));
    const FileDialogRequest& d = s.platform.dialogs.last();
    QCOMPARE(d.mode, FileDialogMode::Save);
    QCOMPARE(d.dialogTitle, QStringLiteral("Choose A Name For The Test"));
    QCOMPARE(d.filter, QStringLiteral("Test Files| *.tst"));
    QCOMPARE(d.flags, 2);
    QVERIFY(d.fileName.isEmpty());
    QCOMPARE(readAll(second), groupsOf({"Q1"}));  // written although unchanged
    QCOMPARE(readAll(s.path("second.lyt")), kCompanionBytes);
    QCOMPARE(s.w->lblCurTest->text(), "Current Test: " + first);
    QCOMPARE(s.data.CurrentTestPath, second);

    // Later saves go to the new name.
    addPlain(s.w, "Q2");
    click(s.w->cmdSaveTest);
    QCOMPARE(readAll(second), groupsOf({"Q1", "Q2"}));
    QCOMPARE(readAll(first), groupsOf({"Q1"}));

    // With an empty list Save As does nothing, not even the dialog.
    for (int i = 0; i < 2; ++i) {
        selectEntry(s.w, 0);
        click(s.w->cmdRemoveTestQuest);
    }
    const int dialogs = s.platform.dialogs.size();
    QVERIFY(choose(s.w, "mnuSaveAs"));
    QCOMPARE(s.platform.dialogs.size(), dialogs);
}

void AuthoringWindowTest::openFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("changedAfter");
    QByteArray many;
    for (int i = 1; i <= 101; ++i) many += group("G" + QByteArray::number(i), {}, "A", "T");
    QTest::newRow("empty file") << QByteArray() << 0 << false;
    QTest::newRow("101 groups") << many << 100 << true;
}

void AuthoringWindowTest::openFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    QFETCH(bool, changedAfter);
    Stand s;
    const QString path = s.path("opened.tst");
    QVERIFY(writeBytes(path, bytes));
    namedTest(s, s.path("mine.tst"), {"Mine"});
    addPlain(s.w, "Changed");

    s.platform.queueAnswer(MessageAnswer::No);
    s.platform.queueFile(path);
    QVERIFY(choose(s.w, "mnuOpen"));
    const FileDialogRequest& d = s.platform.dialogs.last();
    QCOMPARE(d.mode, FileDialogMode::Open);
    QVERIFY(d.cancelError);
    QCOMPARE(d.dialogTitle, QStringLiteral("Choose Test To Open"));
    QCOMPARE(d.filter, QStringLiteral("Test Files|*.tst"));
    QCOMPARE(d.flags, 2);
    QCOMPARE(d.fileName, s.path("mine.tst"));  // the name the last dialog returned

    QCOMPARE(s.w->lisTestQuests->count(), entries);
    QCOMPARE(s.w->authoring().TestChanged, changedAfter);
    QCOMPARE(s.w->lblCurTest->text(), "Current Test: " + path);
    QCOMPARE(s.data.CurrentTestPath, path);
    if (entries > 0) {
        QCOMPARE(s.w->lisTestQuests->item(0)->text(), QStringLiteral("G1").leftJustified(250));
        QCOMPARE(s.w->lisTestQuests->item(99)->text(), QStringLiteral("G100").leftJustified(250));
    }
    // Save writes the test as the list holds it, and only when it has changed:
    // the first 100 of 101 groups, or nothing for an empty file.
    click(s.w->cmdSaveTest);
    QCOMPARE(readAll(path), changedAfter ? bytes.left(48000) : bytes);
    if (entries == 0) {
        addPlain(s.w, "Now one");
        click(s.w->cmdSaveTest);
        QCOMPARE(readAll(path), groupsOf({"Now one"}));
    }
}

void AuthoringWindowTest::failingSaveIsTold() {
    Stand s;
    const QString folder = s.path("locked");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/test.tst";
    namedTest(s, path, {"Saved"});
    const QByteArray old = groupsOf({"Saved"});
    QCOMPARE(readAll(path), old);
    add(s.w, "Not saved");

    // The folder becomes read-only. Root writes anyway, so the save runs in a
    // child that has given up root.
    QFile::setPermissions(s.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(folder,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        // Neither file may be written; the companion, written first, is the one named.
        auto told = [&](int index) {
            return s.platform.messages.size() == index + 1 &&
                   s.platform.messages[index].title == "Warning!" &&
                   s.platform.messages[index].buttons == MessageButtons::OK &&
                   s.platform.messages[index].text.contains(folder + "/test.lyt");
        };
        click(s.w->cmdSaveTest);
        if (!told(0) || !s.w->authoring().TestChanged) _exit(11);
        // Exit: Yes tries to save, the failure is told and the program stays.
        s.platform.queueAnswer(MessageAnswer::Yes);
        s.w->mnuExit->trigger();
        if (!told(2) || s.forms.ended() || s.platform.endCount != 0) _exit(12);
        // New: the command stops at the failed save; no dialog follows.
        const int dialogs = s.platform.dialogs.size();
        s.platform.queueAnswer(MessageAnswer::Yes);
        s.w->mnuCreate->trigger();
        if (!told(4) || s.platform.dialogs.size() != dialogs) _exit(13);
        if (s.w->lisTestQuests->count() != 2 || !s.w->authoring().TestChanged) _exit(14);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList({"test.lyt", "test.tst"}));
}

void AuthoringWindowTest::leavingWithUnsavedWork_data() {
    QTest::addColumn<QString>("way");   // "take": Test > Take a Test; "close": the close box
    QTest::addColumn<QString>("work");  // "unsaved", "saved", or "unnamed" (a save that fails)
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("leaves");
    for (const char* way : {"take", "close"}) {
        QTest::addRow("%s, unsaved, Yes", way)
            << way << "unsaved" << int(MessageAnswer::Yes) << true;
        QTest::addRow("%s, unsaved, No", way) << way << "unsaved" << int(MessageAnswer::No) << true;
        QTest::addRow("%s, unsaved, Cancel", way)
            << way << "unsaved" << int(MessageAnswer::Cancel) << false;
        QTest::addRow("%s, nothing changed", way) << way << "saved" << -1 << true;
        QTest::addRow("%s, no name, Yes fails", way)
            << way << "unnamed" << int(MessageAnswer::Yes) << false;
    }
}

void AuthoringWindowTest::leavingWithUnsavedWork() {
    QFETCH(QString, way);
    QFETCH(QString, work);
    QFETCH(int, answer);
    QFETCH(bool, leaves);
    Stand s;
    const QString path = s.path("current.tst");
    if (work == "unnamed") {
        s.platform.queueCancel();  // the first Add asks for a name: none given
        addPlain(s.w, "Nowhere to go");
    } else {
        namedTest(s, path, {"Saved"});
        if (work == "unsaved") addPlain(s.w, "Unsaved");
    }
    QPointer<frmInstructor> w = s.w;
    if (answer >= 0) s.platform.queueAnswer(MessageAnswer(answer));

    if (way == "take") {
        QVERIFY(choose(w, "take"));
    } else {
        // As the window manager closes it: a close request from the window system.
        QCOMPARE(w->windowHandle()->close(), leaves);
    }
    QVERIFY(s.platform.queuesEmpty());

    const QString prompt = way == "take" ? kTakePrompt : kClosePrompt;
    if (work == "saved") {
        QVERIFY(s.platform.messages.isEmpty());  // nothing to lose, nothing asked
    } else {
        QVERIFY(!s.platform.messages.isEmpty());
        QCOMPARE(s.platform.messages[0].text, prompt);
        QCOMPARE(s.platform.messages[0].title, QStringLiteral("Warning!"));
        QCOMPARE(s.platform.messages[0].buttons, MessageButtons::YesNoCancel);
    }
    if (work == "unnamed") {
        // The failed save is told, and the work stays on screen.
        QCOMPARE(s.platform.messages.size(), 2);
        QCOMPARE(s.platform.messages[1].title, QStringLiteral("Warning!"));
        QCOMPARE(s.platform.messages[1].buttons, MessageButtons::OK);
    } else {
        const bool saved = work == "unsaved" && answer == int(MessageAnswer::Yes);
        QCOMPARE(readAll(path), saved ? groupsOf({"Saved", "Unsaved"}) : groupsOf({"Saved"}));
        QCOMPARE(s.platform.messages.size(), work == "saved" ? 0 : 1);
    }

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!leaves) {
        QVERIFY(w && w->isVisible());
        QCOMPARE(s.forms.instructor(), w.data());
        QVERIFY(w->authoring().TestChanged);
        QCOMPARE(w->lisTestQuests->count(), work == "unnamed" ? 1 : 2);
        QVERIFY(!s.forms.student());
        QVERIFY(!s.forms.ended());
        return;
    }
    QVERIFY(w.isNull());
    QVERIFY(!s.forms.instructor());
    if (way == "take") {
        QVERIFY(s.forms.student() && s.forms.student()->isVisible());
        QVERIFY(!s.forms.ended());
    } else {
        // It was the program's only window: closing it ends the program.
        QVERIFY(s.forms.ended());
        QCOMPARE(s.platform.endCount, 1);
    }
}

// ---- Selection after Save As, files cut short, what the controls show and take --------

void AuthoringWindowTest::saveAsKeepsTheUsersSelection_data() {
    QTest::addColumn<bool>("saves");
    QTest::newRow("saved") << true;
    QTest::newRow("save fails on a folder") << false;
}

// An earlier command's selection must not come back after Save As: the next Edit,
// Remove, Up or Down would act on a question the user did not pick.
void AuthoringWindowTest::saveAsKeepsTheUsersSelection() {
    QFETCH(bool, saves);
    Stand s;
    namedTest(s, s.path("four.tst"), {"Q1", "Q2", "Q3", "Q4"});
    selectEntry(s.w, 1);
    addPlain(s.w, "Q5");
    QCOMPARE(selectedRow(s.w), 1);
    selectEntry(s.w, 3);

    const QString chosen = s.path(saves ? "other.tst" : "folder.tst");
    if (!saves) QVERIFY(QDir().mkdir(chosen));
    s.platform.queueFile(chosen);
    QVERIFY(choose(s.w, "mnuSaveAs"));
    QCOMPARE(s.platform.messages.size(), saves ? 0 : 1);
    if (saves) QCOMPARE(readAll(chosen), groupsOf({"Q1", "Q2", "Q3", "Q4", "Q5"}));
    QCOMPARE(selectedRow(s.w), 3);

    // The next command acts on the question the user picked.
    click(s.w->cmdRemoveTestQuest);
    QCOMPARE(listTexts(s.w), QStringList({"Q1", "Q2", "Q3", "Q5"}));
}

void AuthoringWindowTest::openOfAFileEndingInsideAQuestionIsTold_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("told");  // empty: nothing is told
    const QString ends = QStringLiteral("the file ends inside question ");
    QTest::newRow("whole file") << 1440 << 3 << QString();
    QTest::newRow("inside the first question")
        << 100 << 0 << "No question could be read: " + ends + "1.";
    QTest::newRow("inside the second question's type")
        << 480 + 477 << 1 << "Only 1 question could be read: " + ends + "2.";
    QTest::newRow("third group's first quote")
        << 961 << 2 << "Only 2 questions could be read: " + ends + "3.";
    QTest::newRow("without the last closing quote")
        << 1440 - 3 << 2 << "Only 2 questions could be read: " + ends + "3.";
    // A negative length stands for a whole file of that many questions.
    QTest::newRow("a whole file of 100 questions") << -100 << 100 << QString();
    QTest::newRow("a file of 101 questions")
        << -101 << 100
        << QStringLiteral("Only the first 100 questions could be read: the file holds more "
                          "than 100, and a test holds 100 at most.");
}

// A later Save would write the shorter test over the file, so the user hears of
// it once, after the read; the file stays as it was.
void AuthoringWindowTest::openOfAFileEndingInsideAQuestionIsTold() {
    QFETCH(int, length);
    QFETCH(int, entries);
    QFETCH(QString, told);
    Stand s;
    QByteArrayList texts{"One", "Two", "Three"};
    if (length < 0) {  // a file of more questions than a test can hold
        texts.clear();
        for (int i = 1; i <= -length; ++i) texts << "Q" + QByteArray::number(i);
    }
    const QByteArray bytes = length < 0 ? groupsOf(texts) : groupsOf(texts).left(length);
    const QString path = s.path("cut.tst");
    QVERIFY(writeBytes(path, bytes));

    s.platform.queueFile(path);
    QVERIFY(choose(s.w, "mnuOpen"));
    QCOMPARE(s.w->lisTestQuests->count(), entries);
    QCOMPARE(s.w->lblCurTest->text(), "Current Test: " + path);
    if (told.isEmpty()) {
        QVERIFY(s.platform.messages.isEmpty());
    } else {
        QCOMPARE(s.platform.messages.size(), 1);
        QCOMPARE(s.platform.messages[0].text, told);
        QCOMPARE(s.platform.messages[0].title, QStringLiteral("Warning!"));
        QCOMPARE(s.platform.messages[0].buttons, MessageButtons::OK);
    }
    QCOMPARE(s.platform.unanswered, 0);
    QCOMPARE(readAll(path), bytes);
    QVERIFY(!QFile::exists(s.path("cut.lyt")));
}

// A line break pasted into an option text box is kept as CR LF, like one in the
// question: the record holds one form of line break.
void AuthoringWindowTest::lineBreakInAnOptionIsStoredAsCrLf() {
    Stand s;
    s.platform.queueFile(s.path("breaks.tst"));
    compose(s.w, "Which drinks?\nPick one.", 'M', 1, {"", "Water"});
    QGuiApplication::clipboard()->setText(QStringLiteral("Tea\nCoffee"));
    s.w->txtOption1->setFocus();
    QTest::keyClick(s.w->txtOption1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(s.w->txtOption1->text(), QStringLiteral("Tea\nCoffee"));
    click(s.w->cmdAddToTest);

    const QuestionRecord& r = s.data.TestQuestions(1);
    QCOMPARE(r.question.trimmedText(), QStringLiteral("Which drinks?\r\nPick one."));
    QCOMPARE(r.opt1.trimmedText(), QStringLiteral("Tea\r\nCoffee"));
    click(s.w->cmdSaveTest);
    QCOMPARE(readAll(s.path("breaks.tst")),
             group("Which drinks?\r\nPick one.", {"Tea\r\nCoffee", "Water"}, "A", "M"));

    // Edit Question gives the box back its own line break.
    selectEntry(s.w, 0);
    click(s.w->cmdReviewQuestion);
    QCOMPARE(s.w->txtOption1->text(), QStringLiteral("Tea\nCoffee").leftJustified(49));
}

void AuthoringWindowTest::labelShowsThePathAsItIs() {
    Stand s;
    const QString path = s.path("x<b>y & z.tst");
    QVERIFY(writeBytes(path, groupsOf({"One"})));
    s.platform.queueFile(path);
    QVERIFY(choose(s.w, "mnuOpen"));
    QCOMPARE(s.w->lblCurTest->text(), "Current Test: " + path);
    QVERIFY(drawsAsPlainText(s.w->lblCurTest));
}

// An option button takes a click anywhere in its box; with a blank caption, the
// answer buttons' right part would otherwise be dead.
void AuthoringWindowTest::optionButtonsTakeAClickAnywhereInTheirBox() {
    Stand s;
    for (int answer = 1; answer <= 4; ++answer) {
        QRadioButton* button = answerButton(s.w, answer);
        QVERIFY(button->text().isEmpty());
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(button->width() - 1, button->height() / 2));
        QVERIFY2(button->isChecked(), qPrintable(button->objectName()));
    }
    // Past the end of its caption a type button still runs its command.
    QRadioButton* trueFalse = s.w->optTrueFalse;
    QTest::mouseClick(trueFalse, Qt::LeftButton, {},
                      QPoint(trueFalse->width() - 1, trueFalse->height() - 1));
    QVERIFY(trueFalse->isChecked());
    QCOMPARE(s.w->txtOption1->text(), QStringLiteral("True"));
    QVERIFY(!s.w->opt4Template->isChecked() && !s.w->opt4Template->isEnabled());
}

QTEST_MAIN(AuthoringWindowTest)
#include "tst_authoring_window.moc"
