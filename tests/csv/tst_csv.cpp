// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV layer: rows read from a device whatever its line ends and its pieces,
// a bad row named alone, and fields written so that they read back.
#include <QBuffer>
#include <QtTest>
#include <cstring>

#include "csv/Csv.h"

namespace {

// Hands out the bytes `chunk` at a time, as a pipe does, so that a CR LF pair or
// a quoted line break falls across the reader's refills.
class ChunkedDevice : public QIODevice {
  public:
    ChunkedDevice(const QByteArray& bytes, qint64 chunk) : bytes_(bytes), chunk_(chunk) {}

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = qMin(qMin(maxSize, chunk_), qint64(bytes_.size()) - pos_);
        if (n <= 0) return 0;
        std::memcpy(data, bytes_.constData() + pos_, size_t(n));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray bytes_;
    qint64 chunk_;
    qint64 pos_ = 0;
};

// "LINE: field|field", and " [error]" for a row that could not be read.
QStringList describe(QIODevice& device, const CsvFormat& format) {
    QStringList rows;
    CsvReader reader(device, format);
    CsvRecord row;
    while (reader.next(row)) {
        QString text = QStringLiteral("%1: %2").arg(row.line).arg(row.texts().join(u'|'));
        if (!row.error.isEmpty()) text += QStringLiteral(" [%1]").arg(row.error);
        rows << text;
    }
    return rows;
}

// The same, read with nextView: a plain row as views, any other whole.
QStringList describeViews(QIODevice& device, const CsvFormat& format) {
    QStringList rows;
    CsvReader reader(device, format);
    CsvRecord row;
    QVarLengthArray<QByteArrayView, 8> views;
    qint64 line = 0;
    while (reader.nextView(views, &line, row)) {
        if (!views.isEmpty()) {
            row = CsvRecord{};
            row.line = line;
            for (const QByteArrayView v : views) row.fields << v.toByteArray();
        }
        QString text = QStringLiteral("%1: %2").arg(row.line).arg(row.texts().join(u'|'));
        if (!row.error.isEmpty()) text += QStringLiteral(" [%1]").arg(row.error);
        rows << text;
    }
    return rows;
}

// The answers file's rule: only the name (column 1) may hold a line break, and a
// row of four fields.
CsvFormat namesOnly() {
    CsvFormat format;
    format.multilineColumns = {1};
    format.fields = 4;
    format.maxLines = 8;
    return format;
}

}  // namespace

Q_DECLARE_METATYPE(CsvFormat)

class CsvTest : public QObject {
    Q_OBJECT
  private slots:
    void reading_data();
    void reading();
    void separator_data();
    void separator();
    void writing_data();
    void writing();
};

