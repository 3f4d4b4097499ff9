// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "classresults/ItemAnalysis.h"
#include "model/TestProgram.h"

class QPainter;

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

// The charts, each into a rectangle of any painter (a PDF page or a window).
// Sizes of text and lines follow the painter's device resolution.
void paintScoreHistogram(QPainter& painter, const QRectF& area, const ClassAnalysis& analysis);
void paintFacilityChart(QPainter& painter, const QRectF& area, const ClassAnalysis& analysis);
void paintDiscriminationChart(QPainter& painter, const QRectF& area, const ClassAnalysis& analysis);
// Each shown choice a row: its letter (and the key mark), the option's text
// from item.optionTexts elided to the room left beside the bar, the bar, and
// the percent and count.
void paintOptionBars(QPainter& painter, const QRectF& area, const ItemStatistics& item);
// The texts that paintOptionBars puts beside the letters in area, a row each
// from the top, as elided; empty where a row has none (blank, undecided, an
// option without text).
QStringList optionBarTexts(const QPainter& painter, const QRectF& area, const ItemStatistics& item);

// The height paintOptionBars needs for an item, in the painter's units.
qreal optionBarsHeight(const QPainter& painter, const ItemStatistics& item);
