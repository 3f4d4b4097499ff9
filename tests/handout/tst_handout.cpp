// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <functional>

#include "handout/HandIn.h"
#include "handout/HandoutFolder.h"
#include "handout/NewFile.h"
#include "versions/Versions.h"
#include "support/FileBytes.h"
#include "support/SizeLimit.h"

namespace {

// Runs body in a forked child that gave up root (uid and gid 65534), so that
// permissions hold; true when body returned true there.
bool asOtherUser(const std::function<bool()>& body) {
    // The child works on a copy of memory, so whatever body changes in variables is lost; only its
    // files on disk and its exit status reach the parent.
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // The group goes first, because a process that has given up uid 0 may no longer change its
        // gid. If either call fails the child exits with 3, which the parent reads as false. A run
        // that is not root skips both calls and keeps its own user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        // _exit ends the child here, so it neither carries on as a second test run nor flushes
        // output buffers and exit handlers copied from the parent.
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that died from a signal has no exit code, so WIFEXITED is checked before the code is
    // read, and such a death counts as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}


// Null means that no step kills. It is set only in the forked child of killedWhile, so the test
// process itself keeps null and goes on writing files undisturbed.
const char* killAtStep = nullptr;
void killAt(const char* step) {
    // SIGKILL cannot be caught, so no destructor or cleanup runs and the disk stays exactly as it
    // was at that step, as after a power cut of the program.
    if (killAtStep && std::strcmp(step, killAtStep) == 0) ::kill(::getpid(), SIGKILL);
}

// Runs body in a forked child that is killed at the named step of writing a new
// file; true when it was killed there.
bool killedWhile(const char* step, const std::function<void()>& body) {
    // The fork confines both the step name and the hook to the child, so the kill cannot hit the
    // test run and later tests start without a hook.
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        killAtStep = step;
        setNewFileStepHook(killAt);
        body();
        // Reaching this line means the named step did not come up while body ran. The plain exit
        // makes the result false, so a misspelt step name fails the test instead of passing
        // unnoticed.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only a death by SIGKILL counts; a crash such as a segmentation fault also ends by a signal
    // but gives false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Three questions with 2, 4 and 2 choices. The tests compare fingerprints and file contents
// against these bytes, so each call has to give the same result.
QByteArray sampleTest() {
    return group("Is water wet?", {"True", "False"}, "A", "T") +
           group("Two and two?", {"3", "4", "5", "22"}, "B", "M") +
           group("Capital of France?", {"Rome", "Paris"}, "B", "M");
}

// Leaves out names that begin with a dot, so it shows what an ordinary listing of the folder
// shows.
QStringList visibleFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}
// Counts hidden files too, which lets a test prove that no temporary was left behind. Subfolders
// are not listed.
QStringList allFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The text carries its offset from UTC, as in "2026-12-18T10:30:00+01:00", and the date keeps it,
// so expected bytes do not depend on the time zone of the machine.
QDateTime at(const QString& text) { return QDateTime::fromString(text, Qt::ISODate); }

// A share with a hand-out folder of the sample test, and a student's data folder.
struct Room {
    // Owns everything the room puts on disk and removes it when the room goes out of scope. The
    // other paths all lie inside it.
    QTemporaryDir dir;
    QString share;
    // Only the path is set here; the constructor does not make the folder. A test that needs it
    // beforehand, for instance to set permissions, has to create it.
    QString waiting;
    // Stays default constructed when the hand-out could not be written, which a test sees as an
    // empty path.
    HandoutFolder folder;

    explicit Room(bool showRoster = true,
                  const QList<HandoutStudent>& roster = {{"1001", "Ada Lovelace"},
                                                         {"1002", "Alan Turing"},
                                                         {"1003", "Grace Hopper"}}) {
        // The hand-out lies one level below "share", so a test can take the whole share away by
        // renaming its parent. Only the teacher folder is made here; writeHandoutFolder makes the
        // share's folders itself.
        share = dir.filePath("share/biology");
        waiting = dir.filePath("home/waiting");
        const QString test = dir.filePath("teacher/biology.tst");
        QDir().mkpath(dir.filePath("teacher"));
        writeBytes(test, sampleTest());
        const HandoutWriteResult written =
            writeHandoutFolder(share, {test, QStringLiteral("Biology 9B"), roster, showRoster});
        if (written.folder) folder = *written.folder;
    }

    // Builds an attempt in memory without touching the share, so it also works while the share is
    // gone. It takes the fingerprint of the room's own test; with another one, collecting would
    // set the attempt aside.
    Attempt attempt(const QString& id, const QString& name, const QString& answers,
                    const QString& finished = QStringLiteral("2026-12-18T10:45:00+01:00")) const {
        // The start is fixed at 10:30, so a caller that passes its own finish time should choose
        // one after that.
        return newAttempt({id, name}, answers, at("2026-12-18T10:30:00+01:00"), at(finished),
                          folder.info.fingerprint);
    }
};

}  // namespace

// Qt Test calls the private slots in the order declared and pairs a test with its rows by the
// "_data" ending of the name, running the test once for each row. The class has no fields, so no
// test depends on what another one left behind.
class HandoutTest : public QObject {
    Q_OBJECT
  private slots:
    void handoutFolderHoldsTestClassFileRosterAndDropFolder();
    void rosterStaysOffTheShareUnlessShown();
    void writingNeverReplacesAHandout_data();
    void writingNeverReplacesAHandout();
    void testInsideAHandoutIsRecognised_data();
    void testInsideAHandoutIsRecognised();
    void attemptFileByteForByte();
    void attemptRoundTrips_data();
    void attemptRoundTrips();
    void studentFaults_data();
    void studentFaults();
    void handedInAttemptIsCollectedAsAnswersRow();
    void readOnlyDropFolderKeepsTheAttempt();
    void shareRemovedMidTestKeepsTheAttempt();
    void fullDiskLeavesNoHalfFile();
    void killedWhileHandingInIsHandedInOnceNextStart_data();
    void killedWhileHandingInIsHandedInOnceNextStart();
    void secondAttemptOfAStudentIsNamedAndComesAfter();
    void attemptOfAnotherTestIsLeftOut();
    void unreadableFilesAreNamed();
    void sameAttemptInTwoFilesCountsOnce();
    void waitingAttemptThatCannotBeReadIsKept();
};

void HandoutTest::handoutFolderHoldsTestClassFileRosterAndDropFolder() {
    Room room;
    QVERIFY(!room.folder.path.isEmpty());
    // Hidden entries are included, so a temporary left over from writing would break this
    // comparison. The list is sorted by name.
    QCOMPARE(QDir(room.share)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"biology.tst", "handed-in", "handout.json", "roster.csv"}));
    QCOMPARE(readAll(room.share + "/biology.tst"), sampleTest());
    QCOMPARE(readAll(room.share + "/roster.csv"),
             QByteArray("student_id,name\n1001,Ada Lovelace\n1002,Alan Turing\n"
                        "1003,Grace Hopper\n"));
    // A folder that does not exist would look empty as well; it is the listing above that proves
    // the drop folder is there.
    QVERIFY(QDir(room.share + "/handed-in").isEmpty());

    QString error;
    // Reads the hand-out back from disk instead of using the object that writing returned, so the
    // checks below cover what was stored in the class file.
    const std::optional<HandoutFolder> read = readHandoutFolder(room.share, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->info.title, QString("Biology 9B"));
    QCOMPARE(read->info.testFile, QString("biology.tst"));
    QCOMPARE(read->info.fingerprint, testFingerprint(sampleTest()));
    QCOMPARE(read->info.dropFolder, QString("handed-in"));
    QVERIFY(read->info.showRoster);
    // The key must be the same after reading, because attempts waiting on a student's machine lie
    // in a folder named after it.
    QCOMPARE(read->info.classId, room.folder.info.classId);
    // Relative names only: a copied share works where it lands.
    QVERIFY(!readAll(room.share + "/handout.json").contains(room.dir.path().toUtf8()));

    QCOMPARE(readHandoutRoster(*read, &error),
             (QList<HandoutStudent>{
                 {"1001", "Ada Lovelace"}, {"1002", "Alan Turing"}, {"1003", "Grace Hopper"}}));
}

