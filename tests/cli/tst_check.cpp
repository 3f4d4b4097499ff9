// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTemporaryDir>
#include <QtTest>

#include "testfile/TestInspection.h"
#include "cli_fixtures.h"
#include "testfile/TestFile.h"

using fixture::group;
using fixture::itemOffset;
using fixture::multipleChoice;

namespace {

QString kindName(Fault::Kind kind) {
    switch (kind) {
        case Fault::CannotOpen:
            return QStringLiteral("CannotOpen");
        case Fault::CutShort:
            return QStringLiteral("CutShort");
        case Fault::TooManyQuestions:
            return QStringLiteral("TooManyQuestions");
        case Fault::TrailingBytes:
            return QStringLiteral("TrailingBytes");
        case Fault::ItemTooLong:
            return QStringLiteral("ItemTooLong");
        case Fault::BytesAfterQuote:
            return QStringLiteral("BytesAfterQuote");
        case Fault::AnswerLetter:
            return QStringLiteral("AnswerLetter");
        case Fault::TypeLetter:
            return QStringLiteral("TypeLetter");
        case Fault::TrueFalseOptions:
            return QStringLiteral("TrueFalseOptions");
        case Fault::BlankQuestion:
            return QStringLiteral("BlankQuestion");
        case Fault::BlankAnswer:
            return QStringLiteral("BlankAnswer");
        case Fault::BlankOptionGap:
            return QStringLiteral("BlankOptionGap");
    }
    return QStringLiteral("?");
}

// "Kind question item offset", the parts of a fault that say what and where.
QString place(const Fault& f) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(kindName(f.kind))
        .arg(f.question)
        .arg(f.item)
        .arg(f.offset);
}

QString faultPlace(const char* kind, int question, int item, qint64 offset) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1String(kind))
        .arg(question)
        .arg(item)
        .arg(offset);
}

QByteArray groups(int n) {
    QByteArray out;
    for (int i = 1; i <= n; ++i) out += multipleChoice("Q" + QByteArray::number(i));
    return out;
}

// A record as a test expects to read it, written out by hand.
QuestionRecord record(const QString& question, const QStringList& options, const QString& answer,
                      const QString& type) {
    QuestionRecord r;
    r.clear();
    r.set(question, options, answer, type);
    return r;
}

QString describe(const QuestionRecord& r) {
    return QStringList{r.question.trimmedText(), r.opt1.trimmedText(), r.opt2.trimmedText(),
                       r.opt3.trimmedText(),     r.opt4.trimmedText(), r.answer.trimmedText(),
                       r.type.trimmedText()}
        .join(QLatin1Char('|'));
}

}  // namespace

class CheckTest : public QObject {
    Q_OBJECT
  private slots:
    void faults_data();
    void faults();
    void recordFaultsSayWhatIsWrong_data();
    void recordFaultsSayWhatIsWrong();
    void missingFileAndFolderAreFaultsOfTheirOwn_data();
    void missingFileAndFolderAreFaultsOfTheirOwn();
    void recordsAreThoseTheProgramReads_data();
    void recordsAreThoseTheProgramReads();
    void loadRefusesWhatTheProgramRefuses_data();
    void loadRefusesWhatTheProgramRefuses();

  private:
    QTemporaryDir dir_;
};

