// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/ClassReport.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <cmath>

#include "print/PrintFont.h"

namespace {

// Dots per inch of the PDF. Page positions in drawReport are in these units, so at 300 dpi one
// millimetre is about 11.8 units; use mm() rather than bare numbers for lengths that must hold on
// paper.
constexpr int kDpi = 300;
// Used for all four sides. The painter's origin and width already leave the margins out, so the
// layout code starts at 0 and does not add them again.
constexpr qreal kMarginMm = 18.0;

// Grey shades that print the same on any printer: the key dark, the rest light.
const QColor kKeyFill(40, 40, 40);
// Bars of the charts, and options that are not the key.
const QColor kOptionFill(175, 175, 175);
// Bars for blank and undecided answers, which are not options of the question.
const QColor kOtherFill(225, 225, 225);
const QColor kGrid(200, 200, 200);

// Takes the resolution from the painter's device, so the chart functions keep their line widths on
// any device they are given. The vertical resolution serves both directions.
qreal mm(const QPainter& painter, qreal millimetres) {
    return millimetres * painter.device()->logicalDpiY() / 25.4;
}

// The report is set in DejaVu Sans where it is installed; sheets and hand-outs
// prefer Liberation.
QFont font(qreal points, bool bold = false) {
    return printfont::font({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("Noto Sans Thai"), QStringLiteral("sans-serif")},
                           points, bold);
}

// Figures that cannot be worked out arrive as NaN (a correlation when every score is the same, for
// one) and print as a dash instead of "nan".
QString number(double value, int decimals) {
    if (std::isnan(value)) return QStringLiteral("–");
    return QString::number(value, 'f', decimals);
}

// Only exactly 1 takes the singular, so an empty class reads "0 students".
QString counted(qint64 n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// A step for axis ticks: 1, 2 or 5 times a power of ten, giving at most `ticks` steps.
double tickStep(double span, int ticks) {
    // Span must be above 0, since its logarithm is taken. For a span of 23 and 5 ticks raw is 4.6
    // and power 1; 1 and 2 are too small, so the step is 5. For a span of 60 raw is 12 and power
    // 10, which gives 20.
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) return m * power;
    }
    // By its making, raw is not above ten times power, so the loop finds a step; this line covers
    // a rounding error in the logarithm.
    return 10 * power;
}

// Every how many labels along an axis of `count` slots of `slot` width, so that
// labels as wide as `widest` do not touch.
int labelEvery(int count, qreal slot, qreal widest) {
    // The factor 1.4 leaves a gap of two fifths of a label. With slots of 20 and labels of 30, 42
    // is needed: 1 gives 20, 2 gives 40, 5 gives 100, so every fifth is labelled. Once the step
    // reaches count, only the first slot is a multiple of it and a larger step would change
    // nothing.
    for (int every : {1, 2, 5, 10, 20, 25, 50}) {
        if (slot * every >= widest * 1.4 || every >= count) return every;
    }
    // Reached with more than 50 slots that are still too narrow at every fiftieth; the labels may
    // then touch.
    return 50;
}

// Ties a chart's inner rectangle to its value range, so that the axes, the bars and the threshold
// lines are all placed by the same y().
struct Plot {
    QRectF area;  // inside the axes
    double yMin, yMax;
    // Painter coordinates grow downwards, so yMin lands on the bottom edge and yMax on the top. On
    // a range of -1 to 1 and a height of 200, the value 0.5 lies 150 above the bottom. The two
    // limits must differ, or this divides by zero.
    qreal y(double value) const {
        return area.bottom() - (value - yMin) / (yMax - yMin) * area.height();
    }
};

