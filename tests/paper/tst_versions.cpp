// SPDX-License-Identifier: GPL-3.0-or-later
// Versions of a test: the same seed gives the same version everywhere, every
// version is a true reordering, and answers find their way back.
#include <QBuffer>
#include <QSet>
#include <QtTest>
#include <memory>

#include "classdata/AnswersCsv.h"
#include "versions/Versions.h"

namespace {

// Twelve questions: multiple choice with four, three and two filled options
// (one with a blank in the middle), and true/false.
std::unique_ptr<TestProgram> mixedTest() {
    // The answer key this builds, in question order, is ADBCBDBCADBC. Tests below rely on each
    // answer being a single letter that names a filled option, so keep both rules when adding a
    // kind of question.
    auto data = std::make_unique<TestProgram>();
    data->ClearTestQuestions();
    for (int i = 1; i <= 12; ++i) {
        const QString q = QStringLiteral("Question %1").arg(i);
        switch (i % 4) {
            case 0:
                data->TestQuestions(i).set(q, {"one", "two", "three", "four"}, "C", "M");
                break;
            case 1:
                // Questions 1 and 9 get A and question 5 gets B, so both true/false answers occur
                // in the key.
                data->TestQuestions(i).set(q, {"True", "False"}, i % 8 == 1 ? "A" : "B", "T");
                break;
            case 2:
                // The blank stands in slot 2 on purpose: a shuffle has to move it behind the
                // filled options, and the answer D (green) has to move with its text.
                data->TestQuestions(i).set(q, {"red", "", "blue", "green"}, "D", "M");
                break;
            default:
                data->TestQuestions(i).set(q, {"yes", "no"}, "B", "M");
                break;
        }
    }
    return data;
}

// Turns an option number into its text. The number runs from 1 to 4 and is not checked here, so 0
// or 5 would read outside the array.
QString optionText(const QuestionRecord& r, int option) {
    const FixedText<50>* fields[] = {&r.opt1, &r.opt2, &r.opt3, &r.opt4};
    return fields[option - 1]->trimmedText();
}

// Lists the original question numbers in printed order, so that two versions can be compared as
// plain lists.
QList<int> order(const Version& v) {
    QList<int> records;
    for (int p = 1; p <= v.size(); ++p) records << v.recordAt(p);
    return records;
}

}  // namespace

// Each slot builds its own test with mixedTest() and checks versions or the answers CSV against
// it, so no state passes between slots and they can run alone or in any order. Slots ending in
// _data supply the rows for the slot of the same name without that ending.
class VersionsTest : public QObject {
    Q_OBJECT
  private slots:
    void originalIsTheTestsOwnOrder();
    void sameSeedSameVersion();
    void pinnedOrderOnEveryPlatform();
    void everyVersionIsAReordering();
    void optionsFollowTheirRules();
    void shufflingReachesEveryPlace();
    void printedAnswerNamesTheSameText();
    void answersComeBackInTheTestsOrder_data();
    void answersComeBackInTheTestsOrder();
    void numberZeroIsNotAScrambledVersion();
    void fingerprint();
    void answersCsvBytes();
    void answersCsvRoundTrip();
    void answersCsvGuardsFormulas();
    void answersCsvVersionField();
    void answersCsvRefuses_data();
    void answersCsvRefuses();
    void answersReadAsBytesOrWhole_data();
    void answersReadAsBytesOrWhole();
};

// The unscrambled version must be the identity in each direction: position p holds record p, the
// printed record equals the stored one, and an answer string passes through unchanged, with its -
// and * marks.
void VersionsTest::originalIsTheTestsOwnOrder() {
    auto data = mixedTest();
    const Version v = Version::original(12);
    QVERIFY(v.isOriginal());
    QCOMPARE(v.size(), 12);
    for (int p = 1; p <= 12; ++p) {
        QCOMPARE(v.recordAt(p), p);
        QCOMPARE(v.printedRecord(*data, p), data->TestQuestions(p));
    }
    QCOMPARE(v.toOriginalOrder(QStringLiteral("ABCD-*ABCDAB")), QStringLiteral("ABCD-*ABCDAB"));
}

