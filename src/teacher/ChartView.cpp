// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/ChartView.h"

#include <QFontMetricsF>
#include <QPainter>

#include "classresults/ClassReport.h"

ChartView::ChartView(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setAutoFillBackground(false);
    setMinimumSize(320, 240);
    // Two charts one above the other, the lower with its legend: below this
    // their axis titles no longer fit beside the plots.
    if (kind == Questions) setMinimumHeight(380);
}

void ChartView::setAnalysis(const ClassAnalysis* analysis) {
    analysis_ = analysis;
    if (kind_ == Options) setMinimumHeight(240);  // grows again as it paints
    updateGeometry();
    update();
}

void ChartView::setQuestionTexts(const QStringList& texts) {
    questionTexts_ = texts;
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
        // Each question's bars under its number and text, its flags in words below.
        qreal y = area.top();
        QFont bold = font();
        bold.setBold(true);
        const QFontMetricsF boldMetrics(bold, this);
        for (const ItemStatistics& item : analysis_->items) {
            QString heading = tr("Question %1").arg(item.question);
            if (questionTexts_.size() >= item.question)
                heading += QStringLiteral(": ") + questionTexts_.at(item.question - 1);
            painter.setFont(bold);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(area.left(), y + boldMetrics.ascent()),
                             boldMetrics.elidedText(heading, Qt::ElideRight, area.width()));
            y += boldMetrics.height() + 4;
            painter.setFont(font());
            for (const ItemFlag& flag : item.flags) {
                // Flags are sentences: wrapped, never cut.
                const QString text = QStringLiteral("\u2022 ") + flag.text;
                const QRectF box(area.left(), y, area.width(), 10000);
                const QRectF used = painter.boundingRect(box, Qt::TextWordWrap, text);
                painter.drawText(box, Qt::TextWordWrap, text);
                y += used.height();
            }
            y += 2;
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