void CheckTest::faults_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("expected");

    const QByteArray three = groups(3);
    const QByteArray blanks50(50, ' ');

    QTest::newRow("clean") << groups(2) << 2 << QStringList{};
    QTest::newRow("empty file") << QByteArray() << 0 << QStringList{};
    QTest::newRow("bare items on one line, as other writers leave them")
        << QByteArray("What is 2+2?,3,4,5,6,B,M\r\n") << 1 << QStringList{};
    QTest::newRow("multiple choice with blank options C and D")
        << group("Q", {"a", "b"}, "B", "M") << 1 << QStringList{};

    QTest::newRow("last group lacks its type line")
        << three.left(1435) << 2 << QStringList{faultPlace("CutShort", 3, 7, 1435)};
    QTest::newRow("type item lacks its closing quote")
        << three.left(1437) << 2 << QStringList{faultPlace("CutShort", 3, 7, 1435)};
    QTest::newRow("file ends inside the question text")
        << three.left(960 + 100) << 2 << QStringList{faultPlace("CutShort", 3, 1, 960)};
    QTest::newRow("text after the last group")
        << groups(1) + "xyz" << 1 << QStringList{faultPlace("CutShort", 2, 2, 483)};

    QTest::newRow("101 groups") << groups(101) << 101
                                << QStringList{faultPlace("TooManyQuestions", 101, 0, 48000)};
    QTest::newRow("faults past the hundredth group are found too")
        << groups(100) + multipleChoice("Q101", "E") + multipleChoice("Q102") << 102
        << QStringList{faultPlace("TooManyQuestions", 101, 0, 48000),
                       faultPlace("AnswerLetter", 101, 6, itemOffset(101, 6))};

    QTest::newRow("empty line after the last group")
        << groups(1) + "\r\n"
        << 1 << QStringList{faultPlace("TrailingBytes", 0, 0, 480)};
    QTest::newRow("blanks and empty lines after the last group")
        << groups(2) + "   \r\n\r\n  \t" << 2
        << QStringList{faultPlace("TrailingBytes", 0, 0, 960)};
    QTest::newRow("a long run of blanks is trailing, not an item too long")
        << groups(1) + QByteArray(400, ' ') << 1
        << QStringList{faultPlace("TrailingBytes", 0, 0, 480)};
    QTest::newRow("empty line after a hundred groups")
        << groups(100) + "\r\n"
        << 100 << QStringList{faultPlace("TrailingBytes", 0, 0, 48000)};

    // A question item of 260 characters: every later item moves on by ten bytes.
    QTest::newRow("question longer than its field")
        << QByteArray('"' + QByteArray(260, 'x') + "\"\r\n") + multipleChoice("Q").mid(254) << 1
        << QStringList{faultPlace("ItemTooLong", 1, 1, 0)};
    QTest::newRow("option B longer than its field")
        << fixture::item("Q", 250) + fixture::item("a", 50) + '"' + QByteArray(51, 'b') + "\"\r\n" +
               fixture::item("c", 50) + fixture::item("d", 50) + fixture::item("A", 1) +
               fixture::item("M", 1)
        << 1 << QStringList{faultPlace("ItemTooLong", 1, 3, 308)};
    QTest::newRow("answer item of two letters")
        << fixture::item("Q", 250) + fixture::item("a", 50).repeated(4) + "\"AB\"\r\n" +
               fixture::item("M", 1)
        << 1 << QStringList{faultPlace("ItemTooLong", 1, 6, 470)};
    QTest::newRow("double quote inside the question text")
        << "\"Say \"hi\"" + QByteArray(243, ' ') + "\"\r\n" + multipleChoice("Q").mid(254) << 1
        << QStringList{faultPlace("BytesAfterQuote", 1, 1, 0)};

    QTest::newRow("answer E") << multipleChoice("Q", "E") << 1
                              << QStringList{faultPlace("AnswerLetter", 1, 6, 470)};
    QTest::newRow("answer blank") << multipleChoice("Q", "") << 1
                                  << QStringList{faultPlace("AnswerLetter", 1, 6, 470)};
    QTest::newRow("answer lower-case a")
        << multipleChoice("Q", "a") << 1 << QStringList{faultPlace("AnswerLetter", 1, 6, 470)};
    QTest::newRow("true/false answer C") << group("Q", {"True", "False"}, "C", "T") << 1
                                         << QStringList{faultPlace("AnswerLetter", 1, 6, 470)};
    QTest::newRow("type X") << group("Q", {"a", "b", "c", "d"}, "A", "X") << 1
                            << QStringList{faultPlace("TypeLetter", 1, 7, 475)};
    QTest::newRow("type blank") << group("Q", {"a", "b", "c", "d"}, "A", "") << 1
                                << QStringList{faultPlace("TypeLetter", 1, 7, 475)};
    QTest::newRow("type lower-case t") << group("Q", {"True", "False"}, "A", "t") << 1
                                       << QStringList{faultPlace("TypeLetter", 1, 7, 475)};
    QTest::newRow("true/false with text in option C")
        << group("Q", {"True", "False", "Maybe"}, "A", "T") << 1
        << QStringList{faultPlace("TrueFalseOptions", 1, 4, 362)};
    QTest::newRow("true/false with text in options C and D")
        << group("Q", {"True", "False", "Maybe", "Never"}, "B", "T") << 1
        << QStringList{faultPlace("TrueFalseOptions", 1, 4, 362),
                       faultPlace("TrueFalseOptions", 1, 5, 416)};
    QTest::newRow("true/false answer D") << group("Q", {"True", "False"}, "D", "T") << 1
                                         << QStringList{faultPlace("AnswerLetter", 1, 6, 470)};

    QTest::newRow("blank question text") << group("", {"a", "b"}, "A", "M") << 1
                                         << QStringList{faultPlace("BlankQuestion", 1, 1, 0)};
    QTest::newRow("question of blanks and line breaks only")
        << group("  \r\n \t", {"a", "b"}, "A", "M") << 1
        << QStringList{faultPlace("BlankQuestion", 1, 1, 0)};
    QTest::newRow("answer names a blank option")
        << group("Q", {"a", "b"}, "C", "M") << 1
        << QStringList{faultPlace("BlankAnswer", 1, 6, 470)};
    QTest::newRow("answer names an option of blanks and a line break")
        << group("Q", {"a", "  \r\n"}, "B", "M") << 1
        << QStringList{faultPlace("BlankAnswer", 1, 6, 470)};
    QTest::newRow("blank option between filled ones")
        << group("Q", {"a", "", "c"}, "A", "M") << 1
        << QStringList{faultPlace("BlankOptionGap", 1, 3, 308)};
    QTest::newRow("two blank options before D")
        << group("Q", {"a", "", "", "d"}, "D", "M") << 1
        << QStringList{faultPlace("BlankOptionGap", 1, 3, 308),
                       faultPlace("BlankOptionGap", 1, 4, 362)};
    QTest::newRow("blank option A before a filled B")
        << group("Q", {"", "b"}, "B", "M") << 1
        << QStringList{faultPlace("BlankOptionGap", 1, 2, 254)};
    QTest::newRow("true/false answer A on a blank option A")
        << group("Q", {"", "False"}, "A", "T") << 1
        << QStringList{faultPlace("BlankOptionGap", 1, 2, 254),
                       faultPlace("BlankAnswer", 1, 6, 470)};
    QTest::newRow("true/false: option C is not offered, so a blank B is no gap")
        << group("Q", {"True", "", "Maybe"}, "A", "T") << 1
        << QStringList{faultPlace("TrueFalseOptions", 1, 4, 362)};
    QTest::newRow("unknown type is shown as multiple choice: a gap before D")
        << group("Q", {"a", "b", "", "d"}, "A", "X") << 1
        << QStringList{faultPlace("BlankOptionGap", 1, 4, 362),
                       faultPlace("TypeLetter", 1, 7, 475)};
    QTest::newRow("several faults, reported in file order")
        << multipleChoice("Q1") + group("Q2", {"a", "b"}, "E", "X") + groups(1).left(300) << 2
        << QStringList{faultPlace("AnswerLetter", 2, 6, itemOffset(2, 6)),
                       faultPlace("TypeLetter", 2, 7, itemOffset(2, 7)),
                       faultPlace("CutShort", 3, 2, 960 + 254)};
}

