// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <memory>

namespace {

struct FileId {
    bool plainFile = false;
    dev_t device = 0;
    ino_t inode = 0;
};

FileId idOf(const QString& path, int standardStream) {
    struct stat st {};
    const int got = isStandardStream(path)
                        ? fstat(standardStream, &st)
                        : stat(QFile::encodeName(path).constData(), &st);  // follows links
    if (got != 0 || !S_ISREG(st.st_mode)) return {};
    return {true, st.st_dev, st.st_ino};
}

// Writes every byte, or gives the system's reason why not. A short count is no
// failure yet: writing the rest tells why the system stopped.
bool writeAll(QFileDevice& file, const QByteArray& bytes, QString* reason) {
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            *reason = file.errorString();
            return false;
        }
        done += n;
    }
    return true;
}
}  // namespace

bool isStreamPath(const QString& path) {
    // QFileInfo follows symbolic links; "exists but neither file nor folder" is
    // what a device, a FIFO or a socket is.
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

FileResult writeFileAtomically(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return FileResult::failure(QStringLiteral("No file name was given."));
    if (QFileInfo(path).isDir()) return FileResult::failure(QStringLiteral("It is a folder."));
    QString reason;
    if (isStreamPath(path)) {
        // A temporary file renamed over /dev/null or a FIFO would put a plain file
        // in its place; such a target is opened and written as it is.
        QFile stream(path);
        if (!stream.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return FileResult::failure(stream.errorString());
        if (!writeAll(stream, bytes, &reason)) return FileResult::failure(reason);
        return {};
    }
    QSaveFile file(path);
    // A folder that the user may not write to, holding a file that they may:
    // the temporary file cannot be made, so the file is rewritten in place, as
    // a plain write would. Only that case loses atomicity.
    file.setDirectWriteFallback(true);
    // Unbuffered, so that every write reaches the system here and its count is
    // true. Through Qt's buffer a file smaller than the buffer goes out in one
    // system write at commit, and when a full disk or a size limit takes only
    // part of it, Qt 6.4 commits the cut file and reports success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileResult::failure(file.errorString());
    if (!writeAll(file, bytes, &reason)) {
        file.cancelWriting();
        return FileResult::failure(reason);
    }
    if (!file.commit()) return FileResult::failure(file.errorString());
    return {};
}

bool isStandardStream(const QString& path) { return path == QLatin1String("-"); }

QString inputName(const QString& path) {
    return isStandardStream(path) ? QStringLiteral("standard input") : path;
}

QString outputName(const QString& path) {
    return isStandardStream(path) ? QStringLiteral("standard output") : path;
}

QString inputThatIsOutput(const QString& output, const QStringList& inputs) {
    const FileId out = idOf(output, STDOUT_FILENO);
    if (!out.plainFile) return QString();
    for (const QString& input : inputs) {
        const FileId in = idOf(input, STDIN_FILENO);
        if (in.plainFile && in.device == out.device && in.inode == out.inode) return input;
    }
    return QString();
}

BytesResult readWholeFile(const QString& path) {
    QFile file(path);
    BytesResult result;
    if (QFileInfo(path).isDir()) {
        result.error = QStringLiteral("%1: cannot open: It is a folder.").arg(path);
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("%1: cannot open: %2").arg(path, file.errorString());
        return result;
    }
    result.bytes = file.readAll();
    return result;
}

QIODevice* standardInput(QString* reason) {
    static std::unique_ptr<QTemporaryFile> copy;
    static QString failure;
    if (copy || !failure.isEmpty()) {
        if (copy) copy->seek(0);
        *reason = failure;
        return copy.get();
    }
    auto file = std::make_unique<QTemporaryFile>();
    QFile in;
    if (!file->open()) {
        failure = QStringLiteral("no temporary file for it: %1").arg(file->errorString());
    } else if (!in.open(stdin, QIODevice::ReadOnly)) {
        failure = in.errorString();
    } else {
        char buffer[64 * 1024];
        for (;;) {
            const qint64 got = in.read(buffer, sizeof buffer);
            if (got < 0) {
                failure = in.errorString();
                break;
            }
            if (got == 0) break;
            if (file->write(buffer, got) != got) {
                failure = QStringLiteral("cannot keep it: %1").arg(file->errorString());
                break;
            }
        }
    }
    if (!failure.isEmpty() || !file->flush() || !file->seek(0)) {
        if (failure.isEmpty()) failure = file->errorString();
        *reason = failure;
        return nullptr;
    }
    copy = std::move(file);
    return copy.get();
}

QString overwriteRefusal(const QString& output, const QStringList& inputs) {
    const QString input = inputThatIsOutput(output, inputs);
    if (input.isEmpty()) return QString();
    return QStringLiteral("%1: the output would overwrite the input %2; nothing was written")
        .arg(outputName(output), inputName(input));
}

QString inputFolderHolding(const QString& output, const QStringList& inputs) {
    if (output.isEmpty() || isStandardStream(output)) return QString();
    // Where output lands: the longest part of its path that exists, through
    // its links, and the rest of the path as given.
    QString rest;
    QFileInfo at(QFileInfo(output).absoluteFilePath());
    QString landing;
    for (;;) {
        if (const QString canonical = at.canonicalFilePath(); !canonical.isEmpty()) {
            landing = QDir::cleanPath(canonical + rest);
            break;
        }
        rest.prepend(QLatin1Char('/') + at.fileName());
        const QString parent = at.absolutePath();
        if (parent == at.absoluteFilePath()) return QString();
        at = QFileInfo(parent);
    }
    for (const QString& input : inputs) {
        if (input.isEmpty() || isStandardStream(input) || !QFileInfo(input).isDir()) continue;
        QString folder = QFileInfo(input).canonicalFilePath();
        if (folder.isEmpty()) continue;
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        if (landing.startsWith(folder)) return input;
    }
    return QString();
}

bool isPipePath(const QString& path) {
    struct stat info;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISFIFO(info.st_mode);
}