void HandoutTest::rosterStaysOffTheShareUnlessShown() {
    // The students are still passed to the writer; only the flag differs, so a missing roster.csv
    // is due to the flag and not to an empty class.
    Room room(false);
    QVERIFY(!room.folder.path.isEmpty());
    QVERIFY(!QFileInfo::exists(room.share + "/roster.csv"));
    QVERIFY(!room.folder.info.showRoster);
    QString error;
    // A hand-out without a shown roster is a normal case: the list is empty and no error is set,
    // which tells it apart from a roster that failed to read.
    QVERIFY(readHandoutRoster(room.folder, &error).isEmpty());
    QVERIFY(error.isEmpty());
}

// Each row is one name that a hand-out would use, already present in the target folder. The slash
// at the end marks a folder rather than a file.
void HandoutTest::writingNeverReplacesAHandout_data() {
    QTest::addColumn<QString>("present");
    QTest::newRow("class file") << "handout.json";
    QTest::newRow("test") << "biology.tst";
    QTest::newRow("drop folder") << "handed-in/";
    QTest::newRow("roster") << "roster.csv";
}

// A single clash must stop the whole write before anything is created, so the folder's files are
// compared before and after.
void HandoutTest::writingNeverReplacesAHandout() {
    QFETCH(QString, present);
    QTemporaryDir dir;
    const QString test = dir.filePath("biology.tst");
    QVERIFY(writeBytes(test, sampleTest()));
    const QString share = dir.filePath("share");
    QVERIFY(QDir().mkpath(share));
    if (present.endsWith('/')) {
        // chopped(1) turns "handed-in/" into "handed-in" without changing present, whose slash the
        // next line still needs to build "handed-in/attempt-1.csv".
        QVERIFY(QDir(share).mkdir(present.chopped(1)));
        QVERIFY(writeBytes(share + "/" + present + "attempt-1.csv", "kept"));
    } else {
        QVERIFY(writeBytes(share + "/" + present, "kept"));
    }
    // For the drop folder row this list is empty, since allFiles does not list folders; any file
    // the writer adds would then show up afterwards.
    const QStringList before = allFiles(share);
    // The roster is shown here, so roster.csv is among the files to write; otherwise the roster
    // row would have nothing to clash with.
    const HandoutWriteResult result =
        writeHandoutFolder(share, {test, "Biology", {{"1", "A"}}, true});
    QVERIFY(!result.folder);
    // The message must name what is in the way. remove() changes present itself, so present cannot
    // be used as a path with its slash after this.
    QVERIFY2(result.error.contains(present.remove('/')), qPrintable(result.error));
    QVERIFY(result.written.isEmpty());
    QCOMPARE(allFiles(share), before);
}

