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

}  // namespace

namespace cp1252 {

QByteArray encode(QStringView text) {
    QByteArray out = encoder().encode(text);
    encoder().resetState();
    if (!out.contains(kSubstitute)) return out;

    // The converter marks an unmappable code point with SUB; tell those apart from
    // a genuine U+001A by walking the code points beside the bytes.
    qsizetype byte = 0;
    for (qsizetype i = 0; i < text.size() && byte < out.size(); ++i, ++byte) {
        char32_t cp = text[i].unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        if (out[byte] == kSubstitute && cp != 0x1a) out[byte] = '?';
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
    QString text = typed;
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
