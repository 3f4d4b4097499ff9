// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>
#include <thread>

#include "support/FileBytes.h"
#include "support/SizeLimit.h"
#include "support/OtherUser.h"
#include "support/Skipping.h"
#include "testfile/TestFile.h"

namespace {

// Tests the saving and loading of question records as fixed-size text groups, along with the small
// companion file saved beside them. A typical test fills a TestProgram, turns it into bytes or
// saves it under a temporary folder, and then compares bytes, sizes or the records read back.
// Reading tests that need no real file go through an in-memory buffer, and a helper gathers the
// result, the question count and the progress steps into one value. The failure tests provoke a
// refused save with folders, permissions or a size limit, then check what is left on disk.
struct Read {
    ReadResult result;
    // Counts a group as soon as it has begun, so a last group that fails is included.
    qint16 count = 0;
    // Question numbers handed to the progress callback, in call order. A group that ends early
    // gets no step, so a file cut inside its third group gives count 3 but steps 1 and 2.
    QList<int> steps;
};

Read readBytes(TestProgram& data, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Read r;
    r.result = ReadTestQuestions(buffer, data, r.count, [&](int i) { r.steps << i; });
    return r;
}


// Hidden and System are needed here: without them a leftover temporary file with a dot name, or a
// FIFO or device node, would be missing from the list and the checks on folder contents would
// prove nothing.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Uses lstat so that a symbolic link reports itself and not its target. A path that can't be
// examined gives 0, which equals none of the file types compared against.
mode_t nodeType(const QString& path) {
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & S_IFMT;
}

}  // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data is not a test itself: it
// supplies the rows for the slot with the same name without that ending, so the two must be
// renamed together.
class TestFileTest : public QObject {
    Q_OBJECT
private slots:
    void exampleGroupByteForByte();
    void hundredQuestionsAre48000Bytes();
    void questionOfExactly250CharactersHasNoFill();
    void writingTwiceIsByteIdentical();
    void companionFile();
    void companionFilePath_data();
    void companionFilePath();
    void roundTripKeepsEveryRecord();
    void commasAndLineBreaksInsideAQuestion();
    void emptyFileIsATestWithoutQuestions();
    void cutGroups_data();
    void cutGroups();
    void moreThanHundredGroupsStopsAtHundred();
    void trailingEmptyLineStartsAGroupThatFails();
    void bareItemsRunToCommaOrLineEnd();
    void longItemsAreCutAndTheRestSkipped();
    void garbageAfterClosingQuoteIsSkipped();
    void unterminatedQuoteFailsTheGroup();
    void missingOrDirectoryPathFailsWithoutTouching();
    void savingOntoADirectoryFails();
    void failedSaveKeepsOldFileIntact();
    void saveCutShortByTheSystemKeepsOldFile();
    void quoteAndForeignCharactersRoundTripThroughTheGate();
    void emptyTestWritesEmptyFile();
    void testAndCompanionFailTogether_data();
    void testAndCompanionFailTogether();
    void companionOfATestThatSaves();
    void readOnlyFolderWritesAWritableFileInPlace();
    void devicesAndPipesAreWrittenNotReplaced_data();
    void devicesAndPipesAreWrittenNotReplaced();

    void straightQuoteFromABareItemIsWrittenAsClosingQuote();
};

// Pins the layout of one group: seven items in the order question, four options, answer, type,
// each in quotes, filled with spaces to its fixed width and ended by CR LF. The saved file must
// hold the same bytes as testFileBytes gives.
void TestFileTest::exampleGroupByteForByte() {
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set("Is water wet?", {"True", "False"}, "A", "T");
    const QByteArray bytes = testFileBytes(data, 1);
    QCOMPARE(bytes.size(), 480);
    QByteArray expected;
    // The 13 characters of the question plus 237 spaces make 250. With two quotes and CR LF the
    // line takes 254 bytes; an option line takes 50 + 4 = 54.
    expected += '"' + QByteArray("Is water wet?") + QByteArray(237, ' ') + "\"\r\n";
    expected += '"' + QByteArray("True") + QByteArray(46, ' ') + "\"\r\n";
    expected += '"' + QByteArray("False") + QByteArray(45, ' ') + "\"\r\n";
    // Options that were not given are still written, as 50 spaces, so a true/false question takes
    // the same 480 bytes as one with four options.
    expected += '"' + QByteArray(50, ' ') + "\"\r\n";
    expected += '"' + QByteArray(50, ' ') + "\"\r\n";
    expected += QByteArray::fromHex("2241220d0a");
    expected += QByteArray::fromHex("2254220d0a");
    QCOMPARE(bytes, expected);
    // 254 + 4 * 54 + 2 * 5 = 480 bytes over seven lines.
    QCOMPARE(bytes.count("\r\n"), 7);

    QTemporaryDir dir;
    const QString path = dir.filePath("water.tst");
    QVERIFY(WriteTestFile(path, data, 1).ok);
    QCOMPARE(readAll(path), expected);
}

