// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Running part of a test as a user without privileges, so that file modes
// hold: CI and scripts/test run the suite as root, who may read and write every
// file, and a permission case skipped for root would never run there.

#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <functional>

// The user and group that a forked child of root becomes ("nobody").
constexpr uid_t kOtherUser = 65534;

// Runs body in a forked child that gave up root (uid and gid 65534), so that
// permissions hold; true when body returned true there. A child that cannot
// give up root exits 3, and the run is false.
inline bool asOtherUser(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)) _exit(3);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What body gave as another user, for the test to compare in its own process
// (a failed check in a forked child would be lost).
struct OtherUserRun {
    bool ran = false;  // false: no child, or it could not give up root
    QByteArray output;
};

// Runs body as another user when this process is root (in a forked child that
// hands its output back through a pipe), else here as this user.
inline OtherUserRun outputAsUnprivileged(const std::function<QByteArray()>& body) {
    OtherUserRun run;
    if (geteuid() != 0) {
        run.ran = true;
        run.output = body();
        return run;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return run;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return run;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(3);
        const QByteArray output = body();
        for (qsizetype done = 0; done < output.size();) {
            const ssize_t wrote = write(pipeEnds[1], output.constData() + done,
                                        size_t(output.size() - done));
            if (wrote <= 0) _exit(4);
            done += wrote;
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    char chunk[4096];
    for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        run.output.append(chunk, qsizetype(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}
