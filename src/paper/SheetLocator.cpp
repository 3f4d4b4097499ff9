// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/SheetLocator.h"

#include <ZXing/ReadBarcode.h>

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <opencv2/imgproc.hpp>

#include "paper/AnswerSheet.h"
#include "paper/SheetLayout.h"

namespace scan {

using namespace sheet;

cv::Mat grayMat(const QImage& gray) {
    return cv::Mat(gray.height(), gray.width(), CV_8UC1, const_cast<uchar*>(gray.constBits()),
                   size_t(gray.bytesPerLine()));
}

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
    cv::adaptiveThreshold(gray, binary, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, 41,
                          8);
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
    return QStringLiteral("no answer sheet read: the page is covered with code-like squares "
                          "(about %1), too many to search")
        .arg(qRound(patterns));
}

}  // namespace

std::optional<Code> findCode(const cv::Mat& gray, const std::function<bool()>& stop,
                             int* sheets, QString* problem) {
    const auto stopped = [&] { return stop && stop(); };
    if (sheets) *sheets = 0;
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
    if (busy(small)) return std::nullopt;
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
        if (stopped()) return std::nullopt;
        found = decodeCode(view.cropped(r.x, r.y, r.width, r.height), r.tl() * factor, factor,
                           false);
        if (found) break;
    }
    if (!found && factor > 1 && !stopped()) found = decodeCode(view, {0, 0}, factor, true);
    // Squares of one or two pixels may show only at full resolution.
    if (!found && !stopped() && (factor == 1 || !busy(gray))) {
        found = decodeCode(ZXing::ImageView(gray.data, gray.cols, gray.rows,
                                            ZXing::ImageFormat::Lum, int(gray.step)),
                           {0, 0}, 1, true);
    }
    if (!found) return std::nullopt;
    if (sheets) {
        *sheets = 1;
        // Two sheets on one page (copied two-up, or laid side by side on the
        // scanner): only where the page has room for another beside this one.
        const double mm = side(*found) / sheet::kCode.width();
        const double sheetArea = 210.0 * 297.0 * mm * mm;
        if (double(gray.cols) * gray.rows >= kRoomForTwo * sheetArea) {
            for (const bool thorough : {false, true}) {
                if (stopped()) break;
                ZXing::DecodeHints hints = codeHints(thorough);
                hints.setMaxNumberOfSymbols(8);
                int others = 0;
                for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
                    const std::optional<Code> code = toCode(result, {0, 0}, factor);
                    if (code && cv::norm(centre(*code) - centre(*found)) > side(*found))
                        ++others;
                }
                if (others > 0) {
                    *sheets = 1 + others;
                    break;
                }
            }
        }
    }
    return found;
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

// A solid square of about a corner mark's size: its centre in page pixels
// and its area in square pixels.
struct Candidate {
    cv::Point2f centre;
    double area;
};

