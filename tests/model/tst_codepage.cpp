// SPDX-License-Identifier: GPL-3.0-or-later
// The code pages of test files: which one a locale gets, how --code-page names
// are read, and that every page writes what an encoder we did not write (iconv)
// writes.
#include <QProcess>
#include <QTest>

#include "model/CodePage.h"
#include "model/FixedText.h"

namespace {

// The bytes iconv writes for text in the page; empty if iconv failed.
QByteArray iconvBytes(int page, const QString& text) {
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"),
                {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                 QStringLiteral("CP%1").arg(page)});
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    if (!iconv.waitForFinished(30000) || iconv.exitCode() != 0) return {};
    return iconv.readAllStandardOutput();
}

QString nfc(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

}  // namespace

class CodePageTest : public QObject {
    Q_OBJECT
private slots:
    void localeChoosesThePage_data();
    void localeChoosesThePage();
    void environmentOrder();
    void names_data();
    void names();
    void sentenceAsIconvWritesIt_data();
    void sentenceAsIconvWritesIt();
    void everyByteIsOneCharacter();
    void closingQuoteIsOneByteEverywhere();
    void vietnameseLettersAsWindowsWritesThem_data();
    void vietnameseLettersAsWindowsWritesThem();
    void unstorableNamesEachCharacterOnce();
    void pagesKeepingText();
    void fixedWidthCountsBytes();
};

void CodePageTest::localeChoosesThePage_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<int>("page");
    const std::pair<const char*, int> rows[] = {
        {"", 1252}, {"C", 1252}, {"POSIX", 1252}, {"C.UTF-8", 1252},
        {"en_US.UTF-8", 1252}, {"fr_FR.UTF-8", 1252}, {"de_DE@euro", 1252}, {"es_ES", 1252},
        {"th_TH.UTF-8", 874}, {"th_TH.TIS-620", 874},
        {"pl_PL.UTF-8", 1250}, {"cs_CZ.UTF-8", 1250}, {"hu_HU", 1250}, {"ro_RO.UTF-8", 1250},
        {"sq_AL.UTF-8", 1250}, {"hr_HR.UTF-8", 1250}, {"sr_RS@latin", 1250},
        {"ru_RU.UTF-8", 1251}, {"uk_UA.UTF-8", 1251}, {"bg_BG.CP1251", 1251},
        {"sr_RS.UTF-8", 1251}, {"mk_MK.UTF-8", 1251}, {"be_BY.UTF-8", 1251},
        {"el_GR.UTF-8", 1253}, {"tr_TR.UTF-8", 1254}, {"az_AZ.UTF-8", 1254},
        {"he_IL.UTF-8", 1255}, {"ar_EG.UTF-8", 1256}, {"fa_IR.UTF-8", 1256},
        {"ur_PK.UTF-8", 1256}, {"et_EE.UTF-8", 1257}, {"lv_LV.UTF-8", 1257},
        {"lt_LT.UTF-8", 1257}, {"vi_VN.UTF-8", 1258},
        // Two bytes a character in Windows: a test file cannot be in those pages.
        {"zh_CN.UTF-8", 1252}, {"ja_JP.UTF-8", 1252}, {"ko_KR.EUC-KR", 1252},
        // The character set after the dot says nothing about test files.
        {"pl_PL.ISO-8859-2", 1250}, {"ru_RU.KOI8-R", 1251},
    };
    for (const auto& [locale, page] : rows) QTest::newRow(*locale ? locale : "empty") << QByteArray(locale) << page;
}

void CodePageTest::localeChoosesThePage() {
    QFETCH(QByteArray, locale);
    QFETCH(int, page);
    QCOMPARE(codepage::forLocale(locale), page);
}

void CodePageTest::environmentOrder() {
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_CTYPE"), qgetenv("LANG")};
    qputenv("LC_ALL", "");
    qputenv("LC_CTYPE", "");
    qputenv("LANG", "ru_RU.UTF-8");
    QCOMPARE(codepage::fromEnvironment(), 1251);
    qputenv("LC_CTYPE", "el_GR.UTF-8");
    QCOMPARE(codepage::fromEnvironment(), 1253);
    qputenv("LC_ALL", "pl_PL.UTF-8");
    QCOMPARE(codepage::fromEnvironment(), 1250);
    qputenv("LC_ALL", "C");
    QCOMPARE(codepage::fromEnvironment(), 1252);
    qputenv("LC_ALL", saved[0]);
    qputenv("LC_CTYPE", saved[1]);
    qputenv("LANG", saved[2]);
}

