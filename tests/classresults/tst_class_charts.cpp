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
    void optionTextsStandBesideTheirLettersElidedToTheirRoom_data();
    void optionTextsStandBesideTheirLettersElidedToTheirRoom();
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

void ClassChartsTest::optionTextsStandBesideTheirLettersElidedToTheirRoom_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("trueFalse");
    QTest::newRow("multiple choice, report-wide") << 800 << false;
    QTest::newRow("multiple choice, narrow window") << 420 << false;
    QTest::newRow("true/false, report-wide") << 800 << true;
    QTest::newRow("true/false, narrow window") << 420 << true;
}

// Each option's text between its letter and its bar: a short one whole, a long
// one cut with "…" to the room left, none for blank and undecided. The texts
// move nothing else: with them and without, the bars and the figures are the
// same pixels, and every pixel a text adds lies left of the bars.
void ClassChartsTest::optionTextsStandBesideTheirLettersElidedToTheirRoom() {
    QFETCH(int, width);
    QFETCH(bool, trueFalse);
    const QString longText =
        QStringLiteral("Water boils at one hundred degrees at sea level ok");  // 50 characters
    QCOMPARE(longText.size(), 50);
    ItemStatistics item;
    item.question = 1;
    item.key = 1;
    item.accepted = {false, true, false, false};
    if (trueFalse) {
        item.offered = {true, true, false, false};
        item.optionTexts = {longText, QStringLiteral("False"), QString(), QString()};
        item.chosen = {2, 5, 0, 0, 1, 2};  // C and D not offered nor chosen
    } else {
        item.offered = {true, true, true, true};
        item.optionTexts = {longText, QStringLiteral("Paris"), QStringLiteral("Rome"), QString()};
        item.chosen = {2, 5, 1, 1, 1, 1};  // D offered without text
    }
    qint64 all = 0;
    for (qint64 n : item.chosen) all += n;
    for (int c = 0; c < ChoiceKinds; ++c)
        item.share[std::size_t(c)] = double(item.chosen[std::size_t(c)]) / double(all);

    auto paint = [&](const ItemStatistics& shown, qreal* height) {
        QImage image(width, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        *height = optionBarsHeight(painter, shown);
        paintOptionBars(painter, QRectF(0, 0, width, *height), shown);
        return image;
    };
    qreal height = 0, bareHeight = 0;
    const QImage withTexts = paint(item, &height);
    ItemStatistics bare = item;
    bare.optionTexts = {};
    const QImage without = paint(bare, &bareHeight);
    QCOMPARE(height, bareHeight);

    // The texts as painted, a row each: A to D as shown, then blank (and undecided).
    QImage probe(width, 200, QImage::Format_RGB32);
    QPainter probePainter(&probe);
    const QStringList texts = optionBarTexts(probePainter, QRectF(0, 0, width, height), item);
    probePainter.end();
    QCOMPARE(texts.size(), trueFalse ? 4 : 6);
    QVERIFY2(texts.at(0).endsWith(QChar(u'…')), qPrintable(texts.at(0)));
    QVERIFY2(texts.at(0).size() > 6, qPrintable(texts.at(0)));  // some words are left to read
    QVERIFY(longText.startsWith(texts.at(0).chopped(1)));
    QCOMPARE(texts.at(1), item.optionTexts[1]);  // short: whole
    if (!trueFalse) {
        QCOMPARE(texts.at(2), QStringLiteral("Rome"));
        QCOMPARE(texts.at(3), QString());  // an option without text
    }
    QCOMPARE(texts.at(texts.size() - 2), QString());  // blank
    QCOMPARE(texts.last(), QString());                // undecided

    // Where the bars begin: the key's dark fill (row B), a run of dark pixels
    // longer than any stroke of a letter, starts at the frame.
    const qreal row = height / texts.size();
    const int keyRow = int(row * 1.5);
    int barLeft = -1;
    for (int x = 0, run = 0; x < width && barLeft < 0; ++x) {
        run = qGray(withTexts.pixel(x, keyRow)) < 80 ? run + 1 : 0;
        if (run == 16) barLeft = x - 15;
    }
    QVERIFY(barLeft > 0);
    // Each row that has a text differs from the bare picture, and only left of
    // the bars; a row without a text is the same.
    for (int r = 0; r < texts.size(); ++r) {
        int changed = 0, rightmost = -1;
        for (int y = int(row * r); y < int(row * (r + 1)); ++y) {
            for (int x = 0; x < width; ++x) {
                if (withTexts.pixel(x, y) == without.pixel(x, y)) continue;
                ++changed;
                rightmost = std::max(rightmost, x);
            }
        }
        const QString where = QStringLiteral("row %1 (%2): %3 pixels, the last at %4, bars at %5")
                                  .arg(r)
                                  .arg(texts.at(r))
                                  .arg(changed)
                                  .arg(rightmost)
                                  .arg(barLeft);
        if (texts.at(r).isEmpty()) {
            QVERIFY2(changed == 0, qPrintable(where));
        } else {
            QVERIFY2(changed > 20, qPrintable(where));
            QVERIFY2(rightmost < barLeft - 1, qPrintable(where));
        }
    }
    // The elided text fills its room nearly to the bar; the short one does not.
    int longRight = -1;
    for (int y = int(row * 0); y < int(row); ++y)
        for (int x = 0; x < width; ++x)
            if (withTexts.pixel(x, y) != without.pixel(x, y)) longRight = std::max(longRight, x);
    QVERIFY2(longRight > barLeft - row * 2, qPrintable(QStringLiteral("%1 %2").arg(longRight).arg(barLeft)));
}

QTEST_MAIN(ClassChartsTest)
#include "tst_class_charts.moc"
