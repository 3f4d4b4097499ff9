// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

QStringEncoder& encoder() {
    thread_local QStringEncoder enc("windows-1252");
    return enc;
}

QStringDecoder& decoder() {
    thread_local QStringDecoder dec("windows-1252");
    return dec;
}

constexpr char kSubstitute = '\x1a';  // what the converter writes for a code point it cannot map

// Characters, counting a surrogate pair once.
qsizetype codePoints(QStringView text) {
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return count;
}

}  // namespace

namespace cp1252 {

QByteArray encode(QStringView text) {
    QByteArray out = encoder().encode(text);
    encoder().resetState();
    // The converter writes SUB for most code points it cannot map, but drops the
    // invisible ones (U+200B, U+200D, U+FE0F, U+FEFF and their kind) without a
    // trace, so its bytes no longer line up with the characters. Either way the
    // text is encoded again one character at a time.
    if (!out.contains(kSubstitute) && out.size() == codePoints(text)) return out;

    out.clear();
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        char32_t cp = text[i].unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        const QByteArray one = encoder().encode(text.mid(i, length));
        encoder().resetState();
        const bool mapped = one.size() == 1 && (one[0] != kSubstitute || cp == 0x1a);
        out.append(mapped ? one[0] : '?');
        i += length - 1;
    }
    return out;
}

QString decode(const char* data, qsizetype size) {
    QString out = decoder().decode(QByteArrayView(data, size));
    decoder().resetState();
    return out;
}

}  // namespace cp1252

QString storableText(const QString& typed) {
    QString text = toRecordLineBreaks(typed);
    text.replace(QChar(u'"'), QChar(0x201D));
    return cp1252::decode(cp1252::encode(text));
}

QString toRecordLineBreaks(const QString& windowText) {
    QString text = windowText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

QString toWindowLineBreaks(const QString& recordText) {
    QString text = recordText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
