// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QPushButton>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "platform/FormWindow.h"
#include "platform/QtPlatform.h"
#include "platform/ScriptedPlatform.h"
#include "support/PlainText.h"

// Checks the layer between the program and the desktop in both its forms. ScriptedPlatform answers
// dialogs and message boxes from a queue filled beforehand and records each request, so those
// tests queue first, call, and then look at the record. QtPlatform opens real modal boxes that
// block the caller, so those tests start a timer first, which finds the box, notes what it shows
// and closes it. The rest covers filter conversion and the sizing of forms in twips.
class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void commonDialogPassesItsSettingsAndReadsTheName();
    void cancelledDialogLeavesFileName();
    void scriptedMessagesAreRecordedAndAnswered();
    void qtNameFilter_data();
    void qtNameFilter();
    void formWindowHasClientAreaInTwips();
    void messageBoxShowsAPathAsItIs();
    void retryCancelBox_data();
    void retryCancelBox();
};

// Follows one request the whole way: the fields set on the dialog must arrive in the recorded
// FileDialogRequest, and the queued path must come back in FileName.
void PlatformTest::commonDialogPassesItsSettingsAndReadsTheName() {
    ScriptedPlatform platform;
    CommonDialog dlgFile(platform);
    dlgFile.CancelError = true;
    dlgFile.Flags = 2;
    dlgFile.Filter = "Test Files| *.tst";
    dlgFile.DialogTitle = "Choose Test To Take";
    platform.queueFile("/tmp/x.tst");
    QVERIFY(dlgFile.ShowOpen());
    QCOMPARE(dlgFile.FileName, QStringLiteral("/tmp/x.tst"));
    QCOMPARE(platform.dialogs.size(), 1);
    const FileDialogRequest& shown = platform.dialogs.first();
    QCOMPARE(shown.mode, FileDialogMode::Open);
    QVERIFY(shown.cancelError);
    QCOMPARE(shown.flags, 2);
    QCOMPARE(shown.filter, QStringLiteral("Test Files| *.tst"));
    QCOMPARE(shown.dialogTitle, QStringLiteral("Choose Test To Take"));
    // The request holds the file name as it was before the answer, which was empty here, although
    // FileName now has the chosen path.
    QVERIFY(shown.fileName.isEmpty());
    QCOMPARE(platform.unanswered, 0);
}

void PlatformTest::cancelledDialogLeavesFileName() {
    ScriptedPlatform platform;
    CommonDialog dlgFile(platform);
    dlgFile.FileName = "/tmp/before.tst";
    // A queued cancel is an expected answer, unlike an empty queue, which also cancels but is
    // counted as unanswered.
    platform.queueCancel();
    QVERIFY(!dlgFile.ShowSave());
    QCOMPARE(dlgFile.FileName, QStringLiteral("/tmp/before.tst"));
    QCOMPARE(platform.dialogs.first().mode, FileDialogMode::Save);
    QCOMPARE(platform.dialogs.first().fileName, QStringLiteral("/tmp/before.tst"));
    // Nothing queued: the dialog counts as cancelled and the test can see it was unexpected.
    QVERIFY(!dlgFile.ShowOpen());
    QCOMPARE(platform.unanswered, 1);
}

void PlatformTest::scriptedMessagesAreRecordedAndAnswered() {
    ScriptedPlatform platform;
    platform.queueAnswer(MessageAnswer::No);
    // A box with only an OK button answers itself and leaves the queue alone, so the queued No is
    // still there for t2. By t3 the queue is empty, which gives Cancel and counts one unanswered
    // box.
    QCOMPARE(platform.messageBox("t1", "Warning!", MessageButtons::OK), MessageAnswer::OK);
    QCOMPARE(platform.messageBox("t2", "Warning!", MessageButtons::YesNoCancel), MessageAnswer::No);
    QCOMPARE(platform.messageBox("t3", "Warning!", MessageButtons::YesNoCancel), MessageAnswer::Cancel);
    QCOMPARE(platform.unanswered, 1);
    QCOMPARE(platform.messages.size(), 3);
    QCOMPARE(platform.messages[1].text, QStringLiteral("t2"));
    QCOMPARE(platform.messages[1].buttons, MessageButtons::YesNoCancel);
    // The scripted version only counts the call and returns, so a test can check that the program
    // would have ended.
    platform.endProgram();
    QCOMPARE(platform.endCount, 1);
}

