// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding the answer sheets on a page: their codes first (CodeSearch), then
// the four corner marks of each one's frame (CornerMarks), and the frame
// straightened (Straighten). Used inside brevox_paper
// only (it speaks OpenCV).

#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <opencv2/core.hpp>
#include <optional>
#include <vector>

#include "model/TestProgram.h"
#include "paper/SheetCode.h"
#include "versions/Versions.h"

namespace scan {

// The frame is straightened to this many pixels a millimetre before it is read.
constexpr double kCanon = 8.0;

// The page's grey levels, shared with the image when it is grey already.
cv::Mat grayMat(const QImage& gray);

struct Code {
    SheetCode code;
    std::array<cv::Point2f, 4> corners;  // top-left, top-right, bottom-right, bottom-left
};

// The sheet codes on the page, with their corners in page pixels: the one
// found first, then, where the page has room for more than one sheet, those
// of the other sheets beside it that a quick search finds (moreCodes searches
// hard). stop, when given, is asked between the
// searches: true gives up. A page covered with code-like squares is not
// searched (the search would take minutes): problem, when given, then says so.
std::vector<Code> findCodes(const cv::Mat& gray, const std::function<bool()>& stop = {},
                            QString* problem = nullptr);

// The codes of other sheets than those known, searched hard (trying harder,
// and on the page reduced half as much): only for a page that shows another
// sheet's corner marks, for it costs many times the first search.
std::vector<Code> moreCodes(const cv::Mat& gray, const std::vector<Code>& known,
                            const std::function<bool()>& stop = {});

// Whether the page has room for another sheet beside the one of this code.
bool roomForAnother(const cv::Mat& gray, const Code& code);

cv::Point2f codeCentre(const Code& code);

// The frame found on the page: its corner marks' centres (top-left,
// top-right, bottom-right, bottom-left) and the map from the straightened
// frame (kCanon pixels a millimetre) to the page.
struct Frame {
    std::vector<cv::Point2f> marksPx;
    cv::Mat canonToImage;
    // Placed by its four corner marks only, the code and the bubbles near the
    // bottom corners further off than a flat page puts them: a page that is
    // not flat, to be read only where its rows of bubbles can be followed.
    bool loose = false;
};

// A bubble printed on the sheet, in millimetres of the frame.
struct Bubble {
    cv::Point2f centreMm;
    double diameterMm;
};

// The bubbles printed on a sheet of questions 1..count of a version, and the
// ID's grid when idGrid.
std::vector<Bubble> printedBubbles(const TestProgram& data, const Version& version, int count,
                                   bool idGrid);

// The frame of the sheet whose code is there, the printed bubbles checking
// it; nullopt with the reason when its corner marks cannot be found.
std::optional<Frame> locateFrame(const cv::Mat& gray, const Code& code,
                                 const std::vector<Bubble>& bubbles, QString* problem);

// Whether the page shows the corner marks of a sheet outside the frames
// given (two of them as far apart as a frame's side): a sheet whose code was
// not read. pxPerMm is the scale of the sheets found.
bool unframedMarks(const cv::Mat& gray, double pxPerMm, const std::vector<Frame>& frames);

// The frame straightened at kCanon pixels a millimetre, but only within
// areas (in those pixels); the rest is left white.
cv::Mat straighten(const cv::Mat& gray, const Frame& frame, const std::vector<cv::Rect>& areas);

// The whole frame straightened at reviewScale pixels a millimetre, for the review.
QImage reviewPicture(const cv::Mat& gray, const Frame& frame, double reviewScale);

}  // namespace scan
