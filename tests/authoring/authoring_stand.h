// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program with scripted dialogs and the authoring window loaded, and the few
// steps a user takes in it: typing, clicking, choosing from the menus.

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Forms.h"
#include "authoring/frmInstructor.h"
#include "platform/ScriptedPlatform.h"
#include "support/FileBytes.h"

struct Stand {
    QTemporaryDir dir;
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms{data, platform};
    frmInstructor* w = nullptr;

    Stand() { w = forms.loadInstructor(); }
    QString path(const QString& name) const { return dir.filePath(name); }
};

inline void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Chooses a menu item of a window by its name.
inline bool choose(QWidget* window, const char* name) {
    auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return true;
}

inline QRadioButton* answerButton(frmInstructor* w, int answer) {
    QRadioButton* buttons[] = {w->opt1template, w->opt2Template, w->opt3Template, w->opt4Template};
    return buttons[answer - 1];
}

// Fills the template as a user would: Clear, type the question, pick the type,
// type the option texts (a true/false question keeps True and False when none
// are given), mark the answer.
inline void compose(frmInstructor* w, const QString& question, char type, int answer,
                    const QStringList& options = {}) {
    click(w->cmdClearTemplate);
    w->txtQuestTemplate->setFocus();
    // Return starts a new line; keyClicks knows no line break.
    const QStringList lines = question.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(w->txtQuestTemplate, Qt::Key_Return);
        QTest::keyClicks(w->txtQuestTemplate, lines[i]);
    }
    click(type == 'T' ? w->optTrueFalse : w->optMultiple);
    QLineEdit* boxes[] = {w->txtOption1, w->txtOption2, w->txtOption3, w->txtOption4};
    for (int i = 0; i < options.size() && i < 4; ++i) {
        boxes[i]->clear();
        QTest::keyClicks(boxes[i], options[i]);
    }
    click(answerButton(w, answer));
}

inline void add(frmInstructor* w, const QString& question, char type = 'M', int answer = 1,
                const QStringList& options = {}) {
    compose(w, question, type, answer, options);
    click(w->cmdAddToTest);
}

// Clicks on an entry of the list, as a user selects it.
inline void selectEntry(frmInstructor* w, int row) {
    QListWidgetItem* item = w->lisTestQuests->item(row);
    w->lisTestQuests->scrollToItem(item);
    QTest::mouseClick(w->lisTestQuests->viewport(), Qt::LeftButton, {},
                      w->lisTestQuests->visualItemRect(item).center());
}

inline int selectedRow(frmInstructor* w) {
    const auto items = w->lisTestQuests->selectedItems();
    return items.isEmpty() ? -1 : w->lisTestQuests->row(items.first());
}

inline QStringList listTexts(frmInstructor* w) {
    QStringList out;
    for (int i = 0; i < w->lisTestQuests->count(); ++i) out << w->lisTestQuests->item(i)->text();
    return out;
}

inline const QByteArray kCompanionBytes("\"F\"\r\n0\r\n\"F\"\r\n\"G\"\r\n");
