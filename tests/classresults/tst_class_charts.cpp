// SPDX-License-Identifier: GPL-3.0-or-later
// The charts drawn into an image, as a window would show them: the key's bar is
// the dark one and its length is the key's share.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "classresults/ClassReport.h"

namespace {

// The longest run of pixels along row y that `is` accepts.
template <typename Is>
int longestRun(const QImage& image, int y, Is is) {
    int best = 0, run = 0;
    for (int x = 0; x < image.width(); ++x) {
        run = is(image.pixel(x, y)) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// The longest run of dark pixels along row y: a filled bar, never text.
int longestDarkRun(const QImage& image, int y) {
    return longestRun(image, y, [](QRgb p) { return qGray(p) < 80; });
}

// The widest stretch of white between two drawn pixels along row y: the inside
// of an empty bar's frame (its thin lines may come out grey).
int widestLightGap(const QImage& image, int y) {
    int best = 0, lastDark = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) > 200) continue;
        if (lastDark >= 0) best = std::max(best, x - lastDark);
        lastDark = x;
    }
    return best;
}

}  // namespace

class ClassChartsTest : public QObject {
    Q_OBJECT
  private slots:
    void keyBarIsDarkAndAsLongAsItsShare_data();
    void keyBarIsDarkAndAsLongAsItsShare();
    void discriminationChartHasItsLegendAboveThePlot_data();
    void discriminationChartHasItsLegendAboveThePlot();
};

void ClassChartsTest::keyBarIsDarkAndAsLongAsItsShare_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("share");
    QTest::newRow("A, a quarter") << 0 << 0.25;
    QTest::newRow("C, three quarters") << 2 << 0.75;
}

void ClassChartsTest::keyBarIsDarkAndAsLongAsItsShare() {
    QFETCH(int, key);
    QFETCH(double, share);
    ItemStatistics item;
    item.question = 1;
    item.key = key;
    item.offered = {true, true, true, true};
    for (int c = 0; c < 4; ++c) item.share[std::size_t(c)] = c == key ? share : (1 - share) / 3;
    item.chosen = {1, 1, 1, 1, 0, 0};

    QImage image(800, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const qreal height = optionBarsHeight(painter, item);
    QVERIFY(height > 0 && height < 200);
    paintOptionBars(painter, QRectF(0, 0, 800, height), item);
    painter.end();

    // Rows: A, B, C, D, blank, each height / 5 tall; look through the middle of each.
    const qreal row = height / 5;
    auto middle = [&](int r) { return int(row * (r + 0.5)); };
    // Only the key's row holds a long dark run: its bar, as long as its share
    // of the frame that the empty blank row shows whole.
    const int frame = widestLightGap(image, middle(4));
    QVERIFY(frame > 200);
    for (int r = 0; r < 4; ++r) {
        const double measured = double(longestDarkRun(image, middle(r))) / frame;
        if (r == key) {
            QVERIFY2(std::abs(measured - share) < 0.02, qPrintable(QString::number(measured)));
        } else {
            QVERIFY2(measured < 0.05,
                     qPrintable(QStringLiteral("row %1: %2").arg(r).arg(measured)));
        }
    }
}

void ClassChartsTest::discriminationChartHasItsLegendAboveThePlot_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("wide: one line") << 800;
    QTest::newRow("narrow: two lines") << 220;
}

// The chart shows two figures a question; its legend names them: a light bar
// (the point-biserial) and a dark dot (the upper-lower index), in a band of its
// own above the plot, so no bar or dot runs into it.
void ClassChartsTest::discriminationChartHasItsLegendAboveThePlot() {
    QFETCH(int, width);
    ClassAnalysis analysis;
    for (int q = 1; q <= 4; ++q) {
        ItemStatistics item;
        item.question = q;
        item.pointBiserial = 1.0;  // bars as tall as the plot, up to its top
        item.discrimination = 0.0;  // dots on the zero line, far below
        analysis.items << item;
    }
    QImage image(width, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintDiscriminationChart(painter, QRectF(0, 0, width, 300), analysis);
    painter.end();

    // The first row from the top that holds a bar's grey across most of a slot.
    auto barGrey = [](QRgb p) { return std::abs(qGray(p) - 175) < 8; };
    int plotTop = -1;
    for (int y = 0; y < image.height() && plotTop < 0; ++y) {
        if (longestRun(image, y, barGrey) > width / 10) plotTop = y;
    }
    QVERIFY(plotTop > 0);
    // Above it: the legend's grey swatch and its dark dot, and text.
    int swatch = 0, darkDot = 0;
    for (int y = 0; y < plotTop - 2; ++y) {
        for (int x = width / 3; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            swatch += barGrey(p);
            darkDot += std::abs(qGray(p) - 40) < 8;
        }
    }
    QVERIFY2(swatch >= 16, qPrintable(QStringLiteral("swatch pixels: %1").arg(swatch)));
    QVERIFY2(darkDot >= 4, qPrintable(QStringLiteral("dot pixels: %1").arg(darkDot)));
}

QTEST_MAIN(ClassChartsTest)
#include "tst_class_charts.moc"
