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
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "classdata/AnswersCsv.h"
#include "paper/AnswerSheet.h"
#include "paper/PageSource.h"
#include "paper/SheetLayout.h"
#include "paper/SheetMarker.h"
#include "platform/ScriptedPlatform.h"
#include "support/FileBytes.h"
#include "teacher/ScanDialog.h"
#include "teacher/ScanReview.h"
#include "teacher/TeacherWindow.h"
#include "testfile/TestFile.h"
#include "versions/Versions.h"

using proof::Answering;

namespace {

// The pages of a PDF, as pdfinfo counts them (a scan would pass a review over).
int pdfPages(const QString& path) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished(60000) || info.exitCode() != 0) return -1;
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages: +(\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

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
    QString printed1001again;     // the same student's second sheet, version 2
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
        return loadScanPage({pdf, 1}, kDpi).image.convertToFormat(QImage::Format_RGB32);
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
        printed1001again = mark(page, v2, QStringLiteral("1001"), {});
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
    const AnswersCsvResult read = readAnswersCsv(readAll(path));
    if (!read) qWarning("%s", qPrintable(read.error));
    return read.rows;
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
    void resultSheetsOfAScanFollowTheVersions();
    void sheetWithoutAStudentGetsItsIdInTheReview();
    void nothingGradableWritesNothing();
    void cancelWritesNothing();
    void asksBeforeReplacingTheAnswers();
    void scanningAgainSkipsItsOwnReview();
    void folderWithoutScansSaysWhy();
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
    void checkRowPicture(QWidget* review, int position);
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

// The darkest and the lightest grey of a part of a picture.
std::pair<int, int> greyRange(const QImage& image, const QRect& part) {
    int darkest = 255, lightest = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
            lightest = qMax(lightest, qGray(image.pixel(x, y)));
        }
    }
    return {darkest, lightest};
}

