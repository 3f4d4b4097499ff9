// SPDX-License-Identifier: GPL-3.0-or-later
// Reading marked sheets: our own sheets, marked as people mark them and
// damaged as scanners and phones damage them, must read back exactly, with
// every doubtful mark flagged and no answer read as another.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "SheetMarker.h"
#include "paper/AnswerSheet.h"
#include "paper/ReviewPdf.h"
#include "paper/ScanRun.h"
#include "paper/Scanner.h"
#include "paper/SheetLayout.h"
#include "testfile/TestFile.h"

using proof::Damage;

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The pages of a review PDF that name a student, as pdftotext lays them out.
QStringList reviewPagesOf(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000)) return {};
    return QString::fromUtf8(text.readAllStandardOutput())
        .split(QLatin1Char('\f'), Qt::SkipEmptyParts)
        .filter(QStringLiteral("student"));
}

constexpr int kCount = 40;

std::unique_ptr<TestProgram> fortyQuestions() {
    auto data = std::make_unique<TestProgram>();
    data->ClearTestQuestions();
    for (int i = 1; i <= kCount; ++i) {
        const QString q = QStringLiteral("Q%1").arg(i);
        if (i % 4 == 0) {
            data->TestQuestions(i).set(q, {"True", "False"}, "B", "T");
        } else if (i % 5 == 0) {
            data->TestQuestions(i).set(q, {"a", "b", "c"}, "C", "M");
        } else {
            data->TestQuestions(i).set(q, {"a", "b", "c", "d"}, "A", "M");
        }
    }
    return data;
}

// A page of a PDF as the reader gets it from a scanner's PDF.
QImage renderPage(const QByteArray& pdf, int dpi, int page) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
    file.close();
    return loadScanPage({path, page}, dpi).image;
}

// The answer sheet of one version, titled "Quiz" (a roster's sheet when
// students are given), as a scanner's PDF gives it, in colour to be marked.
QImage quizSheet(const TestProgram& data, const Version& version, const QString& fingerprint,
                 QPageSize::PageSizeId paper = QPageSize::A4, int dpi = 200,
                 const QList<Student>& students = {}) {
    return renderPage(answerSheetsPdf(data, {version}, QStringLiteral("Quiz"), fingerprint,
                                      students, paper),
                      dpi, 1)
        .convertToFormat(QImage::Format_RGB32);
}

// The ID's digits bubbled as a class bubbles them: a tick, a cross, a light
// fill and a fill, in turn.
const QList<proof::Mark> kHandBubbledId{proof::Mark::Tick, proof::Mark::Filled, proof::Mark::Cross,
                                        proof::Mark::Light};

// Marks every printed question one way or another, and the ID's digits with
// idMarks (fills where it is short); returns what a careful reader must make
// of the questions, in printed order.
QString markSheet(QImage& page, const proof::PageFrame& frame, const TestProgram& data,
                  const Version& version, const QString& id, const QColor& ink = proof::kPencil,
                  const QList<proof::Mark>& idMarks = kHandBubbledId, double pressure = 1) {
    using proof::Answering;
    // Every kind of marking, in turn down the sheet.
    static constexpr Answering kinds[10] = {
        Answering::Filled,
        Answering::Blank,
        Answering::Half,
        Answering::Light,
        Answering::Tick,
        Answering::Cross,
        Answering::FilledOverErasure,
        Answering::TwoFilled,
        Answering::FilledAndStrayDot,
        Answering::Changed,
    };
    QString expected;
    for (int p = 1; p <= kCount; ++p) {
        const QList<int> offered = proof::offeredOptions(data, version, p);
        const int pick = offered.at(p % offered.size());
        const int other = offered.at((p + 1) % offered.size());
        expected += proof::markQuestion(page, frame, p, pick, other, offered.first(),
                                        kinds[p % 10], ink, proof::Mark::RubbedOut, pressure);
    }
    proof::markId(page, frame, id, ink, idMarks, pressure);
    return expected;
}

}  // namespace

class ScanTest : public QObject {
    Q_OBJECT
  private slots:
    void readsMarkedSheets_data();
    void readsMarkedSheets();
    void phonePhotosNeverReadAnAnswerAsAnother();
    void findsTheCornerMarksFarFromTheCode_data();
    void findsTheCornerMarksFarFromTheCode();
    void readsSheetsAsTheyReallyComeBack_data();
    void readsSheetsAsTheyReallyComeBack();
    void findsTheSheetWhereverItLies_data();
    void findsTheSheetWhereverItLies();
    void aDesksGrainIsNoPageOfCodes();
    void oneCoveredCornerMarkIsReadOrNamed_data();
    void oneCoveredCornerMarkIsReadOrNamed();
    void faintGreyIsNoMark_data();
    void faintGreyIsNoMark();
    void rubbedOutAnswersAreNeverRead_data();
    void rubbedOutAnswersAreNeverRead();
    void bubbledIdIsReadOrLeftUndecided_data();
    void bubbledIdIsReadOrLeftUndecided();
    void sheetWithoutAStudentIsKeptForReview();
    void tsttoolWritesUndecidedIdsAsStars();
    void rosterSheetTakesItsStudentFromTheCode();
    void refusesWhatIsNotOurSheet();
    void tsttoolScansAPileOfPages();
    void keepsUndecidedQuestionsForReview();
    void questionRowsStayInTheirPlace();
    void loaderKeepsEachPageItsOwnFile();
    void loaderReadsBigPhotosButNotImageBombs();
};

void ScanTest::readsMarkedSheets_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("paper");
    QTest::addColumn<Damage>("damage");
    QTest::newRow("clean, 200 dpi, A4") << 200 << int(QPageSize::A4) << Damage{};
    QTest::newRow("scanner, 150 dpi, 3 degrees, Letter")
        << 150 << int(QPageSize::Letter) << Damage{3, false, 0, 0.5, 6, 0, 0};
    QTest::newRow("scanner, 300 dpi, -10 degrees")
        << 300 << int(QPageSize::A4) << Damage{-10, false, 0, 0, 4, 0, 0};
    QTest::newRow("upside down, 200 dpi")
        << 200 << int(QPageSize::A4) << Damage{1.5, true, 0, 0, 0, 0, 0};
    QTest::newRow("phone: perspective, blur, noise, JPEG 40, shadow")
        << 200 << int(QPageSize::A4) << Damage{-4, false, 0.06, 1.0, 12, 40, 0.45};
}

void ScanTest::readsMarkedSheets() {
    QFETCH(int, dpi);
    QFETCH(int, paper);
    QFETCH(Damage, damage);
    const auto pageSize = QPageSize::PageSizeId(paper);
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::scrambled(*data, kCount, 5, 2);
    QImage page = quizSheet(*data, version, fingerprint, pageSize, dpi);
    QVERIFY(!page.isNull());
    const QString expected =
        markSheet(page, proof::PageFrame(pageSize, dpi), *data, version, QStringLiteral("4071"));
    const QImage scanned = proof::damaged(page, damage, 1);

    const SheetReader reader(*data, kCount, fingerprint);
    QElapsedTimer timer;
    timer.start();
    const ReadSheet read = reader.read(scanned);
    qInfo("read in %lld ms", timer.elapsed());
    QCOMPARE(read.problem, QString());
    QCOMPARE(read.status, ReadSheet::Read);
    QCOMPARE(read.code.version, 2);
    QCOMPARE(read.studentId, QStringLiteral("4071"));
    QCOMPARE(read.printed, expected);
    QCOMPARE(read.answers, version.toOriginalOrder(expected));
}

// Phone photos of sheets marked at random (the benchmark's mix): a blurred
// filled bubble near a corner was once taken for the corner mark, which moved
// every bubble around it, and filled answers were read as blanks or as their
// neighbours without a flag. Whatever is read must be the mark or a flag, on
// careful sheets and on a class's (ticks, crosses, light fills, IDs bubbled
// the same way).
void ScanTest::phonePhotosNeverReadAnAnswerAsAnother() {
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::scrambled(*data, kCount, 11, 3);
    const QImage blank = quizSheet(*data, version, fingerprint);
    QVERIFY(!blank.isNull());
    const proof::PageFrame frame(QPageSize::A4, 200);
    const SheetReader reader(*data, kCount, fingerprint);
    for (quint32 seed = 1; seed <= 16; ++seed) {
        QRandomGenerator random(seed);
        QImage page = blank.copy();
        const auto hand = seed <= 8 ? proof::Hand::Careful : proof::Hand::Class;
        const proof::RandomMarks marks =
            proof::markRandomly(page, frame, *data, version, kCount, QStringLiteral("52031"),
                                random, proof::kPencil, hand);
        const double degrees = 8 * random.generateDouble() - 4;
        const ReadSheet read = reader.read(
            proof::damaged(page, Damage{degrees, false, 0.06, 1.0, 12, 40, 0.45}, seed));
        QCOMPARE(read.status, ReadSheet::Read);
        for (int p = 0; p < kCount; ++p) {
            if (read.printed.at(p) != QLatin1Char('*')) {
                QVERIFY2(read.printed.at(p) == marks.expected.at(p),
                         qPrintable(QStringLiteral("seed %1, question %2: marked %3, read %4")
                                        .arg(seed)
                                        .arg(p + 1)
                                        .arg(marks.expected.at(p))
                                        .arg(read.printed.at(p))));
            }
        }
        QVERIFY(read.idUndecided || read.studentId == QStringLiteral("52031"));
    }
}

