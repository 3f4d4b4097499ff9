// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "handout/HandoutFolder.h"
#include "classdata/AnswersCsv.h"

// One test taken on screen: an answers row (ID, name, version, the answers in
// the test's own order) with the times it was begun and finished, the
// fingerprint of the test file that was taken, and a key of its own. The key
// names its file, so handing the same attempt in again finds it there and
// collecting counts it once.
struct Attempt {
    QString attemptId;  // a UUID without braces
    QString studentId;
    QString name;
    int version = 0;  // on screen always the test's own order
    QString answers;  // one character a question: A to D, '-' for none
    QDateTime started;
    QDateTime finished;
    QString fingerprint;

    AnswerRow answerRow() const { return {studentId, name, version, answers}; }
    bool operator==(const Attempt& o) const;
};

// A new attempt with a fresh key; times keep their offset from UTC.
Attempt newAttempt(const HandoutStudent& student, const QString& answers, const QDateTime& started,
                   const QDateTime& finished, const QString& fingerprint);

// An attempt's file: UTF-8 CSV, LF line ends, this heading and one row:
//
//   student_id,name,version,answers_in_test_order,started,finished,fingerprint,attempt
//
// The first four columns are an answers row, quoted and guarded as the answers
// CSV is; the times are ISO 8601 with their offset from UTC.
QByteArray attemptFileBytes(const Attempt& attempt);
std::optional<Attempt> parseAttempt(const QByteArray& bytes, QString* error);
const char* attemptHeading();

// "attempt-ID-KEY.csv", the ID cut to letters, digits, '-' and '_'.
QString attemptFileName(const Attempt& attempt);

// ---- Handing in ---------------------------------------------------------------

// Where attempts that could not be handed in wait, a folder per class (by its
// key): the user's data folder of the program.
QString defaultWaitingRoot();

struct HandInResult {
    bool handedIn = false;  // the attempt is in the drop folder (now or from an earlier try)
    bool kept = false;      // not handed in, but kept in the waiting folder
    QString error;          // why it could not be handed in
    QString keepError;      // why it could not be kept either, when !handedIn && !kept
};

// Hands an attempt in: first it is kept in the waiting folder, then written into
// the drop folder as a file of its own, and the kept copy removed. An attempt
// that reached the drop folder before (the program ended before it could take
// the kept copy away) is found there and not written twice.
HandInResult handIn(const Attempt& attempt, const HandoutFolder& folder,
                    const QString& waitingRoot = defaultWaitingRoot());

struct WaitingResult {
    int handedIn = 0;      // attempts handed in now
    int stillWaiting = 0;  // attempts that could not be handed in this time
    QString error;         // the last reason, when stillWaiting
};

// Hands in every attempt of this class that waits on this computer.
WaitingResult handInWaiting(const HandoutFolder& folder,
                            const QString& waitingRoot = defaultWaitingRoot());

// The attempts of this class that wait on this computer.
int waitingCount(const HandoutFolder& folder, const QString& waitingRoot = defaultWaitingRoot());

// ---- Collecting ---------------------------------------------------------------

struct CollectedAttempt {
    Attempt attempt;
    QString file;  // its file name in the drop folder
};

enum class CollectNoteKind {
    Unreadable,     // not an attempt file; left out
    OtherTest,      // taken on a test of another fingerprint; left out
    SecondAttempt,  // a student's attempt after the first; kept, after the first
    SameAttempt,    // the same attempt in a second file; counted once
    Unfinished,     // a hand-in's hidden temporary; its computer still holds the attempt
    TooMany,        // files past the bound; not read
};

struct CollectNote {
    CollectNoteKind kind;
    QString file;
    QString text;  // one line for the teacher
};

struct CollectResult {
    QString error;                     // the drop folder cannot be read; nothing else is set
    QList<CollectedAttempt> attempts;  // of this test, by time finished (then file name)
    QList<CollectNote> notes;

    // The answers rows of the attempts, in the order above: what grading a class
    // reads. A student's second attempt comes after the first, so grading
    // counts the first and names the other.
    QList<AnswerRow> rows() const;
};

// Reads every attempt of a drop folder; expected is the test's fingerprint
// (attempts of another are named and left out). Reading changes nothing.
CollectResult collectAttempts(const QString& dropFolder, const QString& expectedFingerprint);
CollectResult collectAttempts(const HandoutFolder& folder);
