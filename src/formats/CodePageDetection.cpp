// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/CodePageDetection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "model/CodePage.h"

namespace {

// A reading at or above kPlausible is text; another page that reads the bytes
// better than the page in force by kMargin is the page of the file.
constexpr double kPlausible = 0.6;
constexpr double kMargin = 0.2;

// Only the first bytes are judged: a test file is at most 48,000 bytes, and a
// sample of that size says all there is to say.
constexpr qsizetype kSample = 64 * 1024;

bool latinPage(int page) {
    return page == 1250 || page == 1252 || page == 1254 || page == 1257 || page == 1258;
}

QChar::Script scriptOf(int page) {
    switch (page) {
    case 874: return QChar::Script_Thai;
    case 1251: return QChar::Script_Cyrillic;
    case 1253: return QChar::Script_Greek;
    case 1255: return QChar::Script_Hebrew;
    case 1256: return QChar::Script_Arabic;
    default: return QChar::Script_Latin;
    }
}

// The letters the page's languages use most (small letters): the accented ones
// of a Latin page, the most frequent ones of the others. A reading in the wrong
// page shows letters, but seldom these.
const QString& commonLetters(int page) {
    static const QString c874 = QStringLiteral("านรอกเงมยวดลทสบคตะแไ\u0E48\u0E49\u0E35\u0E34\u0E31\u0E38\u0E37\u0E39\u0E47");
    static const QString c1250 = QStringLiteral("ąćęłńóśźżčďěňřšťůýžáéíúőűöüäôĺľŕăâîşţșț");
    static const QString c1251 = QStringLiteral("оеаинтсрвлкмдпуяыгзбічйьєї");
    static const QString c1252 = QStringLiteral("àâäçéèêîïôœùûüáíóúñßö");
    static const QString c1253 = QStringLiteral("αοετινσςρηυκπμλάέίόήύώ");
    static const QString c1254 = QStringLiteral("çğışöüİ");
    static const QString c1255 = QStringLiteral("יוהלארתבמשנםעכק");
    static const QString c1256 = QStringLiteral("اليمونهربتعةدفقسك");
    static const QString c1257 = QStringLiteral("ąčęėįšųūžāēģīķļņõäöü");
    static const QString c1258 = QStringLiteral(
        "ăâđêôơưàáãèéìíòóõùúýỳ\u0300\u0301\u0303\u0309\u0323");
    static const QString none;
    switch (page) {
    case 874: return c874;
    case 1250: return c1250;
    case 1251: return c1251;
    case 1252: return c1252;
    case 1253: return c1253;
    case 1254: return c1254;
    case 1255: return c1255;
    case 1256: return c1256;
    case 1257: return c1257;
    case 1258: return c1258;
    default: return none;
    }
}

bool vowel(QChar c) {
    const QChar base = c.decompositionTag() == QChar::Canonical ? c.decomposition().at(0) : c;
    return QStringLiteral("aeiouyăâêôơưAEIOUYĂÂÊÔƠƯ").contains(base);
}

enum class Kind { AsciiLetter, Letter, Mark, Symbol, Undefined, Separator };

Kind kindOf(QChar c, unsigned char byte) {
    if (byte < 0x80) {
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) return Kind::AsciiLetter;
        return Kind::Separator;
    }
    if (c == QChar::ReplacementCharacter || c.category() == QChar::Other_Control ||
        c.category() == QChar::Other_NotAssigned || c.unicode() == 0x1a) {
        return Kind::Undefined;
    }
    if (c.isSpace()) return Kind::Separator;
    if (c.isMark()) return Kind::Mark;
    if (c.isLetter()) return Kind::Letter;
    // Left-to-right and right-to-left marks and their kind take no room.
    if (c.category() == QChar::Other_Format) return Kind::Separator;
    return Kind::Symbol;
}