// Fills the store to its limit of 100 questions and checks the size, 100 * 480 bytes, then reads
// the file into a second TestProgram so that equal records can only have come from the file.
void TestFileTest::hundredQuestionsAre48000Bytes() {
    TestProgram data;
    for (int i = 1; i <= 100; ++i) {
        data.TestQuestions(i).set(QStringLiteral("Question %1").arg(i), {"a", "b", "c", "d"}, "C",
                                  "M");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("hundred.tst");
    QVERIFY(WriteTestFile(path, data, 100).ok);
    QCOMPARE(QFileInfo(path).size(), 48000);

    TestProgram back;
    qint16 count = 0;
    QVERIFY(ReadTestFile(path, back, count).ok());
    QCOMPARE(count, qint16(100));
    for (int i = 1; i <= 100; ++i) QVERIFY(back.TestQuestions(i) == data.TestQuestions(i));
}

// The upper edge of the question width: with 250 characters there is nothing to fill, and the
// closing quote follows the last character directly.
void TestFileTest::questionOfExactly250CharactersHasNoFill() {
    TestProgram data;
    data.TestQuestions(1).set(QString(250, 'x'), {}, "B", "M");
    const QByteArray bytes = testFileBytes(data, 1);
    QCOMPARE(bytes.left(254), '"' + QByteArray(250, 'x') + "\"\r\n");
    QCOMPARE(bytes.size(), 480);
}

void TestFileTest::writingTwiceIsByteIdentical() {
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set("One", {"a", "b"}, "A", "T");
    data.TestQuestions(2).set("Two", {"a", "b", "c", "d"}, "D", "M");
    QTemporaryDir dir;
    QVERIFY(WriteTestFile(dir.filePath("a.tst"), data, 2).ok);
    QVERIFY(WriteTestFile(dir.filePath("b.tst"), data, 2).ok);
    QCOMPARE(readAll(dir.filePath("a.tst")), readAll(dir.filePath("b.tst")));
    QCOMPARE(readAll(dir.filePath("a.tst")).size(), 960);
}

void TestFileTest::companionFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("math.lyt");
    QVERIFY(writeBytes(path, QByteArray(500, 'z')));  // replaced whole, not overwritten in place
    QVERIFY(WriteCompanionFile(path).ok);
    QCOMPARE(readAll(path), QByteArray::fromHex("2246220d0a300d0a2246220d0a2247220d0a"));
    QCOMPARE(readAll(path).size(), 18);
}

// The rule behind the rows: the last three characters of the file name are cut and "lyt" is added,
// whatever those characters are. The cut stops at the start of the name, so the folder part stays
// as it is.
void TestFileTest::companionFilePath_data() {
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("companion");
    QTest::newRow("extension replaced") << "C:\\Tests\\math.tst" << "C:\\Tests\\math.lyt";
    // No dot is looked for: "math" loses "ath" and becomes "mlyt".
    QTest::newRow("positional without extension") << "C:\\Tests\\math" << "C:\\Tests\\mlyt";
    QTest::newRow("unix path") << "/home/t/quiz.tst" << "/home/t/quiz.lyt";
    QTest::newRow("other extension") << "/home/t/quiz.txt" << "/home/t/quiz.lyt";
    QTest::newRow("three-character name") << "/home/t/abc" << "/home/t/lyt";
    // A shorter name must not send the companion into the parent folder.
    QTest::newRow("two-character name stays in its folder") << "/home/t/ab" << "/home/t/lyt";
#ifdef Q_OS_WIN
    QTest::newRow("one-character windows name") << "C:\\Tests\\a" << "C:\\Tests\\lyt";
#else
    // Here a backslash is a character of the file name like any other.
    QTest::newRow("backslash is part of the name") << "C:\\Tests\\a"
                                                   << "C:\\Testlyt";
    // The cut takes the backslash, "a" and "b", which leaves "x" before "lyt".
    QTest::newRow("backslash inside a unix name") << "/home/t/x\\ab"
                                                  << "/home/t/xlyt";
#endif
    QTest::newRow("bare short name") << "ab" << "lyt";
    // Characters are cut, not UTF-16 units: an emoji is one character of two units.
    QTest::newRow("emoji third from the end")
        << QString::fromUtf16(u"/home/t/a\U0001F600bc") << "/home/t/alyt";
    // The cut takes "i", "z" and the emoji, leaving "qu". Counting UTF-16 units would take only
    // "z" and the emoji's two units, and leave "qui".
    QTest::newRow("emoji last") << QString::fromUtf16(u"/home/t/quiz\U0001F600") << "/home/t/qulyt";
    QTest::newRow("short name of emojis stays in its folder")
        << QString::fromUtf16(u"/home/t/\U0001F600\U0001F4DA") << "/home/t/lyt";
}