void CsvTest::reading_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<CsvFormat>("format");
    QTest::addColumn<QStringList>("rows");
    const CsvFormat plain;
    CsvFormat semicolon;
    semicolon.separator = ';';
    CsvFormat everywhere;
    everywhere.multilineEverywhere = true;

    QTest::newRow("LF") << QByteArray("a,b\nc,d\n") << plain << QStringList{"1: a|b", "2: c|d"};
    QTest::newRow("CR LF, no end on the last line")
        << QByteArray("a,b\r\nc,d") << plain << QStringList{"1: a|b", "2: c|d"};
    QTest::newRow("CR only, as old Macs wrote")
        << QByteArray("a,b\rc,d\r\re\r") << plain << QStringList{"1: a|b", "2: c|d", "4: e"};
    QTest::newRow("the three mixed") << QByteArray("a\r\nb\rc\nd") << plain
                                     << QStringList{"1: a", "2: b", "3: c", "4: d"};
    QTest::newRow("a BOM, empty lines") << QByteArray("\xEF\xBB\xBF\n\nx,y\n\n") << plain
                                        << QStringList{"3: x|y"};
    QTest::newRow("quotes") << QByteArray("\"a, b\",\"say \"\"hi\"\"\",\"\"\n") << plain
                            << QStringList{"1: a, b|say \"hi\"|"};
    QTest::newRow("semicolons") << QByteArray("a,b;c\n") << semicolon << QStringList{"1: a,b|c"};

    // A stray quote costs its own row, never the rows after it.
    QTest::newRow("stray quote where no line break may be")
        << QByteArray("1,\"a,0,A\n2,b,0,B\n") << plain
        << QStringList{"1: 1|a,0,A\n [a quoted field is not closed on its line]", "2: 2|b|0|B"};
    QTest::newRow("stray quote in a name, never closed")
        << QByteArray("1,\"Ann,0,A\n2,Bo,0,B\n3,Cy,0,C\n") << namesOnly()
        << QStringList{"1: 1|Ann,0,A\n [a quoted field is never closed]", "2: 2|Bo|0|B",
                       "3: 3|Cy|0|C"};
    QTest::newRow("stray quote in a name, closed by a later row's quote")
        << QByteArray("1,\"Ann,0,A\n2,Bo,0,B\n3,\"Cy\",0,C\n") << namesOnly()
        << QStringList{"1: 1|Ann,0,A\n [a quoted field is not closed on its line]",
                       "2: 2|Bo|0|B", "3: 3|Cy|0|C"};
    QTest::newRow("stray quote making a row of the wrong size")
        << QByteArray("1,\"Ann,0,A\n2\",0\n3,Cy,0,C\n") << namesOnly()
        << QStringList{"1: 1|Ann,0,A\n [a quoted field is not closed on its line]", "2: 2\"|0",
                       "3: 3|Cy|0|C"};
    QTest::newRow("a name on two lines is one row")
        << QByteArray("1,\"Ann\r\nLee\",0,A\r\n2,Bo,0,B\r\n") << namesOnly()
        << QStringList{"1: 1|Ann\r\nLee|0|A", "3: 2|Bo|0|B"};
    QTest::newRow("a name on two CR-only lines is one row")
        << QByteArray("1,\"Ann\rLee\",0,A\r2,Bo,0,B\r") << namesOnly()
        << QStringList{"1: 1|Ann\rLee|0|A", "3: 2|Bo|0|B"};
    QByteArray longName = "1,\"a";
    for (int i = 0; i < 8; ++i) longName += "\nb";
    QTest::newRow("more lines than a row may have")
        << longName + "\",0,A\n" << namesOnly()
        << QStringList{"1: 1|a\n [a quoted field is not closed on its line]", "2: b", "3: b",
                       "4: b", "5: b", "6: b", "7: b", "8: b", "9: b\"|0|A"};
    QTest::newRow("line breaks anywhere when the format takes them")
        << QByteArray("\"x\ny\",\"1\n2\"\nz\n") << everywhere
        << QStringList{"1: x\ny|1\n2", "4: z"};

    // An overlong line is named, and the lines after it are read.
    const QByteArray overlong(70000, 'x');
    QTest::newRow("overlong line") << "a\n" + overlong + "\nb\n" << plain
                                   << QStringList{"1: a", "2:  [the row is longer than 65536 bytes]",
                                                  "3: b"};
    QTest::newRow("overlong line, CR only") << "a\r" + overlong + "\rb\r" << plain
                                            << QStringList{"1: a",
                                                           "2:  [the row is longer than 65536 bytes]",
                                                           "3: b"};
    QTest::newRow("overlong line inside a quoted name")
        << "1,\"a\n" + overlong + "\n2,b,0,B\n" << namesOnly()
        << QStringList{"1: 1|a\n [a quoted field is not closed on its line]",
                       "2:  [the row is longer than 65536 bytes]", "3: 2|b|0|B"};
    QTest::newRow("a line of exactly the most bytes")
        << QByteArray(CsvReader::kMaxRow, 'y') + "\nz\n" << plain
        << QStringList{"1: " + QString(CsvReader::kMaxRow, u'y'), "2: z"};
}