// The rows separate three outcomes: a folder, no folder without a fault (an ordinary test file),
// and no folder with a fault (a class file that cannot be used).
void HandoutTest::testInsideAHandoutIsRecognised_data() {
    QTest::addColumn<QString>("classFile");  // what lies beside the test; empty: nothing
    QTest::addColumn<QString>("testName");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<bool>("fault");
    // The one valid class file. The other rows damage a single value in a copy of it, so a refusal
    // can be traced to that value.
    const QString good = QStringLiteral(
        R"({"format":"brevoxtest hand-out","version":1,"title":"T","classId":)"
        R"("2f6c6a1e-2d6f-4a5e-9a37-1c2b3d4e5f60","test":"biology.tst","fingerprint":"abcd1234",)"
        R"("showRoster":false,"dropFolder":"handed-in"})");
    QTest::newRow("the class's test") << good << "biology.tst" << true << false;
    // The class file names biology.tst, so a different test in the same folder is not part of the
    // hand-out, and that is no fault.
    QTest::newRow("another test beside it") << good << "other.tst" << false << false;
    QTest::newRow("no class file") << QString() << "biology.tst" << false << false;
    QTest::newRow("damaged class file") << "{\"format\":"
                                        << "biology.tst" << false << true;
    // replace() works in place, hence the copy. A drop folder given as "../elsewhere" would lead
    // out of the hand-out and must be refused.
    QTest::newRow("drop folder outside")
        << QString(good).replace("\"handed-in\"", "\"../elsewhere\"") << "biology.tst" << false
        << true;
    // The class key becomes a folder name below the student's waiting folder, so a value such as
    // "../x" would lead out of it.
    QTest::newRow("no class key") << QString(good).replace("2f6c6a1e-2d6f-4a5e-9a37-1c2b3d4e5f60",
                                                           "../x")
                                  << "biology.tst" << false << true;
    // A version above the known one is reported as a fault, not read as if it were version 1.
    QTest::newRow("a newer format") << QString(good).replace("\"version\":1", "\"version\":2")
                                    << "biology.tst" << false << true;
}

