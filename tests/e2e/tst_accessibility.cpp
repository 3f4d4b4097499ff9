// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers and keyboard users get from the windows, read the way they
// read it: names through Qt's accessibility interfaces (what the AT-SPI bridge
// hands on), keys as real key events.
//
// - Every control is named after its caption; a text box or the list after what
//   it holds; and the name follows every change of the caption.
// - The results window's two boxes describe the lines printed in them.
// - Tab visits the controls in the order the windows give, and every menu item
//   and button can be reached and used without a mouse.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <optional>

#include "app/Forms.h"
#include "authoring/Form1.h"
#include "authoring/frmInstructor.h"
#include "platform/ScriptedPlatform.h"
#include "results/PictureBox.h"
#include "results/frmDisplayGrade.h"
#include "taking/frmStudent.h"
#include "testfile/TestFile.h"

namespace {

// Controls without a caption of their own, and the names that tell what they do.
const QHash<QString, QString> kNamedWithoutCaption{
    {"cmdUp", "Up"},
    {"cmdDown", "Down"},
    {"opt1template", "Answer 1"},
    {"opt2Template", "Answer 2"},
    {"opt3Template", "Answer 3"},
    {"opt4Template", "Answer 4"},
};

// The caption a control shows, or what a text box or list holds; nothing for
// widgets that are not controls of their own (the client area, the rule).
std::optional<QString> captionOf(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* box = qobject_cast<QGroupBox*>(w)) return box->title();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(w)) return rich->toPlainText();
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
        return entries.join(u'\n');
    }
    return std::nullopt;
}

QString accessibleText(QObject* o, QAccessible::Text which) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    return iface ? iface->text(which) : QStringLiteral("<no interface>");
}

// Every control of the window whose accessible name is not its caption. A control
// whose caption is empty has no name of its own to give; Qt may then name it after
// the frame it lies in, which is left alone.
QStringList namesOutOfStep(QWidget* window) {
    QStringList wrong;
    if (accessibleText(window, QAccessible::Name) != window->windowTitle())
        wrong << QStringLiteral("window: %1").arg(accessibleText(window, QAccessible::Name));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        if (kNamedWithoutCaption.contains(name)) {
            if (accessibleText(w, QAccessible::Name) != kNamedWithoutCaption[name])
                wrong << name + ": " + accessibleText(w, QAccessible::Name);
            continue;
        }
        const std::optional<QString> caption = captionOf(w);
        if (!caption || caption->isEmpty()) continue;
        const QString spoken = accessibleText(w, QAccessible::Name);
        if (spoken != *caption)
            wrong << QStringLiteral("%1: named \"%2\", shows \"%3\"").arg(name, spoken, *caption);
    }
    return wrong;
}

#define VERIFY_NAMES(window, step)                                                      \
    do {                                                                                \
        const QStringList wrong = namesOutOfStep(window);                               \
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral(step ": ") + wrong.join("; "))); \
    } while (false)

QString writeTest(const QTemporaryDir& dir, const QString& name,
                  const QList<QStringList>& questions) {
    TestProgram data;
    data.ClearTestQuestions();
    for (int i = 0; i < questions.size(); ++i) {
        const QStringList& q = questions[i];  // question, 4 options, answer, type
        data.TestQuestions(i + 1).set(q[0], q.mid(1, 4), q[5], q[6]);
    }
    const QString path = dir.filePath(name);
    return WriteTestFile(path, data, int(questions.size())) ? path : QString();
}

const QList<QStringList> kTwoQuestions{
    {"Largest planet?", "Mercury", "Venus", "Jupiter", "Mars", "C", "M"},
    {"The sun is a star.", "True", "False", "", "", "A", "T"},
};

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// ---- The keyboard ----------------------------------------------------------------

QWidget* focused() { return QApplication::focusWidget(); }

// Presses a key where the keyboard is: an open menu, else the focused control.
void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = focused() ? focused() : window;
    QTest::keyClick(target, key, mods);
}

