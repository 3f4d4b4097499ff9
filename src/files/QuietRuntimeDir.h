// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Without XDG_RUNTIME_DIR (a cron job, a container, su), Qt says on every
// start that it uses a folder of its own instead: a notice about the
// environment, not about what the program was asked to do. A program that
// keeps standard error for its own messages installs this first; every other
// message goes on to Qt's handler as before.
namespace quietruntimedir {

inline QtMessageHandler& previous() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (previous()) previous()(type, context, message);
}

inline void install() { previous() = qInstallMessageHandler(handler); }

}  // namespace quietruntimedir
