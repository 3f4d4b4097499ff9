// SPDX-License-Identifier: GPL-3.0-or-later
#include "classfolder/ClassGrade.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>
#include <array>
#include <cmath>

#include "classresults/GradebookXlsx.h"
#include "csv/Csv.h"
#include "files/Files.h"

namespace {

// Grades a class folder and exports the result as CSV, XLSX and ODS. gradeClassFolder gathers the
// folder's answers, hands them to the grading job through an in-memory buffer, then writes the
// files whose paths are set, in that order, until one fails. The CSV comes from the job and gains
// its absent rows in gradebookWithAbsent; gradebookOds builds its XML from the graded rows and
// packs it with storedZip, which the checksum and byte helpers serve. An error set in the outcome
// stops the later steps.
quint32 crc32(const QByteArray& bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            // Each entry is its index put through eight shifts, with the polynomial mixed in
            // whenever a 1 falls out. For i = 128, seven shifts bring c to 1 and the eighth gives
            // 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Zip's CRC-32 starts from all ones and is inverted at the end; without either step readers
    // would report damaged entries. Empty data gives 0.
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : bytes) c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put16(QByteArray& out, quint16 v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}
// Low half first, so with put16 the bytes come out little-endian on any machine, as zip asks:
// 0x04034b50 becomes 50 4b 03 04.
void put32(QByteArray& out, quint32 v) {
    put16(out, quint16(v & 0xFFFF));
    put16(out, quint16(v >> 16));
}

// Here q counts from 0, while the decisions count from 1. Drop is tested first, so a dropped
// question shows (B) whether B was right or not; otherwise a right B stays B and a wrong one
// becomes XBX. A question past the end of both lists shows as a wrong blank, X-X.
QString cellOf(const GradedStudent& s, int q, const GradingDecisions* decisions) {
    const QChar a = q < s.answers.size() ? s.answers.at(q) : QLatin1Char('-');
    if (decisions && decisions->at(q + 1).rule == QuestionDecision::Drop)
        return QStringLiteral("(%1)").arg(a);
    return s.right.value(q) ? QString(a) : QStringLiteral("X%1X").arg(a);
}

double twoDecimals(double value) { return std::round(value * 100) / 100; }

}  // namespace

// Each entry's header, name and data go to out at once, while its directory record collects in
// central, to be added after the last entry. Entries keep the order given. Sizes and offsets have
// 32-bit fields, name lengths and the entry count 16-bit ones, so callers must stay within those.
QByteArray storedZip(const QList<QPair<QString, QByteArray>>& entries) {
    QByteArray out;
    QByteArray central;
    // A fixed time (1 January 1980): the same class gives the same bytes.
    const quint16 time = 0, date = (0 << 9) | (1 << 5) | 1;
    for (const auto& [name, data] : entries) {
        const QByteArray n = name.toUtf8();
        const quint32 crc = crc32(data);
        // Taken before the header is written, since the directory must point at the header. After
        // a first entry with an 8-byte name and 46 bytes of data, the next offset is 30 + 8 + 46 =
        // 84.
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x0800);  // names in UTF-8
        put16(out, 0);       // stored
        put16(out, time);
        put16(out, date);
        put32(out, crc);
        // Stored data has one size, written twice: as the compressed and as the uncompressed
        // length.
        put32(out, quint32(data.size()));
        put32(out, quint32(data.size()));
        put16(out, quint16(n.size()));
        put16(out, 0);
        out += n;
        out += data;
        // The directory record must agree with the local header above on flags, time, checksum,
        // sizes and name; change both together.
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0x0800);
        put16(central, 0);
        put16(central, time);
        put16(central, date);
        put32(central, crc);
        put32(central, quint32(data.size()));
        put32(central, quint32(data.size()));
        put16(central, quint16(n.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += n;
    }
    // Measured before central is appended, because the end record tells readers where the
    // directory begins.
    const quint32 start = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, start);
    put16(out, 0);
    return out;
}

