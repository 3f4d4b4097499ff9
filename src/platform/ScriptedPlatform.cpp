// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScriptedPlatform.h"

MessageAnswer ScriptedPlatform::messageBox(const QString& text, const QString& title,
                                           MessageButtons buttons) {
    messages.append({text, title, buttons});
    if (buttons == MessageButtons::OK) return MessageAnswer::OK;
    if (answers_.empty()) {
        ++unanswered;
        return MessageAnswer::Cancel;
    }
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::optional<QString> ScriptedPlatform::fileDialog(const FileDialogRequest& request) {
    dialogs.append(request);
    if (files_.empty()) {
        ++unanswered;
        return std::nullopt;
    }
    const bool cancelled = !files_.front().has_value();
    const QString chosen = files_.front().value_or(QString());
    files_.pop_front();
    if (cancelled) return std::nullopt;
    return chosen;
}