void PlatformTest::qtNameFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    QTest::newRow("blank before pattern") << "Test Files| *.tst" << "Test Files (*.tst)";
    QTest::newRow("no blank") << "Test Files|*.tst" << "Test Files (*.tst)";
    // The parts come in pairs of name and pattern. Each pair becomes "name (pattern)", and pairs
    // are joined with the ;; that Qt expects between filters.
    QTest::newRow("two entries") << "Tests|*.tst|All|*.*" << "Tests (*.tst);;All (*.*)";
}

void PlatformTest::qtNameFilter() {
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(toQtNameFilter(filter), qt);
}

void PlatformTest::formWindowHasClientAreaInTwips() {
    // Sizes are in twips at 15 to the pixel, so 10350 by 7920 is 690 by 528 pixels.
    FormWindow window("Test", 10350, 7920, FormBorder::FixedSingle, true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.client()->size(), QSize(690, 528));
    QCOMPARE(window.windowTitle(), QStringLiteral("Test"));
    QVERIFY(window.menuBar());
    // The menu bar sits above the client area and takes nothing from it, so controls keep their
    // coordinates whether or not a form has a menu.
    QCOMPARE(window.client()->y(), window.menuBar()->height());
    QCOMPARE(window.minimumSize(), window.maximumSize());
    // Declared after the window, so it is destroyed first and leaves its parent before the window
    // deletes its remaining children.
    QWidget label(window.client());
    // Negative positions convert like the others: -120 twips is -8 pixels, and the width of 1935
    // is 129.
    placeTwips(&label, -120, 120, 1935, 255);
    QCOMPARE(label.geometry(), QRect(-8, 8, 129, 17));
}

// The box names files, and a name such as "x<b>y.tst" is no markup.
void PlatformTest::messageBoxShowsAPathAsItIs() {
    const QString text = QStringLiteral("The test could not be saved to /tmp/x<b>y.tst.");
    QString seen;
    // Starts out false, and the text empty, so the test fails if the label is not found.
    bool plain = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer may fire before the box is up; it then simply tries again 10 ms later.
        if (!box) return;
        poll.stop();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen = label->text();
            plain = drawsAsPlainText(label);
        }
        // The box must be closed whatever was found, or messageBox would not return. For that
        // reason the values are only noted here and compared after the call.
        box->button(QMessageBox::Ok)->click();
    });
    // Has to start before messageBox, which does not return until the box is closed. The timer
    // fires from the box's own event loop.
    poll.start();
    QtPlatform platform;
    QCOMPARE(platform.messageBox(text, QStringLiteral("Warning!"), MessageButtons::OK),
             MessageAnswer::OK);
    QCOMPARE(seen, text);
    QVERIFY(plain);
}

void PlatformTest::retryCancelBox_data() {
    QTest::addColumn<int>("press");  // a QMessageBox::StandardButton, or 0 for Escape
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("Retry") << int(QMessageBox::Retry) << MessageAnswer::Retry;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << MessageAnswer::Cancel;
    // Zero is the value of NoButton, so it cannot be confused with a real button.
    QTest::newRow("Escape") << 0 << MessageAnswer::Cancel;
}

// A box that offers to try again: Retry and Cancel only, Retry the default.
void PlatformTest::retryCancelBox() {
    QFETCH(int, press);
    QFETCH(MessageAnswer, answer);
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton fallback = QMessageBox::NoButton;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        buttons = box->standardButtons();
        // Read while the box is open, since its buttons cannot be asked for once messageBox has
        // returned.
        fallback = box->standardButton(box->defaultButton());
        if (press == 0) QTest::keyClick(box, Qt::Key_Escape);
        else box->button(QMessageBox::StandardButton(press))->click();
    });
    poll.start();
    QtPlatform platform;
    QCOMPARE(platform.messageBox(QStringLiteral("Try again now?"), QStringLiteral("Warning!"),
                                 MessageButtons::RetryCancel),
             answer);
    // An exact match, so any further button would fail the test.
    QCOMPARE(buttons, QMessageBox::Retry | QMessageBox::Cancel);
    QCOMPARE(fallback, QMessageBox::Retry);
}

QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
