// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/MarkReader.h"

#include <QList>
#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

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

// What a bubble holds, each against the paper's brightness in the ring
// around it (0 white, 1 black): its mean darkness over the disc; the darkness
// of its darkest strokes (the disc's pixel darker than all but kStrokeShare of
// it); and the darkness of what is solid in it, ink that fills a patch wider
// than a pen's stroke (the darkest of the disc after a bright-wins filter
// reaching kSolidReach), which a fill or a half fill has and a tick, a cross
// or the printed letter have not.
struct Measure {
    double mean = 0;
    double strokes = 0;
    double solid = 0;  // set by solidPart, for the bubbles that are not empty
    double paper = 255;
};

constexpr double kStrokeShare = 0.03;
constexpr double kSolidReach = 0.8;  // millimetres

Measure measure(const cv::Mat& canon, QPointF centreMm, double diameterMm) {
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
    std::array<int, 256> disc{};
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
            ++disc[row[x]];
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
    if (n == 0 || ringPixels == 0) return {};
    // The grey of the pixel of a rank (from the darkest) among counted ones.
    const auto ranked = [](const std::array<int, 256>& counts, int rank) {
        int v = 0;
        for (int below = counts[0]; below <= rank && v < 255; below += counts[++v]) {
        }
        return v;
    };
    // The paper's own brightness here: a bright share of the ring around, which
    // uneven light and shadows change from place to place. The ring's pixel of
    // rank 0.8 by brightness.
    const double paper = std::max(1.0, double(ranked(around, int(ringPixels * 0.8))));
    const auto dark = [&](double grey) { return std::clamp(1.0 - grey / paper, 0.0, 1.0); };
    Measure m;
    m.mean = dark(double(inside) / n);
    m.strokes = dark(ranked(disc, int(n * kStrokeShare)));
    m.paper = paper;
    return m;
}

// Sets m->solid: each pixel of the disc set to the brightest within
// kSolidReach of it (a rectangle, then a diamond: an octagon near a circle's
// shape), so that only ink wider than a pen's stroke stays dark; its darkest
// pixel. A half fill keeps its dark middle; the crossing of a cross, seen
// through a square, would not go. The filter costs more than the rest of a
// bubble's measuring, so it runs only where a bubble is not plainly empty.
void solidPart(const cv::Mat& canon, QPointF centreMm, double diameterMm, Measure* m) {
    const BubbleArea a(centreMm, diameterMm);
    const double cx = a.cx;
    const double cy = a.cy;
    const double inner2 = a.inner * a.inner;
    const auto dark = [&](double grey) { return std::clamp(1.0 - grey / m->paper, 0.0, 1.0); };
    const int side = int(std::lround(kSolidReach * kCanon * 0.5));
    const int steps = int(std::lround(kSolidReach * kCanon)) - side;
    const int half = int(a.inner) + side + steps + 1;
    const cv::Rect box = cv::Rect(int(cx) - half, int(cy) - half, 2 * half + 1, 2 * half + 1) &
                         cv::Rect(0, 0, canon.cols, canon.rows);
    if (!box.empty()) {
        cv::Mat bright;
        cv::dilate(canon(box), bright,
                   cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * side + 1, 2 * side + 1)));
        cv::dilate(bright, bright, cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3)),
                   cv::Point(-1, -1), steps);
        int darkest = 255;
        for (int y = 0; y < bright.rows; ++y) {
            const double ry = box.y + y + 0.5 - cy;
            const uchar* row = bright.ptr(y);
            for (int x = 0; x < bright.cols; ++x) {
                const double rx = box.x + x + 0.5 - cx;
                if (rx * rx + ry * ry <= inner2) darkest = std::min(darkest, int(row[x]));
            }
        }
        m->solid = dark(darkest);
    }
}

// A sheet's own empty bubbles: where their measures lie and how far they
// spread. Light, toner, the pencil's grey and the printed letters differ from
// sheet to sheet; a mark is judged against the paper it is on.
struct EmptyLevel {
    double mean = 0.1, meanSpread = 0.02;
    double strokes = 0.3, strokesSpread = 0.04;
    double filled = 0.8;  // and the mean of its filled bubbles
    double gain = 1;      // how much paler than a usual hand this sheet's marks are
};

