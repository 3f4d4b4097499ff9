// SPDX-License-Identifier: GPL-3.0-or-later
// sheets FILE -o SHEETS.pdf [--roster CSV]: answer sheets that scan reads.
#include "classdata/Roster.h"
#include "cli/Command.h"
#include "cli/PaperOptions.h"
#include "paper/AnswerSheet.h"
#include "paper/PaperRequest.h"

namespace {

const QCommandLineOption& rosterOption() {
    static const QCommandLineOption option(
        QStringLiteral("roster"),
        Tsttool::tr("A CSV of the students, name then student ID: one sheet each."),
        QStringLiteral("FILE"));
    return option;
}

int runSheets(const QCommandLineParser& parser, CommandIo& io) {
    if (!parser.isSet(outputOption())) {
        return io.fail(ToolUsage, Tsttool::tr("sheets: give the PDF file to write with -o"));
    }
    const PaperRequestResult read = readPaperRequest(parser);
    if (!read) return io.fail(ToolUsage, QStringLiteral("sheets: ") + read.error);
    const PaperRequest& request = read.request;
    const QString path = parser.positionalArguments().first();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadQuestions(path, *data, count, io)) return ToolFault;

    QList<Student> students;
    if (parser.isSet(rosterOption())) {
        const RosterResult roster = readRosterFile(parser.value(rosterOption()));
        if (!roster) return io.fail(ToolFault, roster.error);
        students = roster.students;
    }

    std::unique_ptr<QGuiApplication> app;
    if (!guiForPdf(app, QStringLiteral("sheets"), io)) return ToolFault;
    const PaperSet set = paperSet(*data, count, request, path);
    const QByteArray pdf =
        answerSheetsPdf(*data, set.versions, set.title, set.fingerprint, students, request.paper);
    return writeOutput(parser.value(outputOption()), pdf, io) ? ToolOk : ToolFault;
}

}  // namespace

const Command& sheetsCommand() {
    static const Command command{
        QStringLiteral("sheets"),
        QStringLiteral("sheets FILE -o SHEETS.pdf [--roster CSV]"),
        Tsttool::tr("Print answer sheets to scan."),
        Tsttool::tr(
            "Writes answer sheets as a PDF, one page a sheet: bubbles A to D (A and B for "
            "true/false) for every question in the order of its version, four corner marks, "
            "and a code carrying the test's fingerprint, the version and the page, so a "
            "scanned sheet needs no other file. With --roster (UTF-8 CSV: name, student ID; an "
            "optional heading row begins with \"name\"): one sheet a student, the name and ID "
            "printed and in the code, the versions handed out in turn. Without: one blank sheet "
            "a version, with a name line and bubbles for an ID of up to 10 digits, to copy. "
            "Give the same --versions and --seed as to print. Needs no display."),
        {Tsttool::tr("0  written"),
         Tsttool::tr("1  the test or the roster cannot be read (the message names the "
                        "line), or the PDF cannot be written"),
         Tsttool::tr("2  unusable arguments")},
        [](QCommandLineParser& p) {
            p.addOption(outputOption());
            p.addOption(rosterOption());
            addPaperOptions(p, true);
            p.addPositionalArgument(QStringLiteral("FILE"), Tsttool::tr("A test file."));
        },
        runSheets,
        1,
        1,
        -1,
        false,
        alwaysWritesPdf};
    return command;
}
