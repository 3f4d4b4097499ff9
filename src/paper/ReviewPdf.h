// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QPdfWriter>
#include <QString>
#include <memory>

#include "paper/Scanner.h"

class QPainter;

// The review of a scan, a page a sheet read, written as the scan goes: the
// sheet as it was straightened, every mark that was read circled (green where
// the question was decided, red where it was not), each undecided question
// highlighted and labelled with the test's number, and a heading naming the
// page, the student and the undecided questions by the test's numbers and, on
// a scrambled version, the numbers printed on the sheet. A sheet that was read
// but left out of the answers (a second sheet of a student) says so and why; a
// sheet whose student ID was left undecided says why, with the ID grid
// highlighted. Needs a QGuiApplication for its fonts.
class ReviewPdf {
  public:
    explicit ReviewPdf(QIODevice* device);
    ~ReviewPdf();
    // notGraded: why the sheet was left out of the answers, empty when graded;
    // idProblem: why its ID was left undecided, empty when it was read; note:
    // a sentence more after the sheet's state (a student's second sheet).
    void add(const QString& pageName, const ReadSheet& sheet, const QString& notGraded = {},
             const QString& idProblem = {}, const QString& note = {});
    int pages() const { return pages_; }

  private:
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    int pages_ = 0;
};