// Sheets made as the benchmark makes them, seed by seed, where it once found
// a fault. At 150 dpi the corner marks were looked for where a perspective
// fitted to the code's four corners put them, and a pixel of skew carried down
// the frame put the bottom ones beyond the search (seed 2000154). Under a
// thumb, the thumb was taken for the covered corner mark, and a frame whose
// far corner showed no bubble outline at all passed its check, so 42 answers
// were read wrong without a flag (seed 11000051, the class's marks).
void ScanTest::findsTheCornerMarksFarFromTheCode_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("byAClass");  // the class's marks; else a careful student's
    QTest::addColumn<bool>("thumb");     // a thumb over one corner mark, picked by the seed
    const int letter = int(QPageSize::Letter);
    QTest::newRow("seed 2000154") << quint32(2000154) << 150 << letter << false << false;
    QTest::newRow("seed 2000007") << quint32(2000007) << 150 << letter << false << false;
    QTest::newRow("seed 2000099") << quint32(2000099) << 150 << letter << false << false;
    QTest::newRow("seed 11000051, a thumb")
        << quint32(11000051) << 200 << int(QPageSize::A4) << true << true;
}

void ScanTest::findsTheCornerMarksFarFromTheCode() {
    QFETCH(quint32, seed);
    QFETCH(int, dpi);
    QFETCH(int, paper);
    QFETCH(bool, byAClass);
    QFETCH(bool, thumb);
    constexpr int kQuestions = 100;
    const auto pageSize = QPageSize::PageSizeId(paper);
    auto data = proof::hundredQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kQuestions));
    QList<Version> versions;
    for (int v = 1; v <= 4; ++v)
        versions << Version::scrambled(*data, kQuestions, defaultSeed(fingerprint), v);
    QRandomGenerator random(seed);
    const int v = int(random.bounded(4));
    QString id;
    for (int k = 0; k < 6; ++k) id += QChar(u'0' + random.bounded(10));
    QImage page = renderPage(answerSheetsPdf(*data, versions, QStringLiteral("Benchmark"),
                                             fingerprint, {}, pageSize),
                             dpi, v + 1)
                      .convertToFormat(QImage::Format_RGB32);
    QVERIFY(!page.isNull());
    const proof::RandomMarks marks = proof::markRandomly(
        page, proof::PageFrame(pageSize, dpi), *data, versions.at(v), kQuestions, id, random,
        proof::kPencil, byAClass ? proof::Hand::Class : proof::Hand::Careful);
    Damage damage{0.5 * (2 * random.generateDouble() - 1), false, 0, 0.5, 4, 0, 0};
    if (thumb) damage.coverCorner = int(random.bounded(4));
    const QImage scanned = proof::damaged(page, damage, seed);

    const ReadSheet read = SheetReader(*data, kQuestions, fingerprint).read(scanned);
    QCOMPARE(read.problem, QString());
    QCOMPARE(read.status, ReadSheet::Read);
    QCOMPARE(read.code.version, v + 1);
    QCOMPARE(read.studentId, id);
    for (int p = 0; p < kQuestions; ++p) {
        // A doubtful mark is flagged; everything else reads as marked.
        QVERIFY2(read.printed.at(p) == marks.expected.at(p),
                 qPrintable(QStringLiteral("question %1: marked %2, read %3")
                                .arg(p + 1)
                                .arg(marks.expected.at(p))
                                .arg(read.printed.at(p))));
    }
}

// Sheets as they lie on scanner beds and desks. A dark surround used to close
// round the paper so that the corner marks were only holes in it, and a page
// turned further than 10 degrees, a phone held at a slant or a shadow across
// the sheet lost it too. Each must be found and read exactly.
void ScanTest::findsTheSheetWhereverItLies_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QColor>("ink");
    using proof::Surround;
    const auto with = [](Surround surround, double degrees) {
        Damage d{degrees, false, 0, 0.5, 4, 0, 0};
        d.surround = surround;
        return d;
    };
    QTest::newRow("grey bed, 7 degrees") << 200 << with(Surround::GreyBed, 7) << proof::kPencil;
    QTest::newRow("grey bed, -4.5 degrees")
        << 150 << with(Surround::GreyBed, -4.5) << proof::kPencil;
    Damage border{};
    border.surround = Surround::BlackBorder;
    QTest::newRow("black 6-pixel border") << 200 << border << proof::kPencil;
    QTest::newRow("turned 90 degrees") << 200 << with(Surround::Light, 90) << proof::kPencil;
    QTest::newRow("turned 135 degrees on a grey bed")
        << 200 << with(Surround::GreyBed, 135) << proof::kPencil;
    QTest::newRow("turned -60 degrees") << 200 << with(Surround::Light, -60) << proof::kPencil;

    // Phone photos on a wooden desk: held at a slant of some 30 degrees, a
    // shadow across the sheet, fingers at its edge.
    Damage desk{20, false, 0.3, 1.0, 10, 60, 0.3};
    desk.surround = Surround::WoodDesk;
    desk.foreshorten = 0.15;
    desk.shadowBand = 0.45;
    desk.hand = true;
    desk.canvas = QSize(3000, 4000);
    QTest::newRow("desk, 12 MP, tilted, shadow band, hand") << 250 << desk << proof::kPencil;
    Damage small = desk;
    small.degrees = -170;
    small.perspective = -0.2;
    small.foreshorten = 0.1;
    small.canvas = QSize(1200, 1700);
    QTest::newRow("desk, 2 MP, tilted the other way, upside down")
        << 200 << small << proof::kPencil;
    Damage colour{-8, false, 0.15, 0.8, 8, 70, 0.2};
    colour.surround = Surround::GreyBed;
    colour.foreshorten = 0.07;
    colour.colour = true;
    colour.bleed = 0.15;
    colour.canvas = QSize(3000, 4000);
    QTest::newRow("colour photo, ballpoint, bleed-through") << 250 << colour << proof::kBallpoint;
    QTest::newRow("colour photo, soft pencil, bleed-through")
        << 250 << colour << proof::kSoftPencil;
}

void ScanTest::findsTheSheetWhereverItLies() {
    QFETCH(int, dpi);
    QFETCH(Damage, damage);
    QFETCH(QColor, ink);
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::scrambled(*data, kCount, 5, 3);
    QImage page = quizSheet(*data, version, fingerprint, QPageSize::A4, dpi);
    QVERIFY(!page.isNull());
    const QString expected = markSheet(page, proof::PageFrame(QPageSize::A4, dpi), *data, version,
                                       QStringLiteral("3094"), ink);
    const QImage scanned = proof::damaged(page, damage, 3);
    if (!damage.canvas.isEmpty()) QCOMPARE(scanned.size(), damage.canvas);

    QElapsedTimer timer;
    timer.start();
    const ReadSheet read = SheetReader(*data, kCount, fingerprint).read(scanned);
    qInfo("read in %lld ms", timer.elapsed());
    QCOMPARE(read.problem, QString());
    QCOMPARE(read.status, ReadSheet::Read);
    QCOMPARE(read.code.version, 3);
    QCOMPARE(read.studentId, QStringLiteral("3094"));
    QCOMPARE(read.printed, expected);

    // Pictures to look at: BREVOX_SHOT_DIR=/tmp/shots, the photo as taken and
    // the review's page of it.
    if (qEnvironmentVariableIsSet("BREVOX_SHOT_DIR")) {
        const QDir shots(qEnvironmentVariable("BREVOX_SHOT_DIR"));
        const QString name = QString::fromLatin1(QTest::currentDataTag())
                                 .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                          QStringLiteral("-"));
        scanned.scaledToHeight(1000, Qt::SmoothTransformation)
            .save(shots.filePath(name + QStringLiteral(".jpg")), "JPG", 85);
        QFile pdf(shots.filePath(name + QStringLiteral("-review.pdf")));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        ReviewPdf review(&pdf);
        review.add(QStringLiteral("photo.jpg"), read);
    }
}