void VersionsTest::sameSeedSameVersion() {
    auto data = mixedTest();
    // The two versions are built separately from equal inputs, so agreement can only come from the
    // seed and number and not from shared state.
    const Version a = Version::scrambled(*data, 12, 77, 2);
    const Version b = Version::scrambled(*data, 12, 77, 2);
    QCOMPARE(order(a), order(b));
    for (int p = 1; p <= 12; ++p) QCOMPARE(a.printedRecord(*data, p), b.printedRecord(*data, p));
    // Another number or another seed gives another version.
    QVERIFY(order(Version::scrambled(*data, 12, 77, 3)) != order(a));
    QVERIFY(order(Version::scrambled(*data, 12, 78, 2)) != order(a));
    // A version does not depend on how many were printed with it.
    QCOMPARE(a.number(), 2);
    // Seed and number are all that is needed to build the version again for the same test, so a
    // version has to report both as they were given.
    QCOMPARE(a.seed(), 77u);
}

void VersionsTest::pinnedOrderOnEveryPlatform() {
    // The generator is the standard's mt19937 seeded through seed_seq, both
    // specified to the bit; this order must never change, or sheets printed
    // earlier would be read against the wrong questions. The figures come from a
    // separate few lines of Python that follow the standard's text for both
    // (seed_seq::generate, the mt19937 recurrence) and the same Fisher-Yates.
    auto data = mixedTest();
    const Version v = Version::scrambled(*data, 12, 12345, 1);
    QCOMPARE(order(v), (QList<int>{8, 4, 7, 6, 1, 12, 5, 3, 10, 2, 9, 11}));
    QString options;
    for (int p = 1; p <= 12; ++p) {
        // Each group of four digits lists the original option shown in printed slots 1 to 4. At
        // position 4 stands question 6 (red, blank, blue, green) with 4132, so it prints green,
        // red, blue and then the blank.
        for (int k = 1; k <= 4; ++k) options += QString::number(v.originalOption(p, k));
        options += QLatin1Char(' ');
    }
    // The groups also show the rules at work: positions 5, 7 and 11 hold true/false questions 1, 5
    // and 9 and stay 1234, while the yes/no questions swap only their first two slots, as 2134 at
    // position 8 does.
    QCOMPARE(options,
             QStringLiteral("3214 3421 1234 4132 1234 4231 1234 2134 3142 1432 1234 2134 "));
}

