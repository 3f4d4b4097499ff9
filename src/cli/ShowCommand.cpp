// SPDX-License-Identifier: GPL-3.0-or-later
// show FILE [--json]: a test in readable form, or as JSON for scripts.
#include "cli/Command.h"
#include "cli/ToolIo.h"
#include "formats/CodePageDetection.h"
#include "model/CodePage.h"
#include "testfile/TestView.h"

namespace {

const QCommandLineOption& jsonOption() {
    static const QCommandLineOption option(QStringLiteral("json"),
                                           Tsttool::tr("Print JSON for scripts."));
    return option;
}

int runShow(const QCommandLineParser& parser, CommandIo& io) {
    const QString path = parser.positionalArguments().first();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!load(path, *data, count, io)) return ToolFault;
    if (const auto page = betterCodePageOfFile(path, codepage::current()))
        io.err << inputName(path) << ": " << otherCodePageNote(*page, codepage::current()) << '\n';
    if (parser.isSet(jsonOption())) {
        io.out << QString::fromUtf8(visibleJson(showJson(*data, count, path)));
    } else {
        io.out << visibleText(showText(*data, count, path));
    }
    return ToolOk;
}

}  // namespace

const Command& showCommand() {
    static const Command command{
        QStringLiteral("show"),
        QStringLiteral("show FILE [--json]"),
        Tsttool::tr("Print a test in readable form."),
        Tsttool::tr("Prints every question with its type, its options lettered A to D and "
                       "the right letter, trailing blanks trimmed. With --json: an object with "
                       "\"file\", \"questionCount\" and \"questions\", each with \"number\", "
                       "\"type\", \"question\", \"options\" (all four) and \"answer\"."),
        {Tsttool::tr("0  shown"), Tsttool::tr("1  the file cannot be read as a test"),
         Tsttool::tr("2  unusable arguments")},
        [](QCommandLineParser& p) {
            p.addOption(jsonOption());
            p.addPositionalArgument(QStringLiteral("FILE"), Tsttool::tr("A test file."));
        },
        runShow,
        1,
        1};
    return command;
}
