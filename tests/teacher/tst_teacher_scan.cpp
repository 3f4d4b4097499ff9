// SPDX-License-Identifier: GPL-3.0-or-later
// Scanning in the teacher's window, offscreen: our own answer sheets, marked by
// the proof generator of the paper tests, scanned from a folder through the
// window's step; the review lists exactly the questions the reader flagged, the
// letters are clicked by the buttons' names, and the answers CSV saved and the
// grades shown carry the teacher's choices in the test's own order.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "paper/AnswerSheet.h"
#include "paper/AnswersCsv.h"
#include "paper/SheetMarker.h"
#include "paper/Versions.h"
#include "support/FileBytes.h"
#include "teacher/ScanDialog.h"
#include "teacher/ScanReview.h"
#include "teacher/TeacherWindow.h"
#include "testfile/TestFile.h"

using proof::Answering;

namespace {

// A gradebook cell as the table shows it.
QString cellText(const QAbstractItemModel* table, int row, int column) {
    return table->index(row, column).data().toString();
}

constexpr int kCount = 12;
constexpr int kDpi = 150;

// Four options, three options, and true/false, with keys all over.
TestProgram quiz() {
    TestProgram test;
    test.ClearTestQuestions();
    for (int i = 1; i <= kCount; ++i) {
        const QString q = QStringLiteral("Question %1").arg(i);
        if (i % 4 == 0) {
            test.TestQuestions(i).set(q, {"True", "False"}, i % 8 == 0 ? "A" : "B", "T");
        } else if (i % 5 == 0) {
            test.TestQuestions(i).set(q, {"one", "two", "three"}, "C", "M");
        } else {
            test.TestQuestions(i).set(q, {"a", "b", "c", "d"}, QString(QChar(u'A' + i % 4)), "M");
        }
    }
    return test;
}

QStringList texts(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

// What a doubtful question on the flagged sheet holds and what the teacher clicks.
struct Doubt {
    Answering how;
    int pick;  // the option marked (1..4)
    int other;
    const char* button;  // object name of the button the teacher clicks
    QChar decided;       // what that puts in, printed order
};

// A pile of marked sheets as a scanner's folder of PNG pages.
struct Pile {
    TestProgram test = quiz();
    QString testPath;
    QString folder;
    Version v1, v2;
    QString printed1001;          // as it must read: no doubt on it
    QString printed1002;          // as it must read: '*' where doubtful
    QString decided1002;          // with the teacher's clicks put in
    std::map<int, Doubt> doubts;  // printed position on 1002's sheet -> the doubt

    QImage sheet(const Version& version, const QString& fingerprint) const {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QFile file(pdf);
        const QByteArray bytes = answerSheetsPdf(test, {version}, QStringLiteral("Quiz"),
                                                 fingerprint, {}, QPageSize::A4);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        file.close();
        QString error;
        return loadScanPage({pdf, 1}, kDpi, &error).convertToFormat(QImage::Format_RGB32);
    }

    // Every question filled cleanly but those in doubts; returns the reading.
    QString mark(QImage& page, const Version& version, const QString& id,
                 const std::map<int, Doubt>& marks) const {
        const proof::PageFrame frame(QPageSize::A4, kDpi);
        QString read;
        for (int p = 1; p <= kCount; ++p) {
            const QList<int> offered = proof::offeredOptions(test, version, p);
            const auto doubt = marks.find(p);
            read +=
                doubt == marks.end()
                    ? proof::markQuestion(page, frame, p, offered.at(p % offered.size()), 0,
                                          offered.first(), Answering::Filled)
                    : proof::markQuestion(page, frame, p, doubt->second.pick, doubt->second.other,
                                          offered.first(), doubt->second.how);
        }
        proof::markId(page, frame, id);
        return read;
    }

    bool make(const QString& root) {
        testPath = QDir(root).filePath(QStringLiteral("quiz.tst"));
        if (!WriteTestFile(testPath, test, kCount)) return false;
        const QString fingerprint = testFingerprint(testFileBytes(test, kCount));
        v1 = Version::scrambled(test, kCount, defaultSeed(fingerprint), 1);
        v2 = Version::scrambled(test, kCount, defaultSeed(fingerprint), 2);

        // On 1002's sheet: a half fill on a four-option question (the teacher
        // reads B), two filled on a true/false one (left undecided), a half
        // fill in C of a three-option one (C), D filled beside A rubbed out on
        // another four-option one (the teacher calls it blank).
        int fours = 0;
        for (int p = 1; p <= kCount; ++p) {
            const int offered = int(proof::offeredOptions(test, v2, p).size());
            if (offered == 4 && fours == 0) {
                doubts[p] = {Answering::Half, 2, 0, "reviewOptionB", QLatin1Char('B')};
                ++fours;
            } else if (offered == 4 && fours == 1) {
                doubts[p] = {Answering::FilledOverErasure, 4, 1, "reviewBlankButton",
                             QLatin1Char('-')};
                ++fours;
            } else if (offered == 2 && !doubts.count(-2)) {
                doubts[p] = {Answering::TwoFilled, 1, 2, "reviewLeaveButton", QLatin1Char('*')};
                doubts[-2] = {};  // one is enough
            } else if (offered == 3 && !doubts.count(-3)) {
                doubts[p] = {Answering::Half, 3, 0, "reviewOptionC", QLatin1Char('C')};
                doubts[-3] = {};
            }
        }
        doubts.erase(-2);
        doubts.erase(-3);
        if (doubts.size() != 4) return false;

        folder = QDir(root).filePath(QStringLiteral("scans"));
        if (!QDir(root).mkpath(QStringLiteral("scans"))) return false;
        QImage page = sheet(v1, fingerprint);
        printed1001 = mark(page, v1, QStringLiteral("1001"), {});
        if (!page.save(QDir(folder).filePath(QStringLiteral("1.png")))) return false;
        page = sheet(v2, fingerprint);
        printed1002 = mark(page, v2, QStringLiteral("1002"), doubts);
        if (!page.save(QDir(folder).filePath(QStringLiteral("2.png")))) return false;
        decided1002 = printed1002;
        for (const auto& [position, doubt] : doubts) decided1002[position - 1] = doubt.decided;
        // Not ours: another test's sheet, and 1001 a second time.
        page = sheet(v1, QStringLiteral("0badcafe"));
        mark(page, v1, QStringLiteral("1003"), {});
        if (!page.save(QDir(folder).filePath(QStringLiteral("3.png")))) return false;
        page = sheet(v2, fingerprint);
        mark(page, v2, QStringLiteral("1001"), {});
        return page.save(QDir(folder).filePath(QStringLiteral("4.png")));
    }

    QString page(int n) const { return QDir(folder).filePath(QStringLiteral("%1.png").arg(n)); }

    // Number right on the test's key, counted here apart from the grader.
    int right(const QString& answers) const {
        int n = 0;
        for (int r = 1; r <= kCount; ++r)
            n += answers.at(r - 1) == test.TestQuestions(r).answer.text().trimmed().at(0);
        return n;
    }
};

QList<AnswerRow> readRows(const QString& path) {
    QList<AnswerRow> rows;
    int line = 0;
    QString error;
    if (!readAnswersCsv(readAll(path), &rows, &line, &error)) qWarning("%s", qPrintable(error));
    return rows;
}

}  // namespace

class TeacherScanTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void scanActionNeedsATest();
    void reviewsFlaggedQuestionsThenSavesAndGrades();
    void closingTheReviewKeepsTheRestUndecided();
    void cleanScanIsSavedAndGradedAtOnce();
    void sheetWithoutAStudentGetsItsIdInTheReview();
    void nothingGradableWritesNothing();
    void cancelWritesNothing();
    void answersMustNotReplaceWhatIsRead_data();
    void answersMustNotReplaceWhatIsRead();
    void inputsDialogTakesDroppedScansOnly();
    void scansDroppedOnTheWindowOpenTheScan();

