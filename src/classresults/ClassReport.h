// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "classresults/ItemAnalysis.h"
#include "classresults/ReportCharts.h"
#include "model/TestProgram.h"

// The class report as a printable PDF: the test's figures and the score
// histogram, a chart of each question's facility and discrimination, then each
// question with its options as bars (the key marked) and its flags in words.
// Needs a QGuiApplication for its fonts; no screen.
struct ClassReportOptions {
    QString title;                                   // the test's name, on the first page
    QPageSize::PageSizeId pageSize = QPageSize::A4;  // A4 or Letter
    // The teacher's grading decisions in words (decisionTexts), stated on the
    // first page; none, none is stated.
    QStringList decisions;
};

QByteArray classReportPdf(const ClassAnalysis& analysis, const TestProgram& test,
                          const ClassReportOptions& options);

// How the report's figures are counted, a sentence each, as the report's last
// section prints them.
QStringList classReportMethods();
