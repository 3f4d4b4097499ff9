// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the sheet's code (a QR code) on a page, and counting the sheets a
// page shows.
#include <ZXing/ReadBarcode.h>

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <opencv2/imgproc.hpp>

#include "paper/SheetLayout.h"
#include "paper/SheetLocator.h"

namespace scan {

namespace {

ZXing::DecodeHints codeHints(bool thorough) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // Trying harder scans every line for finder patterns and tries smaller
    // copies of the image; turning it helps only one-dimensional codes.
    hints.setTryHarder(thorough);
    hints.setTryRotate(thorough);
    hints.setTryDownscale(thorough);
    return hints;
}

// The sheet's code a result of ZXing holds, its corners carried from a view
// of the page that starts at origin (in page pixels) and has scale of its
// pixels to one of the page.
std::optional<Code> toCode(const ZXing::Result& result, cv::Point origin, int scale) {
    if (!result.isValid()) return std::nullopt;
    const ZXing::ByteArray& bytes = result.bytes();
    const std::optional<SheetCode> code = SheetCode::decode(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    if (!code) return std::nullopt;
    const auto& p = result.position();
    const auto page = [&](const ZXing::PointI& q) {
        return cv::Point2f(float(origin.x + (q.x + 0.5) * scale - 0.5),
                           float(origin.y + (q.y + 0.5) * scale - 0.5));
    };
    return Code{
        *code,
        {page(p.topLeft()), page(p.topRight()), page(p.bottomRight()), page(p.bottomLeft())}};
}

std::optional<Code> decodeCode(const ZXing::ImageView& view, cv::Point origin, int scale,
                               bool thorough) {
    return toCode(ZXing::ReadBarcode(view, codeHints(thorough)), origin, scale);
}

cv::Point2f centre(const Code& code) {
    return (code.corners[0] + code.corners[1] + code.corners[2] + code.corners[3]) / 4.0f;
}

double side(const Code& code) {
    return (cv::norm(code.corners[1] - code.corners[0]) +
            cv::norm(code.corners[3] - code.corners[0])) /
           2.0;
}

// The code is looked for first where it must be, on a copy of the page
// reduced to about kCodeSearch pixels a millimetre, and without trying hard:
// that finds it on nearly every sheet in a tenth of the time. Only where it
// fails (a page turned sideways, a small or damaged code) is the whole page
// searched thoroughly at full resolution.
constexpr double kCodeSearch = 3.5;

// A page of this many sheets' area or more has room for another sheet.
constexpr double kRoomForTwo = 1.6;

// ZXing tries every three finder patterns (the squares in three corners of a
// QR code) of an image together: a page printed over with thousands of them
// (2,900 on one such page) kept it busy for many minutes, and nothing stops it
// partway. A page of ours shows three, but a photo's background counts too: a
// wooden desk's grain at a slant counts 150 to 250 in this rough count. A page
// with more than this many is not searched as a whole.
constexpr double kMaxFinderPatterns = 800;

// About how many finder patterns the image shows: rows of dark, light, dark,
// light, dark in the proportions 1:1:3:1:1, each counted once for every row
// its middle square crosses (as many rows as that square is wide).
double finderPatterns(const cv::Mat& gray) {
    cv::Mat binary;
    // Against the neighbourhood, as ZXing binarizes, so shadows count alike.
    cv::adaptiveThreshold(gray, binary, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, 41, 8);
    double patterns = 0;
    std::vector<int> runs;
    for (int y = 0; y < binary.rows; ++y) {
        const uchar* row = binary.ptr<uchar>(y);
        runs.clear();
        int first = -1;  // the colour of runs[0]: 0 dark
        for (int x = 0; x < binary.cols;) {
            const uchar colour = row[x];
            int end = x + 1;
            while (end < binary.cols && row[end] == colour) ++end;
            if (runs.empty()) first = colour == 0 ? 0 : 1;
            runs.push_back(end - x);
            x = end;
        }
        // Dark runs are those at an even index when the row starts dark.
        for (size_t i = first == 0 ? 0 : 1; i + 4 < runs.size(); i += 2) {
            const double module =
                (runs[i] + runs[i + 1] + runs[i + 2] + runs[i + 3] + runs[i + 4]) / 7.0;
            const auto near = [&](int run, double modules) {
                return std::abs(run - modules * module) <= modules * module / 2;
            };
            if (module >= 1 && near(runs[i], 1) && near(runs[i + 1], 1) && near(runs[i + 2], 3) &&
                near(runs[i + 3], 1) && near(runs[i + 4], 1))
                patterns += 1.0 / runs[i + 2];
        }
    }
    return patterns;
}

// A page too busy to search, with why; empty for one that may be searched.
QString tooManyPatterns(const cv::Mat& gray) {
    const double patterns = finderPatterns(gray);
    if (patterns <= kMaxFinderPatterns) return {};
    return QStringLiteral(
               "no answer sheet read: the page is covered with code-like squares "
               "(about %1), too many to search")
        .arg(qRound(patterns));
}

}  // namespace

namespace {

// Every sheet code a view of the page shows (its corners in page pixels),
// trying hard or not.
std::vector<Code> allCodes(const ZXing::ImageView& view, int scale, bool thorough) {
    ZXing::DecodeHints hints = codeHints(thorough);
    hints.setMaxNumberOfSymbols(8);
    std::vector<Code> codes;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (std::optional<Code> code = toCode(result, {0, 0}, scale)) codes.push_back(*code);
    }
    return codes;
}

// The codes of other sheets beside the one found: searched on the reduced
// page, plainly then trying hard, and on a page reduced half as much, where a
// second sheet's code is often too small at the first reduction (a photo of
// two sheets has half the pixels a millimetre a photo of one has).
std::vector<Code> otherCodes(const cv::Mat& gray, const Code& found, int factor,
                             const std::function<bool()>& stopped, bool thorough) {
    std::vector<Code> others;
    const auto add = [&](const std::vector<Code>& codes) {
        for (const Code& code : codes) {
            const bool known = cv::norm(centre(code) - centre(found)) <= side(found) ||
                               std::any_of(others.begin(), others.end(), [&](const Code& o) {
                                   return cv::norm(centre(code) - centre(o)) <= side(found);
                               });
            if (!known) others.push_back(code);
        }
    };
    std::vector<int> factors{factor};
    if (thorough && factor > 1) factors.push_back(std::max(1, factor / 2));
    for (const int f : factors) {
        cv::Mat small = gray;
        if (f > 1) cv::resize(gray, small, cv::Size(), 1.0 / f, 1.0 / f, cv::INTER_AREA);
        const ZXing::ImageView view(small.data, small.cols, small.rows, ZXing::ImageFormat::Lum,
                                    int(small.step));
        for (const bool hard : {false, true}) {
            if (stopped()) return others;
            if (hard && !thorough) break;
            add(allCodes(view, f, hard));
        }
    }
    return others;
}

}  // namespace

