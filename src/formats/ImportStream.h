// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "formats/Conversion.h"
#include "formats/ImportedTest.h"

// Importing a bank of any size in one pass over its input.
//
// Moodle XML is read as it streams: the pictures and other files that a
// course's export carries inside <file> elements (base64, often most of the
// bytes) are dropped as they pass, never kept; held are the question being
// read, the questions wanted, a stand-in of some 200 bytes for each other
// question (to count them) and the note of each question skipped. A 1 GB bank
// of pictures imports in about 33 MB. A run of text without
// markup longer than MaxXmlTextRun is refused: it would have to be held whole.
//
// GIFT, Aiken and CSV are read whole, as their readers need a question's
// text, its options and its answer together wherever they stand: up to
// MaxImportBytes, which no bank of them comes near (they carry no pictures).

// The longest run of XML text (or a CDATA section, or a comment) held at once.
constexpr qint64 MaxXmlTextRun = 16 * 1024 * 1024;

// Imports questions of range (all when unset) from device, which stands at
// the start of the file, reading it once. The same test, notes and error as
// importTest of the whole file, except that a Moodle XML file of any size is
// read (and a file that is not UTF-8 is named at the first line that is not).
ImportedTest importTestStream(QIODevice& device, ImportFormat format,
                              const QuestionRange& range = {});

// What --split did: the tests written, in order, each as an import of its
// range alone would have written it.
struct SplitImport {
    QStringList written;        // NAME-1.tst, NAME-2.tst, ...
    QList<int> counts;          // questions in each
    QList<ImportNote> skipped;  // questions left out, by their lines
    QList<ImportNote> warnings; // each test's warnings, "NAME-k.tst: question N: ..."
    QString error;              // set when nothing more could be written
    int errorLine = 0;

    bool ok() const { return error.isEmpty(); }
};

// The path of the k-th test (from 1) of a split into path's name: NAME-k.tst
// beside path.
QString splitTestPath(const QString& path, int k);

// Reads device once and writes its questions as tests of MaxQuestions each
// (the last holds the rest), in the bank's order: path's NAME-1.tst,
// NAME-2.tst and so on, each with its companion file. Only one test's
// questions are held at a time. A failure to write stops there and says so;
// the tests already written stay.
SplitImport importSplit(QIODevice& device, ImportFormat format, const QString& path);
