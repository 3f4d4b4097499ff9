// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/PaperRequest.h"

#include <QFileInfo>
#include <QLocale>

#include "files/Files.h"
#include "testfile/TestFile.h"

// Turns the text of the seed and paper options into checked values, then builds the title,
// fingerprint and versions of a printed test. paperSet takes the fingerprint first, since
// requestedVersions falls back on it for a seed: the same test content then gives the same
// versions with no seed passed along. Nothing is kept between calls.
SeedResult parseSeed(const QString& text) {
    bool ok = false;
    SeedResult result;
    result.seed = text.toUInt(&ok, 10);
    // toUInt alone would take "+5", so a leading plus is refused here; "-1", "4294967296" and
    // empty text already leave ok false.
    if (!ok || text.startsWith(QLatin1Char('+'))) {
        result.error =
            QStringLiteral("--seed takes a number from 0 to 4294967295, not \"%1\"").arg(text);
    }
    return result;
}


// Qt reports UK imperial as a system of its own, so such a locale gets A4.
QPageSize::PageSizeId localPaperSize() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                              : QPageSize::A4;
}

bool parsePaperSize(const QString& text, QPageSize::PageSizeId* size) {
    const QString name = text.toLower();
    if (name == QLatin1String("a4")) {
        *size = QPageSize::A4;
    } else if (name == QLatin1String("letter")) {
        *size = QPageSize::Letter;
    } else {
        // *size is untouched here, so a default the caller put there survives.
        return false;
    }
    return true;
}


QList<Version> requestedVersions(const TestProgram& data, int count, const PaperRequest& request,
                                 const QString& fingerprint) {
    // A given seed has no effect on the unscrambled order.
    if (request.versions == 0) return {Version::original(count)};
    const quint32 seed = request.seed.value_or(defaultSeed(fingerprint));
    QList<Version> versions;
    for (int n = 1; n <= request.versions; ++n) {
        versions.append(Version::scrambled(data, count, seed, n));
    }
    return versions;
}


PaperSet paperSet(const TestProgram& data, int count, const PaperRequest& request,
                  const QString& testPath) {
    PaperSet set;
    // completeBaseName cuts only the last extension: "unit.3.tst" gives "unit.3".
    set.title = !request.title.isEmpty()      ? request.title
                : isStandardStream(testPath) ? QStringLiteral("Test")
                                             : QFileInfo(testPath).completeBaseName();
    // The bytes the test is written as, so a copy of the file prints alike.
    set.fingerprint = testFingerprint(testFileBytes(data, count));
    set.versions = requestedVersions(data, count, request, set.fingerprint);
    return set;
}
