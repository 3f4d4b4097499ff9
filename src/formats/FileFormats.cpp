// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/FileFormats.h"

#include <QFileInfo>

// Holds the file formats in one table and derives from it the file dialogs' filters, the row for a
// given format and the format a file name suggests. Each lookup walks the rows in table order and
// tells by the unset reader or writer which rows to pass over. A format is told from a path only
// when a single importable row lists its suffix.
QString FileFormat::dialogFilter() const {
    QStringList patterns;
    for (const QString& suffix : suffixes) patterns << QStringLiteral("*.") + suffix;
    return QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
}

const QList<FileFormat>& fileFormats() {
    // Static, so the references that both fileFormat lookups return into it stay valid after the
    // call.
    static const QList<FileFormat> formats{
        {QStringLiteral("GIFT"), QStringLiteral("gift"), QStringLiteral("GIFT format."),
         QStringLiteral("GIFT"), {QStringLiteral("gift"), QStringLiteral("txt")},
         ImportFormat::Gift, ExportFormat::Gift},
        {QStringLiteral("Moodle XML"), QStringLiteral("moodle-xml"),
         QStringLiteral("Moodle XML format."), QStringLiteral("Moodle XML"),
         {QStringLiteral("xml")}, ImportFormat::MoodleXml, ExportFormat::MoodleXml},
        {QStringLiteral("Aiken"), QStringLiteral("aiken"),
         QStringLiteral("Aiken: a question line, options \"A)\" or \"A.\", \"ANSWER: X\"."),
         QStringLiteral("Aiken"), {QStringLiteral("txt")}, ImportFormat::Aiken,
         ExportFormat::Aiken},
        {QStringLiteral("CSV"), QStringLiteral("csv"),
         QStringLiteral("CSV: question, options A to D, answer letter, type (M or T)."),
         QStringLiteral("CSV (question, options A to D, answer, type)"), {QStringLiteral("csv")},
         ImportFormat::Csv, std::nullopt},
    };
    return formats;
}

const FileFormat& fileFormat(ImportFormat format) {
    for (const FileFormat& f : fileFormats()) {
        if (f.reader == format) return f;
    }
    // Reached only if no row has this reader, which is undefined behaviour: a new ImportFormat
    // value needs its row here.
    Q_UNREACHABLE();
}

const FileFormat& fileFormat(ExportFormat format) {
    for (const FileFormat& f : fileFormats()) {
        // An unset writer equals no format, so the CSV row never matches.
        if (f.writer == format) return f;
    }
    Q_UNREACHABLE();
}

QString importDialogFilters() {
    QStringList every;
    QStringList filters;
    for (const FileFormat& f : fileFormats()) {
        if (!f.reader) continue;
        for (const QString& suffix : f.suffixes) {
            const QString pattern = QStringLiteral("*.") + suffix;
            // GIFT and Aiken both list txt; the check keeps "*.txt" from appearing twice in the
            // joint filter.
            if (!every.contains(pattern)) every << pattern;
        }
        filters << f.dialogFilter();
    }
    return (QStringList{QStringLiteral("Question files (%1)").arg(every.join(QLatin1Char(' ')))} +
            filters + QStringList{QStringLiteral("All files (*)")})
        .join(QStringLiteral(";;"));
}

QStringList exportDialogFilters() {
    QStringList filters;
    for (const FileFormat& f : fileFormats()) {
        if (f.writer) filters << f.dialogFilter();
    }
    return filters;
}

std::optional<ImportFormat> importFormatForFile(const QString& path) {
    // The table's suffixes are lower case, so "Quiz.GIFT" must be lowered to match.
    const QString suffix = QFileInfo(path).suffix().toLower();
    std::optional<ImportFormat> found;
    for (const FileFormat& f : fileFormats()) {
        if (!f.reader || !f.suffixes.contains(suffix)) continue;
        // A second match means the suffix decides nothing: for "a.txt" GIFT sets found, then Aiken
        // ends the search.
        if (found) return std::nullopt;
        found = f.reader;
    }
    return found;
}