// The level and spread of the lowest values: most bubbles of a sheet are empty
// (a question has one mark among two to four bubbles), so its lower share is
// empty paper whatever is marked. The 30th percentile is the level; the spread,
// from the 10th to the 50th, as a normal spread would give it.
void lowerLevel(std::vector<double> values, double* level, double* spread) {
    if (values.size() < 6) return;
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) { return values[size_t(share * (values.size() - 1))]; };
    *level = at(0.3);
    *spread = (at(0.5) - at(0.1)) / 2.56;
}

EmptyLevel emptyLevel(const std::vector<Measure>& all) {
    EmptyLevel e;
    std::vector<double> mean;
    for (const Measure& m : all) mean.push_back(m.mean);
    lowerLevel(mean, &e.mean, &e.meanSpread);
    // The printed letters and digits differ in their darkest strokes (a B has
    // more than a C): the strokes of the bubbles that hold nothing by their
    // mean, taken at the 90th percentile, stand for them all.
    std::vector<double> strokes;
    for (const Measure& m : all) {
        if (m.mean <= e.mean + std::max(0.03, 3 * e.meanSpread)) strokes.push_back(m.strokes);
    }
    if (strokes.size() >= 6) {
        std::sort(strokes.begin(), strokes.end());
        const auto at = [&](double share) { return strokes[size_t(share * (strokes.size() - 1))]; };
        e.strokes = at(0.9);
        e.strokesSpread = (at(0.9) - at(0.1)) / 2.56;
    }
    return e;
}

// Empty by its mean and its darkest strokes: nothing but the paper and the
// printed letter, as the sheet's empty bubbles are, by a margin of their
// spread never so narrow that noise shows as a mark nor so wide that a light
// fill (0.3 on paper) or an erasure's shadow is taken for paper.
bool plainlyEmpty(const Measure& m, const EmptyLevel& e) {
    return m.mean <= e.mean + std::clamp(4 * e.meanSpread, 0.05, 0.09) &&
           m.strokes <= e.strokes + std::clamp(2 * e.strokesSpread, 0.06, 0.15);
}

// A usual hand's fills measure about this; a sheet whose own even fills are
// paler (a hard pencil, a class told to press lightly) is read as if its
// marks were this dark, by at most kMostGain times.
constexpr double kUsualFill = 0.82;
constexpr double kMostGain = 3.0;

// How much darker than they are this sheet's marks must be taken to be read
// as a usual hand's: its even marks (the darkest bubble of a question, with a
// solid part about as dark as its mean: a fill, not a tick or a cross),
// against the sheet's empty bubbles. 1 where the fills are dark enough, or
// too few to tell.
double classGain(const cv::Mat& canon, const std::vector<QPointF>& centres, double diameterMm,
                 const std::vector<Measure>& all, const std::vector<size_t>& first,
                 const EmptyLevel& e) {
    std::vector<double> fills;
    const double above = e.mean + std::max(0.06, 4 * e.meanSpread);
    for (size_t q = 0; q + 1 < first.size(); ++q) {
        size_t darkest = first[q];
        for (size_t i = first[q]; i < first[q + 1]; ++i) {
            if (all[i].mean > all[darkest].mean) darkest = i;
        }
        if (first[q] == first[q + 1] || all[darkest].mean < above) continue;
        Measure m = all[darkest];
        solidPart(canon, centres[darkest], diameterMm, &m);
        if (m.solid >= 0.7 * m.mean) fills.push_back(m.mean);
    }
    if (fills.size() < 8) return 1;
    std::nth_element(fills.begin(), fills.begin() + long(fills.size() / 2), fills.end());
    const double level = fills[fills.size() / 2];
    if (level >= kUsualFill) return 1;
    return std::clamp((kUsualFill - e.mean) / std::max(0.01, level - e.mean), 1.0, kMostGain);
}

// Every measure taken gain times as far from the empty bubbles as it is.
void applyGain(std::vector<Measure>* all, const EmptyLevel& e, double gain) {
    if (gain <= 1) return;
    for (Measure& m : *all) {
        m.mean = std::clamp(e.mean + (m.mean - e.mean) * gain, 0.0, 1.0);
        m.strokes = std::clamp(e.strokes + (m.strokes - e.strokes) * gain, 0.0, 1.0);
    }
}