void TestFileTest::companionFilePath() {
    QFETCH(QString, test);
    QFETCH(QString, companion);
    QCOMPARE(CompanionFilePath(test), companion);
}

void TestFileTest::roundTripKeepsEveryRecord() {
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set(QString::fromUtf8("Wie viel kostet das? 5 €, ärgerlich"),
                              {"eins", "zwei", "drei", "vier"}, "B", "M");
    data.TestQuestions(2).set("Is it?", {"True", "False"}, "A", "T");
    // A wholly blank record is still a group of its own: it is counted, gets a step and must
    // compare equal after reading.
    data.TestQuestions(3).set("", {}, "", "");
    TestProgram back;
    back.ClearTestQuestions();
    Read r = readBytes(back, testFileBytes(data, 3));
    QVERIFY(r.result.ok());
    QCOMPARE(r.count, qint16(3));
    QCOMPARE(r.steps, (QList<int>{1, 2, 3}));
    for (int i = 1; i <= 3; ++i) QVERIFY(back.TestQuestions(i) == data.TestQuestions(i));
}

// Inside quotes, commas and CR LF are plain text, not separators. They count towards the 250
// characters, so the group stays at 480 bytes even though the question spans three lines.
void TestFileTest::commasAndLineBreaksInsideAQuestion() {
    TestProgram data;
    const QString question = QStringLiteral("First line, with a comma\r\nsecond line,\r\nthird");
    data.TestQuestions(1).set(question, {"x, y", "z"}, "A", "M");
    const QByteArray bytes = testFileBytes(data, 1);
    QCOMPARE(bytes.size(), 480);
    TestProgram back;
    Read r = readBytes(back, bytes);
    QVERIFY(r.result.ok());
    QCOMPARE(r.count, qint16(1));
    QCOMPARE(back.TestQuestions(1).question.trimmedText(), question);
    QCOMPARE(back.TestQuestions(1).opt1.trimmedText(), QStringLiteral("x, y"));
}

// Zero bytes is a valid file, unlike a group that has begun and then stops: the read succeeds,
// sets count to 0 and makes no progress call.
void TestFileTest::emptyFileIsATestWithoutQuestions() {
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.tst");
    QVERIFY(writeBytes(path, {}));
    TestProgram data;
    qint16 count = 0;
    int steps = 0;
    const ReadResult result = ReadTestFile(path, data, count, [&](int) { ++steps; });
    QVERIFY(result.ok());
    QCOMPARE(count, qint16(0));
    QCOMPARE(steps, 0);
}

// Each row keeps the first bytes of a file of 3 * 480 = 1440. The steps column counts finished
// groups, while count also includes the group in which the data ran out.
void TestFileTest::cutGroups_data() {
    QTest::addColumn<int>("cut");  // bytes kept of a three-question file
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("ok");
    QTest::newRow("whole") << 1440 << 3 << 3 << true;
    QTest::newRow("last group lacks its type line") << 1435 << 3 << 2 << false;
    // The closing quote at byte 1438 completes the item, so the end of the data can stand in for
    // the final CR LF.
    QTest::newRow("type item lacks CR LF") << 1438 << 3 << 3 << true;
    // One byte less loses the closing quote. The letter is there, but a quoted item that never
    // closes doesn't finish its group.
    QTest::newRow("type item lacks closing quote") << 1437 << 3 << 2 << false;
    QTest::newRow("third group ends inside its question") << 960 + 100 << 3 << 2 << false;
    QTest::newRow("third group has only its question") << 960 + 254 << 3 << 2 << false;
    // A single byte past a group boundary is enough to begin a third group, whereas a cut at
    // exactly 960 is a clean end.
    QTest::newRow("one byte of the third group") << 961 << 3 << 2 << false;
    QTest::newRow("exactly two groups") << 960 << 2 << 2 << true;
}

