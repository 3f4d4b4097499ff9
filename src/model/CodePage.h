// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// Test files hold one byte a character, in the Windows ANSI code page of the
// user's locale: 1252 on Western systems, 1250 in Central Europe, 1251 for
// Cyrillic and so on. The program keeps one code page for the whole process,
// taken from the locale at start or given with --code-page; everything above
// the file layer is Unicode.
namespace codepage {

// The single-byte code pages a test can be in: 874 and 1250 to 1258.
const QList<int>& known();
bool isKnown(int page);

// The page of a locale name such as "pl_PL.UTF-8" or "sr_RS@latin", as Windows
// assigns it to the locale's language (and script); the character set after
// the dot says nothing about test files. C, POSIX, an empty name, a language
// whose Windows code page holds more than one byte a character (Chinese,
// Japanese, Korean) and any language not in the table: 1252.
int forLocale(QByteArrayView localeName);

// The locale that decides character types: LC_ALL, else LC_CTYPE, else LANG.
QByteArray localeFromEnvironment();
// forLocale of that locale.
int fromEnvironment();

// Reads "1250", "cp1250" or "windows-1250" (any case) for a known page.
std::optional<int> parse(QStringView name);
// "windows-1250": the name the option accepts and the converter knows.
QString name(int page);
// "874, 1250, 1251, ..., 1258", for messages that list them.
QString knownList();

// The page in force for this process (the environment's until set).
int current();
void setCurrent(int page);

// Encodes text one byte a character; a character without a byte becomes '?'.
// In Windows-1258 a Vietnamese letter that has no byte of its own is written
// as its base letter (with a non-tone mark where the page has that letter)
// followed by its combining tone mark, as Windows and iconv write it; each of
// those bytes is a character of its own.
QByteArray encode(int page, QStringView text);
// Decodes bytes; every byte yields exactly one character.
QString decode(int page, const char* data, qsizetype size);
inline QString decode(int page, const QByteArray& bytes) {
    return decode(page, bytes.constData(), bytes.size());
}

// The same in the page in force.
inline QByteArray encode(QStringView text) { return encode(current(), text); }
inline QString decode(const char* data, qsizetype size) { return decode(current(), data, size); }
inline QString decode(const QByteArray& bytes) { return decode(current(), bytes); }

// The characters of text that the page cannot hold, each once, in the order of
// their first appearance. A straight double quote is not among them (it is
// stored as U+201D, byte 0x94 in every known page), nor is a line break.
QString unstorable(int page, QStringView text);
// The known pages that hold every character of text, 1252 first, then in order.
QList<int> pagesKeeping(QStringView text);

}  // namespace codepage

// The one gate from typed text to a record: what it returns is exactly what a
// test file can hold and read back in the page in force. A straight double quote
// would end the item early when the file is read, so it becomes the closing
// quote U+201D (byte 0x94); a character with no byte becomes '?'. Every line
// break, LF, CR or CR LF, becomes CR LF, the one form a record holds.
QString storableText(const QString& typed);

// Records and files keep a line break as CR LF; Qt's text controls use LF.
QString toRecordLineBreaks(const QString& windowText);
QString toWindowLineBreaks(const QString& recordText);
