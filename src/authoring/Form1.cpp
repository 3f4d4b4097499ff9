// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/Form1.h"

#include <QGroupBox>
#include <QLabel>

namespace {

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QFont& font) {
    auto* label = new QLabel(caption, parent);
    nameControl(label, name, caption);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

Form1::Form1()
    : FormWindow(QStringLiteral("Form1"), 4155, 2865, FormBorder::FixedToolWindow, false) {
    setObjectName(QStringLiteral("Form1"));
    QWidget* area = client();
    const QString sans = QStringLiteral("MS Sans Serif");

    // The web address is three overlapping labels on one line: the first piece,
    // a larger bold middle piece, and the last piece.
    Label1 =
        makeLabel(area, QStringLiteral("Label1"), QStringLiteral("www."), formFont(sans, 9.75));
    placeTwips(Label1, 600, 240, 2535, 375);
    Label2 = makeLabel(area, QStringLiteral("Label2"), QStringLiteral("BrevoxTech"),
                       formFont(sans, 13.5, true));
    placeTwips(Label2, 1080, 150, 2055, 375);
    Label3 =
        makeLabel(area, QStringLiteral("Label3"), QStringLiteral(".com"), formFont(sans, 9.75));
    placeTwips(Label3, 2640, 240, 615, 375);

    Frame1 = makeFrame(area, QStringLiteral("Frame1"), QString());
    placeTwips(Frame1, 240, 720, 3615, 1935);
    Label4 =
        makeLabel(Frame1, QStringLiteral("Label4"),
                  QStringLiteral("Do you need a custom program designed for you needs? Contact "
                                 "Brevox Technologies for a FREE custom program like this one "
                                 "you are using."),
                  formFont(sans, 9.75));
    Label4->setWordWrap(true);
    placeTwips(Label4, 240, 240, 3015, 1455);
}

void Form1::Show() { show(); }