// The solid part of every bubble that is not plainly empty, and the level of
// the sheet's fills: a sheet filled in a soft pencil or a pale ballpoint has
// lighter fills than one in a dark pencil; a half fill is about half of either.
void judgeMarks(const cv::Mat& canon, const std::vector<QPointF>& centres, double diameterMm,
                std::vector<Measure>* all, EmptyLevel* e) {
    std::vector<double> filled;
    for (size_t i = 0; i < all->size(); ++i) {
        Measure& m = (*all)[i];
        if (plainlyEmpty(m, *e)) continue;
        solidPart(canon, centres[i], diameterMm, &m);
        m.solid = std::min(1.0, m.solid * e->gain);
        if (m.mean >= kFilledMark && m.solid >= kFilledMark) filled.push_back(m.mean);
    }
    if (filled.size() >= 3) {
        std::nth_element(filled.begin(), filled.begin() + filled.size() / 2, filled.end());
        e->filled = filled[filled.size() / 2];
    }
}

// What a bubble shows a careful reader.
enum class Seen {
    Empty,     // nothing but the paper and the printed letter
    Clear,     // a mark plainly meant: a fill, a tick or cross, an even light fill
    Faint,     // a faint grey, lighter than any erasure or light fill: the back's
               // marks showing through, a shadow's edge; no mark
    Shadow,    // a grey too light for a fill, with nothing solid or dark in
               // it: an answer rubbed out; alone it is doubtful
    Doubtful,  // something: a half fill, an even erasure's shadow, a smudge
};

// The most a faint grey can be: below a badly rubbed-out answer's even shadow
// (about 0.27) and a light fill (about 0.3); or, on a dim, grainy photo where
// the empty bubbles themselves measure darker, kFaintAbovePaper above them.
constexpr double kFaint = 0.2;
constexpr double kFaintAbovePaper = 0.14;
// The least a light fill is (a light pencil grey gives about 0.3), or
// kLightAbovePaper above the empty bubbles; between a faint grey and this, a
// grey is doubtful alone.
constexpr double kLightFill = 0.25;
constexpr double kLightAbovePaper = 0.2;
// How much of a light fill's mean its solid part keeps at least: all but a
// tenth at the lightest, all but a quarter from kEvenOver darker on.
constexpr double kEvenLightFill = 0.9;
constexpr double kEvenDarkFill = 0.75;
constexpr double kEvenOver = 0.1;
// Beside a clear mark a faint grey is passed over only when it stands at most
// this share as far above the empty bubbles as the mark does (by the mark's
// mean or, for a tick or a cross, its strokes); nearer, the two are doubtful.
constexpr double kFaintBeside = 0.4;

Seen seen(const Measure& m, const EmptyLevel& e) {
    if (plainlyEmpty(m, e)) return Seen::Empty;

    // Filled: solid ink, about as dark on the whole as the sheet's own fills.
    if (m.solid >= kFilledMark && m.mean >= std::max(kFilledMark, 0.75 * e.filled))
        return Seen::Clear;
    // A tick or a cross: dark strokes, well above the printed letter's, that
    // cover a share of the bubble, with nothing solid as dark as they are (a
    // half fill keeps its dark middle through the filter).
    if (m.strokes >= std::max(0.45, e.strokes + 0.25) && m.mean >= e.mean + 0.08 &&
        m.solid <= 0.55 * m.strokes)
        return Seen::Clear;
    // A light fill: grey all over, evenly: its solid part about as dark as
    // its mean, and no darker strokes in it; clearly darker than a faint grey.
    // The lighter the grey, the more even it must be: an answer rubbed out in
    // haste leaves a grey nearly as dark as a light fill, but in streaks, with
    // cleaner paper between them.
    const double light = std::max(kLightFill, e.mean + kLightAbovePaper);
    const double evenness =
        std::clamp(kEvenLightFill - (kEvenLightFill - kEvenDarkFill) * (m.mean - light) / kEvenOver,
                   kEvenDarkFill, kEvenLightFill);
    // Even also means no solid patch much darker than the whole: a half fill
    // has a solid part twice its mean.
    if (m.mean >= light && m.solid >= evenness * m.mean && m.solid <= 1.5 * m.mean + 0.05 &&
        m.strokes <= m.mean + 0.2)
        return Seen::Clear;
    // On a pale sheet an erasure's even shadow is as pale next to its fills
    // as a faint grey: even grey there is doubtful, not faint.
    if (e.gain >= kPaleGain && m.mean >= e.mean + 0.1 && m.solid >= 0.8 * m.mean)
        return Seen::Doubtful;
    if (m.mean < std::max(kFaint, e.mean + kFaintAbovePaper) && m.strokes <= e.strokes + 0.2)
        return Seen::Faint;
    // A rubbed-out answer's streaks: lighter than any light fill, with no
    // stroke or patch as dark as one.
    if (m.mean < kLightFill && m.solid < kLightFill && m.strokes <= m.mean + 0.15)
        return Seen::Shadow;
    return Seen::Doubtful;
}

