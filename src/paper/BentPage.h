// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A page that does not lie flat (lifted in the middle or at one edge, as a
// sheet taken out of a bag lies): one projective map from the four corner
// marks no longer puts every row where it is. The printed rings themselves
// are the grid: each row of bubbles is found near where the frame puts it,
// row after row from the corner marks inward, and the sheet is straightened
// piece by piece by the offsets found. Old sheets need nothing new printed.
// Inside brevox_paper only (it speaks OpenCV).

#include <array>
#include <opencv2/core.hpp>
#include <vector>

#include "model/TestProgram.h"
#include "paper/SheetLayout.h"
#include "paper/SheetLocator.h"
#include "versions/Versions.h"

namespace scan {

// Where a row of printed bubbles was found against where the frame puts it.
struct RowOffset {
    float yMm = 0;         // the row's centre, in millimetres of the frame
    cv::Point2f offsetMm;  // found minus put
    bool seen = false;     // its rings were found (else the offset is carried from its neighbours)
};

// The rows of each column of answers (0 to 3) and of the ID grid (4), top to
// bottom.
struct RowPlacement {
    std::array<std::vector<RowOffset>, sheet::kColumns + 1> rows;
    double largestMm = 0;  // the largest offset found
    int unseen = 0;        // rows whose rings were not found
    int total = 0;

    // Whether the frame's map alone places the sheet (a flat page).
    bool flat() const { return largestMm <= 0.4; }
    // Whether the rows could be followed well enough to read the sheet by them.
    bool followed() const {
        if (total == 0 || unseen * 10 > total) return false;
        for (const auto& part : rows) {
            if (!part.empty() && (!part.front().seen || !part.back().seen)) return false;
        }
        return true;
    }
};

// The rows of the sheet's bubbles found on the page, near where frame puts them.
RowPlacement followRows(const cv::Mat& gray, const Frame& frame, const TestProgram& data,
                        const Version& version, int count, bool idGrid);

// The frame straightened at kCanon pixels a millimetre within areas (the
// answers' columns, then the ID grid, as bubbleAreas gives them), each row
// moved by its offset: what straighten gives on a flat page.
cv::Mat straightenBent(const cv::Mat& gray, const Frame& frame, const RowPlacement& placement,
                       const std::vector<cv::Rect>& areas);

}  // namespace scan
