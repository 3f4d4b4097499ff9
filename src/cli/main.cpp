#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

#include "cli/Tool.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    std::unique_ptr<QCoreApplication> app;
    if (toolNeedsGui(arguments)) {
        // The PDF writer needs Qt Gui for its fonts, but never a screen: without
        // a platform chosen by the user, take the one that needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tsttool"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    // The application has taken out the options that are Qt's own (-platform ...).
    return runTool(QCoreApplication::arguments().mid(1), out, err);
}
