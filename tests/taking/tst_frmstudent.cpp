// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

#include "results/frmDisplayGrade.h"
#include "support/PlainText.h"
#include "taking/StudentDriver.h"
#include "taking/TestTaking.h"

class FrmStudentTest : public QObject {
    Q_OBJECT
  private slots:
    void pathShowsAsItIs();
    void fileTextsShowAsTheyAre();
    void optionButtonTakesAClickAnywhereInItsBox();
    void layout_data();
    void layout();
    void windowAndMenus();
    void questionDisplayLooksLikeTheWindow();
    void startsWithNoTestOpen();
    void openCancelledBeforeAnyTest();
    void testWithNoQuestionsStopsAtTheEndOfTheStore_data();
    void testWithNoQuestionsStopsAtTheEndOfTheStore();
    void typedNameOfMissingFile();
    void oneQuestionTest_data();
    void oneQuestionTest();
    void twoQuestionTest();
    void testNamedOnTheCommandLine();
    void hundredQuestionTest();
    void moreThanAHundredRecords();
    void nextOrFinishedWithNoOption();
    void questionType_data();
    void questionType();
    void textsAreShownUntrimmed();
    void fileEndingInItsThirdRecord();
    void takingAgain_data();
    void takingAgain();
    void gradingLeavesTheLastQuestionOnScreen();
    void exitEndsAtOnce();
    void exitIsOffDuringATest();
    void editATestLeadsOutAndBackAfresh();
};

namespace {

struct Expected {
    QString parent;
    int left, top, width, height;
    QString family;
    double points;
    bool bold;
};

int px(int twipsValue) { return qRound(twipsValue / 15.0); }

}  // namespace

void FrmStudentTest::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("twipsRect");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    const QString sans = "MS Sans Serif", serif = "Times New Roman", arial = "Arial";
    auto row = [](const char* name, const char* kind, const char* parent, QRect r,
                  const QString& family, double points, bool bold) {
        QTest::newRow(name) << QString(name) << QString(kind) << QString(parent) << r << family
                            << points << bold;
    };
    row("lblTestName", "QLabel", "client", {2130, 120, 7815, 525}, serif, 9, false);
    row("Label2", "QLabel", "client", {-120, 120, 1935, 255}, sans, 9.75, true);
    row("lblQuestionNumber", "QLabel", "client", {1440, 120, 375, 255}, serif, 12, true);
    row("Frame1", "QGroupBox", "client", {480, 720, 9495, 3495}, arial, 11.25, true);
    row("lblQuestionType", "QLabel", "client", {2760, 840, 4575, 255}, sans, 9.75, false);
    row("txtQuestion", "QTextEdit", "client", {960, 960, 8535, 3015}, sans, 18, false);
    row("frmAnswers", "QGroupBox", "client", {360, 4320, 9615, 2895}, arial, 11.25, true);
    row("opt1", "QRadioButton", "frmAnswers", {1080, 360, 7575, 375}, sans, 12, false);
    row("opt2", "QRadioButton", "frmAnswers", {1080, 960, 7575, 375}, sans, 12, false);
    row("opt3", "QRadioButton", "frmAnswers", {1080, 1560, 7575, 375}, sans, 12, false);
    row("opt4", "QRadioButton", "frmAnswers", {1080, 2160, 7575, 375}, sans, 12, false);
    // The buttons keep the window's default font.
    row("Command1", "QPushButton", "client", {1800, 7320, 1455, 495}, sans, 8.25, false);
    row("cmdNextQuestion", "QPushButton", "client", {4440, 7320, 1575, 495}, sans, 8.25, false);
    row("cmdFinished", "QPushButton", "client", {7200, 7320, 1335, 495}, sans, 8.25, false);
}

