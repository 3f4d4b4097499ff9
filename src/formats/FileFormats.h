// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "formats/Conversion.h"

// The one table of the learning platforms' file formats: tsttool's options,
// the teacher's file dialogs and the import dialog's choices all read it, so a
// format is added in one place.
struct FileFormat {
    QString name;          // as dialogs name it: "Moodle XML"
    QString flag;          // tsttool's option, without "--": "moodle-xml"
    QString flagHelp;      // the option's line in tsttool's help
    QString choice;        // the import dialog's item for it
    QStringList suffixes;  // file name suffixes, lower case; the first for a new file
    std::optional<ImportFormat> reader;  // unset: cannot be imported
    std::optional<ExportFormat> writer;  // unset: cannot be exported

    // "GIFT (*.gift *.txt)"
    QString dialogFilter() const;
};

// In the order that help and dialogs list them: GIFT, Moodle XML, Aiken, CSV.
const QList<FileFormat>& fileFormats();

const FileFormat& fileFormat(ImportFormat format);
const FileFormat& fileFormat(ExportFormat format);

// The filters of a file dialog that opens a file to import: every importable
// suffix first, then each format, then all files.
QString importDialogFilters();

// The filters of a file dialog that saves an export, one for each format
// that can be written, in table order.
QStringList exportDialogFilters();

// The format that a file to import is in, by its suffix; unset when no suffix
// or one that several formats share (".txt": GIFT or Aiken).
std::optional<ImportFormat> importFormatForFile(const QString& path);
