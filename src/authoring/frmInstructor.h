#pragma once

#include "platform/FormWindow.h"

class Forms;

// The authoring window.
class frmInstructor : public FormWindow {
    Q_OBJECT
public:
    explicit frmInstructor(Forms& forms);

    void Form_Load();

private:
    Forms& forms_;
};
