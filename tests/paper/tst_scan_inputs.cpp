// SPDX-License-Identifier: GPL-3.0-or-later
// What a scan is given, as people give it: multi-page TIFFs, folders with
// sub-folders and odd things in them, PDFs without pages or with a password,
// two sheets copied onto one page, pages that take forever to read. No page
// may be lost without being named, nothing may block, and one bad file must
// not stop the others.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <memory>

#include "SheetMarker.h"
#include "support/OtherUser.h"
#include "support/Skipping.h"
#include "paper/AnswerSheet.h"
#include "paper/PageSource.h"
#include "paper/ReviewPdf.h"
#include "paper/ScanRun.h"
#include "paper/Scanner.h"
#include "paper/SheetLayout.h"
#include "testfile/TestFile.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int kCount = 20;

std::unique_ptr<TestProgram> twentyQuestions() {
    auto data = std::make_unique<TestProgram>();
    data->ClearTestQuestions();
    for (int i = 1; i <= kCount; ++i)
        data->TestQuestions(i).set(QStringLiteral("Q%1").arg(i), {"a", "b", "c", "d"}, "A", "M");
    return data;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A roster's sheet for one student, unmarked, as a scanner gives it at dpi.
QImage rosterSheet(const TestProgram& data, const QString& fingerprint, const QString& id,
                   int dpi = 200) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.pdf"));
    if (!writeFile(path, answerSheetsPdf(data, {Version::original(kCount)}, QStringLiteral("Quiz"),
                                         fingerprint, {{QStringLiteral("Pupil ") + id, id}},
                                         QPageSize::A4)))
        return {};
    return loadScanPage({path, 1}, dpi).image.convertToFormat(QImage::Format_Grayscale8);
}

// A PDF of these objects (object 1 the catalogue), its cross-reference table
// exact, as a producer writes it.
QByteArray pdfOf(const QList<QByteArray>& objects, const QByteArray& trailer = {}) {
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " +
           trailer + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

const QByteArray kCatalog = "<< /Type /Catalog /Pages 2 0 R >>";

QByteArray onePagePdf(const QByteArray& mediaBox) {
    return pdfOf({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox + " >>"});
}

// A PDF opened only with a user password (the standard 40-bit handler; no
// password a reader could try matches its /U).
QByteArray passwordPdf() {
    const QByteArray o = QCryptographicHash::hash("owner", QCryptographicHash::Sha256);
    const QByteArray u = QCryptographicHash::hash("user", QCryptographicHash::Sha256);
    return pdfOf({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
                  "<< /Filter /Standard /V 1 /R 2 /O <" + o.toHex() + "> /U <" + u.toHex() +
                      "> /P -4 >>"},
                 "/Encrypt 4 0 R /ID [<00112233445566778899aabbccddeeff>"
                 "<00112233445566778899aabbccddeeff>]");
}

// A multi-page TIFF, as a scanner's feeder writes one: grey pages, uncompressed.
QByteArray tiffOf(const QList<QImage>& pages) {
    QByteArray out("II*\0\0\0\0\0", 8);
    const auto put32 = [&](qsizetype at, quint32 v) {
        qToLittleEndian(v, reinterpret_cast<uchar*>(out.data() + at));
    };
    qsizetype link = 4;  // where the offset of the next directory goes
    for (const QImage& page : pages) {
        const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
        const qsizetype strip = out.size();
        for (int y = 0; y < gray.height(); ++y)
            out.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
        if (out.size() % 2) out.append('\0');
        put32(link, quint32(out.size()));
        const QList<std::pair<quint16, quint32>> tags{
            {256, quint32(gray.width())}, {257, quint32(gray.height())}, {258, 8}, {259, 1},
            {262, 1}, {273, quint32(strip)}, {277, 1}, {278, quint32(gray.height())},
            {279, quint32(gray.width() * gray.height())}};
        QByteArray ifd(2 + 12 * tags.size() + 4, '\0');
        qToLittleEndian(quint16(tags.size()), reinterpret_cast<uchar*>(ifd.data()));
        for (qsizetype i = 0; i < tags.size(); ++i) {
            uchar* entry = reinterpret_cast<uchar*>(ifd.data() + 2 + 12 * i);
            qToLittleEndian(tags.at(i).first, entry);
            qToLittleEndian(quint16(4), entry + 2);  // LONG
            qToLittleEndian(quint32(1), entry + 4);
            qToLittleEndian(tags.at(i).second, entry + 8);
        }
        link = out.size() + 2 + 12 * tags.size();
        out += ifd;
    }
    return out;
}

// The listing as lines relative to root: "FILE", "FILE: page N" or "FILE: why".
QStringList listing(const QList<ScanPage>& pages, const QString& root) {
    QStringList lines;
    for (const ScanPage& page : pages) {
        const QString file = QDir(root).relativeFilePath(page.file);
        lines << (!page.problem.isEmpty() ? QStringLiteral("%1: %2").arg(file, page.problem)
                  : page.page == 0        ? file
                                          : QStringLiteral("%1: page %2").arg(file).arg(page.page));
    }
    return lines;
}

// tsttool as a teacher starts it, in dir: the platform it picks itself.
void startTsttool(QProcess& tool, const QString& dir, const QStringList& arguments) {
    tool.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(TSTTOOL_PATH), arguments);
}

}  // namespace

