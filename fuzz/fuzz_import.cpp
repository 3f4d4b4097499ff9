// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer targets for what reads files from learning platforms and
// spreadsheets: one import format, or the HTML-to-text step, per build of this
// file (FUZZ_READER names it). Any bytes must import, or be refused, without a
// crash, a leak, undefined behaviour or a hang; what is imported must be a test
// that the program can show and grade.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzCheck.h"
#include "formats/Conversion.h"
#include "formats/HtmlText.h"
#include "formats/ImportedTest.h"

namespace {

enum class Reader { Gift, MoodleXml, Aiken, Csv, Html };

[[maybe_unused]] void checkImport(const QByteArray& bytes, ImportFormat format) {
    const ImportedTest test = importTest(bytes, format);
    FUZZ_CHECK(test.writable() == (test.count > 0));
    FUZZ_CHECK(test.count <= MaxQuestions);
    for (int n = 1; n <= test.count; ++n) {
        const QuestionRecord& r = test.data.TestQuestions(n);
        const QString type = r.type.trimmedText();
        const QString answer = r.answer.trimmedText();
        FUZZ_CHECK(type == QLatin1String("M") || type == QLatin1String("T"));
        // A question that shows no text is skipped, never imported.
        FUZZ_CHECK(!blankText(r.question.trimmedText()));
        FUZZ_CHECK(answer.size() == 1 && answer.at(0) >= QLatin1Char('A') &&
                   answer.at(0) <= QLatin1Char('D'));
        // The right option has text.
        const QString options[] = {r.opt1.trimmedText(), r.opt2.trimmedText(),
                                   r.opt3.trimmedText(), r.opt4.trimmedText()};
        FUZZ_CHECK(!options[answer.at(0).unicode() - u'A'].trimmed().isEmpty());
    }
    // A range picks out the same questions.
    if (test.count >= 2) {
        const ImportedTest second = importTest(bytes, format, QuestionRange{2, 2});
        FUZZ_CHECK(second.count == 1);
        FUZZ_CHECK(second.data.TestQuestions(1).question.trimmedText() ==
                   test.data.TestQuestions(2).question.trimmedText());
    }
}

[[maybe_unused]] void checkHtml(const QByteArray& bytes) {
    const PlainText plain = htmlToText(QString::fromUtf8(bytes));
    // Lines end CR LF, no line ends in a blank, at most one empty line stands
    // between two others, and nothing blank leads or trails.
    const QStringList lines = plain.text.split(QStringLiteral("\r\n"));
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString& line = lines.at(k);
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
        FUZZ_CHECK(line.isEmpty() || !line.back().isSpace());
        if (k > 0) FUZZ_CHECK(!(line.isEmpty() && lines.at(k - 1).isEmpty()));
    }
    FUZZ_CHECK(plain.text.isEmpty() || !plain.text.front().isSpace());
    FUZZ_CHECK(plain.text.isEmpty() || !lines.last().isEmpty());
    for (const QString& part : plain.lost) FUZZ_CHECK(!part.isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    constexpr Reader reader = Reader::FUZZ_READER;
    if constexpr (reader == Reader::Gift) checkImport(bytes, ImportFormat::Gift);
    if constexpr (reader == Reader::MoodleXml) checkImport(bytes, ImportFormat::MoodleXml);
    if constexpr (reader == Reader::Aiken) checkImport(bytes, ImportFormat::Aiken);
    if constexpr (reader == Reader::Csv) checkImport(bytes, ImportFormat::Csv);
    if constexpr (reader == Reader::Html) checkHtml(bytes);
    return 0;
}
