// SPDX-License-Identifier: GPL-3.0-or-later
// Answer sheets, rendered as a printer would and read back: the code says
// which test, version and student; the corner marks and every bubble stand
// where the layout (which the reader of scans relies on) says they do.
#include <ZXing/ReadBarcode.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "SheetMarker.h"
#include "paper/AnswerSheet.h"
#include "paper/SheetCode.h"
#include "paper/SheetLayout.h"
#include "testfile/TestFile.h"

namespace {

// Both the rasteriser and the PageFrame take this value; if they differed, millimetre positions
// from the layout would land on the wrong pixels.
constexpr int kRenderDpi = 150;

// Questions 1..count: every third true/false, the rest multiple choice, every
// fourth of them with three options and every seventh with only A and C filled.
std::unique_ptr<TestProgram> test(int count) {
    auto data = std::make_unique<TestProgram>();
    data->ClearTestQuestions();
    for (int i = 1; i <= count; ++i) {
        // The order of the branches decides when a number fits several: 21 is true/false although
        // 7 divides it, and 28 gets A and C filled, not three options. The expected letters in
        // blankSheetsOneAVersion repeat this order and must change with it.
        if (i % 3 == 0) {
            data->TestQuestions(i).set(QStringLiteral("TF %1").arg(i), {"True", "False"}, "A", "T");
        } else if (i % 7 == 0) {
            data->TestQuestions(i).set(QStringLiteral("MC %1").arg(i), {"a", "", "c"}, "C", "M");
        } else if (i % 4 == 0) {
            data->TestQuestions(i).set(QStringLiteral("MC %1").arg(i), {"a", "b", "c"}, "B", "M");
        } else {
            data->TestQuestions(i).set(QStringLiteral("MC %1").arg(i), {"a", "b", "c", "d"}, "D",
                                       "M");
        }
    }
    return data;
}

// The pages of a PDF as grey images, by pdftoppm (poppler-utils).
QList<QImage> render(const QByteArray& pdf) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("s.pdf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
    // Closing flushes Qt's buffer, so that the other process finds the whole PDF on disk.
    file.close();
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(kRenderDpi), QStringLiteral("-gray"),
             file.fileName(), dir.filePath(QStringLiteral("page"))});
    // This is also false when pdftoppm cannot be started, so a machine without it ends here too.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    QList<QImage> pages;
    // Sorting by name gives page order, because pdftoppm pads its page numbers with zeros to one
    // width.
    QStringList names =
        QDir(dir.path()).entryList({QStringLiteral("page*.pgm")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // One byte a pixel is what readCode and darkness rely on when they read the image memory
        // directly.
        pages << QImage(dir.filePath(name)).convertToFormat(QImage::Format_Grayscale8);
    }
    return pages;
}

// The result is empty both when no QR code is found and when SheetCode::decode refuses what the
// code holds.
std::optional<SheetCode> readCode(const QImage& page) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // The view only points into the page's memory. The row length is passed because QImage pads
    // rows to four bytes: a Letter page at 150 dpi is 1275 pixels wide but takes 1276 bytes a row.
    const ZXing::Result result =
        ZXing::ReadBarcode(ZXing::ImageView(page.constBits(), page.width(), page.height(),
                                            ZXing::ImageFormat::Lum, int(page.bytesPerLine())),
                           hints);
    if (!result.isValid()) return std::nullopt;
    // The code's raw bytes (its values are UTF-8), not ZXing's guess at a text.
    const ZXing::ByteArray& bytes = result.bytes();
    return SheetCode::decode(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

// Mean darkness (0 white, 1 black) of the pixels within a ring of radii r0..r1
// millimetres around a centre.
qreal darkness(const QImage& page, const proof::PageFrame& frame, QPointF centre, qreal r0,
               qreal r1) {
    qreal sum = 0;
    int n = 0;
    // The cast rounds down, so one pixel is added to keep the outer edge of the ring inside the
    // square that is scanned.
    const int reach = int(r1 * frame.scale) + 1;
    const QPoint c = frame.at(centre).toPoint();
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            // Distances are taken in pixels from the rounded centre and divided by the scale,
            // pixels per millimetre, to compare with the radii.
            const qreal r = std::hypot(dx, dy) / frame.scale;
            if (r < r0 || r > r1) continue;
            const int x = c.x() + dx;
            const int y = c.y() + dy;
            if (x < 0 || y < 0 || x >= page.width() || y >= page.height()) return -1;
            // A grey byte is 0 for black and 255 for white, so it is turned round: 51 counts as
            // 0.8 dark.
            sum += 1.0 - page.constScanLine(y)[x] / 255.0;
            ++n;
        }
    }
    return n ? sum / n : -1;
}

}  // namespace

