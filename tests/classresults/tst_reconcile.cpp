// SPDX-License-Identifier: GPL-3.0-or-later
// The class set against its roster: absent students, sheets of IDs not on the
// roster, students with two sheets and the one chosen; rows typed in by hand.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "class_fixtures.h"
#include "classresults/AnswersFolder.h"
#include "classresults/Reconcile.h"

namespace {

// The bytes are taken by value because QBuffer works on a non-const array it does not own, and the
// copy has to live as long as the buffer that reads it.
QList<SheetRow> rowsOf(QByteArray csv) {
    QBuffer in(&csv);
    in.open(QIODevice::ReadOnly);
    return sheetRowsOf(in);
}

// Keeps the order of the list, so a comparison with the expected IDs checks the order as well as
// the members.
QStringList idsOf(const QList<Student>& students) {
    QStringList ids;
    for (const Student& s : students) ids << s.id;
    return ids;
}

// Writes each row as "ID@line", for example "99@3". The line keeps two sheets of one ID apart, as
// in "7@2" and "7@4", which the ID alone would not do.
QStringList idsOf(const QList<SheetRow>& rows) {
    QStringList ids;
    for (const SheetRow& r : rows) ids << QStringLiteral("%1@%2").arg(r.id).arg(r.line);
    return ids;
}

// Opened without the Text flag, so CR and LF come back exactly as stored and line ends can be
// compared. A file that cannot be opened gives a marker instead of an empty array, which keeps it
// distinct from a file that is there but empty.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data has added,
// and QFETCH picks up the row's columns by name. A failed QCOMPARE or QVERIFY returns from the
// slot at once, so later lines may rely on the checks above them. Slots that touch files each make
// their own temporary directory, so they share nothing.
class ReconcileTest : public QObject {
    Q_OBJECT
  private slots:
    void againstTheRoster_data();
    void againstTheRoster();
    void chosenSecondSheetIsGraded();
    void folderOfAnswersReadsAsOne();
    void typedRows_data();
    void typedRows();
    void typedRowRefused_data();
    void typedRowRefused();
};

void ReconcileTest::againstTheRoster_data() {
    QTest::addColumn<QByteArray>("roster");
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QStringList>("unknown");
    QTest::addColumn<QStringList>("duplicates");  // "ID:line,line"

    const QByteArray roster = "name,id\nAnn,1\nBo,2\nCy,3\nDee,4\n";
    QTest::newRow("everyone, once") << roster
                                    << QByteArray("student_id,name,version,answers\n"
                                                  "1,Ann,0,AB\n2,Bo,0,AB\n3,Cy,0,AB\n4,Dee,0,AB\n")
                                    << QStringList() << QStringList() << QStringList();
    QTest::newRow("two absent, in the roster's order")
        << roster << QByteArray("3,Cy,0,AB\n1,Ann,0,AB\n") << QStringList{"2", "4"}
        << QStringList() << QStringList();
    QTest::newRow("an ID not on the roster, and blanks around an ID")
        << roster << QByteArray("1,Ann,0,AB\n 2 ,Bo,0,AB\n99,Zed,0,AB\n3,Cy,,AB\n4,Dee,,AB\n")
        << QStringList() << QStringList{"99@3"} << QStringList();
    QTest::newRow("a student with three sheets, another with two")
        << roster
        << QByteArray("student_id,name,version,answers\n2,Bo,0,AB\n1,Ann,0,AB\n2,Bo,0,BB\n"
                      "3,Cy,0,AB\n1,Ann,0,CC\n2,Bo,0,-B\n4,Dee,0,AB\n")
        << QStringList() << QStringList() << QStringList{"2:2,4,7", "1:3,6"};
    // The lists are not exclusive: 7 is reported as unknown once for each of its sheets, and as a
    // duplicate too.
    QTest::newRow("all three at once")
        << roster << QByteArray("1,Ann,0,AB\n7,Who,0,AB\n1,Ann,0,AB\n7,Who,0,AB\n")
        << QStringList{"2", "3", "4"} << QStringList{"7@2", "7@4"} << QStringList{"1:1,3", "7:2,4"};
    // Without a roster nobody can be a stranger, so the unknown list has to stay empty instead of
    // naming every sheet.
    QTest::newRow("no roster: duplicates only")
        << QByteArray() << QByteArray("1,Ann,0,AB\n1,Ann,0,AB\n") << QStringList() << QStringList()
        << QStringList{"1:1,2"};
    // A scan writes '*' for each sheet whose student it could not decide:
    // none of them is a stranger or a second sheet (grading names each line).
    QTest::newRow("sheets whose ID the scan left undecided")
        << roster << QByteArray("1,,1,AB\n*,,1,AB\n2,,2,AB\n *,,2,BA\n3,,1,AB\n4,,1,AB\n")
        << QStringList() << QStringList() << QStringList();
    // Rows read the whole way (quotes, a formula guard, text beyond ASCII)
    // and rows read as bytes must meet as the same student.
    QTest::newRow("the same ID quoted, guarded, or with blanks beyond ASCII")
        << QByteArray("name,id\nAnn,1\nBo,-2\nCy,\xC3\xA9" "3\n")
        << QByteArray("1,Ann,0,AB\n\"1\",\"Ann\",0,AB\n'-2,Bo,0,AB\n\"'-2\",Bo,0,AB\n"
                      "\xC2\xA0\xC3\xA9" "3,Cy,0,AB\n\xC3\xA9" "3\xC2\xA0,\"Cy, C\",0,AB\n")
        << QStringList() << QStringList()
        << QStringList{"1:1,2", "-2:3,4", "\u00e93:5,6"};
    QTest::newRow("bad rows are grading's to report")
        << roster << QByteArray("1,Ann,0,AB\n2,Bo,AB\n\n3,Cy,0,AB,extra\n4,Dee,0,AB\n")
        << QStringList{"2", "3"} << QStringList() << QStringList();
}

// Each case goes through both ways of reconciling, and both must give the same lists.
void ReconcileTest::againstTheRoster() {
    QFETCH(QByteArray, roster);
    QFETCH(QByteArray, answers);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, unknown);
    QFETCH(QStringList, duplicates);
    QList<Student> students;
    // An empty roster stands for "no roster" and is not parsed; the student list simply stays
    // empty.
    if (!roster.isEmpty()) {
        const RosterResult read = readRoster(roster);
        QVERIFY2(read, qPrintable(read.error));
        students = read.students;
    }
    // The rows kept in a list, and the file read as it streams (8 bytes a
    // row), from where the device stands, which it is left at again.
    ClassReconciliation streamed;
    // The prefix is 8 bytes long, matching the seek below. Reading from the device's start would
    // make the first ID "SKIPPED:1", while the expected line numbers count from the position after
    // the prefix.
    QByteArray withSkip = "SKIPPED:" + answers;
    QBuffer in(&withSkip);
    in.open(QIODevice::ReadOnly);
    in.seek(8);
    QVERIFY(reconcileAnswers(students, in, &streamed));
    QCOMPARE(in.pos(), 8);
    for (const ClassReconciliation& r : {reconcileWithRoster(students, rowsOf(answers)), streamed}) {
        QCOMPARE(idsOf(r.absent), absent);
        QCOMPARE(idsOf(r.unknown), unknown);
        QStringList dups;
        for (const DuplicateSheets& d : r.duplicates) {
            QStringList lines;
            for (qint64 l : d.lines) lines << QString::number(l);
            dups << d.id + QLatin1Char(':') + lines.join(QLatin1Char(','));
            QCOMPARE(d.counted, d.lines.first());  // the first counts until another is chosen
        }
        QCOMPARE(dups, duplicates);
    }
    // The loop above compared IDs and lines only; names are compared here between the two ways.
    // The list sizes are known to agree by now, which keeps the indexing by i within both lists.
    const ClassReconciliation listed = reconcileWithRoster(students, rowsOf(answers));
    QCOMPARE(streamed.unknown.size(), listed.unknown.size());
    for (qsizetype i = 0; i < listed.unknown.size(); ++i)
        QCOMPARE(streamed.unknown.at(i).name, listed.unknown.at(i).name);
    for (qsizetype i = 0; i < listed.duplicates.size(); ++i)
        QCOMPARE(streamed.duplicates.at(i).name, listed.duplicates.at(i).name);
}

