// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/FrameGeometry.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "paper/SheetLayout.h"

namespace scan {

using namespace sheet;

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

const std::array<const char*, 4> kCornerNames{"top-left", "top-right", "bottom-right",
                                              "bottom-left"};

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

}  // namespace scan
