// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/ImportJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "files/Files.h"
#include "jobs/OutputGuard.h"
#include "testfile/TestFile.h"

namespace {

QString shown(const QString& path, bool nativeSeparators) {
    return nativeSeparators ? QDir::toNativeSeparators(path) : path;
}

BytesResult failedRead(const QString& error) {
    BytesResult result;
    result.error = error;
    return result;
}

}  // namespace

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
    if (!read) {
        read.error = QStringLiteral("%1: %2; nothing was written")
                         .arg(nativeSeparators ? shown(path, true) : inputName(path), read.error);
    }
    return read;
}

ImportResult runImport(const ImportSettings& settings, const JobCancelled& cancelled) {
    ImportResult result;
    const QString name = settings.sourceName.isEmpty() ? settings.source : settings.sourceName;
    const bool toStandardOutput = isStandardStream(settings.target);
    if (settings.refuseOverSource) {
        StepFiles files;
        files.inputs = {settings.source};
        files.outputs = {settings.target};
        if (!toStandardOutput) files.outputs << CompanionFilePath(settings.target);
        if (const OutputClash clash = findOutputClash(files)) {
            result.fail(overInputLine(clash));
            return result;
        }
    }
    const BytesResult read = readInputBytes(settings.source, settings.nativeSeparators);
    if (!read) {
        result.fail(read.error, settings.source);
        return result;
    }
    result.read = true;
    if (cancelled && cancelled()) {
        result.cancelled = true;
        return result;
    }
    const ImportedTest test = importTest(read.bytes, settings.format, settings.range);
    for (const ImportNote& note : test.skipped + test.warnings)
        result.messages << importNoteLine(name, note);
    result.skipped = int(test.skipped.size());
    if (!test.writable()) {
        result.fail(importFailureLine(name, test));
        return result;
    }
    if (toStandardOutput) {
        result.bytes = testFileBytes(test.data, test.count);
    } else if (const FileResult written = writeImportedTest(test, settings.target); !written) {
        result.fail(QStringLiteral("%1: cannot write: %2")
                        .arg(shown(written.path, settings.nativeSeparators), written.error),
                    written.path, written.error);
        return result;
    } else {
        result.written << settings.target << CompanionFilePath(settings.target);
    }
    result.imported = test.count;
    return result;
}
