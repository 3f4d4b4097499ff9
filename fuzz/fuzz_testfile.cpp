// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the test-file reader: any bytes at all must read without
// a crash, a leak or undefined behaviour, and what lands in the store must be
// exactly what the item rules make of those bytes.

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "classresults/ItemAnalysis.h"
#include "testfile/TestFile.h"

namespace {

const char* fieldBytes(const QuestionRecord& r, int item, int* width) {
    switch (item) {
        case ItemQuestion:
            *width = 250;
            return r.question.data();
        case ItemOpt1:
            *width = 50;
            return r.opt1.data();
        case ItemOpt2:
            *width = 50;
            return r.opt2.data();
        case ItemOpt3:
            *width = 50;
            return r.opt3.data();
        case ItemOpt4:
            *width = 50;
            return r.opt4.data();
        case ItemAnswer:
            *width = 1;
            return r.answer.data();
        case ItemType:
            *width = 1;
            return r.type.data();
    }
    FUZZ_CHECK(false);
    return nullptr;
}

bool isDelimiter(char c) { return c == ',' || c == '\r' || c == '\n'; }

struct Outcome {
    ReadResult result;
    qint16 count = 0;
    int steps = 0;
};

// One read of the bytes, checking every item against the bytes it came from.
Outcome readChecked(QIODevice& device, const QByteArray& bytes, TestProgram& data) {
    Outcome out;
    int expectedItem = ItemQuestion;
    qint64 nextOffset = 0;  // where the next item must begin: no byte skipped, none read twice
    // The end of an item plus the one delimiter after it (CR LF counts as one).
    const auto pastDelimiter = [&](qint64 end) {
        if (end >= bytes.size()) return end;
        const char c = bytes[end];
        if (c == ',' || c == '\n') return end + 1;
        if (c == '\r') return end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2 : end + 1;
        return end;
    };
    const auto observer = [&](int item, const ItemInfo& info) {
        // Items come in file order, seven to a group, each where the last one ended.
        FUZZ_CHECK(item == expectedItem);
        expectedItem = item == ItemType ? ItemQuestion : item + 1;
        FUZZ_CHECK(info.offset == nextOffset && info.offset < bytes.size());
        FUZZ_CHECK(info.quoted == (bytes[info.offset] == '"'));
        const qint64 textStart = info.offset + (info.quoted ? 1 : 0);
        FUZZ_CHECK(info.length >= 0 && textStart + info.length <= bytes.size());
        const char* text = bytes.constData() + textStart;
        if (info.quoted) {
            FUZZ_CHECK(std::memchr(text, '"', static_cast<std::size_t>(info.length)) == nullptr);
            if (info.terminated) {
                FUZZ_CHECK(textStart + info.length < bytes.size());
                FUZZ_CHECK(text[info.length] == '"');
                // Bytes dropped between the closing quote and the delimiter hold none.
                const qint64 after = textStart + info.length + 1;
                FUZZ_CHECK(info.skipped >= 0 && after + info.skipped <= bytes.size());
                for (qint64 i = 0; i < info.skipped; ++i)
                    FUZZ_CHECK(!isDelimiter(bytes[after + i]));
                FUZZ_CHECK(after + info.skipped == bytes.size() ||
                           isDelimiter(bytes[after + info.skipped]));
                nextOffset = pastDelimiter(after + info.skipped);
            } else {
                FUZZ_CHECK(textStart + info.length == bytes.size());
                nextOffset = bytes.size();
            }
        } else {
            FUZZ_CHECK(info.terminated && info.skipped == 0);
            for (qint64 i = 0; i < info.length; ++i) FUZZ_CHECK(!isDelimiter(text[i]));
            FUZZ_CHECK(textStart + info.length == bytes.size() || isDelimiter(text[info.length]));
            nextOffset = pastDelimiter(textStart + info.length);
        }
        // The field holds the item's text cut or padded with blanks to its exact width.
        int width = 0;
        const char* field = fieldBytes(data.TestQuestions(out.count), item, &width);
        const qint64 kept = qMin<qint64>(info.length, width);
        FUZZ_CHECK(std::memcmp(field, text, static_cast<std::size_t>(kept)) == 0);
        for (qint64 i = kept; i < width; ++i) FUZZ_CHECK(field[i] == ' ');
    };
    int lastStep = 0;
    out.result = ReadTestQuestions(
        device, data, out.count,
        [&](int index) {
            FUZZ_CHECK(index == lastStep + 1 && index == out.count);
            lastStep = index;
            ++out.steps;
            // A step comes only after the group's seventh item.
            FUZZ_CHECK(expectedItem == ItemQuestion);
        },
        observer);

    FUZZ_CHECK(out.count >= 0 && out.count <= MaxQuestions);
    switch (out.result.status) {
        case ReadStatus::Ok:
            FUZZ_CHECK(out.result.offset == bytes.size());
            FUZZ_CHECK(out.steps == out.count);
            break;
        case ReadStatus::EndInsideGroup:
            FUZZ_CHECK(out.result.offset == bytes.size());
            FUZZ_CHECK(out.count >= 1 && out.steps == out.count - 1);
            break;
        case ReadStatus::TooManyQuestions:
            FUZZ_CHECK(out.count == MaxQuestions && out.steps == MaxQuestions);
            // It stops where the 101st group would begin.
            FUZZ_CHECK(out.result.offset == nextOffset && out.result.offset < bytes.size());
            break;
        case ReadStatus::CannotOpen:
            FUZZ_CHECK(false);
    }
    // Records the read never reached stay as they were.
    QuestionRecord blank;
    blank.clear();
    for (int i = out.count + 1; i <= MaxQuestions; ++i) FUZZ_CHECK(data.TestQuestions(i) == blank);
    for (int i = 1; i <= out.count; ++i) {
        FUZZ_CHECK(data.TestQuestions(i).question.text().size() == 250);
        FUZZ_CHECK(data.TestQuestions(i).opt4.text().size() == 50);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TestProgram whole;
    whole.ClearTestQuestions();
    const Outcome a = readChecked(buffer, bytes, whole);

    // The same bytes in small pieces must give the same test.
    // A few bytes at a time, so that items, quotes and CR LF pairs fall across
    // the reader's buffer refills.
    ChunkedDevice pieces(bytes, 1 + static_cast<qint64>(size % 13));
    pieces.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    TestProgram chunked;
    chunked.ClearTestQuestions();
    const Outcome b = readChecked(pieces, bytes, chunked);
    FUZZ_CHECK(a.result.status == b.result.status && a.result.offset == b.result.offset);
    FUZZ_CHECK(a.count == b.count && a.steps == b.steps);
    for (int i = 1; i <= MaxQuestions; ++i)
        FUZZ_CHECK(whole.TestQuestions(i) == chunked.TestQuestions(i));

    // Without an observer the reader takes the same path through the bytes.
    QBuffer again;
    again.setData(bytes);
    again.open(QIODevice::ReadOnly);
    TestProgram plain;
    qint16 count = 0;
    const ReadResult c = ReadTestQuestions(again, plain, count);
    FUZZ_CHECK(c.status == a.result.status && c.offset == a.result.offset && count == a.count);

    // The option texts the class's report shows beside the letters: one line
    // each, no longer than the field they come from.
    for (int q = 1; q <= count; ++q) {
        for (int option = 0; option < 4; ++option) {
            const QString text = optionText(plain.TestQuestions(q), option);
            FUZZ_CHECK(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')));
            FUZZ_CHECK(text.size() <= 50);
        }
    }
    return 0;
}