void HandoutTest::testInsideAHandoutIsRecognised() {
    QFETCH(QString, classFile);
    QFETCH(QString, testName);
    QFETCH(bool, recognised);
    QFETCH(bool, fault);
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath(testName), sampleTest()));
    if (!classFile.isEmpty()) QVERIFY(writeBytes(dir.filePath("handout.json"), classFile.toUtf8()));
    const HandoutLookup lookup = handoutFolderOf(dir.filePath(testName));
    QCOMPARE(bool(lookup.folder), recognised);
    QCOMPARE(!lookup.fault.isEmpty(), fault);
    if (recognised) {
        // The folder may only be dereferenced in rows where it was recognised; in the others the
        // optional is empty.
        QCOMPARE(lookup.folder->testPath(), QFileInfo(dir.filePath(testName)).absoluteFilePath());
        QCOMPARE(lookup.folder->dropPath(), dir.filePath("handed-in"));
    }
}

// Pins the file format, so a change to column order, quoting or date format fails here even when
// writing and reading still agree with each other.
void HandoutTest::attemptFileByteForByte() {
    // The fields are set by hand instead of through newAttempt, so the attempt ID is constant and
    // the bytes can be written out. The version is left alone, and its default appears as 0 in the
    // expected row.
    Attempt attempt;
    attempt.attemptId = "0b7e8c1a-5d2f-4c3e-8a9b-112233445566";
    // A spreadsheet would take a cell starting with "=" as a formula, so the file holds '=1+1 with
    // an apostrophe in front. In the file name only the digits remain: "11".
    attempt.studentId = "=1+1";
    // The comma makes quotes necessary; without them the name would split into two columns and
    // shift the rest of the row.
    attempt.name = "Lovelace, Ada";
    attempt.answers = "AB-D";
    attempt.started = at("2026-12-18T10:30:05+01:00");
    attempt.finished = at("2026-12-18T10:47:59+01:00");
    attempt.fingerprint = "1a2b3c4d";
    QCOMPARE(attemptFileBytes(attempt),
             QByteArray("student_id,name,version,answers_in_test_order,started,finished,"
                        "fingerprint,attempt\n"
                        "'=1+1,\"Lovelace, Ada\",0,AB-D,2026-12-18T10:30:05+01:00,"
                        "2026-12-18T10:47:59+01:00,1a2b3c4d,"
                        "0b7e8c1a-5d2f-4c3e-8a9b-112233445566\n"));
    QCOMPARE(attemptFileName(attempt),
             QString("attempt-11-0b7e8c1a-5d2f-4c3e-8a9b-112233445566.csv"));
}

// Values that CSV or a spreadsheet would alter: separators and quotes, leading formula signs,
// blanks at the ends, letters outside ASCII.
void HandoutTest::attemptRoundTrips_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "1001"
                           << "Ada Lovelace";
    QTest::newRow("comma and quote") << "A-7"
                                     << "O\"Brien, Seán";
    QTest::newRow("formula") << "@SUM(1)"
                             << "-Eve";
    QTest::newRow("blanks at the ends") << "12"
                                        << "Zoë ";
    // This ID begins with the same mark that guards formulas, so reading must tell a typed
    // apostrophe from an added one.
    QTest::newRow("apostrophe") << "'7"
                                << "D'Arcy";
}

void HandoutTest::attemptRoundTrips() {
    QFETCH(QString, id);
    QFETCH(QString, name);
    // The current time has milliseconds while the file holds whole seconds, so the equality check
    // below passes only if the milliseconds are dropped or do not count.
    Attempt attempt = newAttempt({id, name}, "ABCD", QDateTime::currentDateTime(),
                                 QDateTime::currentDateTime().addSecs(600), "abcd1234");
    QString error;
    const std::optional<Attempt> read = parseAttempt(attemptFileBytes(attempt), &error);
    QVERIFY2(read, qPrintable(error));
    // Compared with the attempt's fields and not with the typed values, so a change made by
    // newAttempt itself does not count as a loss in the file.
    QCOMPARE(read->studentId, attempt.studentId);
    QCOMPARE(read->name, attempt.name);
    QVERIFY(*read == attempt);
    // The ID is part of the file name, so a slash in it would turn the name into a path into
    // another folder.
    QVERIFY(!attemptFileName(attempt).contains('/'));
}