void VersionsTest::everyVersionIsAReordering() {
    auto data = mixedTest();
    for (int n = 1; n <= 50; ++n) {
        const Version v = Version::scrambled(*data, 12, 9, n);
        QList<int> records = order(v);
        // Sorting and comparing with 1 to 12 proves that no question is lost or printed twice,
        // whatever the order was.
        std::sort(records.begin(), records.end());
        QCOMPARE(records, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        for (int p = 1; p <= 12; ++p) {
            // positionOf must undo recordAt. If the two drifted apart, a question would be looked
            // up at a place where it was not printed.
            QCOMPARE(v.positionOf(v.recordAt(p)), p);
            QList<int> options;
            for (int k = 1; k <= 4; ++k) options << v.originalOption(p, k);
            std::sort(options.begin(), options.end());
            // Blank options are part of the reordering too, so all four numbers appear once even
            // for a two-option question.
            QCOMPARE(options, (QList<int>{1, 2, 3, 4}));
        }
    }
}

// Checks the printed records of 50 versions against their sources: the question text and type
// stay, true/false is left alone, and blanks go to the end.
void VersionsTest::optionsFollowTheirRules() {
    auto data = mixedTest();
    for (int n = 1; n <= 50; ++n) {
        const Version v = Version::scrambled(*data, 12, 4242, n);
        for (int p = 1; p <= 12; ++p) {
            const QuestionRecord printed = v.printedRecord(*data, p);
            const QuestionRecord& source = data->TestQuestions(v.recordAt(p));
            QCOMPARE(printed.question, source.question);
            QCOMPARE(printed.type, source.type);
            if (source.type.trimmedText() == QLatin1String("T")) {
                // The whole record is compared, so the answer letter must be unchanged as well.
                QCOMPARE(printed, source);  // True, False stay in their places
                continue;
            }
            // Filled options first; the blanks after, in their own order.
            bool blankSeen = false;
            for (int k = 1; k <= 4; ++k) {
                const bool blank = optionText(printed, k).isEmpty();
                // Fails as soon as a filled option follows a blank one. Red, blank, blue would
                // fail at k = 3, while red, green, blue, blank passes.
                QVERIFY2(!(blankSeen && !blank),
                         qPrintable(QStringLiteral("version %1 position %2").arg(n).arg(p)));
                blankSeen = blankSeen || blank;
            }
        }
    }
}

void VersionsTest::shufflingReachesEveryPlace() {
    // Over many versions each filled option of a four-option question stands in
    // every place, and each question in every position.
    auto data = mixedTest();
    QSet<QPair<int, int>> optionPlaces;  // (original option, printed slot) of question 4
    QSet<QPair<int, int>> questionPlaces;
    for (int n = 1; n <= 300; ++n) {
        const Version v = Version::scrambled(*data, 12, 1, n);
        // Question 4 moves from version to version, so its position is looked up anew before its
        // options are read.
        const int p = v.positionOf(4);
        for (int k = 1; k <= 4; ++k) optionPlaces.insert({v.originalOption(p, k), k});
        for (int q = 1; q <= 12; ++q) questionPlaces.insert({q, v.positionOf(q)});
    }
    // Four options in four slots make 16 pairs. The sets drop repeats, so reaching the full size
    // means that each pair occurred at least once.
    QCOMPARE(optionPlaces.size(), 16);
    // Twelve questions in twelve positions make 144 pairs. With an even shuffle the chance that
    // one given pair fails to occur in 300 versions is (11/12)^300, about 5 in a million million,
    // and the fixed seed gives the same result on each run.
    QCOMPARE(questionPlaces.size(), 144);
}

// When options move, the answer letter has to move with them. A question printed in slot order
// 4132 whose answer is D shows that option first, so its printed answer must be A.
void VersionsTest::printedAnswerNamesTheSameText() {
    auto data = mixedTest();
    for (int n = 1; n <= 20; ++n) {
        const Version v = Version::scrambled(*data, 12, 5, n);
        for (int p = 1; p <= 12; ++p) {
            const QuestionRecord printed = v.printedRecord(*data, p);
            const QuestionRecord& source = data->TestQuestions(v.recordAt(p));
            // Texts are compared and not letters, because the letters are expected to differ. The
            // options within each question of mixedTest() have different texts, so equal text
            // means the same option.
            QCOMPARE(optionText(printed, answerOption(printed.answer.trimmedText())),
                     optionText(source, answerOption(source.answer.trimmedText())));
        }
    }
}

void VersionsTest::answersComeBackInTheTestsOrder_data() {
    QTest::addColumn<int>("number");
    // Version 17 stands apart from the run 1, 2, 3, so a version is also read back without its
    // neighbours having been built.
    for (int n : {1, 2, 3, 17}) QTest::addRow("version %d", n) << n;
}

// Checks the way back from a marked sheet. toOriginalOrder has to undo both shuffles, putting each
// answer at its question's original place and turning the printed letter into the original one.
void VersionsTest::answersComeBackInTheTestsOrder() {
    QFETCH(int, number);
    auto data = mixedTest();
    const Version v = Version::scrambled(*data, 12, 31337, number);
    // A student who answers every printed question right, except that the
    // question printed first is left blank and the one printed last undecided.
    QString printed;
    // One letter is added for each position, so index p - 1 in the string belongs to printed
    // position p. The two marks set below depend on that.
    for (int p = 1; p <= 12; ++p) printed += v.printedRecord(*data, p).answer.trimmedText();
    printed[0] = QLatin1Char('-');
    printed[11] = QLatin1Char('*');
    QString expected;
    for (int i = 1; i <= 12; ++i) expected += data->TestQuestions(i).answer.trimmedText();
    // The marks name no option, so they keep their character and only change place. If question 8
    // is printed first, its - belongs at index 7 of the expected string.
    expected[v.recordAt(1) - 1] = QLatin1Char('-');
    expected[v.recordAt(12) - 1] = QLatin1Char('*');
    QCOMPARE(v.toOriginalOrder(printed), expected);
}

void VersionsTest::numberZeroIsNotAScrambledVersion() {
    auto data = mixedTest();
    // Number 0 stands for the test's own order in an answer row, so it must not name a shuffled
    // version as well.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Version::scrambled(*data, 12, 1, 0));
    // Two answers for a three-question version cannot be matched to questions, so the call throws
    // and does not guess or pad.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             Version::original(3).toOriginalOrder(QStringLiteral("AB")));
}

void VersionsTest::fingerprint() {
    // SHA-256 of nothing begins e3b0c442; of "abc", ba7816bf.
    QCOMPARE(testFingerprint(QByteArray()), QStringLiteral("e3b0c442"));
    // The fingerprint is the first eight hex digits of the SHA-256 digest, which is 32 bits and so
    // fits the unsigned seed checked next.
    QCOMPARE(testFingerprint("abc"), QStringLiteral("ba7816bf"));
    // The default seed is the fingerprint read as a hexadecimal number, so an unchanged test leads
    // to the same versions without anyone noting a seed.
    QCOMPARE(defaultSeed(QStringLiteral("ba7816bf")), 0xba7816bfu);
}

// Pins the exact bytes of the file. A field is quoted when it holds a comma or a quote, or has
// blanks at its ends, and quotes inside it are doubled. An empty answer string leaves nothing
// after the last comma.
void VersionsTest::answersCsvBytes() {
    const QList<AnswerRow> rows{{"1001", "Ann Lee", 0, "AB-*"},
                                {"1002", "Dunn, Cy", 2, "DCBA"},
                                {"S \"7\"", " Bo ", 13, ""}};
    QCOMPARE(answersCsv(rows), QByteArray("student_id,name,version,answers_in_test_order\n"
                                          "1001,Ann Lee,0,AB-*\n"
                                          "1002,\"Dunn, Cy\",2,DCBA\n"
                                          "\"S \"\"7\"\"\",\" Bo \",13,\n"));
    // With no rows the heading is still written, which the reader requires.
    QCOMPARE(answersCsv({}), QByteArray("student_id,name,version,answers_in_test_order\n"));
}

void VersionsTest::answersCsvRoundTrip() {
    const QList<AnswerRow> rows{{"1001", QString::fromUtf8("Zo\u00eb \"Z\", Brown"), 1, "ABCD-*"},
                                {"", "", 0, "--"},
                                {"7", "two\nlines", 100, "A"}};
    AnswersCsvResult back = readAnswersCsv(answersCsv(rows));
    QVERIFY2(back, qPrintable(back.error));
    QCOMPARE(back.rows, rows);
    QCOMPARE(back.line, 0);
    // Windows line ends and a BOM, as a spreadsheet may save it.
    QByteArray crlf = answersCsv(rows);
    // This also changes the line break inside the quoted name, which is why the third name is
    // expected with \r\n: breaks within quotes are data and are kept as they stand.
    crlf.replace("\n", "\r\n");
    back = readAnswersCsv("\xEF\xBB\xBF" + crlf);
    QVERIFY(back);
    QCOMPARE(back.rows.size(), 3);
    QCOMPARE(back.rows.at(2).name, QStringLiteral("two\r\nlines"));
}

// An ID or a name that a spreadsheet would run as a formula is written with
// the gradebook's apostrophe, and read back as it was.
void VersionsTest::answersCsvGuardsFormulas() {
    const QList<AnswerRow> rows{{"=1+2", "@SUM(A1)", 0, "AB"},
                                {"+2", "-Ann, Lee", 1, "-*"},
                                {"'=3", "\tTab", 2, "CD"},
                                {"'4", "O'Neil", 0, "A"}};
    // The apostrophe goes on before the quoting, so it stands inside the quotes of '-Ann, Lee. '4
    // and O'Neil are left alone, and so is the answer string -*, because only the ID and the name
    // are guarded.
    QCOMPARE(answersCsv(rows), QByteArray("student_id,name,version,answers_in_test_order\n"
                                          "'=1+2,'@SUM(A1),0,AB\n"
                                          "'+2,\"'-Ann, Lee\",1,-*\n"
                                          "''=3,'\tTab,2,CD\n"
                                          "'4,O'Neil,0,A\n"));
    const AnswersCsvResult back = readAnswersCsv(answersCsv(rows));
    QVERIFY2(back, qPrintable(back.error));
    QCOMPARE(back.rows, rows);
}

// The version as grading reads it too: empty is the test's own order, as 0 is.
void VersionsTest::answersCsvVersionField() {
    // The last heading may be the short form "answers", and blanks around a version number are
    // dropped.
    const AnswersCsvResult read = readAnswersCsv(
        "student_id,name,version,answers\n1,a,,AB\n"
        "2,b, 3 ,CD\n3,c,0,-*\n");
    QVERIFY2(read, qPrintable(read.error));
    QCOMPARE(read.rows,
             (QList<AnswerRow>{{"1", "a", 0, "AB"}, {"2", "b", 3, "CD"}, {"3", "c", 0, "-*"}}));
}

void VersionsTest::answersCsvRefuses_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QByteArray() << 1
                           << "the first line must read student_id,name,version,answers_in_test_order";
    QTest::newRow("other heading") << QByteArray("id,name,version,answers\n") << 1
                                   << "the first line must read student_id,name,version,answers_in_test_order";
    QTest::newRow("three fields") << QByteArray("student_id,name,version,answers\n1,a,0\n") << 2
                                  << "3 fields where 4 belong (student_id,name,version,answers)";
    QTest::newRow("a version of -1") << QByteArray("student_id,name,version,answers\n\n1,a,-1,A\n")
                                     << 3 << "unknown version \"-1\": a version is a number of 0 or more";
    // The value would be a valid version; the sign alone makes the field unacceptable.
    QTest::newRow("a version with a sign")
        << QByteArray("student_id,name,version,answers\n1,a,+1,A\n") << 2
        << "unknown version \"+1\": a version is a number of 0 or more";
    QTest::newRow("a heading after a row")
        << QByteArray("1,a,0,A\nstudent_id,name,version,answers\n") << 1
        << "the first line must read student_id,name,version,answers_in_test_order";
    QTest::newRow("an overlong row")
        << QByteArray("student_id,name,version,answers\n1,\"" + QByteArray(70000, 'x') + "\",0,A\n")
        << 2 << "the row is longer than 65536 bytes";
    // Answers are counted from 1 in the message, so the b in "Ab" is answer 2.
    QTest::newRow("lower case") << QByteArray("student_id,name,version,answers\n1,a,0,Ab\n") << 2
                                << "answer 2 is \"b\", not one of A, B, C, D, a blank, - or *";
    // An open quote swallows the rest of the input, so the line reported is the one where the row
    // began.
    QTest::newRow("unclosed quote") << QByteArray("student_id,name,version,answers\n1,\"a,0,A\n")
                                    << 2 << "a quoted field is never closed";
}

