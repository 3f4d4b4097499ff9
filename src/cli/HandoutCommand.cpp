// SPDX-License-Identifier: GPL-3.0-or-later
// handout TEST SHARE [--roster CSV] [--show-roster] [--title TEXT]: a hand-out
// folder from which a class takes the test on screen.
#include "classdata/Roster.h"
#include "cli/Command.h"
#include "cli/ToolIo.h"
#include "handout/HandoutFolder.h"

namespace {

const QCommandLineOption& rosterOption() {
    static const QCommandLineOption option(
        QStringLiteral("roster"),
        Tsttool::tr("The class (name,student ID); with --show-roster students pick from it."),
        QStringLiteral("CSV"));
    return option;
}

const QCommandLineOption& showRosterOption() {
    static const QCommandLineOption option(
        QStringLiteral("show-roster"),
        Tsttool::tr("Put the roster's names and IDs (nothing else) on the share."));
    return option;
}

const QCommandLineOption& titleOption() {
    static const QCommandLineOption option(
        QStringLiteral("title"),
        Tsttool::tr("The class's name shown to students (the test's name when not given)."),
        QStringLiteral("TEXT"));
    return option;
}

int runHandout(const QCommandLineParser& parser, CommandIo& io) {
    const QStringList arguments = parser.positionalArguments();
    const QString testPath = arguments.at(0);
    const QString share = arguments.at(1);
    if (isStandardStream(testPath) || isStandardStream(share)) {
        return io.fail(ToolUsage,
                       Tsttool::tr("handout: the test and the share are files, not \"-\""));
    }
    if (parser.isSet(showRosterOption()) && !parser.isSet(rosterOption())) {
        return io.fail(ToolUsage, Tsttool::tr("handout: --show-roster needs --roster"));
    }
    // The test must read as one before a class is sent to take it.
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadQuestions(testPath, *data, count, io)) return ToolFault;
    HandoutRequest request;
    request.testPath = testPath;
    request.title = parser.value(titleOption());
    if (parser.isSet(rosterOption())) {
        const RosterResult roster = readRosterFile(parser.value(rosterOption()));
        if (!roster) return io.fail(ToolFault, roster.error);
        for (const Student& student : roster.students)
            request.roster.append({student.id, student.name});
        request.showRoster = parser.isSet(showRosterOption());
    }
    const HandoutWriteResult written = writeHandoutFolder(share, request);
    if (!written.folder) return io.fail(ToolFault, written.error);
    const HandoutFolder& folder = *written.folder;
    io.out << folder.path << ": hand-out of " << folder.info.testFile << " for \""
           << folder.info.title << "\" (fingerprint " << folder.info.fingerprint
           << "): " << plural(count, "question", "questions") << ", drop folder "
           << folder.info.dropFolder;
    if (folder.info.showRoster) {
        io.out << ", " << plural(int(request.roster.size()), "name", "names") << " to pick from";
    }
    io.out << '\n';
    if (parser.isSet(rosterOption()) && !folder.info.showRoster) {
        io.out << "The roster stays off the share: students type their ID and name "
                  "(--show-roster lets them pick).\n";
    }
    io.out << "The test file holds its answer key, as the test format does: a student who opens "
              "it in a text editor can read it.\n"
              "Make "
           << folder.dropPath()
           << " write-only for students (see the README), then open the test from the share on "
              "each computer.\n";
    return ToolOk;
}

}  // namespace

const Command& handoutCommand() {
    static const Command command{
        QStringLiteral("handout"),
        QStringLiteral("handout FILE SHARE [--roster CSV]"),
        Tsttool::tr("Hand a test out on a share."),
        Tsttool::tr(
            "Writes into the folder SHARE (made when missing; a folder on a share the school "
            "has) what a class needs to take the test FILE on screen: the test, a class file "
            "(handout.json: the title, the test's fingerprint, whether the roster is shown, the "
            "drop folder's name) and an empty drop folder, handed-in. With --roster and "
            "--show-roster the roster's names and IDs, and nothing else, go into roster.csv for "
            "students to pick from; otherwise students type their ID and name. brevoxtest "
            "opened on SHARE's test asks who the student is before Begin, and on Finished hands "
            "the attempt in as a file of its own in the drop folder; \"collect\" reads them. A "
            "SHARE that holds a hand-out (or any of its files) already is refused: nothing "
            "handed in is ever replaced. The test file holds its answer key, as the test format "
            "does: a student who opens it in a text editor can read it."),
        {Tsttool::tr("0  written"),
         Tsttool::tr("1  the test or the roster cannot be read, SHARE holds a hand-out "
                        "already, or cannot be written"),
         Tsttool::tr("2  unusable arguments")},
        [](QCommandLineParser& p) {
            p.addOption(rosterOption());
            p.addOption(showRosterOption());
            p.addOption(titleOption());
            p.addPositionalArgument(QStringLiteral("FILE"), Tsttool::tr("The test file."));
            p.addPositionalArgument(QStringLiteral("SHARE"),
                                    Tsttool::tr("The folder to write the hand-out into."));
        },
        runHandout,
        2,
        2,
        1};
    return command;
}
