// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/SheetLocator.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <opencv2/imgproc.hpp>

#include "paper/SheetLayout.h"

namespace scan {

using namespace sheet;

cv::Mat grayMat(const QImage& gray) {
    return cv::Mat(gray.height(), gray.width(), CV_8UC1, const_cast<uchar*>(gray.constBits()),
                   size_t(gray.bytesPerLine()));
}

namespace {

// Reads the code in a view of the page that starts at origin (in page pixels)
// and has scale of its pixels to one of the page.
std::optional<Code> decodeCode(const ZXing::ImageView& view, cv::Point origin, int scale,
                               bool thorough) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // Trying harder scans every line for finder patterns and tries smaller
    // copies of the image; turning it helps only one-dimensional codes.
    hints.setTryHarder(thorough);
    hints.setTryRotate(thorough);
    hints.setTryDownscale(thorough);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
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

// The code is looked for first where it must be, on a copy of the page
// reduced to about kCodeSearch pixels a millimetre, and without trying hard:
// that finds it on nearly every sheet in a tenth of the time. Only where it
// fails (a page turned sideways, a small or damaged code) is the whole page
// searched thoroughly at full resolution.
constexpr double kCodeSearch = 3.5;

}  // namespace

std::optional<Code> findCode(const cv::Mat& gray) {
    // The page's short side is at least a sheet's width, 210 mm (A4) or 216
    // (Letter); a scanner's bed or a photo's background only makes it longer.
    const double pxPerMm = std::min(gray.cols, gray.rows) / 216.0;
    // By a whole number: a fraction makes the reduction several times slower.
    const int factor = std::max(1, int(pxPerMm / kCodeSearch));
    cv::Mat small = gray;
    if (factor > 1) cv::resize(gray, small, cv::Size(), 1.0 / factor, 1.0 / factor, cv::INTER_AREA);
    const ZXing::ImageView view(small.data, small.cols, small.rows, ZXing::ImageFormat::Lum,
                                int(small.step));
    const int w = small.cols;
    const int h = small.rows;
    // The code's corner of the sheet, top right, or bottom left on a sheet fed
    // upside down, with room for a sheet turned or off centre; then the whole page.
    const std::array<cv::Rect, 3> places{cv::Rect(w / 2, 0, w - w / 2, h * 2 / 5),
                                         cv::Rect(0, h - h * 2 / 5, w / 2, h * 2 / 5),
                                         cv::Rect(0, 0, w, h)};
    for (const cv::Rect& r : places) {
        if (std::optional<Code> code = decodeCode(view.cropped(r.x, r.y, r.width, r.height),
                                                  r.tl() * factor, factor, false))
            return code;
    }
    return decodeCode(
        ZXing::ImageView(gray.data, gray.cols, gray.rows, ZXing::ImageFormat::Lum, int(gray.step)),
        {0, 0}, 1, true);
}

namespace {

// Where the code puts the frame: the rotation, scale and shift (no shear, no
// perspective) that best carry the code's corners, in millimetres of the
// frame, to the page. Four corners read to the nearest pixel on a code of 28
// mm fix a perspective poorly: carried to the far corners of the frame, a
// pixel's error in one of them made a guess 50 mm out.
struct Similarity {
    std::complex<double> turn;  // scale and rotation
    std::complex<double> fromMm, toPx;
    cv::Point2f operator()(cv::Point2f mm) const {
        const std::complex<double> px = toPx + turn * (std::complex<double>(mm.x, mm.y) - fromMm);
        return {float(px.real()), float(px.imag())};
    }
};

Similarity fitSimilarity(const std::vector<cv::Point2f>& mm, const std::vector<cv::Point2f>& px) {
    Similarity s;
    const auto z = [](cv::Point2f p) { return std::complex<double>(p.x, p.y); };
    for (size_t i = 0; i < mm.size(); ++i) {
        s.fromMm += z(mm[i]);
        s.toPx += z(px[i]);
    }
    s.fromMm /= double(mm.size());
    s.toPx /= double(mm.size());
    std::complex<double> cross;
    double norm = 0;
    for (size_t i = 0; i < mm.size(); ++i) {
        const std::complex<double> a = z(mm[i]) - s.fromMm;
        cross += std::conj(a) * (z(px[i]) - s.toPx);
        norm += std::norm(a);
    }
    s.turn = cross / norm;
    return s;
}

// The brightness of the pixel ranked at nine tenths, darkest first: the
// paper's on a page that is mostly blank. Counted, not sorted.
double brightTenth(const cv::Mat& image) {
    std::array<int, 256> count{};
    for (int y = 0; y < image.rows; ++y) {
        const uchar* row = image.ptr(y);
        for (int x = 0; x < image.cols; ++x) ++count[row[x]];
    }
    // The pixel at rank 0.9 n of the page sorted by brightness.
    const qint64 rank = qint64(image.total() * 0.9);
    qint64 below = 0;
    for (int v = 0; v < 256; ++v) {
        below += count[v];
        if (below > rank) return v;
    }
    return 255;
}

// The solid squares of about a corner mark's size anywhere on the page. A QR
// code's finder patterns are squares of that size too, but hollow; filled
// bubbles are round and smaller.
std::vector<cv::Point2f> markCandidates(const cv::Mat& gray, double pxPerMm) {
    // Dark against the paper: below half the brightness of the brightest tenth
    // of the page. A fixed share, not Otsu's split, which a grey scanner lid
    // around the sheet would pull towards the paper.
    cv::Mat small;
    cv::resize(gray, small, cv::Size(), 0.25, 0.25, cv::INTER_AREA);
    const double level = brightTenth(small) * 0.5;
    const double expected = kMark * kMark * pxPerMm * pxPerMm;

    // Dark blobs of roughly a mark's size on the quarter page (a fraction of
    // the work), then each looked at again at full resolution in a window
    // around it, where it must pass the tests below. A blob of the full page
    // lies within its quarter's outline, give or take the pixels that the
    // reduction blends, so the window finds it whole.
    cv::Mat smallDark;
    cv::threshold(small, smallDark, level, 255, cv::THRESH_BINARY_INV);
    std::vector<std::vector<cv::Point>> blobs;
    cv::findContours(smallDark, blobs, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    const double sx = double(small.cols) / gray.cols;
    const double sy = double(small.rows) / gray.rows;
    const int margin = int(std::ceil(kMark * pxPerMm / 2)) + 8;
    const cv::Rect page(0, 0, gray.cols, gray.rows);

    std::vector<cv::Point2f> found;
    for (const auto& blob : blobs) {
        // Loose bounds, for the reduction blurs the outline by a pixel or so: the
        // marks measured 0.75 to 1.15 of a mark here, filled bubbles below 0.5
        // (there are a hundred of them, and each window costs). Only the full
        // resolution decides.
        const double area = cv::contourArea(blob) / (sx * sy);
        if (area < expected * 0.5 || area > expected * 4) continue;
        const cv::Rect b = cv::boundingRect(blob);
        const cv::Rect window = cv::Rect(cv::Point(int(b.x / sx) - margin, int(b.y / sy) - margin),
                                         cv::Point(int((b.x + b.width) / sx) + margin,
                                                   int((b.y + b.height) / sy) + margin)) &
                                page;
        cv::Mat dark;
        cv::threshold(gray(window), dark, level, 255, cv::THRESH_BINARY_INV);
        std::vector<std::vector<cv::Point>> contours;
        // In page pixels, as the full page would give them.
        cv::findContours(dark, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE, window.tl());
        for (const auto& contour : contours) {
            const cv::Rect bounds = cv::boundingRect(contour);
            // Cut by the window (not by the page's edge): part of something larger.
            if ((bounds.x == window.x && window.x > 0) || (bounds.y == window.y && window.y > 0) ||
                (bounds.br().x == window.br().x && window.br().x < page.width) ||
                (bounds.br().y == window.br().y && window.br().y < page.height))
                continue;
            const double area = cv::contourArea(contour);
            // A filled bubble is a third of a mark, but blurred and cut at the
            // threshold it grows to nearly half; the mark itself, shrunk by a
            // phone's perspective, stays above four fifths.
            if (area < expected * 0.7 || area > expected * 2.5) continue;
            const cv::RotatedRect box = cv::minAreaRect(contour);
            const double aspect = std::max(box.size.width, box.size.height) /
                                  std::max(1.0f, std::min(box.size.width, box.size.height));
            if (aspect > 1.4 || area / (double(box.size.width) * box.size.height) < 0.8) continue;
            // Solid, not a ring: the dark pixels within the outline fill it.
            cv::Mat mask = cv::Mat::zeros(bounds.size(), CV_8UC1);
            cv::drawContours(mask, std::vector<std::vector<cv::Point>>{contour}, 0, 255, cv::FILLED,
                             cv::LINE_8, cv::noArray(), 0, -bounds.tl());
            cv::Mat inside;
            cv::bitwise_and(dark(bounds - window.tl()), mask, inside);
            if (cv::countNonZero(inside) < 0.9 * cv::countNonZero(mask)) continue;
            const cv::Moments m = cv::moments(contour);
            const cv::Point2f centre(float(m.m10 / m.m00), float(m.m01 / m.m00));
            // Two blobs of the quarter page may share a window.
            if (std::find(found.begin(), found.end(), centre) == found.end())
                found.push_back(centre);
        }
    }
    return found;
}

}  // namespace

std::optional<Frame> locateFrame(const cv::Mat& gray, const Code& found, QString* problem) {
    // A first guess of the frame from the code's corners, then the corner marks.
    const std::vector<cv::Point2f> codeMm{{float(kCode.left()), float(kCode.top())},
                                          {float(kCode.right()), float(kCode.top())},
                                          {float(kCode.right()), float(kCode.bottom())},
                                          {float(kCode.left()), float(kCode.bottom())}};
    const std::vector<cv::Point2f> codePx(found.corners.begin(), found.corners.end());
    const Similarity guess = fitSimilarity(codeMm, codePx);
    const double pxPerMm = std::abs(guess.turn);
    const double half = kMark / 2;
    const std::vector<cv::Point2f> marksMm{
        {float(half), float(half)},
        {float(kFrame.width() - half), float(half)},
        {float(kFrame.width() - half), float(kFrame.height() - half)},
        {float(half), float(kFrame.height() - half)}};
    // Each corner mark is the candidate nearest to where the code puts it; the
    // code is small, so that guess may be some millimetres out far from it.
    const std::vector<cv::Point2f> candidates = markCandidates(gray, pxPerMm);
    std::vector<cv::Point2f> marksPx;
    for (const cv::Point2f& mm : marksMm) {
        const cv::Point2f guessPx = guess(mm);
        const cv::Point2f* best = nullptr;
        for (const cv::Point2f& candidate : candidates) {
            if (!best || cv::norm(candidate - guessPx) < cv::norm(*best - guessPx))
                best = &candidate;
        }
        // Farther than a quarter of the frame's width from the guess is no longer this corner.
        if (!best || cv::norm(*best - guessPx) > kFrame.width() / 4 * pxPerMm ||
            std::find(marksPx.begin(), marksPx.end(), *best) != marksPx.end()) {
            *problem = QStringLiteral("the corner marks of the sheet were not all found");
            return std::nullopt;
        }
        marksPx.push_back(*best);
    }
    std::vector<cv::Point2f> marksCanon;
    for (const cv::Point2f& mm : marksMm) marksCanon.push_back(mm * float(kCanon));
    Frame frame;
    frame.marksPx = marksPx;
    frame.canonToImage = cv::getPerspectiveTransform(marksCanon, marksPx);
    return frame;
}

cv::Mat straighten(const cv::Mat& gray, const Frame& frame, const std::vector<cv::Rect>& areas) {
    const cv::Rect frameRect(0, 0, int(kFrame.width() * kCanon), int(kFrame.height() * kCanon));
    cv::Mat canon(frameRect.size(), CV_8UC1, cv::Scalar(255));
    for (const cv::Rect& area : areas) {
        const cv::Rect r = area & frameRect;
        if (r.empty()) continue;
        // The same pixels as straightening the whole frame would give.
        const cv::Mat shift = (cv::Mat_<double>(3, 3) << 1, 0, r.x, 0, 1, r.y, 0, 0, 1);
        cv::Mat part = canon(r);
        cv::warpPerspective(gray, part, frame.canonToImage * shift, r.size(),
                            cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    }
    return canon;
}

QImage reviewPicture(const cv::Mat& gray, const Frame& frame, double reviewScale) {
    // The review's picture of the whole frame, at reviewScale pixels a
    // millimetre: straightened from the page reduced to about that scale, so
    // that each of its pixels stands for the page's pixels around it.
    const double pagePxPerMm =
        cv::norm(frame.marksPx[1] - frame.marksPx[0]) / (kFrame.width() - kMark);
    const int reduce = std::max(1, int(std::lround(pagePxPerMm / reviewScale)));
    cv::Mat source = gray;
    if (reduce > 1)
        cv::resize(gray, source, cv::Size(), 1.0 / reduce, 1.0 / reduce, cv::INTER_AREA);
    // Pixel centres: a review pixel spans k of the frame's, a reduced page's
    // pixel the page's reduce.
    const double k = kCanon / reviewScale;
    const cv::Mat fromReview =
        (cv::Mat_<double>(3, 3) << k, 0, (k - 1) / 2, 0, k, (k - 1) / 2, 0, 0, 1);
    const cv::Mat toReduced = (cv::Mat_<double>(3, 3) << 1.0 / reduce, 0, 0.5 / reduce - 0.5, 0,
                               1.0 / reduce, 0.5 / reduce - 0.5, 0, 0, 1);
    cv::Mat small;
    cv::warpPerspective(
        source, small, toReduced * frame.canonToImage * fromReview,
        cv::Size(int(kFrame.width() * reviewScale), int(kFrame.height() * reviewScale)),
        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    QImage picture(small.cols, small.rows, QImage::Format_Grayscale8);
    for (int y = 0; y < small.rows; ++y) {
        memcpy(picture.scanLine(y), small.ptr(y), size_t(small.cols));
    }
    return picture;
}

}  // namespace scan
