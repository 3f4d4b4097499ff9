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
#include <cmath>
#include <memory>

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

inline void mark(QImage& page, const PageFrame& frame, QPointF centreMm, double diameterMm,
                 Mark kind, const QColor& ink = kPencil) {
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = frame.at(centreMm);
    const double r = diameterMm / 2 * frame.scale;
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
            p.setBrush(QColor(175, 175, 175));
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
            p.setBrush(QColor(185, 185, 185));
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
                const auto blend = [&](int channel) { return qRound(255 - share * (255 - channel)); };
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
                   const QColor& ink = kPencil, const QList<Mark>& kinds = {}) {
    for (int c = 0; c < id.size(); ++c) {
        mark(page, frame, sheet::idBubbleCentre(c, id.at(c).digitValue()), sheet::kIdBubble,
             c < kinds.size() ? kinds.at(c) : Mark::Filled, ink);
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
                          Mark rubbed = Mark::RubbedOut) {
    auto put = [&](int option, Mark kind) {
        mark(page, frame, sheet::answerBubbleCentre(position, option), sheet::kBubble, kind, ink);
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
                                Hand hand = Hand::Careful) {
    RandomMarks marks;
    for (int p = 1; p <= count; ++p) {
        const QList<int> offered = offeredOptions(data, version, p);
        const int i = int(random.bounded(int(offered.size())));
        const int pick = offered.at(i);
        const int other =
            offered.at((i + 1 + int(random.bounded(int(offered.size()) - 1))) % offered.size());
        const Answering how = randomAnswering(random, hand);
        marks.expected += markQuestion(page, frame, p, pick, other, offered.first(), how, ink);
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
    markId(page, frame, id, ink, digits);
    return marks;
}

// What lies round the sheet on a scan or a photo.
enum class Surround {
    Light,        // a white scanner lid, a light table
    GreyBed,      // a scanner's mid-grey bed (grey 90-150, from the seed)
    WoodDesk,     // a dark wooden desk with its grain
    BlackBorder,  // a black border 6 pixels wide round the page, nothing else
};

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

inline QImage damaged(const QImage& clean, const Damage& d, quint32 seed) {
    QImage page = clean.convertToFormat(QImage::Format_RGB32);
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
    if (d.noise > 0 || d.shadow > 0 || d.shadowBand > 0 || d.colour) {
        QRandomGenerator random(seed);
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
