// SPDX-License-Identifier: GPL-3.0-or-later
// Brevox Teacher: the teacher's tools in a window.
#include <QApplication>
#include <QIcon>

#include "teacher/TeacherWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brevox Test"));
    QApplication::setApplicationName(QStringLiteral("Brevox Teacher"));
    QApplication::setApplicationVersion(QStringLiteral(BREVOX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("brevoxteacher"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("brevoxtest")));
    TeacherWindow window;
    window.show();
    // A test named on the command line (as the desktop entry's %f passes it).
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) window.openTest(arguments.at(1));
    return app.exec();
}
