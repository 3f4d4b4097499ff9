#pragma once

#include "platform/FormWindow.h"

class Forms;

// The test-taking window, where the program starts.
class frmStudent : public FormWindow {
    Q_OBJECT
public:
    explicit frmStudent(Forms& forms);

    // The load handler: sets the starting state and shows the window.
    void Form_Load();

private:
    Forms& forms_;
};
