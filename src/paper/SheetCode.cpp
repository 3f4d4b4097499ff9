#include "paper/SheetCode.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {

const QString kMagic = QStringLiteral("BVX1");

QString enc(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

}  // namespace

QString SheetCode::encoded() const {
    QString text = QStringLiteral("%1;t=%2;s=%3;v=%4;p=%5")
                       .arg(kMagic, enc(fingerprint))
                       .arg(seed)
                       .arg(version)
                       .arg(page);
    if (!studentId.isEmpty()) text += QStringLiteral(";id=%1;n=%2").arg(enc(studentId), enc(name));
    return text;
}

std::optional<SheetCode> SheetCode::decode(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.isEmpty() || parts.first() != kMagic) return std::nullopt;
    QHash<QString, QString> values;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype eq = parts.at(i).indexOf(QLatin1Char('='));
        if (eq <= 0) return std::nullopt;
        values.insert(parts.at(i).left(eq),
                      QUrl::fromPercentEncoding(parts.at(i).mid(eq + 1).toLatin1()));
    }
    SheetCode code;
    bool seedOk = false;
    bool versionOk = false;
    bool pageOk = false;
    code.fingerprint = values.value(QStringLiteral("t"));
    code.seed = values.value(QStringLiteral("s")).toUInt(&seedOk);
    code.version = values.value(QStringLiteral("v")).toInt(&versionOk);
    code.page = values.value(QStringLiteral("p")).toInt(&pageOk);
    code.studentId = values.value(QStringLiteral("id"));
    code.name = values.value(QStringLiteral("n"));
    // A code is printed by us; one whose ID or name holds control characters is
    // not, and they would reach terminals and files unescaped.
    for (const QString& text : {code.studentId, code.name}) {
        for (const QChar c : text) {
            if (c.category() == QChar::Other_Control) return std::nullopt;
        }
    }
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{8}$"));
    if (!hex.match(code.fingerprint).hasMatch() || !seedOk || !versionOk || code.version < 0 ||
        !pageOk || code.page < 1) {
        return std::nullopt;
    }
    return code;
}
