#include <QTemporaryDir>
#include <QtTest>

#include "cli/TestInspection.h"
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

}  // namespace

class CheckTest : public QObject {
    Q_OBJECT
  private slots:
    void faults_data();
    void faults();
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
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("three questions") << multipleChoice("Q1") +
                                            group("Q2", {"True", "False"}, "B", "T") +
                                            multipleChoice("Q3", "E");
    QTest::newRow("cut short") << groups(3).left(1200);
    QTest::newRow("more than a hundred") << groups(130);
}

void CheckTest::recordsAreThoseTheProgramReads() {
    QFETCH(QByteArray, bytes);
    const QString path = dir_.filePath(QStringLiteral("same.tst"));
    QVERIFY(fixture::writeBytes(path, bytes));

    auto expected = std::make_unique<TestProgram>();
    qint16 expectedCount = 0;
    ReadTestFile(path, *expected, expectedCount);

    auto data = std::make_unique<TestProgram>();
    qint16 count = -1;
    inspectTestFile(path, data.get(), &count);
    QCOMPARE(count, expectedCount);
    for (int i = 1; i <= MaxQuestions; ++i) {
        QVERIFY2(data->TestQuestions(i) == expected->TestQuestions(i),
                 qPrintable(QString::number(i)));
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
    qint16 count = 0;
    QString message;
    QCOMPARE(loadTestFile(QStringLiteral("t.tst"), *data, count, &message), loads);
    QCOMPARE(message, error);
}

QTEST_MAIN(CheckTest)
#include "tst_check.moc"