// The question's row as the review shows it: as wide as its pane, large
// enough to judge a faint mark, paper around it, the rows above and below
// veiled; and beside it the whole sheet, the same row outlined in red.
void TeacherScanTest::checkRowPicture(QWidget* review, int position) {
    auto* rowLabel = child<QLabel>(review, "reviewRowImage");
    // Once laid out, the buttons come below the row, not over it.
    QTRY_VERIFY(child<QPushButton>(review, "reviewBlankButton")->geometry().top() >
                rowLabel->geometry().bottom());
    QCOMPARE(rowLabel->height(), rowLabel->pixmap().height() + 2 * rowLabel->frameWidth());
    const QImage row = rowLabel->pixmap().toImage();
    const QRect view = questionViewRect(position);
    QCOMPARE(row.width(), rowLabel->contentsRect().width());
    QVERIFY(qAbs(row.height() - view.height() * row.width() / view.width()) <= 1);
    const double pxPerMm = row.width() / (view.width() / kReviewScale);
    QVERIFY2(pxPerMm >= 10, qPrintable(QString::number(pxPerMm)));
    // The row in the picture, from questionRowRect, with a pixel's leeway.
    const double zoom = double(row.width()) / view.width();
    const QRect rowArea = questionRowRect(position).translated(-view.topLeft());
    const int top = qRound(rowArea.top() * zoom), bottom = qRound((rowArea.bottom() + 1) * zoom);
    QVERIFY(top > 0 && bottom < row.height());
    // Its bubbles' outlines and the marks are dark, the paper light.
    const auto [darkest, lightest] =
        greyRange(row, QRect(0, top + 2, row.width(), bottom - top - 4));
    QVERIFY2(darkest < 90 && lightest > 200,
             qPrintable(QStringLiteral("%1 to %2").arg(darkest).arg(lightest)));
    // Above and below, the neighbours' bubbles show through a veil, never dark;
    // the margins left and right of the row are paper: no ring is cut at an edge.
    const QList<QRect> light{QRect(0, 0, row.width(), top - 2),
                             QRect(0, bottom + 2, row.width(), row.height() - bottom - 2),
                             QRect(0, top + 2, 2, bottom - top - 4),
                             QRect(row.width() - 2, top + 2, 2, bottom - top - 4)};
    for (const QRect& part : light) {
        const int veiled = greyRange(row, part).first;
        QVERIFY2(veiled > 160, qPrintable(QStringLiteral("%1 in %2,%3 %4x%5")
                                              .arg(veiled)
                                              .arg(part.x())
                                              .arg(part.y())
                                              .arg(part.width())
                                              .arg(part.height())));
    }

    // The sheet beside it, whole, the row outlined where the row lies.
    auto* sheetLabel = child<QLabel>(review, "reviewSheetImage");
    QVERIFY(sheetLabel->isVisibleTo(review));
    const QImage sheet = sheetLabel->pixmap().toImage();
    QCOMPARE(sheet.height(), 320);
    QVERIFY(qAbs(sheet.width() - 320 * sheet::kFrame.width() / sheet::kFrame.height()) <= 1);
    QVERIFY(sheetLabel->geometry().left() >= rowLabel->geometry().right());
    QRect red;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            const QColor c = sheet.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90) red |= QRect(x, y, 1, 1);
        }
    }
    const double small = sheet.height() / sheet::kFrame.height();  // pixels a millimetre
    const QPointF centre = sheet::answerBubbleCentre(position, 2) * small;
    QVERIFY2(red.contains(centre.toPoint()) && red.height() < 6 * sheet::kRowPitch * small,
             qPrintable(QStringLiteral("(%1, %2) in %3,%4 %5x%6")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(red.x())
                            .arg(red.y())
                            .arg(red.width())
                            .arg(red.height())));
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
    QStringList heard;  // what a screen reader gets of the progress line
    connect(&window, &TeacherWindow::scanPageRead, this, [&](int done, int total) {
        progress << done * 10 + total;
        if (auto* label = window.findChild<QLabel*>(QStringLiteral("scanProgressLabel"))) {
            heard << label->accessibleName() + QStringLiteral(": ") +
                         label->accessibleDescription();
            QCOMPARE(label->accessibleDescription(), label->text());
        }
    });
    QVERIFY(window.scanSheets({pile_.folder}, path("answers.csv"), path("review.pdf")));
    QCOMPARE(progress, (QList<int>{14, 24, 34, 44}));
    QVERIFY2(heard.contains(QStringLiteral("Scan progress: Reading page 2 of 4")),
             qPrintable(heard.join(QLatin1Char('|'))));
    // The review PDF: a page for every sheet found, the other test's left out.
    QCOMPARE(pdfPages(path("review.pdf")), 3);
    QVERIFY(!QFile::exists(path("answers.csv")));  // not before the review ends

    ScanReviewDialog* review = window.scanReview();
    QVERIFY(review);
    QVERIFY(review->isVisible());
    QCOMPARE(child<QLabel>(review, "reviewHeading")->text(),
             QStringLiteral("3 sheets read from 4 pages. 4 questions to decide: click the "
                            "letter the student meant."));
    // Labels whose text changes keep their names, and a screen reader gets
    // their text as the description: the summary, the sheet, the question.
    for (const char* name : {"reviewHeading", "reviewSheetLabel", "reviewQuestionLabel"}) {
        auto* label = child<QLabel>(review, name);
        QVERIFY2(!label->text().isEmpty(), name);
        QCOMPARE(label->accessibleDescription(), label->text());
    }
    QCOMPARE(child<QLabel>(review, "reviewHeading")->accessibleName(),
             QStringLiteral("Scan summary"));
    QVERIFY(child<QLabel>(review, "reviewQuestionLabel")
                ->accessibleDescription()
                .startsWith(QStringLiteral("Question 1 of 4 to decide")));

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
    QCOMPARE(notGraded.size(), 1);
    QVERIFY2(
        notGraded.at(0).startsWith(pile_.page(3) + QStringLiteral(": a sheet of another test")),
        qPrintable(notGraded.at(0)));
    everyControlNamed(review);

    // Pictures to look at: BREVOX_SHOT_DIR=/tmp/shots
    QTRY_VERIFY(child<QPushButton>(review, "reviewBlankButton")->geometry().top() >
                child<QLabel>(review, "reviewRowImage")->geometry().bottom());
    if (qEnvironmentVariableIsSet("BREVOX_SHOT_DIR"))
        review->grab().save(
            QDir(qEnvironmentVariable("BREVOX_SHOT_DIR")).filePath("scan-review.png"));

    // The row follows the pane's width: a wider window, a larger row.
    {
        auto* rowLabel = child<QLabel>(review, "reviewRowImage");
        const int before = rowLabel->pixmap().width();
        const QSize size = review->size();
        review->resize(size + QSize(300, 0));
        QTRY_VERIFY(rowLabel->pixmap().width() > before + 100);
        QCOMPARE(rowLabel->pixmap().width(), rowLabel->contentsRect().width());
        review->resize(size);
        QTRY_COMPARE(rowLabel->pixmap().width(), before);
    }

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
        checkRowPicture(review, position);
        if (QTest::currentTestFailed()) return;
        // The question said follows the one shown.
        QVERIFY(child<QLabel>(review, "reviewQuestionLabel")
                    ->accessibleDescription()
                    .startsWith(QStringLiteral("Question %1 of 4 to decide").arg(index + 1)));
        child<QPushButton>(review, doubt.button)->click();
        ++index;
    }
    // The last click ended the review: saved and graded.
    QVERIFY(!window.scanReview());
    const QList<AnswerRow> rows = readRows(path("answers.csv"));
    const QString answers1001 = pile_.v1.toOriginalOrder(pile_.printed1001);
    const QString answers1002 = pile_.v2.toOriginalOrder(pile_.decided1002);
    // 1001's second sheet is kept, for the teacher to choose on the Class page.
    const QString again1001 = pile_.v2.toOriginalOrder(pile_.printed1001again);
    QCOMPARE(rows, (QList<AnswerRow>{{"1001", "", 1, answers1001},
                                     {"1002", "", 2, answers1002},
                                     {"1001", "", 2, again1001}}));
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
    QCOMPARE(
        texts(child<QListWidget>(&window, "reconcileList")),
        (QStringList{QStringLiteral("1001 has 2 sheets:"), QStringLiteral("    line 2: counts"),
                     QStringLiteral("    line 4: left out")}));
    // The teacher counts the second sheet instead.
    auto* reconcile = child<QListWidget>(&window, "reconcileList");
    reconcile->setCurrentRow(2);
    QTest::mouseClick(child<QPushButton>(&window, "countSheetButton"), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(cellText(table, 1, 0), QStringLiteral("1001"));
    QCOMPARE(cellText(table, 1, 3), QString::number(pile_.right(again1001)));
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

// A scan's sheets name their version and seed: the result sheets number each
// student's questions as that student's paper did, whatever the Class page's
// versions field says.
void TeacherScanTest::resultSheetsOfAScanFollowTheVersions() {
    TeacherWindow window;
    QVERIFY(window.openTest(pile_.testPath));
    QCOMPARE(child<QSpinBox>(&window, "gradeVersionsSpin")->value(), 1);
    QVERIFY(window.scanSheets({pile_.page(1)}, path("answers.csv")));
    QVERIFY(window.saveStudentSheets(path("results.pdf")));
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), path("results.pdf"), QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QString sheet = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(sheet.contains(QStringLiteral("Version 1")), qPrintable(sheet));
    // The first printed question is the test's question the version put first.
    const QRegularExpression firstRow(QStringLiteral("^\\s*1\\s+(\\S+)"),
                                      QRegularExpression::MultilineOption);
    const QRegularExpressionMatch row = firstRow.match(sheet);
    QVERIFY2(row.hasMatch(), qPrintable(sheet));
    const QString meant = pile_.v1.toOriginalOrder(pile_.printed1001);
    const QChar original = meant.at(pile_.v1.recordAt(1) - 1);
    QString printedLetter = QStringLiteral("-");
    for (int o = 1; o <= 4; ++o) {
        if (original.unicode() - 'A' + 1 == pile_.v1.originalOption(1, o))
            printedLetter = QString(QLatin1Char(char('A' + o - 1)));
    }
    QCOMPARE(row.captured(1), printedLetter);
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
    // The whole grid, its shape kept, inside its pane and no smaller than cut.
    const QSize cut = idGridRect().size();
    const QRect pane = child<QLabel>(review, "reviewIdImage")->contentsRect();
    QVERIFY2(grid.width() >= cut.width() && grid.height() <= pane.height() &&
                 grid.width() <= pane.width(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(grid.width()).arg(grid.height())
                            .arg(pane.width()).arg(pane.height())));
    QVERIFY(qAbs(grid.width() * cut.height() - grid.height() * cut.width()) <=
            qMax(cut.width(), cut.height()));
    int darkest = 255;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) darkest = qMin(darkest, qGray(grid.pixel(x, y)));
    }
    QVERIFY2(darkest < 90, qPrintable(QString::number(darkest)));
    everyControlNamed(review);
    if (qEnvironmentVariableIsSet("BREVOX_SHOT_DIR"))
        review->grab().save(
            QDir(qEnvironmentVariable("BREVOX_SHOT_DIR")).filePath("scan-review-id.png"));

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

    // An ID typed that the roster lacks, or that another sheet of the scan
    // already has, is kept as given, and the review says so before moving on.
    QFile::remove(path("answers.csv"));
    QFile fullRoster(path("roster2.csv"));
    QVERIFY(fullRoster.open(QIODevice::WriteOnly));
    fullRoster.write("name,id\nAda Lund,1001\nEve Park,1005\nFay Ng,1006\n");
    fullRoster.close();
    QVERIFY(window.scanSheets({pile_.page(1), path("noid.png")}, path("answers.csv"), QString(),
                              path("roster2.csv")));
    review = window.scanReview();
    QVERIFY(review);
    picker = child<QComboBox>(review, "reviewIdEdit");
    auto* problem = child<QLabel>(review, "reviewIdProblem");
    picker->setCurrentIndex(1);  // Eve Park, then changed: her name must not stay
    child<QPushButton>(review, "reviewIdButton")->click();
    picker->setEditText(QStringLiteral("1007"));
    child<QPushButton>(review, "reviewIdButton")->click();
    QCOMPARE(review->undecidedIdCount(), 0);
    QCOMPARE(problem->text(),
             QStringLiteral("1007 is not on the class's roster: the sheet is kept under it."));
    QCOMPARE(texts(child<QListWidget>(review, "reviewIdList")),
             QStringList(QStringLiteral("noid.png: student 1007")));
    picker->setEditText(QStringLiteral("1001"));
    child<QPushButton>(review, "reviewIdButton")->click();
    QCOMPARE(problem->text(),
             QStringLiteral("Student 1001 has another sheet in this scan: both are kept, and the "
                            "class's grades ask which one counts."));
    QCOMPARE(texts(child<QListWidget>(review, "reviewIdList")),
             QStringList(QStringLiteral("noid.png: student 1001 (Ada Lund)")));
    child<QPushButton>(review, "reviewSaveButton")->click();
    const QList<AnswerRow> rows = readRows(path("answers.csv"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).studentId, rows.at(1).studentId);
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
    ScriptedPlatform platform;
    platform.queueAnswer(MessageAnswer::Yes);  // replace the old answers.csv
    window.setPlatform(&platform);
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
    QVERIFY(platform.queuesEmpty());
}

