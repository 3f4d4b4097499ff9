// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/Scanner.h"

#include <optional>

#include "paper/MarkReader.h"
#include "paper/SheetLocator.h"
#include "versions/Versions.h"

using namespace scan;

QStringList ReadSheet::undecidedNumbers() const {
    QStringList numbers;
    for (int q = 0; q < answers.size(); ++q) {
        if (answers.at(q) == QLatin1Char('*')) numbers << QString::number(q + 1);
    }
    return numbers;
}

SheetReader::SheetReader(const TestProgram& data, int count, const QString& fingerprint)
    : data_(data), count_(count), fingerprint_(fingerprint) {}

// Refuses a code that is not of a sheet of this test: the reason, or empty.
QString SheetReader::otherSheet(const SheetCode& code) const {
    if (code.fingerprint != fingerprint_)
        return QStringLiteral("a sheet of another test (test %1, not %2)")
            .arg(code.fingerprint, fingerprint_);
    if (code.page != 1)
        return QStringLiteral("page %1 of a sheet; this test's sheets have one page")
            .arg(code.page);
    return {};
}

ReadSheet SheetReader::read(const QImage& page, const std::function<bool()>& stop) const {
    ReadSheet sheet;
    const auto stopped = [&] {
        if (!stop || !stop()) return false;
        sheet.status = ReadSheet::Stopped;
        sheet.problem = QStringLiteral("stopped partway through the page");
        return true;
    };
    const QImage grayPage = page.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat gray = grayMat(grayPage);
    if (stopped()) return sheet;
    QString busy;
    const std::optional<Code> found = findCode(gray, stop, &sheet.sheets, &busy);
    if (stopped()) return sheet;
    if (!found) {
        sheet.problem = !busy.isEmpty()
                            ? busy
                            : QStringLiteral("no answer sheet found (no sheet code could be read)");
        return sheet;
    }
    sheet.code = found->code;
    sheet.problem = otherSheet(sheet.code);
    if (!sheet.problem.isEmpty()) {
        sheet.status = ReadSheet::OtherTest;
        return sheet;
    }

    sheet.version = sheet.code.version == 0
                        ? Version::original(count_)
                        : Version::scrambled(data_, count_, sheet.code.seed, sheet.code.version);
    const bool idGrid = sheet.code.studentId.isEmpty();
    const std::optional<Frame> frame = locateFrame(
        gray, *found, printedBubbles(data_, sheet.version, count_, idGrid), &sheet.problem);
    if (stopped()) return sheet;
    if (!frame) {
        sheet.status = ReadSheet::NoFrame;
        return sheet;
    }

    // The frame straightened, but only where bubbles are read: a column of
    // answers at a time, and the ID's grid. The whole frame at this resolution
    // was the largest part of a sheet's reading, and most of it is blank paper.
    const cv::Mat canon = straighten(gray, *frame, bubbleAreas(count_, idGrid));
    if (stopped()) return sheet;
    readAnswers(canon, data_, count_, &sheet);
    if (idGrid) {
        readStudentId(canon, &sheet);
    } else {
        sheet.studentId = sheet.code.studentId;
    }
    sheet.straightened = reviewPicture(gray, *frame, kReviewScale);
    sheet.status = ReadSheet::Read;
    return sheet;
}
