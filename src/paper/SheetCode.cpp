// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/SheetCode.h"

#include <QByteArrayList>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const QByteArray kMagic = QByteArrayLiteral("BVX1");

// UTF-8 as it is, but for the separators, the percent sign and control bytes:
// a name in any script stays short, so the code's modules stay large.
QByteArray enc(const QString& value) {
    QByteArray out;
    for (const char c : value.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '%' || b == ';' || b == '=' || b < 0x20 || b == 0x7F) {
            out += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

// Nothing when the bytes are not UTF-8.
std::optional<QString> dec(const QByteArray& value) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(QByteArray::fromPercentEncoding(value));
    if (utf8.hasError()) return std::nullopt;
    return text;
}

}  // namespace

QByteArray SheetCode::encoded() const {
    QByteArray text = kMagic + ";t=" + enc(fingerprint) + ";s=" + QByteArray::number(seed) +
                      ";v=" + QByteArray::number(version) + ";p=" + QByteArray::number(page);
    if (!studentId.isEmpty()) text += ";id=" + enc(studentId) + ";n=" + enc(name);
    return text;
}

std::optional<SheetCode> SheetCode::decode(const QByteArray& text) {
    const QByteArrayList parts = text.split(';');
    if (parts.isEmpty() || parts.first() != kMagic) return std::nullopt;
    QHash<QByteArray, QString> values;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype eq = parts.at(i).indexOf('=');
        if (eq <= 0) return std::nullopt;
        const std::optional<QString> value = dec(parts.at(i).mid(eq + 1));
        if (!value) return std::nullopt;
        values.insert(parts.at(i).left(eq), *value);
    }
    SheetCode code;
    bool seedOk = false;
    bool versionOk = false;
    bool pageOk = false;
    code.fingerprint = values.value("t");
    code.seed = values.value("s").toUInt(&seedOk);
    code.version = values.value("v").toInt(&versionOk);
    code.page = values.value("p").toInt(&pageOk);
    code.studentId = values.value("id");
    code.name = values.value("n");
    // A code is printed by us; one whose ID or name holds control characters is
    // not, and they would reach terminals and files unescaped.
    for (const QString& text : {code.studentId, code.name}) {
        for (const QChar c : text) {
            if (c.category() == QChar::Other_Control) return std::nullopt;
        }
    }
    // A name comes only with its student's ID: a code with a name alone is
    // not ours, and its name would go onto a row with a bubbled ID.
    if (code.studentId.isEmpty() && !code.name.isEmpty()) return std::nullopt;
    // Anchored at the very end: "$" alone would let a final line break through.
    static const QRegularExpression hex(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{8}")));
    if (!hex.match(code.fingerprint).hasMatch() || !seedOk || !versionOk || code.version < 0 ||
        !pageOk || code.page < 1) {
        return std::nullopt;
    }
    return code;
}
