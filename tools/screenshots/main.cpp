// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>

#include <QApplication>
#include <QTextStream>

#include "shots.h"

QString saveShot(QWidget* window, const QDir& dir, const QString& name) {
    QApplication::processEvents();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    window->grab().save(path);
    QTextStream(stdout) << path << '\n';
    return path;
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    if (!dir.exists()) {
        std::fprintf(stderr, "no such folder: %s\n", argc > 1 ? argv[1] : ".");
        return 2;
    }
    takingShots(dir);
    authoringShots(dir);
    return 0;
}
