// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs a program as a user's shell would and keeps what it said: the built
// tsttool, or a reader that is not ours.

#include <QIODevice>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// Where the program's standard streams come from and go to, when not pipes of ours.
struct ProgramStreams {
    QString in;           // a file for standard input
    QString out;          // a file for standard output
    bool append = false;  // standard output appends to that file, as >> does
};

// No display and no platform chosen: print, sheets and the report must find
// their own way, as in a terminal without a desktop.
inline QProcessEnvironment headlessEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// A run that did not end by itself in two minutes, or crashed, has status -1
// and says so in err.
inline ProgramRun runProgram(
    const QString& program, const QStringList& arguments, const QString& dir,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
    const ProgramStreams& streams = {}) {
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessEnvironment(env);
    if (!streams.in.isEmpty()) process.setStandardInputFile(streams.in);
    if (!streams.out.isEmpty()) {
        process.setStandardOutputFile(streams.out,
                                      streams.append ? QIODevice::Append : QIODevice::Truncate);
    }
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        run.err =
            QStringLiteral("<%1 did not finish normally: %2>").arg(program, process.errorString());
        return run;
    }
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

#ifdef TSTTOOL_PATH
// The built tsttool in dir, without a display.
inline ProgramRun runTsttool(const QString& dir, const QStringList& arguments,
                             const ProgramStreams& streams = {}) {
    return runProgram(QStringLiteral(TSTTOOL_PATH), arguments, dir, headlessEnvironment(), streams);
}
#endif
