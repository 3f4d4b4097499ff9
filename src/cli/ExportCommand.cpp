// SPDX-License-Identifier: GPL-3.0-or-later
// export --FORMAT FILE [-o OUT]: a test for a learning platform.
#include "cli/Command.h"
#include "formats/Conversion.h"

namespace {

// The steps run in a fixed order: format, load, conversion, write, messages. Each failing step
// returns at once, so a wrong option or an unreadable test ends the command before writeOutput is
// reached.
int runExport(const QCommandLineParser& parser, CommandIo& io) {
    QString usage;
    // With importing false the choice is among the formats that can export, which is what lets
    // format->writer be dereferenced below without a check. On null, usage holds the text for the
    // message.
    const FileFormat* format = chosenFormat(parser, false, &usage);
    if (!format) return io.fail(ToolUsage, QStringLiteral("export: ") + usage);
    const QString path = parser.positionalArguments().first();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!load(path, *data, count, io)) return ToolFault;

    // A question that the format cannot carry with its texts and its grade is left
    // out, and named once the rest is written; the exit status tells.
    const ExportedTest exported = exportTest(*data, count, *format->writer);
    // Gives each line the tool and the test as prefix: for quiz.tst a line reads "tsttool:
    // quiz.tst: " and then the text. These lines go to err, so an export on standard output stays
    // free of them.
    auto tell = [&](const QStringList& lines) {
        for (const QString& line : lines) io.err << kTool << ": " << path << ": " << line << '\n';
    };
    tell(exported.warnings);
    // Here nothing is written, so the questions left out are told first, as the reasons, and the
    // error comes last.
    if (!exported.error.isEmpty()) {
        tell(exported.leftOut);
        return io.fail(ToolFault, path + QStringLiteral(": ") + exported.error);
    }
    // Without -o the target is "-", which writeOutput takes as standard output.
    const QString target =
        parser.isSet(outputOption()) ? parser.value(outputOption()) : QStringLiteral("-");
    // The questions left out are told after a successful write; a failed one returns before them,
    // with ToolFault.
    if (!writeOutput(target, exported.bytes, io)) return ToolFault;
    tell(exported.leftOut);
    // Warnings alone do not change the exit status: it is ToolSkipped when a question is missing
    // from the output, else ToolOk.
    return exported.everyQuestion ? ToolOk : ToolSkipped;
}

}  // namespace

// The table is made on the first call and lives until the program ends, so the reference may be
// kept. Exactly one argument is declared, and runExport relies on that when it takes the first
// without a check. The members after maxArgs keep their defaults: the argument counts as an input
// file, and no PDF is written.
const Command& exportCommand() {
    static const Command command{
        QStringLiteral("export"),
        QStringLiteral("export --FORMAT FILE [-o OUT]"),
        Tsttool::tr("Write a test as GIFT, XML, Aiken."),
        Tsttool::tr(
            "Writes the test in UTF-8 to standard output or to OUT. Every question gives the "
            "credit it gives in the test: its right option full credit, every other none. A "
            "true/false question whose options read True and False becomes true/false, one "
            "with other texts a two-option multiple choice. Texts are plain text as in the "
            "test; line breaks become the format's own. Moodle XML keeps the letters A to D "
            "and the order of the options (numbered ABCD, never shuffled); GIFT has no place "
            "for them, so the platform numbers and orders the options as its own settings "
            "say; Aiken keeps them. A question that the format cannot carry as it stands is "
            "left out, named with the reason on standard error: a blank option (a platform "
            "drops it: the letters after it would shift, or no option would be right), in "
            "GIFT a text holding one of the readers' stand-ins such as \"&&058;\", in Moodle "
            "XML a control character other than tab. Aiken holds multiple choice only: "
            "true/false becomes options True and False, line breaks become blanks, and it "
            "also leaves out a text of one character or a text beginning like \"A)\" or "
            "\"ANSWER:\"."),
        {Tsttool::tr("0  every question exported"),
         Tsttool::tr("3  exported, but questions were left out"),
         Tsttool::tr("1  nothing was exported: the file cannot be read, an answer letter "
                        "names no option, no question can be exported, or OUT cannot be "
                        "written"),
         Tsttool::tr("2  unusable arguments")},
        [](QCommandLineParser& p) {
            // A format without a writer gets no option here, so the choice in runExport and the
            // options offered both follow the table of formats.
            for (const FileFormat& f : fileFormats()) {
                if (f.writer) p.addOption(formatOption(f));
            }
            p.addOption(outputOption());
            p.addPositionalArgument(QStringLiteral("FILE"), Tsttool::tr("A test file."));
        },
        runExport,
        1,
        1};
    return command;
}