// The teacher picks the second sheet: grading takes it and leaves the first out.
void ReconcileTest::chosenSecondSheetIsGraded() {
    const QByteArray answers = "student_id,name,version,answers\n1,Ann,,AA\n2,Bo,,AB\n1,Ann,,AB\n";
    ClassReconciliation r = reconcileWithRoster({}, rowsOf(answers));
    QCOMPARE(r.duplicates.size(), 1);
    // A choice is accepted only for a line that is one of that student's own sheets. Both refused
    // calls come before the accepted one.
    QVERIFY(!chooseSheet(r, QStringLiteral("1"), 3));  // Bo's line, not Ann's
    QVERIFY(!chooseSheet(r, QStringLiteral("9"), 2));
    QVERIFY(chooseSheet(r, QStringLiteral("1"), 4));
    ClassGradingOptions options;
    // The choice reaches grading only through the options; the answers passed to it are the
    // unchanged bytes with both sheets.
    options.chosenSheets = chosenSheets(r);
    const auto test = classfixture::testWithKeys({"A", "B"});
    const auto graded = classfixture::grade(*test, 2, answers, options);
    QCOMPARE(graded.gradebook, QByteArray("student_id,name,version,right,percent,Q1,Q2\r\n"
                                          "2,Bo,,2,100,A,B\r\n1,Ann,,2,100,A,B\r\n"));
    QCOMPARE(graded.result.leftOut, 1);
    QCOMPARE(graded.problems.first().line, 2);
}

