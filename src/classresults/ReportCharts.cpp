// SPDX-License-Identifier: GPL-3.0-or-later
// The charts of the class report, painted with QPainter on a PDF page or a
// window alike: the score histogram, facility, discrimination, option bars.
#include "classresults/ReportCharts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "classresults/ReportStyle.h"

using namespace reportstyle;

namespace {


// Grey shades that print the same on any printer: the key dark, the rest light.
const QColor kKeyFill(40, 40, 40);
const QColor kOptionFill(175, 175, 175);
const QColor kOtherFill(225, 225, 225);
const QColor kGrid(200, 200, 200);

// A step for axis ticks: 1, 2 or 5 times a power of ten, giving at most `ticks` steps.
double tickStep(double span, int ticks) {
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10 * power;
}

// Every how many labels along an axis of `count` slots of `slot` width, so that
// labels as wide as `widest` do not touch.
int labelEvery(int count, qreal slot, qreal widest) {
    for (int every : {1, 2, 5, 10, 20, 25, 50}) {
        if (slot * every >= widest * 1.4 || every >= count) return every;
    }
    return 50;
}

struct Plot {
    QRectF area;  // inside the axes
    double yMin, yMax;
    qreal y(double value) const {
        return area.bottom() - (value - yMin) / (yMax - yMin) * area.height();
    }
};

// Axes with a left scale and horizontal grid lines; returns the inner plot
// rectangle. Room is left for the y labels and a row of x labels below.
Plot axes(QPainter& painter, const QRectF& area, double yMin, double yMax, double step,
          const QString& yTitle, const QString& xTitle, bool percentScale) {
    painter.save();
    painter.setFont(font(7.5));
    const QFontMetricsF fm(painter.font(), painter.device());
    auto label = [&](double v) {
        return percentScale ? percentText(v) : QString::number(v, 'g', 3);
    };
    qreal labelWidth = 0;
    for (double v = yMin; v <= yMax + step / 2; v += step)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(label(v)));
    const qreal line = fm.height();
    Plot plot{QRectF(area.left() + labelWidth + line * 1.6, area.top() + line * 0.6,
                     area.width() - labelWidth - line * 1.8, area.height() - line * 3.0),
              yMin, yMax};
    QPen gridPen(kGrid, mm(painter, 0.2));
    for (double v = yMin; v <= yMax + step / 2; v += step) {
        const qreal y = plot.y(v);
        painter.setPen(gridPen);
        painter.drawLine(QPointF(plot.area.left(), y), QPointF(plot.area.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(plot.area.left() - labelWidth - line * 0.4, y - line / 2, labelWidth, line),
            Qt::AlignRight | Qt::AlignVCenter, label(v));
    }
    painter.setPen(QPen(Qt::black, mm(painter, 0.3)));
    painter.drawLine(plot.area.bottomLeft(), plot.area.topLeft());
    // The y title, turned to run up the left edge.
    painter.save();
    painter.translate(area.left(), plot.area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.area.height() / 2, 0, plot.area.height(), line), Qt::AlignCenter,
                     yTitle);
    painter.restore();
    painter.drawText(QRectF(plot.area.left(), area.bottom() - line, plot.area.width(), line),
                     Qt::AlignCenter, xTitle);
    painter.restore();
    return plot;
}

// Labels under `count` slots of a plot: label(i) for slot i, every so often.
template <typename LabelOf>
void slotLabels(QPainter& painter, const Plot& plot, int count, LabelOf label) {
    painter.save();
    painter.setFont(font(7.5));
    const QFontMetricsF fm(painter.font(), painter.device());
    const qreal slot = plot.area.width() / count;
    qreal widest = 0;
    for (int i = 0; i < count; ++i) widest = std::max(widest, fm.horizontalAdvance(label(i)));
    const int every = labelEvery(count, slot, widest);
    for (int i = 0; i < count; ++i) {
        if (i % every != 0 && i != count - 1) continue;
        if (i == count - 1 && i % every != 0 && (i % every) * slot < widest * 1.4) continue;
        const qreal x = plot.area.left() + slot * (i + 0.5);
        painter.drawText(
            QRectF(x - widest, plot.area.bottom() + fm.height() * 0.2, widest * 2, fm.height()),
            Qt::AlignHCenter | Qt::AlignTop, label(i));
    }
    painter.restore();
}

}  // namespace

