// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/BentPage.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "paper/AnswerSheet.h"

namespace scan {

using namespace sheet;

namespace {

// The rings are looked for on the frame straightened at this many pixels a
// millimetre: a printed ring is about a pixel wide.
constexpr double kScale = 4.0;
// The first row of a column is looked for this far either way (millimetres):
// less than half the pitch between bubbles (7) and between rows (5.4), so
// that it cannot be taken for its neighbour; each next row this far from
// where the rows before it lead.
constexpr double kFirstReachX = 3.2;
constexpr double kFirstReachY = 2.5;
constexpr double kNextReach = 2.0;
// A row is found where its rings match a drawn ring at least this well on
// the whole (a filled bubble hides its ring; the row's others show).
constexpr double kSeen = 0.3;

// A row of bubbles: their centres in millimetres of the frame.
struct Row {
    float yMm = 0;
    std::vector<cv::Point2f> centres;
};

// The rows of a column of answers, top to bottom.
std::vector<Row> answerRows(const TestProgram& data, const Version& version, int count,
                            int column) {
    std::vector<Row> rows;
    for (int p = column * kRows + 1; p <= std::min(count, (column + 1) * kRows); ++p) {
        const QuestionRecord printed = version.printedRecord(data, p);
        Row row;
        for (int option = 1; option <= 4; ++option) {
            if (!sheetOffers(printed, option)) continue;
            const QPointF c = answerBubbleCentre(p, option);
            row.centres.emplace_back(float(c.x()), float(c.y()));
            row.yMm = float(c.y());
        }
        if (!row.centres.empty()) rows.push_back(row);
    }
    return rows;
}

std::vector<Row> idRows() {
    std::vector<Row> rows;
    for (int d = 0; d <= 9; ++d) {
        Row row;
        for (int c = 0; c < kIdDigits; ++c) {
            const QPointF centre = idBubbleCentre(c, d);
            row.centres.emplace_back(float(centre.x()), float(centre.y()));
            row.yMm = float(centre.y());
        }
        rows.push_back(row);
    }
    return rows;
}

// How well a drawn ring matches the page at every place (TM_CCOEFF_NORMED of
// the frame straightened at kScale), and where a ring's centre falls in it.
struct RingMatch {
    cv::Mat score;
    int middle = 0;