void TestFileTest::cutGroups() {
    QFETCH(int, cut);
    QFETCH(int, count);
    QFETCH(int, steps);
    QFETCH(bool, ok);
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set("Q1", {"a1", "b1", "c1", "d1"}, "A", "M");
    data.TestQuestions(2).set("Q2", {"a2", "b2", "c2", "d2"}, "B", "M");
    data.TestQuestions(3).set("Q3", {"a3", "b3", "c3", "d3"}, "C", "T");
    const QByteArray whole = testFileBytes(data, 3);

    TestProgram back;
    back.ClearTestQuestions();
    Read r = readBytes(back, whole.left(cut));
    QCOMPARE(r.result.ok(), ok);
    if (!ok) QCOMPARE(r.result.status, ReadStatus::EndInsideGroup);
    QCOMPARE(r.count, qint16(count));
    QCOMPARE(r.steps.size(), steps);
    // Groups finished before the cut must be intact even when the read as a whole reports failure.
    QVERIFY(back.TestQuestions(1) == data.TestQuestions(1));
    QVERIFY(back.TestQuestions(2) == data.TestQuestions(2));
    if (cut == 1435) {
        // Every item before the missing one has been assigned; the type stays blank.
        QCOMPARE(back.TestQuestions(3).answer.text(), QStringLiteral("C"));
        QCOMPARE(back.TestQuestions(3).opt4.trimmedText(), QStringLiteral("d3"));
        QCOMPARE(back.TestQuestions(3).type.text(), QStringLiteral(" "));
    }
    // The data stops among the spaces that fill the question. What was read of that item is still
    // stored, while the options after it stay blank.
    if (cut == 960 + 100) {
        QCOMPARE(back.TestQuestions(3).question.trimmedText(), QStringLiteral("Q3"));
        QCOMPARE(back.TestQuestions(3).opt1.text(), QString(50, ' '));
    }
}

// The hundred groups that fit are read and kept, and the extra one is reported with
// TooManyQuestions. It neither raises count to 101 nor gets a progress step.
void TestFileTest::moreThanHundredGroupsStopsAtHundred() {
    QByteArray bytes;
    for (int i = 1; i <= 101; ++i) {
        bytes += group("Q" + QByteArray::number(i), {"a", "b", "c", "d"}, "A", "M");
    }
    TestProgram data;
    Read r = readBytes(data, bytes);
    QCOMPARE(r.result.status, ReadStatus::TooManyQuestions);
    QCOMPARE(r.count, qint16(100));
    QCOMPARE(r.steps.size(), 100);
    // The offset points at the start of the group that was refused: 100 groups of 480 bytes lie
    // before it.
    QCOMPARE(r.result.offset, qint64(48000));
    QCOMPARE(data.TestQuestions(100).question.trimmedText(), QStringLiteral("Q100"));
}

// An empty line counts as an empty bare item, so the extra CR LF begins question 2 with a blank
// question, and the data then ends before its first option. That gives count 2 but a step for
// question 1 only.
void TestFileTest::trailingEmptyLineStartsAGroupThatFails() {
    TestProgram data;
    Read r = readBytes(data, group("Q1", {"a", "b", "c", "d"}, "A", "M") + "\r\n");
    QCOMPARE(r.result.status, ReadStatus::EndInsideGroup);
    QCOMPARE(r.count, qint16(2));
    QCOMPARE(r.steps, QList<int>{1});
    QCOMPARE(data.TestQuestions(2).question.text(), QString(250, ' '));
}

void TestFileTest::bareItemsRunToCommaOrLineEnd() {
    // Files written elsewhere may leave items bare and put several on one line.
    TestProgram data;
    // One group that mixes the separators: commas, a lone LF after "4", a lone CR after "B" and a
    // final CR LF. The quoted 6 stands among bare items to show that the quoting is decided item
    // by item.
    Read r = readBytes(data, "What is 2+2?,3,4\n5,\"6\",B\rM\r\n");
    QVERIFY(r.result.ok());
    QCOMPARE(r.count, qint16(1));
    const QuestionRecord& q = data.TestQuestions(1);
    QCOMPARE(q.question.trimmedText(), QStringLiteral("What is 2+2?"));
    QCOMPARE(q.opt1.trimmedText(), QStringLiteral("3"));
    QCOMPARE(q.opt2.trimmedText(), QStringLiteral("4"));
    QCOMPARE(q.opt3.trimmedText(), QStringLiteral("5"));
    QCOMPARE(q.opt4.trimmedText(), QStringLiteral("6"));
    QCOMPARE(q.answer.text(), QStringLiteral("B"));
    QCOMPARE(q.type.text(), QStringLiteral("M"));
}

