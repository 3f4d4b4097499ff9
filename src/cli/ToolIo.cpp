// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ToolIo.h"

#include "cli/Command.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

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

FileResult writeRaw(QTextStream& out, const QByteArray& bytes) {
    out.flush();
    QIODevice* device = out.device();
    if (!device) {
        // A stream on a string (in tests): the bytes are text already.
        out << QString::fromUtf8(bytes);
        return {};
    }
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = device->write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            return FileResult::failure(device->errorString());
        }
        done += n;
    }
    // Through to the system now, so that what follows (import's summary) is told
    // only after the bytes went out.
    if (auto* file = qobject_cast<QFileDevice*>(device); file && !file->flush()) {
        return FileResult::failure(file->errorString());
    }
    return {};
}

FileResult flushedWithoutError(QTextStream& out) {
    out.flush();
    auto* file = qobject_cast<QFileDevice*>(out.device());
    // QFile::flush hands the bytes to the C library and flushes it too, where a
    // full disk or a closed pipe shows.
    const bool flushed = !file || file->flush();
    if (out.status() == QTextStream::Ok && flushed &&
        (!file || file->error() == QFileDevice::NoError)) {
        return {};
    }
    return FileResult::failure(file ? file->errorString()
                                    : Tsttool::tr("the stream refused the text"));
}

VisibleTextDevice::VisibleTextDevice(QTextStream& target) : target_(target) {
    open(QIODevice::WriteOnly);
}

qint64 VisibleTextDevice::writeData(const char* data, qint64 size) {
    // The stream above hands over whole buffers of its UTF-8, never part of a character.
    target_ << visibleText(QString::fromUtf8(data, size), true);
    return size;
}