  private:
    template <typename T>
    T* child(QObject* parent, const char* name) {
        T* found = parent->findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no control named %s", name);
        return found;
    }
    static void everyControlNamed(QWidget* root);
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    Pile pile_;
};

void TeacherScanTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setOrganizationName(QStringLiteral("Brevox Test"));
    QApplication::setApplicationName(QStringLiteral("teacher scan test"));
    QVERIFY(pile_.make(dir_.path()));
}

void TeacherScanTest::init() {
    QSettings().clear();
    QFile::remove(path("answers.csv"));
}

void TeacherScanTest::everyControlNamed(QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w) &&
            !qobject_cast<QListWidget*>(w) && !qobject_cast<QLineEdit*>(w))
            continue;
        const QString what =
            QStringLiteral("%1 \"%2\"").arg(w->metaObject()->className(), w->objectName());
        QVERIFY2(!w->objectName().isEmpty(), qPrintable(what));
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(what));
    }
}

void TeacherScanTest::scanActionNeedsATest() {
    TeacherWindow window;
    auto* scan = child<QAction>(&window, "scanAction");
    QVERIFY(!scan->isEnabled());
    QVERIFY(!window.scanSheets({pile_.folder}, path("answers.csv")));
    QVERIFY(window.openTest(pile_.testPath));
    QVERIFY(scan->isEnabled());
    QCOMPARE(scan->text(), QStringLiteral("S&can Answer Sheets..."));
}

