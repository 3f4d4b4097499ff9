// SPDX-License-Identifier: GPL-3.0-or-later
// The loader: which window comes and goes when, in what order, and what the
// shared data holds at each step. The windows only say what the user asked for;
// these tests drive them through their menus and buttons and write down every
// show and hide of a window, every message box and the end of the program, in
// the order they happen.

#include <QPointer>

#include "app/Forms.h"
#include "authoring/Form1.h"
#include "authoring/authoring_stand.h"
#include "results/PictureBox.h"
#include "results/frmDisplayGrade.h"
#include "taking/StudentDriver.h"
#include "taking/frmStudent.h"

namespace {

// One line per step: "show frmInstructor", "hide frmStudent", "gone frmStudent",
// "box Warning!", "end". A show also carries what the test's look() sees then.
class StepLog : public QObject {
  public:
    StepLog() { qApp->installEventFilter(this); }
    ~StepLog() override { qApp->removeEventFilter(this); }

    // What the test wants written beside a window's show: the state of the
    // program at the moment the window appears.
    std::function<QString(QWidget*)> look;
    QStringList steps;

    QStringList take() {
        QStringList out = steps;
        steps.clear();
        return out;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool show = event->type() == QEvent::Show;
        if ((!show && event->type() != QEvent::Hide) || event->spontaneous()) return false;
        auto* window = qobject_cast<FormWindow*>(watched);
        if (!window || !window->isWindow()) return false;
        QString step = (show ? "show " : "hide ") + window->objectName();
        if (show && look) {
            const QString seen = look(window);
            if (!seen.isEmpty()) step += ": " + seen;
        }
        steps << step;
        if (!watched_.contains(window)) {
            watched_ << window;
            const QString name = window->objectName();
            connect(window, &QObject::destroyed, this, [this, name] { steps << "gone " + name; });
        }
        return false;
    }

  private:
    QList<QPointer<QWidget>> watched_;
};

// The scripted dialogs, writing their boxes and the end of the program into the log.
struct LoggingPlatform : ScriptedPlatform {
    StepLog* log = nullptr;
    MessageAnswer messageBox(const QString& text, const QString& title,
                             MessageButtons buttons) override {
        log->steps << "box " + title + ": " + text;
        return ScriptedPlatform::messageBox(text, title, buttons);
    }
    void endProgram() override {
        log->steps << "end";
        ScriptedPlatform::endProgram();
    }
};

void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

QString visibleOrGone(const QWidget* w) {
    if (!w) return QStringLiteral("none");
    return w->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden");
}

const QString kTakePrompt =
    QStringLiteral("box Warning!: Test has changed, do you want to save before taking a test?");
const QString kExitPrompt =
    QStringLiteral("box Warning!: Test has changed, do you want to save before exiting program?");

}  // namespace

class FormsTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void startLoadsTheTestTakingWindow();
    void editATestLoadsThenUnloads();
    void takeATestLoadsThenUnloads_data();
    void takeATestLoadsThenUnloads();
    void finishedGradesThenShowsResults();
    void secondGradingReplacesTheResults();
    void aboutIsShownOnce();
    void exitFromEitherWindow_data();
    void exitFromEitherWindow();
    void lastWindowClosedEndsTheProgram();

  private:
    QTemporaryDir dir_;
    std::unique_ptr<StepLog> log_;
    std::unique_ptr<TestProgram> data_;
    std::unique_ptr<LoggingPlatform> platform_;
    std::unique_ptr<Forms> forms_;
};

void FormsTest::init() {
    log_ = std::make_unique<StepLog>();
    data_ = std::make_unique<TestProgram>();
    platform_ = std::make_unique<LoggingPlatform>();
    platform_->log = log_.get();
    forms_ = std::make_unique<Forms>(*data_, *platform_);
}

void FormsTest::cleanup() {
    forms_.reset();
    platform_.reset();
    data_.reset();
    log_.reset();
}

void FormsTest::startLoadsTheTestTakingWindow() {
    frmStudent* w = forms_->loadStudent();
    QCOMPARE(log_->take(), QStringList{"show frmStudent"});
    QCOMPARE(forms_->student(), w);
    QCOMPARE(stateOf(w), State::NoTestOpen);
    // Loading a loaded window gives the same one and shows nothing new.
    QCOMPARE(forms_->loadStudent(), w);
    QVERIFY(log_->steps.isEmpty());
}

