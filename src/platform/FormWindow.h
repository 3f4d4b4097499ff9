// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRadioButton>
#include <QString>
#include <QWidget>

class QGroupBox;
class QMenuBar;

// Layout is given in twips; 15 twips make one logical pixel (96 dpi at 100 %).
constexpr int TwipsPerPixel = 15;
inline int twips(int value) { return qRound(value / double(TwipsPerPixel)); }

// Places a control at left,top with width x height, all in twips, within its parent.
void placeTwips(QWidget* control, int left, int top, int width, int height);

// The font a control asks for by family and point size, mapped to what is
// installed: Arial to Liberation Sans, Times New Roman to Liberation Serif, and
// MS Sans Serif to a plain sans. Sizes are fixed in pixels at 96 dpi so that the
// layout in twips and the text agree on every screen.
QFont formFont(const QString& family, double points, bool bold = false);

// The font of a window's controls that set none of their own (MS Sans Serif 8.25).
QFont defaultFormFont();

// Gives a control its object name and the accessible name that screen readers
// and GUI clients find it by.
void nameControl(QWidget* control, const QString& objectName, const QString& accessibleName);

// A frame: a plain etched line around an area, broken by the caption that sits
// on it, with no shading inside, so controls drawn over the frame share its face.
QGroupBox* makeFrame(QWidget* parent, const QString& objectName, const QString& caption);

// An option button that takes a click anywhere in its box, as its size says, not
// only on its mark and caption; with a blank caption the mark alone would be a
// target of a few pixels.
class OptionButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

enum class FormBorder {
    FixedSingle,  // thin border, not resizable; close and minimize boxes
    FixedToolWindow,  // small caption, close box only, no taskbar entry
};

// A top-level window with an optional menu bar above a client area of fixed
// size. Controls go into client(), placed in twips from its top-left corner.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    FormWindow(const QString& caption, int clientWidthTwips, int clientHeightTwips,
               FormBorder border, bool withMenuBar);

    QWidget* client() const { return client_; }
    QMenuBar* menuBar() const { return menuBar_; }

private:
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
};