// The solid squares of about a corner mark's size anywhere on the page, of
// 0.3 to 2.5 times the area pxPerMm gives one: a phone held at a slant makes
// the far marks smaller than the code says, and the near ones larger. A QR code's finder
// patterns are squares of that size too, but hollow; filled bubbles are round
// and smaller.
std::vector<Candidate> markCandidates(const cv::Mat& gray, double pxPerMm) {
    // The page reduced to about kSearch pixels a millimetre: a fraction of the
    // work, and a corner mark is still some 14 pixels across.
    constexpr double kSearch = 2.0;
    const double shrink = std::clamp(kSearch / pxPerMm, 0.05, 0.5);
    cv::Mat small;
    cv::resize(gray, small, cv::Size(), shrink, shrink, cv::INTER_AREA);
    const double expected = kMark * kMark * pxPerMm * pxPerMm;

    // Dark against the paper around it: below half the brightness of the
    // brightest pixel within about two marks. A level for the whole page
    // failed where a shadow falls across the sheet, and on a dark desk or
    // scanner bed: the surround then closed round the paper and the corner
    // marks were only holes in it. The paper's own brightness follows shadows
    // and uneven light; a surround darker than a third of the paper's
    // brightest is not paper, and nothing on it is a mark.
    // The brightest within reach, on the page reduced four times more (the
    // paper's brightness changes slowly), then brought back to the reduced
    // page's size: a tenth of the work of taking it there.
    cv::Mat coarse;
    cv::resize(small, coarse, cv::Size(), 0.25, 0.25, cv::INTER_AREA);
    const int reach = int(std::ceil(2.2 * kMark * pxPerMm * shrink * 0.25)) | 1;
    cv::dilate(coarse, coarse, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(reach, reach)));
    cv::Mat paper;
    cv::resize(coarse, paper, small.size(), 0, 0, cv::INTER_LINEAR);
    const double bright = brightTenth(small);
    cv::Mat smallDark(small.size(), CV_8UC1);
    for (int y = 0; y < small.rows; ++y) {
        const uchar* v = small.ptr(y);
        const uchar* around = paper.ptr(y);
        uchar* out = smallDark.ptr(y);
        for (int x = 0; x < small.cols; ++x)
            out[x] = (2 * v[x] < around[x] && 3 * around[x] > bright) ? 255 : 0;
    }
    // Every dark blob, those inside others too: on a dark surround the sheet
    // is a hole in it and its marks are blobs inside that hole.
    std::vector<std::vector<cv::Point>> blobs;
    cv::findContours(smallDark, blobs, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    const double sx = double(small.cols) / gray.cols;
    const double sy = double(small.rows) / gray.rows;
    // Room round a blob for a mark up to 1.6 times the code's scale.
    const int margin = int(std::ceil(kMark * pxPerMm * 0.8)) + 8;
    const cv::Rect page(0, 0, gray.cols, gray.rows);

    std::vector<Candidate> found;
    for (const auto& blob : blobs) {
        // Loose bounds, for the reduction blurs the outline by a pixel or so;
        // only the full resolution decides.
        const double area = cv::contourArea(blob) / (sx * sy);
        if (area < expected * 0.2 || area > expected * 4) continue;
        const cv::Rect b = cv::boundingRect(blob);
        const cv::Rect window = cv::Rect(cv::Point(int(b.x / sx) - margin, int(b.y / sy) - margin),
                                         cv::Point(int((b.x + b.width) / sx) + margin,
                                                   int((b.y + b.height) / sy) + margin)) &
                                page;
        // The paper's brightness here, from the reduced page round the blob.
        const cv::Point middle(std::clamp(b.x + b.width / 2, 0, small.cols - 1),
                               std::clamp(b.y + b.height / 2, 0, small.rows - 1));
        const double level = paper.at<uchar>(middle) * 0.5;
        cv::Mat dark;
        cv::threshold(gray(window), dark, level, 255, cv::THRESH_BINARY_INV);
        std::vector<std::vector<cv::Point>> contours;
        // In page pixels, as the full page would give them.
        cv::findContours(dark, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE, window.tl());
        for (const auto& contour : contours) {
            const cv::Rect bounds = cv::boundingRect(contour);
            // Cut by the window (not by the page's edge): part of something larger.
            if ((bounds.x == window.x && window.x > 0) || (bounds.y == window.y && window.y > 0) ||
                (bounds.br().x == window.br().x && window.br().x < page.width) ||
                (bounds.br().y == window.br().y && window.br().y < page.height))
                continue;
            const double area = cv::contourArea(contour);
            if (area < expected * 0.3 || area > expected * 2.5) continue;
            const cv::RotatedRect box = cv::minAreaRect(contour);
            const double aspect = std::max(box.size.width, box.size.height) /
                                  std::max(1.0f, std::min(box.size.width, box.size.height));
            // A square seen at a slant is a little longer one way; a disc fills
            // 0.79 of its square.
            if (aspect > 1.5 || area / (double(box.size.width) * box.size.height) < 0.8) continue;
            // Solid, not a ring (nor the paper inside a ring): the dark pixels
            // within the outline fill it.
            cv::Mat mask = cv::Mat::zeros(bounds.size(), CV_8UC1);
            cv::drawContours(mask, std::vector<std::vector<cv::Point>>{contour}, 0, 255, cv::FILLED,
                             cv::LINE_8, cv::noArray(), 0, -bounds.tl());
            cv::Mat inside;
            cv::bitwise_and(dark(bounds - window.tl()), mask, inside);
            if (cv::countNonZero(inside) < 0.9 * cv::countNonZero(mask)) continue;
            const cv::Moments m = cv::moments(contour);
            const cv::Point2f centre(float(m.m10 / m.m00), float(m.m01 / m.m00));
            // Two blobs of the reduced page may share a window.
            if (std::none_of(found.begin(), found.end(),
                             [&](const Candidate& c) { return cv::norm(c.centre - centre) < 2; }))
                found.push_back({centre, area});
        }
    }
    return found;
}