// The expected texts are compared whole, because they are the messages themselves; an empty text
// means the student may go on.
void HandoutTest::studentFaults_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fault");
    QTest::newRow("fine") << "1001"
                          << "Ada"
                          << "";
    // An ID made of blanks alone counts as none.
    QTest::newRow("no ID") << "  "
                           << "Ada"
                           << "Type your student ID.";
    QTest::newRow("no name") << "1001"
                             << ""
                             << "Type your name.";
    QTest::newRow("undecided mark") << "*"
                                    << "Ada"
                                    << "\"*\" is not a student ID.";
    // 33 characters is one more than the limit of 32, the shortest ID that must be refused for its
    // length.
    QTest::newRow("long ID") << QString(33, 'x') << "Ada"
                             << "A student ID has at most 32 characters.";
    QTest::newRow("line break in name") << "1"
                                        << "Ada\nLovelace"
                                        << "A name is one line of text.";
    QTest::newRow("tab in ID") << "1\t2"
                               << "Ada"
                               << "A student ID is one line of text.";
}

void HandoutTest::studentFaults() {
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, fault);
    QCOMPARE(handoutStudentFault(id, name), fault);
}

void HandoutTest::handedInAttemptIsCollectedAsAnswersRow() {
    Room room;
    const Attempt attempt = room.attempt("1001", "Ada Lovelace", "ABB");
    const HandInResult result = handIn(attempt, room.folder, room.waiting);
    QVERIFY2(result.handedIn, qPrintable(result.error));
    QCOMPARE(allFiles(room.folder.dropPath()), QStringList{attemptFileName(attempt)});
    QCOMPARE(readAll(room.folder.dropPath() + "/" + attemptFileName(attempt)),
             attemptFileBytes(attempt));
    // Once the file is in the drop folder, the copy kept on the student's side must be gone, or
    // the next start would find it waiting.
    QCOMPARE(waitingCount(room.folder, room.waiting), 0);

    // Handing the same attempt in again writes nothing new.
    QVERIFY(handIn(attempt, room.folder, room.waiting).handedIn);
    QCOMPARE(allFiles(room.folder.dropPath()).size(), 1);

    const CollectResult collected = collectAttempts(room.folder);
    QVERIFY(collected.error.isEmpty());
    QVERIFY(collected.notes.isEmpty());
    // The rows leave out times and fingerprint; the line below checks that the full attempt is
    // still available beside them.
    QCOMPARE(collected.rows(), (QList<AnswerRow>{{"1001", "Ada Lovelace", 0, "ABB"}}));
    QCOMPARE(collected.attempts.first().attempt, attempt);
    // What grading a class reads.
    QCOMPARE(answersCsv(collected.rows()),
             QByteArray("student_id,name,version,answers_in_test_order\n"
                        "1001,Ada Lovelace,0,ABB\n"));
}

