// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FormWindow.h"

class PictureBox;
class TestProgram;
class QGroupBox;

// The results of the latest grading, printed once when the window loads.
class frmDisplayGrade : public FormWindow {
    Q_OBJECT
  public:
    explicit frmDisplayGrade(const TestProgram& data);

    // Shows the window beside the test-taking one and prints the score and the answers.
    void Form_Load();

    QGroupBox* Frame2 = nullptr;
    PictureBox* picScore = nullptr;
    QGroupBox* Frame1 = nullptr;
    PictureBox* picAnswers = nullptr;

  private:
    const TestProgram& data_;
};
