// SPDX-License-Identifier: GPL-3.0-or-later
#include "testfile/TestFile.h"

#include <algorithm>
#include <cstring>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qsizetype kBufferSize = 64 * 1024;
constexpr char kQuote = '"';
constexpr char kClosingQuote = '\x94';  // U+201D in every code page a test can be in

template <int N>
void appendItem(QByteArray& out, const FixedText<N>& field) {
    out.append(kQuote);
    // A record read from a bare item of a file made elsewhere can hold a straight
    // quote, which would end this item early when it is read back. It is written
    // as typed text stores it, so that every file written reads back as written.
    const qsizetype text = out.size();
    out.append(field.data(), N);
    std::replace(out.begin() + text, out.end(), kQuote, kClosingQuote);
    out.append(kQuote);
    out.append("\r\n", 2);
}

// Byte classes for the bare-item scan: a comma, CR or LF ends it.
struct Delimiters {
    bool table[256] = {};
    constexpr Delimiters() {
        table[static_cast<unsigned char>(',')] = true;
        table[static_cast<unsigned char>('\r')] = true;
        table[static_cast<unsigned char>('\n')] = true;
    }
};
constexpr Delimiters kDelimiters;

template <int N>
bool readField(ItemReader& reader, FixedText<N>& field, int item, const ItemObserver& observer) {
    char text[N];
    int kept = 0;
    ItemInfo info;
    if (!reader.readItem(text, N, &kept, &info)) return false;
    field.assignBytes(text, kept);
    if (observer) observer(item, info);
    // A quoted item that the end of the file cut off before its closing quote
    // was assigned what it held, but the group is not whole.
    return info.terminated;
}

}  // namespace

// ---- Writing ---------------------------------------------------------------

QByteArray testFileBytes(const TestProgram& data, int n) {
    Q_ASSERT(n >= 0 && n <= MaxQuestions);
    QByteArray out;
    out.reserve(480 * n);
    for (int i = 1; i <= n; ++i) {
        const QuestionRecord& r = data.TestQuestions(i);
        appendItem(out, r.question);
        appendItem(out, r.opt1);
        appendItem(out, r.opt2);
        appendItem(out, r.opt3);
        appendItem(out, r.opt4);
        appendItem(out, r.answer);
        appendItem(out, r.type);
    }
    return out;
}

QByteArray companionFileBytes() { return QByteArrayLiteral("\"F\"\r\n0\r\n\"F\"\r\n\"G\"\r\n"); }

FileResult WriteTestFile(const QString& path, const TestProgram& data, int n) {
    return writeFileAtomically(path, testFileBytes(data, n));
}

QString CompanionFilePath(const QString& testPath) {
    // The rule is positional, but it never reaches past the file name: for a name
    // shorter than three characters it would otherwise put the companion into the
    // parent folder under another name. Only the system's separators end a folder:
    // on Linux a backslash is an ordinary character of a file name.
    qsizetype nameStart = testPath.lastIndexOf(QLatin1Char('/')) + 1;
#ifdef Q_OS_WIN
    nameStart = qMax(nameStart, testPath.lastIndexOf(QLatin1Char('\\')) + 1);
#endif
    // Three characters, not three UTF-16 units: a character outside the Basic
    // Multilingual Plane (an emoji) is a surrogate pair and goes whole.
    qsizetype cut = testPath.size();
    for (int characters = 0; characters < 3 && cut > nameStart; ++characters) {
        --cut;
        if (cut > nameStart && testPath.at(cut).isLowSurrogate() &&
            testPath.at(cut - 1).isHighSurrogate())
            --cut;
    }
    return testPath.left(cut) + QStringLiteral("lyt");
}

FileResult WriteCompanionFile(const QString& path) {
    return writeFileAtomically(path, companionFileBytes());
}

FileResult WriteTestAndCompanion(const QString& path, const TestProgram& data, int n) {
    auto failed = [](FileResult result, const QString& file) {
        result.path = file;
        return result;
    };
    // Without a name there is no companion path either ("lyt" in the working folder).
    if (path.isEmpty()) return FileResult::failure(QStringLiteral("No file name was given."));
    if (isStreamPath(path)) {
        if (FileResult written = WriteTestFile(path, data, n); !written)
            return failed(written, path);
        return {};
    }
    // The companion is constant, so it goes first: when it cannot be written the
    // test has not been touched. What it held is kept to be put back should the
    // test then fail; only a plain file is read (a FIFO would block).
    const QString companion = CompanionFilePath(path);
    const QFileInfo companionInfo(companion);
    const bool companionExisted = companionInfo.exists();
    QByteArray oldCompanion;
    bool restorable = !companionExisted;
    if (companionExisted && companionInfo.isFile()) {
        QFile old(companion);
        if (old.open(QIODevice::ReadOnly)) {
            oldCompanion = old.readAll();
            restorable = old.error() == QFileDevice::NoError;
        }
    }
    if (FileResult written = WriteCompanionFile(companion); !written)
        return failed(written, companion);
    if (FileResult written = WriteTestFile(path, data, n); !written) {
        // A test named like its own companion (x.lyt) has just been overwritten by
        // the companion; putting the old bytes back gives it back its test.
        if (restorable && oldCompanion != companionFileBytes()) {
            if (companionExisted)
                writeFileAtomically(companion, oldCompanion);
            else
                QFile::remove(companion);
        }
        return failed(written, path);
    }
    return {};
}

