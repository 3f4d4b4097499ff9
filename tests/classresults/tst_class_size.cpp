// SPDX-License-Identifier: GPL-3.0-or-later
// A district's class: 100,000 students on 100 questions grade in bounded time,
// and the grader's peak memory is no higher than for 1,000 students.
#include <QTemporaryDir>
#include <QtTest>

#include "ChildRun.h"

namespace {

constexpr double kTimeLimitSeconds = 300;
// Extra peak memory allowed for 100 times the rows: the counts of the analysis
// and the buffers are the same for any class, so this is only room for noise.
constexpr qint64 kExtraKiB = 2048;

ChildRun grader(const QStringList& args) {
    return runChild(QStringLiteral(CLASS_GRADER), args, kTimeLimitSeconds);
}

}  // namespace

class ClassSizeTest : public QObject {
    Q_OBJECT
  private slots:
    void memoryDoesNotGrowWithTheClass();
};

void ClassSizeTest::memoryDoesNotGrowWithTheClass() {
    QTemporaryDir small, large;
    QVERIFY(small.isValid() && large.isValid());
    QCOMPARE(grader({"make", small.path(), "1000"}).exitCode, 0);
    QCOMPARE(grader({"make", large.path(), "100000"}).exitCode, 0);

    const ChildRun few = grader({"grade", small.path()});
    const ChildRun many = grader({"grade", large.path()});
    QVERIFY2(few.exited && few.exitCode == 0, qPrintable(few.describe()));
    QVERIFY2(many.exited && many.exitCode == 0, qPrintable(many.describe()));
    QCOMPARE(few.value("graded"), QByteArray("1000"));
    QCOMPARE(many.value("graded"), QByteArray("100000"));
    QCOMPARE(many.value("left-out"), QByteArray("0"));
    QVERIFY2(few.peakKiB > 0 && many.peakKiB > 0, qPrintable(many.describe()));
    qInfo("1,000 rows: peak %lld KiB; 100,000 rows: peak %lld KiB in %s s", few.peakKiB,
          many.peakKiB, many.value("seconds").constData());
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in its quarantine (256 MiB by default)
    // to catch use after free, so the peak grows with the rows whatever the code
    // does; the plain build holds the bound.
    qInfo("peak memory not compared under AddressSanitizer");
#else
    QVERIFY2(many.peakKiB - few.peakKiB <= kExtraKiB,
             qPrintable(QStringLiteral("100,000 rows peak %1 KiB, 1,000 rows %2 KiB")
                            .arg(many.peakKiB)
                            .arg(few.peakKiB)));
#endif
    // The gradebook holds every student: a heading and one line each.
    QFile gradebook(large.filePath("grades.csv"));
    QVERIFY(gradebook.open(QIODevice::ReadOnly));
    qint64 lines = 0;
    while (!gradebook.atEnd()) lines += gradebook.readLine().endsWith('\n');
    QCOMPARE(lines, qint64(100001));
}

QTEST_GUILESS_MAIN(ClassSizeTest)
#include "tst_class_size.moc"