void CodePageTest::names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page");  // 0: refused
    QTest::newRow("number") << "1250" << 1250;
    QTest::newRow("cp") << "cp1251" << 1251;
    QTest::newRow("CP") << "CP1253" << 1253;
    QTest::newRow("windows") << "windows-1258" << 1258;
    QTest::newRow("Windows") << "WINDOWS-874" << 874;
    QTest::newRow("thai cp") << "cp874" << 874;
    QTest::newRow("unknown number") << "1259" << 0;
    QTest::newRow("double byte") << "932" << 0;
    QTest::newRow("utf-8") << "utf-8" << 0;
    QTest::newRow("sign") << "+1250" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("windows alone") << "windows-" << 0;
    QTest::newRow("latin2") << "iso-8859-2" << 0;
}

void CodePageTest::names() {
    QFETCH(QString, name);
    QFETCH(int, page);
    const auto parsed = codepage::parse(name);
    QCOMPARE(parsed.value_or(0), page);
    if (page) QCOMPARE(codepage::parse(codepage::name(page)).value_or(0), page);
}

void CodePageTest::sentenceAsIconvWritesIt_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("874 Thai") << 874 << QStringLiteral("เมืองหลวงของประเทศไทยคือกรุงเทพฯ ใช่ไหม");
    QTest::newRow("1250 Polish") << 1250 << QStringLiteral("Która liczba jest pierwsza? Zażółć gęślą jaźń");
    QTest::newRow("1251 Russian") << 1251 << QStringLiteral("Столица России — Москва, не так ли?");
    QTest::newRow("1252 French") << 1252 << QStringLiteral("Où est la fenêtre ? Ça coûte 5 € « déjà »");
    QTest::newRow("1253 Greek") << 1253 << QStringLiteral("Η πρωτεύουσα της Ελλάδας είναι η Αθήνα");
    QTest::newRow("1254 Turkish") << 1254 << QStringLiteral("Türkiye'nin başkenti Ankara'dır; İstanbul değil");
    QTest::newRow("1255 Hebrew") << 1255 << QStringLiteral("מהי בירת ישראל? ירושלים");
    QTest::newRow("1256 Arabic") << 1256 << QStringLiteral("ما هي عاصمة مصر؟ القاهرة");
    QTest::newRow("1257 Lithuanian") << 1257 << QStringLiteral("Kuri yra Lietuvos sostinė? Vilnius – ąčęėįšųūž");
    QTest::newRow("1258 Vietnamese") << 1258 << QStringLiteral("Thủ đô của Việt Nam là Hà Nội, phải không?");
}

void CodePageTest::sentenceAsIconvWritesIt() {
    QFETCH(int, page);
    QFETCH(QString, sentence);
    const QByteArray expected = iconvBytes(page, sentence);
    QVERIFY2(!expected.isEmpty(), "iconv could not encode the sentence");
    const QByteArray bytes = codepage::encode(page, sentence);
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    QVERIFY(codepage::unstorable(page, sentence).isEmpty());
    QCOMPARE(nfc(codepage::decode(page, bytes)), sentence);
    // Nowhere else than its own page (and its neighbours that share the letters)
    // does a sentence with letters of its script come through.
    if (page != 1252) QVERIFY(!codepage::unstorable(1252, sentence).isEmpty());
}

void CodePageTest::everyByteIsOneCharacter() {
    for (const int page : codepage::known()) {
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b) all[b] = char(b);
        const QString text = codepage::decode(page, all);
        QCOMPARE(text.size(), 256);
        // Every byte that stands for a character comes back as that byte.
        for (int b = 0; b < 256; ++b) {
            const QChar c = text[b];
            if (c == QChar::ReplacementCharacter) continue;
            QCOMPARE(codepage::encode(page, QStringView(&c, 1)).toHex(), QByteArray(1, char(b)).toHex());
        }
        // ASCII is the same in every page.
        QCOMPARE(codepage::encode(page, QStringLiteral("Is water wet? A, B")), QByteArray("Is water wet? A, B"));
    }
}

