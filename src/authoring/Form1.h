#pragma once

#include "platform/FormWindow.h"

class Forms;

// The about window.
class Form1 : public FormWindow {
    Q_OBJECT
public:
    explicit Form1(Forms& forms);

    // Makes the window visible; nothing changes when it already is.
    void Show();

private:
    Forms& forms_;
};
