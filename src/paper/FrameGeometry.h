// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The maps between the frame's millimetres and a page's pixels that placing a
// sheet needs, shared by the search for its corner marks and its
// straightening. Inside brevox_paper only.

#include <array>
#include <complex>
#include <opencv2/core.hpp>
#include <optional>
#include <vector>

#include "paper/SheetLocator.h"

namespace scan {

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

Similarity fitSimilarity(const std::vector<cv::Point2f>& mm, const std::vector<cv::Point2f>& px);

extern const std::array<const char*, 4> kCornerNames;

// The centres of the corner marks in millimetres of the frame, in the order
// of kCornerNames.
std::array<cv::Point2f, 4> marksMm();
// The code's corners in millimetres of the frame (top-left, clockwise).
std::vector<cv::Point2f> codeMm();

cv::Point2f apply(const cv::Mat& h, cv::Point2f p);

// The map from millimetres of the frame to page pixels that the points known
// so far give: the code's corners, then the marks found.
cv::Mat mmToPage(const std::vector<cv::Point2f>& marksMm, const std::vector<cv::Point2f>& marksPx,
                 const std::vector<cv::Point2f>& codePx);

// The perspective map that carries the points mm to px best, by least
// squares (the last element fixed at 1); empty when they do not fix one.
cv::Mat fitPerspective(const std::vector<cv::Point2f>& mm, const std::vector<cv::Point2f>& px);

// The scale of a map at a point: page pixels a millimetre there.
double scaleAt(const cv::Mat& h, cv::Point2f mm);

// The largest distance, in millimetres of the frame there, between where a
// map puts the code's corners and where they were read.
double codeMisfit(const cv::Mat& h, const Code& code);

// How far the printed outlines of the bubbles nearest to a point lie from
// where a map (millimetres of the frame to page pixels) puts them, in
// millimetres; nullopt when no outline is seen there. The bubbles are
// straightened at kCanon pixels a millimetre and matched with a drawn outline
// over shifts of up to kSearch either way, all of them together: a fill or a
// tick over one bubble moves the sum little.
std::optional<double> outlineOffset(const cv::Mat& gray, const cv::Mat& mmToImage,
                                    cv::Point2f nearMm, const std::vector<Bubble>& bubbles);

}  // namespace scan