void CheckTest::faults() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, questions);
    QFETCH(QStringList, expected);
    const QString path = dir_.filePath(QStringLiteral("t.tst"));
    QVERIFY(fixture::writeBytes(path, bytes));

    const Inspection inspection = inspectTestFile(path);
    QStringList found;
    for (const Fault& f : inspection.faults) found << place(f);
    QCOMPARE(found, expected);
    QCOMPARE(inspection.questions, questions);
    for (const Fault& f : inspection.faults) {
        const QString line = faultLine(path, f);
        QVERIFY2(!line.contains(QLatin1Char('\n')), qPrintable(line));
        QVERIFY2(line.startsWith(path + QStringLiteral(": byte %1: ").arg(f.offset)),
                 qPrintable(line));
    }
}

void CheckTest::recordFaultsSayWhatIsWrong_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("blank question")
        << group("", {"a", "b"}, "A", "M")
        << QStringList{"t.tst: byte 0: question 1, item 1 (question): the question text is blank"};
    QTest::newRow("blank answer option")
        << group("Q", {"a", "b"}, "D", "M")
        << QStringList{
               "t.tst: byte 470: question 1, item 6 (answer): answer \"D\" names "
               "option D, which is blank"};
    QTest::newRow("gap")
        << group("Q", {"a", "", "", "d"}, "A", "M")
        << QStringList{
               "t.tst: byte 308: question 1, item 3 (option B): option B is blank, but "
               "option D after it holds text",
               "t.tst: byte 362: question 1, item 4 (option C): option C is blank, but "
               "option D after it holds text"};
    QTest::newRow("true/false answer C")
        << group("Q", {"True", "False"}, "C", "T")
        << QStringList{
               "t.tst: byte 470: question 1, item 6 (answer): answer \"C\" names an "
               "option that a true/false question does not offer"};
}

