// SPDX-License-Identifier: GPL-3.0-or-later
// print FILE -o TEST.pdf [--key KEY.pdf]: the hand-out and its answer keys.
#include "cli/Command.h"
#include "cli/PaperOptions.h"
#include "files/Files.h"
#include "paper/HandOut.h"
#include "paper/PaperRequest.h"

namespace {

const QCommandLineOption& keyOption() {
    static const QCommandLineOption option(
        QStringLiteral("key"),
        Tsttool::tr("Write the answer keys to FILE (a PDF of their own)."),
        QStringLiteral("FILE"));
    return option;
}

int runPrint(const QCommandLineParser& parser, CommandIo& io) {
    if (!parser.isSet(outputOption())) {
        return io.fail(ToolUsage, Tsttool::tr("print: give the PDF file to write with -o"));
    }
    const PaperRequestResult read = readPaperRequest(parser);
    if (!read) return io.fail(ToolUsage, QStringLiteral("print: ") + read.error);
    const PaperRequest& request = read.request;
    const QString target = parser.value(outputOption());
    const QString keyTarget = parser.value(keyOption());
    const QString path = parser.positionalArguments().first();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    QList<Fault> faults;
    if (!loadQuestions(path, *data, count, io, &faults)) return ToolFault;
    // What check reports is what a key printed from this test gets wrong.
    for (const Fault& fault : faults)
        io.warn(QStringLiteral("warning: ") + faultLine(inputName(path), fault));

    std::unique_ptr<QGuiApplication> app;
    if (!guiForPdf(app, QStringLiteral("print"), io)) return ToolFault;
    const PaperSet set = paperSet(*data, count, request, path);
    if (parser.isSet(keyOption()) &&
        !writeOutput(keyTarget, keyPdf(*data, set.versions, set.title, request.paper), io)) {
        return ToolFault;
    }
    return writeOutput(target, handOutPdf(*data, set.versions, set.title, request.paper), io)
               ? ToolOk
               : ToolFault;
}

}  // namespace

const Command& printCommand() {
    static const Command command{
        QStringLiteral("print"),
        QStringLiteral("print FILE -o TEST.pdf [--key KEY.pdf]"),
        Tsttool::tr("Print a hand-out and its keys."),
        Tsttool::tr(
            "Writes the hand-out as a PDF: a title (--title, else the file's name without its "
            "extension), a line for the name and the date, the numbered questions with their "
            "options lettered A to D (A and B for true/false; a blank option is left off), and "
            "\"Page N of M\" on every page. No answer is printed on it: --key writes the "
            "answer keys to a PDF of their own. With --versions N the hand-out holds N versions "
            "one after the other, each with its questions and the options of each "
            "multiple-choice question in another order (true/false keeps True, False; a blank "
            "option never comes before a filled one), each page naming its version, and the "
            "key file holds one key a version. The same seed makes the same versions; without "
            "--seed the seed is taken from the test, so the versions of one test, and its "
            "answer sheets, always agree. Warns of every fault that check reports in the "
            "test, such as a right answer that names a blank option. Needs no display."),
        {Tsttool::tr("0  written"),
         Tsttool::tr("1  the file cannot be read as a test or has no questions, or a PDF "
                        "cannot be written"),
         Tsttool::tr("2  unusable arguments")},
        [](QCommandLineParser& p) {
            p.addOption(outputOption());
            p.addOption(keyOption());
            addPaperOptions(p, true);
            p.addPositionalArgument(QStringLiteral("FILE"), Tsttool::tr("A test file."));
        },
        runPrint,
        1,
        1,
        -1,
        false,
        alwaysWritesPdf};
    return command;
}