// The added rows must have as many fields as the heading, which varies with the questions and
// decisions, so the heading is read back from the CSV itself.
QByteArray gradebookWithAbsent(const QByteArray& gradebook, const QList<Student>& absent) {
    if (absent.isEmpty()) return gradebook;
    // The heading's fields tell how many an absent row must have.
    QBuffer buffer;
    buffer.setData(gradebook);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer, gradebookFormat());
    CsvRecord heading;
    reader.next(heading);
    QByteArray out = gradebook;
    if (!out.isEmpty() && !out.endsWith('\n')) out += "\r\n";
    for (const Student& s : absent) {
        // At least 4 fields, because fields[3] is set below even if the heading is shorter. A
        // heading of 7 fields gives a row such as 12,Ann,,absent,,, with 6 commas.
        QList<QByteArray> fields(qMax<qsizetype>(heading.fields.size(), 4));
        fields[0] = csvField(s.id, CsvGuardFormula);
        fields[1] = csvField(s.name, CsvGuardFormula);
        fields[3] = absentMark().toUtf8();
        out += fields.join(',') + "\r\n";
    }
    return out;
}

QByteArray gradebookOds(const QList<GradedStudent>& rows, const QList<Student>& absent, int count,
                        const GradingDecisions* decisions) {
    QByteArray content;
    QXmlStreamWriter x(&content);
    x.writeStartDocument();
    const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    const QString table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    const QString text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    // Declared before the first element, so the prefixes land on the root; otherwise the writer
    // would make up prefixes of its own.
    x.writeNamespace(office, QStringLiteral("office"));
    x.writeNamespace(table, QStringLiteral("table"));
    x.writeNamespace(text, QStringLiteral("text"));
    x.writeStartElement(office, QStringLiteral("document-content"));
    x.writeAttribute(office, QStringLiteral("version"), QStringLiteral("1.2"));
    x.writeStartElement(office, QStringLiteral("body"));
    x.writeStartElement(office, QStringLiteral("spreadsheet"));
    x.writeStartElement(table, QStringLiteral("table"));
    x.writeAttribute(table, QStringLiteral("name"), QStringLiteral("Gradebook"));
    // Typed as a string, so an ID such as 007 keeps its zeros.
    const auto textCell = [&](const QString& value) {
        x.writeStartElement(table, QStringLiteral("table-cell"));
        x.writeAttribute(office, QStringLiteral("value-type"), QStringLiteral("string"));
        x.writeTextElement(text, QStringLiteral("p"), value);
        x.writeEndElement();
    };
    const auto numberCell = [&](double value) {
        x.writeStartElement(table, QStringLiteral("table-cell"));
        x.writeAttribute(office, QStringLiteral("value-type"), QStringLiteral("float"));
        // The attribute is the value a spreadsheet calculates with; the paragraph below is only
        // the text shown.
        x.writeAttribute(office, QStringLiteral("value"), QString::number(value, 'g', 12));
        x.writeTextElement(text, QStringLiteral("p"), QString::number(value, 'g', 12));
        x.writeEndElement();
    };
    const auto emptyCells = [&](int n) {
        if (n <= 0) return;
        // The tag stays open for attributes until the next write, so the repeat count can still be
        // added: one element then stands for n cells.
        x.writeEmptyElement(table, QStringLiteral("table-cell"));
        if (n > 1)
            x.writeAttribute(table, QStringLiteral("number-columns-repeated"), QString::number(n));
    };
    QStringList heading = {QStringLiteral("student_id"), QStringLiteral("name"),
                           QStringLiteral("version"), QStringLiteral("right"),
                           QStringLiteral("percent")};
    // These conditions must match those around the cells of each row below, or the values shift
    // under the wrong headings.
    if (decisions) {
        heading << QStringLiteral("points") << QStringLiteral("points_percent");
        if (decisions->passMark) heading << QStringLiteral("passed");
    }
    for (int q = 1; q <= count; ++q) heading << QStringLiteral("Q%1").arg(q);
    x.writeStartElement(table, QStringLiteral("table-row"));
    for (const QString& h : heading) textCell(h);
    x.writeEndElement();
    for (const GradedStudent& s : rows) {
        x.writeStartElement(table, QStringLiteral("table-row"));
        textCell(s.id);
        textCell(s.name);
        if (s.version > 0)
            numberCell(s.version);
        else
            emptyCells(1);
        numberCell(s.rightCount);
        numberCell(s.percent);
        if (decisions) {
            numberCell(twoDecimals(s.points));
            numberCell(twoDecimals(s.pointsPercent));
            if (decisions->passMark)
                textCell(s.passed ? QStringLiteral("yes") : QStringLiteral("no"));
        }
        for (int q = 0; q < count; ++q) textCell(cellOf(s, q, decisions));
        x.writeEndElement();
    }
    for (const Student& s : absent) {
        x.writeStartElement(table, QStringLiteral("table-row"));
        textCell(s.id);
        textCell(s.name);
        emptyCells(1);
        textCell(absentMark());
        // Four columns are filled already: ID, name, empty version and mark. With 2 questions and
        // no decisions the heading has 7 columns, so 3 are left.
        emptyCells(int(heading.size()) - 4);
        x.writeEndElement();
    }
    x.writeEndElement();  // table
    x.writeEndElement();  // spreadsheet
    x.writeEndElement();  // body
    x.writeEndElement();  // document-content
    x.writeEndDocument();
    // The paths listed here must match the entry names given to storedZip.
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" "
        "manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";
    return storedZip(
        {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
         {QStringLiteral("content.xml"), content},
         {QStringLiteral("META-INF/manifest.xml"), manifest}});
}