void TeacherScanTest::reviewsFlaggedQuestionsThenSavesAndGrades() {
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openTest(pile_.testPath));
    QList<int> progress;
    connect(&window, &TeacherWindow::scanPageRead, this,
            [&](int done, int total) { progress << done * 10 + total; });
    QVERIFY(window.scanSheets({pile_.folder}, path("answers.csv"), path("review.pdf")));
    QCOMPARE(progress, (QList<int>{14, 24, 34, 44}));
    // The review PDF: a page for every sheet found, the other test's left out.
    QList<ScanPage> reviewPages;
    QString error;
    QVERIFY2(listScanPages({path("review.pdf")}, &reviewPages, &error), qPrintable(error));
    QCOMPARE(reviewPages.size(), 3);
    QVERIFY(!QFile::exists(path("answers.csv")));  // not before the review ends

    ScanReviewDialog* review = window.scanReview();
    QVERIFY(review);
    QVERIFY(review->isVisible());
    QCOMPARE(child<QLabel>(review, "reviewHeading")->text(),
             QStringLiteral("2 sheets read from 4 pages. 4 questions to decide: click the "
                            "letter the student meant."));
    // Exactly the questions the reader flagged, in the order of the sheet.
    QStringList flagged;
    for (const auto& [position, doubt] : pile_.doubts) {
        QString number = QString::number(position);
        if (pile_.v2.recordAt(position) != position)
            number += QStringLiteral(" (test's %1)").arg(pile_.v2.recordAt(position));
        flagged << QStringLiteral("2.png, student 1002, question %1: to decide").arg(number);
    }
    auto* list = child<QListWidget>(review, "reviewList");
    QCOMPARE(texts(list), flagged);
    const QStringList notGraded = texts(child<QListWidget>(review, "notGradedList"));
    QCOMPARE(notGraded.size(), 2);
    QVERIFY2(
        notGraded.at(0).startsWith(pile_.page(3) + QStringLiteral(": a sheet of another test")),
        qPrintable(notGraded.at(0)));
    QCOMPARE(
        notGraded.at(1),
        QStringLiteral("%1: student 1001 again (first on %2)").arg(pile_.page(4), pile_.page(1)));
    everyControlNamed(review);

    // Pictures to look at: BREVOX_SHOT_DIR=/tmp/shots
    if (qEnvironmentVariableIsSet("BREVOX_SHOT_DIR"))
        review->grab().save(
            QDir(qEnvironmentVariable("BREVOX_SHOT_DIR")).filePath("scan-review.png"));

    int index = 0;
    for (const auto& [position, doubt] : pile_.doubts) {
        QCOMPARE(review->current(), index);
        QVERIFY(child<QLabel>(review, "reviewSheetLabel")
                    ->text()
                    .contains(QStringLiteral("student 1002, version 2")));
        QVERIFY2(child<QLabel>(review, "reviewQuestionLabel")
                     ->text()
                     .contains(QStringLiteral("question %1 on the sheet").arg(position)),
                 qPrintable(child<QLabel>(review, "reviewQuestionLabel")->text()));
        // The buttons offered are the bubbles the sheet has.
        const QList<int> offered = proof::offeredOptions(pile_.test, pile_.v2, position);
        for (int option = 1; option <= 4; ++option) {
            const QString name = QStringLiteral("reviewOption") + QChar(u'A' + option - 1);
            QCOMPARE(child<QPushButton>(review, qPrintable(name))->isVisibleTo(review),
                     offered.contains(option));
        }
        // The row shown is the scanned row, zoomed: its bubbles' outlines and the marks are dark.
        const QImage row = child<QLabel>(review, "reviewRowImage")->pixmap().toImage();
        QCOMPARE(row.size(), questionRowRect(position).size() * 4);
        int darkest = 255, lightest = 0;
        for (int y = 0; y < row.height(); ++y) {
            for (int x = 0; x < row.width(); ++x) {
                darkest = qMin(darkest, qGray(row.pixel(x, y)));
                lightest = qMax(lightest, qGray(row.pixel(x, y)));
            }
        }
        QVERIFY2(darkest < 90 && lightest > 200,
                 qPrintable(QStringLiteral("%1 to %2").arg(darkest).arg(lightest)));
        child<QPushButton>(review, doubt.button)->click();
        ++index;
    }
    // The last click ended the review: saved and graded.
    QVERIFY(!window.scanReview());
    const QList<AnswerRow> rows = readRows(path("answers.csv"));
    const QString answers1001 = pile_.v1.toOriginalOrder(pile_.printed1001);
    const QString answers1002 = pile_.v2.toOriginalOrder(pile_.decided1002);
    QCOMPARE(rows, (QList<AnswerRow>{{"1001", "", 1, answers1001}, {"1002", "", 2, answers1002}}));
    QCOMPARE(answers1002.count(QLatin1Char('*')), 1);
    QCOMPARE(answers1002.count(QLatin1Char('-')), 1);

    QAbstractItemModel* table = child<QTableView>(&window, "gradebookTable")->model();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(cellText(table, 0, 0), QStringLiteral("1001"));
    QCOMPARE(cellText(table, 0, 3), QString::number(pile_.right(answers1001)));
    QCOMPARE(cellText(table, 1, 3), QString::number(pile_.right(answers1002)));
    const int left = int(answers1002.indexOf(QLatin1Char('*')));
    QCOMPARE(cellText(table, 1, 5 + left), QStringLiteral("X*X"));
    QVERIFY2(
        window.statusBar()->currentMessage().contains(QStringLiteral("1 question left undecided")),
        qPrintable(window.statusBar()->currentMessage()));
}