// Sheets as schools hand them in: a copier's black-and-white mode (its
// threshold, or a dither whose erasure is a scatter of dots), a class that
// pressed lightly, a hard shadow's edge across the rows, a page lifted a
// little or a lot. Every kind of mark is on each sheet (half fills and fills
// beside an erasure among them): each is read as marked or flagged, never read
// as another answer or as blank; the page is read at all; and the review is
// told why the page is hard.
void ScanTest::readsSheetsAsTheyReallyComeBack_data() {
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<double>("pressure");
    QTest::addColumn<QString>("condition");
    Damage threshold{0.3, false, 0, 0.6, 14, 0, 0};
    threshold.bilevel = proof::Bilevel::Threshold;
    threshold.threshold = 185;
    QTest::newRow("black and white, threshold") << threshold << 1.0 << "black-and-white";
    Damage dither = threshold;
    dither.bilevel = proof::Bilevel::Dither;
    dither.threshold = 128;
    QTest::newRow("black and white, dithered: erasure and half fill")
        << dither << 1.0 << "black-and-white";
    QTest::newRow("a pale class") << Damage{0.3, false, 0, 0.5, 4, 0, 0} << 0.45 << "pale";
    Damage shadow{0, false, 0.04, 0.8, 6, 70, 0};
    shadow.hardShadow = 0.5;
    shadow.shadowEdgeMm = 0.5;
    QTest::newRow("a hard shadow's edge across the rows") << shadow << 1.0 << "hard shadow";
    Damage photo{3, false, 0, 0.8, 8, 70, 0};
    photo.surround = proof::Surround::WoodDesk;
    photo.canvas = QSize(1500, 2000);
    Damage slight = photo;
    slight.bend = 0.005;
    QTest::newRow("bent slightly (half a percent)") << slight << 1.0 << "";
    Damage strong = photo;
    strong.bend = 0.05;
    QTest::newRow("bent strongly (15 mm in the middle)") << strong << 1.0 << "not flat";
}

void ScanTest::readsSheetsAsTheyReallyComeBack() {
    QFETCH(Damage, damage);
    QFETCH(double, pressure);
    QFETCH(QString, condition);
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::scrambled(*data, kCount, 5, 2);
    QImage page = quizSheet(*data, version, fingerprint);
    QVERIFY(!page.isNull());
    const QString expected =
        markSheet(page, proof::PageFrame(QPageSize::A4, 200), *data, version,
                  QStringLiteral("4071"), proof::kPencil, kHandBubbledId, pressure);
    // Seed 6 puts the hard shadow's edge across the first two columns.
    const QImage scanned = proof::damaged(page, damage, 6);
    const ReadSheet read = SheetReader(*data, kCount, fingerprint).read(scanned);
    QCOMPARE(read.problem, QString());
    QCOMPARE(read.status, ReadSheet::Read);
    for (int p = 0; p < kCount; ++p) {
        const QChar got = read.printed.at(p);
        const QChar want = expected.at(p);
        QVERIFY2(got == want || got == QLatin1Char('*'),
                 qPrintable(QStringLiteral("question %1: marked %2, read %3 (%4; %5)")
                                .arg(p + 1)
                                .arg(want)
                                .arg(got)
                                .arg(read.printed, read.condition)));
    }
    QVERIFY(read.idUndecided || read.studentId == QStringLiteral("4071"));
    QVERIFY2(read.condition.contains(condition), qPrintable(read.condition));
}

// A wooden desk's grain, photographed at a slant, holds many runs that look
// like a code's squares in one row; a page is refused as covered with codes
// only far beyond what any desk shows, and each of these photos is read.
void ScanTest::aDesksGrainIsNoPageOfCodes() {
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::scrambled(*data, kCount, 5, 2);
    Damage desk{20, false, 0.3, 1.0, 10, 60, 0.3};
    desk.surround = proof::Surround::WoodDesk;
    desk.foreshorten = 0.15;
    desk.shadowBand = 0.45;
    desk.hand = true;
    desk.canvas = QSize(3000, 4000);
    const SheetReader reader(*data, kCount, fingerprint);
    for (quint32 seed = 10; seed < 16; ++seed) {
        QImage page = quizSheet(*data, version, fingerprint, QPageSize::A4, 250);
        const QString expected = markSheet(page, proof::PageFrame(QPageSize::A4, 250), *data,
                                           version, QStringLiteral("4711"));
        desk.degrees = -30.0 + 12.0 * (seed - 10);
        const ReadSheet read = reader.read(proof::damaged(page, desk, seed));
        QVERIFY2(read.status == ReadSheet::Read,
                 qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(read.problem)));
        QCOMPARE(read.printed, expected);
    }
}

// A thumb or a staple over one corner mark. The code beside the top-right
// mark stands in for it; elsewhere the three other marks place a sheet that
// lies flat, and the printed bubbles near the covered corner must show it.
// A photo's slant moves the fourth corner where three marks cannot tell: that
// page is named, never guessed.
void ScanTest::oneCoveredCornerMarkIsReadOrNamed_data() {
    QTest::addColumn<int>("corner");
    QTest::addColumn<double>("perspective");
    QTest::addColumn<bool>("read");
    QTest::newRow("top-right, scan") << 1 << 0.0 << true;
    QTest::newRow("top-right, photo at a slant") << 1 << 0.15 << true;
    QTest::newRow("top-left, scan") << 0 << 0.0 << true;
    QTest::newRow("bottom-right, scan") << 2 << 0.0 << true;
    QTest::newRow("bottom-left, scan") << 3 << 0.0 << true;
    QTest::newRow("bottom-left, photo at a slant") << 3 << 0.15 << false;
    QTest::newRow("bottom-right, photo at a slant") << 2 << 0.15 << false;
}

void ScanTest::oneCoveredCornerMarkIsReadOrNamed() {
    QFETCH(int, corner);
    QFETCH(double, perspective);
    QFETCH(bool, read);
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::scrambled(*data, kCount, 5, 1);
    QImage page = quizSheet(*data, version, fingerprint);
    const QString expected =
        markSheet(page, proof::PageFrame(QPageSize::A4, 200), *data, version, QStringLiteral("77"));
    Damage d{-3, false, perspective, 0.5, 4, 0, 0};
    d.foreshorten = perspective / 2;
    d.coverCorner = corner;
    const ReadSheet sheet =
        SheetReader(*data, kCount, fingerprint).read(proof::damaged(page, d, 5));
    if (read) {
        QCOMPARE(sheet.problem, QString());
        QCOMPARE(sheet.printed, expected);
        QCOMPARE(sheet.studentId, QStringLiteral("77"));
    } else {
        static const char* names[] = {"top-left", "top-right", "bottom-right", "bottom-left"};
        QCOMPARE(sheet.status, ReadSheet::NoFrame);
        QCOMPARE(sheet.problem,
                 QStringLiteral("the %1 corner mark was not found (covered?), and the bubbles "
                                "near it are not where the other three marks put them")
                     .arg(QLatin1String(names[corner])));
    }
}

bool writeScannedPdf(const QString& path, const QList<QImage>& pages);
QList<proof::Mark> marksOf(const QString& letters);

// A faint even grey in a bubble, as the back's marks show through thin paper or
// a shadow's edge leaves it (about 0.14 against the paper): no mark alone, and
// passed over beside a fill, a tick or a light fill at least twice as dark. A
// grey near a light fill's darkness (about 0.22 against 0.31) makes the
// question doubtful.
void ScanTest::faintGreyIsNoMark_data() {
    QTest::addColumn<QString>("mark");  // of option A, by letter (marksOf), "" none
    QTest::addColumn<int>("grey");      // of option B
    QTest::addColumn<QChar>("read");
    QTest::addColumn<Damage>("damage");
    const Damage scan{0.7, false, 0, 0.5, 4, 0, 0};
    const Damage phone{-3, false, 0.06, 1.0, 12, 40, 0.45};
    for (const auto& [name, damage] : {std::pair{"scan", scan}, std::pair{"phone", phone}}) {
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, what)));
        };
        row("alone") << "" << 220 << QChar(u'-') << damage;
        row("beside a fill") << "F" << 220 << QChar(u'A') << damage;
        row("beside a tick") << "T" << 220 << QChar(u'A') << damage;
        row("beside a light fill") << "L" << 220 << QChar(u'A') << damage;
        row("darker, beside a light fill") << "L" << 198 << QChar(u'*') << damage;
        row("darker, alone") << "" << 198 << QChar(u'*') << damage;
    }
}

