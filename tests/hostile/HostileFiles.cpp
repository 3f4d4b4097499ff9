// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostileFiles.h"

#include <QByteArray>
#include <QFile>
#include <QStorageInfo>

QString noRoomForHugeFiles(const QString& folder) {
    const qint64 free = QStorageInfo(folder).bytesAvailable();
    if (free >= OneGiB + OneGiB / 4) return QString();
    return QStringLiteral("%1 MiB free in %2; the big files need 1.25 GiB")
        .arg(free >> 20)
        .arg(folder);
}

QString writeHostileFile(const QString& path, HostileKind kind, qint64 size) {
    const QByteArray pattern =
        kind == HostileKind::NoQuotes
            ? QByteArrayLiteral("The quick brown fox jumps over the lazy dog ")
            : QByteArrayLiteral("still inside the question, line after line\r\n");
    QByteArray chunk;
    chunk.reserve(1 << 20);
    while (chunk.size() < (1 << 20)) chunk += pattern;
    chunk.truncate(1 << 20);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return file.errorString();
    qint64 written = 0;
    if (kind == HostileKind::UnclosedQuote && size > 0) {
        if (file.write("\"", 1) != 1)
            written = -1;
        else
            written = 1;
    }
    while (written >= 0 && written < size) {
        const qint64 n = qMin<qint64>(chunk.size(), size - written);
        if (file.write(chunk.constData(), n) != n) break;
        written += n;
    }
    if (written != size || !file.flush()) {
        const QString reason = file.errorString();
        file.remove();
        return reason.isEmpty() ? QStringLiteral("short write") : reason;
    }
    return {};
}