bool activate(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Presses Tab until the control has the focus; false when a whole round of the
// window's controls goes by without it.
bool tabTo(QWidget* window, QWidget* control) {
    const int round = int(window->findChildren<QWidget*>().size());
    for (int i = 0; i <= round && focused() != control; ++i) press(window, Qt::Key_Tab);
    return focused() == control;
}

// Alt, then the arrow keys to the item, then Return: as a keyboard user chooses
// from the menu bar. False when the item cannot be reached that way.
bool chooseByKeyboard(QWidget* window, QMenuBar* bar, QAction* item) {
    QMenu* menu = nullptr;
    for (QAction* top : bar->actions()) {
        if (top->menu() && top->menu()->actions().contains(item)) menu = top->menu();
    }
    if (!menu) return false;
    // Alt on its own puts the menu bar into keyboard mode on its first menu.
    QWidget* at = focused() ? focused() : window;
    QTest::keyPress(at, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(at, Qt::Key_Alt, Qt::NoModifier);
    if (!bar->activeAction()) return false;
    for (int i = 0; i < bar->actions().size() && bar->activeAction()->menu() != menu; ++i)
        QTest::keyClick(bar, Qt::Key_Right);
    if (bar->activeAction()->menu() != menu) return false;
    QTest::keyClick(bar, Qt::Key_Down);  // opens the menu
    if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) return false;
    for (int i = 0; i <= menu->actions().size() && menu->activeAction() != item; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    if (menu->activeAction() != item) {
        QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(bar, Qt::Key_Escape);
        return false;
    }
    QTest::keyClick(menu, Qt::Key_Return);
    return true;
}

// The controls that Tab stops at, one round from the control that has the focus.
QStringList tabRound(QWidget* window) {
    QStringList stops;
    QWidget* start = focused();
    const int round = int(window->findChildren<QWidget*>().size());
    for (int i = 0; i < round; ++i) {
        press(window, Qt::Key_Tab);
        if (focused() == start) break;
        stops << (focused() ? focused()->objectName() : QStringLiteral("<none>"));
    }
    return stops;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
  private slots:
    void namesFollowTheTestTakingWindow();
    void namesFollowTheAuthoringWindow();
    void resultsBoxesDescribeTheirLines();
    void tabFollowsTheAuthoringOrder();
    void tabFollowsTheTestTakingOrder();
    void takingATestWithTheKeyboardOnly();
    void everyMenuItemFromTheKeyboard();
    void authoringWithTheKeyboardOnly();
    void answerButtonsReachableAfterTrueFalse();

  private:
    QTemporaryDir dir_;
};

void AccessibilityTest::namesFollowTheTestTakingWindow() {
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmStudent* w = forms.loadStudent();
    VERIFY_NAMES(w, "after loading");

    const QString path = writeTest(dir_, "two.tst", kTwoQuestions);
    platform.queueFile(path);
    w->mnuOpen->trigger();
    QCOMPARE(w->lblTestName->text(), path);
    VERIFY_NAMES(w, "after Open");

    click(w->Command1);
    QCOMPARE(w->lblQuestionType->text(), QStringLiteral("Multiple Choice"));
    VERIFY_NAMES(w, "question 1");
    // The option buttons carry their option texts, at full width like the captions.
    QCOMPARE(accessibleText(w->opt3, QAccessible::Name), QStringLiteral("Jupiter").leftJustified(50));
    QCOMPARE(accessibleText(w->txtQuestion, QAccessible::Name),
             QStringLiteral("Largest planet?").leftJustified(250));

    click(w->opt3);
    click(w->cmdNextQuestion);
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("2"));
    VERIFY_NAMES(w, "question 2");
    QCOMPARE(accessibleText(w->lblQuestionType, QAccessible::Name), QStringLiteral("True/False"));

    // Back to the first window state after a switch to authoring and back.
    w->edit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    forms.instructor()->take->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    VERIFY_NAMES(forms.student(), "loaded again");
    QCOMPARE(accessibleText(forms.student()->lblQuestionNumber, QAccessible::Name),
             QStringLiteral("0"));
}

void AccessibilityTest::namesFollowTheAuthoringWindow() {
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmInstructor* w = forms.loadInstructor();
    VERIFY_NAMES(w, "after loading");

    QTest::keyClicks(w->txtQuestTemplate, "What is 2 + 2?");
    click(w->optMultiple);
    QTest::keyClicks(w->txtOption1, "3");
    QTest::keyClicks(w->txtOption2, "4");
    QTest::mouseClick(w->opt2Template, Qt::LeftButton, {}, QPoint(8, 8));
    VERIFY_NAMES(w, "typed");
    QCOMPARE(accessibleText(w->txtOption2, QAccessible::Name), QStringLiteral("4"));

    platform.queueFile(dir_.filePath("names.tst"));
    click(w->cmdAddToTest);
    QCOMPARE(w->lisTestQuests->count(), 1);
    VERIFY_NAMES(w, "first question added, test named");
    QCOMPARE(accessibleText(w->lblCurTest, QAccessible::Name),
             "Current Test: " + dir_.filePath("names.tst"));

    click(w->optTrueFalse);  // options 1 and 2 become True and False from code
    QCOMPARE(w->txtOption1->text(), QStringLiteral("True"));
    VERIFY_NAMES(w, "True/False");
    click(w->cmdClearTemplate);
    QTest::keyClicks(w->txtQuestTemplate, "Second");
    click(w->optTrueFalse);
    QTest::mouseClick(w->opt1template, Qt::LeftButton, {}, QPoint(8, 8));
    click(w->cmdAddToTest);
    VERIFY_NAMES(w, "second question added");
    QCOMPARE(accessibleText(w->lisTestQuests, QAccessible::Name),
             QStringLiteral("What is 2 + 2?\nSecond"));

    // Down rebuilds the list from the store: the entries become the stored texts.
    w->lisTestQuests->setCurrentRow(0);
    click(w->cmdDown);
    VERIFY_NAMES(w, "after Down");
    QCOMPARE(accessibleText(w->lisTestQuests, QAccessible::Name),
             QStringLiteral("Second").leftJustified(250) + "\n" +
                 QStringLiteral("What is 2 + 2?").leftJustified(250));

    // Edit Question fills the template from code.
    w->lisTestQuests->setCurrentRow(1);
    click(w->cmdReviewQuestion);
    VERIFY_NAMES(w, "after Edit Question");
    QCOMPARE(accessibleText(w->txtQuestTemplate, QAccessible::Name),
             QStringLiteral("What is 2 + 2?").leftJustified(250));

    click(w->cmdSaveTest);
    platform.queueFile(writeTest(dir_, "opened.tst", kTwoQuestions));
    w->mnuOpen->trigger();
    VERIFY_NAMES(w, "after Open");
    QCOMPARE(accessibleText(w->lblCurTest, QAccessible::Name),
             "Current Test: " + dir_.filePath("opened.tst"));

    Form1* about = forms.showAbout();
    VERIFY_NAMES(about, "about window");
    QCOMPARE(platform.unanswered, 0);
}

void AccessibilityTest::resultsBoxesDescribeTheirLines() {
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmStudent* w = forms.loadStudent();
    platform.queueFile(writeTest(dir_, "graded.tst", kTwoQuestions));
    w->mnuOpen->trigger();
    click(w->Command1);
    click(w->opt3);
    click(w->cmdNextQuestion);
    click(w->opt2);
    click(w->cmdFinished);
    frmDisplayGrade* results = forms.results();
    QVERIFY(results);
    VERIFY_NAMES(results, "results");
    QCOMPARE(accessibleText(results->picScore, QAccessible::Description),
             QStringLiteral("Out of 2 questions\nyou answered 1 correctly.\nYour score is 50."));
    QCOMPARE(accessibleText(results->picAnswers, QAccessible::Description),
             QStringLiteral("1 - C\tX2 - BX"));
    QCOMPARE(accessibleText(results->picScore, QAccessible::Name), QStringLiteral("Score"));
    QCOMPARE(accessibleText(results->picAnswers, QAccessible::Name), QStringLiteral("Answers"));
}

void AccessibilityTest::tabFollowsTheAuthoringOrder() {
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmInstructor* w = forms.loadInstructor();
    // A named test, so that every button is on.
    platform.queueFile(dir_.filePath("tabs.tst"));
    w->mnuCreate->trigger();
    QVERIFY(w->cmdSaveTest->isEnabled());
    QVERIFY(activate(w));
    w->optMultiple->setFocus();

    // The window's focus order. Option buttons of one group are one stop, as on
    // every desktop: Tab enters the group, the arrow keys move within it.
    const QStringList order{
        "optMultiple",       "optTrueFalse", "txtQuestTemplate", "opt1template",
        "cmdClearTemplate",  "cmdAddToTest", "txtOption1",       "txtOption2",
        "txtOption3",        "txtOption4",   "lisTestQuests",    "cmdRemoveTestQuest",
        "cmdReviewQuestion", "cmdUp",        "cmdDown",          "cmdSaveTest",
        "opt3Template",      "opt4Template", "opt2Template"};
    const QStringList typeGroup{"optMultiple", "optTrueFalse"};
    const QStringList answerGroup{"opt1template", "opt2Template", "opt3Template", "opt4Template"};
    QStringList expected;
    for (const QString& name : order) {
        const QStringList* group = typeGroup.contains(name)     ? &typeGroup
                                   : answerGroup.contains(name) ? &answerGroup
                                                                : nullptr;
        bool groupSeen = false;
        for (const QString& e : expected) groupSeen = groupSeen || (group && group->contains(e));
        if (!groupSeen) expected << name;
    }
    const QStringList stops = tabRound(w);
    QCOMPARE(QStringList{"optMultiple"} + stops, expected);

    // Shift+Tab goes the same way back.
    QStringList back;
    for (int i = 0; i < expected.size() - 1; ++i) {
        press(w, Qt::Key_Backtab, Qt::ShiftModifier);
        back.prepend(focused()->objectName());
    }
    QCOMPARE(back, expected.mid(1));
}

void AccessibilityTest::tabFollowsTheTestTakingOrder() {
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmStudent* w = forms.loadStudent();
    QVERIFY(activate(w));
    // Top to bottom as the window reads: the question, its options (one stop),
    // then the buttons that are on, left to right.
    w->txtQuestion->setFocus();
    QCOMPARE(tabRound(w), QStringList({"opt1"}));
    platform.queueFile(writeTest(dir_, "order.tst", kTwoQuestions));
    w->mnuOpen->trigger();
    w->txtQuestion->setFocus();
    QCOMPARE(tabRound(w), QStringList({"opt1", "Command1"}));
    click(w->Command1);
    w->txtQuestion->setFocus();
    QCOMPARE(tabRound(w), QStringList({"opt1", "cmdNextQuestion"}));
    click(w->opt4);
    click(w->cmdNextQuestion);
    w->txtQuestion->setFocus();
    QCOMPARE(tabRound(w), QStringList({"opt1", "cmdFinished"}));
}

void AccessibilityTest::takingATestWithTheKeyboardOnly() {
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmStudent* w = forms.loadStudent();
    QVERIFY(activate(w));

    platform.queueFile(writeTest(dir_, "keys.tst", kTwoQuestions));
    QVERIFY(chooseByKeyboard(w, w->menuBar(), w->mnuOpen));
    QCOMPARE(platform.dialogs.size(), 1);
    QCOMPARE(forms.taking().QuestionCount, qint16(2));

    // Begin with Space; the focus moves on from the button that goes off.
    QVERIFY(tabTo(w, w->Command1));
    press(w, Qt::Key_Space);
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("1"));
    QVERIFY(focused() && focused() != w->Command1);

    // The options are one stop; the arrow keys move among them, Space chooses.
    QVERIFY(tabTo(w, w->opt1));
    press(w, Qt::Key_Down);
    press(w, Qt::Key_Down);
    QCOMPARE(focused(), w->opt3);
    press(w, Qt::Key_Space);
    QVERIFY(w->opt3->isChecked());
    QVERIFY(tabTo(w, w->cmdNextQuestion));
    press(w, Qt::Key_Space);
    QCOMPARE(data.StudentAnswers(1), QStringLiteral("C"));
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("2"));

    // Next cleared the options for the new question. This one is true/false:
    // option 3, chosen last, is greyed now, and Tab must still reach the group;
    // the arrows never land on the two options that are off.
    QVERIFY(!w->opt3->isEnabled());
    QVERIFY(tabTo(w, w->opt1));
    press(w, Qt::Key_Down);
    QCOMPARE(focused(), w->opt2);
    press(w, Qt::Key_Down);
    QCOMPARE(focused(), w->opt2);
    press(w, Qt::Key_Space);
    QVERIFY(w->opt2->isChecked());
    QVERIFY(tabTo(w, w->cmdFinished));
    press(w, Qt::Key_Space);
    QVERIFY(forms.results());
    QCOMPARE(data.StudentAnswers(2), QStringLiteral("B"));
    QCOMPARE(data.ScorePercent, qint16(50));

    QVERIFY(activate(w));
    QVERIFY(chooseByKeyboard(w, w->menuBar(), w->mnuExit));
    QCOMPARE(platform.endCount, 1);
}

