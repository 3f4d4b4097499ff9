#include "authoring/frmInstructor.h"

#include "app/Forms.h"

frmInstructor::frmInstructor(Forms& forms)
    : FormWindow(QStringLiteral("Brevox Test Vorev"), 11625, 8265, FormBorder::FixedSingle, true),
      forms_(forms) {
    setObjectName(QStringLiteral("frmInstructor"));
}

void frmInstructor::Form_Load() { show(); }
