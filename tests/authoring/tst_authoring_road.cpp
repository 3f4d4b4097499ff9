// SPDX-License-Identifier: GPL-3.0-or-later
// The whole road of a test in one process: composed and saved in the authoring
// window, opened and taken in the test-taking window, graded, and back.

#include <QGroupBox>
#include <QPointer>

#include "authoring_stand.h"
#include "results/frmDisplayGrade.h"
#include "taking/frmStudent.h"

namespace {

QByteArray fixture(const char* name) {
    return readAll(QStringLiteral(AUTHORING_FIXTURES "/") + QString::fromLatin1(name));
}

template <typename T>
T* control(QWidget* window, const char* name) {
    return window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

}  // namespace

class AuthoringRoadTest : public QObject {
    Q_OBJECT
  private slots:
    void composeSaveTakeAndReturn();
};

void AuthoringRoadTest::composeSaveTakeAndReturn() {
    Stand s;
    const QString path = s.path("road.tst");

    // Compose three questions; the first one names the test.
    s.platform.queueFile(path);
    add(s.w, "What is 2 + 2?", 'M', 2, {"3", "4", "5", "22"});
    add(s.w, "The sun is a star.", 'T', 1);
    add(s.w, "Which word means \"big\"?\nPick one.", 'M', 3, {"tiny", "thin", "huge", "pale"});
    QCOMPARE(s.w->lisTestQuests->count(), 3);
    click(s.w->cmdSaveTest);
    QVERIFY(s.platform.messages.isEmpty());
    QCOMPARE(readAll(path), fixture("road.tst"));
    QCOMPARE(readAll(s.path("road.lyt")), fixture("road.lyt"));

    // Take a Test: the other window opens, this one goes.
    QPointer<QWidget> authoring = s.w;
    QVERIFY(choose(s.w, "take"));
    QTRY_VERIFY(authoring.isNull());
    QPointer<QWidget> student = s.forms.student();
    QVERIFY(student && student->isVisible());

    s.platform.queueFile(path);
    QVERIFY(choose(student, "mnuOpen"));
    QCOMPARE(s.platform.dialogs.last().mode, FileDialogMode::Open);
    auto* begin = control<QPushButton>(student, "Command1");
    auto* next = control<QPushButton>(student, "cmdNextQuestion");
    auto* finished = control<QPushButton>(student, "cmdFinished");
    auto* answers = control<QGroupBox>(student, "frmAnswers");
    QVERIFY(begin && next && finished && answers);
    click(begin);
    // Right, wrong (B for a true statement), right.
    const char* chosen[] = {"opt2", "opt2", "opt3"};
    for (int q = 0; q < 3; ++q) {
        auto* option = control<QRadioButton>(answers, chosen[q]);
        QVERIFY(option && option->isEnabled());
        // On its mark: the button is wider than its caption.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        QVERIFY(option->isChecked());
        click(q < 2 ? next : finished);
    }
    QVERIFY(s.platform.messages.isEmpty());
    QCOMPARE(s.data.QuestionTotal, qint16(3));
    QCOMPARE(s.data.CorrectCount, qint16(2));
    QCOMPARE(s.data.ScorePercent, qint16(67));
    QPointer<QWidget> results = s.forms.results();
    QVERIFY(results && results->isVisible());

    // Edit a Test: back to a fresh authoring window; the results stay open.
    QVERIFY(choose(student, "edit"));
    QTRY_VERIFY(student.isNull());
    frmInstructor* w = s.forms.instructor();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->lisTestQuests->count(), 0);
    QVERIFY(results && results->isVisible());

    // The saved test opens as it was written, and an unchanged save writes nothing.
    s.platform.queueFile(path);
    QVERIFY(choose(w, "mnuOpen"));
    QCOMPARE(w->lisTestQuests->count(), 3);
    QCOMPARE(w->lisTestQuests->item(2)->text(),
             QStringLiteral("Which word means \u201Dbig\u201D? Pick one.").leftJustified(249));
    selectEntry(w, 2);
    click(w->cmdReviewQuestion);
    QCOMPARE(w->txtQuestTemplate->toPlainText(),
             QStringLiteral("Which word means \u201Dbig\u201D?\nPick one.").leftJustified(249));
    QVERIFY(w->opt3Template->isChecked());
    QVERIFY(QFile::remove(path));
    click(w->cmdSaveTest);
    QVERIFY(!QFile::exists(path));
    QVERIFY(s.platform.queuesEmpty());
    QVERIFY(!s.forms.ended());
}

QTEST_MAIN(AuthoringRoadTest)
#include "tst_authoring_road.moc"