class ScanInputsTest : public QObject {
    Q_OBJECT
  private slots:
    void folderNamesWhatItPassesOver_data();
    void folderNamesWhatItPassesOver();
    void neverOpensWhatIsNoFile();
    void namesAFileThatCannotBeOpened();
    void leavesOutItsOwnReview();
    void loaderSaysWhyAPageCannotBeRead_data();
    void loaderSaysWhyAPageCannotBeRead();
    void transparentPaperIsWhite();
    void readsEveryPageOfATiff();
    void readsOrNamesEachSheetOnOnePage_data();
    void readsOrNamesEachSheetOnOnePage();
    void boundsTheTimeAPageTakes();
    void cancelStopsInsideAPage();
    void tsttoolNamesAnInputWithoutPages();
    void scanPipesItsAnswersIntoGrade();
};

// Each kind of thing a folder of scans may hold, beside one good scan: what
// the listing makes of it. The good scan is always there; nothing is lost
// without a line that names it.
void ScanInputsTest::folderNamesWhatItPassesOver_data() {
    using Make = std::function<bool(const QDir&)>;
    QTest::addColumn<Make>("make");
    QTest::addColumn<QStringList>("expected");
    const auto file = [](const char* name, QByteArray bytes) {
        return Make([name, bytes](const QDir& d) { return writeFile(d.filePath(name), bytes); });
    };
    const QByteArray tiny = [] {
        QImage image(20, 30, QImage::Format_Grayscale8);
        image.fill(255);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }();
    const auto pngIn = [tiny](const char* folder) {
        return Make([folder, tiny](const QDir& d) {
            return d.mkpath(folder) && writeFile(d.filePath(QString::fromLatin1(folder) + "/a.png"), tiny);
        });
    };
    QTest::newRow("nothing else") << Make([](const QDir&) { return true; })
                                  << QStringList{"m.png"};
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO named like a scan")
        << Make([](const QDir& d) {
               return ::mkfifo(QFile::encodeName(d.filePath("f.png")).constData(), 0600) == 0;
           })
        << QStringList{"f.png: passed over: not a regular file (a FIFO)", "m.png"};
    QTest::newRow("a link to a device")
        << Make([](const QDir& d) { return QFile::link("/dev/zero", d.filePath("z.pdf")); })
        << QStringList{"m.png", "z.pdf: passed over: not a regular file (a device)"};
    QTest::newRow("a broken link")
        << Make([](const QDir& d) { return QFile::link(d.filePath("gone.png"), d.filePath("b.png")); })
        << QStringList{"b.png: passed over: a link to nothing", "m.png"};
#endif
    QTest::newRow("a file that is no PDF") << file("a.pdf", "%PDF-1.4 and no more")
                                           << QStringList{"a.pdf: not a readable PDF", "m.png"};
    QTest::newRow("a PDF with an empty page tree")
        << file("e.pdf", pdfOf({kCatalog, "<< /Type /Pages /Kids [] /Count 0 >>"}))
        << QStringList{"e.pdf: no page in this PDF", "m.png"};
    QTest::newRow("a PDF claiming two billion pages")
        << file("e.pdf", pdfOf({kCatalog, "<< /Type /Pages /Kids [] /Count 2000000000 >>"}))
        << QStringList{"e.pdf: no page in this PDF", "m.png"};
    QTest::newRow("a PDF with a password")
        << file("p.pdf", passwordPdf())
        << QStringList{"m.png", "p.pdf: the PDF is protected by a password; save it without one "
                                "to scan it"};
    QTest::newRow("a PDF drawing an image of 100000 x 100000 pixels")
        << file("big.pdf",
                pdfOf({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources "
                       "<< /XObject << /Im1 4 0 R >> >> /Contents 5 0 R >>",
                       "<< /Type /XObject /Subtype /Image /Width 100000 /Height 100000 "
                       "/ColorSpace /DeviceGray /BitsPerComponent 1 /Length 1 >>\nstream\n\0\nendstream",
                       "<< /Length 29 >>\nstream\nq 595 0 0 842 0 0 cm /Im1 Do Q\nendstream"}))
        << QStringList{"big.pdf: the PDF holds an image too large to read (100000 x 100000 "
                       "pixels; at most 100 megapixels are read)",
                       "m.png"};
    // The same, its size told by other objects, or its names written with
    // escapes, as a PDF may: still found before it is drawn.
    QTest::newRow("a PDF drawing a huge image, its size by reference")
        << file("big.pdf",
                pdfOf({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources "
                       "<< /XObject << /Im1 4 0 R >> >> /Contents 5 0 R >>",
                       "<< /Type /XObject /Subtype /Image /Width 6 0 R /Height 7 0 R "
                       "/ColorSpace /DeviceGray /BitsPerComponent 1 /Length 1 "
                       ">>\nstream\n\0\nendstream",
                       "<< /Length 29 >>\nstream\nq 595 0 0 842 0 0 cm /Im1 Do Q\nendstream",
                       "100000", "90000"}))
        << QStringList{
               "big.pdf: the PDF holds an image too large to read (100000 x 90000 "
               "pixels; at most 100 megapixels are read)",
               "m.png"};
    QTest::newRow("a PDF drawing a huge image, its names escaped")
        << file("big.pdf",
                pdfOf({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources "
                       "<< /XObject << /Im1 4 0 R >> >> /Contents 5 0 R >>",
                       "<< /Type /XObject /Subtype /#49mage /W#69dth 100000 /Height 100000 "
                       "/ColorSpace /DeviceGray /BitsPerComponent 1 /Length 1 "
                       ">>\nstream\n\0\nendstream",
                       "<< /Length 29 >>\nstream\nq 595 0 0 842 0 0 cm /Im1 Do Q\nendstream"}))
        << QStringList{
               "big.pdf: the PDF holds an image too large to read (100000 x 100000 "
               "pixels; at most 100 megapixels are read)",
               "m.png"};
    QTest::newRow("a PDF drawing a scan of 1654 x 2339 pixels")
        << file("scan.pdf",
                pdfOf({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources "
                       "<< /XObject << /Im1 4 0 R >> >> /Contents 5 0 R >>",
                       "<< /Type /XObject /Subtype /Image /Width 1654 /Height 2339 "
                       "/ColorSpace /DeviceGray /BitsPerComponent 1 /Length 1 >>\nstream\n\0\nendstream",
                       "<< /Length 29 >>\nstream\nq 595 0 0 842 0 0 cm /Im1 Do Q\nendstream"}))
        << QStringList{"m.png", "scan.pdf: page 1"};
    QTest::newRow("a sub-folder") << pngIn("sub") << QStringList{"m.png", "sub/a.png"};
    QTest::newRow("a folder named like an image")
        << pngIn("x.png") << QStringList{"m.png", "x.png/a.png"};
    QTest::newRow("a folder two levels down")
        << pngIn("sub/deeper")
        << QStringList{"m.png", "sub/deeper: passed over: a folder two levels down (folders are "
                                "read one level deep)"};
    QTest::newRow("an empty sub-folder")
        << Make([](const QDir& d) { return d.mkdir("empty"); })
        << QStringList{"empty: no PDF or image in this folder", "m.png"};
    QTest::newRow("a TIFF of three pages")
        << file("scan.tif", tiffOf({QImage(30, 40, QImage::Format_Grayscale8),
                                    QImage(30, 40, QImage::Format_Grayscale8),
                                    QImage(30, 40, QImage::Format_Grayscale8)}))
        << QStringList{"m.png", "scan.tif: page 1", "scan.tif: page 2", "scan.tif: page 3"};
    QTest::newRow("a TIFF of one page")
        << file("one.tif", tiffOf({QImage(30, 40, QImage::Format_Grayscale8)}))
        << QStringList{"m.png", "one.tif"};
    QTest::newRow("notes and answers are no scans")
        << Make([](const QDir& d) {
               return writeFile(d.filePath("notes.txt"), "x") &&
                      writeFile(d.filePath("answers.csv"), "student_id\n");
           })
        << QStringList{"m.png"};
}

