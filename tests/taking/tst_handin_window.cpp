// SPDX-License-Identifier: GPL-3.0-or-later
// The test-taking window on a hand-out's test: who the student is, the title,
// the hand-in after the results, and a test anywhere else left as it was.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "StudentDriver.h"
#include "handout/HandIn.h"
#include "handout/HandoutFolder.h"
#include "results/frmDisplayGrade.h"
#include "taking/HandInController.h"
#include "taking/StudentDialog.h"

namespace {

// The scripted platform that also notes whether the results window was up at
// each message, and lets a test act while a box is shown.
struct MessageProbe : ScriptedPlatform {
    std::function<void(const QString& title)> onMessage;
    QList<bool> resultsUp;
    Forms* forms = nullptr;
    MessageAnswer messageBox(const QString& text, const QString& title,
                             MessageButtons buttons) override {
        resultsUp << (forms && forms->results() && forms->results()->isVisible());
        if (onMessage) onMessage(title);
        return ScriptedPlatform::messageBox(text, title, buttons);
    }
};

// Runs action on the name dialog as soon as it is on screen (it is modal: the
// click that opens it returns only when it closes). The dialog is found as a
// user's tool finds it: by its object name among the top-level windows.
void whenDialogShows(const std::function<void(StudentDialog*)>& action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<StudentDialog*>(top);
            if (dialog && dialog->objectName() == "dlgStudent" && dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                action(dialog);
                return;
            }
        }
    });
    timer->start();
}

QString accessibleName(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

const QList<HandoutStudent> kRoster = {
    {"1001", "Ada Lovelace"}, {"1002", "Alan Turing"}, {"1003", "Grace Hopper"}};

}  // namespace

class HandInWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void plainTestShowsNothingNew_data();
    void plainTestShowsNothingNew();
    void studentPickedFromRosterIsHandedIn();
    void typedStudentWithoutRoster();
    void emptyFieldsAreRefusedInTheDialog();
    void cancelledDialogLeavesBeginAsItWas();
    void shareGoneKeepsAndRetries();
    void keptAttemptHandedInAtNextOpening();
    void damagedClassFileIsTold();
    void dialogIsNamedForScreenReaders();

  private:
    void makeHandout(bool showRoster = true);
    void startSession();

    std::unique_ptr<QTemporaryDir> dir_;
    QString testPath_;
    std::optional<HandoutFolder> folder_;
    TestProgram data_;
    std::unique_ptr<MessageProbe> platform_;
    std::unique_ptr<Forms> forms_;
};

void HandInWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void HandInWindowTest::cleanup() {
    forms_.reset();
    platform_.reset();
    folder_.reset();
}

void HandInWindowTest::makeHandout(bool showRoster) {
    const QString teacher = writeKeyTest(*dir_, "biology.tst", "ABC");
    QVERIFY(!teacher.isEmpty());
    const HandoutWriteResult written =
        writeHandoutFolder(dir_->filePath("share"), {teacher, "Biology 9B", kRoster, showRoster});
    QVERIFY2(written.folder, qPrintable(written.error));
    folder_ = written.folder;
    testPath_ = folder_->testPath();
}

void HandInWindowTest::startSession() {
    platform_ = std::make_unique<MessageProbe>();
    forms_ = std::make_unique<Forms>(data_, *platform_);
    platform_->forms = forms_.get();
    forms_->handIn().waitingRoot = dir_->filePath("home/waiting");
    forms_->loadStudent();
}

namespace {
frmStudent* window(Forms& forms) { return forms.student(); }
void open(Forms& forms, ScriptedPlatform& platform, const QString& path) {
    platform.queueFile(path);
    forms.student()->mnuOpen->trigger();
}
void take(Forms& forms, const QString& letters) {
    Session::click(forms.student()->Command1);
    auto choose = [&](int option) {
        QRadioButton* buttons[] = {forms.student()->opt1, forms.student()->opt2,
                                   forms.student()->opt3, forms.student()->opt4};
        buttons[option - 1]->setChecked(true);
    };
    for (int i = 0; i + 1 < letters.size(); ++i) {
        choose(letters[i].unicode() - 'A' + 1);
        Session::click(forms.student()->cmdNextQuestion);
    }
    choose(letters.back().unicode() - 'A' + 1);
    Session::click(forms.student()->cmdFinished);
}
}  // namespace

void HandInWindowTest::plainTestShowsNothingNew_data() {
    QTest::addColumn<bool>("classFileBeside");
    QTest::newRow("a test in a plain folder") << false;
    QTest::newRow("another test beside a hand-out's class file") << true;
}