void FrmStudentTest::layout() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, twipsRect);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    Session s;
    QWidget* control = s.w()->findChild<QWidget*>(name);
    QVERIFY(control);
    QVERIFY(control->inherits(kind.toLatin1()));
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), QRect(px(twipsRect.x()), px(twipsRect.y()), px(twipsRect.width()),
                                        px(twipsRect.height())));
    const QFont font = control->font();
    QCOMPARE(font.families().value(0), family);
    QCOMPARE(font.pixelSize(), qRound(points * 96 / 72));
    QCOMPARE(font.bold(), bold);
    // What is drawn is the named family or its metric twin.
    const QString drawn = QFontInfo(font).family();
    const QStringList twins = family == "Times New Roman"
                                  ? QStringList{family, "Liberation Serif"}
                                  : QStringList{family, "Liberation Sans", "DejaVu Sans"};
    QVERIFY2(twins.contains(drawn), qPrintable(drawn));
    QVERIFY(control->isVisible());
}

void FrmStudentTest::windowAndMenus() {
    Session s;
    frmStudent* w = s.w();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), QStringLiteral("Test"));
    QCOMPARE(w->client()->size(), QSize(690, 528));
    QCOMPARE(w->client()->y(), w->menuBar()->height());
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!w->parentWidget());

    QMenu* file = w->findChild<QMenu*>("mnuTest");
    QMenu* test = w->findChild<QMenu*>("test");
    QVERIFY(file && test);
    QCOMPARE(file, w->mnuTest);
    QCOMPARE(test, w->test);
    const QList<QAction*> bar = w->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), QStringLiteral("File"));
    QCOMPARE(bar[1]->text(), QStringLiteral("Test"));
    const QList<QAction*> items = file->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->objectName(), QStringLiteral("mnuOpen"));
    QCOMPARE(items[0]->text(), QStringLiteral("Open"));
    QCOMPARE(items[1]->objectName(), QStringLiteral("mnuHyphen1"));
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2]->objectName(), QStringLiteral("mnuExit"));
    QCOMPARE(items[2]->text(), QStringLiteral("Exit"));
    QCOMPARE(test->actions().size(), 1);
    QCOMPARE(test->actions()[0]->objectName(), QStringLiteral("edit"));
    QCOMPARE(test->actions()[0]->text(), QStringLiteral("Edit a Test"));
    for (QAction* action : {w->mnuOpen, w->mnuExit, w->edit}) {
        QCOMPARE(w->findChild<QAction*>(action->objectName()), action);
    }
}

void FrmStudentTest::questionDisplayLooksLikeTheWindow() {
    Session s;
    frmStudent* w = s.w();
    QTextEdit* text = w->txtQuestion;
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->frameShape(), QFrame::NoFrame);
    QCOMPARE(text->lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(text->document()->defaultTextOption().alignment() & Qt::AlignHCenter);
    QCOMPARE(text->palette().color(QPalette::Base), w->palette().color(QPalette::Window));
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // In front of the frame: a point inside both belongs to the text box.
    const QPoint inBoth = text->geometry().center();
    QVERIFY(w->Frame1->geometry().contains(inBoth));
    QWidget* hit = w->client()->childAt(inBoth);
    QVERIFY(hit == text || text->isAncestorOf(hit));
    // The type label lies over the frame too, above the text box's top edge.
    const QPoint onLabel(w->lblQuestionType->geometry().left() + 5, text->geometry().top() - 2);
    QCOMPARE(w->client()->childAt(onLabel), w->lblQuestionType);
    QCOMPARE(w->lblTestName->frameShape(), QFrame::Box);
    QVERIFY(w->lblTestName->alignment() & Qt::AlignHCenter);
    QVERIFY(w->Label2->alignment() & Qt::AlignHCenter);
    QVERIFY(w->lblQuestionType->alignment() & Qt::AlignLeft);
    QVERIFY(!w->Label2->autoFillBackground());
}

