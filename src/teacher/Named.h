// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "teacher/Words.h"

// Every control of the teacher's windows has an object name, by which the
// tests find it, and an accessible name, which a screen reader speaks.
template <typename W>
W* named(W* widget, const QString& objectName, const QString& accessibleName) {
    widget->setObjectName(objectName);
    widget->setAccessibleName(accessibleName);
    return widget;
}

// Names an action for the tests.
inline QAction* namedAction(QAction* action, const QString& objectName) {
    action->setObjectName(objectName);
    return action;
}

// A label whose text changes (a summary, a progress line) keeps its fixed
// accessible name, which says what it is, and carries what it says now as its
// accessible description, which a screen reader reads after the name.
template <typename L>
void setSpokenText(L* label, const QString& text) {
    label->setText(text);
    label->setAccessibleDescription(text);
}

// Qt tells a screen reader which tab has the focus, not which page is shown:
// the shown page's tab says so in its accessible name ("Class, current page"),
// and the tab widget's description names the page, at every change.
inline void sayCurrentTab(QTabWidget* tabs) {
    auto update = [tabs](int current) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString name = tabs->tabText(i).remove(QLatin1Char('&'));
            tabs->tabBar()->setAccessibleTabName(
                i, i == current ? QObject::tr("%1, current page").arg(name) : name);
            if (i == current) tabs->setAccessibleDescription(QObject::tr("%1 shown").arg(name));
        }
    };
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, update);
    update(tabs->currentIndex());
}
