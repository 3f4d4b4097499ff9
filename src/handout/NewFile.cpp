// SPDX-License-Identifier: GPL-3.0-or-later
#include "handout/NewFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

NewFileStepHook stepHook = nullptr;

void step(const char* name) {
    if (stepHook) stepHook(name);
}

NewFileResult failed(const QString& reason) { return {NewFileOutcome::Failed, reason}; }

// What a name that is taken holds: the same bytes (a hand-in that reached the
// share before, whose end was not seen) or others.
NewFileResult taken(const QString& path, const QByteArray& bytes) {
    QFile there(path);
    // A write-only drop folder may let the name be seen but not the file read.
    if (!there.open(QIODevice::ReadOnly))
        return {NewFileOutcome::OtherThere,
                QStringLiteral("a file of this name is there already and cannot be read")};
    const QByteArray held = there.read(bytes.size() + 1);
    if (held == bytes) return {NewFileOutcome::SameThere, QString()};
    return {NewFileOutcome::OtherThere,
            QStringLiteral("a file of this name is there already with other contents")};
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

void setNewFileStepHook(NewFileStepHook hook) { stepHook = hook; }

QString newFileTemporary(const QString& path) {
    const QFileInfo info(path);
    return info.path() + QLatin1String("/.") + info.fileName() + QLatin1String(".part");
}

NewFileResult placeNewFile(const QString& path, const QByteArray& bytes) {
    if (QFileInfo::exists(path)) {
        // Placed before by a process that ended before it took its temporary away.
        const NewFileResult there = taken(path, bytes);
        if (there.outcome == NewFileOutcome::SameThere) QFile::remove(newFileTemporary(path));
        return there;
    }
    const QString temporary = newFileTemporary(path);
    {
        QFile file(temporary);
        // Unbuffered: every write reaches the system here, so a full disk is seen
        // at the write that hits it, not passed over at close.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return failed(file.errorString());
        auto writeAll = [&](const char* data, qint64 size) {
            for (qint64 done = 0; done < size;) {
                const qint64 n = file.write(data + done, size - done);
                if (n <= 0) return false;
                done += n;
            }
            return true;
        };
        const qint64 half = bytes.size() / 2;
        bool ok = writeAll(bytes.constData(), half);
        if (ok) step("half written");
        ok = ok && writeAll(bytes.constData() + half, bytes.size() - half);
#ifdef Q_OS_UNIX
        // On the disk before it gets its name: a power cut must not leave a
        // named file that is empty.
        if (ok && ::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
            file.close();
            QFile::remove(temporary);
            return failed(systemReason(errno));
        }
#endif
        if (!ok) {
            const QString reason = file.errorString();
            file.close();
            QFile::remove(temporary);
            return failed(reason);
        }
        file.close();
        if (file.error() != QFileDevice::NoError) {
            QFile::remove(temporary);
            return failed(file.errorString());
        }
    }
    step("written");
#ifdef Q_OS_UNIX
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    int error = 0;
    if (::link(from.constData(), to.constData()) == 0) {
        step("placed");
        ::unlink(from.constData());
        return {NewFileOutcome::Placed, QString()};
    }
    error = errno;
    if (error == EEXIST) {
        ::unlink(from.constData());
        return taken(path, bytes);
    }
    if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != ENOSYS &&
        error != EXDEV && error != EMLINK) {
        ::unlink(from.constData());
        return failed(systemReason(error));
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        step("placed");
        return {NewFileOutcome::Placed, QString()};
    }
    error = errno;
    if (error == EEXIST) {
        ::unlink(from.constData());
        return taken(path, bytes);
    }
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) {
        ::unlink(from.constData());
        return failed(systemReason(error));
    }
#endif
    // No link and no refusing rename: the names are unique by making, so the
    // check before the rename is the last guard only.
    if (QFileInfo::exists(path)) {
        ::unlink(from.constData());
        return taken(path, bytes);
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        error = errno;
        ::unlink(from.constData());
        return failed(systemReason(error));
    }
    step("placed");
    return {NewFileOutcome::Placed, QString()};
#else
    // QFile::rename never replaces an existing file.
    QFile file(temporary);
    if (file.rename(path)) {
        step("placed");
        return {NewFileOutcome::Placed, QString()};
    }
    const QString reason = file.errorString();
    QFile::remove(temporary);
    if (QFileInfo::exists(path)) return taken(path, bytes);
    return failed(reason);
#endif
}