void CodePageTest::closingQuoteIsOneByteEverywhere() {
    for (const int page : codepage::known()) {
        QCOMPARE(codepage::encode(page, QStringView(u"\u201D")), QByteArray("\x94"));
        QCOMPARE(iconvBytes(page, QStringLiteral("\u201D")), QByteArray("\x94"));
        QVERIFY(codepage::unstorable(page, QStringLiteral("\"a\"")).isEmpty());
    }
}

void CodePageTest::vietnameseLettersAsWindowsWritesThem_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("own byte") << QStringLiteral("à");
    QTest::newRow("circumflex and acute") << QStringLiteral("ế");
    QTest::newRow("horn and grave") << QStringLiteral("ờ");
    QTest::newRow("tilde alone") << QStringLiteral("ã");
    QTest::newRow("dot below capital") << QStringLiteral("Ộ");
    QTest::newRow("breve and hook") << QStringLiteral("ẳ");
    QTest::newRow("typed decomposed") << QStringLiteral("e\u0302\u0301");
    QTest::newRow("word") << QStringLiteral("Người Việt");
}

void CodePageTest::vietnameseLettersAsWindowsWritesThem() {
    QFETCH(QString, text);
    const QByteArray expected = iconvBytes(1258, nfc(text));
    QCOMPARE(codepage::encode(1258, text).toHex(' '), expected.toHex(' '));
    QCOMPARE(nfc(codepage::decode(1258, expected)), nfc(text));
}

void CodePageTest::unstorableNamesEachCharacterOnce() {
    QCOMPARE(codepage::unstorable(1252, QStringLiteral("łódź łąka")), QStringLiteral("łźą"));
    QCOMPARE(codepage::unstorable(1250, QStringLiteral("łódź łąka")), QString());
    QCOMPARE(codepage::unstorable(1250, QStringLiteral("Москва 😀")), QStringLiteral("Москва😀"));
    // Line breaks and the straight quote are stored by their own rules.
    QCOMPARE(codepage::unstorable(1251, QStringLiteral("\"a\"\r\nb")), QString());
}

void CodePageTest::pagesKeepingText() {
    QCOMPARE(codepage::pagesKeeping(QStringLiteral("plain")).size(), codepage::known().size());
    QCOMPARE(codepage::pagesKeeping(QStringLiteral("plain")).first(), 1252);
    // Baltic holds the Polish letters too.
    QCOMPARE(codepage::pagesKeeping(QStringLiteral("Zażółć")), (QList<int>{1250, 1257}));
    QCOMPARE(codepage::pagesKeeping(QStringLiteral("Москва")), QList<int>{1251});
    QCOMPARE(codepage::pagesKeeping(QStringLiteral("Москва Αθήνα")), QList<int>{});
    // Windows-874's converter writes '?' for what it cannot hold.
    QCOMPARE(codepage::unstorable(874, QStringLiteral("łก?")), QStringLiteral("ł"));
}

void CodePageTest::fixedWidthCountsBytes() {
    codepage::setCurrent(1258);
    FixedText<5> field;
    field = QStringLiteral("Việt Nam");  // V i ê ̣ t: five bytes
    QCOMPARE(field.bytes(), QByteArray("Vi\xea\xf2t"));
    QCOMPARE(nfc(field.text()), QStringLiteral("Việt"));
    codepage::setCurrent(1250);
    field = QStringLiteral("łąka");
    QCOMPARE(field.bytes(), QByteArray("\xb3\xb9ka "));
    QCOMPARE(field.text(), QStringLiteral("łąka "));
    codepage::setCurrent(1252);
    QCOMPARE(storableText(QStringLiteral("łąka \"x\"")), QStringLiteral("??ka \u201Dx\u201D"));
}

QTEST_GUILESS_MAIN(CodePageTest)
#include "tst_codepage.moc"
