// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Proof material for the sheet reader, made from our own sheets: marks drawn
// the way people make them, then the damage of scanners and phones.

#include <QBuffer>
#include <QImage>
#include <QMetaType>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "paper/AnswerSheet.h"
#include "paper/SheetLayout.h"
#include "versions/Versions.h"

namespace proof {

// The benchmark's test: 100 questions, a full sheet, with rows of two, three
// and four bubbles (multiple choice with four, three and two options, and
// true/false).
inline std::unique_ptr<TestProgram> hundredQuestions() {
    auto data = std::make_unique<TestProgram>();
    data->ClearTestQuestions();
    for (int i = 1; i <= 100; ++i) {
        const QString q = QStringLiteral("Q%1").arg(i);
        if (i % 4 == 0) {
            data->TestQuestions(i).set(q, {"True", "False"}, "B", "T");
        } else if (i % 5 == 0) {
            data->TestQuestions(i).set(q, {"a", "b", "c"}, "C", "M");
        } else if (i % 7 == 0) {
            data->TestQuestions(i).set(q, {"a", "b"}, "A", "M");
        } else {
            data->TestQuestions(i).set(q, {"a", "b", "c", "d"}, "A", "M");
        }
    }
    return data;
}

enum class Mark {
    Filled,          // a bubble filled in
    Half,            // half filled
    Light,           // a light pencil grey all over
    Tick,            // a tick inside the bubble
    Cross,           // a cross inside the bubble
    Erased,          // filled, then rubbed out badly: an even grey shadow stays
    RubbedOut,       // filled, then rubbed out: faint streaks stay
    RubbedOutBadly,  // rubbed out in haste: the streaks stay darker
    StrayDot,        // a dot between two bubbles, not in either
};

// Where the frame's millimetres fall on a page rendered at dpi.
struct PageFrame {
    QPointF origin;
    double scale;
    PageFrame(QPageSize::PageSizeId paper, int dpi) : scale(dpi / 25.4) {
        const QSizeF page = QPageSize(paper).size(QPageSize::Millimeter);
        origin = QPointF((page.width() - sheet::kFrame.width()) / 2,
                         (page.height() - sheet::kFrame.height()) / 2) *
                 scale;
    }
    QPointF at(QPointF mm) const { return origin + mm * scale; }
};

// What students write with. Ballpoint and soft pencil show on colour photos
// as blue and as a lighter, greyer stroke.
inline const QColor kPencil(40, 40, 40);
inline const QColor kBallpoint(30, 50, 150);
inline const QColor kSoftPencil(75, 75, 82);

// A mark made pressing lightly (a hard pencil, a class told to press gently):
// pressure is the share of the ink's darkness that reaches the paper, 1 for a
// normal hand. Every kind of mark is lighter alike, erasures too.
inline QColor pressed(const QColor& c, double pressure) {
    const auto blend = [&](int channel) { return qRound(255 - pressure * (255 - channel)); };
    return QColor(blend(c.red()), blend(c.green()), blend(c.blue()));
}

inline void mark(QImage& page, const PageFrame& frame, QPointF centreMm, double diameterMm,
                 Mark kind, const QColor& inkUsed = kPencil, double pressure = 1) {
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = frame.at(centreMm);
    const double r = diameterMm / 2 * frame.scale;
    const QColor ink = pressed(inkUsed, pressure);
    const QColor& pencil = ink;
    switch (kind) {
        case Mark::Filled:
            p.setPen(Qt::NoPen);
            p.setBrush(pencil);
            p.drawEllipse(c, r * 0.95, r * 0.95);
            break;
        case Mark::Half: {
            p.setPen(Qt::NoPen);
            p.setBrush(pencil);
            QPainterPath half;
            half.moveTo(c);
            half.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90, 180);
            p.drawPath(half);
            break;
        }
        case Mark::Light:
            p.setPen(Qt::NoPen);
            p.setBrush(pressed(QColor(175, 175, 175), pressure));
            p.drawEllipse(c, r * 0.95, r * 0.95);
            break;
        case Mark::Tick:
            p.setPen(QPen(pencil, 0.5 * frame.scale, Qt::SolidLine, Qt::RoundCap));
            p.drawPolyline(QPolygonF{c + QPointF(-0.6 * r, 0), c + QPointF(-0.1 * r, 0.6 * r),
                                     c + QPointF(0.8 * r, -0.8 * r)});
            break;
        case Mark::Cross:
            p.setPen(QPen(pencil, 0.5 * frame.scale, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(-0.7 * r, -0.7 * r), c + QPointF(0.7 * r, 0.7 * r));
            p.drawLine(c + QPointF(-0.7 * r, 0.7 * r), c + QPointF(0.7 * r, -0.7 * r));
            break;
        case Mark::Erased:
            p.setPen(Qt::NoPen);
            p.setBrush(pressed(QColor(185, 185, 185), pressure));
            p.drawEllipse(c, r * 0.9, r * 0.9);
            break;
        case Mark::RubbedOut:
        case Mark::RubbedOutBadly: {
            // A fill rubbed out as an eraser does it: most of the graphite
            // lifted, in strokes the way the eraser was pushed, leaving faint
            // streaks with cleaner paper between them, smeared a little past
            // the bubble along the strokes, and a darker remnant at the rim,
            // where it reaches least. The same bubble is rubbed the same way
            // on every run.
            QRandomGenerator rub(quint32(qRound(c.x()) * 7919 + qRound(c.y())));
            const double mm = frame.scale;
            // What stays of the ink: a share of it over the paper.
            const auto left = [&](double share) {
                const auto blend = [&](int channel) {
                    return qRound(255 - share * (255 - channel));
                };
                return QColor(blend(ink.red()), blend(ink.green()), blend(ink.blue()));
            };
            QPainterPath smear;
            smear.addEllipse(c, r * 1.1, r * 1.1);
            p.setClipPath(smear);
            p.translate(c);
            p.rotate(rub.bounded(180.0));
            p.setPen(Qt::NoPen);
            const double more = kind == Mark::RubbedOutBadly ? 0.05 : 0;
            p.setBrush(left(0.05 + more + rub.bounded(0.05)));
            p.drawEllipse(QPointF(), r, r);
            for (double y = -r; y < r; y += 0.75 * mm) {
                p.setBrush(left(0.2 + 1.5 * more + rub.bounded(0.08)));
                const double reach = std::sqrt(std::max(0.0, r * r - y * y)) * 1.08;
                p.drawRect(QRectF(-reach, y, 2 * reach, (0.35 + rub.bounded(0.2)) * mm));
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(left(0.4 + rub.bounded(0.1)), 0.35 * mm, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(-r * 0.88, -r * 0.88, r * 1.76, r * 1.76), int(rub.bounded(360)) * 16,
                      (70 + int(rub.bounded(90))) * 16);
            break;
        }
        case Mark::StrayDot:
            p.setPen(Qt::NoPen);
            p.setBrush(pencil);
            p.drawEllipse(c + QPointF(sheet::kBubblePitch / 2 * frame.scale, 0), 0.5 * frame.scale,
                          0.5 * frame.scale);
            break;
    }
}

// Bubbles the digits of a student ID on a blank sheet, one column each, each
// digit with the mark kinds gives it (a fill where kinds is short).
inline void markId(QImage& page, const PageFrame& frame, const QString& id,
                   const QColor& ink = kPencil, const QList<Mark>& kinds = {},
                   double pressure = 1) {
    for (int c = 0; c < id.size(); ++c) {
        mark(page, frame, sheet::idBubbleCentre(c, id.at(c).digitValue()), sheet::kIdBubble,
             c < kinds.size() ? kinds.at(c) : Mark::Filled, ink, pressure);
    }
}

// How a student answers one question, and so what a careful reader must make of it.
enum class Answering {
    Blank,              // left alone: '-'
    Filled,             // one bubble filled: its letter
    FilledAndStrayDot,  // one filled, a dot between two bubbles: the filled letter
    Light,              // one bubble filled lightly but evenly: its letter
    Tick,               // a tick in one bubble: its letter
    Cross,              // a cross in one bubble: its letter
    RubbedOut,          // one filled, then rubbed out, and nothing else: '-'
    Changed,            // one rubbed out, another filled: the filled letter
    Half,               // undecided from here on
    FilledOverErasure,  // one filled, another rubbed out
    TwoFilled,

};

// The options (1..4) the sheet offers at a printed position.
inline QList<int> offeredOptions(const TestProgram& data, const Version& version, int position) {
    const QuestionRecord r = version.printedRecord(data, position);
    QList<int> offered;
    for (int k = 1; k <= 4; ++k) {
        if (sheetOffers(r, k)) offered << k;
    }
    return offered;
}

// Marks the question at a printed position: pick is the option meant,
// other a second one (for an erasure or a second fill); an answer rubbed
// out is rubbed out as rubbed says. Returns what the reader must make of it:
// a letter, '-' or '*'.
inline QChar markQuestion(QImage& page, const PageFrame& frame, int position, int pick, int other,
                          int firstOffered, Answering how, const QColor& ink = kPencil,
                          Mark rubbed = Mark::RubbedOut, double pressure = 1) {
    auto put = [&](int option, Mark kind) {
        mark(page, frame, sheet::answerBubbleCentre(position, option), sheet::kBubble, kind, ink,
             pressure);
    };
    const QChar letter(u'A' + pick - 1);
    switch (how) {
        case Answering::Blank:
            return QLatin1Char('-');
        case Answering::Filled:
            put(pick, Mark::Filled);
            return letter;
        case Answering::FilledAndStrayDot:
            put(pick, Mark::Filled);
            put(firstOffered, Mark::StrayDot);
            return letter;
        case Answering::Half:
            put(pick, Mark::Half);
            break;
        case Answering::Light:
            put(pick, Mark::Light);
            return letter;
        case Answering::Tick:
            put(pick, Mark::Tick);
            return letter;
        case Answering::Cross:
            put(pick, Mark::Cross);
            return letter;
        case Answering::FilledOverErasure:
            put(pick, Mark::Filled);
            put(other, Mark::Erased);
            break;
        case Answering::TwoFilled:
            put(pick, Mark::Filled);
            put(other, Mark::Filled);
            break;
        case Answering::RubbedOut:
            put(pick, rubbed);
            return QLatin1Char('-');
        case Answering::Changed:
            put(other, rubbed);
            put(pick, Mark::Filled);
            return letter;
    }
    return QLatin1Char('*');
}

// The share of questions answered each way in a seeded random marking, in
// tenths of a percent (they add up to 1000): mostly clean fills, a few blanks
// and stray dots, and 0.7% of doubtful marks that must be flagged.
struct MixEntry {
    Answering how;
    int perMille;
};
inline constexpr MixEntry kMarkMix[] = {
    {Answering::Filled, 923},
    {Answering::Blank, 40},
    {Answering::FilledAndStrayDot, 30},
    {Answering::Half, 1},
    {Answering::Light, 1},
    {Answering::Tick, 1},
    {Answering::Cross, 1},
    {Answering::FilledOverErasure, 2},
    {Answering::TwoFilled, 1},
};

// How a class hands its sheets in: many answer with a tick, a cross or a light
// pencil fill rather than a dark fill, and bubble their IDs the same way; some
// rub an answer out and fill another, or leave the question blank.
inline constexpr MixEntry kClassMix[] = {
    {Answering::Filled, 680},
    {Answering::Blank, 40},
    {Answering::FilledAndStrayDot, 30},
    {Answering::Light, 80},
    {Answering::Tick, 70},
    {Answering::Cross, 60},
    {Answering::Half, 5},
    {Answering::FilledOverErasure, 10},
    {Answering::TwoFilled, 5},
    {Answering::RubbedOut, 10},
    {Answering::Changed, 10},
};

// Whose sheets: careful ones (kMarkMix, IDs filled) or a class's (kClassMix,
// and three digits in ten of an ID ticked, crossed or lightly filled).
enum class Hand { Careful, Class };

template <size_t N>
Answering randomAnswering(QRandomGenerator& random, const MixEntry (&mix)[N]) {
    int roll = int(random.bounded(1000));
    for (const MixEntry& e : mix) {
        if (roll < e.perMille) return e.how;
        roll -= e.perMille;
    }
    return Answering::Filled;
}

inline Answering randomAnswering(QRandomGenerator& random, Hand hand = Hand::Careful) {
    return hand == Hand::Class ? randomAnswering(random, kClassMix)
                               : randomAnswering(random, kMarkMix);
}

// What a sheet marked at random must read as, question by question (printed
// order): the reading ('*' for a doubtful mark) and the letter meant ('-' for
// none, an answer rubbed out included; '?' where two answers were filled and
// nothing is meant).
struct RandomMarks {
    QString expected;
    QString meant;
};

// Marks questions 1..count of a sheet of this version and bubbles the ID.
inline RandomMarks markRandomly(QImage& page, const PageFrame& frame, const TestProgram& data,
                                const Version& version, int count, const QString& id,
                                QRandomGenerator& random, const QColor& ink = kPencil,
                                Hand hand = Hand::Careful, double pressure = 1) {
    RandomMarks marks;
    for (int p = 1; p <= count; ++p) {
        const QList<int> offered = offeredOptions(data, version, p);
        const int i = int(random.bounded(int(offered.size())));
        const int pick = offered.at(i);
        const int other =
            offered.at((i + 1 + int(random.bounded(int(offered.size()) - 1))) % offered.size());
        const Answering how = randomAnswering(random, hand);
        marks.expected += markQuestion(page, frame, p, pick, other, offered.first(), how, ink,
                                       Mark::RubbedOut, pressure);
        const bool none = how == Answering::Blank || how == Answering::RubbedOut;
        marks.meant += none                          ? QLatin1Char('-')
                       : how == Answering::TwoFilled ? QLatin1Char('?')
                                                     : QChar(u'A' + pick - 1);
    }
    QList<Mark> digits;
    if (hand == Hand::Class) {
        static constexpr Mark kinds[] = {Mark::Tick, Mark::Cross, Mark::Light};
        for (qsizetype c = 0; c < id.size(); ++c) {
            const int roll = int(random.bounded(10));
            digits << (roll < 3 ? kinds[roll] : Mark::Filled);
        }
    }
    markId(page, frame, id, ink, digits, pressure);
    return marks;
}

// What lies round the sheet on a scan or a photo.
enum class Surround {
    Light,        // a white scanner lid, a light table
    GreyBed,      // a scanner's mid-grey bed (grey 90-150, from the seed)
    WoodDesk,     // a dark wooden desk with its grain
    BlackBorder,  // a black border 6 pixels wide round the page, nothing else
};

enum class Bend {
    Middle,  // lifted in the middle, as a sheet taken out of a bag lies
    Edge,    // one edge curling up
};

enum class Bilevel { Grey, Threshold, Dither };

// The damage done between the paper and the file.
struct Damage {
    // The damage of a scanner or a phone over a light surround; the rest is
    // set member by member.
    Damage(double degrees = 0, bool upsideDown = false, double perspective = 0, double blur = 0,
           int noise = 0, int jpegQuality = 0, double shadow = 0)
        : degrees(degrees),
          upsideDown(upsideDown),
          perspective(perspective),
          blur(blur),
          noise(noise),
          jpegQuality(jpegQuality),
          shadow(shadow) {}
    double degrees = 0;       // rotation, any angle
    bool upsideDown = false;  // fed the wrong way round
    double perspective = 0;   // share of the width that the top edge is narrowed by
    double blur = 0;          // in pixels
    int noise = 0;            // amplitude of grey noise
    int jpegQuality = 0;      // 0: no JPEG
    double shadow = 0;        // darkest share of light lost across the page
    Surround surround = Surround::Light;
    // A phone held at a slant: share of the height that the far edge comes
    // nearer by (0.15 with a perspective of 0.3 is about 30 degrees of tilt).
    double foreshorten = 0;
    double shadowBand = 0;  // a hand's or phone's soft shadow across the page: light lost in it
    bool hand = false;      // fingers holding the sheet at its lower edge, off the marks
    int coverCorner = -1;   // 0-3 (top-left, clockwise): a thumb over that corner mark
    double bleed = 0;       // the back's print showing through: share of its darkness
    bool colour = false;    // a colour photo in warm light, not a grey scan
    QSize canvas;           // the photo's size (the sheet scaled to fit), empty: the sheet's scale
    // A page that does not lie flat, photographed from above: lifted by this
    // share of its height (0.1 is 30 mm on A4), in the middle or at one edge,
    // the fold running across the page or down it.
    double bend = 0;
    Bend bendShape = Bend::Middle;
    bool bendAcross = true;  // the fold runs across the page (its top and bottom stay down)
    // A copier's or scanner's black-and-white mode: every pixel black or
    // white, by a fixed threshold or by error diffusion.
    Bilevel bilevel = Bilevel::Grey;
    int threshold = 128;  // the grey below which a pixel turns black
    // A hard shadow (a hand, a phone) over part of the page: the share of
    // light lost under it, and how soft its edge is, in millimetres.
    double hardShadow = 0;
    double shadowEdgeMm = 0.5;
};

// The surround's grey levels (or colours) round the sheet.
inline void paintSurround(QImage& out, const Damage& d, quint32 seed) {
    QRandomGenerator random(seed ^ 0x5eed);
    switch (d.surround) {
        case Surround::Light:
            out.fill(QColor(235, 235, 235));
            return;
        case Surround::BlackBorder:
            out.fill(Qt::black);
            return;
        case Surround::GreyBed: {
            const int g = 90 + int(random.bounded(61));
            out.fill(QColor(g, g, g));
            return;
        }
        case Surround::WoodDesk: {
            // Grain along the boards: streaks that wander, darker knots.
            const double f = 0.02 + 0.02 * random.generateDouble();
            const double phase = 6.28 * random.generateDouble();
            for (int y = 0; y < out.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
                for (int x = 0; x < out.width(); ++x) {
                    const double wave = std::sin(y * f + 2.5 * std::sin(x * 0.004 + phase) +
                                                 0.6 * std::sin(x * 0.031 + y * 0.002));
                    const double v = 0.75 + 0.25 * wave * wave * wave;
                    line[x] = qRgb(int(105 * v), int(68 * v), int(40 * v));
                }
            }
            return;
        }
    }
}

// The page as a camera above its middle sees it when it does not lie flat
// (Damage::bend): the paper keeps its length along the bend, so the raised
// part is pulled together and, nearer the camera, enlarged; the slope facing
// away from the light is a little darker. The camera is 1.4 page heights away
// (a phone held to fill its view with an A4 sheet).
inline QImage bent(const QImage& flat, const Damage& d) {
    const QImage src = flat.convertToFormat(QImage::Format_RGB32);
    const int w = src.width();
    const int h = src.height();
    const bool across = d.bendAcross;
    const int length = across ? h : w;  // along the bend
    const double lift = d.bend * h;
    const double camera = 1.4 * h;
    const auto angleShape = [&](double s) {
        const double t = s / length;
        return d.bendShape == Bend::Middle ? std::sin(2 * M_PI * t) : t * t;
    };
    // The slope's largest angle, found so that the highest point is at lift.
    double top = 0;
    std::vector<double> ground(size_t(length) + 1), height(size_t(length) + 1),
        slope(size_t(length) + 1);
    double most =
        d.bendShape == Bend::Middle ? M_PI * d.bend * h / length : 3 * d.bend * h / length;
    for (int round = 0; round < 4; ++round) {
        double g = 0, z = 0;
        top = 0;
        for (int s = 0; s <= length; ++s) {
            const double angle = most * angleShape(s + 0.5);
            ground[size_t(s)] = g;
            height[size_t(s)] = z;
            slope[size_t(s)] = angle;
            top = std::max(top, z);
            g += std::cos(angle);
            z += std::sin(angle);
        }
        if (top <= 0) break;
        most *= lift / top;
    }
    const double middleGround = ground[size_t(length)] / 2;
    const double middleAcross = (across ? w : h) / 2.0;
    // Where each point along the bend shows, and back.
    std::vector<double> shown(size_t(length) + 1);
    for (int s = 0; s <= length; ++s) {
        shown[size_t(s)] = length / 2.0 + (ground[size_t(s)] - middleGround) * camera /
                                              (camera - height[size_t(s)]);
    }
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(QColor(235, 235, 235));
    const auto sample = [&](double x, double y) -> QRgb {
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        if (x0 < 0 || y0 < 0 || x0 + 1 >= w || y0 + 1 >= h) return qRgb(235, 235, 235);
        const double fx = x - x0, fy = y - y0;
        const QRgb a = src.pixel(x0, y0), b = src.pixel(x0 + 1, y0);
        const QRgb c = src.pixel(x0, y0 + 1), e = src.pixel(x0 + 1, y0 + 1);
        const auto mix = [&](int (*ch)(QRgb)) {
            return int(std::lround((ch(a) * (1 - fx) + ch(b) * fx) * (1 - fy) +
                                   (ch(c) * (1 - fx) + ch(e) * fx) * fy));
        };
        return qRgb(mix(qRed), mix(qGreen), mix(qBlue));
    };
    size_t s = 0;
    for (int v = 0; v < length; ++v) {
        // The point along the bend that shows at v (shown rises with s).
        while (s + 1 < shown.size() && shown[s + 1] < v + 0.5) ++s;
        if (s + 1 >= shown.size() || shown[s] > v + 0.5) continue;
        const double f = (v + 0.5 - shown[s]) / std::max(1e-9, shown[s + 1] - shown[s]);
        const double along = s + f;
        const double z = height[s] * (1 - f) + height[s + 1] * f;
        const double shade = 1 - 0.25 * std::max(0.0, std::sin(slope[s]));
        const double k = (camera - z) / camera;
        for (int u = 0; u < (across ? w : h); ++u) {
            const double at = middleAcross + (u + 0.5 - middleAcross) * k - 0.5;
            const QRgb c = across ? sample(at, along - 0.5) : sample(along - 0.5, at);
            const QRgb dark =
                qRgb(int(qRed(c) * shade), int(qGreen(c) * shade), int(qBlue(c) * shade));
            if (across) {
                out.setPixel(u, v, dark);
            } else {
                out.setPixel(v, u, dark);
            }
        }
    }
    return out;
}

// How much of the light a hard shadow takes at a point of the page (0 to
// Damage::hardShadow): the shadow is a large disc reaching in from outside the
// page on a side chosen by the seed, its edge soft over shadowEdgeMm.
struct HardShadow {
    QPointF centre;
    double radius = 0, soft = 1, depth = 0;
    HardShadow(const Damage& d, QSize page, quint32 seed) : depth(d.hardShadow) {
        QRandomGenerator random(seed ^ 0x5ad0);
        const double angle = 2 * M_PI * random.generateDouble();
        const double diagonal = std::hypot(page.width(), page.height()) / 2;
        radius = page.height() * (0.4 + 0.5 * random.generateDouble());
        // How far in from the page's edge the shadow reaches, on its side.
        const double reach = diagonal * (0.25 + 0.45 * random.generateDouble());
        centre = QPointF(page.width() / 2.0, page.height() / 2.0) +
                 QPointF(std::cos(angle), std::sin(angle)) * (diagonal - reach + radius);
        soft = std::max(1.0, d.shadowEdgeMm * page.width() / 210.0);
    }
    double loss(double x, double y) const {
        if (depth <= 0) return 0;
        const double dist = std::hypot(x - centre.x(), y - centre.y());
        return depth * std::clamp((radius - dist) / soft + 0.5, 0.0, 1.0);
    }
};

// Two sheets laid side by side for one photo, as a teacher lays two
// classmates' sheets on a desk: touching or a little apart (up to a tenth of
// a sheet's width), each turned a few degrees its own way, on a wooden desk.
// Photographed with damaged() and a canvas, as one sheet is.
inline QImage sideBySide(const QImage& left, const QImage& right, QRandomGenerator& random) {
    const int gap = random.bounded(2) == 0 ? 0 : int(random.bounded(left.width() / 10 + 1));
    const int margin = left.width() / 20;
    QImage both(left.width() + right.width() + gap + 2 * margin,
                std::max(left.height(), right.height()) + 2 * margin, QImage::Format_RGB32);
    Damage desk;
    desk.surround = Surround::WoodDesk;
    paintSurround(both, desk, random.generate());
    QPainter p(&both);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const auto put = [&](const QImage& sheet, double x) {
        p.save();
        p.translate(x + sheet.width() / 2.0, both.height() / 2.0);
        p.rotate(6 * random.generateDouble() - 3);
        p.drawImage(QPointF(-sheet.width() / 2.0, -sheet.height() / 2.0), sheet);
        p.restore();
    };
    put(left, margin);
    put(right, margin + left.width() + gap);
    p.end();
    return both;
}

// Every pixel black or white (Damage::bilevel), from a grey page.
inline QImage bilevelled(const QImage& grey, const Damage& d) {
    QImage page = grey.convertToFormat(QImage::Format_Grayscale8);
    const int w = page.width();
    if (d.bilevel == Bilevel::Threshold) {
        for (int y = 0; y < page.height(); ++y) {
            uchar* line = page.scanLine(y);
            for (int x = 0; x < w; ++x) line[x] = line[x] < d.threshold ? 0 : 255;
        }
        return page;
    }
    // Floyd and Steinberg's error diffusion, row after row.
    std::vector<double> row(size_t(w) + 2), next(size_t(w) + 2);
    for (int x = 0; x < w; ++x) row[size_t(x) + 1] = page.constScanLine(0)[x];
    for (int y = 0; y < page.height(); ++y) {
        uchar* line = page.scanLine(y);
        std::fill(next.begin(), next.end(), 0.0);
        if (y + 1 < page.height()) {
            const uchar* below = page.constScanLine(y + 1);
            for (int x = 0; x < w; ++x) next[size_t(x) + 1] = below[x];
        }
        for (int x = 0; x < w; ++x) {
            const double v = row[size_t(x) + 1];
            const double out = v < d.threshold ? 0 : 255;
            const double err = v - out;
            line[x] = uchar(out);
            row[size_t(x) + 2] += err * 7 / 16;
            next[size_t(x)] += err * 3 / 16;
            next[size_t(x) + 1] += err * 5 / 16;
            next[size_t(x) + 2] += err * 1 / 16;
        }
        std::swap(row, next);
    }
    return page;
}

// The light on the page (uneven light, a soft shadow band, a hard shadow, a
// warm colour) and the sensor's noise.
inline void lightAndNoise(QImage& page, const Damage& d, quint32 seed) {
    if (d.noise > 0 || d.shadow > 0 || d.shadowBand > 0 || d.colour || d.hardShadow > 0) {
        QRandomGenerator random(seed);
        const HardShadow hard(d, page.size(), seed);
        // The band's edges, across the page at a slant, soft over a twentieth of it.
        const double bandFrom = 0.3 + 0.3 * random.generateDouble();
        const double bandWidth = 0.12;
        const double soft = 0.05;
        for (int y = 0; y < page.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
            for (int x = 0; x < page.width(); ++x) {
                // A shadow falling from the right, and light fading down the page.
                double light = 1.0 - d.shadow * (double(x) / page.width()) *
                                         (0.5 + 0.5 * double(y) / page.height());
                if (d.shadowBand > 0) {
                    const double u =
                        0.7 * double(x) / page.width() + 0.3 * double(y) / page.height();
                    const double inBand = std::clamp(
                        std::min(u - bandFrom, bandFrom + bandWidth - u) / soft + 0.5, 0.0, 1.0);
                    light *= 1 - d.shadowBand * inBand;
                }
                if (d.hardShadow > 0) light *= 1 - hard.loss(x, y);
                const int noise = d.noise ? int(random.bounded(2 * d.noise + 1)) - d.noise : 0;
                if (d.colour) {
                    // Warm light: less blue than red.
                    line[x] = qRgb(std::clamp(int(qRed(line[x]) * light) + noise, 0, 255),
                                   std::clamp(int(qGreen(line[x]) * light * 0.95) + noise, 0, 255),
                                   std::clamp(int(qBlue(line[x]) * light * 0.82) + noise, 0, 255));
                } else {
                    const int v = std::clamp(int(qGray(line[x]) * light) + noise, 0, 255);
                    line[x] = qRgb(v, v, v);
                }
            }
        }
    }
}

inline QImage damaged(const QImage& clean, const Damage& d, quint32 seed) {
    QImage page = clean.convertToFormat(QImage::Format_RGB32);
    if (d.bend > 0) page = bent(page, d);
    if (d.bleed > 0) {
        // The back of the sheet, mirrored, shows faintly through the paper.
        const QImage back = page.mirrored(true, false);
        for (int y = 0; y < page.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
            const auto* behind = reinterpret_cast<const QRgb*>(back.constScanLine(y));
            for (int x = 0; x < page.width(); ++x) {
                const double keep = 1 - d.bleed * (1 - qGray(behind[x]) / 255.0);
                line[x] = qRgb(int(qRed(line[x]) * keep), int(qGreen(line[x]) * keep),
                               int(qBlue(line[x]) * keep));
            }
        }
    }
    const bool moved = d.degrees != 0 || d.upsideDown || d.perspective != 0 || d.foreshorten != 0 ||
                       d.surround != Surround::Light || !d.canvas.isEmpty();
    if (moved) {
        const double w = page.width();
        const double h = page.height();
        QTransform t;
        if (d.perspective != 0 || d.foreshorten != 0) {
            const double in = w * std::abs(d.perspective) / 2;
            const double drop = h * (0.02 + d.foreshorten);
            // The far edge (the top, or the bottom for a negative perspective)
            // narrower and nearer.
            const QPolygonF far =
                d.perspective >= 0 ? QPolygonF{{in, drop}, {w - in, drop}, {w, h}, {0, h}}
                                   : QPolygonF{{0, 0}, {w, 0}, {w - in, h - drop}, {in, h - drop}};
            QTransform::quadToQuad(QPolygonF{{0, 0}, {w, 0}, {w, h}, {0, h}}, far, t);
        }
        QTransform turn;
        turn.translate(w / 2, h / 2);
        turn.rotate(d.degrees + (d.upsideDown ? 180 : 0));
        turn.translate(-w / 2, -h / 2);
        QTransform whole = t * turn;
        // The scanner's bed (or the phone's view) is larger than the sheet, and
        // holds it whole however it is turned.
        const QRectF bounds = whole.map(QPolygonF(QRectF(0, 0, w, h))).boundingRect();
        QSize size;
        if (!d.canvas.isEmpty()) {
            const double fit = 0.92 * std::min(d.canvas.width() / bounds.width(),
                                               d.canvas.height() / bounds.height());
            whole = whole * QTransform::fromScale(fit, fit);
            size = d.canvas;
        } else {
            const int pad = d.surround == Surround::BlackBorder ? 6 : page.width() / 12;
            size = bounds.size().toSize() + QSize(2 * pad, 2 * pad);
        }
        const QRectF placed = whole.map(QPolygonF(QRectF(0, 0, w, h))).boundingRect();
        whole = whole * QTransform::fromTranslate(size.width() / 2.0 - placed.center().x(),
                                                  size.height() / 2.0 - placed.center().y());
        QImage out(size, QImage::Format_RGB32);
        paintSurround(out, d, seed);
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(whole);
        p.drawImage(0, 0, page);
        const double mm = w / 210.0;  // near enough on A4 and Letter
        if (d.coverCorner >= 0 && d.coverCorner < 4) {
            // A thumb over the mark, coming from outside the sheet. The marks'
            // centres lie 13.5 mm in from the sides and 23.5 mm (A4) from the
            // top and bottom.
            const QPointF corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
            const QPointF inward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
            const QPointF c = corners[d.coverCorner];
            const QPointF in = inward[d.coverCorner];
            const QPointF tip = c + QPointF(in.x() * 9.5 * mm, in.y() * 19.5 * mm);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(196, 140, 110));
            p.drawEllipse(tip, 11 * mm, 11 * mm);
            // The rest of the thumb, out over the sheet's side.
            p.drawRect(
                QRectF(QPointF(c.x(), tip.y() - 8 * mm), QPointF(tip.x(), tip.y() + 8 * mm)));
        }
        if (d.hand) {
            // Fingers over the lower edge, between the marks.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(180, 125, 95));
            for (int k = 0; k < 4; ++k)
                p.drawRoundedRect(QRectF(w * 0.35 + k * 17 * mm, h - 9 * mm, 15 * mm, 40 * mm),
                                  7 * mm, 7 * mm);
        }
        p.end();
        page = out;
    }
    if (d.blur > 0) {
        const QSize size = page.size();
        page = page.scaled(size / (1 + d.blur), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    lightAndNoise(page, d, seed);
    if (d.bilevel != Bilevel::Grey) return bilevelled(page, d);
    if (d.jpegQuality > 0) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        page.save(&buffer, "JPEG", d.jpegQuality);
        page.loadFromData(bytes, "JPEG");
    }
    return d.colour ? page.convertToFormat(QImage::Format_RGB32)
                    : page.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace proof

Q_DECLARE_METATYPE(proof::Damage)