void ScanTest::faintGreyIsNoMark() {
    QFETCH(QString, mark);
    QFETCH(int, grey);
    QFETCH(QChar, read);
    QFETCH(Damage, damage);
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::original(kCount);
    QImage page = quizSheet(*data, version, fingerprint);
    const proof::PageFrame frame(QPageSize::A4, 200);
    // Every question but the first ten filled in, so that the sheet has its
    // own fills and empty bubbles to judge by.
    for (int p = 11; p <= kCount; ++p) {
        proof::markQuestion(page, frame, p, 1, 2, 1, proof::Answering::Filled);
    }
    // Questions 1 to 10 (two to four options, B in each): option B faintly
    // grey, option A marked as the row says.
    for (int p = 1; p <= 10; ++p) {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(grey, grey, grey));
        const double r = sheet::kBubble / 2 * frame.scale;
        painter.drawEllipse(frame.at(sheet::answerBubbleCentre(p, 2)), r * 0.9, r * 0.9);
        painter.end();
        if (!mark.isEmpty()) {
            proof::mark(page, frame, sheet::answerBubbleCentre(p, 1), sheet::kBubble,
                        marksOf(mark).first());
        }
    }
    const ReadSheet sheet =
        SheetReader(*data, kCount, fingerprint).read(proof::damaged(page, damage, 4));
    QCOMPARE(sheet.problem, QString());
    QCOMPARE(sheet.printed.left(10), QString(10, read));
    // The faint grey is lighter than an erasure's shadow or a light fill.
    for (int p = 1; grey == 220 && p <= 10; ++p) {
        QVERIFY2(sheet.darkness.at(p - 1)[1] > 0.08 && sheet.darkness.at(p - 1)[1] < 0.2,
                 qPrintable(QString::number(sheet.darkness.at(p - 1)[1])));
    }
}

// Answers rubbed out: the eraser leaves faint streaks, lighter than a light
// fill. Alone in its question such a shadow is no answer: blank, or left for
// review where the photo is too poor to tell; beside a fill (an answer
// changed) the fill is the answer, or the question is left for review. Never
// the rubbed-out letter. On a scan the reading is exact. Rubbed out in haste,
// the streaks are about as dark on the whole as a light fill, but uneven:
// still never read as the letter.
void ScanTest::rubbedOutAnswersAreNeverRead_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("badly");
    QTest::newRow("scan, 200 dpi")
        << 200 << Damage{0.7, false, 0, 0.5, 4, 0, 0} << proof::kPencil << true << false;
    QTest::newRow("scan, 300 dpi")
        << 300 << Damage{-2, false, 0, 0, 4, 0, 0} << proof::kPencil << true << false;
    QTest::newRow("phone, JPEG 40, shadow")
        << 200 << Damage{-3, false, 0.06, 1.0, 12, 40, 0.45} << proof::kPencil << false << false;
    Damage desk{20, false, 0.3, 1.0, 10, 60, 0.3};
    desk.surround = proof::Surround::WoodDesk;
    desk.foreshorten = 0.15;
    desk.shadowBand = 0.45;
    desk.canvas = QSize(3000, 4000);
    QTest::newRow("desk, 12 MP, shadow band") << 250 << desk << proof::kPencil << false << false;
    Damage small = desk;
    small.degrees = -170;
    small.perspective = -0.2;
    small.foreshorten = 0.1;
    small.canvas = QSize(1200, 1700);
    QTest::newRow("desk, 2 MP") << 200 << small << proof::kPencil << false << false;
    Damage colour{-8, false, 0.15, 0.8, 8, 70, 0.2};
    colour.colour = true;
    colour.bleed = 0.15;
    colour.canvas = QSize(3000, 4000);
    QTest::newRow("colour photo, soft pencil")
        << 250 << colour << proof::kSoftPencil << false << false;
    QTest::newRow("rubbed out in haste, scan")
        << 200 << Damage{0.7, false, 0, 0.5, 4, 0, 0} << proof::kPencil << false << true;
    QTest::newRow("rubbed out in haste, phone")
        << 200 << Damage{-3, false, 0.06, 1.0, 12, 40, 0.45} << proof::kPencil << false << true;
    QTest::newRow("rubbed out in haste, desk") << 250 << desk << proof::kPencil << false << true;
}

void ScanTest::rubbedOutAnswersAreNeverRead() {
    QFETCH(int, dpi);
    QFETCH(Damage, damage);
    QFETCH(QColor, ink);
    QFETCH(bool, exact);
    QFETCH(bool, badly);
    using proof::Answering;
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::scrambled(*data, kCount, 7, 1);
    QImage page = quizSheet(*data, version, fingerprint, QPageSize::A4, dpi);
    const proof::PageFrame frame(QPageSize::A4, dpi);
    // Questions 1-12 rubbed out and left, 13-24 changed, the rest filled.
    QString expected;
    QString rubbed;  // the letter rubbed out, '-' where none was
    for (int p = 1; p <= kCount; ++p) {
        const QList<int> offered = proof::offeredOptions(*data, version, p);
        const int pick = offered.at(p % offered.size());
        const int other = offered.at((p + 1) % offered.size());
        const Answering how = p <= 12   ? Answering::RubbedOut
                              : p <= 24 ? Answering::Changed
                                        : Answering::Filled;
        expected += proof::markQuestion(
            page, frame, p, pick, other, offered.first(), how, ink,
            badly ? proof::Mark::RubbedOutBadly : proof::Mark::RubbedOut);  // in haste, or not
        rubbed += how == Answering::Filled      ? QLatin1Char('-')
                  : how == Answering::RubbedOut ? QChar(u'A' + pick - 1)
                                                : QChar(u'A' + other - 1);
    }
    proof::markId(page, frame, QStringLiteral("815"), ink);
    const ReadSheet sheet =
        SheetReader(*data, kCount, fingerprint).read(proof::damaged(page, damage, 6));
    QCOMPARE(sheet.problem, QString());
    QCOMPARE(sheet.studentId, QStringLiteral("815"));
    if (exact) QCOMPARE(sheet.printed, expected);
    for (int p = 1; p <= kCount; ++p) {
        const QChar read = sheet.printed.at(p - 1);
        QVERIFY2(read == expected.at(p - 1) || (read == QLatin1Char('*') && p <= 24),
                 qPrintable(QStringLiteral("question %1: read %2, marked %3 (%4 rubbed out); "
                                           "darkness %5 %6 %7 %8")
                                .arg(p)
                                .arg(read)
                                .arg(expected.at(p - 1))
                                .arg(rubbed.at(p - 1))
                                .arg(sheet.darkness.at(p - 1)[0], 0, 'f', 2)
                                .arg(sheet.darkness.at(p - 1)[1], 0, 'f', 2)
                                .arg(sheet.darkness.at(p - 1)[2], 0, 'f', 2)
                                .arg(sheet.darkness.at(p - 1)[3], 0, 'f', 2)));
    }
    // Where a photo leaves some for review, most are still read.
    if (!badly)
        QVERIFY2(sheet.printed.left(24).count(QLatin1Char('*')) <= 6, qPrintable(sheet.printed));
}

// The ID grid, digit by digit under the same rule as the answers: a tick, a
// cross or a light fill alone in its column is the digit; a half fill, a
// second bubble or an erasure beside the digit leaves the whole ID undecided,
// never a digit guessed (another student's ID).
// Marks by letter: F filled, H half, L light, T tick, X cross, E erased.
QList<proof::Mark> marksOf(const QString& letters) {
    using proof::Mark;
    QList<Mark> marks;
    for (const QChar c : letters) {
        static const QString kinds = QStringLiteral("FHLTXE");
        static constexpr Mark mark[] = {Mark::Filled, Mark::Half,  Mark::Light,
                                        Mark::Tick,   Mark::Cross, Mark::Erased};
        marks << mark[kinds.indexOf(c)];
    }
    return marks;
}

