// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PaperOptions.h"


namespace {

const QCommandLineOption& versionsOption() {
    static const QCommandLineOption option(
        QStringLiteral("versions"),
        QStringLiteral("N versions (1 to %1), each with its questions and options in another "
                       "order.")
            .arg(MaxVersions),
        QStringLiteral("N"));
    return option;
}
}  // namespace

const QCommandLineOption& paperSeedOption() {
    static const QCommandLineOption option(
        QStringLiteral("seed"),
        QStringLiteral("The number (0 to 4294967295) that the versions are made from; the same "
                       "seed makes the same versions. Default: one taken from the test."),
        QStringLiteral("S"));
    return option;
}

namespace {

const QCommandLineOption& paperOption() {
    static const QCommandLineOption option(QStringLiteral("paper"),
                                           QStringLiteral("a4 (the default) or letter."),
                                           QStringLiteral("SIZE"));
    return option;
}
const QCommandLineOption& titleOption() {
    static const QCommandLineOption option(
        QStringLiteral("title"),
        QStringLiteral("The title; default: the test file's name without its extension."),
        QStringLiteral("TEXT"));
    return option;
}

}  // namespace

void addPaperOptions(QCommandLineParser& parser, bool withTitle) {
    parser.addOption(versionsOption());
    parser.addOption(paperSeedOption());
    parser.addOption(paperOption());
    if (withTitle) parser.addOption(titleOption());
}

bool readPaperRequest(const QCommandLineParser& parser, PaperRequest* request, QString* error) {
    *request = PaperRequest{};
    if (parser.isSet(versionsOption())) {
        bool ok = false;
        const QString text = parser.value(versionsOption());
        const int n = text.toInt(&ok);
        if (!ok || n < 1 || n > MaxVersions) {
            *error = QStringLiteral("--versions takes a number from 1 to %1, not \"%2\"")
                         .arg(MaxVersions)
                         .arg(text);
            return false;
        }
        request->versions = n;
    }
    if (parser.isSet(paperSeedOption())) {
        quint32 seed = 0;
        if (!parseSeed(parser.value(paperSeedOption()), &seed, error)) return false;
        if (request->versions == 0) {
            *error = QStringLiteral("--seed needs --versions");
            return false;
        }
        request->seed = seed;
    }
    if (parser.isSet(paperOption()) &&
        !parsePaperSize(parser.value(paperOption()), &request->paper)) {
        *error = QStringLiteral("--paper takes a4 or letter, not \"%1\"")
                     .arg(parser.value(paperOption()));
        return false;
    }
    if (parser.optionNames().contains(QStringLiteral("title")) && parser.isSet(titleOption())) {
        request->title = parser.value(titleOption()).trimmed();
    }
    return true;
}

