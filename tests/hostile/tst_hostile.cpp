// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTemporaryDir>
#include <QtTest>

#include "ChildRun.h"
#include "HostileFiles.h"
#include "support/Skipping.h"
#include "testfile/TestFile.h"

namespace {

// The reader keeps one 64 KiB buffer and at most a field's width of an item, so
// a huge file may cost hardly more than a small one. A few MiB leave room for the
// system's own noise, while a reader that held one item or one line whole would
// need the full GiB.
constexpr qint64 kExtraPeakLimitKiB = 8 * 1024;
// Only there to catch a hang: reading 1 GiB from the page cache takes about a second.
constexpr double kTimeLimitSeconds = 60;

}  // namespace

class HostileTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void hugeFile_data();
    void hugeFile();

  private:
    QTemporaryDir dir_;
    qint64 smallPeakKiB_ = 0;
};

void HostileTest::initTestCase() {
    QVERIFY(dir_.isValid());
    const QString noRoom = noRoomForHugeFiles(dir_.path());
    if (!noRoom.isEmpty()) COUNTED_SKIP(qPrintable(noRoom));

    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).question = QStringLiteral("Is water wet?");
    data.TestQuestions(1).opt1 = QStringLiteral("True");
    data.TestQuestions(1).opt2 = QStringLiteral("False");
    data.TestQuestions(1).answer = QStringLiteral("A");
    data.TestQuestions(1).type = QStringLiteral("T");
    const QString small = dir_.filePath("small.tst");
    QVERIFY(WriteTestFile(small, data, 1).ok);

    const ChildRun run = runChild(HOSTILE_READER, {"read", small}, kTimeLimitSeconds);
    QVERIFY2(run.exited && run.exitCode == 0, qPrintable(run.describe()));
    QCOMPARE(run.value("status"), QByteArray("ok"));
    QCOMPARE(run.value("count"), QByteArray("1"));
    QVERIFY2(run.peakKiB > 0, qPrintable(run.describe()));
    smallPeakKiB_ = run.peakKiB;
    qInfo("small file (480 bytes): peak %lld KiB", smallPeakKiB_);
}

void HostileTest::hugeFile_data() {
    QTest::addColumn<HostileKind>("kind");
    QTest::newRow("no quotes") << HostileKind::NoQuotes;
    QTest::newRow("opening quote, no closing one") << HostileKind::UnclosedQuote;
}

void HostileTest::hugeFile() {
    QFETCH(HostileKind, kind);
    // One file at a time, so the test needs 1 GiB of disk, not 2.
    const QString path = dir_.filePath("huge.tst");
    const QString error = writeHostileFile(path, kind, OneGiB);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const ChildRun run = runChild(HOSTILE_READER, {"read", path}, kTimeLimitSeconds);
    QFile::remove(path);

    QVERIFY2(!run.timedOut, qPrintable(run.describe()));
    QVERIFY2(run.exited && run.exitCode == 0, qPrintable(run.describe()));
    // The whole file is one item of the first question, which the end cuts short.
    QCOMPARE(run.value("status"), QByteArray("end-inside-group"));
    QCOMPARE(run.value("count"), QByteArray("1"));
    QCOMPARE(run.value("steps"), QByteArray("0"));
    QCOMPARE(run.value("offset").toLongLong(), OneGiB);

    const qint64 extra = run.peakKiB - smallPeakKiB_;
    qInfo(
        "%s: 1 GiB read in %.2f s (%.2f GB/s with process start), peak %lld KiB, "
        "%+lld KiB against the small file",
        QTest::currentDataTag(), run.seconds, double(OneGiB) / run.seconds / 1e9, run.peakKiB,
        extra);
    QVERIFY2(run.peakKiB > 0, qPrintable(run.describe()));
    QVERIFY2(extra <= kExtraPeakLimitKiB,
             qPrintable(QStringLiteral("peak %1 KiB is %2 KiB above the small file's")
                            .arg(run.peakKiB)
                            .arg(extra)));
}

QTEST_APPLESS_MAIN_COUNTING_SKIPS(HostileTest)
#include "tst_hostile.moc"