void FrmStudentTest::startsWithNoTestOpen() {
    Session s;
    frmStudent* w = s.w();
    QVERIFY(w->isVisible());
    QCOMPARE(stateOf(w), State::NoTestOpen);
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("0"));
    QCOMPARE(w->lblQuestionType->text(), QStringLiteral("Question Type:"));
    QCOMPARE(w->Label2->text(), QStringLiteral("Question #"));
    QCOMPARE(w->Frame1->title(), QStringLiteral("Question"));
    QCOMPARE(w->frmAnswers->title(), QStringLiteral("Possible Answers"));
    QCOMPARE(w->Command1->text(), QStringLiteral("Begin"));
    QCOMPARE(w->cmdNextQuestion->text(), QStringLiteral("Next Question"));
    QCOMPARE(w->cmdFinished->text(), QStringLiteral("Finished"));
    QVERIFY(w->lblTestName->text().isEmpty());
    QVERIFY(w->txtQuestion->toPlainText().isEmpty());
    QCOMPARE(s.selected(), QList<int>());
    for (int i = 1; i <= 4; ++i) {
        QVERIFY(s.optionButton(i)->text().isEmpty());
        QVERIFY(s.optionButton(i)->isEnabled());
    }
    // Screen readers find the controls by their captions.
    QCOMPARE(w->Command1->accessibleName(), QStringLiteral("Begin"));
    QCOMPARE(w->lblQuestionType->accessibleName(), QStringLiteral("Question Type:"));
    QCOMPARE(int(s.taking().CurrentQuestion), 0);
    QCOMPARE(int(s.taking().QuestionCount), 0);
}

void FrmStudentTest::openCancelledBeforeAnyTest() {
    Session s;
    frmStudent* w = s.w();
    bool beginOnAtDialog = false;
    s.platform.onDialog = [&] { beginOnAtDialog = w->Command1->isEnabled(); };
    s.openCancelled();
    QVERIFY(beginOnAtDialog);
    QCOMPARE(s.platform.dialogs.size(), 1);
    const FileDialogRequest& shown = s.platform.dialogs.first();
    QCOMPARE(shown.mode, FileDialogMode::Open);
    QVERIFY(shown.cancelError);
    QCOMPARE(shown.flags, 2);
    QCOMPARE(shown.filter, QStringLiteral("Test Files| *.tst"));
    QCOMPARE(shown.dialogTitle, QStringLiteral("Choose Test To Take"));
    QVERIFY(s.platform.messages.isEmpty());
    QCOMPARE(stateOf(w), State::TestChosen);
    QCOMPARE(int(s.taking().QuestionCount), 0);
    QVERIFY(w->lblTestName->text().isEmpty());
    QVERIFY(s.data.CurrentTestPath.isEmpty());
    // Open leaves the display alone.
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("0"));

    EnabledLog log(w);
    s.begin();
    QCOMPARE(log.take(), (QStringList{"cmdNextQuestion+", "mnuOpen-", "mnuExit-", "Command1-"}));
    QCOMPARE(stateOf(w), State::Taking);
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("1"));
    QVERIFY(w->txtQuestion->toPlainText().isEmpty());
    for (int i = 1; i <= 4; ++i) QVERIFY(s.optionButton(i)->text().isEmpty());
    QCOMPARE(w->lblQuestionType->text(), QStringLiteral("Multiple Choice"));
    QVERIFY(w->opt3->isEnabled() && w->opt4->isEnabled());
}

void FrmStudentTest::testWithNoQuestionsStopsAtTheEndOfTheStore_data() {
    QTest::addColumn<bool>("emptyFile");
    QTest::newRow("open cancelled") << false;
    QTest::newRow("empty file") << true;
}

void FrmStudentTest::testWithNoQuestionsStopsAtTheEndOfTheStore() {
    QFETCH(bool, emptyFile);
    QTemporaryDir dir;
    Session s;
    frmStudent* w = s.w();
    if (emptyFile) {
        const QString path = dir.filePath("empty.tst");
        QVERIFY(writeBytes(path, QByteArray()));
        s.open(path);
        QCOMPARE(w->lblTestName->text(), path);
        QCOMPARE(s.data.CurrentTestPath, path);
    } else {
        s.openCancelled();
    }
    QCOMPARE(int(s.taking().QuestionCount), 0);
    QCOMPARE(stateOf(w), State::TestChosen);
    s.begin();
    QVERIFY(w->txtQuestion->toPlainText().trimmed().isEmpty());
    QCOMPARE(w->lblQuestionType->text(), QStringLiteral("Multiple Choice"));
    for (int q = 1; q < 100; ++q) {
        QCOMPARE(stateOf(w), State::Taking);
        s.next(1 + q % 4);
    }
    // Question 100 is the end of the store: no Next beyond it, and nothing to finish.
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("100"));
    QCOMPARE(stateOf(w), "Begin off, Next off, Finished off, Open off, Exit off, Edit on");
    s.choose(2);
    Session::click(w->cmdNextQuestion);
    Session::click(w->cmdFinished);
    QCOMPARE(int(s.taking().CurrentQuestion), 100);
    QVERIFY(!s.forms.results());
    QVERIFY(s.platform.messages.isEmpty());
    // "Edit a Test" still leads out.
    w->edit->trigger();
    QVERIFY(s.forms.instructor() != nullptr && s.forms.student() == nullptr);
}