// The same typed row is added in every case; only the state of the file before it differs. A
// heading already there is kept as it is, "answers" included, while a new one says
// "answers_in_test_order".
void ReconcileTest::typedRows_data() {
    QTest::addColumn<QByteArray>("before");  // "<none>": no file yet
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("no file yet: made with its heading")
        << QByteArray("<none>") << QByteArray("student_id,name,version,answers_in_test_order\n5,\"Lee, Ann\",2,AB-*\n");
    QTest::newRow("empty file") << QByteArray("")
                                << QByteArray("student_id,name,version,answers_in_test_order\n5,\"Lee, Ann\",2,AB-*\n");
    QTest::newRow("after the last row")
        << QByteArray("student_id,name,version,answers\n1,Bo,1,AAAA\n")
        << QByteArray("student_id,name,version,answers\n1,Bo,1,AAAA\n5,\"Lee, Ann\",2,AB-*\n");
    // The missing line end has to be written before the new row, or it would run on from "AAAA"
    // and spoil both rows.
    QTest::newRow("last row without its line end")
        << QByteArray("student_id,name,version,answers\n1,Bo,1,AAAA")
        << QByteArray("student_id,name,version,answers\n1,Bo,1,AAAA\n5,\"Lee, Ann\",2,AB-*\n");
    QTest::newRow("a file saved with CR LF: the row ends with them too")
        << QByteArray("student_id,name,version,answers\r\n1,Bo,1,AAAA")
        << QByteArray("student_id,name,version,answers\r\n1,Bo,1,AAAA\r\n5,\"Lee, Ann\",2,AB-*\r\n");
    QTest::newRow("CR alone, as an old Mac saves")
        << QByteArray("student_id,name,version,answers\r1,Bo,1,AAAA\r")
        << QByteArray("student_id,name,version,answers\r1,Bo,1,AAAA\r5,\"Lee, Ann\",2,AB-*\r");
}

void ReconcileTest::typedRows() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("answers.csv"));
    if (before != "<none>") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    // The typed values are tidied on the way in: " 5 " is stored as 5, the two blanks in the name
    // become one and "ab-*" becomes "AB-*". The name's comma makes it a quoted field. The last
    // argument is the number of questions.
    const FileResult written = addTypedRow(path, {QStringLiteral(" 5 "), QStringLiteral("Lee,  Ann"), 2,
                                                  QStringLiteral("ab-*")},
                                           4);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(fileBytes(path), after);
    // And the row is graded like any other.
    const auto test = classfixture::testWithKeys({"A", "B", "C", "D"});
    // A and B are right and the marks "-" and "*" are not, giving 2 of 4, or 50 percent. Neither
    // mark is reported as a problem. Only the end is compared, since some files also hold Bo's
    // row.
    const auto graded = classfixture::grade(*test, 4, after);
    QCOMPARE(graded.problems.size(), 0);
    QVERIFY(graded.gradebook.endsWith("5,\"Lee, Ann\",2,2,50,A,B,X-X,X*X\r\n"));
}