void paintScoreHistogram(QPainter& painter, const QRectF& area, const ClassAnalysis& analysis) {
    const int k = analysis.test.questions;
    if (k == 0) return;
    // One bar a score up to 30 questions, then bins of equal width.
    const int width = k + 1 <= 31 ? 1 : int(std::ceil((k + 1) / 25.0));
    const int bins = (k + 1 + width - 1) / width;
    std::vector<qint64> counts(std::size_t(bins), 0);
    for (int s = 0; s <= k; ++s)
        counts[std::size_t(s / width)] += analysis.scoreCounts[std::size_t(s)];
    const qint64 most = std::max<qint64>(1, *std::max_element(counts.begin(), counts.end()));
    const double step = std::max(1.0, tickStep(double(most), 5));
    const double top = std::ceil(double(most) / step) * step;
    const Plot plot = axes(painter, area, 0, top, step, QStringLiteral("Students"),
                           QStringLiteral("Number of questions right (of %1)").arg(k), false);
    painter.save();
    const qreal slot = plot.area.width() / bins;
    painter.setPen(QPen(Qt::black, mm(painter, 0.2)));
    painter.setBrush(kOptionFill);
    for (int b = 0; b < bins; ++b) {
        if (counts[std::size_t(b)] == 0) continue;
        const qreal x = plot.area.left() + slot * b;
        painter.drawRect(QRectF(x + slot * 0.08, plot.y(double(counts[std::size_t(b)])),
                                slot * 0.84,
                                plot.area.bottom() - plot.y(double(counts[std::size_t(b)]))));
    }
    painter.restore();
    slotLabels(painter, plot, bins, [&](int b) {
        const int from = b * width, to = std::min(k, from + width - 1);
        return from == to ? QString::number(from) : QStringLiteral("%1–%2").arg(from).arg(to);
    });
}

void paintFacilityChart(QPainter& painter, const QRectF& area, const ClassAnalysis& analysis) {
    const int k = int(analysis.items.size());
    if (k == 0) return;
    // The two flag thresholds as dashed lines behind the bars.
    const std::pair<double, QString> limits[] = {
        {kHardFacility, QStringLiteral("%1: almost no one").arg(percentText(kHardFacility))},
        {kEasyFacility, QStringLiteral("%1: almost everyone").arg(percentText(kEasyFacility))}};
    // The lines' names stand to the right of the plot, where no bar reaches:
    // room is kept for the longer one.
    painter.save();
    painter.setFont(font(7));
    const QFontMetricsF names(painter.font(), painter.device());
    qreal namesWidth = 0;
    for (const auto& limit : limits)
        namesWidth = std::max(namesWidth, names.horizontalAdvance(limit.second));
    namesWidth += names.height() * 0.6;
    painter.restore();
    const Plot plot = axes(painter, area.adjusted(0, 0, -std::min(namesWidth, area.width() / 3), 0),
                           0, 1, 0.2, QStringLiteral("Right"), QStringLiteral("Question"), true);
    painter.save();
    const qreal slot = plot.area.width() / k;
    painter.setPen(QPen(Qt::black, mm(painter, 0.25), Qt::DashLine));
    for (const auto& limit : limits)
        painter.drawLine(QPointF(plot.area.left(), plot.y(limit.first)),
                         QPointF(plot.area.right(), plot.y(limit.first)));
    painter.setPen(QPen(Qt::black, mm(painter, 0.15)));
    painter.setBrush(kOptionFill);
    for (int q = 0; q < k; ++q) {
        const double f = analysis.items[q].facility;
        const qreal x = plot.area.left() + slot * q;
        painter.drawRect(
            QRectF(x + slot * 0.15, plot.y(f), slot * 0.7, plot.area.bottom() - plot.y(f)));
    }
    // Each line named beyond its right end, level with it.
    painter.setFont(font(7));
    const QFontMetricsF fm(painter.font(), painter.device());
    painter.setPen(Qt::black);
    for (const auto& [limit, name] : limits) {
        const QRectF box(plot.area.right() + fm.height() * 0.3, plot.y(limit) - fm.height() / 2,
                         area.right() - plot.area.right() - fm.height() * 0.3, fm.height());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, name);
    }
    painter.restore();
    slotLabels(painter, plot, k,
               [&](int q) { return QString::number(analysis.items[q].question); });
}