// The one option marked among some bubbles: its index, -1 when none is, -2
// when it cannot be decided. One bubble clearly marked with every other
// clearly empty, or only faintly grey or in a rubbed-out shadow well below it
// (an answer changed), is read; a faint grey alone is no mark; two marks, a
// doubtful one anywhere, a shadow alone, or a grey near the mark's darkness
// are not read.
int chosen(const std::vector<Measure>& bubbles, const EmptyLevel& empty) {
    int marked = -1;
    std::vector<size_t> faint;
    bool shadow = false;
    for (size_t i = 0; i < bubbles.size(); ++i) {
        switch (seen(bubbles[i], empty)) {
            case Seen::Empty:
                break;
            case Seen::Shadow:
                shadow = true;
                [[fallthrough]];
            case Seen::Faint:
                faint.push_back(i);
                break;
            case Seen::Doubtful:
                return -2;
            case Seen::Clear:
                if (marked != -1) return -2;
                marked = int(i);
                break;
        }
    }
    if (marked == -1) return shadow ? -2 : -1;
    if (faint.empty()) return marked;
    const Measure& chosen = bubbles[size_t(marked)];
    const double mark = std::max(chosen.mean, chosen.strokes) - empty.mean;
    for (size_t i : faint) {
        if (bubbles[i].mean - empty.mean > kFaintBeside * mark) return -2;
    }
    return marked;
}

}  // namespace

// Whether the paper's brightness changes by more than kHardEdge of its
// brightest within step pixels anywhere, across or down.
constexpr double kHardEdge = 0.2;

static bool hardEdge(const cv::Mat& paper, double most, int step) {
    const double limit = kHardEdge * most;
    for (int y = 0; y < paper.rows; ++y) {
        const uchar* row = paper.ptr(y);
        const uchar* below = y + step < paper.rows ? paper.ptr(y + step) : nullptr;
        for (int x = 0; x < paper.cols; ++x) {
            if (x + step < paper.cols && std::abs(int(row[x]) - int(row[x + step])) > limit)
                return true;
            if (below && std::abs(int(row[x]) - int(below[x])) > limit) return true;
        }
    }
    return false;
}

bool evenLight(cv::Mat* canon, const std::vector<cv::Rect>& areas) {
    bool evened = false;
    // The paper's brightness at 4 pixels a millimetre: the brightest within
    // kReach either way, then the darkest of those (a closing), which takes
    // away every mark, ring and letter narrower than the reach but keeps the
    // edge of a shadow where it is.
    constexpr double kScale = 4.0;
    constexpr double kReach = 3.2;  // millimetres: past a fill's radius
    const int side = 2 * int(std::lround(kReach * kScale)) + 1;
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(side, side));
    const cv::Rect frame(0, 0, canon->cols, canon->rows);
    for (const cv::Rect& area : areas) {
        const cv::Rect r = area & frame;
        if (r.width < 8 || r.height < 8) continue;
        cv::Mat part = (*canon)(r);
        cv::Mat small;
        cv::resize(part, small, cv::Size(), kScale / kCanon, kScale / kCanon, cv::INTER_AREA);
        cv::Mat paper;
        cv::morphologyEx(small, paper, cv::MORPH_CLOSE, square, cv::Point(-1, -1), 1,
                         cv::BORDER_REPLICATE);
        double least = 0, most = 0;
        cv::minMaxLoc(paper, &least, &most);
        // Light that changes slowly (uneven light, a soft shadow over
        // centimetres) is judged by each bubble's own ring, which the closing
        // would only blur near marks close together; only a hard edge, the
        // paper's brightness changing by kHardEdge within a bubble's width, is
        // evened out here.
        if (!hardEdge(paper, most, int(std::lround(kBubble * kScale)))) continue;
        cv::Mat full;
        cv::resize(paper, full, part.size(), 0, 0, cv::INTER_LINEAR);
        // Each pixel against the paper there, brought to the brightest paper's level.
        cv::Mat ratio;
        cv::divide(part, full, ratio, most, CV_8U);
        ratio.copyTo(part);
        evened = true;
    }
    return evened;
}

