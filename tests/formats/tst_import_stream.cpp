// SPDX-License-Identifier: GPL-3.0-or-later
// Importing as the input streams: the same tests, notes and errors as the
// import of the whole file, pictures dropped without moving a line, and a bank
// written as tests of 100 that equal the imports of each range alone.
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "formats/Conversion.h"
#include "formats/ImportStream.h"
#include "support/FileBytes.h"
#include "support/ProgramRun.h"
#include "testfile/TestFile.h"

Q_DECLARE_METATYPE(ImportFormat)

namespace {

// Every record, count, note and error of an import, as one text to compare.
QString describe(const ImportedTest& t) {
    QStringList lines;
    lines << QStringLiteral("count %1, error \"%2\" at %3").arg(t.count).arg(t.error).arg(t.errorLine);
    for (int i = 1; i <= t.count; ++i) {
        const QuestionRecord& r = t.data.TestQuestions(i);
        lines << QStringList{r.question.text(), r.opt1.text(), r.opt2.text(),
                             r.opt3.text(), r.opt4.text(), r.answer.text(),
                             r.type.text()}
                     .join(u'|');
    }
    for (const ImportNote& n : t.skipped) lines << QStringLiteral("skip %1: %2").arg(n.line).arg(n.message);
    for (const ImportNote& n : t.warnings) lines << QStringLiteral("warn %1: %2").arg(n.line).arg(n.message);
    return lines.join(u'\n');
}

ImportedTest streamed(const QByteArray& bytes, ImportFormat format, const QuestionRange& range) {
    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    return importTestStream(in, format, range);
}

QByteArray moodleQuestion(int k, const QByteArray& extra = {}) {
    return "<question type=\"multichoice\"><name><text>Q" + QByteArray::number(k) +
           "</text></name>\n<questiontext format=\"html\"><text>Question " +
           QByteArray::number(k) + "</text>" + extra +
           "</questiontext>\n<answer fraction=\"100\"><text>yes</text></answer>\n"
           "<answer fraction=\"0\"><text>no</text></answer></question>\n";
}

// A Moodle XML bank of n questions, every tenth one blank and every seventh
// an essay, so that counting over those that can be imported is tried too.
QByteArray moodleBank(int n) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<quiz>\n";
    for (int k = 1; k <= n; ++k) {
        if (k % 7 == 0) xml += "<question type=\"essay\"><name><text>E</text></name></question>\n";
        xml += k % 10 == 0 ? QByteArray("<question type=\"multichoice\"><questiontext><text>"
                                        "<p> </p></text></questiontext><answer fraction=\"100\">"
                                        "<text>a</text></answer><answer><text>b</text></answer>"
                                        "</question>\n")
                           : moodleQuestion(k);
    }
    return xml + "</quiz>\n";
}

}  // namespace

class ImportStreamTest : public QObject {
    Q_OBJECT
  private slots:
    void sameAsWholeFile_data();
    void sameAsWholeFile();
    void splitEqualsEachRange();
};

