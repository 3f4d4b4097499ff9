// SPDX-License-Identifier: GPL-3.0-or-later
#include <stdexcept>

#include <QtTest>

#include "model/Cp1252.h"
#include "model/TestProgram.h"

class ModelTest : public QObject {
    Q_OBJECT
private slots:
    void fixedTextAssign_data();
    void fixedTextAssign();
    void fieldsHoldCodeZeroBeforeFirstAssignment();
    void clearTestQuestionsBlanksAllHundredRecords();
    void wholeRecordCopy();
    void setAssignsEveryFieldAndBlanksMissingOptions();
    void indexesOutsideOneToHundredFail_data();
    void indexesOutsideOneToHundredFail();
    void sharedDataStartsEmpty();
    void storableText_data();
    void storableText();
    void everyByteDecodesToOneCharacterAndBack();
    void lineBreaks();
};

void ModelTest::fixedTextAssign_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pads abc to 5") << 5 << "abc" << "abc  ";
    QTest::newRow("exact width") << 5 << "abcde" << "abcde";
    QTest::newRow("cuts to width") << 5 << "abcdefg" << "abcde";
    QTest::newRow("empty fills with blanks") << 5 << "" << "     ";
    QTest::newRow("two letters into answer") << 1 << "AB" << "A";
    QTest::newRow("empty answer is one blank") << 1 << "" << " ";
    QTest::newRow("250 of 260") << 250 << QString(250, 'q') + QString(10, 'z') << QString(250, 'q');
    QTest::newRow("accented letters count as one each") << 5 << QString::fromUtf8("é€ü") << QString::fromUtf8("é€ü  ");
}

template <int N>
static QString assignAndRead(const QString& text) {
    FixedText<N> field;
    field = text;
    return field.text();
}

void ModelTest::fixedTextAssign() {
    QFETCH(int, width);
    QFETCH(QString, assigned);
    QFETCH(QString, expected);
    QString got;
    switch (width) {
        case 1: got = assignAndRead<1>(assigned); break;
        case 5: got = assignAndRead<5>(assigned); break;
        case 250: got = assignAndRead<250>(assigned); break;
        default: QFAIL("width not covered");
    }
    QCOMPARE(got, expected);
    QCOMPARE(got.size(), width);
}

void ModelTest::fieldsHoldCodeZeroBeforeFirstAssignment() {
    TestProgram data;
    const QuestionRecord& r = data.TestQuestions(1);
    QCOMPARE(r.question.text(), QString(250, QChar(0)));
    QCOMPARE(r.opt4.text(), QString(50, QChar(0)));
    QCOMPARE(r.type.text(), QString(1, QChar(0)));
    QCOMPARE(data.TestQuestions(100).answer.text(), QString(1, QChar(0)));
}

void ModelTest::clearTestQuestionsBlanksAllHundredRecords() {
    TestProgram data;
    data.TestQuestions(7).question = QStringLiteral("Is water wet?");
    data.TestQuestions(7).answer = QStringLiteral("A");
    data.ClearTestQuestions();
    for (int i = 1; i <= MaxQuestions; ++i) {
        const QuestionRecord& r = data.TestQuestions(i);
        QCOMPARE(r.question.text(), QString(250, ' '));
        QCOMPARE(r.opt1.text(), QString(50, ' '));
        QCOMPARE(r.opt2.text(), QString(50, ' '));
        QCOMPARE(r.opt3.text(), QString(50, ' '));
        QCOMPARE(r.opt4.text(), QString(50, ' '));
        QCOMPARE(r.type.text(), QStringLiteral(" "));
        QCOMPARE(r.answer.text(), QStringLiteral(" "));
    }
}

void ModelTest::wholeRecordCopy() {
    TestProgram data;
    data.ClearTestQuestions();
    QuestionRecord& three = data.TestQuestions(3);
    three.question = QStringLiteral("Third");
    three.type = QStringLiteral("M");
    three.opt1 = QStringLiteral("a");
    three.opt2 = QStringLiteral("b");
    three.opt3 = QStringLiteral("c");
    three.opt4 = QStringLiteral("d");
    three.answer = QStringLiteral("D");
    const QuestionRecord before = three;
    data.TestQuestions(2) = data.TestQuestions(3);
    QVERIFY(data.TestQuestions(2) == before);
    QVERIFY(data.TestQuestions(3) == before);
    QCOMPARE(data.TestQuestions(2).opt4.text(), QStringLiteral("d") + QString(49, ' '));
    data.TestQuestions(2).opt1 = QStringLiteral("changed");
    QCOMPARE(data.TestQuestions(3).opt1.trimmedText(), QStringLiteral("a"));
}

void ModelTest::setAssignsEveryFieldAndBlanksMissingOptions() {
    QuestionRecord r;  // code 0 everywhere until assigned
    r.set(QStringLiteral("Is it?"), {QStringLiteral("True"), QStringLiteral("False")},
          QStringLiteral("B"), QStringLiteral("T"));
    QCOMPARE(r.question.trimmedText(), QStringLiteral("Is it?"));
    QCOMPARE(r.opt1.trimmedText(), QStringLiteral("True"));
    QCOMPARE(r.opt2.trimmedText(), QStringLiteral("False"));
    QCOMPARE(r.opt3.text(), QString(50, ' '));
    QCOMPARE(r.opt4.text(), QString(50, ' '));
    QCOMPARE(r.answer.text(), QStringLiteral("B"));
    QCOMPARE(r.type.text(), QStringLiteral("T"));
}

