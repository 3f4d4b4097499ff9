// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the pages of the class report and its charts share: the resolution,
// the margins, millimetres on a painter, the fonts and the way figures are
// written. Only for the report's own files.

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <cmath>

#include "print/PrintFont.h"

namespace reportstyle {

constexpr int kDpi = 300;
constexpr qreal kMarginMm = 18.0;

inline qreal mm(const QPainter& painter, qreal millimetres) {
    return millimetres * painter.device()->logicalDpiY() / 25.4;
}

// The report is set in DejaVu Sans where it is installed; sheets and hand-outs
// prefer Liberation.
inline QFont font(qreal points, bool bold = false) {
    return printfont::font({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("Noto Sans Thai"), QStringLiteral("sans-serif")},
                           points, bold);
}

inline QString number(double value, int decimals) {
    if (std::isnan(value)) return QStringLiteral("–");
    return QString::number(value, 'f', decimals);
}

inline QString counted(qint64 n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

inline QString plainQuestion(const QString& text) {
    return text.simplified();  // line breaks and runs of blanks as single blanks
}

}  // namespace reportstyle
