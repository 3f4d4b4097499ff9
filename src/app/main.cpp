// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "app/Forms.h"
#include "taking/frmStudent.h"
#include "model/TestProgram.h"
#include "platform/QtPlatform.h"

int main(int argc, char* argv[]) {
    // These two answer on the terminal, with no display; any other argument is
    // a test to open in the test-taking window, as File > Open would.
    QString testPath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("Usage: brevoxtest [--help | --version | TEST.tst]\n"
                       "Make and take multiple-choice and true/false tests in a window.\n\n"
                       "Options:\n"
                       "  -h, --help  Show this help and exit.\n"
                       "  --version   Show the version and exit.\n",
                       stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("brevoxtest " BREVOX_VERSION "\n", stdout);
            return 0;
        }
        if (testPath.isEmpty()) testPath = QString::fromLocal8Bit(argv[i]);
    }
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
    frmStudent* student = forms.loadStudent();
    if (!testPath.isEmpty()) student->openTest(QFileInfo(testPath).absoluteFilePath());
    return app.exec();
}
