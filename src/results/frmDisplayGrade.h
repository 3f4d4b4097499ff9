#pragma once

#include "platform/FormWindow.h"

class Forms;

// The results of the latest grading.
class frmDisplayGrade : public FormWindow {
    Q_OBJECT
public:
    explicit frmDisplayGrade(Forms& forms);

    void Form_Load();

private:
    Forms& forms_;
};
