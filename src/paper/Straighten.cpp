// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's frame straightened: the areas the marks are read from, and the
// review's picture.
#include <cmath>
#include <cstring>
#include <opencv2/imgproc.hpp>

#include "paper/AnswerSheet.h"
#include "paper/SheetLayout.h"
#include "paper/SheetLocator.h"

namespace scan {

using namespace sheet;

cv::Mat grayMat(const QImage& gray) {
    return cv::Mat(gray.height(), gray.width(), CV_8UC1, const_cast<uchar*>(gray.constBits()),
                   size_t(gray.bytesPerLine()));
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
