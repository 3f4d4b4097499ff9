// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

#include "model/TestProgram.h"

// One printed form of a test: the order in which its questions stand on the
// paper and, for each, the order of its options. Version 0 is the test's own
// order; versions 1 to N are scrambled from a seed, and the same seed, test
// and number always give the same version, on every platform.
//
// Positions and record indexes count from 1, as question numbers do; option
// letters are 'A' to 'D'.
class Version {
  public:
    // The test's own order: position p shows record p with its options as written.
    static Version original(int count);

    // Version `number` (1 or more) of records 1..count. The questions are
    // shuffled; so are the filled options of each multiple-choice question,
    // which keep the front places, so a blank option never comes before a filled
    // one. A true/false question keeps True, False.
    static Version scrambled(const TestProgram& data, int count, quint32 seed, int number);

    int number() const { return number_; }
    quint32 seed() const { return seed_; }
    int size() const { return int(questions_.size()); }
    bool isOriginal() const { return number_ == 0; }

    // The record index of the question printed at a position.
    int recordAt(int position) const { return questions_.at(position - 1); }
    // The position at which a record is printed.
    int positionOf(int record) const;
    // The original option (1..4) printed under a letter at a position.
    int originalOption(int position, int printedOption) const {
        return options_.at(position - 1)[printedOption - 1];
    }

    // The question as printed at a position: the record with its options in
    // printed order and its answer letter changed to match. Fields other than
    // the options and the answer are copied as they are.
    QuestionRecord printedRecord(const TestProgram& data, int position) const;

    // The letter of the original order for a letter chosen at a position. Any
    // character other than 'A' to 'D' (a blank, an undecided mark) comes back unchanged.
    QChar originalLetter(int position, QChar printed) const;

    // Answers read in printed order, one character a position, back in the
    // test's own order (character i answers record i). Letters are mapped;
    // every other character stays as it is. The length must equal size().
    QString toOriginalOrder(const QString& printedAnswers) const;

  private:
    int number_ = 0;
    quint32 seed_ = 0;
    QList<int> questions_;               // position - 1 -> record index
    QList<std::array<int, 4>> options_;  // position - 1 -> printed slot -> original option
};

// A short fingerprint of a test file's bytes: the first 8 hexadecimal digits
// (lower case) of their SHA-256. Printed sheets carry it, so a scan can tell
// whether a sheet belongs to the test it is read against.
QString testFingerprint(const QByteArray& testFileBytes);

// The seed used when none is given: the fingerprint read as a number, so the
// versions of a test, and the sheets made for them, agree without one.
quint32 defaultSeed(const QString& fingerprint);
