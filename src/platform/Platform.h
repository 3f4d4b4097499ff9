// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// The seam between the windows and what the window system does for them:
// modal message boxes, the file dialog and ending the program. Windows talk
// only to this interface; the Qt side lives in QtPlatform, and tests use
// ScriptedPlatform, which records what was shown and answers as queued.

// Yes is the default of YesNoCancel, Retry of RetryCancel.
enum class MessageButtons { OK, YesNoCancel, RetryCancel };
enum class MessageAnswer { OK, Yes, No, Cancel, Retry };

enum class FileDialogMode { Open, Save };

// Flags of the file dialog.
constexpr int cdlOFNOverwritePrompt = 2;  // a save dialog confirms replacing an existing file

struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::Open;
    bool cancelError = false;
    QString fileName;     // the name the dialog starts with
    QString dialogTitle;
    QString filter;       // "Description|pattern", as in "Test Files| *.tst"
    int flags = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // A modal message box without an icon.
    virtual MessageAnswer messageBox(const QString& text, const QString& title,
                                     MessageButtons buttons) = 0;

    // A modal file dialog; the chosen full path, or nothing when it was cancelled.
    virtual std::optional<QString> fileDialog(const FileDialogRequest& request) = 0;

    // Ends the program at once: every window goes, no further event is handled.
    virtual void endProgram() = 0;
};

// The file dialog control of a window (dlgFile). The window sets its properties,
// then calls ShowOpen or ShowSave.
class CommonDialog {
public:
    explicit CommonDialog(Platform& platform) : platform_(platform) {}

    bool CancelError = false;
    QString FileName;
    QString DialogTitle;
    QString Filter;
    int Flags = 0;

    // True when a file was chosen; FileName then holds its full path. A cancelled
    // dialog returns false and leaves FileName as it was; with CancelError set the
    // caller must treat that as a failure of its command.
    bool ShowOpen() { return show(FileDialogMode::Open); }
    bool ShowSave() { return show(FileDialogMode::Save); }

private:
    bool show(FileDialogMode mode);

    Platform& platform_;
};
