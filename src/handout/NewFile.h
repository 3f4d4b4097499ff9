// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Puts a new file in place whole or not at all, and never over another file.
//
// The bytes go first into a temporary file beside the target, named
// ".NAME.part" (hidden, and never taken for the file itself), which is flushed
// to the disk; then it is linked under the target's name, which fails when that
// name is taken, and removed. A process killed on the way leaves at most the
// hidden temporary, which the next try of the same file writes again and takes
// away. Where the file system has no hard links (FAT, some shares) the rename
// that refuses to replace is used, and where even that is missing, a rename
// after a check that the name is free.
enum class NewFileOutcome {
    Placed,      // the file is there now, written by this call
    SameThere,   // a file of that name was there already, holding the same bytes
    OtherThere,  // a file of that name was there already, holding other bytes: nothing written
    Failed,      // nothing could be written (see reason)
};

struct NewFileResult {
    NewFileOutcome outcome = NewFileOutcome::Failed;
    QString reason;  // the system's reason when Failed or OtherThere

    bool inPlace() const {
        return outcome == NewFileOutcome::Placed || outcome == NewFileOutcome::SameThere;
    }
};

NewFileResult placeNewFile(const QString& path, const QByteArray& bytes);

// The hidden temporary that placeNewFile writes for path.
QString newFileTemporary(const QString& path);

// For tests of a process killed on the way: called at each step with its name
// ("half written", "written", "placed"). Null in the program.
using NewFileStepHook = void (*)(const char* step);
void setNewFileStepHook(NewFileStepHook hook);