void FrmStudentTest::typedNameOfMissingFile() {
    QTemporaryDir dir;
    Session s;
    s.open(writeKeyTest(dir, "two.tst", "AB"));
    s.take("AB");
    QCOMPARE(s.data.StudentAnswers(1), QStringLiteral("A"));

    const QString typed = dir.filePath("no-such-test.tst");
    s.open(typed);
    QCOMPARE(stateOf(s.w()), State::TestChosen);
    QCOMPARE(s.w()->lblTestName->text(), typed);
    QCOMPARE(s.w()->lblTestName->accessibleName(), typed);
    QCOMPARE(s.data.CurrentTestPath, typed);
    QCOMPARE(int(s.taking().QuestionCount), 0);
    QVERIFY(s.data.StudentAnswers(1).isEmpty());
    QCOMPARE(s.data.TestQuestions(1).question.text(), QString(250, ' '));
    QVERIFY(s.platform.messages.isEmpty());
}

void FrmStudentTest::oneQuestionTest_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("percent");
    QTest::newRow("right") << 3 << 1 << 100;
    QTest::newRow("wrong") << 1 << 0 << 0;
}

void FrmStudentTest::oneQuestionTest() {
    QFETCH(int, option);
    QFETCH(int, correct);
    QFETCH(int, percent);
    QTemporaryDir dir;
    Session s;
    frmStudent* w = s.w();
    s.open(writeKeyTest(dir, "one.tst", "C"));
    QCOMPARE(int(s.taking().QuestionCount), 1);
    EnabledLog log(w);
    s.begin();
    // Begin turns Next on, then showing the only question turns it off and Finished on.
    QCOMPARE(log.take(), (QStringList{"cmdNextQuestion+", "mnuOpen-", "mnuExit-", "Command1-",
                                      "cmdNextQuestion-", "cmdFinished+"}));
    QCOMPARE(stateOf(w), State::LastQuestion);
    s.finish(option);
    QCOMPARE(log.take(), (QStringList{"mnuOpen+", "mnuExit+", "cmdFinished-"}));
    QCOMPARE(stateOf(w), State::Finished);
    QCOMPARE(int(s.data.CorrectCount), correct);
    QCOMPARE(int(s.data.QuestionTotal), 1);
    QCOMPARE(int(s.data.ScorePercent), percent);
    QVERIFY(s.forms.results());
}

void FrmStudentTest::twoQuestionTest() {
    QTemporaryDir dir;
    Session s;
    frmStudent* w = s.w();
    s.open(writeKeyTest(dir, "two.tst", "AD"));
    s.begin();
    QCOMPARE(stateOf(w), State::Taking);
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("1"));
    EnabledLog log(w);
    s.next(3);
    QCOMPARE(log.take(), (QStringList{"cmdNextQuestion-", "cmdFinished+"}));
    QCOMPARE(stateOf(w), State::LastQuestion);
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("2"));
    QCOMPARE(s.data.StudentAnswers(1), QStringLiteral("C"));
    // Question 2 has no stored answer: the selection is cleared.
    QCOMPARE(s.selected(), QList<int>());
    s.finish(4);
    QCOMPARE(s.data.StudentAnswers(2), QStringLiteral("D"));
    QCOMPARE(int(s.data.CorrectCount), 1);
    QCOMPARE(int(s.data.ScorePercent), 50);
}

