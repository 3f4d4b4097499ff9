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
#include <memory>

#include "paper/AnswerSheet.h"
#include "paper/SheetLayout.h"
#include "paper/Versions.h"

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
    Filled,    // a bubble filled in
    Half,      // half filled
    Light,     // a light pencil grey all over
    Tick,      // a tick inside the bubble
    Cross,     // a cross inside the bubble
    Erased,    // filled, then rubbed out: a grey shadow stays
    StrayDot,  // a dot between two bubbles, not in either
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

inline void mark(QImage& page, const PageFrame& frame, QPointF centreMm, double diameterMm,
                 Mark kind) {
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = frame.at(centreMm);
    const double r = diameterMm / 2 * frame.scale;
    const QColor pencil(40, 40, 40);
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
        case Mark::StrayDot:
            p.setPen(Qt::NoPen);
            p.setBrush(pencil);
            p.drawEllipse(c + QPointF(sheet::kBubblePitch / 2 * frame.scale, 0), 0.5 * frame.scale,
                          0.5 * frame.scale);
            break;
    }
}

// Bubbles the digits of a student ID on a blank sheet, one column each.
inline void markId(QImage& page, const PageFrame& frame, const QString& id) {
    for (int c = 0; c < id.size(); ++c) {
        mark(page, frame, sheet::idBubbleCentre(c, id.at(c).digitValue()), sheet::kIdBubble,
             Mark::Filled);
    }
}

// How a student answers one question, and so what a careful reader must make of it.
enum class Answering {
    Blank,              // left alone: '-'
    Filled,             // one bubble filled: its letter
    FilledAndStrayDot,  // one filled, a dot between two bubbles: the filled letter
    Half,               // undecided from here on
    Light,
    Tick,
    Cross,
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
// other a second one (for an erasure or a second fill). Returns what the
// reader must make of it: a letter, '-' or '*'.
inline QChar markQuestion(QImage& page, const PageFrame& frame, int position, int pick, int other,
                          int firstOffered, Answering how) {
    auto put = [&](int option, Mark kind) {
        mark(page, frame, sheet::answerBubbleCentre(position, option), sheet::kBubble, kind);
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
            break;
        case Answering::Tick:
            put(pick, Mark::Tick);
            break;
        case Answering::Cross:
            put(pick, Mark::Cross);
            break;
        case Answering::FilledOverErasure:
            put(pick, Mark::Filled);
            put(other, Mark::Erased);
            break;
        case Answering::TwoFilled:
            put(pick, Mark::Filled);
            put(other, Mark::Filled);
            break;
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

inline Answering randomAnswering(QRandomGenerator& random) {
    int roll = int(random.bounded(1000));
    for (const MixEntry& e : kMarkMix) {
        if (roll < e.perMille) return e.how;
        roll -= e.perMille;
    }
    return Answering::Filled;
}

// What a sheet marked at random must read as, question by question (printed
// order): the reading ('*' for a doubtful mark) and the letter meant ('-' for
// none, '?' where two answers were filled and nothing is meant).
struct RandomMarks {
    QString expected;
    QString meant;
};

// Marks questions 1..count of a sheet of this version and bubbles the ID.
inline RandomMarks markRandomly(QImage& page, const PageFrame& frame, const TestProgram& data,
                                const Version& version, int count, const QString& id,
                                QRandomGenerator& random) {
    RandomMarks marks;
    for (int p = 1; p <= count; ++p) {
        const QList<int> offered = offeredOptions(data, version, p);
        const int i = int(random.bounded(int(offered.size())));
        const int pick = offered.at(i);
        const int other =
            offered.at((i + 1 + int(random.bounded(int(offered.size()) - 1))) % offered.size());
        const Answering how = randomAnswering(random);
        marks.expected += markQuestion(page, frame, p, pick, other, offered.first(), how);
        marks.meant += how == Answering::Blank       ? QLatin1Char('-')
                       : how == Answering::TwoFilled ? QLatin1Char('?')
                                                     : QChar(u'A' + pick - 1);
    }
    markId(page, frame, id);
    return marks;
}

// The damage done between the paper and the file.
struct Damage {
    double degrees = 0;       // rotation
    bool upsideDown = false;  // fed the wrong way round
    double perspective = 0;   // share of the width that the top edge is narrowed by
    double blur = 0;          // in pixels
    int noise = 0;            // amplitude of grey noise
    int jpegQuality = 0;      // 0: no JPEG
    double shadow = 0;        // darkest share of light lost across the page
};

inline QImage damaged(const QImage& clean, const Damage& d, quint32 seed) {
    QImage page = clean.convertToFormat(QImage::Format_RGB32);
    if (d.degrees != 0 || d.upsideDown || d.perspective != 0) {
        // The scanner's bed (or the phone's view) is larger than the sheet.
        const int pad = page.width() / 12;
        QImage out(page.size() + QSize(2 * pad, 2 * pad), QImage::Format_RGB32);
        out.fill(QColor(235, 235, 235));
        QPainter p(&out);
        p.translate(pad, pad);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double w = page.width();
        const double h = page.height();
        QTransform t;
        if (d.perspective != 0) {
            const double in = w * d.perspective / 2;
            QTransform::quadToQuad(QPolygonF{{0, 0}, {w, 0}, {w, h}, {0, h}},
                                   QPolygonF{{in, h * 0.02}, {w - in, h * 0.02}, {w, h}, {0, h}},
                                   t);
        }
        QTransform turn;
        turn.translate(w / 2, h / 2);
        turn.rotate(d.degrees + (d.upsideDown ? 180 : 0));
        turn.translate(-w / 2, -h / 2);
        p.setTransform(t * turn, true);
        p.drawImage(0, 0, page);
        p.end();
        page = out;
    }
    if (d.blur > 0) {
        const QSize size = page.size();
        page = page.scaled(size / (1 + d.blur), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (d.noise > 0 || d.shadow > 0) {
        QRandomGenerator random(seed);
        for (int y = 0; y < page.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
            for (int x = 0; x < page.width(); ++x) {
                // A shadow falling from the right, and light fading down the page.
                const double light = 1.0 - d.shadow * (double(x) / page.width()) *
                                               (0.5 + 0.5 * double(y) / page.height());
                const int noise = d.noise ? int(random.bounded(2 * d.noise + 1)) - d.noise : 0;
                const int v = std::clamp(int(qGray(line[x]) * light) + noise, 0, 255);
                line[x] = qRgb(v, v, v);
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
    return page.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace proof

Q_DECLARE_METATYPE(proof::Damage)
