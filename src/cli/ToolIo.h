// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTextStream>

// The streams and files of tsttool's commands: "-" for the standard streams,
// outputs that must not be inputs, text made safe for a terminal, and writes to
// standard output that report their failure.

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

// Text with every control character shown as an escape (\t, \r, \n, \x1b, DEL
// and the C1 controls as \x7f to \x9f), so that a file cannot drive the terminal.
// Line feeds stay when keepLineBreaks is true.
QString visibleText(const QString& text, bool keepLineBreaks = true);
inline QString visibleLine(const QString& text) { return visibleText(text, false); }

// JSON whose strings carry DEL and the C1 controls as \u escapes too (JSON
// escapes only those below U+0020); the same document, safe on a terminal.
QByteArray visibleJson(const QByteArray& json);

// Writes raw bytes (a PDF, a test file, UTF-8 text) to the device under out,
// after what out holds; false with the reason when the system refused them.
bool writeRaw(QTextStream& out, const QByteArray& bytes, QString* reason);

// Flushes out to the system; false with the reason when any write to it failed.
bool flushedWithoutError(QTextStream& out, QString* reason);

// A device that passes text on to a stream with its control characters made
// visible, line feeds kept: every message goes through it to standard error.
class VisibleTextDevice : public QIODevice {
  public:
    explicit VisibleTextDevice(QTextStream& target);

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

  private:
    QTextStream& target_;
};

// The whole file at path; fails with "PATH: cannot open: REASON", the reason
// "It is a folder." for a folder.
bool readWholeFile(const QString& path, QByteArray* bytes, QString* error);

// Standard input, read once into a temporary file that commands can seek in
// (check reads past the hundredth question, and test files may be large).
// Returns null, with the reason, when it cannot be read or stored.
QIODevice* standardInput(QString* reason);

// What tsttool says when output would replace one of inputs (inputThatIsOutput),
// or the empty text: "OUTPUT: the output would overwrite the input INPUT; nothing
// was written".
QString overwriteRefusal(const QString& output, const QStringList& inputs);