// A double-click on a test in a file manager: the test is read as File > Open
// reads the chosen file, with no dialog, and waits for Begin.
void FrmStudentTest::testNamedOnTheCommandLine() {
    QTemporaryDir dir;
    Session s;
    frmStudent* w = s.w();
    const QString path = writeKeyTest(dir, "two.tst", "BA");
    int dialogs = 0;
    s.platform.onDialog = [&dialogs] { ++dialogs; };
    w->openTest(path);
    QCOMPARE(dialogs, 0);
    QCOMPARE(int(s.taking().QuestionCount), 2);
    QCOMPARE(s.data.CurrentTestPath, path);
    QCOMPARE(w->lblTestName->text(), path);
    QCOMPARE(stateOf(w), State::TestChosen);
    s.begin();
    s.next(2);
    s.finish(1);
    QCOMPARE(int(s.data.CorrectCount), 2);

    // A path that names nothing leaves no questions, and Begin on, as Open does.
    Session missing;
    missing.w()->openTest(dir.filePath("gone.tst"));
    QCOMPARE(int(missing.taking().QuestionCount), 0);
    QCOMPARE(stateOf(missing.w()), State::TestChosen);
    QVERIFY(missing.platform.messages.isEmpty());
}

void FrmStudentTest::hundredQuestionTest() {
    QTemporaryDir dir;
    Session s;
    frmStudent* w = s.w();
    s.open(writeKeyTest(dir, "hundred.tst", QString(100, 'B')));
    QCOMPARE(int(s.taking().QuestionCount), 100);
    s.begin();
    for (int q = 1; q <= 98; ++q) {
        s.next(2);
        QCOMPARE(stateOf(w), State::Taking);
    }
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("99"));
    s.next(2);
    QCOMPARE(stateOf(w), State::LastQuestion);
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("100"));
    s.finish(1);
    QCOMPARE(stateOf(w), State::Finished);
    QCOMPARE(int(s.data.CorrectCount), 99);
    QCOMPARE(int(s.data.QuestionTotal), 100);
    QCOMPARE(int(s.data.ScorePercent), 99);
}

void FrmStudentTest::moreThanAHundredRecords() {
    QTemporaryDir dir;
    const QString hundred = writeKeyTest(dir, "100.tst", QString(100, 'A'));
    QFile f(hundred);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString longer = dir.filePath("101.tst");
    QVERIFY(writeBytes(longer, bytes + bytes.left(480)));
    Session s;
    s.open(longer);
    QCOMPARE(int(s.taking().QuestionCount), 100);
    s.take(QString(100, 'A'));
    QCOMPARE(stateOf(s.w()), State::Finished);
    QCOMPARE(int(s.data.QuestionTotal), 100);
    QCOMPARE(int(s.data.ScorePercent), 100);
}

void FrmStudentTest::nextOrFinishedWithNoOption() {
    QTemporaryDir dir;
    Session s;
    frmStudent* w = s.w();
    s.open(writeKeyTest(dir, "two.tst", "AB"));
    s.begin();
    Session::click(w->cmdNextQuestion);
    QCOMPARE(s.platform.messages.size(), 1);
    QCOMPARE(s.platform.messages[0].text, QStringLiteral("You must select an answer!"));
    QCOMPARE(s.platform.messages[0].title, QStringLiteral("Try Again!"));
    QCOMPARE(s.platform.messages[0].buttons, MessageButtons::OK);
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("1"));
    QCOMPARE(int(s.taking().CurrentQuestion), 1);
    QVERIFY(s.data.StudentAnswers(1).isEmpty());
    QCOMPARE(stateOf(w), State::Taking);

    s.next(1);
    s.data.ScorePercent = 42;
    Session::click(w->cmdFinished);
    QCOMPARE(s.platform.messages.size(), 2);
    QCOMPARE(s.platform.messages[1].text, QStringLiteral("You must select an answer!"));
    QCOMPARE(s.platform.messages[1].title, QStringLiteral("Try Again!"));
    QCOMPARE(stateOf(w), State::LastQuestion);
    QVERIFY(s.data.StudentAnswers(2).isEmpty());
    QCOMPARE(int(s.data.ScorePercent), 42);
    QVERIFY(!s.forms.results());
}

