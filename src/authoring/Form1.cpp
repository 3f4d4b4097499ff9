#include "authoring/Form1.h"

#include "app/Forms.h"

Form1::Form1(Forms& forms)
    : FormWindow(QStringLiteral("Form1"), 4155, 2865, FormBorder::FixedToolWindow, false),
      forms_(forms) {
    setObjectName(QStringLiteral("Form1"));
}

void Form1::Show() { show(); }
