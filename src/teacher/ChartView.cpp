// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/ChartView.h"

#include <QPainter>

#include "classresults/ClassReport.h"

ChartView::ChartView(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setAutoFillBackground(false);
    setMinimumSize(320, 240);
}

void ChartView::setAnalysis(const ClassAnalysis* analysis) {
    analysis_ = analysis;
    if (kind_ == Options) setMinimumHeight(240);  // grows again as it paints
    updateGeometry();
    update();
}

QSize ChartView::sizeHint() const { return {560, 420}; }

void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The charts are drawn for paper: dark on white, whatever the desktop's colours.
    painter.fillRect(rect(), Qt::white);
    if (!analysis_ || analysis_->test.students == 0) {
        painter.setPen(Qt::darkGray);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         tr("Grade a class to see this chart."));
        return;
    }
    const qreal margin = 12;
    const QRectF area = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    switch (kind_) {
    case Scores:
        paintScoreHistogram(painter, area, *analysis_);
        break;
    case Questions: {
        const qreal half = (area.height() - margin) / 2;
        paintFacilityChart(painter, QRectF(area.left(), area.top(), area.width(), half), *analysis_);
        paintDiscriminationChart(
            painter, QRectF(area.left(), area.top() + half + margin, area.width(), half),
            *analysis_);
        break;
    }
    case Options: {
        // Each question takes the height its bars need; the widget grows to
        // hold them all and its scroll area scrolls.
        qreal y = area.top();
        for (const ItemStatistics& item : analysis_->items) {
            const qreal height = optionBarsHeight(painter, item);
            paintOptionBars(painter, QRectF(area.left(), y, area.width(), height), item);
            y += height + margin;
        }
        const int needed = int(y + margin);
        if (minimumHeight() != needed) setMinimumHeight(needed);
        break;
    }
    }
}