void TeacherScanTest::closingTheReviewKeepsTheRestUndecided() {
    TeacherWindow window;
    QVERIFY(window.openTest(pile_.testPath));
    QVERIFY(window.scanSheets({pile_.page(2)}, path("answers.csv")));
    ScanReviewDialog* review = window.scanReview();
    QVERIFY(review);
    QCOMPARE(review->questionCount(), 4);
    const auto& [position, doubt] = *pile_.doubts.begin();
    child<QPushButton>(review, doubt.button)->click();
    QVERIFY(child<QListWidget>(review, "reviewList")
                ->item(0)
                ->text()
                .endsWith(QStringLiteral(": ") + (doubt.decided == QLatin1Char('-')
                                                      ? QStringLiteral("blank")
                                                      : QString(doubt.decided))));
    review->close();  // the close box: not a cancel, the answers stay
    QVERIFY(!window.scanReview());
    QString printed = pile_.printed1002;
    printed[position - 1] = doubt.decided;
    QCOMPARE(readRows(path("answers.csv")),
             (QList<AnswerRow>{{"1002", "", 2, pile_.v2.toOriginalOrder(printed)}}));
    QCOMPARE(child<QTableView>(&window, "gradebookTable")->model()->rowCount(), 1);
    QVERIFY(window.statusBar()->currentMessage().contains(
        QStringLiteral("3 questions left undecided")));
}

