// SPDX-License-Identifier: GPL-3.0-or-later
// A new teacher's first afternoon with the window: every step after the test
// found in a menu and a tool bar at the first size, the guide from Help, no
// file replaced without a question, and the small things that stood in the
// way. Found and read by object names and the accessibility interface.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QtTest>

#include "platform/ScriptedPlatform.h"
#include "support/FileBytes.h"
#include "support/SampleClass.h"
#include "teacher/ChartView.h"
#include "teacher/GradingDialogs.h"
#include "teacher/TeacherWindow.h"
#include "testfile/TestFile.h"

namespace {

// Every step after a test, by the name of its action.
const char* const kAfterTestSteps[] = {
    "gradeAction",         "fixKeyAction",    "rosterAction",
    "typeRowAction",       "saveGradebookAction", "saveReportAction",
    "studentSheetsAction", "studentSheetsFolderAction", "xlsxAction",
};

// The names a screen reader hears for the entries of a menu.
QStringList spokenEntries(QMenu* menu) {
    QStringList names;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
    if (!face) return names;
    for (int i = 0; i < face->childCount(); ++i) {
        if (QAccessibleInterface* entry = face->child(i))
            names << entry->text(QAccessible::Name);
    }
    return names;
}

}  // namespace

class TeacherStepsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init() { QSettings().clear(); }
    void everyStepAfterTheTestIsInAMenuAt1280By800();
    void fixTheKeyFromTheMenuOpensOnTheSelectedQuestion();
    void guideOpensFromHelpWithItsPictures();
    void outputsAskBeforeReplacing_data();
    void outputsAskBeforeReplacing();
    void facilityLinesAreNamedClearOfTheBars();
    void importDialogRemembersTheLastBank();
    void typedRowShowsTwentyLetters();
    void giftWithoutBlankLinesIsSaid();
    void adviceFitsTheQuestion();
    void refusedPrintedOrderLeavesTheOptions();

  private:
    template <typename T>
    T* child(QObject& window, const char* name) {
        T* found = window.findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no control named %s", name);
        return found;
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TeacherStepsTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setOrganizationName(QStringLiteral("Brevox Test"));
    QApplication::setApplicationName(QStringLiteral("teacher steps test"));
    QVERIFY(sampleclass::write(dir_.path()));
}

// The first run: no settings, a 1280x800 screen. Every step after the test is
// an entry of the After the Test menu, whose whole list fits on the screen
// (nothing to scroll), and a button of the tool bar inside the window.
void TeacherStepsTest::everyStepAfterTheTestIsInAMenuAt1280By800() {
    QVERIFY(QSettings().allKeys().isEmpty());
    TeacherWindow window;
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openTest(path("class.tst")));
    QVERIFY(window.gradeClass(path("answers.csv")));

    auto* menu = child<QMenu>(window, "afterTestMenu");
    QVERIFY(window.menuBar()->actions().contains(menu->menuAction()));
    QVERIFY(menu->menuAction()->isVisible());
    // The menu opens whole within 800 pixels: no scroll arrows.
    QVERIFY2(menu->sizeHint().height() < 800 - window.menuBar()->height(),
             qPrintable(QString::number(menu->sizeHint().height())));
    const QStringList spoken = spokenEntries(menu);
    auto* bar = child<QToolBar>(window, "stepsToolBar");
    QVERIFY(bar->isVisible());
    for (const char* name : kAfterTestSteps) {
        auto* action = child<QAction>(window, name);
        QVERIFY2(menu->actions().contains(action), name);
        QVERIFY2(action->isEnabled(), name);
        QVERIFY2(spoken.contains(action->text().remove(QLatin1Char('&'))),
                 qPrintable(QStringLiteral("%1 not heard in %2").arg(name, spoken.join('|'))));
    }
    // The tool bar's buttons the teacher needs most are inside the window.
    for (const char* name : {"gradeAction", "fixKeyAction", "saveGradebookAction"}) {
        QWidget* button = bar->widgetForAction(child<QAction>(window, name));
        QVERIFY2(button && button->isVisible(), name);
        const QRect inWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
        QVERIFY2(window.rect().contains(inWindow), name);
    }
}