// The review written into the folder of scans is not read as a scan when the
// same scan runs again; a scan of the user's own stays refused as an output.
void TeacherScanTest::scanningAgainSkipsItsOwnReview() {
    const QString folder = path("again");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(pile_.page(1), folder + "/1.png"));
    const QString review = folder + "/review.pdf";
    TeacherWindow window;
    ScriptedPlatform platform;
    window.setPlatform(&platform);
    QVERIFY(window.openTest(pile_.testPath));
    QVERIFY2(window.scanSheets({folder}, path("answers.csv"), review),
             qPrintable(window.statusBar()->currentMessage()));
    QVERIFY(!window.scanReview());
    QCOMPARE(pdfPages(review), 1);

    platform.queueAnswer(MessageAnswer::Yes);  // the answers of the first scan
    QVERIFY2(window.scanSheets({folder}, path("answers.csv"), review),
             qPrintable(window.statusBar()->currentMessage()));
    QVERIFY(!window.scanReview());  // nothing not graded: the old review was not read
    QCOMPARE(pdfPages(review), 1);
    QCOMPARE(readRows(path("answers.csv")),
             (QList<AnswerRow>{{"1001", "", 1, pile_.v1.toOriginalOrder(pile_.printed1001)}}));

    // A scan in the folder named as the review is still a scan, not to be replaced.
    const QByteArray scan = readAll(folder + "/1.png");
    QVERIFY(!window.scanSheets({folder}, path("answers.csv"), folder + "/1.png"));
    QCOMPARE(readAll(folder + "/1.png"), scan);
    QVERIFY(window.statusBar()->currentMessage().contains("is read by the scan"));
}