void ScanInputsTest::folderNamesWhatItPassesOver() {
    QFETCH(std::function<bool(const QDir&)>, make);
    QFETCH(QStringList, expected);
    QTemporaryDir root;
    const QDir dir(root.path());
    QImage good(20, 30, QImage::Format_Grayscale8);
    good.fill(255);
    QVERIFY(good.save(dir.filePath("m.png")));
    QVERIFY(make(dir));
    const ScanPagesResult listed = listScanPages({root.path()});
    QVERIFY2(listed, qPrintable(listed.error));
    QCOMPARE(listing(listed.pages, root.path()), expected);
}

// A FIFO or a device given as an input, or found where a file was listed, is
// never opened to be read: a FIFO without a writer would block the scan for ever.
void ScanInputsTest::neverOpensWhatIsNoFile() {
#ifndef Q_OS_UNIX
    QSKIP("FIFOs and device files are of Unix");
#else
    QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe.pdf")).constData(), 0600) == 0);
    QElapsedTimer clock;
    clock.start();
    const ScanPagesResult pipe = listScanPages({dir.filePath("pipe.pdf")});
    QVERIFY(!pipe);
    QCOMPARE(pipe.error, dir.filePath("pipe.pdf") + ": cannot open: not a regular file (a FIFO)");
    const ScanPagesResult device = listScanPages({QStringLiteral("/dev/zero")});
    QVERIFY(!device);
    QCOMPARE(device.error, QStringLiteral("/dev/zero: cannot open: not a regular file (a device)"));
    // A page listed as a file, and a FIFO put in its place before it is read.
    const ScanPageImage pdfPage = loadScanPage({dir.filePath("pipe.pdf"), 1}, 50);
    QVERIFY(pdfPage.image.isNull());
    QCOMPARE(pdfPage.error, QStringLiteral("cannot open: not a regular file"));
    const ScanPageImage imagePage = loadScanPage({dir.filePath("pipe.pdf"), 0}, 50);
    QVERIFY(imagePage.image.isNull());
    QCOMPARE(imagePage.error, QStringLiteral("cannot open: not a regular file"));
    QVERIFY(clock.elapsed() < 5000);
#endif
}

