// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the code-page check of test files: any bytes, read in
// any page, must be judged without a crash or undefined behaviour, and its
// answers must hold together.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "formats/CodePageDetection.h"
#include "model/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bool high = false;
    for (size_t i = 0; i < size; ++i) high |= data[i] >= 0x80;
    for (const int page : codepage::known()) {
        const double score = codePagePlausibility(page, bytes);
        FUZZ_CHECK(std::isfinite(score));
        if (!high) FUZZ_CHECK(score == 0);
        // Every byte is one character in every page.
        FUZZ_CHECK(codepage::decode(page, bytes.data(), bytes.size()).size() == bytes.size());
        const auto better = betterCodePage(bytes, page);
        if (!better) continue;
        // Only another page that reads other text, and reads it better, is named.
        FUZZ_CHECK(high);
        FUZZ_CHECK(*better != page && codepage::isKnown(*better));
        FUZZ_CHECK(codepage::decode(*better, bytes.data(), bytes.size()) !=
                   codepage::decode(page, bytes.data(), bytes.size()));
        FUZZ_CHECK(codePagePlausibility(*better, bytes) > score);
    }
    return 0;
}