// Axes with a left scale and horizontal grid lines; returns the inner plot
// rectangle. Room is left for the y labels and a row of x labels below.
Plot axes(QPainter& painter, const QRectF& area, double yMin, double yMax, double step,
          const QString& yTitle, const QString& xTitle, bool percentScale) {
    // Saved here and restored at the end, so that the font and pens set for the axes do not leak
    // into the caller's drawing.
    painter.save();
    painter.setFont(font(7.5));
    // Measured for the painter's device, so that widths come out in its units; metrics of the font
    // alone would be for the screen's resolution.
    const QFontMetricsF fm(painter.font(), painter.device());
    auto label = [&](double v) {
        return percentScale ? percentText(v) : QString::number(v, 'g', 3);
    };
    // The widest label is found before anything is drawn, because the plot's left edge depends on
    // it.
    qreal labelWidth = 0;
    // The bound has half a step to spare: adding 0.2 again and again may land slightly above 1,
    // and the top line would then be lost.
    for (double v = yMin; v <= yMax + step / 2; v += step)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(label(v)));
    const qreal line = fm.height();
    // Room in line heights. Left: the turned title, then the labels, then a gap of 0.4 before the
    // axis. Top: 0.6, since the highest label is centred on its grid line and reaches half a line
    // above it. Below remain 3.0 - 0.6 = 2.4 lines, for the slot labels and the x title. Changing
    // one of these means checking the text boxes below and in slotLabels.
    Plot plot{QRectF(area.left() + labelWidth + line * 1.6, area.top() + line * 0.6,
                     area.width() - labelWidth - line * 1.8, area.height() - line * 3.0),
              yMin, yMax};
    QPen gridPen(kGrid, mm(painter, 0.2));
    for (double v = yMin; v <= yMax + step / 2; v += step) {
        const qreal y = plot.y(v);
        painter.setPen(gridPen);
        painter.drawLine(QPointF(plot.area.left(), y), QPointF(plot.area.right(), y));
        painter.setPen(Qt::black);
        // The box ends 0.4 of a line before the axis and is centred on the grid line, so labels of
        // different lengths line up on the right.
        painter.drawText(
            QRectF(plot.area.left() - labelWidth - line * 0.4, y - line / 2, labelWidth, line),
            Qt::AlignRight | Qt::AlignVCenter, label(v));
    }
    // Drawn after the grid, so that the axis covers the left ends of the grey lines.
    painter.setPen(QPen(Qt::black, mm(painter, 0.3)));
    painter.drawLine(plot.area.bottomLeft(), plot.area.topLeft());
    // The y title, turned to run up the left edge.
    painter.save();
    // The origin goes to the middle of the left edge before the turn. After turning by -90 degrees
    // the x direction runs up the page and y runs to the right, which is why the title's box is as
    // wide as the plot is high and one line deep.
    painter.translate(area.left(), plot.area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.area.height() / 2, 0, plot.area.height(), line), Qt::AlignCenter,
                     yTitle);
    painter.restore();
    // Needs the unturned coordinates again, so it must come after the inner restore. It takes the
    // last line of area, below the row that slotLabels fills.
    painter.drawText(QRectF(plot.area.left(), area.bottom() - line, plot.area.width(), line),
                     Qt::AlignCenter, xTitle);
    painter.restore();
    return plot;
}

// Labels under `count` slots of a plot: label(i) for slot i, every so often.
template <typename LabelOf>
void slotLabels(QPainter& painter, const Plot& plot, int count, LabelOf label) {
    // The callers return early for a chart without slots, so count is above 0 for the division
    // below. The label function is called once to measure and again to draw, and must give the
    // same text both times.
    painter.save();
    painter.setFont(font(7.5));
    const QFontMetricsF fm(painter.font(), painter.device());
    const qreal slot = plot.area.width() / count;
    qreal widest = 0;
    // Measures all labels, including those that will be skipped, so the spacing fits whichever
    // ones are drawn.
    for (int i = 0; i < count; ++i) widest = std::max(widest, fm.horizontalAdvance(label(i)));
    const int every = labelEvery(count, slot, widest);
    for (int i = 0; i < count; ++i) {
        // The last slot is let through even when it is no multiple, so that the end of the range
        // can be read off the axis.
        if (i % every != 0 && i != count - 1) continue;
        // Drops that last label when it would run into the one before. With 23 slots and every
        // fifth labelled, the last is slot 22, only 22 % 5 = 2 slots after the label at 20; it
        // stays only if two slots are at least 1.4 labels wide.
        if (i == count - 1 && i % every != 0 && (i % every) * slot < widest * 1.4) continue;
        const qreal x = plot.area.left() + slot * (i + 0.5);
        // Centred under the middle of the slot. The box is twice the widest label, so no label is
        // cut even where it is wider than its slot.
        painter.drawText(
            QRectF(x - widest, plot.area.bottom() + fm.height() * 0.2, widest * 2, fm.height()),
            Qt::AlignHCenter | Qt::AlignTop, label(i));
    }
    painter.restore();
}

// The report gives a question two lines at most, and its own line breaks would use them up.
QString plainQuestion(const QString& text) {
    return text.simplified();  // line breaks and runs of blanks as single blanks
}

}  // namespace

