// SPDX-License-Identifier: GPL-3.0-or-later
// check FILE...: the faults of test files, as the program reads them.
#include "cli/Command.h"
#include "cli/ToolIo.h"
#include "files/Files.h"
#include "formats/CodePageDetection.h"
#include "model/CodePage.h"

namespace {

// Prints for each file argument, in the order given, a summary line with its questions and faults
// and then a line for each fault. Both come from a single inspect() result; a file that cannot be
// opened gets no summary, only its error, and the loop goes on. checkCommand ties this function to
// the command's name, help texts and argument setup.
int runCheck(const QCommandLineParser& parser, CommandIo& io) {
    bool anyFault = false;
    for (const QString& path : parser.positionalArguments()) {
        const Inspection inspection = inspect(path);
        anyFault = anyFault || !inspection.faults.isEmpty();
        // CannotOpen is looked for in the first fault only, and the empty test before it keeps
        // first() off an empty list.
        const bool opened =
            inspection.faults.isEmpty() || inspection.faults.first().kind != Fault::CannotOpen;
        if (opened) {
            io.out << visibleLine(inputName(path)) << ": "
                   << plural(inspection.questions, "question", "questions") << ", "
                   << (inspection.faults.isEmpty()
                           ? Tsttool::tr("no faults")
                           : plural(inspection.faults.size(), "fault", "faults"))
                   << '\n';
            // A hint only: it does not touch anyFault, so a file that would read better in another
            // code page can still end with ToolOk.
            if (const auto page = betterCodePageOfFile(path, codepage::current())) {
                io.out << visibleLine(inputName(path) + QStringLiteral(": ") +
                                      otherCodePageNote(*page, codepage::current()))
                       << '\n';
            }
        }
        // A file that could not be read is the tool's trouble, not a finding.
        for (const Fault& fault : inspection.faults) {
            const QString line = faultLine(inputName(path), fault);
            // Goes through io.fail, which keeps it apart from the findings written to io.out.
            if (fault.kind == Fault::CannotOpen)
                io.fail(ToolFault, line);
            else
                io.out << visibleLine(line) << '\n';
        }
    }
    // A file that could not be opened counts here too, as CannotOpen is one of its faults.
    return anyFault ? ToolFault : ToolOk;
}

}  // namespace

const Command& checkCommand() {
    // Built at the first call and kept until the program ends, so the reference returned stays
    // valid. The translated texts are fixed at that moment.
    static const Command command{
        QStringLiteral("check"),
        QStringLiteral("check FILE..."),
        Tsttool::tr("Report the faults of test files."),
        Tsttool::tr(
            "Reads each test file as the program does and prints the number of questions and "
            "every fault with its place (byte offset, question, item): a question cut short, "
            "more than 100 questions, blanks or empty lines after the last question, an item "
            "longer than its field, bytes after an item's closing quote, an answer letter "
            "other than A to D (A or B for true/false), a type other than M or T, a "
            "true/false question with text in option C or D, a blank question text, a right "
            "answer that names a blank option, a blank option before one with text. A file "
            "that cannot be opened is reported on standard error and counts as a file with a "
            "fault; the other files are still checked. FILE \"-\" is standard input."),
        {Tsttool::tr("0  no faults"), Tsttool::tr("1  a fault in any of the files"),
         Tsttool::tr("2  unusable arguments")},
        [](QCommandLineParser& p) {
            p.addPositionalArgument(QStringLiteral("FILE"), Tsttool::tr("Test files."),
                                    QStringLiteral("FILE..."));
        },
        runCheck,
        1,
        -1};
    return command;
}