namespace {

// The key of the discrimination chart, right-aligned along the top of area: a
// bar for the point-biserial, a dot for the upper-lower index; on two lines
// when one is too narrow. Returns the height it took.
qreal paintDiscriminationLegend(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.setFont(font(7.5));
    const QFontMetricsF fm(painter.font(), painter.device());
    const qreal line = fm.height();
    const qreal swatch = line * 0.8;
    const qreal gap = line * 0.4;
    const QString texts[] = {QStringLiteral("Bars: point-biserial"),
                             QStringLiteral("Dots: upper-lower index")};
    qreal widths[2];
    for (int i = 0; i < 2; ++i) widths[i] = swatch + gap + fm.horizontalAdvance(texts[i]);
    const bool oneLine = widths[0] + line * 1.5 + widths[1] <= area.width();
    qreal x = area.right() - (oneLine ? widths[0] + line * 1.5 + widths[1] : std::max(widths[0], widths[1]));
    qreal y = area.top();
    for (int i = 0; i < 2; ++i) {
        const QRectF mark(x, y + (line - swatch) / 2, swatch, swatch);
        painter.setPen(QPen(Qt::black, mm(painter, 0.15)));
        if (i == 0) {
            painter.setBrush(kOptionFill);
            painter.drawRect(mark);
        } else {
            const qreal dot = std::min(swatch / 2, mm(painter, 1.0));
            painter.setBrush(kKeyFill);
            painter.drawEllipse(mark.center(), dot, dot);
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + swatch + gap, y, widths[i], line), Qt::AlignLeft | Qt::AlignVCenter,
                         texts[i]);
        if (oneLine) {
            x += widths[i] + line * 1.5;
        } else {
            y += line;
        }
    }
    painter.restore();
    return (oneLine ? line : line * 2) + line * 0.3;
}

}  // namespace

void paintDiscriminationChart(QPainter& painter, const QRectF& area,
                              const ClassAnalysis& analysis) {
    const int k = int(analysis.items.size());
    if (k == 0) return;
    const qreal legendHeight = paintDiscriminationLegend(painter, area);
    const Plot plot =
        axes(painter, area.adjusted(0, legendHeight, 0, 0), -1, 1, 0.5,
             QStringLiteral("Discrimination"), QStringLiteral("Question"), false);
    painter.save();
    const qreal slot = plot.area.width() / k;
    painter.setPen(QPen(Qt::black, mm(painter, 0.3)));
    painter.drawLine(QPointF(plot.area.left(), plot.y(0)), QPointF(plot.area.right(), plot.y(0)));
    // Bars: the point-biserial correlation with the rest of the test.
    // Dots: the upper-lower index.
    painter.setPen(QPen(Qt::black, mm(painter, 0.15)));
    const qreal dot = std::min(slot * 0.35, mm(painter, 1.0));
    for (int q = 0; q < k; ++q) {
        const ItemStatistics& item = analysis.items[q];
        const qreal x = plot.area.left() + slot * q;
        if (!std::isnan(item.pointBiserial)) {
            painter.setBrush(kOptionFill);
            const qreal y0 = plot.y(0), y1 = plot.y(item.pointBiserial);
            painter.drawRect(
                QRectF(x + slot * 0.15, std::min(y0, y1), slot * 0.7, std::abs(y1 - y0)));
        }
        painter.setBrush(kKeyFill);
        painter.drawEllipse(QPointF(x + slot / 2, plot.y(item.discrimination)), dot, dot);
    }
    painter.restore();
    slotLabels(painter, plot, k,
               [&](int q) { return QString::number(analysis.items[q].question); });
}

namespace {

QList<int> shownChoices(const ItemStatistics& item) {
    QList<int> shown;
    for (int c = 0; c < ChoiceKinds; ++c) {
        const bool offered = c <= ChoiceD && item.offered[std::size_t(c)];
        if (offered || c == ChoiceBlank || item.chosen[std::size_t(c)] > 0) shown << c;
    }
    return shown;
}

}  // namespace

qreal optionBarsHeight(const QPainter& painter, const ItemStatistics& item) {
    const QFontMetricsF fm(font(8.5), painter.device());
    return shownChoices(item).size() * fm.height() * 1.35;
}