// Reads scoreCounts from 0 to k, so it must hold k + 1 entries: a score of 0 and a full score are
// both possible.
void paintScoreHistogram(QPainter& painter, const QRectF& area, const ClassAnalysis& analysis) {
    const int k = analysis.test.questions;
    if (k == 0) return;
    // One bar a score up to 30 questions, then bins of equal width.
    const int width = k + 1 <= 31 ? 1 : int(std::ceil((k + 1) / 25.0));
    // Rounded up, so that a last, shorter bin is kept. For 40 questions there are 41 scores, width
    // is ceil(1.64) = 2 and bins is 42 / 2 = 21; for 100 questions width is 5 and bins again 21,
    // the last holding the score 100 alone.
    const int bins = (k + 1 + width - 1) / width;
    std::vector<qint64> counts(std::size_t(bins), 0);
    for (int s = 0; s <= k; ++s)
        counts[std::size_t(s / width)] += analysis.scoreCounts[std::size_t(s)];
    // At least 1, so that a class without students still gives tickStep a span above 0 and the
    // axis a height.
    const qint64 most = std::max<qint64>(1, *std::max_element(counts.begin(), counts.end()));
    // Students are whole, so the step is too. If the fullest bin holds 2, tickStep gives 0.5,
    // which is raised to 1.
    const double step = std::max(1.0, tickStep(double(most), 5));
    // The axis ends on a grid line at or above the tallest bar: 23 students with a step of 5 give
    // 25.
    const double top = std::ceil(double(most) / step) * step;
    const Plot plot = axes(painter, area, 0, top, step, QStringLiteral("Students"),
                           QStringLiteral("Number of questions right (of %1)").arg(k), false);
    painter.save();
    const qreal slot = plot.area.width() / bins;
    painter.setPen(QPen(Qt::black, mm(painter, 0.2)));
    painter.setBrush(kOptionFill);
    for (int b = 0; b < bins; ++b) {
        // A bar of no height would still show its outline as a line on the axis.
        if (counts[std::size_t(b)] == 0) continue;
        const qreal x = plot.area.left() + slot * b;
        // Eight hundredths of the slot stay free on each side, so neighbouring bars do not touch.
        painter.drawRect(QRectF(x + slot * 0.08, plot.y(double(counts[std::size_t(b)])),
                                slot * 0.84,
                                plot.area.bottom() - plot.y(double(counts[std::size_t(b)]))));
    }
    painter.restore();
    slotLabels(painter, plot, bins, [&](int b) {
        // The last bin is cut off at k: with 40 questions and a width of 2, bin 20 would run from
        // 40 to 41 and is labelled just "40".
        const int from = b * width, to = std::min(k, from + width - 1);
        return from == to ? QString::number(from) : QStringLiteral("%1–%2").arg(from).arg(to);
    });
}

