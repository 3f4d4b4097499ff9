// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

// The real dialogs: QMessageBox, QFileDialog, and quitting the application.
class QtPlatform : public Platform {
public:
    MessageAnswer messageBox(const QString& text, const QString& title,
                             MessageButtons buttons) override;
    std::optional<QString> fileDialog(const FileDialogRequest& request) override;
    void endProgram() override;
};

// "Test Files| *.tst" becomes the Qt name filter "Test Files (*.tst)".
QString toQtNameFilter(const QString& filter);
