// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QTextStream>
#include <memory>

#include "cli/Tool.h"
#include "files/QuietRuntimeDir.h"
#include "i18n/Translations.h"

// Collects the command line as text, creates the Qt application unless the arguments call for
// another, and returns runTool's result as the exit status.
int main(int argc, char** argv) {
    quietruntimedir::install();  // standard error is for tsttool's own messages
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    // Stays null when the tool makes its own, since Qt allows one application object per process;
    // declared outside the if, it lives until runTool has returned.
    std::unique_ptr<QCoreApplication> app;
    if (!toolMakesItsOwnApplication(arguments)) {
        app = std::make_unique<QCoreApplication>(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("tsttool"));
        translations::install();
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    return runTool(arguments, out, err);
}
