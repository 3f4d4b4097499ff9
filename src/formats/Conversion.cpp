// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/Conversion.h"


#include "formats/Aiken.h"
#include "formats/CsvImport.h"
#include "formats/Gift.h"
#include "formats/MoodleXml.h"
#include "formats/MoodleXmlImport.h"
#include "formats/PortableQuestion.h"

ExportedTest exportTest(const TestProgram& data, int count, ExportFormat format) {
    ExportedTest exported;
    QList<PortableQuestion> questions;
    QString error;
    if (!portableQuestions(data, count, &questions, &error, &exported.warnings)) {
        // Nothing is exported, so nothing it would have changed is worth telling.
        exported.warnings.clear();
        exported.error = error + QStringLiteral("; nothing was exported");
        return exported;
    }
    // Aiken leaves out what its readers would not give back as it was, and says
    // so with its other warnings; the others leave out here.
    if (format != ExportFormat::Aiken) {
        questions = exportableQuestions(
            questions, format == ExportFormat::Gift ? giftObstacle : moodleXmlObstacle,
            &exported.leftOut);
        if (questions.isEmpty() && !exported.leftOut.isEmpty()) {
            exported.everyQuestion = false;
            exported.error = QStringLiteral("no question can be exported; nothing was written");
            return exported;
        }
    }
    int aikenLeftOut = 0;
    switch (format) {
    case ExportFormat::Aiken: {
        QStringList aikenWarnings;
        exported.bytes = aikenExport(questions, &aikenWarnings, &aikenLeftOut);
        exported.warnings += aikenWarnings;
        break;
    }
    case ExportFormat::Gift:
        exported.bytes = giftExport(questions);
        break;
    case ExportFormat::MoodleXml:
        exported.bytes = moodleXmlExport(questions);
        break;
    }
    exported.everyQuestion = exported.leftOut.isEmpty() && aikenLeftOut == 0;
    return exported;
}

BytesResult readImportBytes(QIODevice& device) {
    BytesResult result;
    QByteArray& bytes = result.bytes;
    // Read in pieces, never more than one past the limit: a device without end
    // (/dev/zero, a pipe that never closes its writer's loop) is refused as
    // soon as it has given more than a bank can hold.
    constexpr qint64 piece = 1024 * 1024;
    for (;;) {
        const qint64 room = qMin(piece, MaxImportBytes + 1 - bytes.size());
        const qsizetype had = bytes.size();
        bytes.resize(had + room);
        const qint64 got = device.read(bytes.data() + had, room);
        if (got < 0) {
            bytes.clear();
            result.error = QStringLiteral("cannot read it: %1").arg(device.errorString());
            return result;
        }
        bytes.resize(had + got);
        if (got == 0) break;
        if (bytes.size() > MaxImportBytes) {
            bytes.clear();
            result.error = QStringLiteral(
                               "it is over %1 MB, more than any bank of questions; "
                               "nothing was read past that")
                               .arg(MaxImportBytes / (1024 * 1024));
            return result;
        }
    }
    return result;
}

ImportedTest importTest(const QByteArray& bytes, ImportFormat format, const QuestionRange& range) {
    QString text;
    int badLine = 0;
    if (!decodeUtf8(bytes, &text, &badLine)) {
        ImportedTest failed;
        failed.error = QStringLiteral("not UTF-8 text");
        failed.errorLine = badLine;
        return failed;
    }
    switch (format) {
    case ImportFormat::Gift:
        return giftImport(text, range);
    case ImportFormat::MoodleXml:
        return moodleXmlImport(text, range);
    case ImportFormat::Aiken:
        return aikenImport(text, range);
    case ImportFormat::Csv:
        break;
    }
    return csvImport(text, range);
}

QString importNoteLine(const QString& path, const ImportNote& note) {
    return QStringLiteral("%1:%2: %3").arg(path, QString::number(note.line), note.message);
}

QString importFailureLine(const QString& path, const ImportedTest& test) {
    const QString place =
        test.errorLine > 0 ? QStringLiteral("%1:%2").arg(path, QString::number(test.errorLine)) : path;
    return QStringLiteral("%1: %2; nothing was written").arg(place, test.error);
}
