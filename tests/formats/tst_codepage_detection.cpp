// SPDX-License-Identifier: GPL-3.0-or-later
// Telling a test file's code page by its letters: every language's test read in
// every other page.
#include <QTest>

#include "formats/CodePageDetection.h"
#include "model/CodePage.h"
#include "model/TestProgram.h"
#include "testfile/TestFile.h"

namespace {

// Checks that betterCodePage() names the page a test file was written in, or stays silent, and
// does not name a wrong one. Sample questions are turned into file bytes by testIn(), each in its
// own page, and the data function pairs those bytes with every page that codepage::known() lists.
// The test compares the page written with the page read to decide how much it may demand. The
// current code page is shared state: encoding depends on it, so it is set before bytes are made.
struct Language {
    int page;
    const char* name;
    // testIn() reads entries 0, 1 and 2 without a check, so a language needs at least three.
    QStringList questions;  // question, then options, as a teacher writes them
};

// Two languages may share a page, as Polish and Czech share 1250. A name must stay one word,
// because the test finds the language again as the first word of the row's tag.
QList<Language> languages() {
    return {
        {874, "Thai", {QStringLiteral("เมืองหลวงของประเทศไทยคือเมืองใด"), QStringLiteral("กรุงเทพมหานคร"), QStringLiteral("เชียงใหม่")}},
        {1250, "Polish", {QStringLiteral("Która liczba jest pierwsza? Zażółć gęślą jaźń"), QStringLiteral("siedem"), QStringLiteral("osiem")}},
        {1250, "Czech", {QStringLiteral("Které město je hlavním městem České republiky?"), QStringLiteral("Praha"), QStringLiteral("Brno")}},
        {1251, "Russian", {QStringLiteral("Столица России — Москва?"), QStringLiteral("Верно"), QStringLiteral("Неверно")}},
        {1251, "Ukrainian", {QStringLiteral("Яка столиця України?"), QStringLiteral("Київ"), QStringLiteral("Львів")}},
        {1252, "French", {QStringLiteral("Quelle est la capitale de la France ? Où se trouve-t-elle ?"), QStringLiteral("Paris, évidemment"), QStringLiteral("Lyon")}},
        {1252, "German", {QStringLiteral("Welcher Fluss fließt durch Köln? Überlegen Sie gründlich."), QStringLiteral("Der Rhein"), QStringLiteral("Die Spree")}},
        {1253, "Greek", {QStringLiteral("Η πρωτεύουσα της Ελλάδας είναι η Αθήνα"), QStringLiteral("Σωστό"), QStringLiteral("Λάθος")}},
        {1254, "Turkish", {QStringLiteral("Türkiye'nin başkenti neresidir? Doğru şıkkı işaretleyiniz."), QStringLiteral("Ankara"), QStringLiteral("İstanbul")}},
        {1255, "Hebrew", {QStringLiteral("מהי בירת ישראל?"), QStringLiteral("ירושלים"), QStringLiteral("תל אביב")}},
        {1256, "Arabic", {QStringLiteral("ما هي عاصمة مصر؟"), QStringLiteral("القاهرة"), QStringLiteral("الإسكندرية")}},
        {1257, "Lithuanian", {QStringLiteral("Kuri yra Lietuvos sostinė? Pasirinkite teisingą atsakymą."), QStringLiteral("Vilnius"), QStringLiteral("Kaunas")}},
        {1257, "Latvian", {QStringLiteral("Kurš ir lielākais ezers Latvijā? Lūdzu, izvēlieties pareizo atbildi."), QStringLiteral("Lubāns"), QStringLiteral("Rāznas ezers")}},
        {1258, "Vietnamese", {QStringLiteral("Thủ đô của Việt Nam là thành phố nào?"), QStringLiteral("Hà Nội"), QStringLiteral("Thành phố Hồ Chí Minh")}},
    };
}

// The test file a teacher of that language writes: one question, in its page.
QByteArray testIn(const Language& language) {
    // testFileBytes() takes no page, so the language's own must be current before the record is
    // turned into bytes.
    codepage::setCurrent(language.page);
    TestProgram data;
    QuestionRecord& r = data.TestQuestions(1);
    r.question = language.questions.at(0);
    r.opt1 = language.questions.at(1);
    r.opt2 = language.questions.at(2);
    r.opt3 = QString();
    r.opt4 = QString();
    r.answer = QStringLiteral("A");
    r.type = QStringLiteral("M");
    const QByteArray bytes = testFileBytes(data, 1);
    // Goes back to 1252 whatever was current before; a caller that needs another page has to set
    // it again.
    codepage::setCurrent(1252);
    return bytes;
}

}  // namespace