void FormsTest::editATestLoadsThenUnloads() {
    frmStudent* student = forms_->loadStudent();
    const QString path = writeKeyTest(dir_, "key.tst", "AB");
    platform_->queueFile(path);
    student->mnuOpen->trigger();
    QTest::mouseClick(student->Command1, Qt::LeftButton);  // Begin: a test under way
    log_->take();

    // The authoring window appears while the test-taking window is still there
    // and the shared data are as the test left them.
    log_->look = [&](QWidget*) {
        return QStringLiteral("student %1, path %2, question %3 of %4")
            .arg(visibleOrGone(forms_->student()), data_->CurrentTestPath)
            .arg(forms_->taking().CurrentQuestion)
            .arg(forms_->taking().QuestionCount);
    };
    student->edit->trigger();
    QCOMPARE(log_->take(),
             QStringList({"show frmInstructor: student shown, path " + path + ", question 1 of 2",
                          "hide frmStudent"}));
    QVERIFY(!forms_->student());
    QVERIFY(forms_->instructor() && forms_->instructor()->isVisible());
    processDeletes();
    QCOMPARE(log_->take(), QStringList{"gone frmStudent"});
    // The counters outlive the window; the store too.
    QCOMPARE(forms_->taking().CurrentQuestion, qint16(1));
    QCOMPARE(forms_->taking().QuestionCount, qint16(2));
    QCOMPARE(data_->TestQuestions(2).question.trimmedText(), QStringLiteral("Question 2"));
    QVERIFY(!forms_->ended());
}

void FormsTest::takeATestLoadsThenUnloads_data() {
    QTest::addColumn<bool>("changed");
    QTest::addRow("nothing changed") << false;
    QTest::addRow("unsaved question, No") << true;
}

void FormsTest::takeATestLoadsThenUnloads() {
    QFETCH(bool, changed);
    data_->TestQuestions(1).set("From before", {"a", "b"}, "A", "M");
    frmInstructor* author = forms_->loadInstructor();
    if (changed) {
        platform_->queueCancel();  // the first Add asks for a name: none given
        add(author, "Kept in the store");
        platform_->queueAnswer(MessageAnswer::No);
    }
    log_->take();
    log_->look = [&](QWidget*) {
        return QStringLiteral("author %1, record 1 %2")
            .arg(visibleOrGone(forms_->instructor()),
                 data_->TestQuestions(1).question.trimmedText());
    };
    QVERIFY(choose(author, "take"));
    const QString record = changed ? "Kept in the store" : "From before";
    QStringList expected;
    if (changed) expected << kTakePrompt;  // asked before anything loads
    expected << "show frmStudent: author shown, record 1 " + record << "hide frmInstructor";
    QCOMPARE(log_->take(), expected);
    processDeletes();
    QCOMPARE(log_->take(), QStringList{"gone frmInstructor"});
    QVERIFY(!forms_->instructor());
    QCOMPARE(stateOf(forms_->student()), State::NoTestOpen);
    QCOMPARE(data_->TestQuestions(1).question.trimmedText(), record);
    QVERIFY(platform_->queuesEmpty());
}

void FormsTest::finishedGradesThenShowsResults() {
    frmStudent* student = forms_->loadStudent();
    platform_->queueFile(writeKeyTest(dir_, "key.tst", "AC"));
    student->mnuOpen->trigger();
    QTest::mouseClick(student->Command1, Qt::LeftButton);
    student->opt1->setChecked(true);
    QTest::mouseClick(student->cmdNextQuestion, Qt::LeftButton);
    student->opt2->setChecked(true);
    log_->take();
    // When the results window appears, the grading is done and the test-taking
    // window has already taken its finished state; the boxes are still empty.
    log_->look = [&](QWidget* window) {
        auto* results = qobject_cast<frmDisplayGrade*>(window);
        if (!results) return QString();
        return QStringLiteral("%1 of %2 right, %3; %4; score box \"%5\"")
            .arg(data_->CorrectCount)
            .arg(data_->QuestionTotal)
            .arg(data_->ScorePercent)
            .arg(stateOf(student), results->picScore->accessibleDescription());
    };
    QTest::mouseClick(student->cmdFinished, Qt::LeftButton);
    QCOMPARE(log_->take(), QStringList{"show frmDisplayGrade: 1 of 2 right, 50; " +
                                       State::Finished + "; score box \"\""});
    // Filled before the click returns.
    QVERIFY(forms_->results());
    QCOMPARE(forms_->results()->picScore->accessibleDescription(),
             QStringLiteral("Out of 2 questions\nyou answered 1 correctly.\nYour score is 50."));
    QVERIFY(student->isVisible());
}

