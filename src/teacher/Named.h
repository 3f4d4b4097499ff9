// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

// Every control of the teacher's windows has an object name, by which the
// tests find it, and an accessible name, which a screen reader speaks.
template <typename W>
W* named(W* widget, const QString& objectName, const QString& accessibleName) {
    widget->setObjectName(objectName);
    widget->setAccessibleName(accessibleName);
    return widget;
}

// "1 student", "2 students": the windows ship no translations, so tr()'s %n
// plural forms would show as "student(s)".
inline QString plural(qint64 n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QObject::tr(n == 1 ? one : many));
}
