// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "app/Forms.h"
#include "taking/frmStudent.h"
#include "model/CodePage.h"
#include "model/TestProgram.h"
#include "platform/QtPlatform.h"

int main(int argc, char* argv[]) {
    // These two answer on the terminal, with no display; any other argument is
    // a test to open in the test-taking window, as File > Open would.
    QString testPath;
    codepage::setCurrent(codepage::fromEnvironment());
    for (int i = 1; i < argc; ++i) {
        // The code page of test files, in place of the locale's.
        QString pageName;
        bool pageGiven = false;
        if (std::strcmp(argv[i], "--code-page") == 0) {
            pageGiven = true;
            if (i + 1 < argc) pageName = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strncmp(argv[i], "--code-page=", 12) == 0) {
            pageGiven = true;
            pageName = QString::fromLocal8Bit(argv[i] + 12);
        }
        if (pageGiven) {
            const auto page = codepage::parse(pageName);
            if (!page) {
                std::fprintf(stderr,
                             "brevoxtest: unknown code page \"%s\" (known: %s)\n",
                             pageName.toLocal8Bit().constData(),
                             codepage::knownList().toLocal8Bit().constData());
                return 2;
            }
            codepage::setCurrent(*page);
            continue;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("Usage: brevoxtest [--help | --version | [--code-page NAME] TEST.tst]\n"
                       "Make and take multiple-choice and true/false tests in a window.\n\n"
                       "Options:\n"
                       "  -h, --help          Show this help and exit.\n"
                       "  --version           Show the version and exit.\n"
                       "  --code-page NAME    Read and write test files in this code page\n"
                       "                      (874, 1250 to 1258; also cp1250, windows-1250)\n"
                       "                      instead of the one of the locale.\n",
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
