// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the four corner marks of a sheet whose code was read, and checking
// that the frame they span is the sheet's.
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "paper/FrameGeometry.h"
#include "paper/SheetLayout.h"
#include "paper/SheetLocator.h"

namespace scan {

using namespace sheet;

namespace {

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
    // The brightest within reach, then the darkest of those (a closing):
    // every mark is taken away, but a hard shadow's edge stays where it is, so
    // that the paper in the shadow is judged against the shadow's paper, not
    // the lit paper beside it (a mark on the edge was lost in its shadow).
    cv::morphologyEx(coarse, coarse, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(reach, reach)),
                     cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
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

// The frame that four marks span (in the order of kCornerNames), if they are
// the sheet's: the frame puts the code where it was read, to about a
// millimetre (the code's corners come to a pixel or two of the reduced page
// it was read on); each mark found (its area not 0) is as large as the frame
// makes a mark there; and the printed bubbles farthest from the code lie
// where the frame puts them, when their outlines are seen at all.
// Loose, the code may be up to kLooseMisfit off and the bubbles are not
// looked at: a page that is not flat (Frame::loose).
constexpr double kLooseMisfit = 8.0;

std::optional<Frame> frameFrom(const std::array<cv::Point2f, 4>& marks,
                               const std::array<double, 4>& areas, const cv::Mat& gray,
                               const Code& code, const std::vector<Bubble>& bubbles,
                               bool loose = false) {
    const std::array<cv::Point2f, 4> corners = marksMm();
    Frame frame;
    frame.marksPx.assign(marks.begin(), marks.end());
    if (!cv::isContourConvex(frame.marksPx)) return std::nullopt;
    const std::vector<cv::Point2f> mm(corners.begin(), corners.end());
    const cv::Mat mmToImage = cv::getPerspectiveTransform(mm, frame.marksPx);
    if (codeMisfit(mmToImage, code) > (loose ? kLooseMisfit : 1.5)) return std::nullopt;
    for (int corner = 0; corner < 4; ++corner) {
        if (areas[size_t(corner)] == 0) continue;
        const double scale = scaleAt(mmToImage, corners[size_t(corner)]);
        const double ratio = areas[size_t(corner)] / (kMark * kMark * scale * scale);
        if (ratio < 0.65 || ratio > 1.5) return std::nullopt;
    }
    // Both bottom corners: a frame that one wrong mark skews shows there, and
    // at least one of them must show its bubbles where the frame puts them.
    bool seen = loose;
    for (const int corner : {3, 2}) {
        if (loose) break;
        const std::optional<double> off =
            outlineOffset(gray, mmToImage, corners[size_t(corner)], bubbles);
        if (off && *off > 0.6) return std::nullopt;
        seen = seen || off.has_value();
    }
    if (!seen) return std::nullopt;
    std::vector<cv::Point2f> marksCanon;
    for (const cv::Point2f& m : corners) marksCanon.push_back(m * float(kCanon));
    frame.canonToImage = cv::getPerspectiveTransform(marksCanon, frame.marksPx);
    frame.loose = loose;
    return frame;
}

// The corner marks found one by one, nearest to the code first (in the
// order of kCornerNames; nothing where none was found), with their areas and
// the points the last guess was made from.
struct MarksFound {
    std::array<std::optional<cv::Point2f>, 4> marks;
    std::array<double, 4> areas{};
    std::vector<cv::Point2f> knownMm, knownPx;
};

// A first guess of the frame from the code's corners, then the corner marks
// one by one, nearest to the code first, each guess made again from the marks
// found: on a photo taken at a slant the code's own scale and turn put the far
// corners of the frame tens of millimetres out.
MarksFound nearestMarks(const std::vector<Candidate>& candidates,
                        const std::vector<cv::Point2f>& codePx) {
    const std::array<cv::Point2f, 4> corners = marksMm();
    MarksFound f;
    for (const int corner : {1, 0, 2, 3}) {
        const cv::Mat h = mmToPage(f.knownMm, f.knownPx, codePx);
        const cv::Point2f guess = apply(h, corners[corner]);
        const double scale = scaleAt(h, corners[corner]);
        const double expected = kMark * kMark * scale * scale;
        // Until three marks fix an affine map, the guess knows nothing of a
        // slant: a mark at the far edge of a photo taken at 30 degrees is half
        // the area the near edge gives and some 40 mm from the guess. A filled
        // bubble is a third of a mark.
        const bool affine = f.knownMm.size() >= 3;
        const double smallest = affine ? 0.6 : 0.45;
        const double largest = affine ? 1.8 : 2.5;
        // The last corner, from three: an affine map misses a slant's fourth
        // corner by up to a third of the frame's width; the marks found are
        // checked against each other afterwards.
        const double reach = kFrame.width() / (f.knownMm.size() >= 2 ? 2.5 : 4) * scale;
        const Candidate* best = nullptr;
        for (const Candidate& c : candidates) {
            if (c.area < expected * smallest || c.area > expected * largest) continue;
            if (std::any_of(f.marks.begin(), f.marks.end(),
                            [&](const auto& m) { return m && cv::norm(*m - c.centre) < 1; }))
                continue;
            if (!best || cv::norm(c.centre - guess) < cv::norm(best->centre - guess)) best = &c;
        }
        if (!best || cv::norm(best->centre - guess) > reach) continue;
        f.marks[size_t(corner)] = best->centre;
        f.areas[size_t(corner)] = best->area;
        f.knownMm.push_back(corners[corner]);
        f.knownPx.push_back(best->centre);
    }
    return f;
}

// A steep slant (the far edge a third narrower, the page a sixth shorter)
// puts the bottom marks beyond any guess from the top two: every pair of
// candidates below them is tried, and the pair whose frame fits the code best,
// with marks of the size it makes, is taken.
std::optional<Frame> frameBelowTopMarks(const MarksFound& f,
                                        const std::vector<Candidate>& candidates,
                                        const cv::Mat& gray, const Code& found,
                                        const std::vector<Bubble>& bubbles) {
    const cv::Point2f topLeft = *f.marks[0];
    const cv::Point2f topRight = *f.marks[1];
    const double scale = cv::norm(topRight - topLeft) / (kFrame.width() - kMark);
    const cv::Point2f across = (topRight - topLeft) / float(cv::norm(topRight - topLeft));
    const cv::Point2f down(-across.y, across.x);
    std::vector<const Candidate*> below;
    for (const Candidate& c : candidates) {
        const double depth = (c.centre - topLeft).dot(down) / scale;
        const double size = c.area / (kMark * kMark * scale * scale);
        if (depth > kFrame.height() * 0.4 && size > 0.3 && size < 3) below.push_back(&c);
    }
    const std::array<cv::Point2f, 4> corners = marksMm();
    const std::vector<cv::Point2f> mm(corners.begin(), corners.end());
    std::optional<Frame> best;
    double bestMisfit = 0;
    for (const Candidate* right : below) {
        for (const Candidate* left : below) {
            if (right == left) continue;
            const std::array<cv::Point2f, 4> four{topLeft, topRight, right->centre, left->centre};
            const std::array<double, 4> sizes{f.areas[0], f.areas[1], right->area, left->area};
            std::optional<Frame> frame = frameFrom(four, sizes, gray, found, bubbles);
            if (!frame) continue;
            const double misfit =
                codeMisfit(cv::getPerspectiveTransform(mm, frame->marksPx), found);
            if (!best || misfit < bestMisfit) {
                best = frame;
                bestMisfit = misfit;
            }
        }
    }
    return best;
}

// Where a covered corner mark stands, from the three others. Three marks
// place a sheet that lies flat; a photo's slant moves the fourth corner where
// no three points can tell. The code beside the top-right mark stands in for
// it; elsewhere the printed bubbles nearest the covered corner must lie where
// the three marks put them. nullopt with the reason when it cannot be placed.
std::optional<cv::Point2f> standInMark(int corner, const MarksFound& f, const cv::Mat& gray,
                                       const Code& found, const std::vector<cv::Point2f>& codePx,
                                       const std::vector<Bubble>& bubbles, QString* problem) {
    const std::array<cv::Point2f, 4> corners = marksMm();
    if (corner == 1) {
        std::vector<cv::Point2f> mm = codeMm();
        std::vector<cv::Point2f> px = codePx;
        for (size_t i = 0; i < f.knownMm.size(); ++i) {
            // The marks are found to a fraction of a pixel, the code's
            // corners to about one: they count several times.
            for (int k = 0; k < 4; ++k) {
                mm.push_back(f.knownMm[i]);
                px.push_back(f.knownPx[i]);
            }
        }
        const cv::Mat h = fitPerspective(mm, px);
        if (h.empty() || codeMisfit(h, found) > 0.8) {
            *problem = QStringLiteral(
                "the top-right corner mark was not found (covered?), and the code beside it "
                "does not place the sheet exactly");
            return std::nullopt;
        }
        return apply(h, corners[1]);
    }
    const cv::Mat h = mmToPage(f.knownMm, f.knownPx, codePx);
    const std::optional<double> off = outlineOffset(gray, h, corners[size_t(corner)], bubbles);
    // A third of a millimetre moves a bubble's disc by a tenth of its radius.
    if (!off || *off > 0.35) {
        *problem = QStringLiteral(
                       "the %1 corner mark was not found (covered?), and the bubbles near "
                       "it are not where the other three marks put them")
                       .arg(QLatin1String(kCornerNames[size_t(corner)]));
        return std::nullopt;
    }
    return apply(h, corners[size_t(corner)]);
}

}  // namespace

std::optional<Frame> locateFrame(const cv::Mat& gray, const Code& found,
                                 const std::vector<Bubble>& bubbles, QString* problem) {
    const std::vector<cv::Point2f> codePx(found.corners.begin(), found.corners.end());
    const double pxPerMm = std::abs(fitSimilarity(codeMm(), codePx).turn);
    const std::vector<Candidate> candidates = markCandidates(gray, pxPerMm);
    const MarksFound f = nearestMarks(candidates, codePx);
    std::vector<int> missing;
    for (int corner = 0; corner < 4; ++corner) {
        if (!f.marks[size_t(corner)]) missing.push_back(corner);
    }
    const QString notTheSheets = QStringLiteral(
        "the corner marks found do not frame the sheet's code; the sheet cannot be placed");
    if (missing.empty()) {
        const std::array<cv::Point2f, 4> four{*f.marks[0], *f.marks[1], *f.marks[2], *f.marks[3]};
        if (std::optional<Frame> frame = frameFrom(four, f.areas, gray, found, bubbles))
            return frame;
    }
    if (f.marks[0] && f.marks[1]) {
        if (std::optional<Frame> frame = frameBelowTopMarks(f, candidates, gray, found, bubbles))
            return frame;
    }
    if (missing.empty()) {
        // A page that is not flat: the reading follows its rows, or names it.
        const std::array<cv::Point2f, 4> four{*f.marks[0], *f.marks[1], *f.marks[2], *f.marks[3]};
        if (std::optional<Frame> frame = frameFrom(four, f.areas, gray, found, bubbles, true))
            return frame;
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
    // One mark covered (a thumb, a staple).
    const int corner = missing.front();
    const std::optional<cv::Point2f> standIn =
        standInMark(corner, f, gray, found, codePx, bubbles, problem);
    if (!standIn) return std::nullopt;
    std::array<cv::Point2f, 4> four;
    for (int c = 0; c < 4; ++c) four[size_t(c)] = c == corner ? *standIn : *f.marks[size_t(c)];
    std::optional<Frame> frame = frameFrom(four, f.areas, gray, found, bubbles);
    if (!frame) *problem = notTheSheets;
    return frame;
}

bool unframedMarks(const cv::Mat& gray, double pxPerMm, const std::vector<Frame>& frames) {
    const std::vector<Candidate> candidates = markCandidates(gray, pxPerMm);
    const double expected = kMark * kMark * pxPerMm * pxPerMm;
    std::vector<const Candidate*> loose;
    for (const Candidate& c : candidates) {
        if (c.area < 0.4 * expected || c.area > 2.5 * expected) continue;
        const bool framed = std::any_of(frames.begin(), frames.end(), [&](const Frame& f) {
            return cv::pointPolygonTest(f.marksPx, c.centre, true) >= -kMark * pxPerMm;
        });
        if (!framed) loose.push_back(&c);
    }
    // Two marks of about the same size, as far apart as the frame is wide or high.
    const double wide = (kFrame.width() - kMark) * pxPerMm;
    const double high = (kFrame.height() - kMark) * pxPerMm;
    for (size_t i = 0; i < loose.size(); ++i) {
        for (size_t j = i + 1; j < loose.size(); ++j) {
            const double ratio = loose[i]->area / loose[j]->area;
            if (ratio < 0.5 || ratio > 2) continue;
            const double apart = cv::norm(loose[i]->centre - loose[j]->centre);
            if (std::abs(apart - wide) < 0.25 * wide || std::abs(apart - high) < 0.2 * high)
                return true;
        }
    }
    return false;
}

}  // namespace scan
