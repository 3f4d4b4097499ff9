// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a program in a child process and measures it: wall time, how it ended,
// and its peak resident memory. The peak comes from the child itself (it prints
// "peak-kib=N" on its way out, see reportPeakMemory): the kernel's ru_maxrss of a
// child also counts the memory of the parent that forked it, so it cannot tell a
// small child of a big test process from a big child.
struct ChildRun {
    bool started = false;
    bool timedOut = false;  // killed after the time limit
    bool exited = false;    // ended by exit(), not by a signal
    int exitCode = -1;
    int signal = 0;
    double seconds = 0;
    qint64 peakKiB = -1;  // -1 when the child did not report it
    QByteArray output;    // what the child wrote to stdout

    // "key=value" printed by the child on a line of its own; empty when absent.
    QByteArray value(const QByteArray& key) const;
    QString describe() const;
};

// Starts program with args, waits at most timeoutSeconds (then kills it), and
// collects its standard output. Standard error goes where the caller's goes.
ChildRun runChild(const QString& program, const QStringList& args, double timeoutSeconds);

// For the child: prints "peak-kib=N", this process's peak resident memory so far.
void reportPeakMemory();