void ScanTest::bubbledIdIsReadOrLeftUndecided_data() {
    QTest::addColumn<QString>("marks");  // of the digits of 30571, by letter (marksOf)
    QTest::addColumn<int>("column");     // a second mark in this column, -1 none
    QTest::addColumn<int>("digit");
    QTest::addColumn<QString>("second");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("read");  // empty: undecided
    const Damage scan{0.7, false, 0, 0.5, 4, 0, 0};
    const Damage phone{-3, false, 0.06, 1.0, 12, 40, 0.45};
    for (const auto& [name, damage] : {std::pair{"scan", scan}, std::pair{"phone", phone}}) {
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, what)));
        };
        row("ticks, crosses, a light fill")
            << "TXLFT" << -1 << 0 << "F" << damage << QStringLiteral("30571");
        row("a half fill") << "FFHFF" << -1 << 0 << "F" << damage << QString();
        row("two digits in a column") << "TXLFT" << 1 << 8 << "F" << damage << QString();
        row("a tick beside a cross") << "TXLFT" << 3 << 2 << "X" << damage << QString();
        row("a digit beside an erasure") << "TXLFT" << 4 << 6 << "E" << damage << QString();
    }
}

void ScanTest::bubbledIdIsReadOrLeftUndecided() {
    QFETCH(QString, marks);
    QFETCH(int, column);
    QFETCH(int, digit);
    QFETCH(QString, second);
    QFETCH(Damage, damage);
    QFETCH(QString, read);
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::scrambled(*data, kCount, 5, 2);
    QImage page = quizSheet(*data, version, fingerprint);
    const proof::PageFrame frame(QPageSize::A4, 200);
    const QString expected = markSheet(page, frame, *data, version, QStringLiteral("30571"),
                                       proof::kPencil, marksOf(marks));
    if (column >= 0) {
        proof::mark(page, frame, sheet::idBubbleCentre(column, digit), sheet::kIdBubble,
                    marksOf(second).first());
    }
    const ReadSheet sheet =
        SheetReader(*data, kCount, fingerprint).read(proof::damaged(page, damage, 9));
    QCOMPARE(sheet.problem, QString());
    QCOMPARE(sheet.printed, expected);
    QCOMPARE(sheet.studentId, read);
    QCOMPARE(sheet.idUndecided, read.isEmpty());
}

// A sheet whose student cannot be decided keeps its answers: its row is
// written with the ID '*', and the review holds why, with the ID grid cut
// from the sheet for a person to read. A roster makes a bubbled ID that is
// none of its students' undecided, never a new student; a roster's own sheet
// keeps the ID its code carries.
void ScanTest::sheetWithoutAStudentIsKeptForReview() {
    QTemporaryDir dir;
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::scrambled(*data, kCount, 5, 1);
    const proof::PageFrame frame(QPageSize::A4, 200);
    using proof::Mark;
    struct Case {
        QString id;
        QList<Mark> marks;
        QList<Student> printedFor;  // a roster's sheet
        QString file;
    };
    const QList<Case> cases{
        {"1234", kHandBubbledId, {}, "on-roster.png"},
        {"1235", kHandBubbledId, {}, "off-roster.png"},
        {"4321", {Mark::Filled, Mark::Half, Mark::Filled, Mark::Filled}, {}, "half.png"},
        {"", {}, {}, "no-id.png"},
        {"", {}, {{"Ann Lee", "A-1"}}, "ann.png"},
    };
    QList<ScanPage> pages;
    QStringList answers;
    for (const Case& c : cases) {
        QImage page = quizSheet(*data, version, fingerprint, QPageSize::A4, 200, c.printedFor);
        const QString printed =
            markSheet(page, frame, *data, version, c.id, proof::kPencil, c.marks);
        answers << version.toOriginalOrder(printed);
        QVERIFY(page.save(dir.filePath(c.file)));
        pages << ScanPage{dir.filePath(c.file), 0};
    }
    ScanOptions options;
    options.keepReview = true;
    options.roster = {{"Bo Diaz", "1234"}, {"Ann Lee", "A-1"}, {"Cy Ng", "77"}};
    const ScanSummary summary = scanPages(*data, kCount, fingerprint, pages, options);
    QCOMPARE(summary.notGraded, QStringList());
    QCOMPARE(summary.rows, (QList<AnswerRow>{{"1234", "", 1, answers.at(0)},
                                             {"*", "", 1, answers.at(1)},
                                             {"*", "", 1, answers.at(2)},
                                             {"*", "", 1, answers.at(3)},
                                             {"A-1", "Ann Lee", 1, answers.at(4)}}));
    const QString questions = QStringLiteral("; questions ");
    const QStringList why{"", "the student ID 1235 is not on the roster",
                          "the student ID cannot be decided", "the student ID is not filled in",
                          ""};
    QCOMPARE(summary.toReview.size(), 5);
    QCOMPARE(summary.review.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const SheetToReview& r = summary.review.at(i);
        QCOMPARE(r.row, i);
        QCOMPARE(r.idProblem, why.at(i));
        QCOMPARE(r.studentId, summary.rows.at(i).studentId);
        QVERIFY(!r.questions.isEmpty());  // markSheet leaves doubtful marks on every sheet
        if (why.at(i).isEmpty()) {
            QVERIFY(r.idGrid.isNull());
            QVERIFY2(summary.toReview.at(i).startsWith(
                         QStringLiteral("%1: student %2: questions ")
                             .arg(pageName(pages.at(i)), summary.rows.at(i).studentId)),
                     qPrintable(summary.toReview.at(i)));
            continue;
        }
        QVERIFY2(summary.toReview.at(i).startsWith(
                     QStringLiteral("%1: %2, written as *%3")
                         .arg(pageName(pages.at(i)), why.at(i), questions)),
                 qPrintable(summary.toReview.at(i)));
        // The grid cut out whole: each digit bubbled shows darker than an empty
        // bubble of its column.
        QCOMPARE(r.idGrid.size(), idGridRect().size());
        const auto grey = [&](int column, int digit) {
            const QPointF at = sheet::idBubbleCentre(column, digit) * kReviewScale -
                               QPointF(idGridRect().topLeft());
            const double radius = (sheet::kIdBubble / 2 - 0.5) * kReviewScale;
            double sum = 0;
            int n = 0;
            for (int y = int(at.y() - radius); y <= int(at.y() + radius); ++y) {
                for (int x = int(at.x() - radius); x <= int(at.x() + radius); ++x) {
                    if (QLineF(at, QPointF(x, y)).length() > radius) continue;
                    sum += qGray(r.idGrid.pixel(x, y));
                    ++n;
                }
            }
            return sum / n;
        };
        const QString id = cases.at(i).id;
        for (int c = 0; c < id.size(); ++c) {
            const int digit = id.at(c).digitValue();
            const double marked = grey(c, digit);
            const double empty = grey(c, (digit + 5) % 10);
            QVERIFY2(marked < empty - 15, qPrintable(QStringLiteral("%1, digit %2: %3 against %4")
                                                         .arg(id)
                                                         .arg(c)
                                                         .arg(marked)
                                                         .arg(empty)));
        }
    }
}

