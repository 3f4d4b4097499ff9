// SPDX-License-Identifier: GPL-3.0-or-later
// 1 GiB files without a closing quote, or without any quote, opened through each
// window's File/Open in a child process: the window must come back in bounded
// time, and the child's peak memory may be only a little above that of opening a
// small test the same way. A window that kept an item or a line whole would need
// the full GiB.

#include <QTemporaryDir>
#include <QtTest>

#include "ChildRun.h"
#include "HostileFiles.h"
#include "robust_files.h"
#include "support/Skipping.h"

namespace {

// The reader keeps one buffer and a field's width of each item; the window adds
// nothing per byte. A few MiB leave room for the system's noise.
constexpr qint64 kExtraPeakLimitKiB = 8 * 1024;
// Only there to catch a hang: reading 1 GiB from the page cache takes about a second.
constexpr double kTimeLimitSeconds = 120;

const char* const kWindows[] = {"student", "instructor"};

ChildRun openInChild(const char* window, const QString& path) {
    return runChild(QStringLiteral(ROBUST_OPEN), {QString::fromLatin1(window), path},
                    kTimeLimitSeconds);
}

}  // namespace

class BigFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void hugeFile_data();
    void hugeFile();

  private:
    QTemporaryDir dir_;
    QHash<QString, qint64> smallPeakKiB_;
};

void BigFilesTest::initTestCase() {
    QVERIFY(dir_.isValid());
    const QString noRoom = noRoomForHugeFiles(dir_.path());
    if (!noRoom.isEmpty()) COUNTED_SKIP(qPrintable(noRoom));
    const QString small = dir_.filePath("small.tst");
    QVERIFY(writeBytes(small, groupBytes({"Is water wet?", "True", "False", "", "", "A", "T"})));
    for (const char* window : kWindows) {
        const ChildRun run = openInChild(window, small);
        QVERIFY2(run.exited && run.exitCode == 0, qPrintable(run.describe()));
        QVERIFY2(run.peakKiB > 0, qPrintable(run.describe()));
        // The small file opens whole in either window.
        if (QByteArray(window) == "student") {
            QCOMPARE(run.value("count"), QByteArray("1"));
        } else {
            QCOMPARE(run.value("entries"), QByteArray("1"));
        }
        smallPeakKiB_[window] = run.peakKiB;
        qInfo("%s window, small file (480 bytes): peak %lld KiB", window, run.peakKiB);
    }
}

void BigFilesTest::hugeFile_data() {
    QTest::addColumn<HostileKind>("kind");
    QTest::newRow("no quotes") << HostileKind::NoQuotes;
    QTest::newRow("opening quote, no closing one") << HostileKind::UnclosedQuote;
}

void BigFilesTest::hugeFile() {
    QFETCH(HostileKind, kind);
    // One file at a time, so the test needs 1 GiB of disk, not 2.
    const QString path = dir_.filePath("huge.tst");
    const QString error = writeHostileFile(path, kind, OneGiB);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    auto cleanup = qScopeGuard([&] { QFile::remove(path); });

    for (const char* window : kWindows) {
        const ChildRun run = openInChild(window, path);
        const QString said = QStringLiteral("%1 window: %2").arg(window, run.describe());
        QVERIFY2(!run.timedOut, qPrintable(said));
        QVERIFY2(run.exited && run.exitCode == 0, qPrintable(said));
        // The whole file is one item of the first question, which the end cuts
        // short: the taking window counts that question and says nothing, the
        // authoring window lists none and tells so once. Both name the file.
        if (QByteArray(window) == "student") {
            QCOMPARE(run.value("count"), QByteArray("1"));
            QCOMPARE(run.value("label"), path.toLocal8Bit());
            QCOMPARE(run.value("begin"), QByteArray("1"));
        } else {
            QCOMPARE(run.value("entries"), QByteArray("0"));
            QCOMPARE(run.value("changed"), QByteArray("0"));
            QCOMPARE(run.value("label"), "Current Test: " + path.toLocal8Bit());
        }
        QCOMPARE(run.value("dialogs"), QByteArray("1"));
        QCOMPARE(run.value("messages"), QByteArray(QByteArray(window) == "student" ? "0" : "1"));

        const qint64 extra = run.peakKiB - smallPeakKiB_.value(window);
        qInfo("%s window, %s: 1 GiB opened in %.2f s with process start, peak %lld KiB, "
              "%+lld KiB against the small file",
              window, QTest::currentDataTag(), run.seconds, run.peakKiB, extra);
        QVERIFY2(run.peakKiB > 0, qPrintable(said));
        QVERIFY2(extra <= kExtraPeakLimitKiB,
                 qPrintable(QStringLiteral("%1 window: peak %2 KiB is %3 KiB above the small "
                                           "file's")
                                .arg(window)
                                .arg(run.peakKiB)
                                .arg(extra)));
    }
}

QTEST_APPLESS_MAIN_COUNTING_SKIPS(BigFilesTest)
#include "tst_big_files.moc"