void FormsTest::secondGradingReplacesTheResults() {
    frmStudent* student = forms_->loadStudent();
    platform_->queueFile(writeKeyTest(dir_, "one.tst", "B"));
    student->mnuOpen->trigger();
    log_->take();
    for (const int option : {1, 2}) {
        QTest::mouseClick(student->Command1, Qt::LeftButton);
        (option == 1 ? student->opt1 : student->opt2)->setChecked(true);
        QTest::mouseClick(student->cmdFinished, Qt::LeftButton);
        if (option == 1) {
            platform_->queueCancel();  // Open, cancelled: the same test again
            student->mnuOpen->trigger();
        }
    }
    // The first results window goes before the second shows, and the count of
    // windows never reaches zero on the way.
    processDeletes();
    QCOMPARE(log_->take(), QStringList({"show frmDisplayGrade", "hide frmDisplayGrade",
                                        "show frmDisplayGrade", "gone frmDisplayGrade"}));
    QVERIFY(forms_->results()->picScore->accessibleDescription().endsWith("Your score is 100."));
    QVERIFY(!forms_->ended());
}

void FormsTest::aboutIsShownOnce() {
    frmInstructor* author = forms_->loadInstructor();
    log_->take();
    QVERIFY(choose(author, "brevoxtech"));
    QVERIFY(choose(author, "brevoxtech"));
    QCOMPARE(log_->take(), QStringList{"show Form1"});
    QVERIFY(forms_->about()->isVisible());
    QVERIFY(author->isVisible());
}

void FormsTest::exitFromEitherWindow_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("changed");
    QTest::addRow("frmStudent") << "frmStudent" << false;
    QTest::addRow("frmInstructor") << "frmInstructor" << false;
    QTest::addRow("frmInstructor, unsaved, No") << "frmInstructor" << true;
}

void FormsTest::exitFromEitherWindow() {
    QFETCH(QString, window);
    QFETCH(bool, changed);
    // A results window stays open beside both main windows; Exit takes it too.
    frmStudent* student = forms_->loadStudent();
    platform_->queueFile(writeKeyTest(dir_, "one.tst", "A"));
    student->mnuOpen->trigger();
    QTest::mouseClick(student->Command1, Qt::LeftButton);
    student->opt1->setChecked(true);
    QTest::mouseClick(student->cmdFinished, Qt::LeftButton);
    FormWindow* w = student;
    if (window == "frmInstructor") {
        student->edit->trigger();
        w = forms_->instructor();
        if (changed) {
            platform_->queueCancel();
            add(forms_->instructor(), "Unsaved");
            platform_->queueAnswer(MessageAnswer::No);
        }
    }
    processDeletes();
    log_->take();

    QVERIFY(choose(w, "mnuExit"));
    QStringList expected;
    if (changed) expected << kExitPrompt;
    // The program ends first; no window gets anything after that.
    expected << "end"
             << "hide " + window << "hide frmDisplayGrade";
    QCOMPARE(log_->take(), expected);
    QVERIFY(forms_->ended());
    QCOMPARE(platform_->endCount, 1);
    QVERIFY(!forms_->student() && !forms_->instructor() && !forms_->results());
    processDeletes();
    QCOMPARE(log_->take(), QStringList({"gone " + window, "gone frmDisplayGrade"}));
    QCOMPARE(platform_->endCount, 1);  // the windows going end nothing twice
}

void FormsTest::lastWindowClosedEndsTheProgram() {
    frmStudent* student = forms_->loadStudent();
    QVERIFY(choose(student, "edit"));
    QVERIFY(choose(forms_->instructor(), "brevoxtech"));
    processDeletes();
    log_->take();
    // The about window counts as a window: closing the authoring window leaves it.
    QPointer<frmInstructor> author = forms_->instructor();
    QVERIFY(author->close());
    processDeletes();
    QVERIFY(!author);
    QVERIFY(!forms_->ended());
    QVERIFY(forms_->about()->close());
    processDeletes();
    QVERIFY(forms_->ended());
    QCOMPARE(log_->take(), QStringList({"hide frmInstructor", "gone frmInstructor", "hide Form1",
                                        "end", "gone Form1"}));
}

QTEST_MAIN(FormsTest)
#include "tst_forms.moc"
