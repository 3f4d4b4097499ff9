// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

// The teacher's guide, the page shipped with the program, in a window of its
// own: it needs no web browser on the machine.
class GuideWindow : public QWidget {
    Q_OBJECT
  public:
    explicit GuideWindow(QWidget* parent = nullptr);

    // The guide's page: installed beside the program's other data, or the
    // source tree's when the program runs from its build folder. Empty when
    // neither is there.
    static QString guidePath();

    // Whether the page was found and shown.
    bool hasGuide() const { return found_; }

  private:
    QTextBrowser* text_ = nullptr;
    bool found_ = false;
};