void HandInWindowTest::plainTestShowsNothingNew() {
    QFETCH(bool, classFileBeside);
    QString path = writeKeyTest(*dir_, "plain.tst", "AB");
    if (classFileBeside) {
        makeHandout();
        QVERIFY(QFile::copy(path, dir_->filePath("share/plain.tst")));
        path = dir_->filePath("share/plain.tst");
    }
    startSession();
    int asked = 0;
    forms_->handIn().ask = [&](QWidget*, const QString&, const QList<HandoutStudent>&) {
        ++asked;
        return std::optional<HandoutStudent>();
    };
    open(*forms_, *platform_, path);
    take(*forms_, "AB");
    QCOMPARE(asked, 0);
    QCOMPARE(window(*forms_)->windowTitle(), QString("Test"));
    QVERIFY(forms_->results());
    QCOMPARE(platform_->messages.size(), 0);
    QCOMPARE(stateOf(window(*forms_)), State::Finished);
    QVERIFY(!QFileInfo::exists(dir_->filePath("home")));
    if (classFileBeside) QVERIFY(QDir(folder_->dropPath()).isEmpty());
}

void HandInWindowTest::studentPickedFromRosterIsHandedIn() {
    makeHandout();
    startSession();
    open(*forms_, *platform_, testPath_);
    QCOMPARE(stateOf(window(*forms_)), State::TestChosen);
    QCOMPARE(platform_->messages.size(), 0);

    QStringList listed;
    whenDialogShows([&](StudentDialog* dialog) {
        for (int row = 0; row < dialog->lisStudents->count(); ++row)
            listed << dialog->lisStudents->item(row)->text();
        QTest::keyClicks(dialog->txtSearch, "tur");
        QTest::keyClick(dialog->txtSearch, Qt::Key_Down);
        QTest::keyClick(dialog->lisStudents, Qt::Key_Return);
    });
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    take(*forms_, "ABD");
    QCOMPARE(listed,
             (QStringList{"Ada Lovelace (1001)", "Alan Turing (1002)", "Grace Hopper (1003)"}));
    QCOMPARE(window(*forms_)->windowTitle(), QString("Test - Alan Turing (1002)"));

    // The results window as always, then the word that the answers are in.
    QVERIFY(forms_->results());
    QCOMPARE(data_.ScorePercent, qint16(67));
    QCOMPARE(platform_->messages.size(), 1);
    QCOMPARE(platform_->messages[0].title, QString("Handed In"));
    QCOMPARE(platform_->messages[0].text, QString("Your answers were handed in."));
    QCOMPARE(platform_->messages[0].buttons, MessageButtons::OK);
    QCOMPARE(platform_->resultsUp, QList<bool>{true});
    QCOMPARE(stateOf(window(*forms_)), State::Finished);

    const CollectResult collected = collectAttempts(*folder_);
    QVERIFY(collected.notes.isEmpty());
    QCOMPARE(collected.rows(), (QList<AnswerRow>{{"1002", "Alan Turing", 0, "ABD"}}));
    const Attempt& attempt = collected.attempts.first().attempt;
    QCOMPARE(attempt.fingerprint, folder_->info.fingerprint);
    QVERIFY(attempt.started >= before);
    QVERIFY(attempt.finished >= attempt.started);
    QCOMPARE(waitingCount(*folder_, forms_->handIn().waitingRoot), 0);
}

void HandInWindowTest::typedStudentWithoutRoster() {
    makeHandout(false);
    startSession();
    open(*forms_, *platform_, testPath_);
    bool hadList = true;
    whenDialogShows([&](StudentDialog* dialog) {
        hadList = dialog->lisStudents != nullptr || dialog->findChild<QListWidget*>() != nullptr;
        QTest::keyClicks(dialog->txtStudentId, "  77 ");
        // Typed as a keyboard layout with ë types it (keyClicks knows ASCII only).
        dialog->txtStudentName->setFocus();
        dialog->txtStudentName->insert("Zoë Ngata");
        QTest::mouseClick(dialog->cmdStart, Qt::LeftButton);
    });
    take(*forms_, "ABC");
    QVERIFY(!hadList);
    QCOMPARE(window(*forms_)->windowTitle(), QString("Test - Zoë Ngata (77)"));
    QCOMPARE(collectAttempts(*folder_).rows(), (QList<AnswerRow>{{"77", "Zoë Ngata", 0, "ABC"}}));
}