// An item longer than its field is cut to the field's width, and the reader moves past the rest to
// the next separator. If it stopped at the width, the remainder would be taken for the next item
// and shift all that follow.
void TestFileTest::longItemsAreCutAndTheRestSkipped() {
    QByteArray bytes = '"' + QByteArray(70000, 'q') + "\"\r\n";  // longer than one read buffer
    bytes += QByteArray(200000, 'o') + "\r\n";
    // The one-character fields are cut in the same way: "AB" is stored as A, and the bare MT as M.
    bytes += "\"b\"\r\n\"c\"\r\n\"d\"\r\n\"AB\"\r\nMT\r\n";
    TestProgram data;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    qint16 count = 0;
    QList<ItemInfo> infos;
    // The empty progress callback is allowed; this test listens to the item callback instead,
    // which reports offset, length and quoting for the seven items.
    const ReadResult result = ReadTestQuestions(buffer, data, count, {},
                                                [&](int, const ItemInfo& info) { infos << info; });
    QVERIFY(result.ok());
    QCOMPARE(count, qint16(1));
    QCOMPARE(data.TestQuestions(1).question.text(), QString(250, 'q'));
    QCOMPARE(data.TestQuestions(1).opt1.text(), QString(50, 'o'));
    QCOMPARE(data.TestQuestions(1).answer.text(), QStringLiteral("A"));
    QCOMPARE(data.TestQuestions(1).type.text(), QStringLiteral("M"));
    QCOMPARE(infos.size(), 7);
    // The reported length is that of the item in the file, without its quotes, and not the 250
    // characters kept.
    QCOMPARE(infos[0].length, qint64(70000));
    QVERIFY(infos[0].quoted);
    // Option 1 starts after 70000 characters, two quotes and CR LF.
    QCOMPARE(infos[1].offset, qint64(70004));
    QCOMPARE(infos[1].length, qint64(200000));
    QVERIFY(!infos[1].quoted);
}

// Text between a closing quote and the next comma or line end is dropped: "xyz" doesn't become
// part of the question or an item of its own, and the spaces before the comma do no harm. The last
// item has no line end at all.
void TestFileTest::garbageAfterClosingQuoteIsSkipped() {
    TestProgram data;
    Read r = readBytes(data, "\"Q\"xyz\r\n\"a\"  ,\"b\"\r\n\"c\"\r\n\"d\"\r\n\"A\"\r\n\"M\"");
    QVERIFY(r.result.ok());
    QCOMPARE(data.TestQuestions(1).question.trimmedText(), QStringLiteral("Q"));
    QCOMPARE(data.TestQuestions(1).opt2.trimmedText(), QStringLiteral("b"));
    QCOMPARE(data.TestQuestions(1).type.text(), QStringLiteral("M"));
}

// Without a closing quote the question runs over the line break to the end of the data. The text
// found is stored, but the group fails, so count is 1 and there is no step.
void TestFileTest::unterminatedQuoteFailsTheGroup() {
    TestProgram data;
    data.ClearTestQuestions();
    Read r = readBytes(data, "\"Q1\r\nstill the question, all of it");
    QCOMPARE(r.result.status, ReadStatus::EndInsideGroup);
    QCOMPARE(r.count, qint16(1));
    QVERIFY(r.steps.isEmpty());
    QCOMPARE(data.TestQuestions(1).question.trimmedText(),
             QStringLiteral("Q1\r\nstill the question, all of it"));
}

// When the file can't be opened, the reader must leave the caller's count and records alone, so a
// failed load doesn't lose the questions already held. The three paths are a missing file, a
// folder and a null string.
void TestFileTest::missingOrDirectoryPathFailsWithoutTouching() {
    QTemporaryDir dir;
    const QStringList paths = {dir.filePath("missing.tst"), dir.path(), QString()};
    for (const QString& path : paths) {
        TestProgram data;
        data.TestQuestions(1).question = QStringLiteral("kept");
        // A value other than 0, so that a reader which resets count before opening the file would
        // be noticed.
        qint16 count = 5;
        const ReadResult result = ReadTestFile(path, data, count);
        QCOMPARE(result.status, ReadStatus::CannotOpen);
        QVERIFY2(!result.error.isEmpty(), qPrintable(path));
        QCOMPARE(count, qint16(5));
        QCOMPARE(data.TestQuestions(1).question.trimmedText(), QStringLiteral("kept"));
    }
}

void TestFileTest::savingOntoADirectoryFails() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.tst"));
    TestProgram data;
    data.ClearTestQuestions();
    const FileResult result = WriteTestFile(dir.filePath("folder.tst"), data, 1);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(QFileInfo(dir.filePath("folder.tst")).isDir());
    // Here the companion writer is given the path of an existing folder directly.
    QVERIFY(!WriteCompanionFile(dir.path()).ok);
}

