// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QStringList>

#include "classresults/ItemAnalysis.h"

class QPainter;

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