void HandInWindowTest::emptyFieldsAreRefusedInTheDialog() {
    makeHandout(false);
    startSession();
    open(*forms_, *platform_, testPath_);
    QStringList faults;
    whenDialogShows([&](StudentDialog* dialog) {
        QTest::mouseClick(dialog->cmdStart, Qt::LeftButton);
        faults << (dialog->isVisible() && dialog->lblFault->isVisible() ? dialog->lblFault->text()
                                                                        : "closed");
        QTest::keyClicks(dialog->txtStudentId, "1001");
        QTest::mouseClick(dialog->cmdStart, Qt::LeftButton);
        faults << (dialog->isVisible() ? dialog->lblFault->text() : "closed");
        QTest::keyClicks(dialog->txtStudentName, "Ada");
        QTest::mouseClick(dialog->cmdStart, Qt::LeftButton);
        faults << (dialog->isVisible() ? dialog->lblFault->text() : "closed");
    });
    Session::click(window(*forms_)->Command1);
    QCOMPARE(faults, (QStringList{"Type your student ID.", "Type your name.", "closed"}));
    QCOMPARE(stateOf(window(*forms_)), State::Taking);
    QCOMPARE(window(*forms_)->windowTitle(), QString("Test - Ada (1001)"));
}

void HandInWindowTest::cancelledDialogLeavesBeginAsItWas() {
    makeHandout();
    startSession();
    open(*forms_, *platform_, testPath_);
    whenDialogShows([](StudentDialog* dialog) {
        QTest::keyClicks(dialog->txtSearch, "ada");
        QTest::keyClick(dialog->txtSearch, Qt::Key_Down);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Session::click(window(*forms_)->Command1);
    QCOMPARE(stateOf(window(*forms_)), State::TestChosen);
    QCOMPARE(window(*forms_)->lblQuestionNumber->text(), QString("0"));
    QCOMPARE(window(*forms_)->windowTitle(), QString("Test"));
    QVERIFY(!forms_->handIn().student());
}

void HandInWindowTest::shareGoneKeepsAndRetries() {
    makeHandout();
    startSession();
    open(*forms_, *platform_, testPath_);
    whenDialogShows([](StudentDialog* dialog) {
        dialog->lisStudents->setCurrentRow(0);
        QTest::mouseClick(dialog->cmdStart, Qt::LeftButton);
    });
    Session::click(window(*forms_)->Command1);
    // The share goes away while the class is writing.
    const QString away = dir_->filePath("share-gone");
    QVERIFY(QDir().rename(dir_->filePath("share"), away));
    int warnings = 0;
    platform_->onMessage = [&](const QString& title) {
        // The second time the student is told, the share is back; Retry then hands in.
        if (title == "Warning!" && ++warnings == 2)
            QVERIFY(QDir().rename(away, dir_->filePath("share")));
    };
    platform_->queueAnswer(MessageAnswer::Retry);
    platform_->queueAnswer(MessageAnswer::Retry);
    for (int q = 0; q < 2; ++q) {
        window(*forms_)->opt1->setChecked(true);
        Session::click(window(*forms_)->cmdNextQuestion);
    }
    window(*forms_)->opt2->setChecked(true);
    Session::click(window(*forms_)->cmdFinished);

    QCOMPARE(platform_->messages.size(), 3);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(platform_->messages[i].title, QString("Warning!"));
        QCOMPARE(platform_->messages[i].buttons, MessageButtons::RetryCancel);
        QVERIFY2(platform_->messages[i].text.startsWith("Your answers could not be handed in:\n"),
                 qPrintable(platform_->messages[i].text));
        QVERIFY(platform_->messages[i].text.contains(folder_->dropPath()));
        QVERIFY(platform_->messages[i].text.endsWith(
            "They are kept on this computer and are handed in the next time this test is opened "
            "here.\n\nTry again now?"));
    }
    QCOMPARE(platform_->messages[2].text, QString("Your answers were handed in."));
    QCOMPARE(platform_->resultsUp, (QList<bool>{true, true, true}));
    QCOMPARE(collectAttempts(*folder_).rows(),
             (QList<AnswerRow>{{"1001", "Ada Lovelace", 0, "AAB"}}));
    QCOMPARE(waitingCount(*folder_, forms_->handIn().waitingRoot), 0);
}

void HandInWindowTest::keptAttemptHandedInAtNextOpening() {
    makeHandout();
    startSession();
    open(*forms_, *platform_, testPath_);
    whenDialogShows([](StudentDialog* dialog) {
        dialog->lisStudents->setCurrentRow(2);
        QTest::mouseClick(dialog->cmdStart, Qt::LeftButton);
    });
    const QString away = dir_->filePath("share-gone");
    platform_->onMessage = nullptr;
    // Gone before Finished; the student declines to try again.
    connect(window(*forms_)->cmdFinished, &QPushButton::pressed, this,
            [&] { QVERIFY(QDir().rename(dir_->filePath("share"), away)); });
    platform_->queueAnswer(MessageAnswer::Cancel);
    take(*forms_, "CCC");
    QCOMPARE(platform_->messages.size(), 1);
    QCOMPARE(platform_->messages[0].buttons, MessageButtons::RetryCancel);
    QCOMPARE(waitingCount(*folder_, forms_->handIn().waitingRoot), 1);

    // The next start of the program in that class hands it in, once.
    QVERIFY(QDir().rename(away, dir_->filePath("share")));
    forms_.reset();
    startSession();
    open(*forms_, *platform_, testPath_);
    QCOMPARE(platform_->messages.size(), 1);
    QCOMPARE(platform_->messages[0].title, QString("Handed In"));
    QCOMPARE(platform_->messages[0].text,
             QString("Answers kept on this computer from an earlier test were handed in."));
    open(*forms_, *platform_, testPath_);
    QCOMPARE(platform_->messages.size(), 1);
    QCOMPARE(collectAttempts(*folder_).rows(),
             (QList<AnswerRow>{{"1003", "Grace Hopper", 0, "CCC"}}));
}

void HandInWindowTest::damagedClassFileIsTold() {
    makeHandout();
    QVERIFY(writeBytes(dir_->filePath("share/handout.json"), "{ damaged"));
    startSession();
    int asked = 0;
    forms_->handIn().ask = [&](QWidget*, const QString&, const QList<HandoutStudent>&) {
        ++asked;
        return std::optional<HandoutStudent>();
    };
    open(*forms_, *platform_, testPath_);
    QCOMPARE(platform_->messages.size(), 1);
    QCOMPARE(platform_->messages[0].title, QString("Attention"));
    QVERIFY(platform_->messages[0].text.startsWith(
        "This test lies in a hand-out folder whose class file cannot be read:\n"));
    QVERIFY(platform_->messages[0].text.endsWith(
        "Your answers will not be handed in. Tell your teacher."));
    take(*forms_, "ABC");
    QCOMPARE(asked, 0);
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(forms_->results());
}

void HandInWindowTest::dialogIsNamedForScreenReaders() {
    StudentDialog dialog("Biology 9B", kRoster);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Who Is Taking the Test?"));
    QCOMPARE(dialog.lblClass->text(), QString("Class: Biology 9B"));
    const QList<std::pair<QString, QString>> named = {{"txtSearch", "Search the class list"},
                                                      {"lisStudents", "Class list"},
                                                      {"txtStudentId", "Student ID"},
                                                      {"txtStudentName", "Name"},
                                                      {"cmdStart", "Start"},
                                                      {"cmdCancel", "Cancel"}};
    for (const auto& [object, name] : named) {
        QWidget* control = dialog.findChild<QWidget*>(object);
        QVERIFY2(control, qPrintable(object));
        QCOMPARE(accessibleName(control), name);
        QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(object));
    }
    // The search starts with the focus; it narrows the list by name or ID.
    QCOMPARE(QApplication::focusWidget(), dialog.txtSearch);
    QTest::keyClicks(dialog.txtSearch, "100");
    int shown = 0;
    for (int row = 0; row < dialog.lisStudents->count(); ++row)
        shown += dialog.lisStudents->item(row)->isHidden() ? 0 : 1;
    QCOMPARE(shown, 3);
    QTest::keyClick(dialog.txtSearch, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.txtSearch, "GRACE");
    QStringList left;
    for (int row = 0; row < dialog.lisStudents->count(); ++row)
        if (!dialog.lisStudents->item(row)->isHidden())
            left << dialog.lisStudents->item(row)->text();
    QCOMPARE(left, QStringList{"Grace Hopper (1003)"});
    QTest::keyClick(dialog.txtSearch, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), dialog.lisStudents);
    QCOMPARE(dialog.txtStudentId->text(), QString("1003"));
    QCOMPARE(dialog.txtStudentName->text(), QString("Grace Hopper"));
    // Searching on hides that pick: nothing is left picked for an Enter to hand in.
    dialog.txtSearch->setFocus();
    QTest::keyClicks(dialog.txtSearch, "x");
    QCOMPARE(dialog.lisStudents->currentRow(), -1);
    QCOMPARE(dialog.txtStudentId->text(), QString());
    QCOMPARE(dialog.txtStudentName->text(), QString());
    QTest::keyClick(dialog.txtSearch, Qt::Key_Backspace);
    QTest::keyClick(dialog.txtSearch, Qt::Key_Down);
    QCOMPARE(dialog.txtStudentId->text(), QString("1003"));
    // Every control lies inside the dialog, none over another.
    QList<QWidget*> shownControls;
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        if (child->isVisible() && child->parentWidget() == &dialog) shownControls << child;
    }
    for (QWidget* a : shownControls) {
        QVERIFY(dialog.rect().contains(a->geometry()));
        for (QWidget* b : shownControls) {
            if (a != b)
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + " over " + b->objectName()));
        }
    }
}

QTEST_MAIN(HandInWindowTest)
#include "tst_handin_window.moc"