void AccessibilityTest::everyMenuItemFromTheKeyboard() {
    // Each item of both main windows, reached with Alt and the arrow keys and
    // chosen with Return, each in a program of its own. An item that is off cannot
    // be chosen, so the authoring window first gets a named test.
    for (const QString window : {"frmStudent", "frmInstructor"}) {
        QStringList names;
        {
            TestProgram data;
            ScriptedPlatform platform;
            Forms forms(data, platform);
            FormWindow* w = window == "frmStudent" ? static_cast<FormWindow*>(forms.loadStudent())
                                                   : forms.loadInstructor();
            for (QAction* item : w->findChildren<QAction*>()) {
                if (!item->isSeparator() && !item->menu() && !item->objectName().isEmpty())
                    names << item->objectName();
            }
        }
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            const QString what = window + ": " + name;
            TestProgram data;
            ScriptedPlatform platform;
            Forms forms(data, platform);
            FormWindow* w = nullptr;
            if (window == "frmStudent") {
                w = forms.loadStudent();
            } else {
                frmInstructor* author = forms.loadInstructor();
                platform.queueFile(dir_.filePath("menus.tst"));
                author->mnuCreate->trigger();
                w = author;
            }
            QVERIFY(activate(w));
            auto* item = w->findChild<QAction*>(name);
            QVERIFY2(item && item->isEnabled(), qPrintable(what));
            QSignalSpy chosen(item, &QAction::triggered);
            QVERIFY2(chooseByKeyboard(w, w->menuBar(), item), qPrintable(what));
            QVERIFY2(chosen.size() == 1, qPrintable(what));
            QVERIFY2(!QApplication::activePopupWidget(), qPrintable(what + ": a menu stayed open"));
        }
    }
}

