// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>

// Test files built byte by byte from the format's rules, not by the program's
// writer, so a test compares the writer against the rules; and plain file access.

// One quoted, full-width item with its CR LF; the text is Windows-1252 already.
inline QByteArray item(const QByteArray& text, int width) {
    return '"' + text.leftJustified(width, ' ', true) + "\"\r\n";
}

// One question group of 480 bytes; options missing from the list are blank.
inline QByteArray group(const QByteArray& question, const QByteArrayList& options,
                        const QByteArray& answer, const QByteArray& type) {
    QByteArray out = item(question, 250);
    for (int k = 0; k < 4; ++k) out += item(options.value(k), 50);
    return out + item(answer, 1) + item(type, 1);
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return f.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