void CheckTest::recordFaultsSayWhatIsWrong() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QVERIFY(QDir::setCurrent(dir_.path()));
    QVERIFY(fixture::writeBytes(QStringLiteral("t.tst"), bytes));
    const Inspection inspection = inspectTestFile(QStringLiteral("t.tst"));
    QStringList found;
    for (const Fault& f : inspection.faults) found << faultLine(QStringLiteral("t.tst"), f);
    QCOMPARE(found, lines);
    // The rule on its own: the same faults, without a place.
    auto data = std::make_unique<TestProgram>();
    QVERIFY(loadTestFile(QStringLiteral("t.tst"), *data));
    const QList<Fault> alone = recordFaults(data->TestQuestions(1));
    QCOMPARE(alone.size(), inspection.faults.size());
    for (qsizetype i = 0; i < alone.size(); ++i) {
        QCOMPARE(alone[i].offset, qint64(-1));
        QCOMPARE(alone[i].question, 0);
        QCOMPARE(alone[i].message, inspection.faults[i].message);
    }
}

void CheckTest::missingFileAndFolderAreFaultsOfTheirOwn_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << QStringLiteral("nothing-here.tst");
    QTest::newRow("folder") << QStringLiteral("folder.tst");
}

void CheckTest::missingFileAndFolderAreFaultsOfTheirOwn() {
    QFETCH(QString, name);
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder.tst")));
    const QString path = dir_.filePath(name);
    const Inspection inspection = inspectTestFile(path);
    QCOMPARE(inspection.faults.size(), 1);
    QCOMPARE(inspection.faults.first().kind, Fault::CannotOpen);
    QVERIFY(inspection.stopping());
    QVERIFY2(faultLine(path, inspection.faults.first())
                 .startsWith(path + QStringLiteral(": cannot open: ")),
             qPrintable(faultLine(path, inspection.faults.first())));
}