const std::array<const char*, 4> kCornerNames{"top-left", "top-right", "bottom-right",
                                              "bottom-left"};

// The centres of the corner marks in millimetres of the frame, in the order
// of kCornerNames.
std::array<cv::Point2f, 4> marksMm() {
    const float half = float(kMark / 2);
    const float w = float(kFrame.width());
    const float h = float(kFrame.height());
    return {cv::Point2f(half, half), cv::Point2f(w - half, half), cv::Point2f(w - half, h - half),
            cv::Point2f(half, h - half)};
}

std::vector<cv::Point2f> codeMm() {
    return {{float(kCode.left()), float(kCode.top())},
            {float(kCode.right()), float(kCode.top())},
            {float(kCode.right()), float(kCode.bottom())},
            {float(kCode.left()), float(kCode.bottom())}};
}

cv::Point2f apply(const cv::Mat& h, cv::Point2f p) {
    std::vector<cv::Point2f> in{p}, out;
    cv::perspectiveTransform(in, out, h);
    return out[0];
}

cv::Mat fromSimilarity(const Similarity& s) {
    const double c = s.turn.real();
    const double d = s.turn.imag();
    // px = toPx + turn (mm - fromMm)
    const double tx = s.toPx.real() - (c * s.fromMm.real() - d * s.fromMm.imag());
    const double ty = s.toPx.imag() - (d * s.fromMm.real() + c * s.fromMm.imag());
    return (cv::Mat_<double>(3, 3) << c, -d, tx, d, c, ty, 0, 0, 1);
}

// The map from millimetres of the frame to page pixels that the points known
// so far give: the code's corners, then the marks found.
cv::Mat mmToPage(const std::vector<cv::Point2f>& marksMm, const std::vector<cv::Point2f>& marksPx,
                 const std::vector<cv::Point2f>& codePx) {
    if (marksMm.size() >= 3) {
        // Three marks: the affine map they give, exact at the three.
        const cv::Point2f a[3] = {marksMm[0], marksMm[1], marksMm[2]};
        const cv::Point2f b[3] = {marksPx[0], marksPx[1], marksPx[2]};
        cv::Mat h = cv::Mat::eye(3, 3, CV_64F);
        cv::getAffineTransform(a, b).copyTo(h.rowRange(0, 2));
        return h;
    }
    if (marksMm.size() == 2) return fromSimilarity(fitSimilarity(marksMm, marksPx));
    std::vector<cv::Point2f> mm = codeMm();
    std::vector<cv::Point2f> px = codePx;
    mm.insert(mm.end(), marksMm.begin(), marksMm.end());
    px.insert(px.end(), marksPx.begin(), marksPx.end());
    return fromSimilarity(fitSimilarity(mm, px));
}

// The perspective map that carries the points mm to px best, by least
// squares (the last element fixed at 1); empty when they do not fix one.
cv::Mat fitPerspective(const std::vector<cv::Point2f>& mm, const std::vector<cv::Point2f>& px) {
    const int n = int(mm.size());
    cv::Mat a(2 * n, 8, CV_64F, cv::Scalar(0));
    cv::Mat b(2 * n, 1, CV_64F);
    for (int i = 0; i < n; ++i) {
        const double x = mm[size_t(i)].x, y = mm[size_t(i)].y;
        const double u = px[size_t(i)].x, v = px[size_t(i)].y;
        double* r = a.ptr<double>(2 * i);
        r[0] = x, r[1] = y, r[2] = 1, r[6] = -u * x, r[7] = -u * y;
        b.at<double>(2 * i) = u;
        r = a.ptr<double>(2 * i + 1);
        r[3] = x, r[4] = y, r[5] = 1, r[6] = -v * x, r[7] = -v * y;
        b.at<double>(2 * i + 1) = v;
    }
    cv::Mat h;
    if (!cv::solve(a, b, h, cv::DECOMP_SVD)) return {};
    h.push_back(1.0);
    return h.reshape(1, 3);
}

// The scale of a map at a point: page pixels a millimetre there.
double scaleAt(const cv::Mat& h, cv::Point2f mm) {
    const cv::Point2f o = apply(h, mm);
    const cv::Point2f dx = apply(h, mm + cv::Point2f(1, 0)) - o;
    const cv::Point2f dy = apply(h, mm + cv::Point2f(0, 1)) - o;
    return std::sqrt(std::abs(double(dx.x) * dy.y - double(dx.y) * dy.x));
}

