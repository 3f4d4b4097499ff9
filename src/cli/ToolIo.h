// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "files/Files.h"

// tsttool's terminal side: text made safe for a terminal, and writes to
// standard output that report their failure.

// Text with every control character shown as an escape (\t, \r, \n, \x1b, DEL
// and the C1 controls as \x7f to \x9f), so that a file cannot drive the terminal.
// Line feeds stay when keepLineBreaks is true.
QString visibleText(const QString& text, bool keepLineBreaks = true);
inline QString visibleLine(const QString& text) { return visibleText(text, false); }

// JSON whose strings carry DEL and the C1 controls as \u escapes too (JSON
// escapes only those below U+0020); the same document, safe on a terminal.
QByteArray visibleJson(const QByteArray& json);

// Writes raw bytes (a PDF, a test file, UTF-8 text) to the device under out,
// after what out holds; fails with the reason when the system refused them.
FileResult writeRaw(QTextStream& out, const QByteArray& bytes);

// Flushes out to the system; fails with the reason when any write to it failed.
FileResult flushedWithoutError(QTextStream& out);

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
