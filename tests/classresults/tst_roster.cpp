// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a roster: separators, headings in any order, columns written the wrong
// way round, and IDs that only look alike.
#include <QtTest>

#include "classdata/Roster.h"

// The two tables split the input by outcome: rosters that must be read, with the students they
// give, and rosters that must be refused, with the exact message and line. Several cases come in
// pairs across the tables, so a change that makes reading more lenient for one can break its
// counterpart in the other.
class RosterTest : public QObject {
    Q_OBJECT
  private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
};

// Expected students are written name first whatever the order of the file's columns, so a mix-up
// of the two shows as a mismatch.
void RosterTest::reads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("students");  // "name|id"
    QTest::newRow("name then ID") << QByteArray("Ann Lee,1001\n\"Dunn, Cy\",1002\n")
                                  << QStringList{"Ann Lee|1001", "Dunn, Cy|1002"};
    // The byte order mark must not become part of the first heading, or "Name" would not be
    // recognised. The blank line between the students gives no student and no error.
    QTest::newRow("heading, BOM, CR LF")
        << QByteArray("\xEF\xBB\xBFName,Student ID\r\nAnn Lee,1001\r\n\r\nBo,S-7\r\n")
        << QStringList{"Ann Lee|1001", "Bo|S-7"};
    // Once the semicolon is the separator, the comma in "Lee, Ann" is plain text and needs no
    // quotes.
    QTest::newRow("semicolons, with a heading")
        << QByteArray("Name;Student ID\nLee, Ann;1001\nBo;1002\n")
        << QStringList{"Lee, Ann|1001", "Bo|1002"};
    QTest::newRow("semicolons, without one") << QByteArray("Ann Lee;1001\nBo;1002\n")
                                             << QStringList{"Ann Lee|1001", "Bo|1002"};
    QTest::newRow("CR-only line ends") << QByteArray("Ann,1\rBo,2\r")
                                       << QStringList{"Ann|1", "Bo|2"};
    QTest::newRow("heading: ID first") << QByteArray("id,name\n1001,Ann Lee\n1002,Bo\n")
                                       << QStringList{"Ann Lee|1001", "Bo|1002"};
    // The columns are found by their headings, and the unrelated first one, "Form", is passed
    // over.
    QTest::newRow("heading: three columns in any order")
        << QByteArray("Form;Student_ID;Full Name\n7B;1001;Ann Lee\n7C;1002;Bo\n")
        << QStringList{"Ann Lee|1001", "Bo|1002"};
    // The heading "code" does not name an ID, so the column left beside the name is taken for it.
    QTest::newRow("heading naming the name only") << QByteArray("name,code\nAnn,X1\n")
                                                   << QStringList{"Ann|X1"};
    QTest::newRow("a third column without a heading") << QByteArray("Ann,1001,7B\n")
                                                       << QStringList{"Ann|1001"};
    // With no digits in either field there is no sign of swapped columns, so the usual order of
    // name, then ID holds.
    QTest::newRow("an ID of letters beside a name of letters") << QByteArray("Ann,ABC\n")
                                                               << QStringList{"Ann|ABC"};
    // Learning platforms' exports of a class: the name in two columns, the
    // school's number among the platform's own columns, an account or an e-mail
    // address where no number is filled in, a row of points under the heading.
    QTest::newRow("grade export: first and last name, ID number")
        << QByteArray(
               "First name,Last name,ID number,Institution,Department,Email address,"
               "Quiz: Unit 1 (Real),Last downloaded from this course\n"
               "Ann,Lee,1001,,,ann@example.org,7.00,1765000000\n"
               "Cy,Dunn,1002,,,cy@example.org,-,1765000000\n")
        << QStringList{"Ann Lee|1001", "Cy Dunn|1002"};
    // The ID number column is there but empty for every student, so the e-mail address serves for
    // the whole class. If just some students lack a number, the file is refused instead, as a case
    // in refuses_data shows.
    QTest::newRow("grade export: no ID number filled in, the e-mail address")
        << QByteArray(
               "First name,Last name,ID number,Email address\n"
               "Ann,Lee,,ann@example.org\nCy,Dunn,,cy@example.org\n")
        << QStringList{"Ann Lee|ann@example.org", "Cy Dunn|cy@example.org"};
    // "SIS User ID" wins over the plain "ID" column, so Ann is S1001 and not 318. The points row
    // has no ID, yet it is skipped instead of being refused as a student without one.
    QTest::newRow("gradebook: the school's number before the platform's, points row")
        << QByteArray(
               "Student,ID,SIS User ID,SIS Login ID,Section,Quiz 1 (4711)\n"
               "    Points Possible,,,,,10.00\n"
               "\"Lee, Ann\",318,S1001,alee,Biology 7B,8.00\n"
               "\"Dunn, Cy\",319,S1002,cdunn,Biology 7B,6.00\n")
        << QStringList{"Lee, Ann|S1001", "Dunn, Cy|S1002"};
    // The name is put together as given name, then family name, even when the columns stand the
    // other way round.
    QTest::newRow("family name first, then given name, then the account")
        << QByteArray(
               "\"Last Name\",\"First Name\",\"Username\",\"Last Access\"\n"
               "\"Lee\",\"Ann\",\"alee\",\"2026-12-01\"\n")
        << QStringList{"Ann Lee|alee"};
    // The account is a fallback: a column that names the student ID is preferred even when it
    // comes later.
    QTest::newRow("a student ID column beside the account")
        << QByteArray("Last Name;First Name;Username;Student ID\nLee;Ann;alee;1001\n")
        << QStringList{"Ann Lee|1001"};
    // Unicode's compatibility form: full-width digits, a decomposed accent, a
    // no-break space.
    QTest::newRow("NFKC") << QString::fromUtf8("Zoe\u0308\u00a0Brown,\uff11\uff10\uff10\uff11\n").toUtf8()
                          << QStringList{QString::fromUtf8("Zo\u00eb Brown|1001")};
    // U+200C affects how the letters beside it are joined in Persian spelling, so it is kept in
    // the name, unlike the invisible characters refused below.
    QTest::newRow("a joiner inside a name")
        << QString::fromUtf8("\u0645\u06cc\u200c\u0631\u0648,1\n").toUtf8()
        << QStringList{QString::fromUtf8("\u0645\u06cc\u200c\u0631\u0648|1")};
}

