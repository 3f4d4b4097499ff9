// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QList>
#include <QString>
#include <memory>

// A folder of answers files read as one: what the shards of a scan spread
// over processes or machines write (scan --shard K/N, each its own file).
//
// The folder's .csv files, in the order of their names with numbers compared
// as numbers (answers-2.csv before answers-10.csv), follow each other as one
// file: the first keeps its heading, the others' headings are passed over, and
// a file that does not end its last line has one ended for it. Nothing is held
// but the list of files; each is opened as it is reached.
class AnswersFolder : public QIODevice {
  public:
    // Lists the folder's files; error() says why when there is none to read.
    explicit AnswersFolder(const QString& folder);
    ~AnswersFolder() override;

    QString error() const { return error_; }
    QStringList files() const;

    // "FILE:LINE" for a line of the files read as one.
    QString place(qint64 line) const;

    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }
    bool seek(qint64 pos) override;

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    qint64 readPart(qint64 at, char* data, qint64 maxSize);
    struct Part {
        QString path;        // empty: the line end put after a file that had none
        qint64 offset = 0;   // where the part begins in its file (after a heading)
        qint64 length = 0;
        qint64 start = 0;    // where it begins in the files read as one
        qint64 firstLine = 0;      // its first line, counted over the files read as one
        qint64 firstFileLine = 0;  // the same line in its own file
    };
    QList<Part> parts_;
    qint64 size_ = 0;
    QString error_;
    int open_ = -1;  // the part whose file is open
    std::unique_ptr<class QFile> file_;
};