// Qt Test runs the private slots in the order declared, and calls each test once for every row
// that the slot of the same name ending in _data has added.
class SheetsTest : public QObject {
    Q_OBJECT
  private slots:
    void codeRoundTrip_data();
    void codeRoundTrip();
    void codeRefusesOtherTexts_data();
    void codeRefusesOtherTexts();
    void blankSheetsOneAVersion_data();
    void blankSheetsOneAVersion();
    void offeredOptions();
    void rosterSheetsHandOutVersionsInTurn();
};

void SheetsTest::codeRoundTrip_data() {
    QTest::addColumn<QString>("studentId");
    QTest::addColumn<QString>("name");
    // With an empty name the last check of the test holds by itself: any byte array contains the
    // empty one, and the name has no separator.
    QTest::newRow("blank sheet") << QString() << QString();
    QTest::newRow("plain") << "20231001"
                           << "Ann Lee";
    // The name holds all three of ; = and %, so here the plain name must not appear in the encoded
    // bytes.
    QTest::newRow("separators in the name") << "A-7;x=1"
                                            << "O'Neil; Bo = Jr. 100%";
    QTest::newRow("beyond Latin-1")
        << QString::fromUtf8("\u00c9-12") << QString::fromUtf8("Zo\u00eb \u5f20\u4f1f");
    // Sixty characters of three UTF-8 bytes each make 180 bytes of name.
    QTest::newRow("a long name in Chinese") << "20231001" << QString(60, QChar(0x5f20));
}

void SheetsTest::codeRoundTrip() {
    QFETCH(QString, studentId);
    QFETCH(QString, name);
    SheetCode code;
    code.fingerprint = QStringLiteral("0badcafe");
    // The largest value of 32 bits; one more is a row among the refused texts.
    code.seed = 4294967295u;
    code.version = 12;
    code.page = 1;
    code.studentId = studentId;
    code.name = name;
    const QByteArray bytes = code.encoded();
    const std::optional<SheetCode> back = SheetCode::decode(bytes);
    QVERIFY(back.has_value());
    QVERIFY(*back == code);
    // Names stay as UTF-8: only separators, '%' and control bytes are escaped.
    QCOMPARE(bytes.contains(name.toUtf8()), !name.contains(QRegularExpression("[;=%]")));
}

// The rows are variations on BVX1;t=0badcafe;s=1;v=1;p=1, some with an ID and a name added, so
// that a refusal points to the part that was changed.
void SheetsTest::codeRefusesOtherTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("a web address") << "https://example.org/";
    QTest::newRow("another magic") << "BVX2;t=0badcafe;s=1;v=1;p=1";
    QTest::newRow("short fingerprint") << "BVX1;t=0badcaf;s=1;v=1;p=1";
    QTest::newRow("upper-case fingerprint") << "BVX1;t=0BADCAFE;s=1;v=1;p=1";
    // A regular expression ending in $ also matches before a final line break, so eight good
    // digits followed by one need a row of their own.
    QTest::newRow("a line break after the fingerprint") << "BVX1;t=0badcafe\n;s=1;v=1;p=1";
    QTest::newRow("an escaped line break after it") << "BVX1;t=0badcafe%0A;s=1;v=1;p=1";
    // This is 2 to the power 32, which would wrap round to seed 0 if it were cut to 32 bits.
    QTest::newRow("seed beyond 32 bits") << "BVX1;t=0badcafe;s=4294967296;v=1;p=1";
    QTest::newRow("negative version") << "BVX1;t=0badcafe;s=1;v=-1;p=1";
    QTest::newRow("page 0") << "BVX1;t=0badcafe;s=1;v=1;p=0";
    QTest::newRow("no page") << "BVX1;t=0badcafe;s=1;v=1";
    QTest::newRow("a part without =") << "BVX1;t=0badcafe;s=1;v=1;p=1;junk";
    // Unescaped, the name is the ESC byte followed by [2J, which clears the screen of a terminal
    // that prints it.
    QTest::newRow("an escape in the name") << "BVX1;t=0badcafe;s=1;v=1;p=1;id=7;n=%1B%5B2J";
    QTest::newRow("a line break in the ID") << "BVX1;t=0badcafe;s=1;v=1;p=1;id=7%0A8;n=A";
    // E9 is an accented e in Latin-1, but in UTF-8 it opens a sequence of three bytes, which the t
    // after it breaks.
    QTest::newRow("not UTF-8") << "BVX1;t=0badcafe;s=1;v=1;p=1;id=7;n=%E9t%E9";
    // The key idnn only begins like id, so it must not count as the ID that a name needs.
    QTest::newRow("a name without an ID") << "BVX1;t=0badcafe;s=1;v=1;p=1;idnn=7;n=Ann Lee";
    QTest::newRow("a name with an empty ID") << "BVX1;t=0badcafe;s=1;v=1;p=1;id=;n=Ann Lee";
}

