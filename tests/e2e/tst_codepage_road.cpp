// SPDX-License-Identifier: GPL-3.0-or-later
// A sentence of each code page's language, from a teacher's bank to a student's
// window, under that language's locale: imported by tsttool, written as iconv
// writes it, read back, exported to every format and read again, and shown by
// the test-taking window as the accessibility interface reads it (in process,
// through Qt's QAccessible, as tst_accessibility reads the windows).
#include <QAccessible>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "app/Forms.h"
#include "model/CodePage.h"
#include "platform/ScriptedPlatform.h"
#include "support/ProgramRun.h"
#include "taking/frmStudent.h"

namespace {

QString nfc(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

QByteArray iconvBytes(int page, const QString& text) {
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-t"), QStringLiteral("CP%1").arg(page)});
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    if (!iconv.waitForFinished(30000) || iconv.exitCode() != 0) return {};
    return iconv.readAllStandardOutput();
}

QProcessEnvironment under(const QString& locale) {
    QProcessEnvironment env = headlessEnvironment();
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("LANG"), locale);
    return env;
}

ProgramRun tsttool(const QString& dir, const QString& locale, const QStringList& arguments) {
    return runProgram(QStringLiteral(TSTTOOL_PATH), arguments, dir, under(locale));
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString accessibleName(QObject* o) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    return iface ? iface->text(QAccessible::Name) : QString();
}

}  // namespace

class CodePageRoadTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        qputenv("LC_ALL", "C");
        codepage::setCurrent(codepage::fromEnvironment());
    }
    void sentenceFromBankToWindow_data();
    void sentenceFromBankToWindow();
    void fileFromAnotherSystem();
};

void CodePageRoadTest::sentenceFromBankToWindow_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("874 Thai") << "th_TH.UTF-8" << 874 << QStringLiteral("เมืองหลวงของประเทศไทยคือกรุงเทพ ใช่ไหม");
    QTest::newRow("1250 Polish") << "pl_PL.UTF-8" << 1250 << QStringLiteral("Która liczba jest pierwsza? Zażółć gęślą jaźń");
    QTest::newRow("1251 Russian") << "ru_RU.UTF-8" << 1251 << QStringLiteral("Столица России — Москва, не так ли?");
    QTest::newRow("1252 French") << "fr_FR.UTF-8" << 1252 << QStringLiteral("Où est la fenêtre ? Ça coûte 5 € « déjà »");
    QTest::newRow("1253 Greek") << "el_GR.UTF-8" << 1253 << QStringLiteral("Η πρωτεύουσα της Ελλάδας είναι η Αθήνα");
    QTest::newRow("1254 Turkish") << "tr_TR.UTF-8" << 1254 << QStringLiteral("Türkiye'nin başkenti Ankara'dır; İstanbul değil");
    QTest::newRow("1255 Hebrew") << "he_IL.UTF-8" << 1255 << QStringLiteral("מהי בירת ישראל? ירושלים");
    QTest::newRow("1256 Arabic") << "ar_EG.UTF-8" << 1256 << QStringLiteral("ما هي عاصمة مصر؟ القاهرة");
    QTest::newRow("1257 Lithuanian") << "lt_LT.UTF-8" << 1257 << QStringLiteral("Kuri yra Lietuvos sostinė? Vilnius – ąčęėįšųūž");
    QTest::newRow("1258 Vietnamese") << "vi_VN.UTF-8" << 1258 << QStringLiteral("Thủ đô của Việt Nam là Hà Nội, phải không?");
}

