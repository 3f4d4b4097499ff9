// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPageSize>
#include <QString>
#include <optional>

#include "model/TestProgram.h"
#include "versions/Versions.h"

// The options that print and sheets share: which versions, on what paper,
// under what title.
struct PaperRequest {
    int versions = 0;  // 0: the test's own order, unscrambled
    std::optional<quint32> seed;
    QString title;  // empty: the test file's name without its extension
    QPageSize::PageSizeId paper = QPageSize::A4;
};

constexpr int MaxVersions = 100;

// A seed as read, or the reason it cannot be used.
struct SeedResult {
    quint32 seed = 0;
    QString error;  // the reason tsttool gives; empty when the seed was read

    explicit operator bool() const { return error.isEmpty(); }
};

// Reads a seed, 0 to 4294967295; fails with the reason tsttool gives.
SeedResult parseSeed(const QString& text);

// The paper of the system's locale: Letter where it measures in inches, else A4.
QPageSize::PageSizeId localPaperSize();

// Reads a paper size: a4 or letter, in any case.
bool parsePaperSize(const QString& text, QPageSize::PageSizeId* size);

// The versions to print: the test's own order when no --versions was given,
// otherwise versions 1..N from the seed, or, without --seed, from the test's
// fingerprint, so print and sheets agree without being told a seed.
QList<Version> requestedVersions(const TestProgram& data, int count, const PaperRequest& request,
                                 const QString& fingerprint);

// Everything a printed form of a test is made from: its title (request.title,
// else the test file's name without its extension, "Test" for standard input),
// the fingerprint its sheets carry, and its versions by requestedVersions.
struct PaperSet {
    QString title;
    QString fingerprint;
    QList<Version> versions;
};
PaperSet paperSet(const TestProgram& data, int count, const PaperRequest& request,
                  const QString& testPath);