void HandoutTest::readOnlyDropFolderKeepsTheAttempt() {
    Room room;
    // The student's own data folder, which the student (not root) may write.
    QVERIFY(QDir().mkpath(room.waiting));
    // A temporary folder is open to its owner alone. Without this the unprivileged child could not
    // even reach the share, and the refusal would come from the wrong place.
    QVERIFY(::chmod(QFile::encodeName(room.dir.path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(room.dir.filePath("home")).constData(), 0777) == 0);
    QVERIFY(::chmod(QFile::encodeName(room.waiting).constData(), 0777) == 0);
    // 0555 allows listing and entering but no new files. Root ignores these modes, which is why
    // the hand-in runs as another user when the tests run as root.
    QVERIFY(::chmod(QFile::encodeName(room.folder.dropPath()).constData(), 0555) == 0);
    const Attempt attempt = room.attempt("1002", "Alan Turing", "ABC");

    // Returns a bool instead of using QVERIFY, because a failure recorded inside the forked child
    // would not reach the parent's test result.
    auto refused = [&] {
        const HandInResult result = handIn(attempt, room.folder, room.waiting);
        return !result.handedIn && result.kept && result.error.contains("Permission denied") &&
               visibleFiles(room.folder.dropPath()).isEmpty() &&
               waitingCount(room.folder, room.waiting) == 1;
    };
    // The short way serves a run that is not root, where the permissions already hold for the
    // process itself.
    QVERIFY(geteuid() != 0 ? refused() : asOtherUser(refused));
    QVERIFY(allFiles(room.folder.dropPath()).isEmpty());  // not even a temporary

    // The teacher mends the folder; the next start hands the attempt in once.
    QVERIFY(::chmod(QFile::encodeName(room.folder.dropPath()).constData(), 01733) == 0);
    // This may run in a new child that knows nothing of the first, so the attempt must come from
    // the waiting folder on disk. The second call proves that nothing is left to hand in twice.
    auto nextStart = [&] {
        const WaitingResult first = handInWaiting(room.folder, room.waiting);
        const WaitingResult second = handInWaiting(room.folder, room.waiting);
        return first.handedIn == 1 && first.stillWaiting == 0 && second.handedIn == 0 &&
               waitingCount(room.folder, room.waiting) == 0;
    };
    QVERIFY(geteuid() != 0 ? nextStart() : asOtherUser(nextStart));
    // Collecting runs in the test process, the folder's owner, since it needs to list the folder.
    const CollectResult collected = collectAttempts(room.folder);
    QCOMPARE(collected.rows(), (QList<AnswerRow>{{"1002", "Alan Turing", 0, "ABC"}}));
    QVERIFY(collected.notes.isEmpty());
}

void HandoutTest::shareRemovedMidTestKeepsTheAttempt() {
    Room room;
    const QString away = room.dir.filePath("share-gone");
    // Moves the parent away while room.folder still holds the old path, as when a network share
    // vanishes during a test.
    QVERIFY(QDir().rename(room.dir.filePath("share"), away));
    const Attempt attempt = room.attempt("1003", "Grace Hopper", "AAA");
    const HandInResult result = handIn(attempt, room.folder, room.waiting);
    QVERIFY(!result.handedIn);
    QVERIFY(result.kept);
    // The message must say which folder could not be reached.
    QVERIFY2(result.error.contains(room.folder.dropPath()), qPrintable(result.error));
    QVERIFY(!QFileInfo::exists(room.dir.filePath("share")));  // nothing made in its place
    QCOMPARE(waitingCount(room.folder, room.waiting), 1);

    // With the share back at the same path, the stored folder is valid again and the kept copy can
    // go out.
    QVERIFY(QDir().rename(away, room.dir.filePath("share")));
    const WaitingResult next = handInWaiting(room.folder, room.waiting);
    QCOMPARE(next.handedIn, 1);
    QCOMPARE(waitingCount(room.folder, room.waiting), 0);
    QCOMPARE(collectAttempts(room.folder).rows(),
             (QList<AnswerRow>{{"1003", "Grace Hopper", 0, "AAA"}}));
}

void HandoutTest::fullDiskLeavesNoHalfFile() {
    Room room;
    // 100 answer letters alone fill the limit used below, so with the header and the other columns
    // the file is sure to exceed it.
    const Attempt attempt = room.attempt("1001", "Ada Lovelace", QString(100, 'A'));
    QVERIFY(attemptFileBytes(attempt).size() > 100);
    const bool told = underSizeLimit(100, [&] {
        const HandInResult result = handIn(attempt, room.folder, room.waiting);
        // The limit hits both the drop folder and the kept copy, so the attempt is stored nowhere.
        // The result must admit that with two separate errors, one for each place.
        return !result.handedIn && !result.kept && !result.error.isEmpty() &&
               !result.keepError.isEmpty();
    });
    QVERIFY(told);
    // The hidden files are listed too, so the unfinished temporary must have been removed after
    // the failed write.
    QCOMPARE(allFiles(room.folder.dropPath()), QStringList());
    QCOMPARE(waitingCount(room.folder, room.waiting), 0);
}

// The second column is how many attempts collecting must find right after the kill: 0 until the
// file has its final name, 1 from then on.
void HandoutTest::killedWhileHandingInIsHandedInOnceNextStart_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("inDropAfterKill");
    // Each step of writing the kept copy comes first; these are the drop folder's.
    QTest::newRow("half written") << "half written" << 0;
    QTest::newRow("written, not yet named") << "written" << 0;
    // The hardest row: the attempt is in the drop folder and also still waiting, so the next start
    // must notice that it has already arrived.
    QTest::newRow("named, kept copy not yet removed") << "placed" << 1;
}