std::vector<Code> findCodes(const cv::Mat& gray, const std::function<bool()>& stop,
                            QString* problem) {
    const auto stopped = [&] { return stop && stop(); };
    const auto busy = [&](const cv::Mat& image) {
        const QString why = tooManyPatterns(image);
        if (!why.isEmpty() && problem) *problem = why;
        return !why.isEmpty();
    };
    // The page's short side is at least a sheet's width, 210 mm (A4) or 216
    // (Letter); a scanner's bed or a photo's background only makes it longer.
    const double pxPerMm = std::min(gray.cols, gray.rows) / 216.0;
    // By a whole number: a fraction makes the reduction several times slower.
    const int factor = std::max(1, int(pxPerMm / kCodeSearch));
    cv::Mat small = gray;
    if (factor > 1) cv::resize(gray, small, cv::Size(), 1.0 / factor, 1.0 / factor, cv::INTER_AREA);
    const ZXing::ImageView view(small.data, small.cols, small.rows, ZXing::ImageFormat::Lum,
                                int(small.step));
    if (busy(small)) return {};
    const int w = small.cols;
    const int h = small.rows;
    // The code's corner of the sheet, top right, or bottom left on a sheet fed
    // upside down, with room for a sheet turned or off centre; then the whole
    // page, and that trying hard (a sheet turned any way, a photo's slant)
    // before the page at full resolution, which costs several times more.
    const std::array<cv::Rect, 3> places{cv::Rect(w / 2, 0, w - w / 2, h * 2 / 5),
                                         cv::Rect(0, h - h * 2 / 5, w / 2, h * 2 / 5),
                                         cv::Rect(0, 0, w, h)};
    std::optional<Code> found;
    for (const cv::Rect& r : places) {
        if (stopped()) return {};
        found =
            decodeCode(view.cropped(r.x, r.y, r.width, r.height), r.tl() * factor, factor, false);
        if (found) break;
    }
    if (!found && factor > 1 && !stopped()) found = decodeCode(view, {0, 0}, factor, true);
    // Squares of one or two pixels may show only at full resolution.
    if (!found && !stopped() && (factor == 1 || !busy(gray))) {
        found = decodeCode(ZXing::ImageView(gray.data, gray.cols, gray.rows,
                                            ZXing::ImageFormat::Lum, int(gray.step)),
                           {0, 0}, 1, true);
    }
    if (!found) return {};
    std::vector<Code> codes{*found};
    // Two sheets on one page (copied two-up, laid side by side on the scanner
    // or photographed together): only where the page has room for another
    // beside this one.
    if (roomForAnother(gray, *found)) {
        const std::vector<Code> others = otherCodes(gray, *found, factor, stopped, false);
        codes.insert(codes.end(), others.begin(), others.end());
    }
    return codes;
}

std::vector<Code> moreCodes(const cv::Mat& gray, const std::vector<Code>& known,
                            const std::function<bool()>& stop) {
    const auto stopped = [&] { return stop && stop(); };
    const double pxPerMm = std::min(gray.cols, gray.rows) / 216.0;
    const int factor = std::max(1, int(pxPerMm / kCodeSearch));
    std::vector<Code> more;
    for (const Code& code : otherCodes(gray, known.front(), factor, stopped, true)) {
        const bool seen = std::any_of(known.begin(), known.end(), [&](const Code& k) {
            return cv::norm(centre(code) - centre(k)) <= side(k);
        });
        if (!seen) more.push_back(code);
    }
    return more;
}

bool roomForAnother(const cv::Mat& gray, const Code& code) {
    const double mm = side(code) / sheet::kCode.width();
    const double sheetArea = 210.0 * 297.0 * mm * mm;
    return double(gray.cols) * gray.rows >= kRoomForTwo * sheetArea;
}

cv::Point2f codeCentre(const Code& code) { return centre(code); }

}  // namespace scan