// One file that cannot be opened is named; the others are still read. Root may
// read every file, so under root (as scripts/test and CI run) the listing and
// the reading are done by a child that has given up root.
void ScanInputsTest::namesAFileThatCannotBeOpened() {
#ifndef Q_OS_UNIX
    QSKIP("file modes are of Unix");
#else
    QTemporaryDir root;
    const QDir dir(root.path());
    QImage good(20, 30, QImage::Format_Grayscale8);
    good.fill(255);
    QVERIFY(good.save(dir.filePath("a.png")));
    QVERIFY(good.save(dir.filePath("b.png")));
    // Open to everyone but b.png and the sub-folder "locked".
    QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(dir.filePath("a.png")).constData(), 0644) == 0);
    QVERIFY(::chmod(QFile::encodeName(dir.filePath("b.png")).constData(), 0) == 0);
    // And a sub-folder that cannot be read: named with the reason, not as empty.
    QVERIFY(dir.mkdir("locked"));
    QVERIFY(::chmod(QFile::encodeName(dir.filePath("locked")).constData(), 0) == 0);
    // One line a page: "FILE|PROBLEM|what loading it gave".
    const OtherUserRun run = outputAsUnprivileged([&] {
        QFile probe(dir.filePath("b.png"));
        if (probe.open(QIODevice::ReadOnly)) return QByteArray("may read every file");
        const ScanPagesResult listed = listScanPages({root.path()});
        QStringList lines;
        if (!listed) lines << QStringLiteral("error|") + listed.error;
        for (const ScanPage& page : listed.pages) {
            const ScanPageImage loaded = page.problem.isEmpty() ? loadScanPage(page, 50)
                                                                : ScanPageImage();
            lines << QStringList{dir.relativeFilePath(page.file), page.problem,
                                 page.problem.isEmpty() ? (loaded ? QStringLiteral("read")
                                                                  : loaded.error)
                                                        : QString()}
                         .join(QLatin1Char('|'));
        }
        return lines.join(QLatin1Char('\n')).toUtf8();
    });
    QVERIFY(::chmod(QFile::encodeName(dir.filePath("locked")).constData(), 0755) == 0);
    if (!run.ran) COUNTED_SKIP("no user without privileges to run as");
    if (run.output == "may read every file")
        COUNTED_SKIP("running as a user who may read every file, and not as root");
    QCOMPARE(QString::fromUtf8(run.output).split(QLatin1Char('\n')),
             (QStringList{"a.png||read", "b.png||cannot open: Permission denied",
                          "locked|cannot open: Permission denied|"}));