// tsttool scan --roster: the rows of undecided IDs written as '*' and named on
// stderr, the exit 3 of a scan with something to review; grading them then
// leaves each out by its line, grading the rest.
void ScanTest::tsttoolWritesUndecidedIdsAsStars() {
    QTemporaryDir dir;
    auto data = fortyQuestions();
    const QByteArray testBytes = testFileBytes(*data, kCount);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("quiz.tst")), testBytes));
    const QString fingerprint = testFingerprint(testBytes);
    const Version version = Version::scrambled(*data, kCount, defaultSeed(fingerprint), 1);
    const proof::PageFrame frame(QPageSize::A4, 200);
    QList<QImage> pile;
    for (const char* id : {"1234", "9999", "5678"}) {
        QImage page = quizSheet(*data, version, fingerprint);
        markSheet(page, frame, *data, version, QLatin1String(id));
        pile << page;
    }
    QVERIFY(writeScannedPdf(dir.filePath(QStringLiteral("pile.pdf")), pile));
    QFile roster(dir.filePath(QStringLiteral("roster.csv")));
    QVERIFY(roster.open(QIODevice::WriteOnly));
    roster.write("name,id\nBo Diaz,1234\nCy Ng,5678\n");
    roster.close();

    const auto run = [&](const QStringList& arguments, QString* out, QStringList* err) {
        QProcess tool;
        tool.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(TSTTOOL_PATH), arguments);
        if (!tool.waitForFinished(120000)) return -1;
        *out = QString::fromUtf8(tool.readAllStandardOutput());
        *err = QString::fromUtf8(tool.readAllStandardError())
                   .split(QLatin1Char('\n'))
                   .filter(QStringLiteral("tsttool: "));
        return tool.exitCode();
    };
    QString out;
    QStringList err;
    QCOMPARE(run({"scan", "quiz.tst", "pile.pdf", "-o", "answers.csv", "--roster", "roster.csv",
                  "--review", "review.pdf"},
                 &out, &err),
             3);
    QCOMPARE(out, QStringLiteral("answers.csv: 3 sheets read, 3 sheets to review\n"));
    QCOMPARE(err.size(), 3);
    QVERIFY2(err.at(1).startsWith(QStringLiteral("tsttool: pile.pdf: page 2: the student ID 9999 "
                                                 "is not on the roster, written as *; questions ")),
             qPrintable(err.at(1)));
    QFile csv(dir.filePath(QStringLiteral("answers.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    AnswersCsvResult read = readAnswersCsv(csv.readAll());
    QVERIFY2(read, qPrintable(read.error));
    QList<AnswerRow> rows = read.rows;
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).studentId, QStringLiteral("1234"));
    QCOMPARE(rows.at(1).studentId, QStringLiteral("*"));
    QCOMPARE(rows.at(2).studentId, QStringLiteral("5678"));
    QCOMPARE(rows.at(1).answers, rows.at(0).answers);  // the same marks, kept whole

    // The review names the sheet without a student.
    const QStringList reviewPages = reviewPagesOf(dir.filePath(QStringLiteral("review.pdf")));
    QCOMPARE(reviewPages.size(), 3);
    QVERIFY2(reviewPages.at(1).contains(
                 QStringLiteral("student * (the student ID 9999 is not on the roster)")),
             qPrintable(reviewPages.at(1)));

    // Without the roster the same ID stands as read.
    QCOMPARE(run({"scan", "quiz.tst", "pile.pdf", "-o", "open.csv"}, &out, &err), 3);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("open.csv"))) ||
            QFile(dir.filePath(QStringLiteral("open.csv"))).size() > 0);
    QFile open(dir.filePath(QStringLiteral("open.csv")));
    QVERIFY(open.open(QIODevice::ReadOnly));
    read = readAnswersCsv(open.readAll());
    QVERIFY2(read, qPrintable(read.error));
    rows = read.rows;
    QCOMPARE(rows.at(1).studentId, QStringLiteral("9999"));

    // A broken roster stops the scan before anything is written.
    roster.open(QIODevice::WriteOnly);
    roster.write("name,id\nBo Diaz,1234\nCy Ng,1234\n");
    roster.close();
    QCOMPARE(run({"scan", "quiz.tst", "pile.pdf", "-o", "none.csv", "--roster", "roster.csv"}, &out,
                 &err),
             1);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.csv"))));

    // Grading leaves the '*' row out by its line and grades the others.
    QCOMPARE(run({"grade", "quiz.tst", "--answers", "answers.csv", "-o", "grades.csv"}, &out, &err),
             3);
    QVERIFY2(!err.filter(QStringLiteral("tsttool: answers.csv:3: the scan could not decide the "
                                        "student ID (*): put the student's ID in its place to "
                                        "grade the row"))
                  .isEmpty(),
             qPrintable(err.join(QLatin1Char('\n'))));
    QCOMPARE(err.filter(QStringLiteral("answers.csv:3:")).size(), 1);
    // The two graded rows' undecided questions, the '*' row's not among them.
    QVERIFY2(
        !err.filter(QStringLiteral("answers.csv: 24 undecided answers counted wrong")).isEmpty(),
        qPrintable(err.join(QLatin1Char('\n'))));
    QFile grades(dir.filePath(QStringLiteral("grades.csv")));
    QVERIFY(grades.open(QIODevice::ReadOnly));
    const QByteArray graded = grades.readAll();
    QVERIFY(graded.contains("\n1234,") || graded.contains("\r\n1234,"));
    QVERIFY(graded.contains("5678,"));
    QVERIFY(!graded.contains("\n*,"));
}

void ScanTest::rosterSheetTakesItsStudentFromTheCode() {
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::original(kCount);
    QImage page =
        quizSheet(*data, version, fingerprint, QPageSize::A4, 200, {{"Ann Lee", "S-1001"}});
    const QString expected =
        markSheet(page, proof::PageFrame(QPageSize::A4, 200), *data, version, QString());
    // As a scanner's TIFF file.
    QTemporaryDir dir;
    const QString tiff = dir.filePath(QStringLiteral("scan.tiff"));
    QVERIFY(page.save(tiff, "TIFF"));
    const ScanPageImage loaded = loadScanPage({tiff, 0}, 0);
    QVERIFY2(!loaded.image.isNull(), qPrintable(loaded.error));
    const ReadSheet read = SheetReader(*data, kCount, fingerprint).read(loaded.image);
    QCOMPARE(read.status, ReadSheet::Read);
    QCOMPARE(read.studentId, QStringLiteral("S-1001"));
    QCOMPARE(read.code.name, QStringLiteral("Ann Lee"));
    QCOMPARE(read.code.version, 0);
    QCOMPARE(read.answers, expected);  // the test's own order: nothing to map
}

void ScanTest::refusesWhatIsNotOurSheet() {
    auto data = fortyQuestions();
    const Version version = Version::original(kCount);
    const QImage other = quizSheet(*data, version, QStringLiteral("0badcafe"), QPageSize::A4, 150);
    const SheetReader reader(*data, kCount, testFingerprint(testFileBytes(*data, kCount)));
    const ReadSheet read = reader.read(other);
    QCOMPARE(read.status, ReadSheet::OtherTest);
    QVERIFY(read.problem.contains(QStringLiteral("another test")));

    QImage blank(1240, 1754, QImage::Format_Grayscale8);
    blank.fill(255);
    QCOMPARE(reader.read(blank).status, ReadSheet::NoCode);
}

// A scanner's PDF of the given pages, each drawn over a whole A4 page.
bool writeScannedPdf(const QString& path, const QList<QImage>& pages) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(200);
    QPainter painter(&writer);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) writer.newPage();
        painter.drawImage(QRect(0, 0, writer.width(), writer.height()), pages.at(i));
    }
    return true;
}