void TeacherStepsTest::fixTheKeyFromTheMenuOpensOnTheSelectedQuestion() {
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openTest(path("class.tst")));
    auto* fixKey = child<QAction>(window, "fixKeyAction");
    QVERIFY(!fixKey->isEnabled());  // no class graded yet
    QVERIFY(window.gradeClass(path("answers.csv")));
    QVERIFY(fixKey->isEnabled());
    auto* list = child<QListWidget>(window, "questionList");
    list->setCurrentRow(2);
    const int selected = list->currentItem()->data(Qt::UserRole).toInt();
    fixKey->trigger();
    auto* dialog = window.findChild<FixKeyDialog*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->question(), selected);
    dialog->reject();
}

void TeacherStepsTest::guideOpensFromHelpWithItsPictures() {
    TeacherWindow window;
    auto* help = child<QMenu>(window, "helpMenu");
    auto* guideAction = child<QAction>(window, "guideAction");
    QVERIFY(help->actions().contains(guideAction));
    QVERIFY(spokenEntries(help).contains(QStringLiteral("Teacher's Guide")));
    guideAction->trigger();
    QWidget* guide = window.findChild<QWidget*>(QStringLiteral("guideWindow"));
    QVERIFY(guide);
    QVERIFY(guide->isVisible());
    auto* text = child<QTextBrowser>(*guide, "guideText");
    QCOMPARE(QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name),
             QStringLiteral("Teacher's guide"));
    const QString page = text->toPlainText();
    for (const char* step : {"Import Questions", "Print Answer Sheets", "Scan Answer Sheets",
                             "Grade a Class", "Fix the Key", "Save Gradebook"})
        QVERIFY2(page.contains(QLatin1String(step)), step);
    // Every picture the page shows is there to be drawn.
    QStringList pictures;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) pictures << format.toImageFormat().name();
        }
    }
    QVERIFY(pictures.size() >= 4);
    for (const QString& picture : pictures) {
        const QVariant image =
            text->document()->resource(QTextDocument::ImageResource, QUrl(picture));
        QVERIFY2(image.isValid() && !image.value<QImage>().isNull(), qPrintable(picture));
    }
    // Help again raises the same window rather than another.
    QCOMPARE(window.showGuide(), guide);
}

// Whichever dialog is open, filled in by the teacher and confirmed: its path
// fields set and its OK button clicked, while the window waits in exec().
void fillAndConfirm(const QList<QPair<QString, QString>>& fields, const QString& okButton) {
    QTimer::singleShot(0, [fields, okButton] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        for (const auto& [name, text] : fields) {
            auto* edit = dialog->findChild<QLineEdit*>(name);
            QVERIFY2(edit, qPrintable(name));
            edit->setText(text);
        }
        auto* ok = dialog->findChild<QPushButton*>(okButton);
        QVERIFY(ok);
        ok->click();
    });
}

void TeacherStepsTest::outputsAskBeforeReplacing_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("okButton");
    QTest::addColumn<bool>("replace");
    for (const bool replace : {false, true}) {
        const char* answer = replace ? "Yes" : "No";
        QTest::addRow("answer sheets, %s", answer) << "sheetsAction" << "sheetsEdit" << "printButton" << replace;
        QTest::addRow("hand-out, %s", answer) << "printAction" << "handOutEdit" << "printButton" << replace;
        QTest::addRow("import's test, %s", answer) << "importAction" << "targetEdit" << "importButton" << replace;
    }
}

// Eight named sheets replaced by two blank ones without a word: every output
// of the window asks first, and No writes nothing.
void TeacherStepsTest::outputsAskBeforeReplacing() {
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, okButton);
    QFETCH(bool, replace);
    QTemporaryDir own;
    QVERIFY(own.isValid() && sampleclass::write(own.path()));
    // The import writes a test and its companion; the others a PDF.
    const QString keptName =
        action == QLatin1String("importAction") ? QStringLiteral("kept.tst") : QStringLiteral("kept.pdf");
    const QString kept = own.filePath(keptName);
    const QByteArray before = "the teacher's file, not to be lost";
    QVERIFY(writeBytes(kept, before));
    const QString bank = own.filePath(QStringLiteral("bank.gift"));
    QVERIFY(writeBytes(bank, "Fire is hot. {TRUE}\n"));

    ScriptedPlatform platform;
    platform.queueAnswer(replace ? MessageAnswer::Yes : MessageAnswer::No);
    TeacherWindow window;
    window.setPlatform(&platform);
    QVERIFY(window.openTest(own.filePath(QStringLiteral("class.tst"))));
    QList<QPair<QString, QString>> fields{{field, kept}};
    if (action == QLatin1String("importAction"))
        fields.prepend({QStringLiteral("sourceEdit"), bank});  // GIFT, the first format
    if (action == QLatin1String("printAction"))
        fields << qMakePair(QStringLiteral("keyEdit"), QString());
    fillAndConfirm(fields, okButton);
    child<QAction>(window, qPrintable(action))->trigger();

    QCOMPARE(platform.messages.size(), 1);
    QVERIFY2(platform.messages.first().text.contains(keptName + QStringLiteral(" already exists")),
             qPrintable(platform.messages.first().text));
    QVERIFY(platform.queuesEmpty());
    const QByteArray after = readAll(kept);
    if (replace) {
        QVERIFY2(after != before, qPrintable(window.statusBar()->currentMessage()));
    } else {
        QCOMPARE(after, before);
        QVERIFY2(window.statusBar()->currentMessage().contains(QStringLiteral("Nothing written")),
                 qPrintable(window.statusBar()->currentMessage()));
    }
}