// The largest distance, in millimetres of the frame there, between where a
// map puts the code's corners and where they were read.
double codeMisfit(const cv::Mat& h, const Code& code) {
    const std::vector<cv::Point2f> mm = codeMm();
    double worst = 0;
    for (size_t i = 0; i < mm.size(); ++i)
        worst = std::max(worst, cv::norm(apply(h, mm[i]) - code.corners[i]) / scaleAt(h, mm[i]));
    return worst;
}

// How far the printed outlines of the bubbles nearest to a point lie from
// where a map (millimetres of the frame to page pixels) puts them, in
// millimetres; nullopt when no outline is seen there. The bubbles are
// straightened at kCanon pixels a millimetre and matched with a drawn outline
// over shifts of up to kSearch either way, all of them together: a fill or a
// tick over one bubble moves the sum little.
std::optional<double> outlineOffset(const cv::Mat& gray, const cv::Mat& mmToImage,
                                    cv::Point2f nearMm, const std::vector<Bubble>& bubbles) {
    // Farther than kSearch shows as kSearch: too far all the same.
    constexpr double kSearch = 1.2;
    constexpr size_t kNearest = 6;
    std::vector<Bubble> nearest = bubbles;
    std::sort(nearest.begin(), nearest.end(), [&](const Bubble& a, const Bubble& b) {
        return cv::norm(a.centreMm - nearMm) < cv::norm(b.centreMm - nearMm);
    });
    if (nearest.size() > kNearest) nearest.resize(kNearest);
    if (nearest.empty()) return std::nullopt;
    const int reach = int(std::lround(kSearch * kCanon));
    cv::Mat sum;
    for (const Bubble& b : nearest) {
        const int side = int(std::lround((b.diameterMm + 2) * kCanon)) | 1;
        cv::Mat outline(side, side, CV_8UC1, cv::Scalar(255));
        const int middle = side / 2;
        cv::circle(outline, {middle, middle}, int(std::lround(b.diameterMm / 2 * kCanon)),
                   cv::Scalar(0), 2, cv::LINE_AA);
        const int n = side + 2 * reach;
        // Patch pixel (u, v) is the millimetre centre + ((u, v) - (n - 1) / 2) / kCanon.
        const double first = -(n - 1) / 2.0 / kCanon;
        const cv::Mat patchToMm = (cv::Mat_<double>(3, 3) << 1 / kCanon, 0, b.centreMm.x + first, 0,
                                   1 / kCanon, b.centreMm.y + first, 0, 0, 1);
        cv::Mat patch;
        cv::warpPerspective(gray, patch, mmToImage * patchToMm, cv::Size(n, n),
                            cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
        cv::Mat match;
        cv::matchTemplate(patch, outline, match, cv::TM_CCOEFF_NORMED);
        if (sum.empty()) {
            sum = match;
        } else {
            sum += match;
        }
    }
    sum /= double(nearest.size());
    double best = 0;
    cv::Point at;
    cv::minMaxLoc(sum, nullptr, &best, nullptr, &at);
    if (best < 0.25) return std::nullopt;
    return cv::norm(at - cv::Point(reach, reach)) / kCanon;
}

// The frame that four marks span (in the order of kCornerNames), if they are
// the sheet's: the frame puts the code where it was read, to about a
// millimetre (the code's corners come to a pixel or two of the reduced page
// it was read on); each mark found (its area not 0) is as large as the frame
// makes a mark there; and the printed bubbles farthest from the code lie
// where the frame puts them, when their outlines are seen at all.
std::optional<Frame> frameFrom(const std::array<cv::Point2f, 4>& marks,
                               const std::array<double, 4>& areas, const cv::Mat& gray,
                               const Code& code, const std::vector<Bubble>& bubbles) {
    const std::array<cv::Point2f, 4> corners = marksMm();
    Frame frame;
    frame.marksPx.assign(marks.begin(), marks.end());
    if (!cv::isContourConvex(frame.marksPx)) return std::nullopt;
    const std::vector<cv::Point2f> mm(corners.begin(), corners.end());
    const cv::Mat mmToImage = cv::getPerspectiveTransform(mm, frame.marksPx);
    if (codeMisfit(mmToImage, code) > 1.5) return std::nullopt;
    for (int corner = 0; corner < 4; ++corner) {
        if (areas[size_t(corner)] == 0) continue;
        const double scale = scaleAt(mmToImage, corners[size_t(corner)]);
        const double ratio = areas[size_t(corner)] / (kMark * kMark * scale * scale);
        if (ratio < 0.65 || ratio > 1.5) return std::nullopt;
    }
    // Both bottom corners: a frame that one wrong mark skews shows there, and
    // at least one of them must show its bubbles where the frame puts them.
    bool seen = false;
    for (const int corner : {3, 2}) {
        const std::optional<double> off =
            outlineOffset(gray, mmToImage, corners[size_t(corner)], bubbles);
        if (off && *off > 0.6) return std::nullopt;
        seen = seen || off.has_value();
    }
    if (!seen) return std::nullopt;
    std::vector<cv::Point2f> marksCanon;
    for (const cv::Point2f& m : corners) marksCanon.push_back(m * float(kCanon));
    frame.canonToImage = cv::getPerspectiveTransform(marksCanon, frame.marksPx);
    return frame;
}

}  // namespace

