// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's window and code pages: a test from a system with another code
// page is noticed and, when the teacher agrees, opened in that page; the page
// chosen in the Options menu is remembered.
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "model/CodePage.h"
#include "model/TestProgram.h"
#include "platform/ScriptedPlatform.h"
#include "teacher/TeacherWindow.h"
#include "testfile/TestFile.h"

namespace {

// A one-question test as a system in that page writes it.
void writeTest(const QString& path, int page, const QString& question) {
    // The code page is shared state, so the file is written with the page switched for that moment
    // and the caller's page put back afterwards. The window under test then starts from its own
    // choice, not from the page the file was written in.
    const int saved = codepage::current();
    codepage::setCurrent(page);
    TestProgram data;
    QuestionRecord& r = data.TestQuestions(1);
    r.question = question;
    r.opt1 = QStringLiteral("A");
    r.opt2 = QStringLiteral("B");
    r.opt3 = QString();
    r.opt4 = QString();
    r.answer = QStringLiteral("A");
    r.type = QStringLiteral("M");
    QVERIFY(WriteTestFile(path, data, 1));
    codepage::setCurrent(saved);
}

QString shownQuestion(TeacherWindow& window) {
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("questionTable"));
    // Row 0, column 1 holds the first question's text. A missing table or cell gives an empty
    // string instead of a null dereference.
    return table && table->item(0, 1) ? table->item(0, 1)->text() : QString();
}

QAction* menuAction(TeacherWindow& window, const QString& name) {
    // Looked up by object name, so the tests do not depend on the menu's wording.
    return window.findChild<QAction*>(name);
}

}  // namespace

// Each test starts with empty settings and a Polish locale, whose page is 1250. The page is picked
// in this order: the one passed to startCodePage, then the remembered setting, then the locale's;
// 0 stands for no page given or remembered.
class TeacherCodePageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // These names select the store a default-constructed QSettings opens, so the clear() calls
        // below empty the test's own settings.
        QCoreApplication::setOrganizationName(QStringLiteral("Brevox Test"));
        QCoreApplication::setApplicationName(QStringLiteral("Brevox Teacher codepage test"));
    }
    void init() {
        QSettings().clear();
        // LC_ALL overrides the other locale variables. It must be set before startCodePage(0)
        // works out the locale's page.
        qputenv("LC_ALL", "pl_PL.UTF-8");
    }
    void cleanup() {
        QSettings().clear();
        qputenv("LC_ALL", "C");
        // The page outlives the window, so it is reset here to keep one test's page out of the
        // next.
        codepage::setCurrent(1252);
    }
    void offersThePageItReadsIn();
    void declinedOfferKeepsThePage();
    void chosenPageIsRemembered();
    void commandLineWins();
};

void TeacherCodePageTest::offersThePageItReadsIn() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ru.tst"));
    writeTest(path, 1251, QStringLiteral("Столица России — Москва?"));
    TeacherWindow window;
    window.startCodePage(0);
    QCOMPARE(codepage::current(), 1250);
    ScriptedPlatform platform;
    // The answer is queued before openTest, because the question is asked during that call.
    platform.queueAnswer(MessageAnswer::Yes);
    window.setPlatform(&platform);
    QVERIFY(window.openTest(path));
    QCOMPARE(platform.messages.size(), 1);
    QVERIFY2(platform.messages[0].text.contains(QStringLiteral("windows-1251")), qPrintable(platform.messages[0].text));
    QVERIFY2(platform.messages[0].text.contains(QStringLiteral("windows-1250")), qPrintable(platform.messages[0].text));
    QCOMPARE(codepage::current(), 1251);
    QCOMPARE(shownQuestion(window), QStringLiteral("Столица России — Москва?"));
    QVERIFY(menuAction(window, QStringLiteral("codePage1251"))->isChecked());
    // Only chosen for this run: the menu's remembered choice stays.
    QCOMPARE(QSettings().value(QStringLiteral("codePage"), 0).toInt(), 0);
}

void TeacherCodePageTest::declinedOfferKeepsThePage() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gr.tst"));
    writeTest(path, 1253, QStringLiteral("Η πρωτεύουσα της Ελλάδας είναι η Αθήνα"));
    TeacherWindow window;
    window.startCodePage(0);
    ScriptedPlatform platform;
    platform.queueAnswer(MessageAnswer::No);
    window.setPlatform(&platform);
    // Declining the offer does not stop the opening: the test is still loaded, read in the current
    // page.
    QVERIFY(window.openTest(path));
    QCOMPARE(platform.messages.size(), 1);
    QCOMPARE(codepage::current(), 1250);
    // The same bytes give other letters in 1250: the first one, Η, is 0xC7 in 1253, which 1250
    // reads as Ç.
    QVERIFY(shownQuestion(window) != QStringLiteral("Η πρωτεύουσα της Ελλάδας είναι η Αθήνα"));
    QVERIFY(menuAction(window, QStringLiteral("codePageLocale"))->isChecked());
}

void TeacherCodePageTest::chosenPageIsRemembered() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gr.tst"));
    writeTest(path, 1253, QStringLiteral("Η πρωτεύουσα της Ελλάδας είναι η Αθήνα"));
    {
        TeacherWindow window;
        window.startCodePage(0);
        ScriptedPlatform platform;
        platform.queueAnswer(MessageAnswer::No);
        window.setPlatform(&platform);
        QVERIFY(window.openTest(path));
        // Options > Code Page of Tests > Greek: the open test is read again in it.
        menuAction(window, QStringLiteral("codePage1253"))->trigger();
        QCOMPARE(codepage::current(), 1253);
        QCOMPARE(shownQuestion(window), QStringLiteral("Η πρωτεύουσα της Ελλάδας είναι η Αθήνα"));
    }
    // Moves the shared page away from 1253, so the 1253 checked below can only come from the saved
    // setting.
    codepage::setCurrent(1252);
    TeacherWindow again;
    again.startCodePage(0);
    QCOMPARE(codepage::current(), 1253);
    QVERIFY(menuAction(again, QStringLiteral("codePage1253"))->isChecked());
    // Back to the locale's.
    menuAction(again, QStringLiteral("codePageLocale"))->trigger();
    QCOMPARE(codepage::current(), 1250);
    // A missing key would also read as 0, so this holds whether the locale's choice is stored as 0
    // or the key is removed.
    QCOMPARE(QSettings().value(QStringLiteral("codePage")).toInt(), 0);
}

void TeacherCodePageTest::commandLineWins() {
    // Three different pages compete here: 1250 from the locale, 1253 remembered and 1257 passed
    // in, so the result shows which one won.
    QSettings().setValue(QStringLiteral("codePage"), 1253);
    TeacherWindow window;
    window.startCodePage(1257);
    QCOMPARE(codepage::current(), 1257);
    QVERIFY(menuAction(window, QStringLiteral("codePage1257"))->isChecked());
    // The page passed in holds for this run and does not overwrite the remembered one.
    QCOMPARE(QSettings().value(QStringLiteral("codePage")).toInt(), 1253);
}

QTEST_MAIN(TeacherCodePageTest)
#include "tst_teacher_codepage.moc"