void TestFileTest::failedSaveKeepsOldFileIntact() {
    // A folder this process may not write into. Root ignores permissions, so then
    // the save runs in a child that has given up root.
    QTemporaryDir dir;
    const QString folder = dir.filePath("locked");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/old.tst";
    const QByteArray old = group("Old question", {"a", "b", "c", "d"}, "A", "M");
    QVERIFY(writeBytes(path, old));
    QVERIFY(writeBytes(CompanionFilePath(path), companionFileBytes()));
    // Opens the outer temporary folder to other users for reading and passing through. Otherwise
    // the child could fail to reach the file at all, and the refusal would not come from the
    // locked folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::ExeOther | QFile::WriteOwner);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    // The file itself must be read-only too: a writable file in a locked folder is written in
    // place, and the save would then succeed.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);

    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set("New question", {"w", "x", "y", "z"}, "B", "M");

    // Returns a bool instead of using QVERIFY, whose bare return doesn't fit a lambda that returns
    // a value. It also lets the same check run either directly or in the child.
    auto refused = [&] {
        const FileResult result = WriteTestFile(path, data, 1);
        return !result.ok && !result.error.isEmpty();
    };
    QVERIFY(geteuid() != 0 ? refused() : asOtherUser(refused));
    QCOMPARE(readAll(path), old);
    QCOMPARE(readAll(CompanionFilePath(path)), companionFileBytes());
    // The two are old.tst and its companion old.lyt.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary left
    // Gives back write access, without which the temporary folder could not be emptied when it is
    // removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestFileTest::saveCutShortByTheSystemKeepsOldFile() {
    // A file-size limit makes the system refuse the write part-way, as a full disk would.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.tst");
    const QByteArray old = group("Old", {"a", "b", "c", "d"}, "A", "M");
    QVERIFY(writeBytes(path, old));
    TestProgram data;
    // A hundred questions need 48,000 bytes, far beyond the limit of 4096, so the write is sure to
    // be stopped before its end.
    for (int i = 1; i <= 100; ++i) data.TestQuestions(i).set("New", {"a"}, "A", "M");

    QVERIFY(underSizeLimit(4096, [&] {
        const FileResult result = WriteTestFile(path, data, 100);
        return !result.ok && !result.error.isEmpty();
    }));
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Text is passed through storableText before it goes into a record, and after that the record must
// survive writing and reading unchanged. Straight quotes become closing quotes there, and
// characters the file can't hold become question marks.
void TestFileTest::quoteAndForeignCharactersRoundTripThroughTheGate() {
    TestProgram data;
    data.TestQuestions(1).set(storableText(QString::fromUtf8("Who said \"E=mc²\" in 中国?")),
                              {storableText("\"a\""), "b"}, "A", "M");
    const QByteArray bytes = testFileBytes(data, 1);
    QCOMPARE(bytes.size(), 480);
    // Two for each of the seven items. A higher number would mean that a quote from the text
    // reached the file and would end its item early.
    QCOMPARE(bytes.count('"'), 14);  // only the quotes that frame the seven items
    TestProgram back;
    Read r = readBytes(back, bytes);
    QVERIFY(r.result.ok());
    QVERIFY(back.TestQuestions(1) == data.TestQuestions(1));
    // Both straight quotes turn into the same closing quote. The three question marks are one for
    // each Chinese character and the one that was typed.
    QCOMPARE(back.TestQuestions(1).question.trimmedText(), QString::fromUtf8("Who said ”E=mc²” in ???"));
}

// Saving no questions must still replace the old content: the file remains, with a length of 0.
void TestFileTest::emptyTestWritesEmptyFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("none.tst");
    QVERIFY(writeBytes(path, "old content"));
    TestProgram data;
    QVERIFY(WriteTestFile(path, data, 0).ok);
    QCOMPARE(QFileInfo(path).size(), 0);
}

// How a save of a test and its companion is made to fail.
enum class SaveFault {
    CompanionIsAFolder,   // the companion's name is taken by a folder
    TestIsAFolder,        // the test's name is taken by a folder
    DiskStopsInTheTest,   // the system refuses bytes part-way through the test
};

// The rows pair a fault with whether a companion existed before. A failed save must bring an old
// companion back as it was, and must not leave a new one where there was none.
void TestFileTest::testAndCompanionFailTogether_data() {
    QTest::addColumn<SaveFault>("fault");
    QTest::addColumn<bool>("companionExisted");
    QTest::addColumn<QString>("failing");  // the file the result must name
    QTest::newRow("companion is a folder") << SaveFault::CompanionIsAFolder << false << "q.lyt";
    QTest::newRow("test is a folder, old companion")
        << SaveFault::TestIsAFolder << true << "q.tst";
    QTest::newRow("test is a folder, no companion before")
        << SaveFault::TestIsAFolder << false << "q.tst";
    QTest::newRow("disk stops inside the test, old companion")
        << SaveFault::DiskStopsInTheTest << true << "q.tst";
    QTest::newRow("disk stops inside the test, no companion before")
        << SaveFault::DiskStopsInTheTest << false << "q.tst";
}

