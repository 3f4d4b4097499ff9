// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A hand-out folder: what a class takes a test on screen from, on a share the
// school already has (a network folder, a shared drive, a USB stick). It holds
//
//     handout.json   the class file: the class's title, the test's file name and
//                    fingerprint, whether the roster may be shown, the drop
//                    folder's name, and the class's key (classId)
//     TEST.tst       the test, as the teacher's file holds it
//     roster.csv     only when the teacher lets students pick their names:
//                    student_id,name and nothing else
//     handed-in/     the drop folder: one file per attempt, never overwritten
//
// The test file holds its answer key, as the test file format defines it: a
// student who opens it in a text editor can read it. The hand-out folder hides
// nothing; it only keeps each attempt in a file of its own.

// A student as the hand-out knows one: an ID and a name, nothing else.
struct HandoutStudent {
    QString id;
    QString name;

    bool operator==(const HandoutStudent& o) const { return id == o.id && name == o.name; }
};

// Why a student's ID and name cannot go into an attempt, or the empty text:
// both are needed, an ID of at most 32 characters that is not "*" (the mark of
// an undecided ID), a name of at most 60, neither holding a control character
// (a line break, a tab).
QString handoutStudentFault(const QString& id, const QString& name);

struct ClassFile {
    QString title;        // the class's name, shown to the student
    QString classId;      // a key of its own, so that a copied or moved share is the same class
    QString testFile;     // the test's file name in the hand-out folder
    QString fingerprint;  // testFingerprint of the test file's bytes
    bool showRoster = false;
    QString dropFolder;  // the drop folder's name in the hand-out folder
};

inline QString classFileName() { return QStringLiteral("handout.json"); }
inline QString handoutRosterFileName() { return QStringLiteral("roster.csv"); }
inline QString defaultDropFolderName() { return QStringLiteral("handed-in"); }

QByteArray classFileBytes(const ClassFile& file);
// The class file read back, or nothing with the reason in *error.
std::optional<ClassFile> parseClassFile(const QByteArray& bytes, QString* error);

struct HandoutFolder {
    QString path;  // the folder, absolute
    ClassFile info;

    QString testPath() const;
    QString dropPath() const;
    QString rosterPath() const;
};

// The hand-out folder at folder, or nothing with the reason in *error.
std::optional<HandoutFolder> readHandoutFolder(const QString& folder, QString* error);

// What opening a test file finds about its folder.
struct HandoutLookup {
    std::optional<HandoutFolder> folder;  // set when the test is a hand-out folder's test
    // Set when the folder holds a class file that cannot be read, or one that
    // names this test but cannot be used: the test is then taken as any other,
    // and the student must be told that nothing will be handed in.
    QString fault;
};

// Whether testPath is the test of a hand-out folder: the folder it lies in holds
// a class file naming it. A test beside no class file, or beside a class file
// that names another test, is no hand-out's.
HandoutLookup handoutFolderOf(const QString& testPath);

// The roster the hand-out shows, in the order written; empty with the reason in
// *error when it cannot be read. A hand-out that shows no roster has none.
QList<HandoutStudent> readHandoutRoster(const HandoutFolder& folder, QString* error);

QByteArray handoutRosterBytes(const QList<HandoutStudent>& students);

struct HandoutRequest {
    QString testPath;  // the teacher's test file, copied as it is
    QString title;     // the class's title; the test's base name when empty
    // The names and IDs students pick from; written only when showRoster is set.
    QList<HandoutStudent> roster;
    bool showRoster = false;
};

struct HandoutWriteResult {
    std::optional<HandoutFolder> folder;  // set on success
    QString error;                        // why nothing usable was written
    QStringList written;                  // the files and folders made, in order
};

// Writes a hand-out folder into folder (made when missing). Refuses a folder
// that already holds a class file, a file of the test's name, a roster or a
// drop folder, so that nothing handed in is ever replaced. Every file is written
// whole or not at all.
HandoutWriteResult writeHandoutFolder(const QString& folder, const HandoutRequest& request);