void HandoutTest::killedWhileHandingInIsHandedInOnceNextStart() {
    QFETCH(QString, step);
    QFETCH(int, inDropAfterKill);
    Room room;
    const Attempt attempt = room.attempt("1001", "Ada Lovelace", "ABB");
    // killAtStep stores only the pointer, so the bytes need an owner that lives through the call.
    const QByteArray stepName = step.toUtf8();
    // The kept copy is written with the program's atomic save, not through the
    // steps; so the first step seen is the drop folder's.
    QVERIFY(killedWhile(stepName.constData(), [&] { handIn(attempt, room.folder, room.waiting); }));

    // No half file under an attempt's name: the teacher's collect reads every
    // visible file whole, or sees none.
    const CollectResult afterKill = collectAttempts(room.folder);
    QCOMPARE(int(afterKill.attempts.size()), inDropAfterKill);
    // Only a leftover temporary may be mentioned. Any other kind of note would mean that
    // collecting mistook it for a damaged attempt.
    for (const CollectNote& note : afterKill.notes)
        QVERIFY2(note.kind == CollectNoteKind::Unfinished, qPrintable(note.text));
    // Holds for each row, since the kept copy is removed only after the file in the drop folder
    // has its name.
    QCOMPARE(waitingCount(room.folder, room.waiting), 1);

    // The next start hands it in, exactly once, and takes the temporary away.
    const WaitingResult next = handInWaiting(room.folder, room.waiting);
    // Counts as handed in even for "placed", where the file was already there before this start.
    QCOMPARE(next.handedIn, 1);
    QCOMPARE(waitingCount(room.folder, room.waiting), 0);
    // One file with hidden ones included: no duplicate, and the temporary of the killed run is
    // gone.
    QCOMPARE(allFiles(room.folder.dropPath()), QStringList{attemptFileName(attempt)});
    QCOMPARE(handInWaiting(room.folder, room.waiting).handedIn, 0);
    const CollectResult collected = collectAttempts(room.folder);
    QVERIFY(collected.notes.isEmpty());
    QCOMPARE(collected.rows(), (QList<AnswerRow>{{"1001", "Ada Lovelace", 0, "ABB"}}));
}

void HandoutTest::secondAttemptOfAStudentIsNamedAndComesAfter() {
    Room room;
    // Handed in first although it finished last, so the expected order can only come from the
    // finish times: 10:50, 11:00, 11:10.
    const Attempt later = room.attempt("1001", "Ada Lovelace", "BBB", "2026-12-18T11:10:00+01:00");
    const Attempt first = room.attempt("1001", "Ada Lovelace", "ABB", "2026-12-18T10:50:00+01:00");
    const Attempt other = room.attempt("1002", "Alan Turing", "AAA", "2026-12-18T11:00:00+01:00");
    for (const Attempt& a : {later, first, other})
        QVERIFY(handIn(a, room.folder, room.waiting).handedIn);
    const CollectResult collected = collectAttempts(room.folder);
    // Both attempts of the student stay in the rows; collecting points out the second but does not
    // choose between them.
    QCOMPARE(collected.rows(), (QList<AnswerRow>{{"1001", "Ada Lovelace", 0, "ABB"},
                                                 {"1002", "Alan Turing", 0, "AAA"},
                                                 {"1001", "Ada Lovelace", 0, "BBB"}}));
    QCOMPARE(collected.notes.size(), 1);
    QCOMPARE(collected.notes.first().kind, CollectNoteKind::SecondAttempt);
    // The note belongs to the later file, and its text names the earlier one, so a teacher can
    // find both.
    QCOMPARE(collected.notes.first().file, attemptFileName(later));
    QVERIFY2(collected.notes.first().text.contains(attemptFileName(first)),
             qPrintable(collected.notes.first().text));
}

