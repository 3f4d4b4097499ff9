// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Platform.h"

bool CommonDialog::show(FileDialogMode mode) {
    FileDialogRequest request;
    request.mode = mode;
    request.cancelError = CancelError;
    request.fileName = FileName;
    request.dialogTitle = DialogTitle;
    request.filter = Filter;
    request.flags = Flags;
    const std::optional<QString> chosen = platform_.fileDialog(request);
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}
