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
void readAnswers(const cv::Mat& canon, const TestProgram& data, int count, ReadSheet* sheet);

// The student's ID bubbled in the grid: sets sheet->studentId, or
// sheet->idUndecided when a digit cannot be decided.
void readStudentId(const cv::Mat& canon, ReadSheet* sheet);

}  // namespace scan
