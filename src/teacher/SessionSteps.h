// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the files of TeacherSession share: a step's result made, and a file
// written whole, in the words the window shows.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "files/Files.h"
#include "teacher/TeacherSession.h"
#include "teacher/Words.h"

namespace sessionsteps {

inline StepResult failed(const QString& error, std::optional<QStringList> messages = std::nullopt) {
    StepResult result;
    result.error = error;
    result.messages = std::move(messages);
    return result;
}

inline StepResult done(const QString& status, std::optional<QStringList> messages = std::nullopt) {
    StepResult result;
    result.ok = true;
    result.status = status;
    result.messages = std::move(messages);
    return result;
}

// Through the writer tsttool uses: the old file stays until every byte is
// down, and a write cut short by a full disk fails instead of leaving a short
// file reported as saved (as a buffered QSaveFile does in Qt 6.4). A failure
// is told as "FILE: REASON"; for what tsttool also writes (exports,
// hand-outs, keys, sheets), in its words "FILE: cannot write: REASON".
inline QString saveWhole(const QString& path, const QByteArray& bytes) {
    const FileResult written = writeFileAtomically(path, bytes);
    return written ? QString() : QStringLiteral("%1: %2").arg(native(path), written.error);
}

inline QString writeOutput(const QString& path, const QByteArray& bytes) {
    const FileResult written = writeFileAtomically(path, bytes);
    return written ? QString()
                   : TeacherSession::tr("%1: cannot write: %2").arg(native(path), written.error);
}

}  // namespace sessionsteps
