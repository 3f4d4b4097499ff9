#include "taking/frmStudent.h"

#include "app/Forms.h"

frmStudent::frmStudent(Forms& forms)
    : FormWindow(QStringLiteral("Test"), 10350, 7920, FormBorder::FixedSingle, true),
      forms_(forms) {
    setObjectName(QStringLiteral("frmStudent"));
}

void frmStudent::Form_Load() { show(); }
