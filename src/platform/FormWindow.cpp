// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FormWindow.h"

#include <QGroupBox>
#include <QMenuBar>
#include <QVBoxLayout>

void placeTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

QFont formFont(const QString& family, double points, bool bold) {
    QString installed = QStringLiteral("Liberation Sans");
    QFont::StyleHint hint = QFont::SansSerif;
    if (family == QLatin1String("Times New Roman")) {
        installed = QStringLiteral("Liberation Serif");
        hint = QFont::Serif;
    }
    QFont font;
    font.setFamilies({family, installed, QStringLiteral("DejaVu Sans")});
    font.setStyleHint(hint);
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    return font;
}

QFont defaultFormFont() { return formFont(QStringLiteral("MS Sans Serif"), 8.25); }

void nameControl(QWidget* control, const QString& objectName, const QString& accessibleName) {
    control->setObjectName(objectName);
    control->setAccessibleName(accessibleName);
}

QGroupBox* makeFrame(QWidget* parent, const QString& objectName, const QString& caption) {
    auto* frame = new QGroupBox(caption, parent);
    nameControl(frame, objectName, caption);
    // A style sheet would otherwise hand the frame, and the controls inside it,
    // the application's font instead of the window's.
    frame->setFont(parent->font());
    frame->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 2px groove palette(midlight); margin-top: 0.5em; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
    return frame;
}

FormWindow::FormWindow(const QString& caption, int clientWidthTwips, int clientHeightTwips,
                       FormBorder border, bool withMenuBar)
    : QWidget(nullptr) {
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (border == FormBorder::FixedToolWindow) {
        flags |= Qt::Tool;
    } else {
        flags |= Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
    }
    setWindowFlags(flags);
    setWindowTitle(caption);
    setFont(defaultFormFont());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (withMenuBar) {
        menuBar_ = new QMenuBar(this);
        // Keep the bar inside the window on every desktop, as the layout assumes.
        menuBar_->setNativeMenuBar(false);
        layout->setMenuBar(menuBar_);
    }
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(twips(clientWidthTwips), twips(clientHeightTwips));
    layout->addWidget(client_);
}