void HandoutTest::attemptOfAnotherTestIsLeftOut() {
    Room room;
    Attempt stranger = room.attempt("1002", "Alan Turing", "AB");
    // Changed after the attempt was made, so everything else about it is valid. Handing in accepts
    // it; the fingerprint is compared only when collecting.
    stranger.fingerprint = "00000000";
    QVERIFY(
        handIn(room.attempt("1001", "Ada Lovelace", "ABB"), room.folder, room.waiting).handedIn);
    QVERIFY(handIn(stranger, room.folder, room.waiting).handedIn);
    const CollectResult collected = collectAttempts(room.folder);
    QCOMPARE(collected.rows(), (QList<AnswerRow>{{"1001", "Ada Lovelace", 0, "ABB"}}));
    QCOMPARE(collected.notes.size(), 1);
    QCOMPARE(collected.notes.first().kind, CollectNoteKind::OtherTest);
    // Both fingerprints appear in the text, the attempt's and the hand-out's, so the mismatch can
    // be seen from the note alone.
    QVERIFY(collected.notes.first().text.contains("00000000"));
    QVERIFY(collected.notes.first().text.contains(room.folder.info.fingerprint));
}

// One good attempt lies among four files that cannot be read: each gets its own note, and none may
// stop the good one from being collected.
void HandoutTest::unreadableFilesAreNamed() {
    Room room;
    const QString drop = room.folder.dropPath();
    QVERIFY(
        handIn(room.attempt("1001", "Ada Lovelace", "ABB"), room.folder, room.waiting).handedIn);
    Attempt bad = room.attempt("1002", "Alan Turing", "ABB");
    // The commas on both sides limit the replacement to the answers column, so ABB becomes AXB and
    // the rest of the row stays valid.
    QByteArray badLetters = attemptFileBytes(bad).replace(",ABB,", ",AXB,");
    QVERIFY(writeBytes(drop + "/bad-letters.csv", badLetters));
    QVERIFY(writeBytes(drop + "/notes.txt", "not an attempt"));
    // 102400 bytes without a header or a line break, far more than an attempt needs.
    QVERIFY(writeBytes(drop + "/huge.csv", QByteArray(100 * 1024, 'A')));
    // The first 60 bytes end inside the header line, after "started,finish", so there is not even
    // a complete list of columns.
    QVERIFY(writeBytes(drop + "/cut.csv", attemptFileBytes(bad).left(60)));
    const CollectResult collected = collectAttempts(room.folder);
    QCOMPARE(collected.rows().size(), 1);
    QStringList named;
    for (const CollectNote& note : collected.notes) {
        QCOMPARE(note.kind, CollectNoteKind::Unreadable);
        QVERIFY(note.text.startsWith(note.file + ": not read: "));
        named << note.file;
    }
    // The notes come sorted by file name, not in the order the files were written.
    QCOMPARE(named, (QStringList{"bad-letters.csv", "cut.csv", "huge.csv", "notes.txt"}));
}

void HandoutTest::sameAttemptInTwoFilesCountsOnce() {
    Room room;
    const Attempt attempt = room.attempt("1001", "Ada Lovelace", "ABB");
    QVERIFY(handIn(attempt, room.folder, room.waiting).handedIn);
    // The copy has another file name but the same attempt ID inside, so duplicates must be found
    // by content and not by name. Which of the two files the note names is left open here.
    QVERIFY(QFile::copy(room.folder.dropPath() + "/" + attemptFileName(attempt),
                        room.folder.dropPath() + "/copy.csv"));
    const CollectResult collected = collectAttempts(room.folder);
    QCOMPARE(collected.rows().size(), 1);
    QCOMPARE(collected.notes.size(), 1);
    QCOMPARE(collected.notes.first().kind, CollectNoteKind::SameAttempt);
}

void HandoutTest::waitingAttemptThatCannotBeReadIsKept() {
    Room room;
    // The place where handing in keeps attempts: one subfolder per class key, so attempts of
    // different hand-outs do not mix.
    const QString keep = room.waiting + "/" + room.folder.info.classId;
    QVERIFY(QDir().mkpath(keep));
    QVERIFY(writeBytes(keep + "/attempt-x.csv", "damaged"));
    const WaitingResult result = handInWaiting(room.folder, room.waiting);
    QCOMPARE(result.handedIn, 0);
    // The damaged file still counts as waiting and is named in the error. Deleting it could
    // destroy the only trace of a student's work.
    QCOMPARE(result.stillWaiting, 1);
    QVERIFY(result.error.contains("attempt-x.csv"));
    QVERIFY(QFileInfo::exists(keep + "/attempt-x.csv"));
    QVERIFY(allFiles(room.folder.dropPath()).isEmpty());
}

// Runs the tests with a QCoreApplication and no display. The moc output is included below because
// the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(HandoutTest)
#include "tst_handout.moc"
