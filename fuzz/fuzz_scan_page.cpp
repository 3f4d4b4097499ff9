// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet reader on any page image: an image file's bytes are decoded as
// scan does, then the sheet is looked for and read. It must never crash, and a
// sheet it reads has exactly one answer a question.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QTemporaryFile>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzCheck.h"
#include "model/TestProgram.h"
#include "paper/PageSource.h"
#include "paper/Scanner.h"

namespace {

constexpr int kCount = 6;

const TestProgram& quiz() {
    static const std::unique_ptr<TestProgram> data = [] {
        auto made = std::make_unique<TestProgram>();
        made->ClearTestQuestions();
        for (int i = 1; i <= kCount; ++i) {
            if (i % 2 == 0) {
                made->TestQuestions(i).set(QStringLiteral("T%1").arg(i), {"True", "False"}, "A",
                                           "T");
            } else {
                made->TestQuestions(i).set(QStringLiteral("Q%1").arg(i), {"a", "b", "c", "d"}, "B",
                                           "M");
            }
        }
        return made;
    }();
    return *data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A PDF is listed as the scan lists it (Poppler, and the guard that finds
    // an image too large to draw in the file's bytes): each of its pages, or
    // the one line that says why it gives none.
    if (bytes.startsWith("%PDF")) {
        static QTemporaryFile pdf(QStringLiteral("fuzz_scan_XXXXXX.pdf"));
        if (!pdf.isOpen() && !pdf.open()) return 0;
        if (!pdf.resize(0) || !pdf.seek(0) || pdf.write(bytes) != bytes.size() || !pdf.flush())
            return 0;
        const ScanPagesResult listed = listScanPages({pdf.fileName()});
        FUZZ_CHECK(listed);
        FUZZ_CHECK(!listed.pages.isEmpty());
        for (const ScanPage& page : listed.pages) {
            FUZZ_CHECK(page.file == pdf.fileName());
            FUZZ_CHECK(page.problem.isEmpty() ? page.page >= 1 : listed.pages.size() == 1);
        }
        return 0;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Pages are searched whole: a few megapixels keep each input within the
    // fuzzer's time; larger pages are the page source's to bound.
    const QSize claimed = reader.size();
    if (!claimed.isValid() || qint64(claimed.width()) * claimed.height() > 2'000'000) return 0;
    reader.setAllocationLimit(64);
    const QImage page = reader.read();
    if (page.isNull()) return 0;
    static const SheetReader sheets(quiz(), kCount, QStringLiteral("0badcafe"));
    const ReadSheet read = sheets.read(page);
    if (read.status == ReadSheet::Read) FUZZ_CHECK(read.printed.size() == kCount);
    return 0;
}