void AccessibilityTest::authoringWithTheKeyboardOnly() {
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmInstructor* w = forms.loadInstructor();
    QVERIFY(activate(w));
    const QString path = dir_.filePath("typed.tst");

    // Template: the type group, the text, the answer group, the option texts.
    QVERIFY(tabTo(w, w->optMultiple));
    press(w, Qt::Key_Space);
    QVERIFY(w->optMultiple->isChecked());
    QVERIFY(tabTo(w, w->txtQuestTemplate));
    QTest::keyClicks(focused(), "Typed, not clicked?");
    QVERIFY(tabTo(w, w->opt1template));
    press(w, Qt::Key_Space);
    QVERIFY(w->opt1template->isChecked());
    for (QLineEdit* box : {w->txtOption1, w->txtOption2}) {
        QVERIFY(tabTo(w, box));
        QTest::keyClicks(focused(), box == w->txtOption1 ? "Yes" : "No");
    }
    platform.queueFile(path);
    QVERIFY(tabTo(w, w->cmdAddToTest));
    press(w, Qt::Key_Space);
    QCOMPARE(w->lisTestQuests->count(), 1);
    QCOMPARE(data.CurrentTestPath, path);

    // The list and its buttons: choose the entry with the arrows, Edit Question with Space.
    QVERIFY(tabTo(w, w->lisTestQuests));
    press(w, Qt::Key_Down);
    press(w, Qt::Key_Space);
    QCOMPARE(w->lisTestQuests->selectedItems().size(), 1);
    click(w->cmdClearTemplate);
    QVERIFY(tabTo(w, w->cmdReviewQuestion));
    press(w, Qt::Key_Space);
    QCOMPARE(w->txtQuestTemplate->toPlainText(), QStringLiteral("Typed, not clicked?").leftJustified(250));

    // Save Test with Space writes the file.
    QVERIFY(tabTo(w, w->cmdSaveTest));
    press(w, Qt::Key_Space);
    QCOMPARE(QFileInfo(path).size(), 480);
    QVERIFY(!w->authoring().TestChanged);

    // Take a Test from the menu, by keyboard.
    QVERIFY(chooseByKeyboard(w, w->menuBar(), w->take));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(forms.student());
    QVERIFY(!forms.instructor());
    QCOMPARE(platform.messages.size(), 0);
}

void AccessibilityTest::answerButtonsReachableAfterTrueFalse() {
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmInstructor* w = forms.loadInstructor();
    QVERIFY(activate(w));

    // Answer 3 chosen with the keyboard, then True/False, which greys answers 3 and 4.
    QVERIFY(tabTo(w, w->opt1template));
    press(w, Qt::Key_Down);
    press(w, Qt::Key_Down);
    QCOMPARE(focused(), w->opt3Template);
    press(w, Qt::Key_Space);
    QVERIFY(w->opt3Template->isChecked());
    QVERIFY(tabTo(w, w->optMultiple));
    press(w, Qt::Key_Down);
    QCOMPARE(focused(), w->optTrueFalse);
    press(w, Qt::Key_Space);
    QVERIFY(w->optTrueFalse->isChecked());
    QVERIFY(!w->opt3Template->isEnabled());

    // The answer buttons that are on can still be reached and chosen.
    QVERIFY(tabTo(w, w->opt1template));
    press(w, Qt::Key_Down);
    QCOMPARE(focused(), w->opt2Template);
    press(w, Qt::Key_Space);
    QVERIFY(w->opt2Template->isChecked());
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
