// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What poppler-utils' tools (pdfinfo, pdftotext) say of a PDF we wrote: an
// independent reader of our PDFs.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Runs a poppler tool and returns its standard output, or a text in angle
// brackets that no test expects when the tool is missing or fails.
inline QString poppler(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) return QStringLiteral("<%1 missing: install poppler-utils>").arg(tool);
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(process.readAllStandardOutput());
}
