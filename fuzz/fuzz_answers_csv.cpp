// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the answers CSV reader (and the CSV layer under it): any
// bytes read without a crash, a leak or undefined behaviour; the rows do not
// depend on the pieces the device hands out; and every row read writes back to
// bytes that read as the same row.

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "classdata/AnswersCsv.h"

namespace {

bool same(const AnswerRecord& a, const AnswerRecord& b) {
    return a.line == b.line && a.studentId == b.studentId && a.name == b.name &&
           a.versionText == b.versionText && a.version == b.version && a.answers == b.answers &&
           a.error == b.error;
}

QList<AnswerRecord> readAll(QIODevice& device, qint64 lines) {
    QList<AnswerRecord> records;
    AnswersCsvReader reader(device);
    AnswerRecord record;
    qint64 last = 0;
    while (reader.next(record)) {
        // Each row begins on a later line than the one before: no line is read twice
        // as the start of a row, none is beyond the input.
        FUZZ_CHECK(record.line > last && record.line <= lines);
        last = record.line;
        if (record.error.isEmpty()) {
            FUZZ_CHECK(record.answers.size() <= CsvReader::kMaxRow);
            FUZZ_CHECK(record.version >= 0);
        }
        records << record;
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qint64 lines = lineCount(bytes);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QList<AnswerRecord> whole = readAll(buffer, lines);

    ChunkedDevice pieces(bytes, 1 + static_cast<qint64>(size % 13));
    pieces.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const QList<AnswerRecord> chunked = readAll(pieces, lines);
    FUZZ_CHECK(whole.size() == chunked.size());
    for (qsizetype i = 0; i < whole.size(); ++i) FUZZ_CHECK(same(whole.at(i), chunked.at(i)));

    // What the writer makes of a row read reads back as that row.
    for (const AnswerRecord& record : whole) {
        if (!record.error.isEmpty() || !record.answers.isValidUtf8()) continue;
        const AnswerRow row{record.studentId, record.name, record.version,
                            QString::fromUtf8(record.answers)};
        if (!answerLettersFault(row.answers).isEmpty()) continue;
        const QByteArray written = answersCsv({row});
        if (written.size() > CsvReader::kMaxRow) continue;
        const AnswersCsvResult back = readAnswersCsv(written);
        FUZZ_CHECK(back);
        FUZZ_CHECK(back.rows.size() == 1 && back.rows.first() == row);
    }

    // The whole-file reader of the scan's files takes the same bytes.
    const AnswersCsvResult read = readAnswersCsv(bytes);
    if (read) {
        FUZZ_CHECK(read.line == 0);
    } else {
        FUZZ_CHECK(!read.error.isEmpty() && read.line >= 1 && read.line <= lines &&
                   read.rows.isEmpty());
    }
    return 0;
}