void paintFacilityChart(QPainter& painter, const QRectF& area, const ClassAnalysis& analysis) {
    // Counts the analysed items, not the questions of the test: a question left out of the
    // analysis gets no slot.
    const int k = int(analysis.items.size());
    if (k == 0) return;
    const Plot plot =
        axes(painter, area, 0, 1, 0.2, QStringLiteral("Right"), QStringLiteral("Question"), true);
    painter.save();
    const qreal slot = plot.area.width() / k;
    // The two flag thresholds as dashed lines behind the bars.
    const std::pair<double, QString> limits[] = {
        {kHardFacility, QStringLiteral("%1: almost no one").arg(percentText(kHardFacility))},
        {kEasyFacility, QStringLiteral("%1: almost everyone").arg(percentText(kEasyFacility))}};
    // The lines come before the bars, which may cover them; their names come after the bars.
    painter.setPen(QPen(Qt::black, mm(painter, 0.25), Qt::DashLine));
    for (const auto& limit : limits)
        painter.drawLine(QPointF(plot.area.left(), plot.y(limit.first)),
                         QPointF(plot.area.right(), plot.y(limit.first)));
    painter.setPen(QPen(Qt::black, mm(painter, 0.15)));
    painter.setBrush(kOptionFill);
    for (int q = 0; q < k; ++q) {
        // Facility is a share from 0 to 1, the same range as the axis, so it needs no scaling. A
        // question no one got right leaves a flat line at the bottom.
        const double f = analysis.items[q].facility;
        const qreal x = plot.area.left() + slot * q;
        painter.drawRect(
            QRectF(x + slot * 0.15, plot.y(f), slot * 0.7, plot.area.bottom() - plot.y(f)));
    }
    // Each line named at its right end, above it, on a white ground that a bar
    // cannot hide.
    painter.setFont(font(7));
    const QFontMetricsF fm(painter.font(), painter.device());
    painter.setPen(Qt::black);
    for (const auto& [limit, name] : limits) {
        const qreal width = fm.horizontalAdvance(name) + fm.height() * 0.4;
        // The box ends a twentieth of a line above the threshold, so the white ground does not
        // wipe out the dashed line it names.
        const QRectF box(plot.area.right() - width, plot.y(limit) - fm.height() * 1.05, width,
                         fm.height());
        painter.fillRect(box, Qt::white);
        painter.drawText(box, Qt::AlignCenter, name);
    }
    painter.restore();
    // Labelled by the item's own question number, since slots and numbers drift apart once a
    // question is left out: if question 2 is missing, the second slot is question 3.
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
    // Both entries and a gap of one and a half lines must fit side by side.
    const bool oneLine = widths[0] + line * 1.5 + widths[1] <= area.width();
    // On two lines both entries start at the same x, set by the wider one, so that the marks stand
    // under each other.
    qreal x = area.right() - (oneLine ? widths[0] + line * 1.5 + widths[1] : std::max(widths[0], widths[1]));
    qreal y = area.top();
    for (int i = 0; i < 2; ++i) {
        const QRectF mark(x, y + (line - swatch) / 2, swatch, swatch);
        painter.setPen(QPen(Qt::black, mm(painter, 0.15)));
        if (i == 0) {
            painter.setBrush(kOptionFill);
            painter.drawRect(mark);
        } else {
            // Capped at 1 mm like the dots of the chart itself, so that the mark looks like what
            // it explains.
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
    // Includes a small gap below the key. The caller takes this height off the top of the chart's
    // area.
    return (oneLine ? line : line * 2) + line * 0.3;
}

}  // namespace

void paintDiscriminationChart(QPainter& painter, const QRectF& area,
                              const ClassAnalysis& analysis) {
    const int k = int(analysis.items.size());
    if (k == 0) return;
    // The key is painted first, because only then is it known how much height the axes have left.
    const qreal legendHeight = paintDiscriminationLegend(painter, area);
    // Both figures lie between -1 and 1, so the range is fixed and two classes' charts can be
    // compared by eye.
    const Plot plot =
        axes(painter, area.adjusted(0, legendHeight, 0, 0), -1, 1, 0.5,
             QStringLiteral("Discrimination"), QStringLiteral("Question"), false);
    painter.save();
    const qreal slot = plot.area.width() / k;
    painter.setPen(QPen(Qt::black, mm(painter, 0.3)));
    // The zero line is drawn heavier than the grid, since it parts the questions that favour
    // strong students from those that favour weak ones.
    painter.drawLine(QPointF(plot.area.left(), plot.y(0)), QPointF(plot.area.right(), plot.y(0)));
    // Bars: the point-biserial correlation with the rest of the test.
    // Dots: the upper-lower index.
    painter.setPen(QPen(Qt::black, mm(painter, 0.15)));
    // A radius of 0.35 of a slot makes dots 0.7 wide, so neighbours at the same height stay apart;
    // with few questions the 1 mm cap applies.
    const qreal dot = std::min(slot * 0.35, mm(painter, 1.0));
    for (int q = 0; q < k; ++q) {
        const ItemStatistics& item = analysis.items[q];
        const qreal x = plot.area.left() + slot * q;
        // Without a correlation there is no bar, but the dot is still drawn: the two figures are
        // independent.
        if (!std::isnan(item.pointBiserial)) {
            painter.setBrush(kOptionFill);
            // A negative value hangs down from the zero line. The smaller y is then the zero line
            // itself, and the height must be made positive.
            const qreal y0 = plot.y(0), y1 = plot.y(item.pointBiserial);
            painter.drawRect(
                QRectF(x + slot * 0.15, std::min(y0, y1), slot * 0.7, std::abs(y1 - y0)));
        }
        painter.setBrush(kKeyFill);
        // Drawn after the bar of its slot, so that the dot stays visible on it.
        painter.drawEllipse(QPointF(x + slot / 2, plot.y(item.discrimination)), dot, dot);
    }
    painter.restore();
    slotLabels(painter, plot, k,
               [&](int q) { return QString::number(analysis.items[q].question); });
}

namespace {

// The rows of a question's option bars, in order. The height, the texts and the painting all go
// through this list; a choice added for one of them alone would put the rows out of step.
QList<int> shownChoices(const ItemStatistics& item) {
    QList<int> shown;
    for (int c = 0; c < ChoiceKinds; ++c) {
        // A letter is shown if offered, even when no one chose it, and also when it was chosen
        // without being offered. Blank has a row in any case; other kinds only when they occur.
        // The offered flags are read for letters only.
        const bool offered = c <= ChoiceD && item.offered[std::size_t(c)];
        if (offered || c == ChoiceBlank || item.chosen[std::size_t(c)] > 0) shown << c;
    }
    return shown;
}

}  // namespace

// Must use the same font and the same factor 1.35 as optionBarColumns, since the report reserves
// this height before painting. Five choices take 6.75 line heights.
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

// Depends on the painter and the area but not on the item, so the bars of all questions painted in
// equal areas line up down the page.
OptionBarColumns optionBarColumns(const QPainter& painter, const QRectF& area) {
    const QFontMetricsF fm(font(8.5), painter.device());
    const QFontMetricsF bold(font(8.5, true), painter.device());
    OptionBarColumns c;
    c.row = fm.height() * 1.35;
    // Sized for a count of six digits, so the figures do not shift from row to row.
    c.valueWidth = fm.horizontalAdvance(QStringLiteral(" 100% (100000)"));
    // "D  ✓ key" with a blank after it; "blank" and "undecided", which have
    // no text of their own, run on into the text's column.
    const qreal letters = bold.horizontalAdvance(QStringLiteral("D  ✓ key  "));
    const qreal names = fm.horizontalAdvance(QStringLiteral("undecided ")) +
                        bold.horizontalAdvance(QStringLiteral("✓ key "));
    // What the letters and figures leave for text and bar; 0 when the area is too narrow for even
    // those.
    const qreal room = std::max<qreal>(0, area.width() - letters - c.valueWidth);
    // The text takes two fifths of what the letters and figures leave, and
    // never less than the names need; the bar the rest.
    const qreal columns = std::min(area.width() - c.valueWidth,
                                   std::max(letters + room * 0.4, names));
    c.textLeft = area.left() + letters;
    c.barLeft = area.left() + std::max<qreal>(columns, 0);
    // One blank is held back, so that a full-length text does not touch the bar's frame.
    c.textWidth = std::max<qreal>(0, c.barLeft - c.textLeft - fm.horizontalAdvance(QLatin1Char(' ')));
    c.barWidth = std::max<qreal>(0, area.width() - (c.barLeft - area.left()) - c.valueWidth);
    return c;
}

// A shown choice's text as its row shows it: elided to the column.
QString shownOptionText(const QFontMetricsF& fm, const OptionBarColumns& columns,
                        const ItemStatistics& item, int choice) {
    // Blank and undecided have no option text, and optionTexts is indexed by letter only.
    if (choice > ChoiceD) return {};
    return fm.elidedText(item.optionTexts[std::size_t(choice)], Qt::ElideRight, columns.textWidth);
}

}  // namespace

