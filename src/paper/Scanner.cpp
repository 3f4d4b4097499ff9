// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/Scanner.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "paper/BentPage.h"
#include "paper/FrameGeometry.h"
#include "paper/MarkReader.h"
#include "paper/SheetLayout.h"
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
    return readAll(page, stop).constFirst();
}

namespace {

// Where the code alone puts a sheet's frame, a little larger: for a sheet
// whose corner marks were not all found, so that its marks are not taken for
// another sheet's.
Frame guessedFrame(const Code& code) {
    const std::vector<cv::Point2f> px(code.corners.begin(), code.corners.end());
    const Similarity s = fitSimilarity(codeMm(), px);
    const cv::Point2f middle(float(sheet::kFrame.width() / 2), float(sheet::kFrame.height() / 2));
    Frame frame;
    for (const cv::Point2f& m : marksMm())
        frame.marksPx.push_back(s(middle + (m - middle) * 1.15f));
    return frame;
}

}  // namespace

QList<ReadSheet> SheetReader::readAll(const QImage& page, const std::function<bool()>& stop) const {
    ReadSheet none;
    const auto stopped = [&](ReadSheet* sheet) {
        if (!stop || !stop()) return false;
        sheet->status = ReadSheet::Stopped;
        sheet->problem = QStringLiteral("stopped partway through the page");
        return true;
    };
    const QImage grayPage = page.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat gray = grayMat(grayPage);
    if (stopped(&none)) return {none};
    QString busy;
    std::vector<Code> codes = findCodes(gray, stop, &busy);
    if (stopped(&none)) return {none};
    if (codes.empty()) {
        none.problem = !busy.isEmpty()
                           ? busy
                           : QStringLiteral("no answer sheet found (no sheet code could be read)");
        return {none};
    }
    // Several sheets: left to right, then top to bottom, as they lie.
    if (codes.size() > 1) {
        const double side = cv::norm(codes.front().corners[1] - codes.front().corners[0]);
        std::sort(codes.begin(), codes.end(), [&](const Code& a, const Code& b) {
            const cv::Point2f p = codeCentre(a), q = codeCentre(b);
            if (std::abs(p.x - q.x) > 3 * side) return p.x < q.x;
            return p.y < q.y;
        });
    }
    QList<ReadSheet> sheets;
    std::vector<Frame> frames;
    const auto readEach = [&](const std::vector<Code>& some) {
        for (const Code& code : some) {
            std::optional<Frame> frame;
            sheets << readSheet(gray, code, stop, &frame);
            frames.push_back(frame ? *frame : guessedFrame(code));
            if (sheets.constLast().status == ReadSheet::Stopped) return false;
        }
        return true;
    };
    if (!readEach(codes)) return sheets;
    // Another sheet's corner marks outside every frame: its code is searched
    // hard, and where it still cannot be read, the sheet is named, never
    // passed over.
    const Code& first = codes.front();
    const double pxPerMm = cv::norm(first.corners[1] - first.corners[0]) / sheet::kCode.width();
    if (!roomForAnother(gray, first) || !unframedMarks(gray, pxPerMm, frames)) {
        for (ReadSheet& sheet : sheets) sheet.sheets = int(sheets.size());
        return sheets;
    }
    if (!readEach(moreCodes(gray, codes, stop))) return sheets;
    if (unframedMarks(gray, pxPerMm, frames)) {
        ReadSheet unread;
        unread.problem = QStringLiteral(
            "another answer sheet is on this page, but its code could not be read; it was "
            "not read");
        sheets << unread;
    }
    for (ReadSheet& sheet : sheets) sheet.sheets = int(sheets.size());
    return sheets;
}

// Rows found this far (millimetres) from where the frame puts them are more
// than a flat page's error: the page is not flat.
constexpr double kSurelyBentMm = 0.8;

ReadSheet SheetReader::readSheet(const cv::Mat& gray, const Code& found,
                                 const std::function<bool()>& stop,
                                 std::optional<Frame>* placed) const {
    ReadSheet sheet;
    const auto stopped = [&] {
        if (!stop || !stop()) return false;
        sheet.status = ReadSheet::Stopped;
        sheet.problem = QStringLiteral("stopped partway through the page");
        return true;
    };
    sheet.code = found.code;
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
        gray, found, printedBubbles(data_, sheet.version, count_, idGrid), &sheet.problem);
    if (stopped()) return sheet;
    if (!frame) {
        sheet.status = ReadSheet::NoFrame;
        return sheet;
    }
    *placed = frame;

    // The frame straightened, but only where bubbles are read: a column of
    // answers at a time, and the ID's grid. The whole frame at this resolution
    // was the largest part of a sheet's reading, and most of it is blank paper.
    const std::vector<cv::Rect> areas = bubbleAreas(count_, idGrid);
    // A page that is not flat is straightened row by row, where its rows of
    // bubbles can be followed; a flat one by its frame alone.
    const RowPlacement rows = followRows(gray, *frame, data_, sheet.version, count_, idGrid);
    if (stopped()) return sheet;
    const bool bent = !rows.flat() && rows.followed();
    // Rows seen well off where the frame puts them, but not followed from end
    // to end: one map would misplace them, and the rows cannot be trusted.
    if ((frame->loose || rows.largestMm > kSurelyBentMm) && !bent) {
        sheet.status = ReadSheet::NoFrame;
        sheet.problem = QStringLiteral(
            "the page is not flat, and its rows of bubbles could not be followed; the sheet "
            "cannot be placed");
        return sheet;
    }
    cv::Mat canon =
        bent ? straightenBent(gray, *frame, rows, areas) : straighten(gray, *frame, areas);
    if (stopped()) return sheet;
    QStringList hard;
    if (bent) hard << QStringLiteral("the page is not flat");
    if (isBilevel(gray, frame->marksPx)) {
        smoothBilevel(&canon, areas);
        hard << QStringLiteral("a black-and-white copy");
    }
    if (evenLight(&canon, areas)) hard << QStringLiteral("a hard shadow across it");
    const double gain = readAnswers(canon, data_, count_, &sheet);
    if (gain >= kPaleGain) hard << QStringLiteral("pale marks");
    sheet.condition = hard.join(QStringLiteral(", "));
    if (idGrid) {
        readStudentId(canon, gain, &sheet);
    } else {
        sheet.studentId = sheet.code.studentId;
    }
    sheet.straightened = reviewPicture(gray, *frame, kReviewScale);
    sheet.status = ReadSheet::Read;
    return sheet;
}