#endif
}

// A second scan into the folder of the first must not read the first's
// review as a scan; a PDF of the user's own at that name still is one.
void ScanInputsTest::leavesOutItsOwnReview() {
    auto data = twentyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    QTemporaryDir root;
    const QDir dir(root.path());
    const QImage sheet = rosterSheet(*data, fingerprint, "S-1");
    QVERIFY(sheet.save(dir.filePath("a.png")));
    {
        QFile file(dir.filePath("review.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        ReviewPdf review(&file);
        review.add(QStringLiteral("a.png"), SheetReader(*data, kCount, fingerprint).read(sheet));
    }
    // Any scan review, another run's too, is named and passed over: its pages
    // show the sheets as read then, and would stand for the students' own.
    ScanPagesResult listed = listScanPages({root.path()});
    QVERIFY(listed);
    QCOMPARE(listing(listed.pages, root.path()),
             (QStringList{"a.png",
                          "review.pdf: passed over: the review of an earlier scan, not "
                          "a scan"}));
    listed = listScanPages({dir.filePath("review.pdf")});
    QVERIFY(listed);
    QCOMPARE(listing(listed.pages, root.path()),
             QStringList{"review.pdf: passed over: the review of an earlier scan, not a scan"});
    // This run's own review goes unsaid.
    listed =
        listScanPages({root.path()}, {dir.filePath("answers.csv"), dir.filePath("review.pdf")});
    QVERIFY(listed);
    QCOMPARE(listing(listed.pages, root.path()), QStringList{"a.png"});
#ifdef Q_OS_UNIX
    // The same file by another name.
    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath("review.pdf");
    QVERIFY(QFile::link(dir.filePath("review.pdf"), link));
    listed = listScanPages({root.path()}, {link});
    QVERIFY(listed);
    QCOMPARE(listing(listed.pages, root.path()), QStringList{"a.png"});
#endif
    // A scanner's PDF where the review is to go stays a scan.
    QVERIFY(QFile::remove(dir.filePath("review.pdf")));
    QVERIFY(writeFile(dir.filePath("review.pdf"), onePagePdf("[0 0 595 842]")));
    listed = listScanPages({root.path()}, {dir.filePath("review.pdf")});
    QVERIFY(listed);
    QCOMPARE(listing(listed.pages, root.path()), (QStringList{"a.png", "review.pdf: page 1"}));
}

void ScanInputsTest::loaderSaysWhyAPageCannotBeRead_data() {
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<QString>("why");
    QTest::newRow("a page 200 inches wide")
        << onePagePdf("[0 0 14400 14400]") << "the page is too large to read (200 x 200 inches)";
    QTest::newRow("a page 200 inches long")
        << onePagePdf("[0 0 3600 14400]") << "the page is too large to read (50 x 200 inches)";
    QTest::newRow("a password")
        << passwordPdf() << "the PDF is protected by a password; save it without one to scan it";
}

void ScanInputsTest::loaderSaysWhyAPageCannotBeRead() {
    QFETCH(QByteArray, pdf);
    QFETCH(QString, why);
    QTemporaryDir root;
    const QString path = root.filePath("s.pdf");
    QVERIFY(writeFile(path, pdf));
    const ScanPageImage refused = loadScanPage({path, 1}, 200);
    QVERIFY(refused.image.isNull());
    QCOMPARE(refused.error, why);
    // An A4 page beside it renders.
    QVERIFY(writeFile(path, onePagePdf("[0 0 595 842]")));
    QCOMPARE(loadScanPage({path, 1}, 200).image.size(), QSize(1653, 2339));
}

// A sheet saved with its paper transparent (a phone app's "scan" export):
// the paper is white, and the sheet reads.
void ScanInputsTest::transparentPaperIsWhite() {
    auto data = twentyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const QImage sheet = rosterSheet(*data, fingerprint, QStringLiteral("S-7"));
    QVERIFY(!sheet.isNull());
    // Ink as black of the darkness's opacity; paper fully transparent.
    QImage clear(sheet.size(), QImage::Format_ARGB32);
    for (int y = 0; y < sheet.height(); ++y) {
        const uchar* in = sheet.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < sheet.width(); ++x) out[x] = qRgba(0, 0, 0, 255 - in[x]);
    }
    QTemporaryDir root;
    const QString path = root.filePath("clear.png");
    QVERIFY(clear.save(path));
    const ScanPageImage page = loadScanPage({path, 0}, 0);
    QVERIFY2(!page.image.isNull(), qPrintable(page.error));
    const QImage& loaded = page.image;
    QVERIFY(!loaded.hasAlphaChannel());
    QCOMPARE(qGray(loaded.pixel(0, 0)), 255);
    const ReadSheet read = SheetReader(*data, kCount, fingerprint).read(loaded);
    QCOMPARE(read.status, ReadSheet::Read);
    QCOMPARE(read.studentId, QStringLiteral("S-7"));
}

// A scanner's feeder writes one TIFF for the pile: every page is a sheet, and
// a page left out is named by its page.
void ScanInputsTest::readsEveryPageOfATiff() {
    auto data = twentyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    QTemporaryDir root;
    const QString tiff = root.filePath("pile.tif");
    QVERIFY(writeFile(tiff, tiffOf({rosterSheet(*data, fingerprint, "S-1"),
                                    rosterSheet(*data, "0badcafe", "S-2"),
                                    rosterSheet(*data, fingerprint, "S-3")})));
    ScanPagesResult listed = listScanPages({tiff});
    QVERIFY(listed);
    QList<ScanPage> pages = listed.pages;
    QCOMPARE(pages.size(), 3);
    const ScanSummary summary = scanPages(*data, kCount, fingerprint, pages, ScanOptions());
    QCOMPARE(summary.rows.size(), 2);
    QCOMPARE(summary.rows.at(0).studentId, QStringLiteral("S-1"));
    QCOMPARE(summary.rows.at(1).studentId, QStringLiteral("S-3"));
    QCOMPARE(summary.notGraded.size(), 1);
    QVERIFY2(summary.notGraded.at(0).startsWith(tiff + ": page 2: a sheet of another test"),
             qPrintable(summary.notGraded.at(0)));
    QCOMPARE(summary.pages, 3);

    // Beside a PDF that gives none: named, and no page of the count.
    const QString empty = root.filePath("empty.pdf");
    QVERIFY(writeFile(empty, pdfOf({kCatalog, "<< /Type /Pages /Kids [] /Count 0 >>"})));
    listed = listScanPages({empty, tiff});
    QVERIFY(listed);
    pages = listed.pages;
    const ScanSummary both = scanPages(*data, kCount, fingerprint, pages, ScanOptions());
    QCOMPARE(both.rows.size(), 2);
    QCOMPARE(both.pages, 3);
    QCOMPARE(both.notGraded.size(), 2);
    QCOMPARE(both.notGraded.at(0), empty + ": no page in this PDF");
}

// Two sheets copied two-up onto one landscape page are both read, each named
// by its place; where the second sheet's code cannot be read (covered here),
// it is named, so that no student's sheet is lost unseen.
void ScanInputsTest::readsOrNamesEachSheetOnOnePage_data() {
    QTest::addColumn<bool>("secondCodeCovered");
    QTest::newRow("both codes readable") << false;
    QTest::newRow("the right sheet's code covered") << true;
}

void ScanInputsTest::readsOrNamesEachSheetOnOnePage() {
    QFETCH(bool, secondCodeCovered);
    auto data = twentyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    const QImage left = rosterSheet(*data, fingerprint, "S-1", 200);
    const QImage right = rosterSheet(*data, fingerprint, "S-2", 200);
    // A4 landscape at 200 dpi, each A4 sheet reduced to half of it.
    QImage page(2339, 1654, QImage::Format_Grayscale8);
    page.fill(255);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, 1169, 1654), left);
        painter.drawImage(QRect(1170, 0, 1169, 1654), right);
        if (secondCodeCovered) {
            // The code's place on the right sheet (each sheet 1169 pixels for
            // 210 mm; the frame 10 mm in from the left and 20 mm down on A4).
            const double px = 1169 / 210.0;
            painter.fillRect(
                QRectF(1170 + (10 + sheet::kCode.left() - 1) * px,
                       (20 + sheet::kCode.top() - 1) * px, (sheet::kCode.width() + 2) * px,
                       (sheet::kCode.height() + 2) * px),
                Qt::white);
        }
    }
    QTemporaryDir root;
    const QString path = root.filePath("two-up.png");
    QVERIFY(page.save(path));
    // One sheet alone on its page is no such page.
    const QString alone = root.filePath("alone.png");
    QVERIFY(left.save(alone));
    const ScanSummary summary =
        scanPages(*data, kCount, fingerprint, {{alone, 0, {}}, {path, 0, {}}}, ScanOptions());
    QStringList ids;
    for (const AnswerRow& row : summary.rows) ids << row.studentId;
    if (secondCodeCovered) {
        QCOMPARE(ids, QStringList({"S-1", "S-1"}));
        QCOMPARE(summary.notGraded,
                 QStringList(path + ", sheet 2 of 2: another answer sheet is on this page, but its "
                                    "code could not be read; it was not read"));
    } else {
        QCOMPARE(ids, QStringList({"S-1", "S-1", "S-2"}));
        QVERIFY2(summary.notGraded.isEmpty(), qPrintable(summary.notGraded.join('\n')));
        // The first sheet's student again, on the left of the page: named by its place.
        QVERIFY2(summary.toReview.join('\n').contains(path + ", sheet 1 of 2: student S-1 again"),
                 qPrintable(summary.toReview.join('\n')));
    }
}

