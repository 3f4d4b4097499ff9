// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

QByteArray ChildRun::value(const QByteArray& key) const {
    const QByteArray prefix = key + '=';
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed();
    }
    return {};
}

QString ChildRun::describe() const {
    if (!started) return QStringLiteral("could not start");
    QString how = timedOut ? QStringLiteral("killed after the time limit")
                  : exited ? QStringLiteral("exit code %1").arg(exitCode)
                           : QStringLiteral("signal %1").arg(signal);
    return QStringLiteral("%1 after %2 s, peak %3 KiB; output: %4")
        .arg(how)
        .arg(seconds, 0, 'f', 2)
        .arg(peakKiB)
        .arg(QString::fromLocal8Bit(output.trimmed()));
}

ChildRun runChild(const QString& program, const QStringList& args, double timeoutSeconds) {
    ChildRun run;
    std::vector<QByteArray> argStore{QFile::encodeName(program)};
    for (const QString& a : args) argStore.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    run.started = true;

    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    auto drain = [&] {
        char chunk[4096];
        for (;;) {
            const ssize_t got = read(out[0], chunk, sizeof chunk);
            if (got > 0) {
                run.output.append(chunk, got);
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else {
                return got == 0;  // end of output
            }
        }
    };
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    int status = 0;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        poll(&p, 1, 20);
        drain();
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        if (!run.timedOut && elapsed() > timeoutSeconds) {
            run.timedOut = true;
            kill(pid, SIGKILL);
        }
    }
    run.seconds = elapsed();
    fcntl(out[0], F_SETFL, 0);
    drain();
    close(out[0]);
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    bool ok = false;
    const qint64 peak = run.value("peak-kib").toLongLong(&ok);
    if (ok) run.peakKiB = peak;
    return run;
}

void reportPeakMemory() {
    // VmHWM is the high-water mark of this process image alone.
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 kib = -1;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                kib = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    std::printf("peak-kib=%lld\n", static_cast<long long>(kib));
    std::fflush(stdout);
}