void TeacherScanTest::cleanScanIsSavedAndGradedAtOnce() {
    TeacherWindow window;
    QVERIFY(window.openTest(pile_.testPath));
    // Set for answers typed in printed order: a scan's are in the test's own.
    child<QSpinBox>(&window, "gradeVersionsSpin")->setValue(2);
    child<QCheckBox>(&window, "printedOrderCheck")->setChecked(true);
    QVERIFY(window.scanSheets({pile_.page(1)}, path("answers.csv")));
    QVERIFY(!window.scanReview());
    QCOMPARE(readRows(path("answers.csv")),
             (QList<AnswerRow>{{"1001", "", 1, pile_.v1.toOriginalOrder(pile_.printed1001)}}));
    QAbstractItemModel* table = child<QTableView>(&window, "gradebookTable")->model();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(cellText(table, 0, 3),
             QString::number(pile_.right(pile_.v1.toOriginalOrder(pile_.printed1001))));
    QVERIFY(!child<QCheckBox>(&window, "printedOrderCheck")->isChecked());
    QVERIFY(child<QAction>(&window, "saveGradebookAction")->isEnabled());
}

// A sheet whose ID grid holds a half-filled bubble: the scan keeps it with
// the ID '*', and the review shows the grid as scanned, zoomed, for the
// teacher to type the ID; '*' or nothing is refused, and the answers are saved
// and graded under the ID given.
void TeacherScanTest::sheetWithoutAStudentGetsItsIdInTheReview() {
    const QString fingerprint = testFingerprint(testFileBytes(pile_.test, kCount));
    QImage page = pile_.sheet(pile_.v1, fingerprint);
    const QString printed = pile_.mark(page, pile_.v1, QStringLiteral("1005"), {});
    proof::mark(page, proof::PageFrame(QPageSize::A4, kDpi), sheet::idBubbleCentre(4, 7),
                sheet::kIdBubble, proof::Mark::Half);
    QVERIFY(page.save(path("noid.png")));

    TeacherWindow window;
    QVERIFY(window.openTest(pile_.testPath));
    QVERIFY(window.scanSheets({path("noid.png")}, path("answers.csv")));
    ScanReviewDialog* review = window.scanReview();
    QVERIFY(review);
    QCOMPARE(review->questionCount(), 0);
    QCOMPARE(review->undecidedIdCount(), 1);
    QCOMPARE(child<QLabel>(review, "reviewHeading")->text(),
             QStringLiteral("1 sheet read from 1 page. 1 sheet without a student: give each its "
                            "student ID."));
    QCOMPARE(texts(child<QListWidget>(review, "reviewIdList")),
             QStringList(QStringLiteral("noid.png: student to decide")));
    QVERIFY(child<QLabel>(review, "reviewIdProblem")
                ->text()
                .contains(QStringLiteral("the student ID cannot be decided")));
    // The grid as scanned, twice its size: the bubbles' outlines and the marks dark.
    const QImage grid = child<QLabel>(review, "reviewIdImage")->pixmap().toImage();
    QCOMPARE(grid.size(), idGridRect().size() * 2);
    int darkest = 255;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) darkest = qMin(darkest, qGray(grid.pixel(x, y)));
    }
    QVERIFY2(darkest < 90, qPrintable(QString::number(darkest)));
    everyControlNamed(review);

    auto* edit = child<QComboBox>(review, "reviewIdEdit");
    for (const QString& refused : {QString(), QStringLiteral(" * ")}) {
        edit->setEditText(refused);
        child<QPushButton>(review, "reviewIdButton")->click();
        QCOMPARE(review->undecidedIdCount(), 1);
    }
    edit->setEditText(QStringLiteral("1005"));
    child<QPushButton>(review, "reviewIdButton")->click();
    QCOMPARE(review->undecidedIdCount(), 0);
    QCOMPARE(texts(child<QListWidget>(review, "reviewIdList")),
             QStringList(QStringLiteral("noid.png: student 1005")));
    child<QPushButton>(review, "reviewSaveButton")->click();
    QVERIFY(!window.scanReview());
    QCOMPARE(readRows(path("answers.csv")),
             (QList<AnswerRow>{{"1005", "", 1, pile_.v1.toOriginalOrder(printed)}}));
    QCOMPARE(child<QTableView>(&window, "gradebookTable")->model()->rowCount(), 1);

    // With the class's roster the teacher picks the student from it; the
    // roster's name goes into the row.
    QFile roster(path("roster.csv"));
    QVERIFY(roster.open(QIODevice::WriteOnly));
    roster.write("name,id\nEve Park,1005\nFay Ng,1006\n");
    roster.close();
    QFile::remove(path("answers.csv"));
    QVERIFY(
        window.scanSheets({path("noid.png")}, path("answers.csv"), QString(), path("roster.csv")));
    review = window.scanReview();
    QVERIFY(review);
    auto* picker = child<QComboBox>(review, "reviewIdEdit");
    QCOMPARE(picker->count(), 2);
    QCOMPARE(picker->itemText(0), QStringLiteral("1005 (Eve Park)"));
    picker->setCurrentIndex(0);
    child<QPushButton>(review, "reviewIdButton")->click();
    QCOMPARE(texts(child<QListWidget>(review, "reviewIdList")),
             QStringList(QStringLiteral("noid.png: student 1005 (Eve Park)")));
    child<QPushButton>(review, "reviewSaveButton")->click();
    QCOMPARE(readRows(path("answers.csv")),
             (QList<AnswerRow>{{"1005", "Eve Park", 1, pile_.v1.toOriginalOrder(printed)}}));
}

