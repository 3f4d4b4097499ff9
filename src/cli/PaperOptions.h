// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QPageSize>
#include <QString>
#include <optional>

#include "model/TestProgram.h"
#include "paper/Versions.h"

// The options that print and sheets share: which versions, on what paper,
// under what title.
struct PaperRequest {
    int versions = 0;  // 0: the test's own order, unscrambled
    std::optional<quint32> seed;
    QString title;  // empty: the test file's name without its extension
    QPageSize::PageSizeId paper = QPageSize::A4;
};

constexpr int MaxVersions = 100;

// --versions N, --seed S and --paper a4|letter; with withTitle also --title.
void addPaperOptions(QCommandLineParser& parser, bool withTitle);

// Reads the options of addPaperOptions; fails with a one-line reason for a
// value that cannot be used.
bool readPaperRequest(const QCommandLineParser& parser, PaperRequest* request, QString* error);

// The versions to print: the test's own order when no --versions was given,
// otherwise versions 1..N from the seed, or, without --seed, from the test's
// fingerprint, so print and sheets agree without being told a seed.
QList<Version> requestedVersions(const TestProgram& data, int count, const PaperRequest& request,
                                 const QString& fingerprint);
