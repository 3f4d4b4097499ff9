// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "formats/Conversion.h"
#include "formats/ImportedTest.h"
#include "jobs/Job.h"

// Importing a bank of questions into a test file and its companion.
struct ImportSettings {
    QString source;      // the bank's file; "-" standard input
    QString sourceName;  // how messages name it; empty: source as given
    ImportFormat format = ImportFormat::Gift;
    QuestionRange range;  // unset: every question
    // The test to write with its companion; "-": standard output, whose bytes
    // the result keeps (it has no place for a companion).
    QString target;
    // Refuse a target (or its companion) that is the source. tsttool refuses
    // every output over an input before a command runs.
    bool refuseOverSource = false;
    bool nativeSeparators = false;  // paths in messages as the desktop writes them
    // Every question, as tests of 100 in the bank's order: target's NAME-1.tst,
    // NAME-2.tst ... (range unset, target a file).
    bool split = false;
};

struct ImportResult : JobOutcome {
    int imported = 0;  // questions in the test written
    int skipped = 0;   // questions the test cannot hold, each named in messages
    QByteArray bytes;  // the test file, for a target of "-"
    bool read = false;  // the bank was read (and imported, when not cancelled)
    int tooMany = 0;    // refused: the bank's questions, more than one test holds
    QStringList tests;  // with split: the tests written, in order
    QList<int> counts;  // with split: the questions of each
};

// Reads the bank once, as it streams (Moodle XML of any size; the other
// formats up to MaxImportBytes), imports it, names each question skipped and
// each warning ("FILE:LINE: MESSAGE"), and writes the test whole or not at all.
// With split, the tests already written stay when a later one fails.
ImportResult runImport(const ImportSettings& settings, const JobCancelled& cancelled = {});

// The bytes of an input file, or of standard input for "-", at most
// MaxImportBytes; the error in tsttool's words ("FILE: cannot open: REASON").
BytesResult readInputBytes(const QString& path, bool nativeSeparators = false);
