// Reading marked sheets: our own sheets, marked as people mark them and
// damaged as scanners and phones damage them, must read back exactly, with
// every doubtful mark flagged and no answer read as another.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "SheetMarker.h"
#include "paper/AnswerSheet.h"
#include "paper/Scanner.h"
#include "testfile/TestFile.h"

using proof::Damage;
using proof::Mark;

namespace {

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

// The first page of a PDF as the reader gets it from a scanner's PDF.
QImage renderFirstPage(const QByteArray& pdf, int dpi) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
    file.close();
    QString error;
    return loadScanPage({path, 1}, dpi, &error);
}

// Marks every printed question one way or another; returns what a careful
// reader must make of them, in printed order.
QString markSheet(QImage& page, const proof::PageFrame& frame, const TestProgram& data,
                  const Version& version, const QString& id) {
    QString expected;
    for (int p = 1; p <= kCount; ++p) {
        const QuestionRecord r = version.printedRecord(data, p);
        QList<int> offered;
        for (int k = 1; k <= 4; ++k) {
            if (sheetOffers(r, k)) offered << k;
        }
        const int pick = offered.at(p % offered.size());
        const int other = offered.at((p + 1) % offered.size());
        auto at = [&](int option) { return sheet::answerBubbleCentre(p, option); };
        auto put = [&](int option, Mark kind) { proof::mark(page, frame, at(option), sheet::kBubble, kind); };
        const QChar letter(u'A' + pick - 1);
        switch (p % 10) {
            case 1: expected += QLatin1Char('-'); break;
            case 2: put(pick, Mark::Half); expected += QLatin1Char('*'); break;
            case 3: put(pick, Mark::Light); expected += QLatin1Char('*'); break;
            case 4: put(pick, Mark::Tick); expected += QLatin1Char('*'); break;
            case 5: put(pick, Mark::Cross); expected += QLatin1Char('*'); break;
            case 6: put(pick, Mark::Filled); put(other, Mark::Erased); expected += QLatin1Char('*'); break;
            case 7: put(pick, Mark::Filled); put(other, Mark::Filled); expected += QLatin1Char('*'); break;
            case 8: put(pick, Mark::Filled); put(offered.first(), Mark::StrayDot); expected += letter; break;
            default: put(pick, Mark::Filled); expected += letter; break;
        }
    }
    for (int c = 0; c < id.size(); ++c) {
        proof::mark(page, frame, sheet::idBubbleCentre(c, id.at(c).digitValue()), sheet::kIdBubble,
                    Mark::Filled);
    }
    return expected;
}

}  // namespace

class ScanTest : public QObject {
    Q_OBJECT
  private slots:
    void readsMarkedSheets_data();
    void readsMarkedSheets();
    void rosterSheetTakesItsStudentFromTheCode();
    void refusesWhatIsNotOurSheet();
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
    QTest::newRow("upside down, 200 dpi") << 200 << int(QPageSize::A4)
                                          << Damage{1.5, true, 0, 0, 0, 0, 0};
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
    QImage page = renderFirstPage(
        answerSheetsPdf(*data, {version}, QStringLiteral("Quiz"), fingerprint, {}, pageSize), dpi);
    QVERIFY(!page.isNull());
    page = page.convertToFormat(QImage::Format_RGB32);
    const QString expected = markSheet(page, proof::PageFrame(pageSize, dpi), *data, version,
                                       QStringLiteral("4071"));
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

void ScanTest::rosterSheetTakesItsStudentFromTheCode() {
    auto data = fortyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const Version version = Version::original(kCount);
    QImage page = renderFirstPage(answerSheetsPdf(*data, {version}, QStringLiteral("Quiz"),
                                                  fingerprint, {{"Ann Lee", "S-1001"}},
                                                  QPageSize::A4),
                                  200)
                      .convertToFormat(QImage::Format_RGB32);
    const QString expected =
        markSheet(page, proof::PageFrame(QPageSize::A4, 200), *data, version, QString());
    const ReadSheet read = SheetReader(*data, kCount, fingerprint).read(page);
    QCOMPARE(read.status, ReadSheet::Read);
    QCOMPARE(read.studentId, QStringLiteral("S-1001"));
    QCOMPARE(read.code.name, QStringLiteral("Ann Lee"));
    QCOMPARE(read.code.version, 0);
    QCOMPARE(read.answers, expected);  // the test's own order: nothing to map
}

void ScanTest::refusesWhatIsNotOurSheet() {
    auto data = fortyQuestions();
    const Version version = Version::original(kCount);
    const QImage other = renderFirstPage(
        answerSheetsPdf(*data, {version}, QStringLiteral("Quiz"), "0badcafe", {}, QPageSize::A4), 150);
    const SheetReader reader(*data, kCount, testFingerprint(testFileBytes(*data, kCount)));
    const ReadSheet read = reader.read(other);
    QCOMPARE(read.status, ReadSheet::OtherTest);
    QVERIFY(read.problem.contains(QStringLiteral("another test")));

    QImage blank(1240, 1754, QImage::Format_Grayscale8);
    blank.fill(255);
    QCOMPARE(reader.read(blank).status, ReadSheet::NoCode);
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ScanTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_scan.moc"