namespace {

// Where a row of the option bars puts each thing, left to right: the letter
// and the key mark, the option's text, the bar's 100% frame, the figures.
struct OptionBarColumns {
    qreal row;         // the height of a row
    qreal textLeft;    // the option's text, from here
    qreal textWidth;   // ...to the gap before the bar
    qreal barLeft;
    qreal barWidth;
    qreal valueWidth;  // right of the bar, the percent and count
};

OptionBarColumns optionBarColumns(const QPainter& painter, const QRectF& area) {
    const QFontMetricsF fm(font(8.5), painter.device());
    const QFontMetricsF bold(font(8.5, true), painter.device());
    OptionBarColumns c;
    c.row = fm.height() * 1.35;
    c.valueWidth = fm.horizontalAdvance(QStringLiteral(" 100% (100000)"));
    // "D  ✓ key" with a blank after it; "blank" and "undecided", which have
    // no text of their own, run on into the text's column.
    const qreal letters = bold.horizontalAdvance(QStringLiteral("D  ✓ key  "));
    const qreal names = fm.horizontalAdvance(QStringLiteral("undecided ")) +
                        bold.horizontalAdvance(QStringLiteral("✓ key "));
    const qreal room = std::max<qreal>(0, area.width() - letters - c.valueWidth);
    // The text takes two fifths of what the letters and figures leave, and
    // never less than the names need; the bar the rest.
    const qreal columns = std::min(area.width() - c.valueWidth,
                                   std::max(letters + room * 0.4, names));
    c.textLeft = area.left() + letters;
    c.barLeft = area.left() + std::max<qreal>(columns, 0);
    c.textWidth = std::max<qreal>(0, c.barLeft - c.textLeft - fm.horizontalAdvance(QLatin1Char(' ')));
    c.barWidth = std::max<qreal>(0, area.width() - (c.barLeft - area.left()) - c.valueWidth);
    return c;
}

// A shown choice's text as its row shows it: elided to the column.
QString shownOptionText(const QFontMetricsF& fm, const OptionBarColumns& columns,
                        const ItemStatistics& item, int choice) {
    if (choice > ChoiceD) return {};
    return fm.elidedText(item.optionTexts[std::size_t(choice)], Qt::ElideRight, columns.textWidth);
}

}  // namespace

QStringList optionBarTexts(const QPainter& painter, const QRectF& area, const ItemStatistics& item) {
    const OptionBarColumns columns = optionBarColumns(painter, area);
    const QFontMetricsF fm(font(8.5), painter.device());
    QStringList texts;
    for (int c : shownChoices(item)) texts << shownOptionText(fm, columns, item, c);
    return texts;
}

void paintOptionBars(QPainter& painter, const QRectF& area, const ItemStatistics& item) {
    painter.save();
    const OptionBarColumns columns = optionBarColumns(painter, area);
    const QFontMetricsF fm(font(8.5), painter.device());
    const qreal row = columns.row;
    const qreal barLeft = columns.barLeft;
    const qreal barWidth = columns.barWidth;
    const qreal valueWidth = columns.valueWidth;
    qreal y = area.top();
    for (int c : shownChoices(item)) {
        const bool key = c == item.key || (c <= ChoiceD && item.accepted[std::size_t(c)]);
        const bool letter = c <= ChoiceD;
        painter.setFont(font(8.5, key));
        painter.setPen(Qt::black);
        const QString name = choiceName(c) + (key ? QStringLiteral("  ✓ key") : QString());
        painter.drawText(QRectF(area.left(), y, barLeft - area.left(), row),
                         Qt::AlignLeft | Qt::AlignVCenter, name);
        const QString text = shownOptionText(fm, columns, item, c);
        if (!text.isEmpty()) {
            painter.setFont(font(8.5));
            painter.drawText(QRectF(columns.textLeft, y, columns.textWidth, row),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        const double share = item.share[std::size_t(c)];
        painter.setPen(QPen(Qt::black, mm(painter, 0.15)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(barLeft, y + row * 0.2, barWidth, row * 0.6));  // the 100% frame
        painter.setBrush(key ? kKeyFill : letter ? kOptionFill : kOtherFill);
        if (share > 0)
            painter.drawRect(QRectF(barLeft, y + row * 0.2, barWidth * share, row * 0.6));
        painter.setFont(font(8.5, key));
        painter.drawText(
            QRectF(barLeft + barWidth, y, valueWidth, row), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("%1 (%2)").arg(percentText(share)).arg(item.chosen[std::size_t(c)]));
        y += row;
    }
    painter.restore();
}
