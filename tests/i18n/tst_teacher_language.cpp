// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's window in the language of the locale, read as a screen reader
// reads it (Qt's accessibility interfaces, what the AT-SPI bridge hands on),
// and the test windows in English whatever the locale.
//   test_teacher_language pl   (run with LANG=pl_PL.UTF-8)
//   test_teacher_language en   (run with LANG=C)
#include <QAccessible>
#include <QApplication>
#include <QtTest>

#include "app/Forms.h"
#include "authoring/Form1.h"
#include "authoring/frmInstructor.h"
#include "i18n/Translations.h"
#include "platform/ScriptedPlatform.h"
#include "taking/frmStudent.h"
#include "teacher/TeacherWindow.h"

namespace {

QString g_language;

// Every name and description in the accessible tree below face.
void collect(QAccessibleInterface* face, QStringList* texts, int depth = 0) {
    if (!face || depth > 40) return;
    for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description}) {
        const QString text = face->text(kind);
        if (!text.isEmpty()) texts->append(text);
    }
    for (int i = 0; i < face->childCount(); ++i) collect(face->child(i), texts, depth + 1);
}

QStringList spokenTexts(QObject* object) {
    QStringList texts;
    collect(QAccessible::queryAccessibleInterface(object), &texts);
    return texts;
}

// What the test program's windows say: the taking window, the authoring
// window and the about window, each with its menus.
QStringList testWindowTexts() {
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    QStringList texts;
    texts << spokenTexts(forms.loadStudent());
    texts << spokenTexts(forms.loadInstructor());
    texts << spokenTexts(forms.showAbout());
    for (QWidget* w : {static_cast<QWidget*>(forms.student()), static_cast<QWidget*>(forms.instructor())}) {
        for (QAction* action : w->findChildren<QAction*>()) texts << action->text();
    }
    return texts;
}

}  // namespace

class TeacherLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void teacherWindowSpeaksTheLocalesLanguage();
};

void TeacherLanguageTest::teacherWindowSpeaksTheLocalesLanguage() {
    // The test windows before any translation is installed ...
    const QStringList before = testWindowTexts();
    QVERIFY(before.contains(QStringLiteral("File")));
    QVERIFY(before.contains(QStringLiteral("Current Test:")));

    const bool polish = g_language == QLatin1String("pl");
    QCOMPARE(translations::install(), polish);

    TeacherWindow window;
    window.show();
    const QStringList spoken = spokenTexts(&window);
    struct Row {
        const char* english;
        const char* polish;
    };
    // Menus, tabs and labels as the window names them.
    const Row rows[] = {
        {"File", "Plik"},
        {"Help", "Pomoc"},
        {"Test summary", "Podsumowanie testu"},
        {"Class summary", "Podsumowanie klasy"},
        {"Test", "Test"},
        {"Class", "Klasa"},
    };
    for (const Row& row : rows) {
        const QString want = QString::fromUtf8(polish ? row.polish : row.english);
        QVERIFY2(spoken.contains(want),
                 qPrintable(QStringLiteral("\"%1\" not among: %2").arg(want, spoken.join(" | "))));
    }
    const QString noTest = polish ? QStringLiteral("Żaden test nie jest otwarty.")
                                  : QStringLiteral("No test is open.");
    QVERIFY2(spoken.join(QLatin1Char('\n')).contains(noTest), qPrintable(spoken.join(" | ")));
    if (polish) {
        // Not a word of the English menus is left.
        QVERIFY(!spoken.contains(QStringLiteral("File")));
        QVERIFY(!spoken.contains(QStringLiteral("Help")));
        // Qt's own buttons (OK, Cancel in the dialogs) come in Polish too.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
    }

    // ... and after: the test windows keep their English texts to the byte.
    const QStringList after = testWindowTexts();
    QCOMPARE(after, before);
}

int main(int argc, char** argv) {
    if (argc > 1 && argv[argc - 1][0] != '-') g_language = QString::fromLatin1(argv[--argc]);
    QApplication app(argc, argv);
    TeacherLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_teacher_language.moc"
