// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>

#include "platform/FormWindow.h"
#include "results/PictureBox.h"
#include "results/frmDisplayGrade.h"
#include "taking/StudentDriver.h"

// Checks the results window from its print surface up to whole gradings. The first tests drive a
// PictureBox directly: text goes in at a print position that moves by zones and lines, and is read
// back through lines() and printed(). The others open a written test in a Session, take it with a
// string of answers, and look at the window that grading puts up. Opening has to come before
// taking, and deferred deletions must be processed before a test can tell that a window has gone.
class FrmDisplayGradeTest : public QObject {
    Q_OBJECT
  private slots:
    void pictureBoxPrintsLinesAndZones();
    void pictureBoxZoneAfterALongText();
    void pictureBoxCutsTextAtItsEdges();
    void windowLayout_data();
    void windowLayout();
    void fixedToolWindowWithoutOwner();
    void sixQuestionExample();
    void rowBreaks_data();
    void rowBreaks();
    void hundredQuestionsRunBelowTheBox();
    void scoreTable_data();
    void scoreTable();
    void secondGradingWhileTheFirstIsOpen();
    void closingTheResultsLeavesTheTestWindow();
};

namespace {

// Converts twips to pixels at 15 to the pixel, the scale the layout figures below are written in.
int px(int twipsValue) { return qRound(twipsValue / 15.0); }

// A box of the results window's size and font, shown so that it has its real
// metrics whatever the desktop's own default font is.
struct ShownBox {
    QWidget window;
    // Declared after the window because it is created as the window's child. The window also
    // deletes it, so it needs no cleanup here.
    PictureBox* box = new PictureBox(&window);
    ShownBox() {
        box->setFont(defaultFormFont());
        window.resize(400, 300);
        // 297 by 137 pixels is 4455 by 2055 twips, the size of picScore in the layout table below.
        box->setGeometry(10, 10, 297, 137);
        window.show();
    }
};

}  // namespace

void FrmDisplayGradeTest::pictureBoxPrintsLinesAndZones() {
    ShownBox shown;
    PictureBox* box = shown.box;
    const int h = box->lineHeight();
    const int zone = box->zoneWidth();
    QVERIFY(h > 0);
    // Four zones have to fit inside the border, since the answers are printed four to a row.
    QVERIFY(zone > 0 && zone * 4 <= box->contentsRect().width());
    QCOMPARE(box->printPosition(), QPoint(0, 0));

    box->printLine("first");
    QCOMPARE(box->printPosition(), QPoint(0, h));
    box->printToNextZone("a");
    QCOMPARE(box->printPosition(), QPoint(zone, h));
    box->printToNextZone("b");
    QCOMPARE(box->printPosition(), QPoint(2 * zone, h));
    box->printBreak();
    QCOMPARE(box->printPosition(), QPoint(0, 2 * h));
    // A second break with nothing printed in between leaves an empty row, seen as {} in lines()
    // and as a doubled newline in the description. It adds no entry to printed(), which therefore
    // holds four items.
    box->printBreak();
    box->printLine("last");
    QCOMPARE(box->lines(), (QList<QStringList>{{"first"}, {"a", "b"}, {}, {"last"}}));
    QCOMPARE(box->printed().size(), 4);
    QCOMPARE(box->printed()[2].at, QPoint(zone, h));
    // "last" lands on the fourth line: one line for "first", one for the row of a and b, and one
    // for the empty row.
    QCOMPARE(box->printed()[3].at, QPoint(0, 3 * h));
    QCOMPARE(box->accessibleDescription(), QStringLiteral("first\na\tb\n\nlast"));

    // Clearing has to reset the position as well as the content, or the next print would start
    // partway down the box.
    box->Cls();
    QCOMPARE(box->printPosition(), QPoint(0, 0));
    QVERIFY(box->lines().isEmpty());
    QVERIFY(box->printed().isEmpty());
    QVERIFY(box->accessibleDescription().isEmpty());
}