// Everyone right: every bar of the facility chart reaches 100%. Down the
// middle of the last bar's right part, from its top to the axis, there is no
// white: the names of the 20% and 80% lines are drawn clear of it.
void TeacherStepsTest::facilityLinesAreNamedClearOfTheBars() {
    QTemporaryDir own;
    QVERIFY(own.isValid() && sampleclass::write(own.path()));
    const QString answers = own.filePath(QStringLiteral("all-right.csv"));
    QVERIFY(writeBytes(answers, "student_id,name,version,answers\n1,Ann,,ABCDB\n2,Bob,,ABCDB\n"
                                "3,Cleo,,ABCDB\n4,Dev,,ABCDB\n"));
    TeacherWindow window;
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openTest(own.filePath(QStringLiteral("class.tst"))));
    QVERIFY(window.gradeClass(answers));
    auto* chart = child<ChartView>(window, "questionsChart");
    chart->resize(700, 500);
    const QImage image = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The facility chart is the upper half; a bar is the grey of the bars.
    const int half = image.height() / 2;
    auto isBar = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() == c.green() && c.green() == c.blue() && qAbs(c.red() - 175) <= 6;
    };
    // A column's tall run of grey: a bar (a letter's smoothing is a few pixels).
    auto tall = [&](int x) {
        int grey = 0;
        for (int y = 0; y < half; ++y) grey += isBar(x, y) ? 1 : 0;
        return grey > half / 4;
    };
    // The bar's height in a column: from its first grey pixel down over grey
    // and the dark of its frame and the dashed lines, to where it stops.
    auto barRun = [&](int x) {
        int y = 0;
        while (y < half && !isBar(x, y)) ++y;
        const int top = y;
        while (y < half && (isBar(x, y) || image.pixelColor(x, y).value() < 120)) ++y;
        return y - top;
    };
    int left = 0;
    while (left < image.width() && !tall(left)) ++left;
    int right = image.width() - 1;
    while (right > left && !tall(right)) --right;
    QVERIFY(right > image.width() / 2);
    const int full = barRun(left + 3);
    QVERIFY2(full > half / 3, qPrintable(QString::number(full)));
    // The last bar whole across its right part, where the names used to sit.
    for (const int x : {right - 2, right - 10, right - 20})
        QVERIFY2(barRun(x) >= full - 2,
                 qPrintable(QStringLiteral("the last bar at x %1: %2 of %3 pixels")
                                .arg(x).arg(barRun(x)).arg(full)));
}

