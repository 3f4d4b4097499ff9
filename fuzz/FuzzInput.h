// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz targets feed their readers besides the whole input.

#include <QByteArray>
#include <QIODevice>
#include <cstring>

// Hands out the bytes a few at a time, as a pipe would.
class ChunkedDevice : public QIODevice {
  public:
    ChunkedDevice(const QByteArray& bytes, qint64 chunk) : bytes_(bytes), chunk_(chunk) {}

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = qMin(qMin(maxSize, chunk_), qint64(bytes_.size()) - pos_);
        if (n <= 0) return 0;
        std::memcpy(data, bytes_.constData() + pos_, static_cast<std::size_t>(n));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    const QByteArray& bytes_;
    qint64 chunk_;
    qint64 pos_ = 0;
};

// The lines of bytes as the CSV reader counts them: LF, CR LF or a lone CR ends
// one, and the text after the last ending is a line too.
inline qint64 lineCount(const QByteArray& bytes) {
    qint64 lines = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    }
    return lines;
}
