// SPDX-License-Identifier: GPL-3.0-or-later
// tsttool handout and collect, run as a teacher runs them, and the collected
// answers graded by tsttool grade.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "handout/HandIn.h"
#include "handout/HandoutFolder.h"
#include "support/FileBytes.h"
#include "support/ProgramRun.h"

namespace {

ProgramRun tool(const QStringList& arguments, const QString& dir) {
    return runProgram(QStringLiteral(TSTTOOL_PATH), arguments, dir);
}

QByteArray sampleTest() {
    return group("Is water wet?", {"True", "False"}, "A", "T") +
           group("Two and two?", {"3", "4", "5", "22"}, "B", "M") +
           group("Capital of France?", {"Rome", "Paris"}, "B", "M");
}

QDateTime at(const QString& text) { return QDateTime::fromString(text, Qt::ISODate); }

}  // namespace

class HandoutToolTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void handoutWritesTheFolder_data();
    void handoutWritesTheFolder();
    void handoutRefusals_data();
    void handoutRefusals();
    void collectedAnswersAreGraded();
    void collectRefusals_data();
    void collectRefusals();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void HandoutToolTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(writeBytes(dir_->filePath("biology.tst"), sampleTest()));
    QVERIFY(
        writeBytes(dir_->filePath("class.csv"),
                   "name,student id\nAda Lovelace,1001\nAlan Turing,1002\nGrace Hopper,1003\n"));
}

void HandoutToolTest::handoutWritesTheFolder_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("said");
    QTest::newRow("roster shown") << QStringList{"--roster", "class.csv", "--show-roster"}
                                  << QStringList{"biology.tst", "handed-in", "handout.json",
                                                 "roster.csv"}
                                  << "3 names to pick from";
    QTest::newRow("roster kept back") << QStringList{"--roster", "class.csv"}
                                      << QStringList{"biology.tst", "handed-in", "handout.json"}
                                      << "The roster stays off the share";
    QTest::newRow("no roster") << QStringList{}
                               << QStringList{"biology.tst", "handed-in", "handout.json"}
                               << "drop folder handed-in\n";
}

void HandoutToolTest::handoutWritesTheFolder() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, files);
    QFETCH(QString, said);
    const ProgramRun run =
        tool(QStringList{"handout", "biology.tst", "share/9b", "--title", "Biology 9B"} + options,
             dir_->path());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QVERIFY2(run.out.contains(said), qPrintable(run.out));
    QVERIFY(
        run.out.contains("The test file holds its answer key, as the test format does: a "
                         "student who opens it in a text editor can read it."));
    QCOMPARE(QDir(dir_->filePath("share/9b"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             files);
    QString error;
    const std::optional<HandoutFolder> folder =
        readHandoutFolder(dir_->filePath("share/9b"), &error);
    QVERIFY2(folder, qPrintable(error));
    QCOMPARE(folder->info.title, QString("Biology 9B"));
    QCOMPARE(readAll(folder->testPath()), sampleTest());
}

void HandoutToolTest::handoutRefusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("a hand-out there already")
        << QStringList{"handout", "biology.tst", "share"} << 1 << "holds handout.json, biology.tst";
    QTest::newRow("show without roster")
        << QStringList{"handout", "biology.tst", "other", "--show-roster"} << 2
        << "--show-roster needs --roster";
    QTest::newRow("not a test") << QStringList{"handout", "class.csv", "other"} << 1 << "class.csv";
    QTest::newRow("broken roster")
        << QStringList{"handout", "biology.tst", "other", "--roster", "biology.tst"} << 1
        << "biology.tst";
}

void HandoutToolTest::handoutRefusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    QCOMPARE(tool({"handout", "biology.tst", "share"}, dir_->path()).status, 0);
    QVERIFY(writeBytes(dir_->filePath("share/handed-in/attempt-x.csv"), "handed in"));
    const ProgramRun run = tool(arguments, dir_->path());
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QCOMPARE(readAll(dir_->filePath("share/handed-in/attempt-x.csv")), QByteArray("handed in"));
    QVERIFY(!QFileInfo::exists(dir_->filePath("other/handout.json")));
}

