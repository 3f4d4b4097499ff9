// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives the real test-taking window in GUI tests: writes small test files,
// opens them through the scripted file dialog, clicks the real buttons and
// option buttons, and reads the enabled states back.

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/Forms.h"
#include "platform/ScriptedPlatform.h"
#include "support/FileBytes.h"
#include "taking/frmStudent.h"
#include "testfile/TestFile.h"

struct Question {
    QString question;
    QStringList options;
    QString answer;
    QString type = QStringLiteral("M");
};

// Writes the questions as a test file named name in dir; returns its path.
inline QString writeTest(const QTemporaryDir& dir, const QString& name,
                         const QList<Question>& questions) {
    TestProgram source;
    source.ClearTestQuestions();
    for (int i = 1; i <= questions.size(); ++i) {
        const Question& q = questions[i - 1];
        source.TestQuestions(i).set(q.question, q.options, q.answer, q.type);
    }
    const QString path = dir.filePath(name);
    if (!WriteTestFile(path, source, int(questions.size()))) return QString();
    return path;
}

// A multiple-choice test whose answer fields hold the letters of key, in order.
inline QString writeKeyTest(const QTemporaryDir& dir, const QString& name, const QString& key) {
    QList<Question> questions;
    for (int i = 0; i < key.size(); ++i) {
        questions << Question{QStringLiteral("Question %1").arg(i + 1),
                              {"first", "second", "third", "fourth"},
                              QString(key[i]),
                              QStringLiteral("M")};
    }
    return writeTest(dir, name, questions);
}

// The scripted platform, with a look at the window while the file dialog is up.
struct ProbePlatform : ScriptedPlatform {
    std::function<void()> onDialog;
    std::optional<QString> fileDialog(const FileDialogRequest& request) override {
        if (onDialog) onDialog();
        return ScriptedPlatform::fileDialog(request);
    }
};

// The enabled states of the window's commands, as one line.
inline QString stateOf(const frmStudent* w) {
    const auto on = [](bool enabled) {
        return enabled ? QStringLiteral("on") : QStringLiteral("off");
    };
    return QStringLiteral("Begin %1, Next %2, Finished %3, Open %4, Exit %5, Edit %6")
        .arg(on(w->Command1->isEnabled()), on(w->cmdNextQuestion->isEnabled()),
             on(w->cmdFinished->isEnabled()), on(w->mnuOpen->isEnabled()),
             on(w->mnuExit->isEnabled()), on(w->edit->isEnabled()));
}

namespace State {
const QString NoTestOpen = "Begin off, Next off, Finished off, Open on, Exit on, Edit on";
const QString TestChosen = "Begin on, Next off, Finished off, Open on, Exit on, Edit on";
const QString Taking = "Begin off, Next on, Finished off, Open off, Exit off, Edit on";
const QString LastQuestion = "Begin off, Next off, Finished on, Open off, Exit off, Edit on";
const QString Finished = "Begin off, Next off, Finished off, Open on, Exit on, Edit on";
}  // namespace State

// Writes down every change of an enabled state, in the order it happens:
// "cmdFinished+" when it comes on, "mnuOpen-" when it goes off.
class EnabledLog : public QObject {
  public:
    explicit EnabledLog(frmStudent* w) {
        for (QWidget* button :
             {static_cast<QWidget*>(w->Command1), static_cast<QWidget*>(w->cmdNextQuestion),
              static_cast<QWidget*>(w->cmdFinished)}) {
            button->installEventFilter(this);
        }
        for (QAction* action : {w->mnuOpen, w->mnuExit, w->edit}) {
            connect(action, &QAction::enabledChanged, this,
                    [this, action](bool on) { log << action->objectName() + (on ? "+" : "-"); });
        }
    }
    QStringList take() {
        QStringList out = log;
        log.clear();
        return out;
    }
    QStringList log;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) {
            log << watched->objectName() +
                       (static_cast<QWidget*>(watched)->isEnabled() ? "+" : "-");
        }
        return false;
    }
};

// One run of the program: shared data, scripted dialogs and the loaded windows.
class Session {
  public:
    Session() : forms(data, platform) { forms.loadStudent(); }

    TestProgram data;
    ProbePlatform platform;
    Forms forms;

    frmStudent* w() const { return forms.student(); }
    TestTaking& taking() { return forms.taking(); }

    void open(const QString& path) {
        platform.queueFile(path);
        w()->mnuOpen->trigger();
    }
    void openCancelled() {
        platform.queueCancel();
        w()->mnuOpen->trigger();
    }
    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Clicks option 1..4 on its round indicator, where a click always lands.
    void choose(int option) {
        QRadioButton* button = optionButton(option);
        const int indicator =
            button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button);
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(indicator / 2 + 1, button->height() / 2));
    }
    QRadioButton* optionButton(int option) const {
        const QRadioButton* buttons[] = {w()->opt1, w()->opt2, w()->opt3, w()->opt4};
        return const_cast<QRadioButton*>(buttons[option - 1]);
    }
    // The option buttons that are selected, as their numbers 1..4.
    QList<int> selected() const {
        QList<int> out;
        for (int i = 1; i <= 4; ++i) {
            if (optionButton(i)->isChecked()) out << i;
        }
        return out;
    }
    void begin() { click(w()->Command1); }
    void next(int option) {
        choose(option);
        click(w()->cmdNextQuestion);
    }
    void finish(int option) {
        choose(option);
        click(w()->cmdFinished);
    }
    // Begins and answers every question with the letters given ("ABCD..."), then
    // presses Finished.
    void take(const QString& letters) {
        begin();
        for (int i = 0; i + 1 < letters.size(); ++i) next(letters[i].unicode() - 'A' + 1);
        finish(letters.back().unicode() - 'A' + 1);
    }
    static void processDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