void CsvTest::reading() {
    QFETCH(QByteArray, bytes);
    QFETCH(CsvFormat, format);
    QFETCH(QStringList, rows);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(describe(buffer, format), rows);
    // The same rows whatever pieces the device hands out.
    for (const qint64 chunk : {1, 2, 3, 7, 4096}) {
        ChunkedDevice pieces(bytes, chunk);
        pieces.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QCOMPARE(describe(pieces, format), rows);
        ChunkedDevice again(bytes, chunk);
        again.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QCOMPARE(describeViews(again, format), rows);
    }
}

void CsvTest::separator_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("fields");
    QTest::addColumn<QString>("separator");
    QTest::newRow("roster with semicolons") << QByteArray("Name;Student ID\nAnn;1\n") << 2 << ";";
    QTest::newRow("roster with commas") << QByteArray("Ann,1\n") << 2 << ",";
    QTest::newRow("roster of three columns") << QByteArray("Name;ID;Form\n") << 2 << ";";
    QTest::newRow("a quoted name with a comma")
        << QByteArray("\"Lee, Ann\";1001\n") << 2 << ";";
    QTest::newRow("a tie decided by the next row")
        << QByteArray("Lee, Ann;1001\nBo;1002\n") << 2 << ";";
    QTest::newRow("a tie all the way: comma") << QByteArray("a;b,c\n") << 2 << ",";
    QTest::newRow("CR-only line ends") << QByteArray("a;b\rc;d\r") << 2 << ";";
    QTest::newRow("nothing") << QByteArray() << 2 << ",";
}

void CsvTest::separator() {
    QFETCH(QByteArray, head);
    QFETCH(int, fields);
    QFETCH(QString, separator);
    QCOMPARE(QString(QLatin1Char(csvSeparator(head, fields))), separator);
}

void CsvTest::writing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("field");
    const int guard = CsvGuardFormula;
    const int both = CsvGuardFormula | CsvQuoteEdgeBlanks;
    QTest::newRow("plain") << "Ann" << both << QByteArray("Ann");
    QTest::newRow("comma") << "Lee, Ann" << 0 << QByteArray("\"Lee, Ann\"");
    QTest::newRow("blanks at the ends, kept") << " Bo " << int(CsvQuoteEdgeBlanks) << QByteArray("\" Bo \"");
    QTest::newRow("blanks at the ends, bare") << " Bo " << guard << QByteArray(" Bo ");
    QTest::newRow("formula") << "=1+2" << guard << QByteArray("'=1+2");
    QTest::newRow("formula unguarded") << "=1+2" << 0 << QByteArray("=1+2");
    QTest::newRow("at with a comma") << "@SUM(A1,B1)" << both << QByteArray("\"'@SUM(A1,B1)\"");
    QTest::newRow("tab, then guarded") << "\tx" << both << QByteArray("'\tx");
    QTest::newRow("minus") << "-5" << both << QByteArray("'-5");
    QTest::newRow("a guard written by hand") << "'=x" << guard << QByteArray("''=x");
    QTest::newRow("two by hand") << "''-1" << guard << QByteArray("'''-1");
    QTest::newRow("an apostrophe before a letter") << "'Bo" << guard << QByteArray("'Bo");
    QTest::newRow("line break") << "a\rb" << 0 << QByteArray("\"a\rb\"");
}

void CsvTest::writing() {
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(QByteArray, field);
    QCOMPARE(csvField(text, flags), field);
    // What is written reads back as it was.
    const QList<CsvRecord> rows = csvRecords(field + ",end\n", [] {
        CsvFormat format;
        format.multilineEverywhere = true;
        return format;
    }());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().texts().size(), 2);
    const QString back = rows.first().texts().first();
    QCOMPARE((flags & CsvGuardFormula) ? csvUnguard(back) : back, text);
}

QTEST_MAIN(CsvTest)
#include "tst_csv.moc"