// Only pages that cannot be graded: the review lists them with their reasons,
// offers nothing to save, and no answers file appears.
void TeacherScanTest::nothingGradableWritesNothing() {
    TeacherWindow window;
    QVERIFY(window.openTest(pile_.testPath));
    QVERIFY(window.scanSheets({pile_.page(3)}, path("answers.csv")));
    ScanReviewDialog* review = window.scanReview();
    QVERIFY(review);
    QCOMPARE(review->questionCount(), 0);
    QCOMPARE(child<QLabel>(review, "reviewHeading")->text(),
             QStringLiteral("0 sheets read from 1 page. Nothing to decide."));
    QCOMPARE(child<QListWidget>(review, "notGradedList")->count(), 1);
    QVERIFY(!review->findChild<QPushButton*>(QStringLiteral("reviewSaveButton")));
    everyControlNamed(review);
    child<QPushButton>(review, "reviewCloseButton")->click();
    QVERIFY(!window.scanReview());
    QVERIFY(!QFile::exists(path("answers.csv")));
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("No sheet could be graded; no answers were written."));
}

void TeacherScanTest::cancelWritesNothing() {
    for (const char* name : {"answers.csv", "old-review.pdf"}) {
        QFile old(path(name));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("student_id,name,version,answers\n");
    }
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openTest(pile_.testPath));
    QString shown;
    connect(&window, &TeacherWindow::scanPageRead, this, [&](int done, int) {
        auto* progress = child<QProgressDialog>(&window, "scanProgress");
        if (done == 1) {
            everyControlNamed(progress);
            shown = child<QLabel>(progress, "scanProgressLabel")->text();
            child<QPushButton>(progress, "cancelScanButton")->click();
        }
    });
    QVERIFY(!window.scanSheets({pile_.folder}, path("answers.csv"), path("old-review.pdf")));
    QCOMPARE(shown, QStringLiteral("Reading page 2 of 4"));
    QCOMPARE(readAll(path("old-review.pdf")), QByteArray("student_id,name,version,answers\n"));
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("old-review*")}, QDir::Files),
             QStringList{"old-review.pdf"});  // nor a temporary file left behind
    QVERIFY(!window.scanReview());
    QVERIFY(!window.findChild<QProgressDialog*>());
    QCOMPARE(readAll(path("answers.csv")), QByteArray("student_id,name,version,answers\n"));
    QCOMPARE(child<QTableView>(&window, "gradebookTable")->model()->rowCount(), 0);
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Scan cancelled; nothing was written."));
}