// A test and its companion are saved as a pair or not at all. After each fault both names must
// hold what they held before, and the result must name the file that failed.
void TestFileTest::testAndCompanionFailTogether() {
    QFETCH(SaveFault, fault);
    QFETCH(bool, companionExisted);
    QFETCH(QString, failing);
    QTemporaryDir dir;
    const QString path = dir.filePath("q.tst");
    const QString companion = dir.filePath("q.lyt");
    // Not the program's companion, so that a companion written anew would show.
    const QByteArray oldCompanion("another program's companion\r\n");
    const QByteArray oldTest = group("Old", {"a", "b"}, "A", "M");
    if (fault == SaveFault::TestIsAFolder) QVERIFY(QDir().mkdir(path));
    else QVERIFY(writeBytes(path, oldTest));
    if (fault == SaveFault::CompanionIsAFolder) QVERIFY(QDir().mkdir(companion));
    else if (companionExisted) QVERIFY(writeBytes(companion, oldCompanion));

    TestProgram data;
    for (int i = 1; i <= 20; ++i) data.TestQuestions(i).set("New", {"x", "y"}, "B", "M");
    // Checks the reported path as well as the failure, since the fault may lie with either of the
    // two files. A bool is returned so that the same lambda also fits underSizeLimit.
    auto save = [&]() {
        const FileResult result = WriteTestAndCompanion(path, data, 20);
        return !result.ok && result.path == dir.filePath(failing) && !result.error.isEmpty();
    };
    if (fault == SaveFault::DiskStopsInTheTest) {
        QVERIFY(underSizeLimit(1000, save));  // room for the companion, not for 9,600 bytes
    } else {
        QVERIFY(save());
    }

    if (fault == SaveFault::TestIsAFolder) QVERIFY(QFileInfo(path).isDir());
    else QCOMPARE(readAll(path), oldTest);
    if (fault == SaveFault::CompanionIsAFolder) QVERIFY(QFileInfo(companion).isDir());
    else if (companionExisted) QCOMPARE(readAll(companion), oldCompanion);
    else QVERIFY(!QFile::exists(companion));
    // The list is compared in the name order that entryList gives, so q.lyt has to come before
    // q.tst.
    QStringList expected{"q.tst"};
    if (fault == SaveFault::CompanionIsAFolder || companionExisted) expected.prepend("q.lyt");
    QCOMPARE(entries(dir.path()), expected);  // no temporary file left
}

void TestFileTest::companionOfATestThatSaves() {
    QTemporaryDir dir;
    TestProgram data;
    data.TestQuestions(1).set("Q", {"a", "b"}, "A", "M");
    QVERIFY(writeBytes(dir.filePath("q.lyt"), "old"));
    QVERIFY(WriteTestAndCompanion(dir.filePath("q.tst"), data, 1).ok);
    QCOMPARE(readAll(dir.filePath("q.tst")), group("Q", {"a", "b"}, "A", "M"));
    QCOMPARE(readAll(dir.filePath("q.lyt")), companionFileBytes());
    // A test named like its companion ends up holding the test, not the companion.
    QVERIFY(WriteTestAndCompanion(dir.filePath("x.lyt"), data, 1).ok);
    QCOMPARE(readAll(dir.filePath("x.lyt")), group("Q", {"a", "b"}, "A", "M"));
    // Without a name nothing is written, not even "lyt" in the working folder.
    QVERIFY(QDir::setCurrent(dir.path()));
    const FileResult unnamed = WriteTestAndCompanion(QString(), data, 1);
    QVERIFY(!unnamed.ok);
    // The working folder was set to this one, so a stray relative "lyt" would show up in the list.
    QCOMPARE(entries(dir.path()), (QStringList{"q.lyt", "q.tst", "x.lyt"}));
}

void TestFileTest::readOnlyFolderWritesAWritableFileInPlace() {
    // The folder refuses the temporary file; the files in it are the user's to
    // write, as the program's old writer could. A new file there is still refused.
    QTemporaryDir dir;
    // Lets the other user pass through the outer folder, so that only the permissions of the inner
    // one decide the outcome.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    const QString folder = dir.filePath("locked");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/q.tst";
    const QString companion = folder + "/q.lyt";
    QVERIFY(writeBytes(path, group("Old", {"a", "b"}, "A", "M")));
    QVERIFY(writeBytes(companion, "old"));
    // The files get write access for others because the save runs as a user who doesn't own them.
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                        QFile::WriteOther;
    QVERIFY(QFile::setPermissions(path, everyone));
    QVERIFY(QFile::setPermissions(companion, everyone));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther));

    TestProgram data;
    data.TestQuestions(1).set("New", {"x", "y"}, "B", "M");
    data.TestQuestions(2).set("Two", {"x", "y"}, "A", "M");
    // Both halves are tested in one call: existing writable files are written in place, while a
    // file that doesn't exist yet can't be made in this folder.
    const bool saved = asOtherUser([&]() {
        return WriteTestAndCompanion(path, data, 2).ok &&
               !writeFileAtomically(folder + "/new.tst", "x").ok;
    });
    // Access is restored before the result is checked, because a failing QVERIFY leaves the
    // function at once and the folder could then not be cleaned up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(saved);
    // The new test is 960 bytes where the old one had 480, so writing in place must also let the
    // file grow.
    QCOMPARE(readAll(path), testFileBytes(data, 2));
    QCOMPARE(readAll(companion), companionFileBytes());
    QCOMPARE(entries(folder), (QStringList{"q.lyt", "q.tst"}));
}