// The score of one word: the characters from..to (exclusive) of the reading.
double scoreWord(int page, const QString& text, QByteArrayView bytes, qsizetype from,
                 qsizetype to) {
    double score = 0;
    int ascii = 0;
    int letters = 0;  // letters and marks above 127
    bool otherScript = false;
    bool latinLetters = false;
    const QString& common = commonLetters(page);
    const QChar::Script own = scriptOf(page);
    auto kindAt = [&](qsizetype i) { return kindOf(text[i], static_cast<unsigned char>(bytes[i])); };
    auto isLetterish = [](Kind k) { return k == Kind::AsciiLetter || k == Kind::Letter || k == Kind::Mark; };
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text[i];
        const Kind kind = kindAt(i);
        switch (kind) {
        case Kind::AsciiLetter:
            ++ascii;
            latinLetters = true;
            break;
        case Kind::Undefined:
            score -= 6;
            break;
        case Kind::Symbol:
            // Between two letters a symbol breaks the word: bytes of letters read wrongly.
            if (i > from && i + 1 < to && isLetterish(kindAt(i - 1)) && isLetterish(kindAt(i + 1)))
                score -= 4;
            break;
        case Kind::Mark:
            ++letters;
            // A mark stands on a letter.
            if (i == from || !isLetterish(kindAt(i - 1))) {
                score -= 3;
                break;
            }
            // Vietnamese tone marks stand on vowels.
            if (page == 1258 && !vowel(text[i - 1]) && text[i - 1].unicode() != 0x0306) {
                score -= 3;
                break;
            }
            score += common.contains(c) ? 1.5 : 0.3;
            break;
        case Kind::Letter: {
            ++letters;
            const QChar::Script script = c.script();
            if (script == QChar::Script_Latin) latinLetters = true;
            if (script != QChar::Script_Latin && script != QChar::Script_Common &&
                script != QChar::Script_Inherited && script != own) {
                otherScript = true;
            }
            score += common.contains(c) || common.contains(c.toLower()) ? 1.5 : 0.3;
            // In the Western languages a c with cedilla stands before a, o or u.
            if ((page == 1252 || page == 1256) && c.toLower().unicode() == 0x00E7 && i + 1 < to &&
                text[i + 1].isLetter() && !QStringLiteral("aouAOU").contains(text[i + 1])) {
                score -= 3;
            }
            // A Greek final sigma ends a word.
            if (c.unicode() == 0x03C2 && i + 1 < to && isLetterish(kindAt(i + 1))) score -= 3;
            break;
        }
        default:
            break;
        }
        // A small letter followed by a capital, one of them above 127.
        if (i > from && c.isUpper() && text[i - 1].isLower() &&
            (static_cast<unsigned char>(bytes[i]) >= 0x80 ||
             static_cast<unsigned char>(bytes[i - 1]) >= 0x80)) {
            score -= 2;
        }
    }
    if (letters == 0) return score;
    // Letters of two scripts in one word.
    if (otherScript || (own != QChar::Script_Latin && latinLetters)) score -= 2.5 * letters;
    // A Latin word of accented letters and hardly a plain one.
    if (latinPage(page) && letters >= 3 && letters > 2 * ascii) score -= 2.5 * letters;
    return score;
}

}  // namespace

double codePagePlausibility(int page, QByteArrayView bytes) {
    bytes = bytes.first(qMin(bytes.size(), kSample));
    int high = 0;
    for (const char b : bytes) high += static_cast<unsigned char>(b) >= 0x80;
    if (high == 0) return 0;
    const QString text = codepage::decode(page, bytes.data(), bytes.size());
    if (text.size() != bytes.size()) return -10;  // never: every byte is a character
    double score = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (kindOf(text[i], static_cast<unsigned char>(bytes[i])) == Kind::Separator) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() &&
               kindOf(text[end], static_cast<unsigned char>(bytes[end])) != Kind::Separator) {
            ++end;
        }
        score += scoreWord(page, text, bytes, i, end);
        i = end;
    }
    return score / high;
}

std::optional<int> betterCodePage(QByteArrayView bytes, int inForce) {
    double own = codePagePlausibility(inForce, bytes);
    bool high = false;
    for (const char b : bytes.first(qMin(bytes.size(), kSample))) high |= static_cast<unsigned char>(b) >= 0x80;
    if (!high) return std::nullopt;
    // Of pages that read the bytes equally well, the more widespread one.
    static const int kPreference[] = {1252, 1250, 1251, 1253, 1254, 1257, 1256, 1255, 1258, 874};
    int best = 0;
    double bestScore = 0;
    const QString reading = codepage::decode(inForce, bytes.data(), bytes.size());
    for (const int page : kPreference) {
        if (page == inForce) continue;
        // A page that reads the same text is no other reading: it speaks for the
        // page in force.
        if (codepage::decode(page, bytes.data(), bytes.size()) == reading) {
            own = qMax(own, codePagePlausibility(page, bytes));
            continue;
        }
        const double score = codePagePlausibility(page, bytes);
        if (best == 0 || score > bestScore + 1e-9) {
            best = page;
            bestScore = score;
        }
    }
    if (bestScore < kPlausible || bestScore < own + kMargin) return std::nullopt;
    return best;
}

std::optional<int> betterCodePageOfFile(const QString& path, int inForce) {
    if (path == QLatin1String("-")) return std::nullopt;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    return betterCodePage(file.read(kSample), inForce);
}

QString otherCodePageNote(int page, int inForce) {
    return QCoreApplication::translate("CodePageDetection",
                                       "the text reads as %1, not as %2: open it with "
                                       "--code-page %3")
        .arg(codepage::name(page), codepage::name(inForce))
        .arg(page);
}