void TeacherScanTest::answersMustNotReplaceWhatIsRead_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("asReview");
    QTest::addColumn<QString>("message");
    QTest::newRow("answers over a page in the folder")
        << pile_.page(1) << false << "is read by the scan";
    QTest::newRow("answers over the test") << pile_.testPath << false << "is read by the scan";
    QTest::newRow("review over a page") << pile_.page(2) << true << "is read by the scan";
    QTest::newRow("review over the answers")
        << path("answers.csv") << true << "need files of their own";
}

void TeacherScanTest::answersMustNotReplaceWhatIsRead() {
    QFETCH(QString, target);
    QFETCH(bool, asReview);
    QFETCH(QString, message);
    const QByteArray before = readAll(target);
    TeacherWindow window;
    QVERIFY(window.openTest(pile_.testPath));
    QVERIFY(!window.scanSheets({pile_.folder}, asReview ? path("answers.csv") : target,
                               asReview ? target : QString()));
    QVERIFY(!window.scanReview());
    QCOMPARE(readAll(target), before);
    QVERIFY2(window.statusBar()->currentMessage().contains(message),
             qPrintable(window.statusBar()->currentMessage()));
}

void TeacherScanTest::inputsDialogTakesDroppedScansOnly() {
    ScanInputsDialog dialog(dir_.path(), path("answers.csv"));
    everyControlNamed(&dialog);
    auto* scan = child<QPushButton>(&dialog, "startScanButton");
    QVERIFY(!scan->isEnabled());  // nothing to scan yet

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(pile_.folder), QUrl::fromLocalFile(pile_.testPath),
                  QUrl::fromLocalFile(pile_.page(2))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &drop);
    QCOMPARE(dialog.inputs(), (QStringList{pile_.folder, pile_.page(2)}));
    if (qEnvironmentVariableIsSet("BREVOX_SHOT_DIR"))
        dialog.grab().save(
            QDir(qEnvironmentVariable("BREVOX_SHOT_DIR")).filePath("scan-inputs.png"));
    QVERIFY(scan->isEnabled());
    // A bare name lands next to the test (the dialog's folder).
    child<QLineEdit>(&dialog, "reviewFileEdit")->setText(QStringLiteral("review.pdf"));
    QCOMPARE(dialog.reviewPath(), path("review.pdf"));
    child<QLineEdit>(&dialog, "answersFileEdit")->clear();
    QVERIFY(!scan->isEnabled());
    QCOMPARE(dialog.answersPath(), QString());

    QMimeData test;
    test.setUrls({QUrl::fromLocalFile(pile_.testPath)});
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &test, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &refused);
    QVERIFY(!refused.isAccepted());
}

void TeacherScanTest::scansDroppedOnTheWindowOpenTheScan() {
    TeacherWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(pile_.page(1))});
    auto dragged = [&] {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        return enter.isAccepted();
    };
    QVERIFY(!dragged());  // nothing to scan against yet
    QVERIFY(window.openTest(pile_.testPath));
    QVERIFY(dragged());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    ScanInputsDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = window.findChild<ScanInputsDialog*>()) && dialog->isVisible());
    QCOMPARE(dialog->inputs(), QStringList{pile_.page(1)});
    QCOMPARE(dialog->answersPath(), QDir::toNativeSeparators(path("quiz-answers.csv")));
    child<QPushButton>(dialog, "startScanButton")->click();
    // Page 1 has nothing to review: read, saved and graded.
    QTRY_COMPARE(child<QTableView>(&window, "gradebookTable")->model()->rowCount(), 1);
    QCOMPARE(readRows(path("quiz-answers.csv")),
             (QList<AnswerRow>{{"1001", "", 1, pile_.v1.toOriginalOrder(pile_.printed1001)}}));

    // A test file among them is no scan: the window's own drop opens tests.
    mime.setUrls({QUrl::fromLocalFile(pile_.page(1)), QUrl::fromLocalFile(pile_.testPath)});
    QVERIFY(!dragged());
}

QTEST_MAIN(TeacherScanTest)
#include "tst_teacher_scan.moc"