void FrmDisplayGradeTest::pictureBoxZoneAfterALongText() {
    ShownBox shown;
    PictureBox* box = shown.box;
    const int zone = box->zoneWidth();
    // A text longer than one zone goes on in the first zone that starts after its end.
    QString text = "W";
    while (box->fontMetrics().horizontalAdvance(text) <= zone) text += 'W';
    const int end = box->fontMetrics().horizontalAdvance(text);
    box->printToNextZone(text);
    // Whole division finds the zone the text ends in, and the next one starts the new print. With
    // a zone of 70 and a text 75 wide this is (75 / 70 + 1) * 70 = 140.
    QCOMPARE(box->printPosition().x(), (end / zone + 1) * zone);
    QVERIFY(box->printPosition().x() > end);
    QVERIFY(box->printPosition().x() >= 2 * zone);
}

void FrmDisplayGradeTest::pictureBoxCutsTextAtItsEdges() {
    ShownBox shown;
    PictureBox* box = shown.box;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    // Taken before anything is printed, as the reference for both checks: border pixels must stay
    // equal to it, and pixels just inside must differ from it somewhere.
    const QImage empty = box->grab().toImage();
    const QSize size = box->size();
    // A line far wider than the box, and more lines than it is high.
    for (int i = 0; i < 30; ++i) box->printLine(QString(200, QChar('W')));
    const QImage full = box->grab().toImage();
    QCOMPARE(box->size(), size);
    // Lines below the visible part are still recorded, so cutting affects the drawing and not the
    // content.
    QCOMPARE(box->lines().size(), 30);
    // Nothing wraps: every line is one print.
    QCOMPARE(box->lines().first(), QStringList{QString(200, 'W')});
    // The border stays as it was: the text stops inside it.
    const QRect inside = box->contentsRect();
    for (int y = 0; y < size.height(); ++y) {
        QCOMPARE(full.pixel(size.width() - 1, y), empty.pixel(size.width() - 1, y));
    }
    for (int x = 0; x < size.width(); ++x) {
        QCOMPARE(full.pixel(x, size.height() - 1), empty.pixel(x, size.height() - 1));
    }
    // And it was drawn right up to the edges of the inside.
    bool inkAtRight = false, inkAtBottom = false;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // One differing pixel in the column is enough, because letters leave gaps between their
        // strokes.
        inkAtRight |= full.pixel(inside.right(), y) != empty.pixel(inside.right(), y);
    }
    for (int x = inside.left(); x <= inside.right(); ++x) {
        inkAtBottom |= full.pixel(x, inside.bottom()) != empty.pixel(x, inside.bottom());
    }
    QVERIFY(inkAtRight);
    QVERIFY(inkAtBottom);
}

void FrmDisplayGradeTest::windowLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    // Holds twips in a QRect merely to carry four numbers; windowLayout converts each of them by
    // itself.
    QTest::addColumn<QRect>("twipsRect");
    // At 96 dots per inch 9.75 points is 13 pixels and 8.25 points is 11, so both sizes come out
    // whole.
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Frame2") << "Frame2"
                            << "QGroupBox" << QRect(120, 120, 4695, 2415) << 9.75 << true;
    QTest::newRow("picScore") << "picScore"
                              << "PictureBox" << QRect(240, 360, 4455, 2055) << 8.25 << false;
    QTest::newRow("Frame1") << "Frame1"
                            << "QGroupBox" << QRect(120, 2640, 4695, 3135) << 9.75 << true;
    QTest::newRow("picAnswers") << "picAnswers"
                                << "PictureBox" << QRect(240, 2880, 4455, 2775) << 8.25 << false;
}