void VersionsTest::answersCsvRefuses() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, error);
    const AnswersCsvResult read = readAnswersCsv(bytes);
    QVERIFY(!read);
    QCOMPARE(read.error, error);
    QCOMPARE(read.line, line);
}

// Grading reads the common row as bytes and any other whole: both ways give
// the rows that next(AnswerRecord&) gives, with the same fields and faults.
void VersionsTest::answersReadAsBytesOrWhole_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("plainRows");  // rows that must come as bytes
    // Neither CRLF, blanks around the ID and version nor an empty version keeps a row from coming
    // as bytes. The empty line and the line of bare commas are skipped and not counted.
    QTest::newRow("heading, plain rows, blanks")
        << QByteArray("\xEF\xBB\xBFstudent_id,name,version,answers\r\n1,Ann, 2 ,AB\r\n\r\n"
                      ",,,\n  2 ,Bo,,A-\n")
        << 2;
    // Rows 2 and 3 are the two that come as bytes. Row 3 shows that valid UTF-8 outside ASCII is
    // no obstacle, even in the answers, while the version -1 sends row 4 the other way.
    QTest::newRow("no heading: the first row is read whole")
        << QByteArray("1,Ann,0,AB\n2,Bo,0,BA\n3,\xC3\xA9,0,\xC3\xA9\n4,Eve,-1,AB\n") << 2;
    QTest::newRow("quotes, guards, line breaks in names")
        << QByteArray("h,n,v,answers\n\"1\",Ann,0,AB\n'=2,Bo,0,AB\n3,\"Cy\nDee\",1,AB\n"
                      "4,'+x,0,AB\n5,Eve,0,\"A,B\"\n")
        << 0;
    QTest::newRow("faults: fields, version, UTF-8, an open quote")
        << QByteArray("h,n,v,answers\n1,Ann,AB\n2,Bo,+1,AB\n3,Cy,-1,AB\n4,\xFF,0,AB\n"
                      "5,\"Dee,0,AB\n6,Eve,x,AB\n7,\xC3\xA9,0,\xC3\xA9\n")
        << 0;  // the lines after an open quote are read again whole
    // The eight bytes before the answers push the row past kMaxRow. Reading must go on after that
    // fault, as the next row is expected to come as bytes.
    QTest::newRow("a row longer than any")
        << QByteArray("h,n,v,answers\n1,Ann,0,") + QByteArray(CsvReader::kMaxRow, 'A') +
               "\n2,Bo,0,AB\n"
        << 1;
}

