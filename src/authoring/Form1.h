// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FormWindow.h"

class QGroupBox;
class QLabel;

// The about window: the maker's offer and web address. The user closes it with
// its close box; it has no behaviour of its own.
class Form1 : public FormWindow {
    Q_OBJECT
  public:
    Form1();

    // Makes the window visible; nothing changes when it already is.
    void Show();

    QGroupBox* Frame1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
};
