// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "i18n/Translations.h"

// The teacher's steps as jobs: a job takes its settings as a struct, runs with
// a progress and a cancel callback, and gives back a result that carries what
// it made (rows, bytes), the files it wrote, its messages and its error.
// tsttool and the teacher's window only gather the settings and present the
// result, each in its own way; the rule of a step lives here once.

// "1 student", "2 students": the words of a count in every front end's messages.
inline QString plural(qint64 n, const char* one, const char* many) {
    return translations::counted(n, one, many);
}

// Told as a job goes: how much is done of how much (0: not known).
using JobProgress = std::function<void(qint64 done, qint64 total)>;
// Asked between the steps of a job (and, where the step allows, inside one);
// true stops the job there, nothing more written.
using JobCancelled = std::function<bool()>;

// What every job gives back beside what it made.
struct JobOutcome {
    QStringList written;   // the files the job wrote, as its settings named them
    QStringList messages;  // lines for the user, in the order they arose
    // Why the job stopped, in the words tsttool prints (without its name);
    // empty when it did not stop.
    QString error;
    // When the error is about a file: the file, and the system's reason alone,
    // for a front end that words it its own way.
    QString failedFile;
    QString failedReason;
    bool cancelled = false;  // stopped by the cancel callback; nothing was written

    explicit operator bool() const { return error.isEmpty() && !cancelled; }

    // Sets the error about file, "FILE: cannot write: REASON" or the like.
    void fail(const QString& text, const QString& file = {}, const QString& reason = {}) {
        error = text;
        failedFile = file;
        failedReason = reason;
    }
};
