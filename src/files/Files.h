// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// Files as both front ends read and write them: outputs that must never be
// inputs, "-" for the standard streams, and saving that never leaves half a file.

// Outcome of writing or opening a file; the reason travels as data, never as a dialog.
struct FileResult {
    bool ok = true;
    QString error;  // the system's reason when !ok
    QString path;   // the file that failed, when an operation writes more than one

    explicit operator bool() const { return ok; }
    static FileResult failure(const QString& reason) { return {false, reason, QString()}; }
};

// Writes bytes to path through a temporary file renamed over the target on success,
// so that a failure leaves the old file as it was. Two exceptions, as cp or a
// shell redirection would have them: a path that names a device or a pipe is
// written to directly (never replaced by a plain file), and where the folder
// refuses a temporary file but the file itself may be written, it is written in
// place.
FileResult writeFileAtomically(const QString& path, const QByteArray& bytes);

// Whether path names something that is written to directly, not replaced: an
// existing device, pipe or socket (after symbolic links).
bool isStreamPath(const QString& path);

// "-" names standard input as a file to read and standard output for -o.
bool isStandardStream(const QString& path);

// The file names that tsttool prints: "-" as "standard input" or "standard output".
QString inputName(const QString& path);
QString outputName(const QString& path);

// The first of inputs that output names too (by device and inode, so through
// links), or the empty text. "-" stands for standard input among the inputs and
// standard output as the output. Only plain files count: writing to a device or
// a pipe that is also read destroys nothing.
QString inputThatIsOutput(const QString& output, const QStringList& inputs);

// Bytes read whole, or why they could not be read.
struct BytesResult {
    QByteArray bytes;  // empty when error is set
    QString error;     // why nothing was read; empty on success

    explicit operator bool() const { return error.isEmpty(); }
};

// The whole file at path; fails with "PATH: cannot open: REASON", the reason
// "It is a folder." for a folder.
BytesResult readWholeFile(const QString& path);

// Standard input, read once into a temporary file that commands can seek in
// (check reads past the hundredth question, and test files may be large).
// Returns null, with the reason, when it cannot be read or stored.
QIODevice* standardInput(QString* reason);

// The first of inputs that is a folder holding output, at any depth and through
// symbolic links (output need not exist yet), or the empty text: a command that
// reads every file of a folder would take such an output for an input.
QString inputFolderHolding(const QString& output, const QStringList& inputs);

// Whether path names a pipe or FIFO (after symbolic links, so also /dev/stdin
// fed by a pipe): it can be read once, and its end is known only when its
// writer closes it.
bool isPipePath(const QString& path);

// What tsttool says when output would replace one of inputs (inputThatIsOutput),
// or the empty text: "OUTPUT: the output would overwrite the input INPUT; nothing
// was written".
QString overwriteRefusal(const QString& output, const QStringList& inputs);
