// SPDX-License-Identifier: GPL-3.0-or-later
// Brevox Teacher: the teacher's tools in a window.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <cstdio>
#include <optional>

#include "files/QuietRuntimeDir.h"
#include "classfolder/ClassFolder.h"
#include "i18n/Translations.h"
#include "model/CodePage.h"
#include "teacher/TeacherWindow.h"

namespace {

void describe(QCoreApplication& app) {
    QCoreApplication::setOrganizationName(QStringLiteral("Brevox Test"));
    QCoreApplication::setApplicationName(QStringLiteral("Brevox Teacher"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BREVOX_VERSION));
    Q_UNUSED(app);
}

// The help text with the program's own name on its usage line: Qt's names the
// program as it was started (a whole path, often wider than a terminal).
QString helpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    const QString usage = QCoreApplication::translate("main", "Usage: brevoxteacher [options] [TEST.tst]");
    return end < 0 ? usage + QLatin1Char('\n') : usage + text.mid(end);
}

// The command line: --help and --version answer on the terminal and end the
// program, before any window or display is needed; a wrong option is told
// there too. Gives the test to open (empty: none), or an exit status.
std::optional<int> readArguments(int argc, char* argv[], QString* test, int* page) {
    QCoreApplication app(argc, argv);
    describe(app);
    translations::install();
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Checks, converts and prints tests, reads marked answer sheets,\n"
                "grades a class and shows the item analysis, in a window."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("TEST.tst"),
                                 QCoreApplication::translate("main", "A test to open."),
                                 QStringLiteral("[TEST.tst]"));
    const QCommandLineOption codePage(
        QStringLiteral("code-page"),
        QCoreApplication::translate("main",
                                    "Read and write test files in this code page (874, 1250 to "
                                    "1258; also cp1250, windows-1250) instead of the one chosen "
                                    "in the window or the locale's."),
        QStringLiteral("NAME"));
    parser.addOption(codePage);
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "brevoxteacher: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(helpText(parser)), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (parser.isSet(codePage)) {
        const auto parsed = codepage::parse(parser.value(codePage));
        if (!parsed) {
            std::fprintf(stderr, "brevoxteacher: %s\n",
                         qPrintable(QCoreApplication::translate(
                                        "main", "unknown code page \"%1\" (known: %2)")
                                        .arg(parser.value(codePage), codepage::knownList())));
            return 2;
        }
        *page = *parsed;
    }
    const QStringList tests = parser.positionalArguments();
    if (tests.size() > 1) {
        std::fprintf(stderr, "brevoxteacher: %s\n%s",
                     qPrintable(QCoreApplication::translate("main", "one test at a time")),
                     qPrintable(helpText(parser)));
        return 2;
    }
    if (!tests.isEmpty()) *test = tests.first();
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    quietruntimedir::install();
    QString test;
    int page = 0;
    if (const std::optional<int> status = readArguments(argc, argv, &test, &page)) return *status;
    QApplication app(argc, argv);
    describe(app);
    translations::install();
    QApplication::setDesktopFileName(QStringLiteral("brevoxteacher"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("brevoxteacher")));
    TeacherWindow window;
    window.startCodePage(page);
    window.show();
    // A test named on the command line (as the desktop entry's %f passes it).
    // A class folder named so opens as the class.
    if (!test.isEmpty() && ClassFolder::isClass(test))
        window.openClass(test);
    else if (!test.isEmpty())
        window.openTest(test);
    return app.exec();
}