// A folder that gives nothing to read: the scan does not start, and says
// what was found there and why it was passed over.
void TeacherScanTest::folderWithoutScansSaysWhy() {
    const QString folder = path("nothing");
    QVERIFY(QDir().mkpath(folder + "/empty"));
    {
        QFile broken(folder + "/a.pdf");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("%PDF-1.4 and no more");
    }
    TeacherWindow window;
    QVERIFY(window.openTest(pile_.testPath));
    QVERIFY(!window.scanSheets({folder}, path("answers.csv")));
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("No PDF or image to scan in %1. %2: not a readable PDF; %3: no PDF "
                            "or image in this folder")
                 .arg(QDir::toNativeSeparators(folder),
                      QDir::toNativeSeparators(folder + "/a.pdf"),
                      QDir::toNativeSeparators(folder + "/empty")));
    QVERIFY(!QFile::exists(path("answers.csv")));
}

// The answers file the window offers is often there from the scan before: it
// is replaced only when the teacher says so, asked before the scan starts,
// so no review's decisions are made for nothing.
void TeacherScanTest::asksBeforeReplacingTheAnswers() {
    const QByteArray old = "student_id,name,version,answers\n9,Old,0,AAAAAAAAAAAA\n";
    {
        QFile file(path("answers.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    TeacherWindow window;
    QVERIFY(window.openTest(pile_.testPath));
    int pagesRead = 0;
    connect(&window, &TeacherWindow::scanPageRead, this, [&](int, int) { ++pagesRead; });
    // Nobody to ask (offscreen, no platform): the file stays.
    QVERIFY(!window.scanSheets({pile_.page(1)}, path("answers.csv")));
    QCOMPARE(readAll(path("answers.csv")), old);

    ScriptedPlatform platform;
    window.setPlatform(&platform);
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Cancel}) {
        platform.queueAnswer(answer);
        QVERIFY(!window.scanSheets({pile_.page(1)}, path("answers.csv")));
        QCOMPARE(readAll(path("answers.csv")), old);
        QCOMPARE(pagesRead, 0);  // not scanned: nothing to lose
        QVERIFY(!window.scanReview());
        QVERIFY2(window.statusBar()->currentMessage().startsWith(QStringLiteral("Scan not started")),
                 qPrintable(window.statusBar()->currentMessage()));
    }
    QCOMPARE(platform.messages.size(), 2);
    QCOMPARE(platform.messages.at(0).buttons, MessageButtons::YesNoCancel);
    QCOMPARE(platform.messages.at(0).text,
             QDir::toNativeSeparators(path("answers.csv")) +
                 QStringLiteral(" already exists. Replace it with the answers of this scan?"));

    platform.queueAnswer(MessageAnswer::Yes);
    QVERIFY(window.scanSheets({pile_.page(1)}, path("answers.csv")));
    QCOMPARE(pagesRead, 1);
    QCOMPARE(readRows(path("answers.csv")),
             (QList<AnswerRow>{{"1001", "", 1, pile_.v1.toOriginalOrder(pile_.printed1001)}}));
    // A new file needs no question.
    QVERIFY(QFile::remove(path("answers.csv")));
    QVERIFY(window.scanSheets({pile_.page(1)}, path("answers.csv")));
    QCOMPARE(platform.messages.size(), 3);
    QVERIFY(platform.queuesEmpty());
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