void FrmDisplayGradeTest::windowLayout() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, twipsRect);
    QFETCH(double, points);
    QFETCH(bool, bold);
    // Declared before the Session, so the directory is removed only after the session that uses
    // its file has gone.
    QTemporaryDir dir;
    Session s;
    s.open(writeKeyTest(dir, "one.tst", "A"));
    s.take("A");
    frmDisplayGrade* w = s.forms.results();
    QVERIFY(w);
    QWidget* control = w->findChild<QWidget*>(name);
    QVERIFY(control);
    QVERIFY(control->inherits(kind.toLatin1()));
    // Children of the window itself, not of the frames.
    QCOMPARE(control->parentWidget(), w->client());
    QCOMPARE(control->geometry(), QRect(px(twipsRect.x()), px(twipsRect.y()), px(twipsRect.width()),
                                        px(twipsRect.height())));
    // This is the family asked for. The one actually drawn depends on the fonts installed, so it
    // is checked separately below against a short list of substitutes.
    QCOMPARE(control->font().families().value(0), QStringLiteral("MS Sans Serif"));
    QCOMPARE(control->font().pixelSize(), qRound(points * 96 / 72));
    QCOMPARE(control->font().bold(), bold);
    const QString drawn = QFontInfo(control->font()).family();
    QVERIFY2(QStringList({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}).contains(drawn),
             qPrintable(drawn));
    if (auto* box = qobject_cast<PictureBox*>(control)) {
        // In front of its frame.
        QCOMPARE(w->client()->childAt(box->geometry().center()), box);
        QVERIFY(box->zoneWidth() * 4 <= box->contentsRect().width());
        QVERIFY(box->contentsRect().width() < box->width());
    }
}

// The window has to stand on its own, without a parent and not modal, so that the test window can
// still be used, or go away, while the results are open.
void FrmDisplayGradeTest::fixedToolWindowWithoutOwner() {
    QTemporaryDir dir;
    Session s;
    s.open(writeKeyTest(dir, "one.tst", "A"));
    s.take("A");
    frmDisplayGrade* w = s.forms.results();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->objectName(), QStringLiteral("frmDisplayGrade"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Results"));
    QCOMPARE(w->client()->size(), QSize(333, 399));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(w->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w->parentWidget());
    QVERIFY(!w->isModal());
    QVERIFY(!w->menuBar());
    QCOMPARE(w->Frame2->title(), QStringLiteral("Score"));
    QCOMPARE(w->Frame1->title(), QStringLiteral("Answers"));
    QCOMPARE(w->picScore->accessibleName(), QStringLiteral("Score"));
    QCOMPARE(w->picAnswers->accessibleName(), QStringLiteral("Answers"));
}

void FrmDisplayGradeTest::sixQuestionExample() {
    QTemporaryDir dir;
    Session s;
    s.open(writeKeyTest(dir, "six.tst", "ACCDBB"));
    // Against the key ACCDBB the answers differ at questions 2 and 5, so 4 of 6 are right, and
    // 66.7 percent is shown as 67.
    s.take("ABCDAB");
    frmDisplayGrade* w = s.forms.results();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->picScore->lines(),
             (QList<QStringList>{
                 {"Out of 6 questions"}, {"you answered 4 correctly."}, {"Your score is 67."}}));
    // A wrong answer is set between two X marks and shows the letter the student gave, not the
    // right one: question 2 reads X2 - BX although the key says C.
    QCOMPARE(w->picAnswers->lines(),
             (QList<QStringList>{{"1 - A", "X2 - BX", "3 - C", "4 - D"}, {"X5 - AX", "6 - B"}}));
    // One entry to a print zone, rows one line apart.
    const int zone = w->picAnswers->zoneWidth();
    const int h = w->picAnswers->lineHeight();
    const QList<PictureBox::Printed> printed = w->picAnswers->printed();
    QCOMPARE(printed.size(), 6);
    // With k counted from 0, the remainder by 4 gives the zone and the quotient gives the row, so
    // k = 5 (question 6) stands in zone 1 of row 1.
    for (int k = 0; k < 6; ++k) QCOMPARE(printed[k].at, QPoint((k % 4) * zone, (k / 4) * h));
    // Entry 6 was followed by a move to the next zone, and no line break.
    QCOMPARE(w->picAnswers->printPosition(), QPoint(2 * zone, h));
    // Every entry fits its zone, so the fourth ends inside the box.
    for (const PictureBox::Printed& p : printed) {
        // An entry as wide as its zone would push the next one a zone further and break the
        // columns.
        QVERIFY(w->picAnswers->fontMetrics().horizontalAdvance(p.text) < zone);
    }
    QCOMPARE(w->picScore->accessibleDescription(),
             QStringLiteral("Out of 6 questions\nyou answered 4 correctly.\nYour score is 67."));
    QCOMPARE(w->picAnswers->accessibleDescription(),
             QStringLiteral("1 - A\tX2 - BX\t3 - C\t4 - D\nX5 - AX\t6 - B"));
}