// Uses the same columns and the same eliding as paintOptionBars, so a caller learns what would be
// shown without painting it. There is one entry for each shown choice, empty for a row without
// text.
QStringList optionBarTexts(const QPainter& painter, const QRectF& area, const ItemStatistics& item) {
    const OptionBarColumns columns = optionBarColumns(painter, area);
    const QFontMetricsF fm(font(8.5), painter.device());
    QStringList texts;
    for (int c : shownChoices(item)) texts << shownOptionText(fm, columns, item, c);
    return texts;
}

// Rows run down from the top of area without a look at its height; the caller provides the height
// that optionBarsHeight gives.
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
        // More than one row can be marked as key, as accepted letters count along with the key.
        // The accepted flags are read for letters only.
        const bool key = c == item.key || (c <= ChoiceD && item.accepted[std::size_t(c)]);
        const bool letter = c <= ChoiceD;
        painter.setFont(font(8.5, key));
        painter.setPen(Qt::black);
        const QString name = choiceName(c) + (key ? QStringLiteral("  ✓ key") : QString());
        // The box reaches to the bar rather than to the text column, because "undecided" has no
        // option text and may run on into that space.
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
        // The key's shade wins over the letter's, so it stands out even when few chose it.
        painter.setBrush(key ? kKeyFill : letter ? kOptionFill : kOtherFill);
        // A share of 0 shows the empty frame only; a bar of no width would draw its outline over
        // the frame's left side.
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

namespace {

// Lays blocks down the pages of a PDF, starting a new page when one does not fit.
class Pages {
  public:
    // total: the pages of the whole report ("Page 2 of 5"); 0 while it is not known.
    Pages(QPdfWriter& writer, QPainter& painter, int total)
        : writer_(writer),
          painter_(painter),
          total_(total),
          width_(painter.device()->width()),
          height_(painter.device()->height() - footer()) {
        // The first page's footer is drawn here, since newPage does it only for the pages that
        // follow.
        drawFooter();
    }

    qreal width() const { return width_; }
    // The top of the free space on the current page. Code that draws there by itself must call
    // ensure before and skip after, or the next block lands on top of it.
    qreal y() const { return y_; }
    int page() const { return page_; }

    // On an empty page nothing is done, however tall the block: a new page would offer no more
    // room and only leave a blank one behind.
    void ensure(qreal height) {
        if (y_ > 0 && y_ + height > height_) newPage();
    }
    // The order matters: the writer turns the page first so that the footer lands on the new one,
    // and the number goes up before the footer prints it.
    void newPage() {
        writer_.newPage();
        ++page_;
        y_ = 0;
        drawFooter();
    }
    // Does not turn the page. Space that runs past the bottom makes the next ensure do so, and
    // that page then starts at its top.
    void skip(qreal h) { y_ += h; }

    // Wrapped text across the full width (or `indent` in from the left).
    void text(const QString& text, const QFont& f, qreal indent = 0) {
        // Set before measuring, as boundingRect uses the painter's current font. It also stays set
        // afterwards, so callers that draw by themselves choose their font again.
        painter_.setFont(f);
        const QRectF box =
            painter_.boundingRect(QRectF(indent, 0, width_ - indent, 1e9), Qt::TextWordWrap, text);
        // The text is kept whole: it moves to the next page as one block and is not split between
        // two.
        ensure(box.height());
        painter_.drawText(QRectF(indent, y_, width_ - indent, box.height()), Qt::TextWordWrap,
                          text);
        y_ += box.height();
    }