void HandoutToolTest::collectedAnswersAreGraded() {
    QCOMPARE(tool({"handout", "biology.tst", "share", "--roster", "class.csv", "--show-roster"},
                  dir_->path())
                 .status,
             0);
    QString error;
    const std::optional<HandoutFolder> folder = readHandoutFolder(dir_->filePath("share"), &error);
    QVERIFY(folder);
    const QString waiting = dir_->filePath("waiting");
    const QString fingerprint = folder->info.fingerprint;
    const QList<Attempt> attempts = {
        newAttempt({"1002", "Alan Turing"}, "AAB", at("2026-12-18T10:00:00Z"),
                   at("2026-12-18T10:20:00Z"), fingerprint),
        newAttempt({"1001", "Ada Lovelace"}, "ABB", at("2026-12-18T10:00:00Z"),
                   at("2026-12-18T10:10:00Z"), fingerprint),
        newAttempt({"1003", "Grace Hopper"}, "BBA", at("2026-12-18T10:00:00Z"),
                   at("2026-12-18T10:30:00Z"), "ffffffff"),
    };
    for (const Attempt& attempt : attempts) QVERIFY(handIn(attempt, *folder, waiting).handedIn);
    QVERIFY(writeBytes(folder->dropPath() + "/stray.csv", "a,b\n"));

    const ProgramRun collected = tool({"collect", "share", "-o", "on-screen.csv"}, dir_->path());
    QCOMPARE(collected.status, 3);
    QCOMPARE(collected.out, QString("on-screen.csv: 2 attempts of 2 students collected, 2 files "
                                    "to look at\n"));
    const QStringList told = collected.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(told.size(), 2);
    QVERIFY2(told.filter("stray.csv: not read").size() == 1, qPrintable(collected.err));
    QVERIFY2(told.filter("Grace Hopper (1003) took a test of fingerprint ffffffff").size() == 1,
             qPrintable(collected.err));
    QCOMPARE(readAll(dir_->filePath("on-screen.csv")),
             QByteArray("student_id,name,version,answers_in_test_order\n"
                        "1001,Ada Lovelace,0,ABB\n"
                        "1002,Alan Turing,0,AAB\n"));

    const ProgramRun graded = tool(
        {"grade", "biology.tst", "--answers", "on-screen.csv", "-o", "grades.csv"}, dir_->path());
    QCOMPARE(graded.status, 0);
    const QList<QByteArray> rows = readAll(dir_->filePath("grades.csv")).split('\n');
    QVERIFY2(rows.value(1).startsWith("1001,Ada Lovelace,,3,100,"), rows.value(1).constData());
    QVERIFY2(rows.value(2).startsWith("1002,Alan Turing,,2,67,"), rows.value(2).constData());

    // Standard output takes the answers alone; the summary goes with the messages.
    const ProgramRun piped = tool({"collect", "share", "-o", "-"}, dir_->path());
    QCOMPARE(piped.out.toUtf8(), readAll(dir_->filePath("on-screen.csv")));
    QVERIFY(piped.err.contains("tsttool: standard output: 2 attempts of 2 students collected"));
}

void HandoutToolTest::collectRefusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("no hand-out") << QStringList{"collect", "nothing", "-o", "a.csv"} << 1
                                 << "handout.json: cannot open";
    QTest::newRow("no -o") << QStringList{"collect", "share"} << 2 << "-o";
    QTest::newRow("output inside the share")
        << QStringList{"collect", "share", "-o", "share/handed-in/a.csv"} << 1 << "share";
}

void HandoutToolTest::collectRefusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    QCOMPARE(tool({"handout", "biology.tst", "share"}, dir_->path()).status, 0);
    const ProgramRun run = tool(arguments, dir_->path());
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QVERIFY(QDir(dir_->filePath("share/handed-in")).isEmpty());
    QVERIFY(!QFileInfo::exists(dir_->filePath("a.csv")));
}

QTEST_GUILESS_MAIN(HandoutToolTest)
#include "tst_handout_tool.moc"
