// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>
#include <QString>

#include "paper/PaperRequest.h"

// --versions N, --seed S and --paper a4|letter; with withTitle also --title.
void addPaperOptions(QCommandLineParser& parser, bool withTitle);

// --seed S alone, for a command that remakes the versions of print (grade).
const QCommandLineOption& paperSeedOption();

// The options of addPaperOptions as read, or the one-line reason why a value
// cannot be used.
struct PaperRequestResult {
    PaperRequest request;
    QString error;  // set when a value cannot be used; request is not valid then

    explicit operator bool() const { return error.isEmpty(); }
};

PaperRequestResult readPaperRequest(const QCommandLineParser& parser);