void FrmStudentTest::questionType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("trueFalse");
    QTest::newRow("T") << "T" << true;
    QTest::newRow("t") << "t" << false;
    QTest::newRow("M") << "M" << false;
}

void FrmStudentTest::questionType() {
    QFETCH(QString, type);
    QFETCH(bool, trueFalse);
    QTemporaryDir dir;
    Session s;
    frmStudent* w = s.w();
    s.open(writeTest(
        dir, "tf.tst",
        {{"Is it so?", {"True", "False", "kept three", "kept four"}, "A", "M"},
         {"The sky is green.", {"True", "False", "kept three", "kept four"}, "B", type}}));
    s.begin();
    s.next(3);  // "C" stays selected onto question 2, whose answer is not stored yet
    QCOMPARE(w->lblQuestionType->text(),
             trueFalse ? QStringLiteral("True/False") : QStringLiteral("Multiple Choice"));
    QCOMPARE(w->opt3->isEnabled(), !trueFalse);
    QCOMPARE(w->opt4->isEnabled(), !trueFalse);
    QVERIFY(w->opt1->isEnabled() && w->opt2->isEnabled());
    for (QRadioButton* greyed : {w->opt3, w->opt4}) QVERIFY(greyed->isVisible());
    QCOMPARE(w->opt3->text().trimmed(), QStringLiteral("kept three"));
    QCOMPARE(w->opt4->text().trimmed(), QStringLiteral("kept four"));
    QCOMPARE(w->opt1->text().trimmed(), QStringLiteral("True"));
    s.finish(2);
    QCOMPARE(s.data.StudentAnswers(2), QStringLiteral("B"));
}

void FrmStudentTest::textsAreShownUntrimmed() {
    QTemporaryDir dir;
    Session s;
    frmStudent* w = s.w();
    s.open(writeTest(dir, "texts.tst",
                     {{"Ten chars!", {"Four", "x", "", "y"}, "A", "M"},
                      {"Line one\r\nLine two", {"a", "b", "c", "d"}, "A", "M"}}));
    s.begin();
    QCOMPARE(w->txtQuestion->toPlainText(), QStringLiteral("Ten chars!") + QString(240, ' '));
    QCOMPARE(w->opt1->text(), QStringLiteral("Four") + QString(46, ' '));
    QCOMPARE(w->opt3->text(), QString(50, ' '));
    s.next(1);
    // The record's CR LF is a line break on screen.
    QCOMPARE(w->txtQuestion->document()->blockCount(), 2);
    QCOMPARE(w->txtQuestion->toPlainText().left(17), QStringLiteral("Line one\nLine two"));
    QCOMPARE(w->txtQuestion->toPlainText().size(), 249);
}

void FrmStudentTest::fileEndingInItsThirdRecord() {
    QTemporaryDir dir;
    const QString full = writeKeyTest(dir, "three.tst", "ABC");
    QFile f(full);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The question and the first option of record 3 survive; the file ends there.
    const QByteArray bytes = f.readAll().left(2 * 480 + 254 + 54);
    const QString cut = dir.filePath("cut.tst");
    QVERIFY(writeBytes(cut, bytes));
    Session s;
    frmStudent* w = s.w();
    s.open(cut);
    QCOMPARE(int(s.taking().QuestionCount), 3);
    QCOMPARE(stateOf(w), State::TestChosen);
    s.begin();
    s.next(1);
    QCOMPARE(w->opt4->text().trimmed(), QStringLiteral("fourth"));
    s.next(2);
    QCOMPARE(stateOf(w), State::LastQuestion);
    QCOMPARE(w->txtQuestion->toPlainText().trimmed(), QStringLiteral("Question 3"));
    QCOMPARE(w->opt1->text().trimmed(), QStringLiteral("first"));
    QCOMPARE(w->opt2->text(), QString(50, ' '));
    s.finish(3);
    // Record 3's answer field stayed blank, so no letter matches it.
    QCOMPARE(int(s.data.CorrectCount), 2);
    QCOMPARE(int(s.data.ScorePercent), 67);
}