void smoothBilevel(cv::Mat* canon, const std::vector<cv::Rect>& areas) {
    // A third of a millimetre: some 30 dots of a dither at 200 dpi.
    const double sigma = 0.35 * kCanon;
    const cv::Rect frame(0, 0, canon->cols, canon->rows);
    for (const cv::Rect& area : areas) {
        const cv::Rect r = area & frame;
        if (r.empty()) continue;
        cv::Mat part = (*canon)(r);
        cv::GaussianBlur(part, part, cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);
    }
}

bool isBilevel(const cv::Mat& gray, const std::vector<cv::Point2f>& marksPx) {
    const cv::Rect box = cv::boundingRect(marksPx) & cv::Rect(0, 0, gray.cols, gray.rows);
    qint64 dark = 0, middle = 0;
    for (int y = box.y; y < box.y + box.height; y += 3) {
        const uchar* row = gray.ptr(y);
        for (int x = box.x; x < box.x + box.width; x += 3) {
            if (row[x] < 128) ++dark;
            if (row[x] >= 48 && row[x] <= 207) ++middle;
        }
    }
    // A grey scan's edges are grey: a third of its dark pixels or more. One
    // bit a pixel, or two greys, leaves none between.
    return dark > 100 && middle < dark / 50;
}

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

double readAnswers(const cv::Mat& canon, const TestProgram& data, int count, ReadSheet* sheet) {
    const Version& version = sheet->version;
    // Every bubble of the sheet, question by question: a question's bubbles
    // from first[q] to first[q + 1].
    std::vector<Measure> all;
    std::vector<QPointF> centres;
    std::vector<size_t> first;
    std::vector<QList<int>> offered;
    for (int p = 1; p <= count; ++p) {
        const QuestionRecord printed = version.printedRecord(data, p);
        first.push_back(all.size());
        QList<int> options;
        std::array<double, 4> means{-1, -1, -1, -1};
        for (int option = 1; option <= 4; ++option) {
            if (!sheetOffers(printed, option)) continue;
            options << option;
            centres.push_back(answerBubbleCentre(p, option));
            all.push_back(measure(canon, centres.back(), kBubble));
            means[option - 1] = all.back().mean;
        }
        sheet->darkness << means;
        offered.push_back(options);
    }
    first.push_back(all.size());
    EmptyLevel empty = emptyLevel(all);
    const double gain = classGain(canon, centres, kBubble, all, first, empty);
    if (gain > 1) {
        applyGain(&all, empty, gain);
        empty = emptyLevel(all);
        empty.gain = gain;
    }
    judgeMarks(canon, centres, kBubble, &all, &empty);
    for (size_t q = 0; q < offered.size(); ++q) {
        const std::vector<Measure> bubbles(all.begin() + long(first[q]),
                                           all.begin() + long(first[q + 1]));
        const int pick = chosen(bubbles, empty);
        sheet->printed += pick == -1   ? QLatin1Char('-')
                          : pick == -2 ? QLatin1Char('*')
                                       : QChar(u'A' + offered[q].at(pick) - 1);
    }
    sheet->answers = version.toOriginalOrder(sheet->printed);
    return gain;
}

void readStudentId(const cv::Mat& canon, double gain, ReadSheet* sheet) {
    // The grid's bubbles are smaller than the answers' and hold digits: they
    // are judged against the grid's own empty ones. A column's ten bubbles
    // from 10 c on.
    std::vector<Measure> all;
    std::vector<QPointF> centres;
    for (int c = 0; c < kIdDigits; ++c) {
        for (int d = 0; d <= 9; ++d) {
            centres.push_back(idBubbleCentre(c, d));
            all.push_back(measure(canon, centres.back(), kIdBubble));
        }
    }
    EmptyLevel empty = emptyLevel(all);
    if (gain > 1) {
        applyGain(&all, empty, gain);
        empty = emptyLevel(all);
        empty.gain = gain;
    }
    judgeMarks(canon, centres, kIdBubble, &all, &empty);
    bool ended = false;
    for (int c = 0; c < kIdDigits; ++c) {
        const std::vector<Measure> column(all.begin() + 10 * c, all.begin() + 10 * (c + 1));
        const int digit = chosen(column, empty);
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