class CodePageDetectionTest : public QObject {
    Q_OBJECT
private slots:
    void eachLanguageReadInEveryPage_data();
    void eachLanguageReadInEveryPage();
    void asciiSaysNothing();
    void westernFilesStayQuiet();
};

void CodePageDetectionTest::eachLanguageReadInEveryPage_data() {
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("read");
    QTest::addColumn<QByteArray>("bytes");
    for (const Language& language : languages()) {
        // Made once per language: the bytes depend on the page they are written in, not on the one
        // they are read in.
        const QByteArray bytes = testIn(language);
        for (const int page : codepage::known()) {
            QTest::addRow("%s read in %d", language.name, page) << language.page << page << bytes;
        }
    }
}

void CodePageDetectionTest::eachLanguageReadInEveryPage() {
    QFETCH(int, written);
    QFETCH(int, read);
    QFETCH(QByteArray, bytes);
    const auto better = betterCodePage(bytes, read);
    if (read == written) {
        // Read in its own page, a test is never taken for another's.
        QVERIFY2(!better, qPrintable(QStringLiteral("took it for %1 (own %2)").arg(better.value_or(0)).arg(codePagePlausibility(read, bytes))));
        return;
    }
    // Read in the wrong page, a wrong page is never named; across scripts, and
    // for the Latin languages in the Western page, the right one is.
    const QString message = QStringLiteral("named %1; plausibility in %2: %3, in %4: %5")
                                .arg(better.value_or(0))
                                .arg(read)
                                .arg(codePagePlausibility(read, bytes))
                                .arg(written)
                                .arg(codePagePlausibility(written, bytes));
    // Where both pages give the same text there is nothing to choose, so silence is right. French
    // ù and é, for example, have the same bytes in 1252 and 1254.
    if (codepage::decode(read, bytes) == codepage::decode(written, bytes)) {
        QVERIFY2(!better, qPrintable(message));
        return;
    }
    const auto latin = [](int page) {
        return page == 1250 || page == 1252 || page == 1254 || page == 1257 || page == 1258;
    };
    // Read in 1252, these must be named. Latvian is not listed, so silence is accepted for it;
    // French and German are written in 1252 and have returned above.
    const QStringList westernMustName = {"Polish", "Czech", "Turkish", "Lithuanian", "Vietnamese"};
    const bool mustName = read == 1252 && westernMustName.contains(QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 0));
    // Latin pages differ in few letters, so silence passes here. Czech read in 1257 may give
    // nothing or 1250, but not 1254.
    if (latin(read) && latin(written) && !mustName) {
        QVERIFY2(!better || better == written, qPrintable(message));
        return;
    }

    // An empty result never equals a page number, so this fails on silence as well as on a wrong
    // name.
    QVERIFY2(better == written,
             qPrintable(QStringLiteral("named %1; plausibility in %2: %3, in %4: %5")
                            .arg(better.value_or(0))
                            .arg(read)
                            .arg(codePagePlausibility(read, bytes))
                            .arg(written)
                            .arg(codePagePlausibility(written, bytes))));
}

void CodePageDetectionTest::asciiSaysNothing() {
    // ASCII bytes mean the same in all these pages, so they must count neither for nor against
    // one.
    const QByteArray plain = "\"Is water wet?\"\r\n\"True\"\r\n";
    for (const int page : codepage::known()) {
        QVERIFY(!betterCodePage(plain, page));
        QCOMPARE(codePagePlausibility(page, plain), 0.0);
    }
    QVERIFY(!betterCodePage(QByteArray(), 1252));
}

void CodePageDetectionTest::westernFilesStayQuiet() {
    // Quotes, dashes, the euro and accented capitals are Western text too.
    codepage::setCurrent(1252);
    // encode() uses the page set above. In 1252 the euro, the closing quote and the dash are 0x80,
    // 0x94 and 0x96: bytes beyond ASCII that are no letters, and must not count as signs of
    // another page.
    const QByteArray bytes = codepage::encode(
        QStringLiteral("\u201DÉté\u201D – « Ça coûte 5 € » — ÀÉÎÕÜ, naïve façade, Ærø"));
    QVERIFY(!betterCodePage(bytes, 1252));
}

QTEST_GUILESS_MAIN(CodePageDetectionTest)
#include "tst_codepage_detection.moc"
