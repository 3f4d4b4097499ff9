// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/ImportJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "files/Files.h"
#include "formats/ImportStream.h"
#include "jobs/OutputGuard.h"
#include "testfile/TestFile.h"

namespace {

// Turns a bank of questions into a test file with its companion, or into a run of such tests. When
// asked, runImport first checks the targets against the source; it then opens the source, asks
// whether to stop, and hands the open stream to the importer. Notes, counts, paths and errors
// gather in one ImportResult, which every way out returns. readInputBytes is a separate way in: it
// gives back the bytes of an input and imports nothing.
QString shown(const QString& path, bool nativeSeparators) {
    return nativeSeparators ? QDir::toNativeSeparators(path) : path;
}

// Leaves the rest of the result at its defaults, so a failed opening carries its message alone.
BytesResult failedRead(const QString& error) {
    BytesResult result;
    result.error = error;
    return result;
}

// Opens the bank to be read as it streams; the error in tsttool's words.
QString openSource(QFile& file, const QString& path, bool nativeSeparators) {
    // The caller passes a QFile without a name, since standard input is opened from its handle.
    // The name is set only once the path is known to be neither "-" nor a folder.
    if (isStandardStream(path)) {
        if (!file.open(stdin, QIODevice::ReadOnly))
            return QStringLiteral("cannot read standard input: %1").arg(file.errorString());
    } else if (QFileInfo(path).isDir()) {
        return QStringLiteral("%1: cannot open: It is a folder.").arg(shown(path, nativeSeparators));
    } else if (file.setFileName(path); !file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("%1: cannot open: %2")
            .arg(shown(path, nativeSeparators), file.errorString());
    }
    // An empty text tells runImport that file is open for reading.
    return {};
}

// Copies what importSplit reports into result before looking at split.ok(), so a failure at a
// later test still leaves the earlier tests, their counts and the notes in the result.
void importSplitTests(const ImportSettings& settings, const QString& name, QFile& file,
                      ImportResult& result) {
    const SplitImport split = importSplit(file, settings.format, settings.target);
    // Set before the outcome is known: read can be true in a result that also carries an error.
    result.read = true;
    for (const ImportNote& note : split.skipped + split.warnings)
        result.messages << importNoteLine(name, note);
    result.skipped = int(split.skipped.size());
    result.tests = split.written;
    result.counts = split.counts;
    // Two tests written give four paths in result.written, while result.tests holds two.
    for (const QString& test : split.written) result.written << test << CompanionFilePath(test);
    // Counts of 100, 100 and 37 make imported 237.
    for (int count : split.counts) result.imported += count;
    if (!split.ok()) {
        ImportedTest failedTest;
        failedTest.error = split.error;
        failedTest.errorLine = split.errorLine;
        // With no test written, the failure is worded as for a single import and the error's line
        // is handed on. Once a test exists, only the name and the error are told.
        result.fail(split.written.isEmpty() ? importFailureLine(name, failedTest)
                                            : QStringLiteral("%1: %2").arg(name, split.error));
    }
}

}  // namespace

// Takes the cases in the same order as openSource. The QFile does not own the handle of standard
// input, so its end leaves stdin open.
BytesResult readInputBytes(const QString& path, bool nativeSeparators) {
    QFile file;
    if (isStandardStream(path)) {
        if (!file.open(stdin, QIODevice::ReadOnly))
            return failedRead(
                QStringLiteral("cannot read standard input: %1").arg(file.errorString()));
    } else if (QFileInfo(path).isDir()) {
        return failedRead(
            QStringLiteral("%1: cannot open: It is a folder.").arg(shown(path, nativeSeparators)));
    } else if (file.setFileName(path); !file.open(QIODevice::ReadOnly)) {
        return failedRead(QStringLiteral("%1: cannot open: %2")
                              .arg(shown(path, nativeSeparators), file.errorString()));
    }
    BytesResult read = readImportBytes(file);
    // A failed result is returned the same way as a good one, so the caller has to test it before
    // using the bytes.
    if (!read) {
        read.error = QStringLiteral("%1: %2; nothing was written")
                         .arg(nativeSeparators ? shown(path, true) : inputName(path), read.error);
    }
    return read;
}

ImportResult runImport(const ImportSettings& settings, const JobCancelled& cancelled) {
    ImportResult result;
    // For the importer's messages alone; the opening goes by settings.source, and so do its
    // errors.
    const QString name = settings.sourceName.isEmpty() ? settings.source : settings.sourceName;
    const bool toStandardOutput = isStandardStream(settings.target);
    if (settings.refuseOverSource) {
        StepFiles files;
        files.inputs = {settings.source};
        // A split's first tests stand for the rest: NAME-1.tst, NAME-2.tst.
        const QStringList targets =
            settings.split ? QStringList{splitTestPath(settings.target, 1),
                                         splitTestPath(settings.target, 2)}
                           : QStringList{settings.target};
        // With split this makes four outputs, two tests each with its companion, all held against
        // the one source.
        for (const QString& target : targets) {
            files.outputs << target;
            if (!toStandardOutput) files.outputs << CompanionFilePath(target);
        }
        // readsFolders stays false and namedOutputs empty, so OverInput is the one kind that can
        // come back, and that is the kind overInputLine words.
        if (const OutputClash clash = findOutputClash(files)) {
            result.fail(overInputLine(clash));
            return result;
        }
    }
    // Read once, as it streams.
    QFile file;
    if (const QString error = openSource(file, settings.source, settings.nativeSeparators);
        !error.isEmpty()) {
        result.fail(error, settings.source);
        return result;
    }
    // The callback may be empty, and calling an empty std::function throws, hence the first test.
    // It is asked only here; the import then runs to its end.
    if (cancelled && cancelled()) {
        result.cancelled = true;
        return result;
    }
    // settings.range plays no part on this path.
    if (settings.split) {
        importSplitTests(settings, name, file, result);
        return result;
    }
    const ImportedTest test = importTestStream(file, settings.format, settings.range);
    result.read = true;
    for (const ImportNote& note : test.skipped + test.warnings)
        result.messages << importNoteLine(name, note);
    result.skipped = int(test.skipped.size());
    // The notes are already in messages, so a refused import still tells what was skipped.
    if (!test.writable()) {
        result.tooMany = test.tooMany;
        result.fail(importFailureLine(name, test));
        return result;
    }
    if (toStandardOutput) {
        result.bytes = testFileBytes(test.data, test.count);
    } else if (const FileResult written = writeImportedTest(test, settings.target); !written) {
        // Names the path the writer reports, not settings.target.
        result.fail(QStringLiteral("%1: cannot write: %2")
                        .arg(shown(written.path, settings.nativeSeparators), written.error),
                    written.path, written.error);
        return result;
    } else {
        result.written << settings.target << CompanionFilePath(settings.target);
    }
    // Not reached after a failed write, so imported stays 0 then.
    result.imported = test.count;
    return result;
}
