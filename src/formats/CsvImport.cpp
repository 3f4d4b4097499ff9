// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/CsvImport.h"

#include "csv/Csv.h"

namespace {

// Turns CSV text into questions. The separator is worked out from the start of the text,
// csvRecords cuts the text into records, and csvImport checks each one in turn: read errors, blank
// rows, the heading, the number of fields, then type, answer and options. A row that fails leaves
// a note with its line and reading goes on. A row that passes goes to the sink at once or, without
// one, into a list that fitQuestions takes at the end.
constexpr int kFields = 7;

}  // namespace

// Hands at most the first kMaxRow characters to the overload that takes bytes and the expected
// number of fields.
QChar csvSeparator(const QString& text) {
    return QLatin1Char(csvSeparator(text.left(CsvReader::kMaxRow).toUtf8(), kFields));
}

namespace {

struct CsvRow {
    int line = 0;
    QStringList fields;
};

// A line break inside a quoted text, however the file wrote it, is CR LF in a
// question record.
QStringList lineBreaksAsCrLf(QStringList fields) {
    for (QString& field : fields) {
        if (!field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r'))) continue;
        // CR LF has to become LF before the lone CRs do; otherwise one CR LF would turn into two
        // line breaks.
        field.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        field.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        field.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
    return fields;
}

// A heading names the columns: its answer and type fields hold words where a
// question has a letter. A first row with a typing slip in only one of them is
// still a question, and is reported.
bool isHeading(const QStringList& fields) {
    // A first cell "question" is enough, whatever the number of columns; value(0) gives an empty
    // string when there are no fields.
    if (fields.value(0).trimmed().compare(QLatin1String("question"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (fields.size() != kFields) return false;
    const QString answer = fields.at(5).trimmed().toUpper();
    const QString type = fields.at(6).trimmed().toUpper();
    // A blank answer or type is no column name, so such a row stays a question and is reported.
    if (answer.isEmpty() || type.isEmpty()) return false;
    const bool answerLetter = answer.size() == 1 && QStringLiteral("ABCD").contains(answer);
    const bool typeLetter = type == QLatin1String("M") || type == QLatin1String("T");
    // "Answer" and "Type" make a heading; "E" and "M" do not, and that row is reported for its
    // answer.
    return !answerLetter && !typeLetter;
}

}  // namespace

ImportedTest csvImport(const QString& text, const QuestionRange& range,
                          const QuestionSink* sink) {
    ImportedTest test;
    QList<IncomingQuestion> incoming;
    bool first = true;
    CsvFormat format;
    format.separator = csvSeparator(text).toLatin1();
    format.multilineEverywhere = true;
    format.fields = kFields;
    for (const CsvRecord& record : csvRecords(text.toUtf8(), format)) {
        const CsvRow row{int(record.line), lineBreaksAsCrLf(record.texts())};
        auto skip = [&](const QString& reason) {
            test.skipped << ImportNote{row.line, QStringLiteral("skipped: ") + reason};
        };
        // Tested before the general error, so that this fault gets its own wording.
        if (record.fault == CsvFault::QuoteNeverClosed) {
            skip(QStringLiteral("a quoted field is not closed before the end of the file"));
            continue;
        }
        if (!record.error.isEmpty()) {
            skip(record.error);
            continue;
        }
        if (record.blank()) continue;
        const bool heading = first && isHeading(row.fields);
        // Cleared only by a row that is neither faulty nor blank, so a heading is still found
        // after empty lines.
        first = false;
        if (heading) continue;
        // Must come before the fields are taken by index, since at() needs all seven to be there.
        if (row.fields.size() != kFields) {
            skip(QStringLiteral("%1 fields; a row has 7: question, options A to D, answer, type")
                     .arg(row.fields.size()));
            continue;
        }

        IncomingQuestion q;
        q.line = row.line;
        q.question = row.fields.at(0).trimmed();
        for (int k = 0; k < 4; ++k) q.options[k] = row.fields.at(1 + k).trimmed();
        // Small letters are accepted, while the notes below quote the field as it was typed.
        q.answer = row.fields.at(5).trimmed().toUpper();
        q.type = row.fields.at(6).trimmed().toUpper();

        if (q.type != QLatin1String("M") && q.type != QLatin1String("T")) {
            skip(QStringLiteral("type \"%1\" is neither M nor T").arg(row.fields.at(6).trimmed()));
            continue;
        }
        const bool trueFalse = q.type == QLatin1String("T");
        const QString letters = trueFalse ? QStringLiteral("AB") : QStringLiteral("ABCD");
        // The length test is needed because contains alone would also accept an empty answer or
        // "AB".
        if (q.answer.size() != 1 || !letters.contains(q.answer)) {
            skip(QStringLiteral("answer \"%1\" is not one of %2")
                     .arg(row.fields.at(5).trimmed(),
                          trueFalse ? QStringLiteral("A, B") : QStringLiteral("A, B, C, D")));
            continue;
        }
        // The check above keeps this within 0 to 3, so it can index the options: C gives 2.
        const int right = q.answer.at(0).unicode() - u'A';
        if (trueFalse) {
            if (!q.options[2].isEmpty() || !q.options[3].isEmpty()) {
                skip(QStringLiteral("a true/false question takes no options C and D"));
                continue;
            }
            // Only when both are blank are the labels filled in; A then stands for True and B for
            // False.
            if (q.options[0].isEmpty() && q.options[1].isEmpty()) {
                q.options[0] = QStringLiteral("True");
                q.options[1] = QStringLiteral("False");
            }
            // One blank of the two would be a button without a label, and may
            // be the right one.
            if (q.options[0].isEmpty() != q.options[1].isEmpty()) {
                skip(QStringLiteral("option %1 of this true/false question is blank; give both "
                                    "options A and B, or neither for True and False")
                         .arg(q.options[0].isEmpty() ? QLatin1Char('A') : QLatin1Char('B')));
                continue;
            }
        } else if (q.options[right].isEmpty()) {
            // Only the right option has to be filled here; other blank options of a multiple
            // choice question go on as they are.
            skip(QStringLiteral("its right answer, option %1, is blank").arg(q.answer));
            continue;
        }
        if (sink) {
            (*sink)(std::move(q));
        } else {
            incoming << q;
        }
    }
    // With a sink the list stays empty, range is not applied here, and test holds only the notes
    // on skipped rows.
    if (!sink) fitQuestions(incoming, test, range);
    return test;
}
