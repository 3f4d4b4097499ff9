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

#include "paper/SheetLayout.h"

namespace proof {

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
