// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLabel>

// True when the label draws its text as it is: the same pixels as with its text
// format forced to plain. A path such as "x<b>y.tst" read as markup would show
// "xy.tst" with "y.tst" in bold, and the two pictures would differ.
inline bool drawsAsPlainText(QLabel* label) {
    const QImage shown = label->grab().toImage();
    const Qt::TextFormat format = label->textFormat();
    label->setTextFormat(Qt::PlainText);
    const QImage plain = label->grab().toImage();
    label->setTextFormat(format);
    return !shown.isNull() && shown == plain;
}