    // The mean match of a row's rings moved by (dx, dy) pixels; -1 off the map.
    double at(const Row& row, int dx, int dy) const {
        double sum = 0;
        for (const cv::Point2f& c : row.centres) {
            const int u = int(std::lround(c.x * kScale)) - middle + dx;
            const int v = int(std::lround(c.y * kScale)) - middle + dy;
            if (u < 0 || v < 0 || u >= score.cols || v >= score.rows) return -1;
            sum += score.at<float>(v, u);
        }
        return sum / double(row.centres.size());
    }
};

RingMatch ringMatch(const cv::Mat& low, double diameterMm) {
    RingMatch match;
    const int side = int(std::lround((diameterMm + 2) * kScale)) | 1;
    match.middle = side / 2;
    cv::Mat ring(side, side, CV_8UC1, cv::Scalar(255));
    cv::circle(ring, {match.middle, match.middle}, int(std::lround(diameterMm / 2 * kScale)),
               cv::Scalar(0), 1, cv::LINE_AA);
    cv::matchTemplate(low, ring, match.score, cv::TM_CCOEFF_NORMED);
    return match;
}

// The best place of a row within reach (pixels) of a guess (pixels), to a
// fraction of a pixel, and how well it matches there.
std::pair<cv::Point2f, double> bestPlace(const RingMatch& match, const Row& row, cv::Point2f guess,
                                         cv::Point reach) {
    const cv::Point g(int(std::lround(guess.x)), int(std::lround(guess.y)));
    double best = -2;
    cv::Point at = g;
    for (int dy = -reach.y; dy <= reach.y; ++dy) {
        for (int dx = -reach.x; dx <= reach.x; ++dx) {
            const double s = match.at(row, g.x + dx, g.y + dy);
            if (s > best) {
                best = s;
                at = {g.x + dx, g.y + dy};
            }
        }
    }
    // A parabola through the best and its neighbours, each way.
    const auto vertex = [](double left, double mid, double right) {
        const double curve = left - 2 * mid + right;
        return curve < 0 ? std::clamp(0.5 * (left - right) / curve, -0.5, 0.5) : 0.0;
    };
    const cv::Point2f fine(
        float(at.x + vertex(match.at(row, at.x - 1, at.y), best, match.at(row, at.x + 1, at.y))),
        float(at.y + vertex(match.at(row, at.x, at.y - 1), best, match.at(row, at.x, at.y + 1))));
    return {fine, best};
}

// Follows rows from the last (nearest the bottom corner marks) to the first,
// or from the first to the last when fromTop, starting near start (pixels).
std::vector<RowOffset> follow(const RingMatch& match, const std::vector<Row>& rows,
                              cv::Point2f start, bool fromTop, int* unseen) {
    std::vector<RowOffset> found(rows.size());
    const cv::Point firstReach(int(std::lround(kFirstReachX * kScale)),
                               int(std::lround(kFirstReachY * kScale)));
    const int next = int(std::lround(kNextReach * kScale));
    std::vector<cv::Point2f> path;  // offsets in pixels, in the order followed
    for (size_t k = 0; k < rows.size(); ++k) {
        const size_t i = fromTop ? k : rows.size() - 1 - k;
        cv::Point2f guess = start;
        if (path.size() >= 2) {
            guess = path.back() + 0.5f * (path.back() - path[path.size() - 2]);
        } else if (!path.empty()) {
            guess = path.back();
        }
        const auto [place, score] =
            bestPlace(match, rows[i], guess, path.empty() ? firstReach : cv::Point(next, next));
        RowOffset& r = found[i];
        r.yMm = rows[i].yMm;
        r.seen = score >= kSeen;
        const cv::Point2f offset = r.seen ? place : guess;
        if (!r.seen) ++*unseen;
        r.offsetMm = offset / float(kScale);
        path.push_back(offset);
    }
    return found;
}

// The mean match of a column's rows at their offsets moved by shift (pixels).
double columnMatch(const RingMatch& match, const std::vector<Row>& rows,
                   const std::vector<RowOffset>& found, cv::Point2f shift) {
    double sum = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const cv::Point2f at = found[i].offsetMm * float(kScale) + shift;
        sum += match.at(rows[i], int(std::lround(at.x)), int(std::lround(at.y)));
    }
    return sum / double(rows.size());
}

// A column followed from its last row, and checked against the same column a
// bubble or a row further either way: the rings repeat, and a column of rows
// of four bubbles a bubble aside still shows three rings a row. The place
// that matches best along the whole column is where it is.
std::vector<RowOffset> followColumn(const RingMatch& match, const std::vector<Row>& rows,
                                    cv::Point2f start, int* unseen) {
    int missed = 0;
    std::vector<RowOffset> found = follow(match, rows, start, false, &missed);
    for (int round = 0; round < 2; ++round) {
        const double here = columnMatch(match, rows, found, {});
        cv::Point2f better;
        double best = here + 0.02;
        for (const cv::Point2f step :
             {cv::Point2f(float(kBubblePitch), 0), cv::Point2f(-float(kBubblePitch), 0),
              cv::Point2f(0, float(kRowPitch)), cv::Point2f(0, -float(kRowPitch))}) {
            const double there = columnMatch(match, rows, found, step * float(kScale));
            if (there > best) {
                best = there;
                better = step * float(kScale);
            }
        }
        if (better == cv::Point2f()) break;
        missed = 0;
        found = follow(match, rows, found.back().offsetMm * float(kScale) + better, false, &missed);
    }
    *unseen += missed;
    return found;
}

}  // namespace

