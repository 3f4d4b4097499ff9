// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "formats/Conversion.h"

// The import format of a file told by its content, for a file whose name does
// not tell it (a .txt may hold GIFT or Aiken).
struct DetectedFormat {
    ImportFormat format;
    QString reason;  // what in the file told it, for people: "ANSWER: lines"
};

// Moodle XML: a file that begins with "<?xml" or "<quiz". Aiken: lines
// "ANSWER: X", as Moodle's Aiken importer wants one after each question. GIFT:
// answers in braces ("{=right ~wrong}", "{T}"), a brace not escaped with "\".
// When a file has both, the more frequent of ANSWER: lines and opening braces
// wins (a GIFT question may quote "ANSWER:", an Aiken one a brace). nullopt
// when nothing tells.
std::optional<DetectedFormat> detectImportFormat(const QByteArray& bytes);
