// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>
#include <QString>

#include "paper/PaperRequest.h"

// --versions N, --seed S and --paper a4|letter; with withTitle also --title.
void addPaperOptions(QCommandLineParser& parser, bool withTitle);

// --seed S alone, for a command that remakes the versions of print (grade).
const QCommandLineOption& paperSeedOption();

// Reads the options of addPaperOptions; fails with a one-line reason for a
// value that cannot be used.
bool readPaperRequest(const QCommandLineParser& parser, PaperRequest* request, QString* error);