void SheetsTest::codeRefusesOtherTexts() {
    QFETCH(QString, text);
    QVERIFY(!SheetCode::decode(text.toUtf8()).has_value());
}

void SheetsTest::blankSheetsOneAVersion_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("paper");
    // Seven questions are enough to reach every kind that test() makes: 3 and 6 are true/false, 4
    // has three options, 7 has the gap, and the others have four.
    QTest::newRow("7 questions, A4") << 7 << int(QPageSize::A4);
    QTest::newRow("100 questions, Letter") << 100 << int(QPageSize::Letter);
    QTest::newRow("26 questions, a second column begun, A4") << 26 << int(QPageSize::A4);
}

void SheetsTest::blankSheetsOneAVersion() {
    QFETCH(int, count);
    QFETCH(int, paper);
    const auto pageSize = QPageSize::PageSizeId(paper);
    auto data = test(count);
    const QString fingerprint = testFingerprint(testFileBytes(*data, count));
    // Both versions share seed 99 and differ only in their number, 1 or 2, which the code on each
    // page must repeat.
    const QList<Version> versions{Version::scrambled(*data, count, 99, 1),
                                  Version::scrambled(*data, count, 99, 2)};
    // The empty list of students asks for blank sheets, one for each version, hence two pages.
    const QList<QImage> pages =
        render(answerSheetsPdf(*data, versions, QStringLiteral("Quiz"), fingerprint, {}, pageSize));
    QCOMPARE(pages.size(), 2);
    const proof::PageFrame frame(pageSize, kRenderDpi);
    for (int v = 0; v < 2; ++v) {
        const QImage& page = pages.at(v);
        const std::optional<SheetCode> code = readCode(page);
        QVERIFY2(code.has_value(), "the code cannot be read");
        QCOMPARE(code->fingerprint, fingerprint);
        QCOMPARE(code->seed, 99u);
        QCOMPARE(code->version, v + 1);
        QCOMPARE(code->page, 1);
        QCOMPARE(code->studentId, QString());

        // Solid corner marks, with white around them.
        using namespace sheet;
        for (QPointF corner : {QPointF(0, 0), QPointF(kFrame.width() - kMark, 0),
                               QPointF(0, kFrame.height() - kMark),
                               QPointF(kFrame.width() - kMark, kFrame.height() - kMark)}) {
            const QPointF centre = corner + QPointF(kMark / 2, kMark / 2);
            // The disc stops half a millimetre short of the mark's sides, so that blurred edges
            // don't lower the mean.
            QVERIFY(darkness(page, frame, centre, 0, kMark / 2 - 0.5) > 0.95);
            // The corners of a square of side kMark lie about 0.707 kMark from its centre, so a
            // ring starting at 0.75 kMark just clears them.
            QVERIFY(darkness(page, frame, centre, kMark * 0.75, kMark * 0.75 + 1) < 0.05);
        }
        // Every bubble of the version, and none beyond: a ring of ink at the
        // bubble's edge, little within (the grey letter), nothing where no
        // bubble belongs.
        for (int p = 1; p <= 100; ++p) {
            QString offered;  // the letters the printed question has
            if (p <= count) {
                const QuestionRecord r = versions.at(v).printedRecord(*data, p);
                // A scrambled version prints the questions in another order, so the kind follows
                // from the record's number in the test, not from the printed number p.
                const int record = versions.at(v).recordAt(p);
                offered = record % 3 == 0 ? QStringLiteral("AB")
                          : record % 7 == 0
                              ? QStringLiteral("AB")  // two filled, moved to the front
                          : record % 4 == 0 ? QStringLiteral("ABC")
                                            : QStringLiteral("ABCD");
                for (int option = 1; option <= 4; ++option) {
                    QCOMPARE(sheetOffers(r, option), offered.contains(answerLetter(option)));
                }
            }
            for (int option = 1; option <= 4; ++option) {
                const bool present = offered.contains(answerLetter(option));
                const QPointF c = answerBubbleCentre(p, option);
                // The band is 0.6 mm wide across the bubble's edge and the outline fills only part
                // of it, so the mean needed below is just 0.2.
                const qreal ring = darkness(page, frame, c, kBubble / 2 - 0.3, kBubble / 2 + 0.3);
                // The disc ends 0.6 mm inside the edge, which keeps the outline out and leaves
                // only the letter to darken it.
                const qreal inside = darkness(page, frame, c, 0, kBubble / 2 - 0.6);
                const QString where = QStringLiteral("version %1, question %2, option %3")
                                          .arg(v + 1)
                                          .arg(p)
                                          .arg(option);
                if (present) {
                    QVERIFY2(ring > 0.2, qPrintable(where));
                    QVERIFY2(inside < 0.12, qPrintable(where));
                } else {
                    QVERIFY2(ring < 0.02 && inside < 0.02, qPrintable(where));
                }
            }
        }
        // The ID grid: ten columns of 0 to 9.
        for (int c = 0; c < kIdDigits; ++c) {
            for (int d = 0; d <= 9; ++d) {
                QVERIFY(darkness(page, frame, idBubbleCentre(c, d), kIdBubble / 2 - 0.3,
                                 kIdBubble / 2 + 0.3) > 0.2);
            }
        }
    }
}