void ModelTest::indexesOutsideOneToHundredFail_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("valid");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("100") << 100 << true;
    QTest::newRow("101") << 101 << false;
    QTest::newRow("-1") << -1 << false;
}

void ModelTest::indexesOutsideOneToHundredFail() {
    QFETCH(int, index);
    QFETCH(bool, valid);
    TestProgram data;
    const TestProgram& constData = data;
    if (valid) {
        data.TestQuestions(index).answer = QStringLiteral("B");
        QCOMPARE(constData.TestQuestions(index).answer.text(), QStringLiteral("B"));
        data.StudentAnswers(index) = QStringLiteral("C");
        QCOMPARE(constData.StudentAnswers(index), QStringLiteral("C"));
    } else {
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, data.TestQuestions(index));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, constData.TestQuestions(index));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, data.StudentAnswers(index));
    }
}

void ModelTest::sharedDataStartsEmpty() {
    TestProgram data;
    QVERIFY(data.CurrentTestPath.isEmpty());
    QCOMPARE(data.ScorePercent, qint16(0));
    QCOMPARE(data.CorrectCount, qint16(0));
    QCOMPARE(data.QuestionTotal, qint16(0));
    for (int i = 1; i <= MaxQuestions; ++i) QVERIFY(data.StudentAnswers(i).isEmpty());
    data.StudentAnswers(5) = QStringLiteral("A");
    data.ClearStudentAnswers();
    QVERIFY(data.StudentAnswers(5).isEmpty());
}

void ModelTest::storableText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << "Is water wet?" << "Is water wet?" << QByteArray("Is water wet?");
    QTest::newRow("straight quote") << "Say \"hi\"" << QString::fromUtf8("Say ”hi”")
                                    << QByteArray("Say \x94hi\x94");
    QTest::newRow("euro and accents") << QString::fromUtf8("5 € für Ærø") << QString::fromUtf8("5 € für Ærø")
                                      << QByteArray("5 \x80 f\xfcr \xc6r\xf8");
    QTest::newRow("no cp1252 byte") << QString::fromUtf8("中文 ok") << "?? ok" << QByteArray("?? ok");
    QTest::newRow("astral is one character") << QString::fromUtf8("a😀b") << "a?b" << QByteArray("a?b");
    QTest::newRow("genuine control SUB stays") << QString(QChar(0x1a)) << QString(QChar(0x1a))
                                               << QByteArray("\x1a");
    QTest::newRow("line breaks kept") << "one\r\ntwo" << "one\r\ntwo" << QByteArray("one\r\ntwo");
    // A record holds CR LF for every line break, whichever control or file it came from.
    QTest::newRow("LF becomes CR LF") << "one\ntwo"
                                      << "one\r\ntwo" << QByteArray("one\r\ntwo");
    QTest::newRow("lone CR becomes CR LF") << "one\rtwo\n"
                                           << "one\r\ntwo\r\n"
                                           << QByteArray("one\r\ntwo\r\n");
    // Invisible characters have no Windows-1252 byte either: each is one "?", in
    // its place, and what follows keeps its own place and byte.
    QTest::newRow("zero-width space")
        << QString::fromUtf16(u"a\u200Bb") << "a?b" << QByteArray("a?b");
    QTest::newRow("zero-width joiner in an emoji")
        << QString::fromUtf16(u"\U0001F468\u200D\U0001F4BB!") << "\?\?\?!" << QByteArray("\?\?\?!");
    QTest::newRow("variation selector")
        << QString::fromUtf16(u"\u2764\uFE0F ok") << "?? ok" << QByteArray("?? ok");
    QTest::newRow("byte order mark first")
        << QChar(0xFEFF) + QStringLiteral("start") << "?start" << QByteArray("?start");
    QTest::newRow("invisible before a genuine SUB and a foreign character")
        << QString::fromUtf16(u"\u200B\u001A\u4E2D\u00E9") << QString::fromUtf16(u"?\u001A?\u00E9")
        << QByteArray("?\x1a?\xe9");
    QTest::newRow("lone surrogate")
        << QString(QChar(0xD800)) + QStringLiteral("x") << "?x" << QByteArray("?x");
}

void ModelTest::storableText() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QByteArray, bytes);
    QCOMPARE(::storableText(typed), stored);
    QCOMPARE(cp1252::encode(stored), bytes);
    // What the gate lets through is what a record keeps and gives back.
    FixedText<50> field;
    field = ::storableText(typed);
    QCOMPARE(field.trimmedText(), stored);
}

void ModelTest::everyByteDecodesToOneCharacterAndBack() {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString text = cp1252::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(cp1252::encode(text), all);
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0x94), QChar(0x201D));
}

void ModelTest::lineBreaks() {
    QCOMPARE(toRecordLineBreaks(QStringLiteral("a\nb\r\nc\rd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
    QCOMPARE(toWindowLineBreaks(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
}

QTEST_APPLESS_MAIN(ModelTest)
#include "tst_model.moc"