void TestFileTest::devicesAndPipesAreWrittenNotReplaced_data() {
    QTest::addColumn<mode_t>("type");
    QTest::newRow("FIFO") << mode_t(S_IFIFO);
    QTest::newRow("character device (null)") << mode_t(S_IFCHR);
    QTest::newRow("symbolic link to a FIFO") << mode_t(S_IFLNK);
}

// Saving to a special file must send the bytes into it, not put a regular file in its place. The
// type of the node is compared before and after; for the link, both the link and the FIFO behind
// it must survive.
void TestFileTest::devicesAndPipesAreWrittenNotReplaced() {
    QFETCH(mode_t, type);
    QTemporaryDir dir;
    const QString node = dir.filePath("node");
    const QString path = type == S_IFLNK ? dir.filePath("link") : node;
    const QByteArray nodeName = QFile::encodeName(node);
    if (type == S_IFCHR) {
        // A null device of our own: were it replaced, the machine's /dev/null stays.
        if (geteuid() != 0) COUNTED_SKIP("making a device node needs root");
        QVERIFY(mknod(nodeName.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0);
    } else {
        QVERIFY(mkfifo(nodeName.constData(), 0600) == 0);
    }
    if (type == S_IFLNK) QVERIFY(QFile::link(node, path));
    // Taken from the node and not from the path, so the row with the link also counts as a FIFO
    // and gets a reader.
    const mode_t nodeType0 = nodeType(node);

    TestProgram data;
    data.TestQuestions(1).set("Q", {"a", "b"}, "A", "M");
    QByteArray received;
    std::thread reader;
    // Opening a FIFO for writing waits until someone opens it for reading, so without this thread
    // the save would hang. readAll returns once the writer has closed its end.
    if (nodeType0 == S_IFIFO) {
        reader = std::thread([&]() {
            QFile fifo(node);
            if (fifo.open(QIODevice::ReadOnly)) received = fifo.readAll();
        });
    }
    const FileResult result = WriteTestAndCompanion(path, data, 1);
    // Join before any check that can fail: an early return would destroy a running std::thread,
    // which ends the whole program. It also makes sure that received is complete before it is
    // compared.
    if (reader.joinable()) reader.join();
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(nodeType(node), nodeType0);
    if (type == S_IFLNK) QCOMPARE(nodeType(path), mode_t(S_IFLNK));
    if (nodeType0 == S_IFIFO) QCOMPARE(received, testFileBytes(data, 1));
    // A device or pipe has no place beside it for a companion.
    QCOMPARE(entries(dir.path()).size(), type == S_IFLNK ? 2 : 1);
}

// A bare item of a file made elsewhere runs to the next comma or line end, so it
// can bring a straight quote into a record. Written back as it is, that quote
// would end its item early, and the file would read back as other questions.
void TestFileTest::straightQuoteFromABareItemIsWrittenAsClosingQuote() {
    QByteArray elsewhere = item("Who said \x93hi\x94?", 250);
    elsewhere += "say \"hi\" twice\r\n";  // option 1, bare, with two straight quotes
    // Options 2 to 4 are left blank, so the group has its seven items.
    for (int k = 0; k < 3; ++k) elsewhere += item("", 50);
    elsewhere += item("A", 1) + item("M", 1);
    TestProgram read;
    Read first = readBytes(read, elsewhere);
    QVERIFY(first.result.ok());
    QCOMPARE(read.TestQuestions(1).opt1.trimmedText(), QStringLiteral("say \"hi\" twice"));

    const QByteArray written = testFileBytes(read, 1);
    // Only the straight quotes change, both to the closing quote byte 0x94. The curly quotes in
    // the question, 0x93 and 0x94, are written as they came.
    QCOMPARE(written, group("Who said \x93hi\x94?", {"say \x94hi\x94 twice"}, "A", "M"));
    // What the program wrote reads back as it was written, byte for byte.
    TestProgram back;
    Read again = readBytes(back, written);
    QVERIFY(again.result.ok());
    QCOMPARE(again.count, qint16(1));
    QCOMPARE(back.TestQuestions(1).opt1.trimmedText(),
             QString::fromUtf16(u"say \u201Dhi\u201D twice"));
    QCOMPARE(testFileBytes(back, 1), written);
}

QTEST_APPLESS_MAIN_COUNTING_SKIPS(TestFileTest)
#include "tst_testfile.moc"
