// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CodePage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

namespace {

const QList<int> kKnown = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// Windows' own assignment of an ANSI code page to a locale (the locale's
// LOCALE_IDEFAULTANSICODEPAGE), by language as glibc names locales. A language
// that is absent gets 1252, as the C locale does. Chinese, Japanese and Korean
// are absent on purpose: their Windows code pages hold two bytes a character,
// which a test file of one byte a character cannot hold.
struct LanguagePage {
    const char* language;
    int page;
};
constexpr LanguagePage kLanguages[] = {
    {"th", 874},
    // Central European
    {"pl", 1250}, {"cs", 1250}, {"sk", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250},
    {"ro", 1250}, {"sq", 1250}, {"bs", 1250},
    // Cyrillic (Serbian in Cyrillic is glibc's default for sr_RS)
    {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251}, {"sr", 1251},
    {"kk", 1251}, {"ky", 1251}, {"tt", 1251}, {"mn", 1251}, {"ba", 1251}, {"sah", 1251},
    {"tg", 1251},
    {"el", 1253},
    // Turkish, and Azerbaijani and Uzbek in Latin (glibc's default for both)
    {"tr", 1254}, {"az", 1254}, {"uz", 1254},
    {"he", 1255}, {"iw", 1255},
    {"ar", 1256}, {"fa", 1256}, {"ur", 1256},
    {"et", 1257}, {"lv", 1257}, {"lt", 1257},
    {"vi", 1258},
};

std::atomic<int> gCurrent{0};  // 0: not chosen yet, the environment's on first use

int indexOf(int page) { return int(kKnown.indexOf(page)); }

// One converter pair a page and a thread: converters keep state between calls.
struct Converters {
    std::unique_ptr<QStringEncoder> encoder;
    std::unique_ptr<QStringDecoder> decoder;
};

Converters& converters(int page) {
    thread_local std::array<Converters, 10> all;
    Converters& c = all[size_t(indexOf(page))];
    if (!c.encoder) {
        const QByteArray name = codepage::name(page).toLatin1();
        c.encoder = std::make_unique<QStringEncoder>(name.constData());
        c.decoder = std::make_unique<QStringDecoder>(name.constData());
    }
    return c;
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

// The byte of one code point, if the page has one.
std::optional<char> byteOf(int page, QStringView one, char32_t cp) {
    QStringEncoder& enc = *converters(page).encoder;
    const QByteArray bytes = enc.encode(one);
    enc.resetState();
    if (bytes.size() != 1) return std::nullopt;
    // Windows-874's converter substitutes '?' where the others write SUB.
    const char b = bytes[0];
    if ((b == kSubstitute && cp != 0x1a) || (b == '?' && cp != U'?')) return std::nullopt;
    return b;
}

// Vietnamese tone marks: grave, acute, tilde, hook above, dot below.
bool isToneMark(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x0300 || u == 0x0301 || u == 0x0303 || u == 0x0309 || u == 0x0323;
}

// Windows-1258 writes a letter it has no byte for as the letter without its
// tone (composed with its other marks, as ê or ư) and then the tone mark.
std::optional<QByteArray> vietnameseBytes(QStringView one) {
    const QString decomposed = one.toString().normalized(QString::NormalizationForm_D);
    QString base;
    QString tones;
    for (const QChar c : decomposed) (isToneMark(c) ? tones : base).append(c);
    if (tones.isEmpty()) return std::nullopt;
    base = base.normalized(QString::NormalizationForm_C);
    QByteArray out;
    for (const QString& part : {base, tones}) {
        for (const QChar c : part) {
            const auto byte = byteOf(1258, QStringView(&c, 1), c.unicode());
            if (!byte) return std::nullopt;
            out.append(*byte);
        }
    }
    return out;
}

// Calls f(view, codePoint) for each code point of text.
template <typename F>
void forEachCodePoint(QStringView text, F f) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        char32_t cp = text[i].unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        f(text.mid(i, length), cp);
        i += length - 1;
    }
}

// The bytes of one code point, or nothing when the page cannot hold it.
std::optional<QByteArray> bytesOf(int page, QStringView one, char32_t cp) {
    if (const auto byte = byteOf(page, one, cp)) return QByteArray(1, *byte);
    if (page == 1258) return vietnameseBytes(one);
    return std::nullopt;
}

QString lowerAscii(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out) {
        if (c.unicode() < 0x80) c = c.toLower();
    }
    return out;
}

}  // namespace

