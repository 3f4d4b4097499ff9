// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/PictureBox.h"

#include <QFontMetrics>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    // The sunken single border of a picture box, on the face colour of its window.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    Cls();
}

void PictureBox::Cls() {
    printed_.clear();
    lines_ = {QStringList()};
    position_ = QPoint(0, 0);
    describe();
    update();
}

int PictureBox::zoneWidth() const { return qMax(1, contentsRect().width() / 4); }

int PictureBox::lineHeight() const { return fontMetrics().height(); }

int PictureBox::draw(const QString& text) {
    printed_.append({text, position_});
    lines_.last().append(text);
    describe();
    update();
    return position_.x() + fontMetrics().horizontalAdvance(text);
}

void PictureBox::breakLine() {
    position_ = QPoint(0, position_.y() + lineHeight());
    lines_.append(QStringList());
}

void PictureBox::printLine(const QString& text) {
    draw(text);
    breakLine();
}

void PictureBox::printToNextZone(const QString& text) {
    const int end = draw(text);
    const int zone = zoneWidth();
    position_.setX((end / zone + 1) * zone);
}

void PictureBox::printBreak() {
    breakLine();
    describe();
}

QList<QStringList> PictureBox::lines() const {
    QList<QStringList> result = lines_;
    // The line being printed on stays open; while empty it is not yet a line.
    if (result.last().isEmpty()) result.removeLast();
    return result;
}

void PictureBox::describe() {
    QStringList text;
    for (const QStringList& line : lines()) text << line.join(QLatin1Char('\t'));
    setAccessibleDescription(text.join(QLatin1Char('\n')));
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.setClipRect(inside);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const int ascent = fontMetrics().ascent();
    for (const Printed& p : printed_) {
        painter.drawText(inside.topLeft() + p.at + QPoint(0, ascent), p.text);
    }
}