  private:
    // Two lines of the footer's font: the upper stays blank as a gap, the lower holds the page
    // number.
    qreal footer() const { return QFontMetricsF(font(8), painter_.device()).height() * 2; }
    void drawFooter() {
        painter_.save();
        painter_.setFont(font(8));
        // The footer's strip begins at height_, which already leaves it out, so no block that fits
        // the page can reach it.
        painter_.drawText(QRectF(0, height_ + footer() / 2, width_, footer() / 2),
                          Qt::AlignRight | Qt::AlignBottom,
                          total_ > 0 ? QStringLiteral("Page %1 of %2").arg(page_).arg(total_)
                                     : QStringLiteral("Page %1").arg(page_));
        painter_.restore();
    }

    QPdfWriter& writer_;
    // Must stay declared before height_: members are set up in the order of declaration, and
    // height_ is worked out by footer(), which reads the painter's device.
    QPainter& painter_;
    int total_ = 0;
    qreal width_, height_;
    // Where the next block goes, from the top of the page; 0 also tells ensure that the page is
    // still empty.
    qreal y_ = 0;
    int page_ = 1;
};

}  // namespace

namespace {

// Draws the report into device; returns its number of pages. total is put in
// every footer ("Page 1 of total"), 0 for none.
int drawReport(QIODevice& device, const ClassAnalysis& analysis, const TestProgram& test,
               const ClassReportOptions& options, int total) {
    // Kept outside the inner block, whose end destroys the painter and then the writer. That
    // finishes the PDF, so the device holds all of it by the time the count is returned.
    int pageCount = 0;
    {
        QPdfWriter writer(&device);
        // Resolution and page layout are set before the painter is opened, because Pages takes its
        // width and height from the device once and keeps them.
        writer.setResolution(kDpi);
        writer.setPageLayout(QPageLayout(QPageSize(options.pageSize), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        writer.setTitle(QStringLiteral("Class results: %1").arg(options.title));
        writer.setCreator(QStringLiteral("Brevox Test"));
        QPainter painter(&writer);
        Pages pages(writer, painter, total);
        const TestStatistics& t = analysis.test;
        const qreal gap = mm(painter, 4);

        pages.text(QStringLiteral("Class results: %1").arg(options.title), font(16, true));
        pages.skip(gap / 2);
        pages.text(QStringLiteral("%1 graded on %2.")
                       .arg(counted(t.students, "student", "students"),
                            counted(t.questions, "question", "questions")),
                   font(10));
        pages.skip(gap);

        // The teacher's decisions, all of them, before any figure that they change.
        if (!options.decisions.isEmpty()) {
            pages.text(QStringLiteral("Grading decisions"), font(11, true));
            pages.skip(gap / 4);
            for (const QString& decision : options.decisions)
                pages.text(QStringLiteral("• ") + decision, font(9.5), mm(painter, 4));
            pages.skip(gap / 2);
        }
        // These questions have no slot in the item charts and no entry further down, so the report
        // names them here with the reason.
        if (!analysis.leftOut.isEmpty()) {
            QStringList left;
            for (const LeftOutItem& item : analysis.leftOut)
                left << QStringLiteral("question %1 (%2)").arg(item.question).arg(item.reason);
            pages.text(QStringLiteral("Left out of the figures and the analysis below: %1.")
                           .arg(left.join(QStringLiteral(", "))),
                       font(9.5));
            pages.skip(gap);
        }

        // The test's figures, each with what it means.
        const double k = std::max(1, t.questions);
        // The last two rows have three forms: no figure when it is NaN, the figure with a warning
        // when reliabilityCaveat has something to say, else the figure with its usual meaning.
        // Dividing by k, which is at least 1, keeps the mean's percent defined for a test without
        // questions; a mean of 14.5 out of 20 gives 72.5%.
        const QList<std::pair<QString, QString>> figures = {
            {QStringLiteral("Mean"), QStringLiteral("%1 right (%2%)")
                                         .arg(number(t.mean, 2))
                                         .arg(number(t.mean / k * 100, 1))},
            {QStringLiteral("Median"), QStringLiteral("%1 right").arg(number(t.median, 1))},
            {QStringLiteral("Standard deviation"),
             QStringLiteral("%1 questions: how far scores spread around the mean")
                 .arg(number(t.standardDeviation, 2))},
            {QStringLiteral("Reliability (KR-20)"),
             std::isnan(t.kr20)
                 ? QStringLiteral("none: it needs two questions or more and scores that differ")
                 : reliabilityCaveat(t).isEmpty()
                 ? QStringLiteral("%1: 0 to 1, how consistently the questions measure the same "
                                  "thing; 0.7 or more is usual for a class test")
                       .arg(number(t.kr20, 2))
                 : QStringLiteral("%1: %2").arg(number(t.kr20, 2), reliabilityCaveat(t))},
            {QStringLiteral("Standard error of measurement"),
             std::isnan(t.standardError)
                 ? QStringLiteral("none: it needs the reliability")
                 : reliabilityCaveat(t).isEmpty()
                 ? QStringLiteral("%1 questions: a student's score could well lie this much "
                                  "higher or lower on another day")
                       .arg(number(t.standardError, 2))
                 : QStringLiteral("%1 questions: from the reliability, so it means as little")
                       .arg(number(t.standardError, 2))},
        };
        // Names are measured in the bold font they are drawn in, and the widest sets where all the
        // explanations begin.
        painter.setFont(font(10, true));
        qreal nameWidth = 0;
        for (const auto& f : figures)
            nameWidth = std::max(nameWidth,
                                 QFontMetricsF(painter.font(), &writer).horizontalAdvance(f.first));
        nameWidth += mm(painter, 4);
        for (const auto& [name, value] : figures) {
            painter.setFont(font(10));
            // Measured in the regular font and in the width right of the names, exactly as it is
            // drawn below; otherwise the wrapped lines would not match the reserved height.
            const QRectF box = painter.boundingRect(
                QRectF(nameWidth, 0, pages.width() - nameWidth, 1e9), Qt::TextWordWrap, value);
            // Room is made before either part is drawn, so a name and its explanation stay on the
            // same page.
            pages.ensure(box.height());
            painter.setFont(font(10, true));
            painter.drawText(QRectF(0, pages.y(), nameWidth, box.height()), Qt::AlignLeft, name);
            painter.setFont(font(10));
            painter.drawText(QRectF(nameWidth, pages.y(), pages.width() - nameWidth, box.height()),
                             Qt::TextWordWrap, value);
            pages.skip(box.height() + mm(painter, 1));
        }
        pages.skip(gap);

        const qreal chartHeight = mm(painter, 75);
        // Takes any of the chart painters, which share one signature.
        auto chart = [&](const QString& title, auto paint) {
            QFontMetricsF fm(font(11, true), &writer);
            // Reserves the title and the chart together. Without this a title could stay at the
            // foot of a page while its chart moves to the next.
            pages.ensure(fm.height() * 1.5 + chartHeight);
            pages.text(title, font(11, true));
            pages.skip(fm.height() * 0.5);
            paint(painter, QRectF(0, pages.y(), pages.width(), chartHeight), analysis);
            pages.skip(chartHeight + gap);
        };
        chart(QStringLiteral("Scores"), paintScoreHistogram);
        chart(QStringLiteral("Facility: the share of students right on each question"),
              paintFacilityChart);
        // The percents come from the same constants as the dashed lines, so text and chart change
        // together.
        pages.text(QStringLiteral("Dashed lines: %1% and %2%, below and above which a question is "
                                  "flagged as almost no one or almost everyone right.")
                       .arg(std::lround(kHardFacility * 100))
                       .arg(std::lround(kEasyFacility * 100)),
                   font(8.5));
        pages.skip(gap);
        chart(QStringLiteral("Discrimination: how well each question tells strong students from "
                             "weak"),
              paintDiscriminationChart);
        // "%1" stands twice in the text, and one arg call fills both places.
        pages.text(QStringLiteral("Bars: the point-biserial correlation of the question with the "
                                  "rest of the test. Dots: the upper-lower index, the facility "
                                  "in the top %1% of the class minus that in the bottom %1% "
                                  "(%2 each). Above 0.2 is good; below 0 is a warning.")
                       .arg(std::lround(kGroupShare * 100))
                       .arg(counted(qint64(t.groupSize), "student", "students")),
                   font(8.5));

        // Each question: its figures, its options as bars, its flags.
        pages.skip(gap * 2);
        // Asks for more than the heading needs, so that it is not left alone at the foot of a
        // page.
        pages.ensure(mm(painter, 60));
        pages.text(QStringLiteral("Question by question"), font(14, true));
        pages.skip(gap / 2);
        for (const ItemStatistics& item : analysis.items) {
            const QString question =
                plainQuestion(test.TestQuestions(item.question).question.text());
            const QFontMetricsF body(font(9), &writer);
            painter.setFont(font(9));
            // An empty question is measured as one blank, so that it still takes up a line.
            const QRectF questionBox = painter.boundingRect(
                QRectF(0, 0, pages.width(), body.height() * 2), Qt::TextWordWrap,
                question.isEmpty() ? QStringLiteral(" ") : question);
            qreal flagsHeight = 0;
            for (const ItemFlag& flag : item.flags)
                flagsHeight += painter
                                   .boundingRect(QRectF(0, 0, pages.width() - mm(painter, 4), 1e9),
                                                 Qt::TextWordWrap, flag.text)
                                   .height();
            // At most two lines of the question: enough to recognise it.
            const qreal qh = std::min(questionBox.height(), body.height() * 2);
            const qreal bars = optionBarsHeight(painter, item);
            // Heading, question, the line of figures with its spacing, bars, flags and the closing
            // gap. Anything added to a question's entry below must be added here too.
            const qreal block = QFontMetricsF(font(10.5, true), &writer).height() + qh +
                                body.height() * 1.4 + bars + flagsHeight + gap;
            // Moves the whole entry to a new page when it does not fit, so that the bars are not
            // parted from their question.
            pages.ensure(block);
            pages.text(QStringLiteral("Question %1").arg(item.question), font(10.5, true));
            painter.setFont(font(9));
            // Two lines' width, less eight average characters because wrapping at words leaves
            // some of each line unused. The text is cut with an ellipsis instead of running into
            // the figures.
            const QString shown = body.elidedText(question, Qt::ElideRight,
                                                  pages.width() * 2 - body.averageCharWidth() * 8);
            painter.drawText(QRectF(0, pages.y(), pages.width(), qh), Qt::TextWordWrap, shown);
            pages.skip(qh);
            pages.text(QStringLiteral("Right: %1 (%2 of %3)    Point-biserial: %4    "
                                      "Upper-lower: %5")
                           .arg(percentText(item.facility))
                           .arg(item.right)
                           .arg(t.students)
                           .arg(number(item.pointBiserial, 2))
                           .arg(number(item.discrimination, 2)),
                       font(9, true));
            pages.skip(body.height() * 0.2);
            // The bars are at most 140 mm wide. On A4, 210 - 36 - 4 = 170 mm would be free and the
            // cap applies; on A5 the 108 mm that are left are used in full.
            paintOptionBars(
                painter,
                QRectF(mm(painter, 4), pages.y(),
                       std::min(pages.width() - mm(painter, 4), mm(painter, 140)), bars),
                item);
            pages.skip(bars);
            // Flags are indented by the same 4 mm as the bars above them.
            for (const ItemFlag& flag : item.flags)
                pages.text(QStringLiteral("• ") + flag.text, font(9), mm(painter, 4));
            pages.skip(gap);
        }

        // How each figure is counted, so that a teacher can check it by hand.
        pages.skip(gap);
        pages.ensure(mm(painter, 40));
        pages.text(QStringLiteral("How the figures are counted"), font(11, true));
        pages.skip(gap / 2);
        for (const QString& line : classReportMethods()) pages.text(QStringLiteral("• ") + line, font(9));
        // Page numbers start at 1, so the number of the last page is also the count.
        pageCount = pages.page();
    }
    return pageCount;
}

}  // namespace

// States in words the rules by which the figures are worked out elsewhere, so a change there needs
// a change here. The small-class limit and the flag thresholds are filled in from their constants,
// but 0.27 is written out. By that rule a class of 10 has groups of round(2.7) = 3.
QStringList classReportMethods() {
    return {
        QStringLiteral("Standard deviation: of the number right, over the class as it is "
                       "(divided by the number of students, not one less)."),
        QStringLiteral("KR-20: from that same standard deviation and each question's share "
                       "right. Under %1 students, or below 0, it means little.")
            .arg(kFewStudents),
        QStringLiteral("Standard error of measurement: that standard deviation times the "
                       "square root of 1 - KR-20."),
        QStringLiteral("Upper and lower groups: each has max(1, round(0.27 x students)) "
                       "students by number right; students tied at a group's edge share its "
                       "last places equally."),
        QStringLiteral("Upper-lower index: the share right in the upper group minus that in "
                       "the lower group. \"The weakest students did better\" means it is below 0."),
        QStringLiteral("Point-biserial: the correlation of right (1) or not (0) with the number "
                       "right on the other questions; \"–\" when every score is the same."),
        QStringLiteral("Likely wrong key: the upper group chose a wrong option strictly more "
                       "often than the key."),
        QStringLiteral("Percentages: whole percents, a half rounded to the even percent (as the "
                       "gradebook rounds), so a question's options can add up to 99% or 101%; "
                       "a decimal is shown where a whole percent would cross a flag's "
                       "threshold (%1 and %2).")
            .arg(percentText(kHardFacility), percentText(kEasyFacility)),
    };
}

QByteArray classReportPdf(const ClassAnalysis& analysis, const TestProgram& test,
                          const ClassReportOptions& options) {
    // Laid out twice: first to count the pages, then with "Page N of M" in the footers.
    QByteArray counting;
    // The buffer writes into an array that it does not own, so the array is declared first and
    // outlives it.
    QBuffer countBuffer(&counting);
    countBuffer.open(QIODevice::WriteOnly);
    // With a total of 0 the footers say only "Page N". The strip kept for them is the same height
    // either way, so both runs break pages at the same places and this count holds for the second.
    const int total = drawReport(countBuffer, analysis, test, options, 0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Must get the same analysis, test and options as the counting run, or the total in the
    // footers would no longer fit.
    drawReport(buffer, analysis, test, options, total);
    return bytes;
}
