// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QString>

#include "classresults/ClassGrading.h"
#include "files/Files.h"
#include "model/TestProgram.h"
#include "versions/Versions.h"

// A result sheet for each student, ready to hand back: one page a student with
// the name, the ID, the score and, question by question in the order the
// student's paper printed them, the answer beside the key, whether it counted,
// and the teacher's decision on it; the decisions about the whole test below.
// Needs a QGuiApplication for its fonts; no screen.
struct StudentSheetOptions {
    QString title;  // the test's name
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    // The decisions the students were graded by, or none.
    const GradingDecisions* decisions = nullptr;
    // The versions printed: version n at index n - 1. A student of a version
    // not among them sees the test's own numbering and letters.
    QList<Version> versions;
};

// All students, one page each, in the order given.
QByteArray studentSheetsPdf(const QList<GradedStudent>& students, const TestProgram& test,
                            int count, const StudentSheetOptions& options);

// A file name for a student's own sheet from the ID: letters, digits, '-',
// '_' and '.' kept, anything else (a slash, a blank, a control character) as
// '_', never empty and never beginning with a dot; ".pdf" added.
QString studentSheetFileName(const QString& id);

// One PDF per student into folder (made when missing), named by ID. Two IDs
// that come out as the same name get "-2", "-3" after the second and later.
// Each file is written whole or not at all; the first failure stops it, its
// path in the result.
FileResult writeStudentSheetFolder(const QString& folder, const QList<GradedStudent>& students,
                                   const TestProgram& test, int count,
                                   const StudentSheetOptions& options);
