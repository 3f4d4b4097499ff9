// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "files/Files.h"
#include "model/TestProgram.h"

class QFile;
class QIODevice;


// ---- Writing -------------------------------------------------------------

// Exact bytes of a test file holding records 1..n (0 <= n <= MaxQuestions). A
// straight double quote inside a field is written as byte 0x94, so that the file
// reads back as written.
QByteArray testFileBytes(const TestProgram& data, int n);

// Exact bytes of every companion file.
QByteArray companionFileBytes();

// Replaces the file at path with the groups of records 1..n. The file is swapped
// in atomically: on failure the old file stays as it was.
FileResult WriteTestFile(const QString& path, const TestProgram& data, int n);

// The test path without its last three characters (not UTF-16 units), followed
// by "lyt"; a file name shorter than three characters is replaced whole, in its
// own folder.
QString CompanionFilePath(const QString& testPath);

// Replaces the file at path with the four companion lines, atomically.
FileResult WriteCompanionFile(const QString& path);


// Saves a test: its companion file first, then the test file, each whole or not
// at all. When the test cannot be written, the companion is given back the bytes
// it held (or removed, if it was new), so a failure leaves both files as they
// were; the result's path names the file that failed. A test written to a device
// or pipe gets no companion: there is no place beside it.
FileResult WriteTestAndCompanion(const QString& path, const TestProgram& data, int n);

// ---- Reading -------------------------------------------------------------

// Where an item lay in the file and how it was written; for diagnostics.
struct ItemInfo {
    qint64 offset = 0;        // byte offset of the item's first byte
    qint64 length = 0;        // characters of text in the item, before any cut to the field
    bool quoted = false;      // began with a double quote
    bool terminated = true;   // a quoted item found its closing quote
    qint64 skipped = 0;       // bytes between a closing quote and the delimiter, dropped
};

// Reads the items of a test file from a device, one buffer at a time. Only as
// much of an item as its field can hold is kept, so memory stays bounded
// whatever the file holds.
class ItemReader {
public:
    explicit ItemReader(QIODevice& device);
    ItemReader(const ItemReader&) = delete;
    ItemReader& operator=(const ItemReader&) = delete;

    // True when no byte is left.
    bool atEnd();

    // Reads the next item into dest, keeping at most width bytes (the item's
    // length beyond that is counted in info but dropped). Returns false, and
    // reads nothing, when the file is at its end.
    bool readItem(char* dest, int width, int* kept, ItemInfo* info = nullptr);

    // Bytes consumed so far.
    qint64 offset() const { return base_ + pos_; }

private:
    // True when a byte is ready at pos_; reads the next buffer only when this one is used up.
    bool fill() { return pos_ < len_ || refill(); }
    bool refill();
    void skipLineEndOrComma();

    QIODevice& device_;
    QByteArray buffer_;
    qint64 base_ = 0;  // file offset of buffer_[0]
    qsizetype pos_ = 0;
    qsizetype len_ = 0;
    bool exhausted_ = false;
};

// Item numbers of a group, as they stand in the file.
enum TestFileItem { ItemQuestion = 1, ItemOpt1, ItemOpt2, ItemOpt3, ItemOpt4, ItemAnswer, ItemType };
constexpr int ItemsPerGroup = 7;

// Told about every item as it is read (used by tools that check files).
using ItemObserver = std::function<void(int item, const ItemInfo& info)>;

// Reads the next seven items into record, in file order, each by the fixed-width
// rule. Fails when the file ends before the seventh item has been read whole;
// the items read until then have been assigned.
bool ReadTestQuestion(ItemReader& reader, QuestionRecord& record,
                      const ItemObserver& observer = {});

enum class ReadStatus {
    Ok,
    CannotOpen,        // nothing was read and nothing was changed
    EndInsideGroup,    // the last group counted is incomplete
    TooManyQuestions,  // a group began after record MaxQuestions
};

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    QString error;      // for CannotOpen: the system's reason
    qint64 offset = 0;  // byte offset where reading stopped

    bool ok() const { return status == ReadStatus::Ok; }
};

// The caller's step after each complete question, given its index (1-based).
using QuestionStep = std::function<void(int index)>;

// Opens a test file for reading. A missing, unreadable or directory path fails
// with the reason, touching nothing.
FileResult openTestFile(QFile& file, const QString& path);

// The read loop over an open device: while the device is not at its end, the
// caller's count goes up by one and the group is read into that record, then the
// step runs. The count never passes MaxQuestions: a group that begins after
// record MaxQuestions fails the read. A group cut short fails after its count.
ReadResult ReadTestQuestions(QIODevice& device, TestProgram& data, qint16& count,
                             const QuestionStep& step = {}, const ItemObserver& observer = {});

// openTestFile, then the read loop; the file is closed on every way out.
ReadResult ReadTestFile(const QString& path, TestProgram& data, qint16& count,
                        const QuestionStep& step = {});