void FrmStudentTest::takingAgain_data() {
    QTest::addColumn<bool>("sameTest");
    QTest::newRow("open cancelled: the same test") << true;
    QTest::newRow("another test opened") << false;
}

void FrmStudentTest::takingAgain() {
    QFETCH(bool, sameTest);
    QTemporaryDir dir;
    Session s;
    frmStudent* w = s.w();
    s.open(writeKeyTest(dir, "three.tst", "ABC"));
    s.take("BDC");
    QCOMPARE(stateOf(w), State::Finished);
    QCOMPARE(s.selected(), QList<int>{3});

    if (sameTest) {
        s.openCancelled();
    } else {
        s.open(writeKeyTest(dir, "other.tst", "DDD"));
    }
    QCOMPARE(stateOf(w), State::TestChosen);
    s.begin();
    // Question 1 keeps whatever the buttons had: the last choice of the earlier test.
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("1"));
    QCOMPARE(s.selected(), QList<int>{3});
    Session::click(w->cmdNextQuestion);
    QCOMPARE(s.data.StudentAnswers(1), QStringLiteral("C"));
    // From question 2 on, the earlier answer comes up selected, or nothing.
    QCOMPARE(s.selected(), sameTest ? QList<int>{4} : QList<int>());
    if (!sameTest) s.choose(4);
    Session::click(w->cmdNextQuestion);
    QCOMPARE(s.selected(), sameTest ? QList<int>{3} : QList<int>());
    s.finish(4);
    QCOMPARE(int(s.data.CorrectCount), sameTest ? 0 : 2);
}

void FrmStudentTest::gradingLeavesTheLastQuestionOnScreen() {
    QTemporaryDir dir;
    Session s;
    frmStudent* w = s.w();
    s.open(writeKeyTest(dir, "three.tst", "ABC"));
    s.take("ABD");
    QVERIFY(w->isVisible());
    QCOMPARE(w->lblQuestionNumber->text(), QStringLiteral("3"));
    QCOMPARE(w->txtQuestion->toPlainText().trimmed(), QStringLiteral("Question 3"));
    QCOMPARE(s.selected(), QList<int>{4});
    QCOMPARE(int(s.taking().CurrentQuestion), 3);
    QCOMPARE(s.data.StudentAnswers(3), QStringLiteral("D"));
    QCOMPARE(s.data.TestQuestions(3).answer.text(), QStringLiteral("C"));
    // The results window is modeless, has no owner, and this one stays usable.
    frmDisplayGrade* results = s.forms.results();
    QVERIFY(results && results->isVisible());
    QVERIFY(!results->isModal());
    QVERIFY(!results->parentWidget());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(w->isEnabled());
}

void FrmStudentTest::exitEndsAtOnce() {
    Session s;
    s.w()->mnuExit->trigger();
    QCOMPARE(s.platform.endCount, 1);
    QVERIFY(s.forms.ended());
    QVERIFY(!s.forms.student());
    QVERIFY(s.platform.messages.isEmpty());
}

void FrmStudentTest::exitIsOffDuringATest() {
    QTemporaryDir dir;
    Session s;
    s.open(writeKeyTest(dir, "two.tst", "AB"));
    s.begin();
    s.w()->mnuExit->trigger();
    s.w()->mnuOpen->trigger();
    QCOMPARE(s.platform.endCount, 0);
    QCOMPARE(s.platform.dialogs.size(), 1);
    s.next(1);
    s.finish(1);
    s.w()->mnuExit->trigger();
    QCOMPARE(s.platform.endCount, 1);
}

