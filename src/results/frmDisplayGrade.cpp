#include "results/frmDisplayGrade.h"

#include "app/Forms.h"

frmDisplayGrade::frmDisplayGrade(Forms& forms)
    : FormWindow(QStringLiteral("Results"), 4995, 5985, FormBorder::FixedToolWindow, false),
      forms_(forms) {
    setObjectName(QStringLiteral("frmDisplayGrade"));
}

void frmDisplayGrade::Form_Load() { show(); }