void SheetsTest::offeredOptions() {
    // The test's own order keeps a blank option in its place: no bubble there.
    QuestionRecord r;
    // A scrambled version differs: there the filled options move to the front, so a gap at B
    // leaves A and B on offer.
    r.set(QStringLiteral("Q"), {"a", "", "c", "d"}, "A", "M");
    QCOMPARE(sheetOffers(r, 1), true);
    QCOMPARE(sheetOffers(r, 2), false);
    QCOMPARE(sheetOffers(r, 4), true);
    r.set(QStringLiteral("Q"), {}, "A", "M");  // nothing filled: all four, so it can be answered
    for (int k = 1; k <= 4; ++k) QVERIFY(sheetOffers(r, k));
    // For a true/false question only the first two options count, even when the later ones hold
    // text.
    r.set(QStringLiteral("Q"), {"True", "False", "stray", "text"}, "A", "T");
    QCOMPARE(sheetOffers(r, 3), false);
    // Option numbers run from 1 to 4; those just outside give false.
    QCOMPARE(sheetOffers(r, 0), false);
    QCOMPARE(sheetOffers(r, 5), false);
}

void SheetsTest::rosterSheetsHandOutVersionsInTurn() {
    auto data = test(5);
    const QList<Version> versions{Version::scrambled(*data, 5, 3, 1),
                                  Version::scrambled(*data, 5, 3, 2)};
    // The longest name a roster takes, in a script of three UTF-8 bytes a letter.
    const QList<Student> students{{"Ann Lee", "1001"},
                                  {QString::fromUtf8("Zo\u00eb Brown"), "1002"},
                                  {QString(60, QChar(0x5f20)), QString(32, QLatin1Char('9'))}};
    const QList<QImage> pages = render(answerSheetsPdf(*data, versions, QStringLiteral("Quiz"),
                                                       "0badcafe", students, QPageSize::A4));
    // A failed comparison leaves the test function at once, so the loop below can't index pages
    // that are not there.
    QCOMPARE(pages.size(), 3);
    const proof::PageFrame frame(QPageSize::A4, kRenderDpi);
    for (int k = 0; k < 3; ++k) {
        const std::optional<SheetCode> code = readCode(pages.at(k));
        QVERIFY(code.has_value());
        QCOMPARE(code->studentId, students.at(k).id);
        QCOMPARE(code->name, students.at(k).name);
        QCOMPARE(code->version, k % 2 + 1);
        // No ID grid on a roster's sheet: the ID is printed and in the code.
        QVERIFY(darkness(pages.at(k), frame, sheet::idBubbleCentre(5, 5), 0, 3) < 0.02);
    }
}

int main(int argc, char** argv) {
    // Drawing text needs Qt's font system, which a QGuiApplication sets up and a QCoreApplication
    // does not.
    QGuiApplication app(argc, argv);
    SheetsTest test;
    // The exit code is 0 only when no test has failed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sheets.moc"
