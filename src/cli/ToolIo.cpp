// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ToolIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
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

}  // namespace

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

QString visibleText(const QString& text, bool keepLineBreaks) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && (u < 0x7f || u > 0x9f)) {
            out += c;
        } else if (u == u'\n') {
            out += keepLineBreaks ? QStringLiteral("\n") : QStringLiteral("\\n");
        } else if (u == u'\r') {
            out += QStringLiteral("\\r");
        } else if (u == u'\t') {
            out += QStringLiteral("\\t");
        } else {
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        }
    }
    return out;
}

QByteArray visibleJson(const QByteArray& json) {
    const QString text = QString::fromUtf8(json);
    QString out;
    out.reserve(text.size());
    // Outside strings JSON has ASCII only, so every such character is inside one.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x7f && u <= 0x9f)
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out.toUtf8();
}

bool writeRaw(QTextStream& out, const QByteArray& bytes, QString* reason) {
    out.flush();
    QIODevice* device = out.device();
    if (!device) {
        // A stream on a string (in tests): the bytes are text already.
        out << QString::fromUtf8(bytes);
        return true;
    }
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = device->write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            *reason = device->errorString();
            return false;
        }
        done += n;
    }
    // Through to the system now, so that what follows (import's summary) is told
    // only after the bytes went out.
    if (auto* file = qobject_cast<QFileDevice*>(device); file && !file->flush()) {
        *reason = file->errorString();
        return false;
    }
    return true;
}

bool flushedWithoutError(QTextStream& out, QString* reason) {
    out.flush();
    auto* file = qobject_cast<QFileDevice*>(out.device());
    // QFile::flush hands the bytes to the C library and flushes it too, where a
    // full disk or a closed pipe shows.
    const bool flushed = !file || file->flush();
    if (out.status() == QTextStream::Ok && flushed &&
        (!file || file->error() == QFileDevice::NoError)) {
        return true;
    }
    *reason = file ? file->errorString() : QStringLiteral("the stream refused the text");
    return false;
}

VisibleTextDevice::VisibleTextDevice(QTextStream& target) : target_(target) {
    open(QIODevice::WriteOnly);
}

qint64 VisibleTextDevice::writeData(const char* data, qint64 size) {
    // The stream above hands over whole buffers of its UTF-8, never part of a character.
    target_ << visibleText(QString::fromUtf8(data, size), true);
    return size;
}

bool readWholeFile(const QString& path, QByteArray* bytes, QString* error) {
    QFile file(path);
    if (QFileInfo(path).isDir()) {
        *error = QStringLiteral("%1: cannot open: It is a folder.").arg(path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot open: %2").arg(path, file.errorString());
        return false;
    }
    *bytes = file.readAll();
    return true;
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
