// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/AnswersFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {

// Presents a folder's CSV files as one read-only, seekable device. The constructor sorts the
// names, scans each file once and lays out a list of parts, each with its place in the joined
// bytes and its first line; a one-byte part without a path supplies a missing line end. Reads go
// from readData to readPart, which finds the part for a position and keeps one file open at a
// time. place uses the same list to turn a joined line number back into a file and line.
struct Scanned {
    qint64 headingBytes = 0;  // the heading line with its end; 0 without one
    qint64 lines = 0;         // line ends in the file, CR LF counted once
    bool endsLine = true;     // empty, or its last byte ends a line
    QString error;
};

// Counts a file's lines as the CSV reader counts them, and measures its
// heading (a first line that begins with "student_id,").
Scanned scanFile(const QString& path) {
    Scanned s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        s.error = QStringLiteral("%1: cannot open: %2").arg(path, file.errorString());
        return s;
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    bool first = true;
    char last = '\n';
    // Kept across chunks, so a CR LF split between two reads still counts as one line end.
    bool crPending = false;
    for (qint64 got; (got = file.read(buffer.data(), buffer.size())) > 0;) {
        const char* p = buffer.constData();
        if (first) {
            first = false;
            QByteArray head = QByteArray(p, got);
            if (head.startsWith("\xEF\xBB\xBF")) head.remove(0, 3);
            const qsizetype end = head.indexOf('\n');
            // A heading counts only if its line ends within the first chunk. The mark was cut from
            // head, so its 3 bytes are added back: student_id,name,version,answers with CR LF
            // measures 33 bytes, or 36 with the mark.
            if (head.trimmed().toLower().startsWith("student_id,") && end >= 0)
                s.headingBytes = end + 1 + (QByteArray(p, 3) == "\xEF\xBB\xBF" ? 3 : 0);
        }
        for (qint64 i = 0; i < got; ++i) {
            const char c = p[i];
            if (c == '\n') {
                if (!crPending) ++s.lines;
                crPending = false;
            } else if (c == '\r') {
                ++s.lines;
                crPending = true;
            } else {
                crPending = false;
            }
        }
        last = p[got - 1];
    }
    s.endsLine = last == '\n' || last == '\r';
    return s;
}

// Names in order with their numbers compared as numbers: part-2 before part-10.
bool namedBefore(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit()) ++ei;
            while (ej < b.size() && b.at(ej).isDigit()) ++ej;
            // Leading zeros aside, the longer run is the larger number.
            QStringView x = QStringView(a).mid(i, ei - i), y = QStringView(b).mid(j, ej - j);
            while (x.size() > 1 && x.front() == u'0') x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0') y = y.mid(1);
            // Without leading zeros a shorter run is a smaller number, so 2 sorts before 10 and no
            // run is too long to compare.
            if (x.size() != y.size()) return x.size() < y.size();
            if (const int c = x.compare(y); c != 0) return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        if (a.at(i) != b.at(j)) return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    // The name that runs out first comes first. Names equal but for leading zeros, such as a01 and
    // a1, fall back to plain comparison, which keeps the order definite.
    return a.size() - i < b.size() - j || (a.size() - i == b.size() - j && a < b);
}

}  // namespace

AnswersFolder::AnswersFolder(const QString& folder) {
    QDir dir(folder);
    QStringList names = dir.entryList({QStringLiteral("*.csv"), QStringLiteral("*.CSV")},
                                      QDir::Files | QDir::Readable);
    std::stable_sort(names.begin(), names.end(), namedBefore);
    if (names.isEmpty()) {
        error_ = QStringLiteral("%1: the folder holds no answers file (.csv)").arg(folder);
        return;
    }
    qint64 line = 1;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        const Scanned s = scanFile(path);
        if (!s.error.isEmpty()) {
            // Returns with the device still closed, so callers must check error() before reading.
            error_ = s.error;
            return;
        }
        Part part;
        part.path = path;
        // The first part keeps its heading. An empty file adds no part, so the next file then
        // counts as the first.
        part.offset = parts_.isEmpty() ? 0 : s.headingBytes;
        part.length = QFileInfo(path).size() - part.offset;
        part.start = size_;
        part.firstLine = line;
        part.firstFileLine = part.offset > 0 ? 2 : 1;
        // Drops empty files and later files with only a heading. Each part thus has at least one
        // byte and starts differ, which the search in readPart relies on.
        if (part.length <= 0) continue;
        parts_ << part;
        size_ += part.length;
        line += s.lines - (part.offset > 0 ? 1 : 0);
        if (!s.endsLine) {
            parts_ << Part{QString(), 0, 1, size_, line, 0};
            size_ += 1;
            ++line;
        }
    }
    // Unbuffered: readData is always asked at pos().
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

// Defined here because the header only forward-declares QFile, and unique_ptr needs the whole type
// to delete it.
AnswersFolder::~AnswersFolder() = default;

QStringList AnswersFolder::files() const {
    QStringList paths;
    for (const Part& p : parts_) {
        if (!p.path.isEmpty()) paths << p.path;
    }
    return paths;
}

// Searches from the end for the last real file starting at or before the line. Added line ends are
// passed over, as they close a line of the file before. With no match the bare number is returned.
QString AnswersFolder::place(qint64 line) const {
    for (qsizetype i = parts_.size() - 1; i >= 0; --i) {
        const Part& p = parts_.at(i);
        if (p.path.isEmpty() || line < p.firstLine) continue;
        return QStringLiteral("%1:%2").arg(p.path).arg(p.firstFileLine + line - p.firstLine);
    }
    return QString::number(line);
}

bool AnswersFolder::seek(qint64 pos) { return QIODevice::seek(pos); }

qint64 AnswersFolder::readData(char* data, qint64 maxSize) {
    // Across the files' ends, as far as asked: a reader may take a short read
    // for the end.
    qint64 done = 0;
    while (done < maxSize) {
        const qint64 n = readPart(pos() + done, data + done, maxSize - done);
        // Bytes already read are handed over first; the next read starts at the failing position
        // and reports the error then.
        if (n < 0) return done > 0 ? done : -1;
        if (n == 0) break;
        done += n;
    }
    return done;
}

qint64 AnswersFolder::readPart(qint64 at, char* data, qint64 maxSize) {
    // Finds the first part starting after the position; the one before it holds the byte. With
    // starts 0, 100 and 101, position 100 gives index 1.
    const auto part = std::upper_bound(parts_.cbegin(), parts_.cend(), at,
                                       [](qint64 pos, const Part& p) { return pos < p.start; });
    if (part == parts_.cbegin() || at >= size_) return 0;
    const int index = int(part - parts_.cbegin()) - 1;
    const Part& p = parts_.at(index);
    const qint64 within = at - p.start;
    const qint64 n = qMin(maxSize, p.length - within);
    if (p.path.isEmpty()) {
        std::memset(data, '\n', std::size_t(n));
        return n;
    }
    // Reading forward opens each file once; moving to another part replaces the open file.
    if (open_ != index) {
        file_ = std::make_unique<QFile>(p.path);
        if (!file_->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            setErrorString(QStringLiteral("%1: %2").arg(p.path, file_->errorString()));
            // Forgets the index, so a later read tries to open the file again.
            open_ = -1;
            return -1;
        }
        open_ = index;
    }
    if (!file_->seek(p.offset + within)) return -1;
    return file_->read(data, n);
}
