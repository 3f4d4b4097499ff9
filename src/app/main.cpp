#include <QApplication>

#include "app/Forms.h"
#include "model/TestProgram.h"
#include "platform/QtPlatform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brevoxtest"));
    // Forms ends the program itself when its last window goes (tool windows count too).
    QApplication::setQuitOnLastWindowClosed(false);

    TestProgram data;
    QtPlatform platform;
    Forms forms(data, platform);
    forms.loadStudent();
    return app.exec();
}