void TeacherStepsTest::importDialogRemembersTheLastBank() {
    QTemporaryDir own;
    QVERIFY(own.isValid());
    const QString bank = own.filePath(QStringLiteral("unit-bank.gift"));
    QVERIFY(writeBytes(bank, "Fire is hot. {TRUE}\n"));
    {
        TeacherWindow window;
        fillAndConfirm({{QStringLiteral("sourceEdit"), bank},
                        {QStringLiteral("targetEdit"), own.filePath(QStringLiteral("unit.tst"))}},
                       QStringLiteral("importButton"));
        child<QAction>(window, "importAction")->trigger();
        QVERIFY(QFileInfo::exists(own.filePath(QStringLiteral("unit.tst"))));
    }
    // Another session of the window: the dialog opens on the same bank.
    TeacherWindow window;
    QString shown;
    QTimer::singleShot(0, [&shown] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        shown = dialog->findChild<QLineEdit*>(QStringLiteral("sourceEdit"))->text();
        dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    child<QAction>(window, "importAction")->trigger();
    QCOMPARE(QDir::fromNativeSeparators(shown), bank);
}

// A 20-question test: the answers field of Type a Row shows all 20 letters.
void TeacherStepsTest::typedRowShowsTwentyLetters() {
    QTemporaryDir own;
    QVERIFY(own.isValid());
    TestProgram test;
    test.ClearTestQuestions();
    for (int q = 1; q <= 20; ++q)
        test.TestQuestions(q).set(QStringLiteral("Question %1").arg(q), {"W", "X", "Y", "Z"}, "D", "M");
    QVERIFY(bool(WriteTestFile(own.filePath(QStringLiteral("twenty.tst")), test, 20)));
    const QString answers = own.filePath(QStringLiteral("answers.csv"));
    QVERIFY(writeBytes(answers, "student_id,name,version,answers\n1,Ann,,DDDDDDDDDDDDDDDDDDDD\n"));
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openTest(own.filePath(QStringLiteral("twenty.tst"))));
    QVERIFY(window.gradeClass(answers));
    child<QAction>(window, "typeRowAction")->trigger();
    auto* dialog = window.findChild<TypedRowDialog*>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("typedAnswersEdit"));
    QVERIFY(edit);
    const QString letters = QStringLiteral("WDCAWDCAWDCAWDCAWDCA").replace('W', 'B');
    edit->setText(letters);
    QCOMPARE(edit->text(), letters);
    // The text's width against the field's room for text (frame and margins off).
    const int room = edit->contentsRect().width() - edit->textMargins().left() -
                     edit->textMargins().right() - 8;
    QVERIFY2(edit->fontMetrics().horizontalAdvance(letters) <= room,
             qPrintable(QStringLiteral("%1 > %2").arg(edit->fontMetrics().horizontalAdvance(letters)).arg(room)));
    dialog->reject();
}

// Three GIFT questions with no blank line between them read as one question:
// the import says so, and how GIFT parts its questions.
void TeacherStepsTest::giftWithoutBlankLinesIsSaid() {
    QTemporaryDir own;
    QVERIFY(own.isValid());
    const QString bank = own.filePath(QStringLiteral("unparted.gift"));
    QVERIFY(writeBytes(bank, "Fire is hot. {TRUE}\n"
                             "Ice is hot. {FALSE}\n"
                             "2 + 2 is {=4 ~3 ~5}\n"));
    TeacherWindow window;
    QVERIFY(window.importFile(bank, ImportFormat::Gift, QString(),
                              own.filePath(QStringLiteral("unparted.tst"))));
    QStringList messages;
    auto* list = child<QListWidget>(window, "messagesList");
    for (int i = 0; i < list->count(); ++i) messages << list->item(i)->text();
    QVERIFY2(messages.join('\n').contains(QStringLiteral("GIFT ends each question with a blank line")),
             qPrintable(messages.join('\n')));
    // The same bank parted by blank lines is three questions, without the note.
    const QString parted = own.filePath(QStringLiteral("parted.gift"));
    QVERIFY(writeBytes(parted, "Fire is hot. {TRUE}\n\nIce is hot. {FALSE}\n\n2 + 2 is {=4 ~3 ~5}\n"));
    QVERIFY(window.importFile(parted, ImportFormat::Gift, QString(),
                              own.filePath(QStringLiteral("parted.tst"))));
    messages.clear();
    for (int i = 0; i < list->count(); ++i) messages << list->item(i)->text();
    QVERIFY2(!messages.join('\n').contains(QStringLiteral("blank line")), qPrintable(messages.join('\n')));
    QCOMPARE(child<QTableWidget>(window, "questionTable")->rowCount(), 3);
}

// The strong students chose C on question 5 (key B); no one chose A on the
// true/false question 2.
const QByteArray kFlaggedClass =
    "student_id,name,version,answers\n"
    "1001,Ann,,ABCDC\n1002,Bob,,ABCDC\n1003,Cleo,,ABCDC\n"
    "1004,Dev,,ABCAC\n1005,Eli,,ABBDC\n1006,Fay,,BBCAB\n"
    "1007,Gus,,CBDAB\n1008,Hana,,DBAAB\n1009,Ivan,,BBABB\n"
    "1010,Jo,,CBDAB\n";

