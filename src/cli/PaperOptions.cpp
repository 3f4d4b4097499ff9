// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PaperOptions.h"

#include "cli/Command.h"

namespace {

const QCommandLineOption& versionsOption() {
    static const QCommandLineOption option(
        QStringLiteral("versions"),
        Tsttool::tr("N versions (1 to %1), each with its questions and options in another "
                       "order.")
            .arg(MaxVersions),
        QStringLiteral("N"));
    return option;
}
}  // namespace

const QCommandLineOption& paperSeedOption() {
    static const QCommandLineOption option(
        QStringLiteral("seed"),
        Tsttool::tr("The number (0 to 4294967295) that the versions are made from; the same "
                       "seed makes the same versions. Default: one taken from the test."),
        QStringLiteral("S"));
    return option;
}

namespace {

const QCommandLineOption& paperOption() {
    static const QCommandLineOption option(QStringLiteral("paper"),
                                           Tsttool::tr("a4 (the default) or letter."),
                                           QStringLiteral("SIZE"));
    return option;
}
const QCommandLineOption& titleOption() {
    static const QCommandLineOption option(
        QStringLiteral("title"),
        Tsttool::tr("The title; default: the test file's name without its extension."),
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

PaperRequestResult readPaperRequest(const QCommandLineParser& parser) {
    PaperRequestResult result;
    if (parser.isSet(versionsOption())) {
        bool ok = false;
        const QString text = parser.value(versionsOption());
        const int n = text.toInt(&ok);
        if (!ok || n < 1 || n > MaxVersions) {
            result.error = QStringLiteral("--versions takes a number from 1 to %1, not \"%2\"")
                               .arg(MaxVersions)
                               .arg(text);
            return result;
        }
        result.request.versions = n;
    }
    if (parser.isSet(paperSeedOption())) {
        const SeedResult seed = parseSeed(parser.value(paperSeedOption()));
        if (!seed) {
            result.error = seed.error;
            return result;
        }
        if (result.request.versions == 0) {
            result.error = QStringLiteral("--seed needs --versions");
            return result;
        }
        result.request.seed = seed.seed;
    }
    if (parser.isSet(paperOption()) &&
        !parsePaperSize(parser.value(paperOption()), &result.request.paper)) {
        result.error = QStringLiteral("--paper takes a4 or letter, not \"%1\"")
                           .arg(parser.value(paperOption()));
        return result;
    }
    if (parser.optionNames().contains(QStringLiteral("title")) && parser.isSet(titleOption())) {
        result.request.title = parser.value(titleOption()).trimmed();
    }
    return result;
}
