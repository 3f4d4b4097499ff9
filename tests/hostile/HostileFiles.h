// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

constexpr qint64 OneGiB = qint64(1) << 30;

enum class HostileKind {
    NoQuotes,       // one bare item with no comma, quote or line end anywhere
    UnclosedQuote,  // an opening quote, then lines and commas and never a closing quote
};

// Writes a file of exactly size bytes of the given kind. Returns an empty text,
// or why the file could not be written (a partial file is removed).
QString writeHostileFile(const QString& path, HostileKind kind, qint64 size);

// Why folder has no room for the huge files (one at a time, and a quarter over
// for the system), or an empty text when it has.
QString noRoomForHugeFiles(const QString& folder);
