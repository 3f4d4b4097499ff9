#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>
#include <QStringList>

#include "model/TestProgram.h"

// Small test files built byte by byte, as the program writes them.
namespace fixture {

// One quoted, full-width item with its CR LF; text is Windows-1252 already.
inline QByteArray item(const QByteArray& text, int width) {
    return '"' + text.leftJustified(width, ' ', true) + "\"\r\n";
}

inline QByteArray group(const QByteArray& question, const QByteArrayList& options,
                        const QByteArray& answer, const QByteArray& type) {
    QByteArray out = item(question, 250);
    for (int k = 0; k < 4; ++k) out += item(options.value(k), 50);
    return out + item(answer, 1) + item(type, 1);
}

inline QByteArray multipleChoice(const QByteArray& question, const QByteArray& answer = "A") {
    return group(question, {"one", "two", "three", "four"}, answer, "M");
}

// Byte offset of item 1..7 of group g (1-based) in a file of whole groups.
inline qint64 itemOffset(int g, int item) {
    static const int inGroup[] = {0, 0, 254, 308, 362, 416, 470, 475};
    return 480LL * (g - 1) + inGroup[item];
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return f.readAll();
}

}  // namespace fixture