void ScanTest::tsttoolScansAPileOfPages() {
    QTemporaryDir dir;
    auto data = fortyQuestions();
    const QByteArray testBytes = testFileBytes(*data, kCount);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("quiz.tst")), testBytes));
    const QString fingerprint = testFingerprint(testBytes);
    const QList<Version> versions{Version::scrambled(*data, kCount, defaultSeed(fingerprint), 1),
                                  Version::scrambled(*data, kCount, defaultSeed(fingerprint), 2)};
    const proof::PageFrame frame(QPageSize::A4, 200);
    auto marked = [&](const Version& v, const QString& id, QString* expected, const QString& fp) {
        QImage page = quizSheet(*data, v, fp);
        *expected = v.toOriginalOrder(markSheet(page, frame, *data, v, id));
        return page;
    };
    QString first, second, other, again;
    const QList<QImage> pile{marked(versions.at(0), "1234", &first, fingerprint),
                             marked(versions.at(1), "5678", &second, fingerprint),
                             marked(versions.at(0), "9999", &other, "0badcafe"),
                             marked(versions.at(1), "1234", &again, fingerprint)};
    QVERIFY(writeScannedPdf(dir.filePath(QStringLiteral("pile.pdf")), pile));
    // And a phone's photo in a folder, of a roster's sheet.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("photos")));
    QImage photo =
        quizSheet(*data, versions.at(1), fingerprint, QPageSize::A4, 200, {{"Ann Lee", "A-1"}});
    const QString photoAnswers =
        versions.at(1).toOriginalOrder(markSheet(photo, frame, *data, versions.at(1), QString()));
    QVERIFY(proof::damaged(photo, Damage{-4, false, 0.05, 0.8, 8, 60, 0.3}, 7)
                .save(dir.filePath(QStringLiteral("photos/ann.jpg")), "JPEG", 60));

    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(TSTTOOL_PATH), {"scan", "quiz.tst", "pile.pdf", "photos", "-o",
                                              "answers.csv", "--review", "review.pdf"});
    QVERIFY(tool.waitForFinished(120000));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QStringList err = QString::fromUtf8(tool.readAllStandardError())
                                .split(QLatin1Char('\n'))
                                .filter(QStringLiteral("tsttool: "));
    QCOMPARE(out,
             QStringLiteral("answers.csv: 4 sheets read, 1 page not graded, 4 sheets to review\n"));
    QCOMPARE(tool.exitCode(), 3);
    QCOMPARE(err.size(), 5);
    QVERIFY2(err.at(0).startsWith(QStringLiteral("tsttool: pile.pdf: page 3: a sheet of another "
                                                 "test (test 0badcafe, not ")),
             qPrintable(err.at(0)));
    // Every sheet has the same kinds of doubtful marks at the same printed places.
    QVERIFY2(
        err.at(1).startsWith(QStringLiteral("tsttool: pile.pdf: page 1: student 1234: questions ")),
        qPrintable(err.at(1)));
    // A student's second sheet is kept, for grading to count the first or the
    // teacher to choose it.
    QVERIFY2(err.at(3).startsWith(QStringLiteral(
                 "tsttool: pile.pdf: page 4: student 1234 again (first on pile.pdf: page 1): both "
                 "sheets are kept, and grading counts the first unless another is chosen; "
                 "questions ")),
             qPrintable(err.at(3)));

    // The review: every sheet found (not the other test's), marks circled.
    const QStringList reviewPages = reviewPagesOf(dir.filePath(QStringLiteral("review.pdf")));
    QCOMPARE(reviewPages.size(), 4);
    QVERIFY(reviewPages.at(0).contains(QStringLiteral("pile.pdf: page 1")));
    QVERIFY(reviewPages.at(2).contains(QStringLiteral("pile.pdf: page 4")));
    QVERIFY(reviewPages.at(3).contains(QStringLiteral("Ann Lee")));
    // A scrambled version's undecided questions: by the test's numbers, in that
    // order, each with the number printed on the sheet, and the test's number
    // beside each highlighted row.
    const QString firstPage = reviewPages.at(0).simplified();
    QStringList undecided;
    for (int record = 1; record <= kCount; ++record) {
        if (first.at(record - 1) != QLatin1Char('*')) continue;
        const int printedAt = versions.at(0).positionOf(record);
        undecided << (printedAt == record
                          ? QStringLiteral("question %1").arg(record)
                          : QStringLiteral("question %1 (printed as %2 on this sheet)")
                                .arg(record)
                                .arg(printedAt));
        QVERIFY2(firstPage.contains(QRegularExpression(QStringLiteral("\\bQ%1\\b").arg(record))),
                 qPrintable(QString::number(record)));
    }
    QVERIFY(undecided.size() >= 4);
    QVERIFY(undecided.join(QString()).contains(QStringLiteral("printed as")));
    QVERIFY2(firstPage.contains(QStringLiteral("Undecided: %1.").arg(undecided.join("; "))),
             qPrintable(firstPage));
    // The second sheet of 1234 was kept: its undecided questions, and that
    // the first sheet counts unless another is chosen.
    const QString again4 = reviewPages.at(2).simplified();
    QVERIFY2(again4.contains(QStringLiteral("Student 1234 again (first on pile.pdf: page 1): "
                                            "both sheets are kept, and grading counts the first "
                                            "unless another is chosen.")),
             qPrintable(again4));
    QVERIFY(again4.contains(QStringLiteral("Undecided: question")));
    QVERIFY(again4.contains(QRegularExpression(QStringLiteral("\\bQ\\d+\\b"))));
    if (qEnvironmentVariableIsSet("BREVOX_KEEP_REVIEW")) {
        QFile::copy(dir.filePath(QStringLiteral("review.pdf")),
                    qEnvironmentVariable("BREVOX_KEEP_REVIEW"));
    }

    QFile csv(dir.filePath(QStringLiteral("answers.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const AnswersCsvResult read = readAnswersCsv(csv.readAll());
    QVERIFY2(read, qPrintable(read.error));
    QCOMPARE(read.rows, (QList<AnswerRow>{{"1234", "", 1, first},
                                          {"5678", "", 2, second},
                                          {"1234", "", 2, again},
                                          {"A-1", "Ann Lee", 2, photoAnswers}}));
}

// What the teacher's window reviews: each undecided question of a graded
// sheet, its options and its row cut from the sheet, the mark inside it; and
// decisions made on the printed letters land in the test's own order.
void ScanTest::keepsUndecidedQuestionsForReview() {
    QTemporaryDir dir;
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::scrambled(*data, kCount, 5, 2);
    QImage page = quizSheet(*data, version, fingerprint);
    QVERIFY(!page.isNull());
    const QString expected =
        markSheet(page, proof::PageFrame(QPageSize::A4, 200), *data, version, QStringLiteral("77"));
    const QString file = dir.filePath(QStringLiteral("sheet.png"));
    QVERIFY(page.save(file));

    // tsttool's call keeps nothing for a review.
    ScanSummary plain = scanPages(*data, kCount, fingerprint, {{file, 0}}, 200);
    QCOMPARE(plain.rows.size(), 1);
    QVERIFY(plain.review.isEmpty());

    ScanOptions options;
    options.keepReview = true;
    const ScanSummary summary = scanPages(*data, kCount, fingerprint, {{file, 0}}, options);
    QCOMPARE(summary.rows, plain.rows);
    QCOMPARE(summary.toReview, plain.toReview);
    // The undecided questions named by the test's own numbers, in that order.
    const QString answers = version.toOriginalOrder(expected);
    QStringList numbers;
    for (int q = 1; q <= kCount; ++q) {
        if (answers.at(q - 1) == QLatin1Char('*')) numbers << QString::number(q);
    }
    QCOMPARE(summary.toReview, QStringList(QStringLiteral("%1: student 77: questions %2 undecided")
                                               .arg(file, numbers.join(QStringLiteral(", ")))));
    QCOMPARE(summary.review.size(), 1);
    const SheetToReview& sheet = summary.review.first();
    QCOMPARE(sheet.row, 0);
    QCOMPARE(sheet.pageName, file);
    QCOMPARE(sheet.studentId, QStringLiteral("77"));
    QCOMPARE(sheet.version.number(), 2);
    QCOMPARE(sheet.printed, expected);
    QList<int> undecided;
    for (int p = 1; p <= kCount; ++p) {
        if (expected.at(p - 1) == QLatin1Char('*')) undecided << p;
    }
    QCOMPARE(sheet.questions.size(), undecided.size());
    // The mean grey inside a bubble of a picture cut from the sheet straightened
    // at scale pixels a millimetre, its corner at the sheet's pixel origin.
    auto greyAt = [](const QImage& row, QPoint origin, double scale, int position, int option) {
        const QPointF centre =
            (sheet::answerBubbleCentre(position, option) * scale) - QPointF(origin);
        const double r = sheet::kBubble / 2 * scale * 0.8;
        double sum = 0;
        int n = 0;
        for (int y = int(centre.y() - r); y <= int(centre.y() + r); ++y) {
            for (int x = int(centre.x() - r); x <= int(centre.x() + r); ++x) {
                if (QLineF(centre, QPointF(x, y)).length() > r) continue;
                sum += qGray(row.pixel(x, y));
                ++n;
            }
        }
        return sum / n;
    };
    auto grey = [&](const QImage& row, int position, int option) {
        return greyAt(row, questionViewRect(position).topLeft(), kReviewScale, position, option);
    };
    for (qsizetype i = 0; i < undecided.size(); ++i) {
        const UndecidedQuestion& q = sheet.questions.at(i);
        const int p = undecided.at(i);
        QCOMPARE(q.position, p);
        QCOMPARE(q.record, version.recordAt(p));
        const QList<int> offered = proof::offeredOptions(*data, version, p);
        QCOMPARE(q.offered, offered);
        // The row with paper around it, and where the row lies in the picture.
        QCOMPARE(q.row.size(), questionViewRect(p).size());
        QCOMPARE(q.rowArea, questionRowRect(p).translated(-questionViewRect(p).topLeft()));
        QVERIFY(QRect(QPoint(0, 0), q.row.size()).contains(q.rowArea));
        // markSheet marks offered[p % n] (and offered[(p + 1) % n]); a third stays empty.
        const int pick = offered.at(p % offered.size());
        const double marked = grey(q.row, p, pick);
        if (offered.size() > 2) {
            const double empty = grey(q.row, p, offered.at((p + 2) % offered.size()));
            QVERIFY2(
                marked < empty - 20,
                qPrintable(
                    QStringLiteral("question %1: %2 against %3").arg(p).arg(marked).arg(empty)));
        }
    }

    // The whole sheet, small and grey, kept to show the row among the others:
    // a filled bubble of a decided question is dark in it, an empty one light.
    QCOMPARE(sheet.sheet.format(), QImage::Format_Grayscale8);
    QCOMPARE(sheet.sheet.size(), (sheet::kFrame * kSheetThumbScale).toSize());
    QVERIFY(sheet.sheet.sizeInBytes() < 250 * 1024);
    int compared = 0;
    for (int p = 10; p <= kCount; p += 10) {  // markSheet fills these whole
        const QList<int> offered = proof::offeredOptions(*data, version, p);
        if (offered.size() < 3) continue;
        const int pick = offered.at(p % offered.size());
        const int empty = offered.at((p + 2) % offered.size());
        QCOMPARE(expected.at(p - 1), QChar(u'A' + pick - 1));
        const double filled = greyAt(sheet.sheet, {}, kSheetThumbScale, p, pick);
        const double paper = greyAt(sheet.sheet, {}, kSheetThumbScale, p, empty);
        QVERIFY2(
            filled < paper - 60,
            qPrintable(QStringLiteral("question %1: %2 against %3").arg(p).arg(filled).arg(paper)));
        ++compared;
    }
    QVERIFY(compared > 0);

    // Decisions in printed letters: the first taken as the letter printed under
    // bubble A, the second as blank, the rest left as they were.
    QString printed = expected;
    printed[undecided.at(0) - 1] = QLatin1Char('A');
    printed[undecided.at(1) - 1] = QLatin1Char('-');
    QCOMPARE(reviewedAnswers(sheet, {QLatin1Char('A'), QLatin1Char('-')}),
             version.toOriginalOrder(printed));
    QCOMPARE(reviewedAnswers(sheet, {}), summary.rows.first().answers);

    // A scan stopped before its first page reads nothing.
    int told = 0;
    options.cancelled = [] { return true; };
    options.progress = [&](int, int) { ++told; };
    const ScanSummary stopped = scanPages(*data, kCount, fingerprint, {{file, 0}}, options);
    QVERIFY(stopped.cancelled);
    QVERIFY(stopped.rows.isEmpty());
    QCOMPARE(told, 0);
}

// Each question's row lies inside the straightened sheet and apart from its
// neighbours, so a cut row shows one question whole and nothing of the next.
void ScanTest::questionRowsStayInTheirPlace() {
    const QRect sheetPixels(QPoint(0, 0), (sheet::kFrame * kReviewScale).toSize());
    for (int p = 1; p <= 100; ++p) {
        const QRect row = questionRowRect(p);
        QVERIFY2(sheetPixels.contains(row), qPrintable(QString::number(p)));
        const QRectF bubbleD = sheet::circleAround(sheet::answerBubbleCentre(p, 4), sheet::kBubble);
        const QRectF bubbleA = sheet::circleAround(sheet::answerBubbleCentre(p, 1), sheet::kBubble);
        QVERIFY(QRectF(row).contains(
            QRectF(bubbleA.topLeft() * kReviewScale, bubbleD.bottomRight() * kReviewScale)));
        if (p % sheet::kRows != 0) QVERIFY(!row.intersects(questionRowRect(p + 1)));
        if (p <= 75) QVERIFY(!row.intersects(questionRowRect(p + sheet::kRows)));

        // The picture shown for review: the row with paper all round, so no
        // ring touches its edge; of the rows beside, never a whole bubble; and
        // nothing of the next column.
        const QRect view = questionViewRect(p);
        QVERIFY2(sheetPixels.contains(view) && view.contains(row), qPrintable(QString::number(p)));
        const double ring = 1.0;  // mm past a bubble's outline its printed ring may reach
        const QRectF rings(bubbleA.topLeft() - QPointF(ring, ring),
                           bubbleD.bottomRight() + QPointF(ring, ring));
        QVERIFY2(QRectF(view).contains(
                     QRectF(rings.topLeft() * kReviewScale, rings.bottomRight() * kReviewScale)),
                 qPrintable(QString::number(p)));
        for (int next : {p - 1, p + 1}) {
            if (next < 1 || next > 100 || (next - 1) / sheet::kRows != (p - 1) / sheet::kRows)
                continue;
            const QRectF bubble =
                sheet::circleAround(sheet::answerBubbleCentre(next, 1), sheet::kBubble);
            QVERIFY(!QRectF(view).contains(
                QRectF(bubble.topLeft() * kReviewScale, bubble.bottomRight() * kReviewScale)));
        }
        if (p <= 75) QVERIFY(!view.intersects(questionRowRect(p + sheet::kRows)));
        // The same place on the small sheet.
        const QRect small = questionViewRect(p, kSheetThumbScale);
        QVERIFY(qAbs(small.center().y() - view.center().y() * kSheetThumbScale / kReviewScale) <=
                1);
    }
}

// The loader keeps a PDF open while its pages follow each other; pages of two
// PDFs taken in turn, an image between them, a page past the end and a file that
// is no PDF must each come out as a page loaded on its own does.
void ScanTest::loaderKeepsEachPageItsOwnFile() {
    QTemporaryDir dir;
    auto data = fortyQuestions();
    const QList<Version> versions{Version::original(kCount),
                                  Version::scrambled(*data, kCount, 5, 1)};
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write(QStringLiteral("a4.pdf"), answerSheetsPdf(*data, versions, QStringLiteral("A"),
                                                            "0badcafe", {}, QPageSize::A4)));
    QVERIFY(write(
        QStringLiteral("letter.pdf"),
        answerSheetsPdf(*data, versions, QStringLiteral("L"), "0badcafe", {}, QPageSize::Letter)));
    QVERIFY(write(QStringLiteral("broken.pdf"), "%PDF-1.4 no more"));
    QImage photo(60, 80, QImage::Format_RGB32);
    photo.fill(Qt::white);
    QVERIFY(photo.save(dir.filePath(QStringLiteral("photo.png"))));
    const auto at = [&](const char* name, int page) {
        return ScanPage{dir.filePath(QString::fromLatin1(name)), page};
    };
    const QList<ScanPage> pages{at("a4.pdf", 1),     at("letter.pdf", 1), at("a4.pdf", 2),
                                at("photo.png", 0),  at("letter.pdf", 2), at("letter.pdf", 3),
                                at("broken.pdf", 1), at("a4.pdf", 1)};
    ScanPageLoader loader;
    for (const ScanPage& page : pages) {
        const ScanPageImage loaded = loader.load(page, 30);
        const ScanPageImage alone = loadScanPage(page, 30);
        QVERIFY2(loaded.image == alone.image, qPrintable(pageName(page)));
        QCOMPARE(loaded.error, alone.error);
    }
    // The two papers differ, so a page from the wrong file would show.
    QVERIFY(loader.load(at("a4.pdf", 1), 30).image.size() !=
            loader.load(at("letter.pdf", 1), 30).image.size());
    const ScanPageImage missing = loader.load(at("letter.pdf", 3), 30);
    QVERIFY(missing.image.isNull());
    QCOMPARE(missing.error, QStringLiteral("the page cannot be rendered"));
    const ScanPageImage broken = loader.load(at("broken.pdf", 1), 30);
    QVERIFY(broken.image.isNull());
    QCOMPARE(broken.error, QStringLiteral("not a readable PDF"));
}

// A PNG whose header claims a size the reader would have to allocate: the
// few bytes of an image bomb.
QByteArray pngClaiming(quint32 width, quint32 height) {
    const auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xffffffffu;
        for (const char byte : bytes) {
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
        }
        return c ^ 0xffffffffu;
    };
    const auto be = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i) b[i] = char(v >> (24 - 8 * i));
        return b;
    };
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        return be(quint32(data.size())) + body + be(crc(body));
    };
    // 8-bit RGB, and a few bytes of compressed rows.
    QByteArray header = be(width) + be(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", QByteArray::fromHex("789c030000000001")) + chunk("IEND", {});
}