RowPlacement followRows(const cv::Mat& gray, const Frame& frame, const TestProgram& data,
                        const Version& version, int count, bool idGrid) {
    // The frame straightened at kScale from where the ID grid starts down.
    const float top = float(idGridArea().top() - 3);
    const cv::Mat toCanon = (cv::Mat_<double>(3, 3) << kCanon / kScale, 0, 0, 0, kCanon / kScale,
                             top * kCanon, 0, 0, 1);
    cv::Mat low;
    cv::warpPerspective(
        gray, low, frame.canonToImage * toCanon,
        cv::Size(int(kFrame.width() * kScale), int((kFrame.height() - top) * kScale)),
        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    const RingMatch match = ringMatch(low, kBubble);

    // The rows measured from the top of the straightened part.
    const auto shifted = [&](std::vector<Row> rows) {
        for (Row& row : rows) {
            for (cv::Point2f& c : row.centres) c.y -= top;
        }
        return rows;
    };
    RowPlacement placement;
    cv::Point2f start(0, 0);
    for (int column = 0; column < kColumns; ++column) {
        const std::vector<Row> rows = shifted(answerRows(data, version, count, column));
        if (rows.empty()) continue;
        // The next column's last row starts near this column's row beside it.
        if (column > 0 && !placement.rows[size_t(column - 1)].empty()) {
            const auto& left = placement.rows[size_t(column - 1)];
            const size_t beside = std::min(left.size(), rows.size()) - 1;
            start = left[beside].offsetMm * float(kScale);
        }
        placement.rows[size_t(column)] = followColumn(match, rows, start, &placement.unseen);
        placement.total += int(rows.size());
    }
    if (idGrid) {
        const RingMatch small = ringMatch(low, kIdBubble);
        // From its last row, nearest the first row of answers.
        const auto& first = placement.rows[0];
        const cv::Point2f near = first.empty() ? cv::Point2f() : first.front().offsetMm;
        placement.rows[kColumns] =
            followColumn(small, shifted(idRows()), near * float(kScale), &placement.unseen);
        placement.total += 10;
    }
    for (auto& rows : placement.rows) {
        for (RowOffset& r : rows) {
            if (r.seen)
                placement.largestMm = std::max(placement.largestMm, double(cv::norm(r.offsetMm)));
        }
    }
    return placement;
}

namespace {

// A row's offset at a height, between the rows found (the first's above
// them, the last's below).
cv::Point2f offsetAt(const std::vector<RowOffset>& rows, float yMm) {
    if (rows.empty()) return {};
    if (yMm <= rows.front().yMm) return rows.front().offsetMm;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (yMm <= rows[i].yMm) {
            const float f =
                (yMm - rows[i - 1].yMm) / std::max(1e-3f, rows[i].yMm - rows[i - 1].yMm);
            return rows[i - 1].offsetMm * (1 - f) + rows[i].offsetMm * f;
        }
    }
    return rows.back().offsetMm;
}

}  // namespace

cv::Mat straightenBent(const cv::Mat& gray, const Frame& frame, const RowPlacement& placement,
                       const std::vector<cv::Rect>& areas) {
    const cv::Rect frameRect(0, 0, int(kFrame.width() * kCanon), int(kFrame.height() * kCanon));
    cv::Mat canon(frameRect.size(), CV_8UC1, cv::Scalar(255));
    const cv::Matx33d h(frame.canonToImage);
    for (size_t a = 0; a < areas.size() && a < placement.rows.size(); ++a) {
        const cv::Rect r = areas[a] & frameRect;
        if (r.empty()) continue;
        const std::vector<RowOffset>& rows = placement.rows[a];
        cv::Mat mapX(r.size(), CV_32FC1), mapY(r.size(), CV_32FC1);
        for (int y = 0; y < r.height; ++y) {
            const cv::Point2f off = offsetAt(rows, float((r.y + y) / kCanon)) * float(kCanon);
            float* mx = mapX.ptr<float>(y);
            float* my = mapY.ptr<float>(y);
            for (int x = 0; x < r.width; ++x) {
                const double cx = r.x + x + off.x;
                const double cy = r.y + y + off.y;
                const double w = h(2, 0) * cx + h(2, 1) * cy + h(2, 2);
                mx[x] = float((h(0, 0) * cx + h(0, 1) * cy + h(0, 2)) / w);
                my[x] = float((h(1, 0) * cx + h(1, 1) * cy + h(1, 2)) / w);
            }
        }
        cv::Mat part = canon(r);
        cv::remap(gray, part, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    }
    return canon;
}

}  // namespace scan
