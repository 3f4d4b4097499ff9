// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Test files are Windows-1252 on every platform: one byte per character.
namespace cp1252 {

// Encodes text as Windows-1252; each code point becomes exactly one byte and a
// code point that the code page cannot hold becomes '?', invisible ones too.
QByteArray encode(QStringView text);

// Decodes Windows-1252 bytes; every byte yields exactly one character.
QString decode(const char* data, qsizetype size);
inline QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }

}  // namespace cp1252

// The one gate from typed text to a record: what it returns is exactly what a
// test file can hold and read back. A straight double quote would end the item
// early when the file is read, so it becomes the closing quote U+201D (byte 0x94);
// a character with no Windows-1252 byte becomes '?'. Every line break, LF, CR or
// CR LF, becomes CR LF, the one form a record holds.
QString storableText(const QString& typed);

// Records and files keep a line break as CR LF; Qt's text controls use LF.
QString toRecordLineBreaks(const QString& windowText);
QString toWindowLineBreaks(const QString& recordText);