void RosterTest::reads() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, students);
    const RosterResult read = readRoster(bytes);
    QVERIFY2(read, qPrintable(read.error));
    QStringList found;
    for (const Student& s : read.students) found << s.name + QLatin1Char('|') + s.id;
    QCOMPARE(found, students);
}

// Lines count from 1 and include a heading. The messages are compared whole, so a change of
// wording in the reader has to be made here too.
void RosterTest::refuses_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("ID first without a heading")
        << QByteArray("1001,Ann Lee\n1002,Bo\n") << 1
        << "\"1001\" looks like a student ID and \"Ann Lee\" like a name; a row is: name, "
           "student ID (or name the columns in a heading: name, id)";
    QTest::newRow("ID of letters and digits first without a heading")
        << QByteArray("s1001,Ann Lee\ns1002,Bo\n") << 1
        << "\"s1001\" looks like a student ID and \"Ann Lee\" like a name; a row is: name, "
           "student ID (or name the columns in a heading: name, id)";
    // IDs are compared after normalising, so the full-width digits equal 1001, and the message
    // shows them in their plain form.
    QTest::newRow("the same ID in full-width digits")
        << QString::fromUtf8("Ann,1001\nBo,\uff11\uff10\uff10\uff11\n").toUtf8() << 2
        << "the student ID 1001 comes twice";
    // The character is reported, not silently removed; otherwise two IDs that look the same could
    // pass as different students.
    QTest::newRow("a zero-width space in an ID")
        << QString::fromUtf8("Ann,1001\nBo,1001\u200b\n").toUtf8() << 2
        << "the student ID holds an invisible or direction-changing character (U+200B)";
    QTest::newRow("a right-to-left override in a name")
        << QString::fromUtf8("Ann\u202e,1001\n").toUtf8() << 1
        << "the name holds an invisible or direction-changing character (U+202E)";
    // NFKC would turn U+3164 into U+1160, so the expected message needs the character as the file
    // has it.
    QTest::newRow("a Hangul filler for a name") << QString::fromUtf8("\u3164,1001\n").toUtf8() << 1
                                                << "the name holds an invisible or "
                                                   "direction-changing character (U+3164)";
    QTest::newRow("a stray quote costs its row, named")
        << QByteArray("Ann,1\n\"Bo,2\nCy,3\n") << 2 << "a quoted field is not closed on its line";
    // Ann's number settles ID number as the ID column, so Cy's e-mail address does not stand in
    // for his missing one. Mixing the two would give one class two kinds of ID.
    QTest::newRow("a student without the number the others have")
        << QByteArray(
               "First name,Last name,ID number,Email address\n"
               "Ann,Lee,1001,ann@example.org\nCy,Dunn,,cy@example.org\n")
        << 3 << "no student ID; a row is: name, student ID";
    QTest::newRow("not UTF-8") << QByteArray("Ann,1\nZo\xEB,2\n") << 2 << "not UTF-8 text";
}

void RosterTest::refuses() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, error);
    const RosterResult read = readRoster(bytes);
    QVERIFY(!read);
    QCOMPARE(read.error, error);
    QCOMPARE(read.line, line);
    // One bad row refuses the whole roster: no students are handed back, even when the rows before
    // it were fine.
    QVERIFY(read.students.isEmpty());
}

QTEST_MAIN(RosterTest)
#include "tst_roster.moc"
