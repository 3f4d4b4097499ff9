// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the reader of the code printed on each answer sheet:
// whatever bytes a QR code on a scanned page holds (any code, not only ours)
// are read without a crash, a leak or undefined behaviour; a code read back
// holds nothing our sheets never carry; and it writes back to bytes that read
// as the same code.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzCheck.h"
#include "paper/SheetCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<SheetCode> code = SheetCode::decode(bytes);
    if (!code) return 0;
    FUZZ_CHECK(code->fingerprint.size() == 8);
    FUZZ_CHECK(code->version >= 0 && code->page >= 1);
    for (const QString& text : {code->studentId, code->name}) {
        for (const QChar c : text) FUZZ_CHECK(c.category() != QChar::Other_Control);
    }
    const QByteArray written = code->encoded();
    const std::optional<SheetCode> again = SheetCode::decode(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *code);
    // The separators never stand bare inside a value.
    FUZZ_CHECK(written.count(';') == (code->studentId.isEmpty() ? 4 : 6));
    return 0;
}