namespace codepage {

const QList<int>& known() { return kKnown; }

bool isKnown(int page) { return kKnown.contains(page); }

int forLocale(QByteArrayView localeName) {
    // language[_territory][.charset][@modifier]
    QByteArray name = localeName.toByteArray();
    QByteArray modifier;
    if (const qsizetype at = name.indexOf('@'); at >= 0) {
        modifier = name.mid(at + 1).toLower();
        name.truncate(at);
    }
    if (const qsizetype dot = name.indexOf('.'); dot >= 0) name.truncate(dot);
    const qsizetype underscore = name.indexOf('_');
    const QByteArray language = (underscore >= 0 ? name.left(underscore) : name).toLower();
    // Serbian, Bosnian, Azerbaijani and Uzbek are written in both scripts; the
    // modifier says which.
    if (modifier == "latin" && (language == "sr" || language == "bs")) return 1250;
    if (modifier == "cyrillic" && (language == "az" || language == "uz" || language == "bs"))
        return 1251;
    for (const LanguagePage& entry : kLanguages) {
        if (language == entry.language) return entry.page;
    }
    return 1252;
}

QByteArray localeFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty()) return value;
    }
    return QByteArray();
}

int fromEnvironment() { return forLocale(localeFromEnvironment()); }

std::optional<int> parse(QStringView name) {
    QString text = lowerAscii(name.trimmed());
    if (text.startsWith(QLatin1String("windows-"))) {
        text = text.mid(8);
    } else if (text.startsWith(QLatin1String("cp"))) {
        text = text.mid(2);
    }
    bool ok = false;
    const int page = text.toInt(&ok);
    // toInt takes a sign and blanks; a name is digits only.
    if (!ok || text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        })) {
        return std::nullopt;
    }
    if (!isKnown(page)) return std::nullopt;
    return page;
}

QString name(int page) { return QStringLiteral("windows-%1").arg(page); }

QString knownList() {
    QStringList names;
    for (const int page : kKnown) names << QString::number(page);
    return names.join(QStringLiteral(", "));
}

int current() {
    int page = gCurrent.load(std::memory_order_relaxed);
    if (page == 0) {
        page = fromEnvironment();
        gCurrent.store(page, std::memory_order_relaxed);
    }
    return page;
}

void setCurrent(int page) {
    Q_ASSERT(isKnown(page));
    gCurrent.store(isKnown(page) ? page : 1252, std::memory_order_relaxed);
}

QByteArray encode(int page, QStringView text) {
    QString composed;
    if (page == 1258) {
        // A decomposed letter is written as its composed form would be.
        composed = text.toString().normalized(QString::NormalizationForm_C);
        text = composed;
    }
    QStringEncoder& enc = *converters(page).encoder;
    QByteArray out = enc.encode(text);
    enc.resetState();
    // The converter writes SUB for most code points it cannot map, but drops the
    // invisible ones (U+200B, U+200D, U+FE0F, U+FEFF and their kind) without a
    // trace, so its bytes no longer line up with the characters. Either way the
    // text is encoded again one character at a time.
    if (!out.contains(kSubstitute) && out.size() == codePoints(text)) return out;

    out.clear();
    out.reserve(text.size());
    forEachCodePoint(text, [&](QStringView one, char32_t cp) {
        const auto bytes = bytesOf(page, one, cp);
        out.append(bytes ? *bytes : QByteArray(1, '?'));
    });
    return out;
}

QString decode(int page, const char* data, qsizetype size) {
    QStringDecoder& dec = *converters(page).decoder;
    QString out = dec.decode(QByteArrayView(data, size));
    dec.resetState();
    return out;
}

QString unstorable(int page, QStringView text) {
    QString composed;
    if (page == 1258) {
        composed = text.toString().normalized(QString::NormalizationForm_C);
        text = composed;
    }
    QString lost;
    forEachCodePoint(text, [&](QStringView one, char32_t cp) {
        if (cp == U'"' || cp == U'\r' || cp == U'\n') return;
        if (!bytesOf(page, one, cp) && !lost.contains(one)) lost += one;
    });
    return lost;
}

QList<int> pagesKeeping(QStringView text) {
    QList<int> pages;
    if (unstorable(1252, text).isEmpty()) pages << 1252;
    for (const int page : kKnown) {
        if (page != 1252 && unstorable(page, text).isEmpty()) pages << page;
    }
    return pages;
}

}  // namespace codepage

QString storableText(const QString& typed) {
    QString text = toRecordLineBreaks(typed);
    text.replace(QChar(u'"'), QChar(0x201D));
    return codepage::decode(codepage::encode(text));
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