// A page printed over with QR finder patterns (a few kilobytes of PNG): the
// code's search would try every three of them together for many minutes. It
// is named at once. And any page that takes longer than its budget is given
// up and named.
void ScanInputsTest::boundsTheTimeAPageTakes() {
    auto data = twentyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    QImage page(1654, 2339, QImage::Format_Grayscale8);
    page.fill(255);
    int patterns = 0;
    {
        QPainter painter(&page);
        constexpr int m = 4;  // a module, in pixels
        for (int y = 8; y + 7 * m < page.height(); y += 9 * m) {
            for (int x = 8; x + 7 * m < page.width(); x += 9 * m) {
                painter.fillRect(x, y, 7 * m, 7 * m, Qt::black);
                painter.fillRect(x + m, y + m, 5 * m, 5 * m, Qt::white);
                painter.fillRect(x + 2 * m, y + 2 * m, 3 * m, 3 * m, Qt::black);
                ++patterns;
            }
        }
    }
    QCOMPARE(patterns, 2880);
    QTemporaryDir root;
    const QString path = root.filePath("patterns.png");
    QVERIFY(page.save(path));
    QVERIFY(QFileInfo(path).size() < 100'000);
    const QString sheet = root.filePath("sheet.png");
    QVERIFY(rosterSheet(*data, fingerprint, "S-1").save(sheet));

    QElapsedTimer clock;
    clock.start();
    ScanSummary summary =
        scanPages(*data, kCount, fingerprint, {{path, 0, {}}, {sheet, 0, {}}}, ScanOptions());
    QVERIFY2(clock.elapsed() < 20'000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(summary.rows.size(), 1);
    QCOMPARE(summary.notGraded.size(), 1);
    QVERIFY2(summary.notGraded.at(0).startsWith(
                 path + ": no answer sheet read: the page is covered with code-like squares (about "),
             qPrintable(summary.notGraded.at(0)));

    ScanOptions options;
    options.pageBudgetMs = 1;
    summary = scanPages(*data, kCount, fingerprint, {{sheet, 0, {}}, {sheet, 0, {}}}, options);
    QCOMPARE(summary.rows.size(), 0);
    QCOMPARE(summary.notGraded, (QStringList{sheet + ": took longer than 0.001 s to read; given up",
                                             sheet + ": took longer than 0.001 s to read; given up"}));
}

// Cancel pressed while a page is being read stops the scan in that page: it
// is not read to the end, and nothing is counted as done.
void ScanInputsTest::cancelStopsInsideAPage() {
    auto data = twentyQuestions();
    const QString fingerprint = testFingerprint(testFileBytes(*data, kCount));
    QTemporaryDir root;
    const QString path = root.filePath("sheet.png");
    QVERIFY(rosterSheet(*data, fingerprint, "S-1").save(path));
    int asked = 0;
    int done = 0;
    ScanOptions options;
    // Pressed once the first page has started.
    options.cancelled = [&] { return ++asked > 1; };
    options.progress = [&](int, int) { ++done; };
    const ScanSummary summary =
        scanPages(*data, kCount, fingerprint, {{path, 0, {}}, {path, 0, {}}}, options);
    QVERIFY(summary.cancelled);
    QCOMPARE(summary.rows.size(), 0);
    QCOMPARE(done, 0);
    QVERIFY(summary.notGraded.isEmpty());
}

// tsttool names a PDF that gave no page and ends as for a page not graded.
void ScanInputsTest::tsttoolNamesAnInputWithoutPages() {
    auto data = twentyQuestions();
    const QByteArray testBytes = testFileBytes(*data, kCount);
    const QString fingerprint = testFingerprint(testBytes);
    QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(writeFile(dir.filePath("quiz.tst"), testBytes));
    QVERIFY(rosterSheet(*data, fingerprint, "S-1").save(dir.filePath("a.png")));
    QVERIFY(writeFile(dir.filePath("empty.pdf"),
                      pdfOf({kCatalog, "<< /Type /Pages /Kids [] /Count 0 >>"})));
    QProcess tool;
    startTsttool(tool, root.path(),
                 {"scan", "quiz.tst", "a.png", "empty.pdf", "-o", "answers.csv"});
    QVERIFY(tool.waitForFinished(120000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()),
             QStringLiteral("answers.csv: 1 sheet read, 1 page not graded\n"));
    QCOMPARE(tool.exitCode(), 3);
    QVERIFY2(err.contains("tsttool: empty.pdf: no page in this PDF, not graded\n"), qPrintable(err));
}

// "scan ... -o - | grade ... --answers -": the answers alone go down the pipe,
// the scan's summary with its messages, and grade reads them as from a file.
void ScanInputsTest::scanPipesItsAnswersIntoGrade() {
    auto data = twentyQuestions();
    const QByteArray testBytes = testFileBytes(*data, kCount);
    const QString fingerprint = testFingerprint(testBytes);
    QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(writeFile(dir.filePath("quiz.tst"), testBytes));
    QVERIFY(rosterSheet(*data, fingerprint, "S-1").save(dir.filePath("a.png")));
    QVERIFY(rosterSheet(*data, fingerprint, "S-2").save(dir.filePath("b.png")));
    QProcess scan;
    QProcess grade;
    scan.setStandardOutputProcess(&grade);
    startTsttool(scan, root.path(), {"scan", "quiz.tst", "a.png", "b.png", "-o", "-"});
    startTsttool(grade, root.path(), {"grade", "quiz.tst", "--answers", "-", "-o", "grades.csv"});
    QVERIFY(scan.waitForFinished(120000));
    QVERIFY(grade.waitForFinished(120000));
    QCOMPARE(QString::fromUtf8(scan.readAllStandardError()),
             QStringLiteral("tsttool: standard output: 2 sheets read\n"));
    QCOMPARE(scan.exitCode(), 0);
    const QString graded = QString::fromUtf8(grade.readAllStandardError());
    QVERIFY2(!graded.contains(QStringLiteral("left out")), qPrintable(graded));
    QCOMPARE(QString::fromUtf8(grade.readAllStandardOutput()),
             QStringLiteral("grades.csv: 2 students graded\n"));
    QCOMPARE(grade.exitCode(), 0);
    QVERIFY(!QFile::exists(dir.filePath("-")));
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ScanInputsTest test;
    const int failed = QTest::qExec(&test, argc, argv);
    return failed == 0 && skipping::skipped() ? SkippedExitCode : failed;
}
#include "tst_scan_inputs.moc"