ClassGradeOutcome gradeClassFolder(const ClassFolder& folder, const TestProgram& test, int count,
                                   const ClassGradeSettings& settings) {
    ClassGradeOutcome out;
    out.answers = folder.answers(&out.error);
    if (!out.error.isEmpty()) return out;
    const ClassAnswers& answers = out.answers;
    // Set before grading, so the notes reach the caller even when the job fails.
    out.notes = answers.mootChoices;
    // QBuffer needs an array it may change, and answers is const; the copy leaves the outcome's
    // own CSV as it was.
    QByteArray csv = answers.csv;
    QBuffer buffer(&csv);
    buffer.open(QIODevice::ReadOnly);
    GradeClassSettings& s = out.settings;
    s.test = &test;
    s.count = count;
    s.testPath = folder.testPath();
    s.answers = &buffer;
    s.answersPath = QStringLiteral("answers");
    s.answersName = QDir(folder.path()).filePath(QStringLiteral("batches"));
    // Only an existing decisions file is passed on; without one the path keeps its default.
    if (QFileInfo(folder.gradingPath()).isFile()) s.decisionsPath = folder.gradingPath();
    s.rosterPath = folder.rosterPath();
    s.chosenSheets = answers.chosenSheets;
    s.keepRows = true;  // for the spreadsheets and the result sheets
    s.analyse = settings.analyse;
    // The caller's keepRows arrives here, since the job's own keepRows is on whatever the caller
    // asked.
    s.versionsForSheets = settings.keepRows;
    out.graded = runGradeClass(s);
    if (!out.graded) {
        out.error = out.graded.error;
        return out;
    }
    const QList<Student>& absent = out.graded.reconciliation.absent;
    const GradingDecisions* decisions = out.graded.decisionsUsed(s);
    // Does nothing once an error is set, so the first failure is the one reported. Files finished
    // before it stay on disk and in written.
    const auto write = [&](const QString& path, const QByteArray& bytes) {
        if (path.isEmpty() || !out.error.isEmpty()) return;
        const FileResult w = writeFileAtomically(path, bytes);
        if (!w)
            out.error = QStringLiteral("%1: cannot write: %2").arg(path, w.error);
        else
            out.written << path;
    };
    write(settings.gradebookPath, gradebookWithAbsent(out.graded.gradebook, absent));
    // GradebookXlsx saves itself, so this block repeats the checks and the bookkeeping of write.
    if (!settings.xlsxPath.isEmpty() && out.error.isEmpty()) {
        GradebookXlsx xlsx(count, decisions);
        for (const GradedStudent& row : out.graded.rows) xlsx.add(row);
        for (const Student& st : absent) xlsx.addAbsent(st.id, st.name, absentMark());
        const FileResult w = xlsx.save(settings.xlsxPath);
        if (!w)
            out.error = QStringLiteral("%1: cannot write: %2").arg(settings.xlsxPath, w.error);
        else
            out.written << settings.xlsxPath;
    }
    write(settings.odsPath, gradebookOds(out.graded.rows, absent, count, decisions));
    return out;
}