// Advice per type, and a key the teacher decided on no longer a warning.
void TeacherStepsTest::adviceFitsTheQuestion() {
    QTemporaryDir own;
    QVERIFY(own.isValid() && sampleclass::write(own.path()));
    const QString answers = own.filePath(QStringLiteral("flagged.csv"));
    QVERIFY(writeBytes(answers, kFlaggedClass));
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openTest(own.filePath(QStringLiteral("class.tst"))));
    QVERIFY(window.gradeClass(answers));
    auto* list = child<QListWidget>(window, "questionList");
    auto entry = [list](int question) -> QListWidgetItem* {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toInt() == question) return list->item(i);
        }
        return nullptr;
    };
    // True/false: no "likelier mistake" to put in.
    QVERIFY(entry(2));
    const QString trueFalse = entry(2)->toolTip();
    QVERIFY2(trueFalse.contains(QStringLiteral("No one chose A")), qPrintable(trueFalse));
    QVERIFY2(!trueFalse.contains(QStringLiteral("likelier mistake")), qPrintable(trueFalse));
    // Four options: the advice to replace the option stands.
    QVERIFY(entry(5)->text().contains(QStringLiteral("key likely wrong")));
    QVERIFY(entry(5)->font().bold());
    QVERIFY(!entry(5)->icon().isNull());

    // The teacher accepts A beside B on question 5: still flagged by the
    // figures, but decided: said so, not bold, no warning sign.
    list->setCurrentItem(entry(5));
    child<QAction>(window, "fixKeyAction")->trigger();
    auto* dialog = window.findChild<FixKeyDialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->question(), 5);
    dialog->findChild<QCheckBox*>(QStringLiteral("acceptACheck"))->setChecked(true);
    QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("acceptRadio"))->isChecked());
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("fixKeyOk")), Qt::LeftButton);
    QTRY_VERIFY(!window.findChild<FixKeyDialog*>());
    QListWidgetItem* decided = entry(5);
    QVERIFY(decided);
    QVERIFY2(decided->text().contains(QStringLiteral("key decided")), qPrintable(decided->text()));
    QVERIFY2(!decided->text().contains(QStringLiteral("likely wrong")), qPrintable(decided->text()));
    QVERIFY(!decided->font().bold());
    QVERIFY(decided->icon().isNull());
    // A screen reader hears the same line.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    QStringList heard;
    for (int i = 0; i < face->childCount(); ++i) heard << face->child(i)->text(QAccessible::Name);
    QVERIFY2(heard.contains(decided->text()), qPrintable(heard.join('|')));
}

// A scan's answers (two versions, in the test's own order): ticking "printed
// order" is refused in a sentence of its own, and the box is left unticked,
// the class graded as before.
void TeacherStepsTest::refusedPrintedOrderLeavesTheOptions() {
    QTemporaryDir own;
    QVERIFY(own.isValid() && sampleclass::write(own.path()));
    const QString answers = own.filePath(QStringLiteral("scanned.csv"));
    QVERIFY(writeBytes(answers, "student_id,name,version,answers_in_test_order\n"
                                "1,Ann,1,ABCDB\n2,Bob,2,ABCDA\n"));
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openTest(own.filePath(QStringLiteral("class.tst"))));
    QVERIFY(window.gradeClass(answers));
    auto* versions = child<QSpinBox>(window, "gradeVersionsSpin");
    auto* printed = child<QCheckBox>(window, "printedOrderCheck");
    versions->setValue(2);  // graded again, by versions 1 and 2
    QVERIFY(printed->isEnabled());
    const QString before = child<QLabel>(window, "classSummary")->text();
    QTest::mouseClick(printed, Qt::LeftButton);
    const QString said = window.statusBar()->currentMessage();
    QVERIFY2(said.startsWith(QStringLiteral("These answers stand in the test's own order")),
             qPrintable(said));
    QVERIFY(!printed->isChecked());
    QCOMPARE(versions->value(), 2);
    QCOMPARE(QAccessible::queryAccessibleInterface(printed)->state().checked, false);
    QCOMPARE(child<QLabel>(window, "classSummary")->text(), before);
}

QTEST_MAIN(TeacherStepsTest)
#include "tst_teacher_steps.moc"
