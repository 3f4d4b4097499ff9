// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <optional>

#include <QList>

#include "platform/Platform.h"

// A stand-in for the window system's dialogs in tests: it records every message
// box and file dialog, answers them from queues the test fills beforehand, and
// records the end of the program instead of ending it.
class ScriptedPlatform : public Platform {
public:
    struct Message {
        QString text;
        QString title;
        MessageButtons buttons;
    };

    // Answers, in order, for the next Yes/No/Cancel and Retry/Cancel boxes. An OK box needs none.
    void queueAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    // The next file dialog returns this path.
    void queueFile(const QString& path) { files_.push_back(path); }
    // The next file dialog is cancelled.
    void queueCancel() { files_.push_back(std::nullopt); }

    MessageAnswer messageBox(const QString& text, const QString& title,
                             MessageButtons buttons) override;
    std::optional<QString> fileDialog(const FileDialogRequest& request) override;
    void endProgram() override { ++endCount; }

    QList<Message> messages;
    QList<FileDialogRequest> dialogs;
    int endCount = 0;
    // Boxes and dialogs that found no queued answer (a box got Cancel, a dialog was cancelled).
    int unanswered = 0;

    bool queuesEmpty() const { return answers_.empty() && files_.empty(); }

private:
    std::deque<MessageAnswer> answers_;
    std::deque<std::optional<QString>> files_;
};
