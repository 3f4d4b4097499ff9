// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QList>
#include <QPoint>
#include <QStringList>

// A plain surface that text is printed on, line by line, at a print position.
// Text that reaches past an edge is cut there: nothing wraps or scrolls. What
// has been printed is also the accessible description, one printed line a line,
// the texts printed into zones of one line separated by tabs.
class PictureBox : public QFrame {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Clear: erases everything and moves the print position to the top-left corner.
    void Cls();
    // Prints text at the print position, then breaks the line.
    void printLine(const QString& text);
    // Prints text at the print position, then moves right to the first print zone
    // that starts beyond the end of the text.
    void printToNextZone(const QString& text);
    // Breaks the line only: the position goes to the left edge, one line lower.
    void printBreak();

    struct Printed {
        QString text;
        QPoint at;  // top-left of the text within the inside of the box, in pixels
    };
    const QList<Printed>& printed() const { return printed_; }
    // The texts of each line that has something printed on it or has been broken,
    // in order; a line of zone prints holds one text per zone.
    QList<QStringList> lines() const;

    // Width of a print zone in pixels: a quarter of the inside width.
    int zoneWidth() const;
    int lineHeight() const;
    // The print position within the inside of the box, in pixels.
    QPoint printPosition() const { return position_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int draw(const QString& text);
    void breakLine();
    void describe();

    QList<Printed> printed_;
    QList<QStringList> lines_;
    QPoint position_;
};
