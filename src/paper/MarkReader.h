// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading the marks of a straightened sheet: each bubble's darkness and the
// one option (or ID digit) marked among a question's bubbles. Used inside
// brevox_paper only (it speaks OpenCV).

#include <opencv2/core.hpp>
#include <vector>

#include "model/TestProgram.h"
#include "paper/Scanner.h"

namespace scan {

// The areas of the straightened frame (kCanon pixels a millimetre) whose
// pixels the bubbles are read from: a column of answers of count questions at
// a time, and the ID's grid when idGrid.
std::vector<cv::Rect> bubbleAreas(int count, bool idGrid);

// The answers of questions 1..count of sheet->version marked in the
// straightened frame: sets sheet->printed, sheet->answers and sheet->darkness.
// Marks are judged against the sheet's own: returns how much paler than a
// usual hand's its fills are (1 for a usual hand, up to 3 for a hard pencil).
// From this gain on a sheet's marks are named pale.
constexpr double kPaleGain = 1.3;
double readAnswers(const cv::Mat& canon, const TestProgram& data, int count, ReadSheet* sheet);

// The student's ID bubbled in the grid, judged with the answers' gain: sets
// sheet->studentId, or sheet->idUndecided when a digit cannot be decided.
void readStudentId(const cv::Mat& canon, double gain, ReadSheet* sheet);

// Light made even within the areas of the straightened frame: where the
// paper's brightness changes across an area (a shadow's edge, a hand's
// shadow), each pixel is taken against the paper right there, found by a
// closing that removes every mark narrower than a bubble. Returns nothing;
// areas whose light is even enough are left as they are. True where one was
// evened out.
bool evenLight(cv::Mat* canon, const std::vector<cv::Rect>& areas);

// A page of one bit a pixel (a copier's black-and-white mode, thresholded or
// dithered): its black pixels are ink, and a bubble's darkness is the share
// of them, which a little blur turns into grey: a dither's sparse dots (an
// erasure) stay light, a solid fill stays dark.
bool isBilevel(const cv::Mat& gray, const std::vector<cv::Point2f>& marksPx);
void smoothBilevel(cv::Mat* canon, const std::vector<cv::Rect>& areas);

}  // namespace scan