void VersionsTest::answersReadAsBytesOrWhole() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, plainRows);
    // Two buffers over the same bytes keep separate read positions, so the two readers cannot
    // disturb each other.
    QBuffer whole(&bytes), viewed(&bytes);
    whole.open(QIODevice::ReadOnly);
    viewed.open(QIODevice::ReadOnly);
    AnswersCsvReader a(whole), b(viewed);
    AnswerRecord expected, record;
    AnswerBytes row;
    bool plain = false;
    int plains = 0;
    // The record reader sets the pace and gives the expected values, faults included; the other
    // reader must deliver a row for each of them.
    while (a.next(expected)) {
        QVERIFY(b.next(row, record, &plain));
        if (plain) {
            ++plains;
            // The views in row are copied into a fresh record, so nothing left from an earlier
            // row, such as its error text, can slip into the comparison.
            record = AnswerRecord{};
            record.line = row.line;
            record.studentId = QString::fromUtf8(row.studentId);
            record.name = QString::fromUtf8(row.name);
            record.versionText = row.versionText.toByteArray();
            record.version = row.version;
            record.answers = row.answers.toByteArray();
        }
        QCOMPARE(record.line, expected.line);
        QCOMPARE(record.error, expected.error);
        QCOMPARE(record.studentId, expected.studentId);
        QCOMPARE(record.name, expected.name);
        QCOMPARE(record.versionText, expected.versionText);
        QCOMPARE(record.version, expected.version);
        QCOMPARE(record.answers, expected.answers);
    }
    // The loop ends with the first reader, so this catches a second reader that still has a row to
    // give.
    QVERIFY(!b.next(row, record, &plain));
    // Without this count the test would also pass if each row were read whole and the byte path
    // were not used at all.
    QCOMPARE(plains, plainRows);
    QCOMPARE(b.heading(), a.heading());
}

QTEST_MAIN(VersionsTest)
#include "tst_versions.moc"
