// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QIcon>

#include "app/Forms.h"
#include "model/TestProgram.h"
#include "platform/QtPlatform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brevoxtest"));
    // Ties the windows to brevoxtest.desktop, and gives them the icon at every size drawn.
    QGuiApplication::setDesktopFileName(QStringLiteral("brevoxtest"));
    QIcon icon;
    for (const QFileInfo& png : QDir(QStringLiteral(":/icons")).entryInfoList())
        icon.addFile(png.filePath());
    QApplication::setWindowIcon(icon);
    // Forms ends the program itself when its last window goes (tool windows count too).
    QApplication::setQuitOnLastWindowClosed(false);

    TestProgram data;
    QtPlatform platform;
    Forms forms(data, platform);
    forms.loadStudent();
    return app.exec();
}