void CheckTest::recordsAreThoseTheProgramReads_data() {
    // The records and count that the program's reader gives, written out by hand:
    // a fault of the reader must not set the expectation of this test.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<QuestionRecord>>("records");  // 1..n; the rest stay blank
    const QStringList four{"one", "two", "three", "four"};
    QTest::newRow("three questions")
        << multipleChoice("Q1") + group("Q2", {"True", "False"}, "B", "T") +
               multipleChoice("Q3", "E")
        << 3
        << QList<QuestionRecord>{record("Q1", four, "A", "M"),
                                 record("Q2", {"True", "False"}, "B", "T"),
                                 record("Q3", four, "E", "M")};
    // 240 bytes into the third group: its count is taken, and its question item,
    // cut before the closing quote, holds the 239 bytes after the opening quote.
    QTest::newRow("cut short") << groups(3).left(1200) << 3
                               << QList<QuestionRecord>{record("Q1", four, "A", "M"),
                                                        record("Q2", four, "A", "M"),
                                                        record("Q3", {}, "", "")};
    QTest::newRow("bare items and a comma inside quotes")
        << QByteArray("\"a, b\",x,y\r\nz,,B,M\r\n") << 1
        << QList<QuestionRecord>{record("a, b", {"x", "y", "z", ""}, "B", "M")};
    QList<QuestionRecord> hundred;
    for (int i = 1; i <= 100; ++i) hundred << record(QStringLiteral("Q%1").arg(i), four, "A", "M");
    QTest::newRow("more than a hundred: the program keeps the first hundred")
        << groups(130) << 100 << hundred;
}

void CheckTest::recordsAreThoseTheProgramReads() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QList<QuestionRecord>, records);
    const QString path = dir_.filePath(QStringLiteral("same.tst"));
    QVERIFY(fixture::writeBytes(path, bytes));

    auto data = std::make_unique<TestProgram>();
    data->ClearTestQuestions();
    qint16 read = -1;
    inspectTestFile(path, data.get(), &read);
    QCOMPARE(int(read), count);
    QuestionRecord blank;
    blank.clear();
    for (int i = 1; i <= MaxQuestions; ++i) {
        const QuestionRecord& expected = i <= records.size() ? records.at(i - 1) : blank;
        QVERIFY2(data->TestQuestions(i) == expected,
                 qPrintable(QStringLiteral("record %1: %2, expected %3")
                                .arg(i)
                                .arg(describe(data->TestQuestions(i)), describe(expected))));
    }
}

void CheckTest::loadRefusesWhatTheProgramRefuses_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("error");
    QTest::newRow("clean") << groups(2) << true << QString();
    QTest::newRow("letters wrong, but the program reads it")
        << multipleChoice("Q", "E") << true << QString();
    QTest::newRow("cut short") << groups(3).left(1435) << false
                               << QStringLiteral(
                                      "t.tst: byte 1435: question 3, item 7 (type): the "
                                      "question is cut short: the file ends before this item");
    QTest::newRow("empty line at the end") << groups(1) + "\r\n"
                                           << false
                                           << QStringLiteral(
                                                  "t.tst: byte 480: 2 bytes of blanks or "
                                                  "empty lines follow the last question; "
                                                  "the program fails on them");
    QTest::newRow("101 questions") << groups(101) << false
                                   << QStringLiteral(
                                          "t.tst: byte 48000: question 101: a test holds "
                                          "at most 100 questions; the program stops "
                                          "reading here with an error");
}

void CheckTest::loadRefusesWhatTheProgramRefuses() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    QFETCH(QString, error);
    QVERIFY(QDir::setCurrent(dir_.path()));
    QVERIFY(fixture::writeBytes(QStringLiteral("t.tst"), bytes));
    auto data = std::make_unique<TestProgram>();
    const TestLoadResult loaded = loadTestFile(QStringLiteral("t.tst"), *data);
    QCOMPARE(bool(loaded), loads);
    QCOMPARE(loaded.error, error);
}

QTEST_MAIN(CheckTest)
#include "tst_check.moc"
