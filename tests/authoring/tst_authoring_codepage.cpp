// SPDX-License-Identifier: GPL-3.0-or-later
// The authoring window under the locale's code page: a letter the page cannot
// store refuses the question, which stays in the template; a page that has it
// stores its byte.
#include "authoring_stand.h"
#include "model/CodePage.h"

namespace {

// The code page as a program started under that locale takes it.
void startUnder(const char* locale) {
    qputenv("LC_ALL", locale);
    codepage::setCurrent(codepage::fromEnvironment());
}

// As add() does, with texts put in whole: the test's keyboard types ASCII only.
void addTexts(frmInstructor* w, const QString& question, char type, int answer,
              const QStringList& options = {}) {
    click(w->cmdClearTemplate);
    click(type == 'T' ? w->optTrueFalse : w->optMultiple);
    w->txtQuestTemplate->setPlainText(question);
    QLineEdit* boxes[] = {w->txtOption1, w->txtOption2, w->txtOption3, w->txtOption4};
    for (int i = 0; i < options.size() && i < 4; ++i) boxes[i]->setText(options[i]);
    click(answerButton(w, answer));
    click(w->cmdAddToTest);
}

}  // namespace

class AuthoringCodePageTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { startUnder("C"); }
    void englishRefusesWhatItCannotStore();
    void polishStoresItsLetters();
    void everyTextOfTheTemplateIsChecked();
};

void AuthoringCodePageTest::englishRefusesWhatItCannotStore() {
    startUnder("en_US.UTF-8");
    Stand s;
    s.platform.queueFile(s.path("english.tst"));
    addTexts(s.w, QStringLiteral("Jak się pisze \"łódź\"?"), 'T', 1);
    QCOMPARE(s.platform.messages.size(), 1);
    const auto& told = s.platform.messages[0];
    QCOMPARE(told.title, QStringLiteral("Attention"));
    QCOMPARE(told.buttons, MessageButtons::OK);
    QVERIFY2(told.text.contains(QStringLiteral("windows-1252")), qPrintable(told.text));
    QVERIFY2(told.text.contains(QStringLiteral("ę ł ź")), qPrintable(told.text));
    // Nothing was added, no file named; the question waits in the template as typed.
    QCOMPARE(s.w->lisTestQuests->count(), 0);
    QVERIFY(s.platform.dialogs.isEmpty());
    QCOMPARE(s.w->txtQuestTemplate->toPlainText(), QStringLiteral("Jak się pisze \"łódź\"?"));
    QVERIFY(!QFile::exists(s.path("english.tst")));
}

void AuthoringCodePageTest::polishStoresItsLetters() {
    startUnder("pl_PL.UTF-8");
    Stand s;
    s.platform.queueFile(s.path("polish.tst"));
    addTexts(s.w, QStringLiteral("ł"), 'T', 1);
    QVERIFY(s.platform.messages.isEmpty());
    QCOMPARE(s.w->lisTestQuests->count(), 1);
    click(s.w->cmdSaveTest);
    const QByteArray bytes = readAll(s.path("polish.tst"));
    QCOMPARE(bytes.size(), 480);
    QCOMPARE(bytes.mid(0, 3).toHex(' '), QByteArray("22 b3 20"));
}

void AuthoringCodePageTest::everyTextOfTheTemplateIsChecked() {
    startUnder("ru_RU.UTF-8");
    Stand s;
    s.platform.queueFile(s.path("russian.tst"));
    addTexts(s.w, QStringLiteral("Столица?"), 'M', 2, {QStringLiteral("Москва"), QStringLiteral("Αθήνα"), QStringLiteral("Київ"), QStringLiteral("😀")});
    QCOMPARE(s.platform.messages.size(), 1);
    const QString text = s.platform.messages[0].text;
    QVERIFY2(text.contains(QStringLiteral("windows-1251")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Α θ ή ν α 😀")), qPrintable(text));
    QCOMPARE(s.w->lisTestQuests->count(), 0);
    // Changed to what the page holds, it goes in.
    s.w->txtOption2->setText(QStringLiteral("Минск"));
    s.w->txtOption4->clear();
    click(s.w->cmdAddToTest);
    QCOMPARE(s.platform.messages.size(), 1);
    QCOMPARE(s.w->lisTestQuests->count(), 1);
    QCOMPARE(s.data.TestQuestions(1).opt3.trimmedText(), QStringLiteral("Київ"));
}

QTEST_MAIN(AuthoringCodePageTest)
#include "tst_authoring_codepage.moc"