// The error column holds just a part of the message to look for. Answer positions in it count from
// 1, so the blank in "AB D" is answer 3.
void ReconcileTest::typedRowRefused_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("error");
    QTest::newRow("no ID") << "  " << 0 << "ABCD" << "no student ID";
    QTest::newRow("control character") << "5\t6" << 0 << "ABCD" << "control character";
    QTest::newRow("too few answers") << "5" << 0 << "ABC" << "3 answers for a test of 4";
    QTest::newRow("letter E") << "5" << 0 << "ABCE" << "answer 4 is \"E\"";
    QTest::newRow("a blank for no answer") << "5" << 0 << "AB D" << "answer 3 is \" \"";
    QTest::newRow("negative version") << "5" << -1 << "ABCD" << "a version is 0 or more";
}

// The file is closed before the call so that its contents are on disk, and it must be byte for
// byte the same after the refusal.
void ReconcileTest::typedRowRefused() {
    QFETCH(QString, id);
    QFETCH(int, version);
    QFETCH(QString, answers);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("answers.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("student_id,name,version,answers\n1,Bo,1,AAAA\n");
    file.close();
    const FileResult written = addTypedRow(path, {id, QStringLiteral("Ann"), version, answers}, 4);
    QVERIFY(!written.ok);
    QVERIFY2(written.error.contains(error), qPrintable(written.error));
    QCOMPARE(fileBytes(path), QByteArray("student_id,name,version,answers\n1,Bo,1,AAAA\n"));
}

// The files of a scan's shards, in the order of their names (numbers as
// numbers), read as one: one heading, every row, each named by its own file
// and line; a last line without its end is ended.
void ReconcileTest::folderOfAnswersReadsAsOne() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The files are written out of order, and part-10 would come before part-2 if names were
    // sorted as plain text.
    const QList<std::pair<const char*, QByteArray>> files{
        {"part-10.csv", "student_id,name,version,answers_in_test_order\n5,Eve,0,AB\n"},
        {"part-2.csv", "student_id,name,version,answers_in_test_order\r\n2,Bo,0,AB\r\n3,Cy,0,AB"},
        {"part-1.csv", "student_id,name,version,answers_in_test_order\n1,Ann,0,AB\n"},
        {"part-3.csv", "4,Dee,0,AB\n"},  // no heading: its first row is a row
        {"notes.txt", "not an answers file\n"}};
    for (const auto& [name, bytes] : files) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    AnswersFolder folder(dir.path());
    QVERIFY2(folder.error().isEmpty(), qPrintable(folder.error()));
    // The text file is not counted among the answers files.
    QCOMPARE(folder.files().size(), 4);
    AnswersCsvReader reader(folder);
    AnswerRecord record;
    QStringList read;
    while (reader.next(record)) {
        QVERIFY2(record.error.isEmpty(), qPrintable(record.error));
        // The record's line counts through the joined text; place() turns it back into a file and
        // the line within it. Cutting the directory's length plus one drops the path and its
        // separator, leaving for example "3@part-2.csv:3".
        read << record.studentId + QLatin1Char('@') +
                    folder.place(record.line).mid(dir.path().size() + 1);
    }
    QCOMPARE(read, (QStringList{"1@part-1.csv:2", "2@part-2.csv:2", "3@part-2.csv:3",
                                "4@part-3.csv:1", "5@part-10.csv:2"}));
    QCOMPARE(reader.heading().size(), 4);
    // Read again from the start, as grading does after the roster's check.
    QVERIFY(folder.seek(0));
    // One heading and five rows make six line ends. Without the one supplied after part-2's last
    // row there would be five, and Cy's row would run into Dee's.
    QCOMPARE(folder.readAll().count('\n'), 6);

    QTemporaryDir empty;
    // A directory with no answers files is an error, not an empty class.
    QVERIFY(!AnswersFolder(empty.path()).error().isEmpty());
}

QTEST_APPLESS_MAIN(ReconcileTest)

#include "tst_reconcile.moc"