void FrmDisplayGradeTest::rowBreaks_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("rowSizes");
    // True when the print position is back at the left edge after the last entry, which happens
    // only when that entry filled its row of four.
    QTest::addColumn<bool>("brokenAfterLast");
    QTest::newRow("3") << 3 << QList<int>{3} << false;
    QTest::newRow("4") << 4 << QList<int>{4} << true;
    QTest::newRow("5") << 5 << QList<int>{4, 1} << false;
}

void FrmDisplayGradeTest::rowBreaks() {
    QFETCH(int, total);
    QFETCH(QList<int>, rowSizes);
    QFETCH(bool, brokenAfterLast);
    QTemporaryDir dir;
    Session s;
    s.open(writeKeyTest(dir, "t.tst", QString(total, 'D')));
    // The answers equal the key, so no entry may carry an X and the score must be 100.
    s.take(QString(total, 'D'));
    PictureBox* box = s.forms.results()->picAnswers;
    QList<int> sizes;
    for (const QStringList& row : box->lines()) {
        sizes << int(row.size());
        for (const QString& entry : row) QVERIFY(!entry.contains('X'));
    }
    QCOMPARE(sizes, rowSizes);
    QCOMPARE(box->printPosition().x() == 0, brokenAfterLast);
    // With 4 questions the one full row has been broken, so y is one line down. With 5 the second
    // row is still open, and y is again one line down, (2 - 1) * h.
    QCOMPARE(box->printPosition().y(),
             (rowSizes.size() - (brokenAfterLast ? 0 : 1)) * box->lineHeight());
    QCOMPARE(s.forms.results()->picScore->lines().last(), QStringList{"Your score is 100."});
}

void FrmDisplayGradeTest::hundredQuestionsRunBelowTheBox() {
    QTemporaryDir dir;
    Session s;
    s.open(writeKeyTest(dir, "hundred.tst", QString(100, 'A')));
    // All answers are wrong, which gives the longest entries, with an X at both ends, and a
    // correct count of 0.
    s.take(QString(100, 'B'));
    PictureBox* box = s.forms.results()->picAnswers;
    const QList<QStringList> rows = box->lines();
    QCOMPARE(rows.size(), 25);
    for (const QStringList& row : rows) QCOMPARE(row.size(), 4);
    QCOMPARE(rows.last().last(), QStringLiteral("X100 - BX"));
    // The box does not grow with its content: it keeps its 297 by 185 pixels although 25 rows were
    // printed.
    QCOMPARE(box->size(), QSize(px(4455), px(2775)));
    // The later rows lie below the inside of the box, where they are cut off.
    QVERIFY(box->printed().last().at.y() > box->contentsRect().height());
    QVERIFY(box->fontMetrics().horizontalAdvance("X100 - BX") < box->zoneWidth());
    QCOMPARE(s.forms.results()->picScore->lines()[1], QStringList{"you answered 0 correctly."});
}

void FrmDisplayGradeTest::scoreTable_data() {
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("percent");
    // Exact halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives
    // 38. 23 of 40 is 57.5 on paper, but 0.575 has no exact double and times 100 comes to just
    // under 57.5, so 57 is expected and not 58.
    const int table[][3] = {{0, 5, 0},  {5, 5, 100}, {1, 3, 33},   {2, 3, 67},  {4, 6, 67},
                            {1, 6, 17}, {1, 7, 14},  {1, 8, 12},   {3, 8, 38},  {5, 8, 62},
                            {7, 8, 88}, {1, 40, 2},  {11, 40, 28}, {23, 40, 57}};
    for (const auto& row : table) {
        QTest::addRow("%d of %d", row[0], row[1]) << row[0] << row[1] << row[2];
    }
}