// A 600 dpi scan of A4 or a 50 megapixel photo takes more than Qt's default
// 128 MB to hold in colour and must load; a file that only claims a giant size
// must be refused with the reason, before anything is allocated.
void ScanTest::loaderReadsBigPhotosButNotImageBombs() {
    QTemporaryDir dir;
    {
        QImage photo(8160, 6120, QImage::Format_RGB32);  // 50 megapixels
        photo.fill(QColor(200, 190, 170));
        QVERIFY(photo.save(dir.filePath(QStringLiteral("photo.jpg")), "JPEG", 80));
    }
    const ScanPageImage photo = loadScanPage({dir.filePath(QStringLiteral("photo.jpg")), 0}, 0);
    QCOMPARE(photo.error, QString());
    QCOMPARE(photo.image.size(), QSize(8160, 6120));

    QFile bomb(dir.filePath(QStringLiteral("bomb.png")));
    QVERIFY(bomb.open(QIODevice::WriteOnly));
    const QByteArray bytes = pngClaiming(60000, 60000);
    QVERIFY(bomb.write(bytes) == bytes.size());
    bomb.close();
    const ScanPageImage refused = loadScanPage({bomb.fileName(), 0}, 0);
    QVERIFY(refused.image.isNull());
    QCOMPARE(refused.error,
             QStringLiteral("the image is too large to read (60000 x 60000 pixels; at most "
                            "100 megapixels are read)"));
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ScanTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_scan.moc"