void FrmStudentTest::editATestLeadsOutAndBackAfresh() {
    QTemporaryDir dir;
    Session s;
    QPointer<frmStudent> first = s.w();
    const QString path = writeTest(dir, "tf.tst",
                                   {{"Q1", {"a", "b", "c", "d"}, "A", "M"},
                                    {"Q2", {"True", "False"}, "A", "T"},
                                    {"Q3", {"a", "b", "c", "d"}, "A", "M"}});
    s.open(path);
    s.begin();
    s.next(2);
    s.choose(1);
    QCOMPARE(stateOf(first), State::Taking);
    first->edit->trigger();
    QVERIFY(s.forms.instructor() != nullptr && s.forms.student() == nullptr);
    Session::processDeletes();
    QVERIFY(first.isNull());
    QCOMPARE(s.platform.endCount, 0);
    // The test, the answers so far and both counters are kept (what the authoring
    // window does with the current path on loading is its own business).
    QCOMPARE(int(s.taking().CurrentQuestion), 2);
    QCOMPARE(int(s.taking().QuestionCount), 3);
    QCOMPARE(s.data.StudentAnswers(1), QStringLiteral("B"));
    QCOMPARE(s.data.TestQuestions(2).type.text(), QStringLiteral("T"));

    frmStudent* again = s.forms.loadStudent();
    QVERIFY(again->isVisible());
    QCOMPARE(stateOf(again), State::NoTestOpen);
    QCOMPARE(again->lblQuestionNumber->text(), QStringLiteral("0"));
    QCOMPARE(again->lblQuestionType->text(), QStringLiteral("Question Type:"));
    QVERIFY(again->lblTestName->text().isEmpty());
    QVERIFY(again->txtQuestion->toPlainText().isEmpty());
    QCOMPARE(s.selected(), QList<int>());
    QVERIFY(again->opt3->isEnabled() && again->opt4->isEnabled());
    QVERIFY(again->opt1->text().isEmpty());
    QCOMPARE(int(s.taking().CurrentQuestion), 2);
    QCOMPARE(int(s.taking().QuestionCount), 3);
}

namespace {

// What a button shows of its caption: "&&" is one "&", a single "&" only marks
// the next letter as a shortcut and is not drawn.
QString shownCaption(const QAbstractButton* button) {
    QString shown;
    const QString text = button->text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

}  // namespace

// The test's path is shown as it is, never as markup.
void FrmStudentTest::pathShowsAsItIs() {
    QTemporaryDir dir;
    Session s;
    const QString path = writeTest(dir, "x<b>y & z.tst", {{"Q", {"a", "b"}, "A", "T"}});
    QVERIFY(!path.isEmpty());
    s.open(path);
    QCOMPARE(s.w()->lblTestName->text(), path);
    QVERIFY(drawsAsPlainText(s.w()->lblTestName));
    s.begin();
    QVERIFY(drawsAsPlainText(s.w()->lblQuestionNumber));
}

// The texts of the file are shown as they are: an "&" in an option is no
// shortcut mark, and markup in the question is text.
void FrmStudentTest::fileTextsShowAsTheyAre() {
    QTemporaryDir dir;
    Session s;
    const QStringList options = {"Salt & pepper", "A&&B", "&x", "&"};
    s.open(writeTest(dir, "amp.tst", {{"<b>Salt</b> & pepper?", options, "A", "M"}}));
    s.begin();
    QCOMPARE(s.w()->txtQuestion->toPlainText().trimmed(), QStringLiteral("<b>Salt</b> & pepper?"));
    for (int i = 1; i <= 4; ++i) {
        QRadioButton* button = s.optionButton(i);
        QCOMPARE(shownCaption(button), options[i - 1].leftJustified(50));
        QCOMPARE(button->accessibleName(), options[i - 1].leftJustified(50));
    }
}

// A click anywhere in an option button's box selects it, also right of a short caption.
void FrmStudentTest::optionButtonTakesAClickAnywhereInItsBox() {
    QTemporaryDir dir;
    Session s;
    s.open(writeTest(dir, "tf.tst", {{"Is water wet?", {"True", "False"}, "A", "T"}}));
    s.begin();
    QRadioButton* second = s.optionButton(2);
    QTest::mouseClick(second, Qt::LeftButton, {},
                      QPoint(second->width() - 2, second->height() / 2));
    QCOMPARE(s.selected(), QList<int>({2}));
    s.finish(1);  // the indicator itself still works
    QCOMPARE(s.data.StudentAnswers(1), QStringLiteral("A"));
}

QTEST_MAIN(FrmStudentTest)
#include "tst_frmstudent.moc"