// ---- Reading ---------------------------------------------------------------

ItemReader::ItemReader(QIODevice& device) : device_(device) { buffer_.resize(kBufferSize); }

bool ItemReader::refill() {
    if (exhausted_) return false;
    base_ += len_;
    pos_ = 0;
    len_ = 0;
    const qint64 got = device_.read(buffer_.data(), buffer_.size());
    if (got <= 0) {
        exhausted_ = true;
        return false;
    }
    len_ = got;
    return true;
}

bool ItemReader::atEnd() { return !fill(); }

void ItemReader::skipLineEndOrComma() {
    if (!fill()) return;
    const char c = buffer_.at(pos_);
    if (c == ',' || c == '\n') {
        ++pos_;
    } else if (c == '\r') {
        ++pos_;
        if (fill() && buffer_.at(pos_) == '\n') ++pos_;
    }
}

bool ItemReader::readItem(char* dest, int width, int* kept, ItemInfo* info) {
    if (!fill()) return false;
    ItemInfo local;
    ItemInfo& item = info ? *info : local;
    item = ItemInfo{};
    item.offset = offset();
    *kept = 0;

    auto keep = [&](const char* from, qsizetype count) {
        const qsizetype room = width - *kept;
        const qsizetype n = count < room ? count : room;
        if (n > 0) {
            std::memcpy(dest + *kept, from, static_cast<std::size_t>(n));
            *kept += static_cast<int>(n);
        }
        item.length += count;
    };

    if (buffer_.at(pos_) == kQuote) {
        item.quoted = true;
        ++pos_;
        item.terminated = false;
        // Everything up to the next quote belongs to the text, line breaks and commas too.
        while (fill()) {
            const char* start = buffer_.constData() + pos_;
            const qsizetype avail = len_ - pos_;
            const void* hit = std::memchr(start, kQuote, static_cast<std::size_t>(avail));
            const qsizetype run = hit ? static_cast<const char*>(hit) - start : avail;
            keep(start, run);
            pos_ += run;
            if (hit) {
                ++pos_;  // the closing quote
                item.terminated = true;
                break;
            }
        }
        if (!item.terminated) return true;
        // Whatever stands between the closing quote and the delimiter is dropped.
        while (fill()) {
            const char c = buffer_.at(pos_);
            if (kDelimiters.table[static_cast<unsigned char>(c)]) break;
            ++pos_;
            ++item.skipped;
        }
        skipLineEndOrComma();
        return true;
    }

    // A bare item runs to the next comma or line end.
    while (fill()) {
        const char* start = buffer_.constData() + pos_;
        const qsizetype avail = len_ - pos_;
        qsizetype run = 0;
        while (run < avail && !kDelimiters.table[static_cast<unsigned char>(start[run])]) ++run;
        keep(start, run);
        pos_ += run;
        if (run < avail) break;
    }
    skipLineEndOrComma();
    return true;
}

bool ReadTestQuestion(ItemReader& reader, QuestionRecord& record, const ItemObserver& observer) {
    return readField(reader, record.question, ItemQuestion, observer) &&
           readField(reader, record.opt1, ItemOpt1, observer) &&
           readField(reader, record.opt2, ItemOpt2, observer) &&
           readField(reader, record.opt3, ItemOpt3, observer) &&
           readField(reader, record.opt4, ItemOpt4, observer) &&
           readField(reader, record.answer, ItemAnswer, observer) &&
           readField(reader, record.type, ItemType, observer);
}

FileResult openTestFile(QFile& file, const QString& path) {
    if (path.isEmpty()) return FileResult::failure(QStringLiteral("No file name was given."));
    file.setFileName(path);
    // The reader keeps its own buffer, so Qt's would only copy the bytes twice.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        // QFile refuses a folder itself; asking about one only after a failure
        // spares every good open a look-up of its own.
        if (QFileInfo(path).isDir()) return FileResult::failure(QStringLiteral("It is a folder."));
        return FileResult::failure(file.errorString());
    }
    return {};
}

ReadResult ReadTestQuestions(QIODevice& device, TestProgram& data, qint16& count,
                             const QuestionStep& step, const ItemObserver& observer) {
    ItemReader reader(device);
    while (!reader.atEnd()) {
        if (count >= MaxQuestions) {
            return {ReadStatus::TooManyQuestions, QString(), reader.offset()};
        }
        ++count;
        if (!ReadTestQuestion(reader, data.TestQuestions(count), observer)) {
            return {ReadStatus::EndInsideGroup, QString(), reader.offset()};
        }
        if (step) step(count);
    }
    return {ReadStatus::Ok, QString(), reader.offset()};
}

ReadResult ReadTestFile(const QString& path, TestProgram& data, qint16& count,
                        const QuestionStep& step) {
    QFile file;
    if (FileResult opened = openTestFile(file, path); !opened) {
        return {ReadStatus::CannotOpen, opened.error, 0};
    }
    return ReadTestQuestions(file, data, count, step);
}
