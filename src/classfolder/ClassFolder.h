// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "classdata/AnswersCsv.h"
#include "classdata/Roster.h"

// A class: a folder of plain files that keeps everything about one test given
// to one class, so that it can be copied, backed up or put on a share and
// opened where it lands (every path inside is relative to the folder).
//
//     class.json              what the class holds: the test's and the roster's
//                             file names, the batches in the order they came,
//                             and which sheet counts for a student with two
//     TEST.tst                the test, copied in when the class was made
//     TEST.grading.json       the teacher's grading decisions (key, points,
//                             penalties, pass mark), beside the test as always
//     roster.csv              the roster, when one was chosen
//     batches/NNN-KIND.csv    a batch of answers rows each (the answers CSV):
//                             a scan, typed rows, answers brought in, or the
//                             attempts collected from a hand-out
//     exports/                the gradebooks written by grading the class
//
// Every file is written whole or not at all (through a temporary renamed over
// it). Nothing in a class is replaced without the caller saying so: a batch
// from the same pages again is refused unless replacing is asked for.

enum class BatchKind { Scan, Typed, Answers, Collected };

QString batchKindName(BatchKind kind);  // "scan", "typed", "answers", "collected"
std::optional<BatchKind> batchKindFromName(const QString& name);

struct ClassBatch {
    QString id;  // "001": the order it came in, never reused
    BatchKind kind = BatchKind::Scan;
    QString file;    // relative to the class: "batches/001-scan.csv"
    QString source;  // what it came from, for people: page files, a share, a file
    // What identifies its source: the same pages scanned again give the same key.
    QString sourceKey;
    QDateTime added;
    int rows = 0;
};

// The sheet that counts for a student with more than one: by its batch and its
// row in the batch (from 0), so that another batch or a roster never moves it.
struct SheetChoice {
    QString studentId;
    QString batch;
    int row = 0;
    bool operator==(const SheetChoice& o) const {
        return studentId == o.studentId && batch == o.batch && row == o.row;
    }
};

// The answers of every batch as one answers CSV, in the order the batches came.
struct ClassAnswers {
    QByteArray csv;  // the heading, then every row of every batch
    // Where each batch's rows begin and end in csv, by line from 1 (end exclusive).
    QHash<QString, QList<qint64>> lines;  // batch id -> the line of each of its rows
    // The choices as grading takes them (student ID -> line), those still valid.
    QHash<QString, qint64> chosenSheets;
    // Choices that no longer apply, each in a sentence: their row is gone (the
    // batch was replaced) or the student no longer has two sheets.
    QStringList mootChoices;

    // Where a line of csv came from, for people: "batch 002, row 3"; empty
    // for a line that begins no row.
    QString placeOf(qint64 line) const;
};

struct ClassResult {
    QString error;  // empty when done
    // The step needs the caller's yes: a batch from these pages exists already
    // (replace it), or the folder holds a class already.
    bool needsConfirmation = false;
    QStringList notes;  // what the step changed beside what it did, for the user
    explicit operator bool() const { return error.isEmpty(); }
};

class ClassFolder {
  public:
    // The class in folder, or nothing with the reason in *error.
    static std::optional<ClassFolder> open(const QString& folder, QString* error);

    // Makes a class in folder (made when missing; one that holds a class or any
    // of its files is refused) with a copy of the test, and of the roster when
    // given.
    static std::optional<ClassFolder> create(const QString& folder, const QString& testPath,
                                             const QString& rosterPath, QString* error);

    // Whether folder holds a class.
    static bool isClass(const QString& folder);

    QString path() const { return path_; }  // absolute
    QString title() const;                  // the test's name
    QString testPath() const;
    QString gradingPath() const;  // the grading decisions' file
    QString rosterPath() const;   // empty without a roster
    QString batchPath(const ClassBatch& batch) const;
    QString exportsPath() const;
    const QList<ClassBatch>& batches() const { return batches_; }
    const QList<SheetChoice>& choices() const { return choices_; }
    std::optional<ClassBatch> batch(const QString& id) const;
    // The batch whose source has this key, if any.
    std::optional<ClassBatch> batchFromSource(const QString& sourceKey) const;

    // The roster's students; empty without a roster (or one that cannot be read,
    // with the reason in *error).
    QList<Student> roster(QString* error = nullptr) const;

    // Chooses (or replaces) the class's roster: the file is copied in. The
    // choices of sheets are kept; notes name each that the new roster makes
    // moot (its student is not on the roster).
    ClassResult setRoster(const QString& rosterFile);

    // Adds rows as a batch. A batch whose sourceKey is given and is already the
    // key of one is refused with needsConfirmation, unless replace: that batch's
    // rows are then replaced and it keeps its place; the choices that named its
    // rows are noted as moot when the row they named is gone or is now another
    // student's. *added: the batch.
    ClassResult addBatch(BatchKind kind, const QList<AnswerRow>& rows, const QString& source,
                         const QString& sourceKey, bool replace, ClassBatch* added = nullptr);

    // The rows of a batch, or the reason in *error.
    QList<AnswerRow> batchRows(const ClassBatch& batch, QString* error = nullptr) const;

    // A review decision or a correction: row (from 0) of batch becomes answer.
    ClassResult setRow(const QString& batch, int row, const AnswerRow& answer);

    // Adds a typed row to the class's batch of typed rows (made on the first).
    ClassResult addTypedRow(const AnswerRow& answer);

    // Makes the sheet at row of batch the one that counts for studentId; saved at once.
    ClassResult chooseSheet(const QString& studentId, const QString& batch, int row);

    // Every batch's rows as one answers CSV, with the choices as lines.
    ClassAnswers answers(QString* error = nullptr) const;

    // class.json's bytes.
    QByteArray stateJson() const;

  private:
    ClassResult save();
    ClassFolder() = default;
    QString path_;
    QString test_;    // file names in the folder
    QString roster_;  // empty: none
    QList<ClassBatch> batches_;
    QList<SheetChoice> choices_;
    int nextBatch_ = 1;
};

inline QString classStateFileName() { return QStringLiteral("class.json"); }

// A key for a scan's source: the names and bytes of the files given (a folder:
// its files), so that the same pages scanned again give the same key wherever
// they lie. Empty with *error set when a file cannot be read.
QString pagesSourceKey(const QStringList& inputs, QString* error);