void FrmDisplayGradeTest::scoreTable() {
    QFETCH(int, correct);
    QFETCH(int, total);
    QFETCH(int, percent);
    QTemporaryDir dir;
    Session s;
    s.open(writeKeyTest(dir, "t.tst", QString(total, 'C')));
    // The right answers come first and the rest are A against a key of C. For 2 of 3 the string is
    // CCA.
    s.take(QString(correct, 'C') + QString(total - correct, 'A'));
    // The casts give both sides of the comparison the same type, which QCOMPARE requires.
    QCOMPARE(int(s.data.ScorePercent), percent);
    QCOMPARE(int(s.data.CorrectCount), correct);
    QCOMPARE(int(s.data.QuestionTotal), total);
    QCOMPARE(s.forms.results()->picScore->lines(),
             (QList<QStringList>{{QStringLiteral("Out of %1 questions").arg(total)},
                                 {QStringLiteral("you answered %1 correctly.").arg(correct)},
                                 {QStringLiteral("Your score is %1.").arg(percent)}}));
}

void FrmDisplayGradeTest::secondGradingWhileTheFirstIsOpen() {
    QTemporaryDir dir;
    Session s;
    s.open(writeKeyTest(dir, "six.tst", "ACCDBB"));
    s.take("ABCDAB");
    // A guarded pointer, as the second grading may delete this window.
    QPointer<frmDisplayGrade> first = s.forms.results();
    QVERIFY(first && first->isVisible());

    s.open(writeKeyTest(dir, "three.tst", "DDD"));
    s.take("DAD");
    // Lets deferred deletions take place, so that the search below sees the windows that really
    // remain.
    Session::processDeletes();
    frmDisplayGrade* second = s.forms.results();
    QVERIFY(second && second->isVisible());
    QList<frmDisplayGrade*> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // topLevelWidgets also returns hidden windows, so only visible results windows are
        // counted.
        if (auto* r = qobject_cast<frmDisplayGrade*>(top); r && r->isVisible()) shown << r;
    }
    QCOMPARE(shown, QList<frmDisplayGrade*>{second});
    QCOMPARE(second->picScore->lines(),
             (QList<QStringList>{
                 {"Out of 3 questions"}, {"you answered 2 correctly."}, {"Your score is 67."}}));
    QCOMPARE(second->picAnswers->lines(), (QList<QStringList>{{"1 - D", "X2 - AX", "3 - D"}}));
    // The second result starts at the top left and does not continue below the first one's rows.
    QCOMPARE(second->picAnswers->printed().first().at, QPoint(0, 0));
    QCOMPARE(s.platform.endCount, 0);
    QVERIFY(s.w()->isVisible());
}

void FrmDisplayGradeTest::closingTheResultsLeavesTheTestWindow() {
    QTemporaryDir dir;
    Session s;
    s.open(writeKeyTest(dir, "one.tst", "A"));
    s.take("A");
    QPointer<frmDisplayGrade> results = s.forms.results();
    QVERIFY(results->close());
    // Closing only schedules the deletion. Until it is processed, the guarded pointer would still
    // be set and the next check would fail.
    Session::processDeletes();
    QVERIFY(results.isNull());
    // The session must forget the window as well, or it would hand out a pointer to a deleted one.
    QVERIFY(!s.forms.results());
    QCOMPARE(s.platform.endCount, 0);
    QCOMPARE(stateOf(s.w()), State::Finished);
    // And the results window stays when "Edit a Test" takes the test window away.
    s.open(writeKeyTest(dir, "one-more.tst", "B"));
    s.take("B");
    results = s.forms.results();
    // The edit action takes the test window away, and the results window must survive that because
    // it is not its child.
    s.w()->edit->trigger();
    Session::processDeletes();
    QVERIFY(!results.isNull() && results->isVisible());
}

QTEST_MAIN(FrmDisplayGradeTest)
#include "tst_frmdisplaygrade.moc"