void ImportStreamTest::sameAsWholeFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ImportFormat>("format");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    const QByteArray moodle = readAll(QStringLiteral(FORMATS_FIXTURES "/moodle-bank.xml"));
    const QByteArray aiken = readAll(QStringLiteral(FORMATS_FIXTURES "/aiken-bank.txt"));
    for (const auto& [name, first, last] : {std::tuple{"all", 0, 0}, std::tuple{"2-3", 2, 3},
                                            std::tuple{"past the end", 50, 60}}) {
        QTest::addRow("moodle fixture, %s", name) << moodle << ImportFormat::MoodleXml << first << last;
        QTest::addRow("aiken fixture, %s", name) << aiken << ImportFormat::Aiken << first << last;
    }
    const QByteArray bank = moodleBank(230);
    QTest::newRow("230 questions, all: too many") << bank << ImportFormat::MoodleXml << 0 << 0;
    QTest::newRow("230 questions, 101-200") << bank << ImportFormat::MoodleXml << 101 << 200;
    QTest::newRow("230 questions, 190-230") << bank << ImportFormat::MoodleXml << 190 << 230;
    // A picture is dropped as it passes: the line of each later question, and
    // of an error after it, stays that of the file.
    const QByteArray picture = "<file name=\"a.png\" encoding=\"base64\">QUJD\nREVG\nR0hJ</file>";
    QTest::newRow("pictures over lines, then a fault")
        << "<quiz>\n" + moodleQuestion(1, picture) + moodleQuestion(2, picture) +
               "<question type=\"multichoice\"><bad></question></quiz>\n"
        << ImportFormat::MoodleXml << 0 << 0;
    // "<file" in a CDATA section or a comment is text, not a picture.
    QTest::newRow("<file> written inside CDATA and a comment")
        << "<quiz><!-- <file> -->\n" +
               moodleQuestion(1, "<text><![CDATA[see <file>x</file> here]]></text>") +
               moodleQuestion(2) + "</quiz>"
        << ImportFormat::MoodleXml << 0 << 0;
    QTest::newRow("not UTF-8 on line 3")
        << QByteArray("<quiz>\n" + moodleQuestion(1).replace("Question", "Qu\xE9stion") + "</quiz>")
        << ImportFormat::MoodleXml << 0 << 0;
    QTest::newRow("not a quiz") << QByteArray("<html></html>") << ImportFormat::MoodleXml << 0 << 0;
    QTest::newRow("gift") << QByteArray("::a::First{=yes ~no}\n\n::b::{=x ~y}\n\nThird{T}\n")
                          << ImportFormat::Gift << 0 << 0;
    QTest::newRow("csv with a heading")
        << QByteArray("question,a,b,c,d,answer,type\nOne,x,y,,,A,M\n\"Two\nlines\",,,,,B,T\n")
        << ImportFormat::Csv << 2 << 2;
}

void ImportStreamTest::sameAsWholeFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(ImportFormat, format);
    QFETCH(int, first);
    QFETCH(int, last);
    const QuestionRange range{first, last};
    const QString whole = describe(importTest(bytes, format, range));
    QCOMPARE(describe(streamed(bytes, format, range)), whole);
}

// --split of a bank of 1,050 questions that can be imported (and some that
// cannot) writes 11 tests, each byte for byte what --questions of its range
// writes alone.
void ImportStreamTest::splitEqualsEachRange() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 1,050 that show a text: every tenth of the numbers is blank.
    const QByteArray bank = moodleBank(1166);
    {
        QFile file(dir.filePath(QStringLiteral("bank.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bank);
    }
    const ImportedTest all = importTest(bank, ImportFormat::MoodleXml);
    QVERIFY2(all.error.contains(QStringLiteral("1050 questions")), qPrintable(all.error));

    const ProgramRun split = runTsttool(
        dir.path(), {"import", "--moodle-xml", "bank.xml", "--split", "-o", "part.tst"});
    QCOMPARE(split.status, 3);  // the essays and the blank ones were skipped
    QVERIFY2(split.out.contains(QStringLiteral("part-11.tst: 50 questions imported")),
             qPrintable(split.out));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("part-12.tst"))));
    for (int k = 1; k <= 11; ++k) {
        const QString range = QStringLiteral("%1-%2").arg(100 * k - 99).arg(100 * k);
        const ProgramRun alone = runTsttool(
            dir.path(), {"import", "--moodle-xml", "bank.xml", "--questions", range, "-o", "alone.tst"});
        QVERIFY2(alone.status == 3, qPrintable(alone.err));
        const QString part = dir.filePath(QStringLiteral("part-%1.tst").arg(k));
        QVERIFY2(readAll(part) == readAll(dir.filePath(QStringLiteral("alone.tst"))),
                 qPrintable(range));
        QCOMPARE(readAll(QString(part).replace(QStringLiteral(".tst"), QStringLiteral(".lyt"))),
                 readAll(dir.filePath(QStringLiteral("alone.lyt"))));
    }
}

QTEST_MAIN(ImportStreamTest)
#include "tst_import_stream.moc"
