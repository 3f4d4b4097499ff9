// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "model/TestProgram.h"

// What the results window prints for a string of letters, or why the letters
// cannot be graded.
struct GradeReportResult {
    QString report;
    QString error;  // a one-line reason; empty when graded

    explicit operator bool() const { return error.isEmpty(); }
};

// Grades a string of letters, one per question, as the test-taking window does,
// and gives what the results window prints: the three score lines, an empty
// line, then the answer entries four to a row. Fails with a one-line reason when
// the string's length differs from count or a letter is not A, B, C or D.
GradeReportResult gradeReport(TestProgram& data, qint16 count, const QString& answers);