std::optional<Frame> locateFrame(const cv::Mat& gray, const Code& found,
                                 const std::vector<Bubble>& bubbles, QString* problem) {
    // A first guess of the frame from the code's corners, then the corner
    // marks one by one, nearest to the code first, each guess made again
    // from the marks found: on a photo taken at a slant the code's own scale
    // and turn put the far corners of the frame tens of millimetres out.
    const std::vector<cv::Point2f> codePx(found.corners.begin(), found.corners.end());
    const Similarity fromCode = fitSimilarity(codeMm(), codePx);
    const double pxPerMm = std::abs(fromCode.turn);
    const std::vector<Candidate> candidates = markCandidates(gray, pxPerMm);
    const std::array<cv::Point2f, 4> corners = marksMm();
    std::array<std::optional<cv::Point2f>, 4> marks;
    std::array<double, 4> areas{};
    std::vector<cv::Point2f> knownMm, knownPx;
    for (const int corner : {1, 0, 2, 3}) {
        const cv::Mat h = mmToPage(knownMm, knownPx, codePx);
        const cv::Point2f guess = apply(h, corners[corner]);
        const double scale = scaleAt(h, corners[corner]);
        const double expected = kMark * kMark * scale * scale;
        // Until three marks fix an affine map, the guess knows nothing of a
        // slant: a mark at the far edge of a photo taken at 30 degrees is half
        // the area the near edge gives and some 40 mm from the guess. A filled
        // bubble is a third of a mark.
        const bool affine = knownMm.size() >= 3;
        const double smallest = affine ? 0.6 : 0.45;
        const double largest = affine ? 1.8 : 2.5;
        // The last corner, from three: an affine map misses a slant's fourth
        // corner by up to a third of the frame's width; the marks found are
        // checked against each other below.
        const double reach = kFrame.width() / (knownMm.size() >= 2 ? 2.5 : 4) * scale;
        const Candidate* best = nullptr;
        for (const Candidate& c : candidates) {
            if (c.area < expected * smallest || c.area > expected * largest) continue;
            if (std::any_of(marks.begin(), marks.end(),
                            [&](const auto& m) { return m && cv::norm(*m - c.centre) < 1; }))
                continue;
            if (!best || cv::norm(c.centre - guess) < cv::norm(best->centre - guess)) best = &c;
        }
        if (!best || cv::norm(best->centre - guess) > reach) continue;
        marks[size_t(corner)] = best->centre;
        areas[size_t(corner)] = best->area;
        knownMm.push_back(corners[corner]);
        knownPx.push_back(best->centre);
    }

    std::vector<int> missing;
    for (int corner = 0; corner < 4; ++corner) {
        if (!marks[size_t(corner)]) missing.push_back(corner);
    }
    const QString notTheSheets = QStringLiteral(
        "the corner marks found do not frame the sheet's code; the sheet cannot be placed");
    if (missing.empty()) {
        const std::array<cv::Point2f, 4> four{*marks[0], *marks[1], *marks[2], *marks[3]};
        if (std::optional<Frame> frame = frameFrom(four, areas, gray, found, bubbles)) return frame;
    }
    if (marks[0] && marks[1]) {
        // A steep slant (the far edge a third narrower, the page a sixth
        // shorter) puts the bottom marks beyond any guess from the top two:
        // every pair of candidates below them is tried, and the pair whose
        // frame fits the code best, with marks of the size it makes, is taken.
        const double scale = cv::norm(*marks[1] - *marks[0]) / (kFrame.width() - kMark);
        const cv::Point2f across = (*marks[1] - *marks[0]) / float(cv::norm(*marks[1] - *marks[0]));
        const cv::Point2f down(-across.y, across.x);
        std::vector<const Candidate*> below;
        for (const Candidate& c : candidates) {
            const double depth = (c.centre - *marks[0]).dot(down) / scale;
            const double size = c.area / (kMark * kMark * scale * scale);
            if (depth > kFrame.height() * 0.4 && size > 0.3 && size < 3) below.push_back(&c);
        }
        std::optional<Frame> best;
        double bestMisfit = 0;
        for (const Candidate* right : below) {
            for (const Candidate* left : below) {
                if (right == left) continue;
                const std::array<cv::Point2f, 4> four{*marks[0], *marks[1], right->centre,
                                                      left->centre};
                const std::array<double, 4> sizes{areas[0], areas[1], right->area, left->area};
                std::optional<Frame> frame = frameFrom(four, sizes, gray, found, bubbles);
                if (!frame) continue;
                const std::vector<cv::Point2f> mm(corners.begin(), corners.end());
                const double misfit =
                    codeMisfit(cv::getPerspectiveTransform(mm, frame->marksPx), found);
                if (!best || misfit < bestMisfit) {
                    best = frame;
                    bestMisfit = misfit;
                }
            }
        }
        if (best) return best;
    }
    if (missing.empty()) {
        *problem = notTheSheets;
        return std::nullopt;
    }
    if (missing.size() > 1) {
        QStringList names;
        for (const int corner : missing) names << QLatin1String(kCornerNames[size_t(corner)]);
        *problem = QStringLiteral("the corner marks of the sheet were not all found (%1 missing)")
                       .arg(names.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    // One mark covered (a thumb, a staple). Three marks place a sheet that
    // lies flat; a photo's slant moves the fourth corner where no three
    // points can tell. The code beside the top-right mark stands in for it;
    // elsewhere the printed bubbles nearest the covered corner must lie where
    // the three marks put them.
    const int corner = missing.front();
    cv::Point2f standIn;
    if (corner == 1) {
        std::vector<cv::Point2f> mm = codeMm();
        std::vector<cv::Point2f> px = codePx;
        for (size_t i = 0; i < knownMm.size(); ++i) {
            // The marks are found to a fraction of a pixel, the code's
            // corners to about one: they count several times.
            for (int k = 0; k < 4; ++k) {
                mm.push_back(knownMm[i]);
                px.push_back(knownPx[i]);
            }
        }
        const cv::Mat h = fitPerspective(mm, px);
        if (h.empty() || codeMisfit(h, found) > 0.8) {
            *problem = QStringLiteral(
                "the top-right corner mark was not found (covered?), and the code beside it "
                "does not place the sheet exactly");
            return std::nullopt;
        }
        standIn = apply(h, corners[1]);
    } else {
        const cv::Mat h = mmToPage(knownMm, knownPx, codePx);
        const std::optional<double> off = outlineOffset(gray, h, corners[size_t(corner)], bubbles);
        // A third of a millimetre moves a bubble's disc by a tenth of its radius.
        if (!off || *off > 0.35) {
            *problem = QStringLiteral(
                           "the %1 corner mark was not found (covered?), and the bubbles near "
                           "it are not where the other three marks put them")
                           .arg(QLatin1String(kCornerNames[size_t(corner)]));
            return std::nullopt;
        }
        standIn = apply(h, corners[size_t(corner)]);
    }
    std::array<cv::Point2f, 4> four;
    for (int c = 0; c < 4; ++c) four[size_t(c)] = c == corner ? standIn : *marks[size_t(c)];
    std::optional<Frame> frame = frameFrom(four, areas, gray, found, bubbles);
    if (!frame) *problem = notTheSheets;
    return frame;
}

std::vector<Bubble> printedBubbles(const TestProgram& data, const Version& version, int count,
                                   bool idGrid) {
    std::vector<Bubble> bubbles;
    for (int p = 1; p <= count; ++p) {
        const QuestionRecord printed = version.printedRecord(data, p);
        for (int option = 1; option <= 4; ++option) {
            if (!sheetOffers(printed, option)) continue;
            const QPointF c = answerBubbleCentre(p, option);
            bubbles.push_back({cv::Point2f(float(c.x()), float(c.y())), kBubble});
        }
    }
    for (int c = 0; idGrid && c < kIdDigits; ++c) {
        for (int d = 0; d <= 9; ++d) {
            const QPointF centre = idBubbleCentre(c, d);
            bubbles.push_back({cv::Point2f(float(centre.x()), float(centre.y())), kIdBubble});
        }
    }
    return bubbles;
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