void CodePageRoadTest::sentenceFromBankToWindow() {
    QFETCH(QString, locale);
    QFETCH(int, page);
    QFETCH(QString, sentence);
    QTemporaryDir dir;
    QFile bank(dir.filePath(QStringLiteral("bank.gift")));
    QVERIFY(bank.open(QIODevice::WriteOnly));
    bank.write((QStringLiteral("::Q1:: ") + sentence + QStringLiteral(" {T}\n")).toUtf8());
    bank.close();

    // Imported under the locale: nothing lost, and the bytes are iconv's.
    const ProgramRun imported = tsttool(dir.path(), locale, {"import", "--gift", "bank.gift", "-o", "t.tst"});
    QCOMPARE(imported.status, 0);
    QVERIFY2(!imported.err.contains(QStringLiteral("cannot hold")), qPrintable(imported.err));
    const QByteArray file = readAll(dir.filePath(QStringLiteral("t.tst")));
    const QByteArray expected = iconvBytes(page, sentence);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(file.size(), 480);
    QCOMPARE(file.mid(1, 250).toHex(' '), expected.leftJustified(250, ' ').toHex(' '));

    // Read back under the locale.
    const ProgramRun shown = tsttool(dir.path(), locale, {"show", "t.tst", "--json"});
    QCOMPARE(shown.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    QCOMPARE(nfc(json[QStringLiteral("questions")].toArray().at(0).toObject()[QStringLiteral("question")].toString()), sentence);

    // Exported to every format, and that export imported again: the same file.
    for (const char* format : {"gift", "moodle-xml", "aiken"}) {
        const QString flag = QStringLiteral("--%1").arg(QLatin1String(format));
        const QString out = QStringLiteral("out-%1").arg(QLatin1String(format));
        const ProgramRun exported = tsttool(dir.path(), locale, {"export", flag, "t.tst", "-o", out});
        QVERIFY2(exported.status == 0, qPrintable(format + exported.err));
        const QString text = QString::fromUtf8(readAll(dir.filePath(out)));
        if (qstrcmp(format, "moodle-xml") != 0) QVERIFY2(text.contains(sentence), qPrintable(text));
        const ProgramRun again = tsttool(dir.path(), locale, {"import", flag, out, "-o", out + ".tst"});
        QVERIFY2(again.status == 0, qPrintable(format + again.err));
        QCOMPARE(readAll(dir.filePath(out + ".tst")).toHex(' '), file.toHex(' '));
    }

    // The printed hand-out and key show it in its script (read back by pdftotext,
    // which gives Arabic in its presentation forms, between direction marks).
    const ProgramRun printed = tsttool(dir.path(), locale, {"print", "t.tst", "-o", "t.pdf", "--key", "key.pdf"});
    QVERIFY2(printed.status == 0, qPrintable(printed.err));
    // (The key holds letters only.) Blanks are left out of the comparison:
    // pdftotext guesses them from the glyphs' places, and Thai has none between words.
    for (const char* pdf : {"t.pdf"}) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {dir.filePath(QLatin1String(pdf)), QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(60000));
        QString text = QString::fromUtf8(pdftotext.readAllStandardOutput())
                           .normalized(QString::NormalizationForm_KC);
        text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
        const QRegularExpression blanks(QStringLiteral("\\s"));
        QVERIFY2(text.remove(blanks).contains(
                     sentence.normalized(QString::NormalizationForm_KC).remove(blanks)),
                 qPrintable(pdf + QStringLiteral(": ") + text));
    }

    // The test-taking window of a program started under that locale shows it.
    qputenv("LC_ALL", locale.toLatin1());
    codepage::setCurrent(codepage::fromEnvironment());
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmStudent* student = forms.loadStudent();
    student->openTest(dir.filePath(QStringLiteral("t.tst")));
    QTest::mouseClick(student->Command1, Qt::LeftButton);
    QCOMPARE(nfc(accessibleName(student->txtQuestion)).trimmed(), sentence);
    QCOMPARE(nfc(student->txtQuestion->toPlainText()).trimmed(), sentence);
}

void CodePageRoadTest::fileFromAnotherSystem() {
    QTemporaryDir dir;
    QFile bank(dir.filePath(QStringLiteral("bank.gift")));
    QVERIFY(bank.open(QIODevice::WriteOnly));
    bank.write(QStringLiteral("::Q1:: Столица России — Москва? {T}\n").toUtf8());
    bank.close();
    QCOMPARE(tsttool(dir.path(), "ru_RU.UTF-8", {"import", "--gift", "bank.gift", "-o", "ru.tst"}).status, 0);

    // Read on a Polish desktop: check names the page, and show says so too.
    const ProgramRun checked = tsttool(dir.path(), "pl_PL.UTF-8", {"check", "ru.tst"});
    QCOMPARE(checked.status, 0);
    QVERIFY2(checked.out.contains(QStringLiteral("--code-page 1251")), qPrintable(checked.out));
    const ProgramRun shown = tsttool(dir.path(), "pl_PL.UTF-8", {"show", "ru.tst"});
    QVERIFY2(shown.err.contains(QStringLiteral("--code-page 1251")), qPrintable(shown.err));
    QVERIFY(!shown.out.contains(QStringLiteral("Москва")));
    // With the option, before or after the command, it reads right and says nothing.
    for (const QStringList& arguments : {QStringList{"--code-page", "cp1251", "show", "ru.tst"},
                                         QStringList{"show", "ru.tst", "--code-page=windows-1251"},
                                         QStringList{"show", "--code-page", "1251", "ru.tst"}}) {
        const ProgramRun right = tsttool(dir.path(), "pl_PL.UTF-8", arguments);
        QCOMPARE(right.status, 0);
        QVERIFY2(right.out.contains(QStringLiteral("Столица России — Москва?")), qPrintable(right.out));
        QVERIFY2(right.err.isEmpty(), qPrintable(right.err));
    }
    const ProgramRun unknown = tsttool(dir.path(), "pl_PL.UTF-8", {"show", "ru.tst", "--code-page", "koi8-r"});
    QCOMPARE(unknown.status, 2);
    QVERIFY2(unknown.err.contains(QStringLiteral("874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258")), qPrintable(unknown.err));

    // Import warns per question under a page that cannot hold it, naming both pages.
    const ProgramRun lossy = tsttool(dir.path(), "en_US.UTF-8", {"import", "--gift", "bank.gift", "-o", "en.tst"});
    QVERIFY2(lossy.err.contains(QStringLiteral("question 1: the question text holds \"С\"")), qPrintable(lossy.err));
    QVERIFY2(lossy.err.contains(QStringLiteral("which windows-1252 cannot hold; they became \"?\" (--code-page 1251 keeps them)")), qPrintable(lossy.err));
}

QTEST_MAIN(CodePageRoadTest)
#include "tst_codepage_road.moc"
