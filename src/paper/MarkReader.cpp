// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/MarkReader.h"

#include <QList>
#include <algorithm>
#include <array>
#include <cmath>

#include "paper/AnswerSheet.h"
#include "paper/SheetLayout.h"
#include "paper/SheetLocator.h"

namespace scan {

using namespace sheet;

namespace {

// The pixels of the straightened frame (kCanon pixels a millimetre) that the
// darkness of a bubble is measured on: its disc and a ring of paper around it.
struct BubbleArea {
    double cx, cy;              // the centre, in pixels
    double inner, ring, outer;  // radii: the disc, and the ring from ring to outer
    int reach;
    BubbleArea(QPointF centreMm, double diameterMm)
        : cx(centreMm.x() * kCanon),
          cy(centreMm.y() * kCanon),
          inner((diameterMm / 2 - 0.6) * kCanon),
          ring((diameterMm / 2 + 0.5) * kCanon),
          outer((diameterMm / 2 + 1.6) * kCanon),
          reach(int(outer) + 1) {}
    cv::Rect bounds() const {
        return {int(cx) - reach, int(cy) - reach, 2 * reach + 1, 2 * reach + 1};
    }
};

// The pixels x of a row whose centres (x + 0.5) pass a test of their distance
// from cx, given as the interval [lo, hi] (empty when lo > hi). The pixels
// passing are all beside each other, the one nearest cx among them if any;
// the ends come from the circle's equation and are then checked pixel by
// pixel, so they are what testing every pixel of the row would give.
template <typename Test>
void span(double cx, double halfWidth, const Test& test, int* lo, int* hi) {
    const int middle = int(std::floor(cx));
    if (!test(middle)) {
        *lo = 1;
        *hi = 0;
        return;
    }
    *lo = std::min(middle, int(std::lround(cx - 0.5 - halfWidth)));
    while (!test(*lo)) ++*lo;
    while (test(*lo - 1)) --*lo;
    *hi = std::max(middle, int(std::lround(cx - 0.5 + halfWidth)));
    while (!test(*hi)) --*hi;
    while (test(*hi + 1)) ++*hi;
}

// Darkness of a bubble in the straightened frame: the mean of its disc against
// the paper's brightness in the ring around it.
double darkness(const cv::Mat& canon, QPointF centreMm, double diameterMm) {
    const BubbleArea a(centreMm, diameterMm);
    const double cx = a.cx;
    const double cy = a.cy;
    const double inner2 = a.inner * a.inner;
    const double ring2 = a.ring * a.ring;
    const double outer2 = a.outer * a.outer;
    // The disc's pixels summed, the ring's counted by brightness: a row at a
    // time, from the ends of its chords. Pixel by pixel, with a square root
    // each, this was about a third of a sheet's reading.
    qint64 inside = 0;
    int n = 0;
    std::array<int, 256> around{};
    int ringPixels = 0;
    const int x0 = std::max(0, int(cx) - a.reach);
    const int x1 = std::min(canon.cols - 1, int(cx) + a.reach);
    for (int y = std::max(0, int(cy) - a.reach); y <= std::min(canon.rows - 1, int(cy) + a.reach);
         ++y) {
        const double ry = y + 0.5 - cy;
        const double ry2 = ry * ry;
        if (ry2 > outer2) continue;
        const auto r2 = [&](int x) {
            const double rx = x + 0.5 - cx;
            return rx * rx + ry2;
        };
        const auto half = [&](double limit2) { return std::sqrt(std::max(0.0, limit2 - ry2)); };
        int lo, hi;
        const uchar* row = canon.ptr(y);
        // The disc: r <= inner.
        span(
            cx, half(inner2), [&](int x) { return r2(x) <= inner2; }, &lo, &hi);
        for (int x = std::max(lo, x0); x <= std::min(hi, x1); ++x) {
            inside += row[x];
            ++n;
        }
        // The ring: ring <= r <= outer, the row's chord of the outer circle
        // less the chord inside the ring.
        int holeLo, holeHi;
        span(
            cx, half(outer2), [&](int x) { return r2(x) <= outer2; }, &lo, &hi);
        span(
            cx, half(ring2), [&](int x) { return r2(x) < ring2; }, &holeLo, &holeHi);
        if (holeLo > holeHi) holeLo = holeHi = hi + 1;
        const auto count = [&](int from, int to) {
            for (int x = std::max(from, x0); x <= std::min(to, x1); ++x) {
                ++around[row[x]];
                ++ringPixels;
            }
        };
        count(lo, holeLo - 1);
        count(holeHi + 1, hi);
    }
    if (n == 0 || ringPixels == 0) return 0;
    // The paper's own brightness here: a bright share of the ring around, which
    // uneven light and shadows change from place to place. The ring's pixel of
    // rank 0.8 by brightness.
    const int rank = int(ringPixels * 0.8);
    int v = 0;
    for (int below = around[0]; below <= rank; below += around[++v]) {
    }
    const double paper = std::max(1.0, double(v));
    return std::clamp(1.0 - (double(inside) / n) / paper, 0.0, 1.0);
}

// The one option marked among some bubbles: its index, -1 when none is, -2
// when it cannot be decided.
int chosen(const QList<double>& darknesses) {
    int filled = -1;
    for (int i = 0; i < darknesses.size(); ++i) {
        const double d = darknesses.at(i);
        if (d >= kFilledMark) {
            if (filled != -1) return -2;
            filled = i;
        } else if (d >= kAnyMark) {
            return -2;
        }
    }
    return filled;
}

}  // namespace

std::vector<cv::Rect> bubbleAreas(int count, bool idGrid) {
    std::array<cv::Rect, kColumns + 1> areas{};
    for (int p = 1; p <= count; ++p) {
        cv::Rect& column = areas[size_t((p - 1) / kRows % kColumns)];
        for (int option = 1; option <= 4; ++option)
            column |= BubbleArea(answerBubbleCentre(p, option), kBubble).bounds();
    }
    if (idGrid) {
        for (int c = 0; c < kIdDigits; ++c) {
            for (int d = 0; d <= 9; ++d)
                areas[kColumns] |= BubbleArea(idBubbleCentre(c, d), kIdBubble).bounds();
        }
    }
    return {areas.begin(), areas.end()};
}

void readAnswers(const cv::Mat& canon, const TestProgram& data, int count, ReadSheet* sheet) {
    const Version& version = sheet->version;
    for (int p = 1; p <= count; ++p) {
        const QuestionRecord printed = version.printedRecord(data, p);
        QList<double> marks;
        QList<int> options;
        std::array<double, 4> all{-1, -1, -1, -1};
        for (int option = 1; option <= 4; ++option) {
            if (!sheetOffers(printed, option)) continue;
            options << option;
            marks << darkness(canon, answerBubbleCentre(p, option), kBubble);
            all[option - 1] = marks.last();
        }
        sheet->darkness << all;
        const int pick = chosen(marks);
        sheet->printed += pick == -1   ? QLatin1Char('-')
                          : pick == -2 ? QLatin1Char('*')
                                       : QChar(u'A' + options.at(pick) - 1);
    }
    sheet->answers = version.toOriginalOrder(sheet->printed);
}

void readStudentId(const cv::Mat& canon, ReadSheet* sheet) {
    bool ended = false;
    for (int c = 0; c < kIdDigits; ++c) {
        QList<double> marks;
        for (int d = 0; d <= 9; ++d) marks << darkness(canon, idBubbleCentre(c, d), kIdBubble);
        const int digit = chosen(marks);
        if (digit == -2 || (digit >= 0 && ended)) {
            sheet->idUndecided = true;
            break;
        }
        if (digit == -1) {
            ended = true;
        } else {
            sheet->studentId += QChar(u'0' + digit);
        }
    }
    if (sheet->idUndecided) sheet->studentId.clear();
}

}  // namespace scan
