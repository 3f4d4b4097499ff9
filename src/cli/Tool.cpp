// SPDX-License-Identifier: GPL-3.0-or-later
// tsttool's start: the list of commands, their help, and the dispatch of a
// command line to one of them. Each command lives in a file of its own on the
// base in Command.h.
#include "cli/Tool.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "cli/Command.h"
#include "cli/ToolIo.h"
#include "model/CodePage.h"

#ifndef TSTTOOL_VERSION
#define TSTTOOL_VERSION "0"
#endif

namespace {

const QList<const Command*>& commands() {
    static const QList<const Command*> list = {
        &checkCommand(),  &showCommand(),  &gradeCommand(),  &exportCommand(),
        &importCommand(), &printCommand(), &sheetsCommand(), &scanCommand(),
        &handoutCommand(), &collectCommand(), &classCommand(),
    };
    return list;
}

const Command* findCommand(const QString& name) {
    for (const Command* command : commands()) {
        if (command->name == name) return command;
    }
    return nullptr;
}

const QCommandLineOption& helpOption() {
    static const QCommandLineOption option({QStringLiteral("h"), QStringLiteral("help")},
                                           Tsttool::tr("Show this help."));
    return option;
}

// Breaks text into lines of at most width characters, at blanks, each line
// beginning with indent.
QString wrapped(const QString& text, int width, const QString& indent = QString()) {
    QString out;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && indent.size() + line.size() + 1 + word.size() > width) {
            out += indent + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) out += indent + line + QLatin1Char('\n');
    return out;
}

constexpr int kHelpWidth = 79;

const QCommandLineOption& codePageOption() {
    static const QCommandLineOption option(
        QStringLiteral("code-page"),
        Tsttool::tr("Read and write test files in this code page (874, 1250 to "
                                    "1258; also cp1250, windows-1250) instead of the locale's."),
        QStringLiteral("NAME"));
    return option;
}

// Takes --code-page NAME (or --code-page=NAME) out of the arguments, wherever it
// stands before "--", and sets the code page of every test read or written:
// the one named, else the locale's. False, with the message in *error, when the
// name is unknown or missing.
bool takeCodePage(QStringList& arguments, QString* error) {
    int page = codepage::fromEnvironment();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--")) break;
        QString name;
        if (argument == QLatin1String("--code-page")) {
            if (i + 1 >= arguments.size()) {
                *error = Tsttool::tr("--code-page needs a name (known: %1)")
                             .arg(codepage::knownList());
                return false;
            }
            name = arguments.at(i + 1);
            arguments.remove(i, 2);
        } else if (argument.startsWith(QLatin1String("--code-page="))) {
            name = argument.mid(12);
            arguments.remove(i);
        } else {
            continue;
        }
        const auto parsed = codepage::parse(name);
        if (!parsed) {
            *error = Tsttool::tr("unknown code page \"%1\" (known: %2)")
                         .arg(name, codepage::knownList());
            return false;
        }
        page = *parsed;
        --i;
    }
    codepage::setCurrent(page);
    return true;
}

void setUp(QCommandLineParser& parser, const Command& command) {
    parser.setApplicationDescription(command.summary + QLatin1Char('\n') + QLatin1Char('\n') +
                                     wrapped(command.details, kHelpWidth).chopped(1));
    parser.addOption(helpOption());
    parser.addOption(codePageOption());
    command.setup(parser);
}

QString commandHelp(const Command& command) {
    QCommandLineParser parser;
    setUp(parser, command);
    // The parser's first line names the running binary; ours names the command.
    QString text = parser.helpText();
    text = text.mid(text.indexOf(QLatin1Char('\n')) + 1);
    text = Tsttool::tr("Usage: %1 %2\n").arg(kTool, command.synopsis) + text +
           Tsttool::tr("\nExit status:\n");
    for (const QString& status : command.exitStatus) {
        // Continuation lines line up under the meaning, after "  N  ".
        const QString meaning = wrapped(status.mid(3), kHelpWidth, QString(5, QLatin1Char(' ')));
        text += QStringLiteral("  ") + status.left(3) + meaning.mid(5);
    }
    return text;
}

int runCommand(const Command& command, const QStringList& arguments, CommandIo& io) {
    QCommandLineParser parser;
    setUp(parser, command);
    if (!parser.parse(QStringList{kTool + QLatin1Char(' ') + command.name} + arguments)) {
        return io.fail(ToolUsage, Tsttool::tr("%1: %2 (see %3 %1 --help)")
                                      .arg(command.name, parser.errorText(), kTool));
    }
    if (parser.isSet(helpOption())) {
        io.out << commandHelp(command);
        return ToolOk;
    }
    const qsizetype given = parser.positionalArguments().size();
    if (given < command.minArgs || (command.maxArgs >= 0 && given > command.maxArgs)) {
        return io.fail(ToolUsage, Tsttool::tr("%1: usage: %2 %3 (see %2 %1 --help)")
                                      .arg(command.name, kTool, command.synopsis));
    }
    // No output may replace an input, before anything is read or written: the
    // file of -o (and the companion beside a test that import writes), or
    // No output may replace an input, before anything is read or written.
    if (const int refused = refuseOutputsOverInputs(command, parser, io); refused != ToolOk)
        return refused;
    return command.run(parser, io);
}

}  // namespace

QString toolHelp() {
    QString text = Tsttool::tr(
        "Usage: tsttool COMMAND [OPTIONS] ARGUMENTS\n"
        "Checks, shows, grades, converts and prints the test files (.tst) of Brevox Test.\n"
        "\n"
        "Commands:\n");
    for (const Command* command : commands()) {
        text +=
            QStringLiteral("  %1  %2\n").arg(command->synopsis.leftJustified(42), command->summary);
    }
    text += QStringLiteral("  %1  %2\n")
                .arg(Tsttool::tr("help [COMMAND]").leftJustified(42),
                     Tsttool::tr("Show this help, or a command's."));
    text += Tsttool::tr(
        "\n"
        "Options:\n"
        "  -h, --help     Show this help; after a command, that command's help.\n"
        "  --version      Show the version.\n"
        "  --code-page NAME\n"
        "                 Read and write test files in this code page (874, 1250 to\n"
        "                 1258; also cp1250, windows-1250) instead of the locale's;\n"
        "                 before or after the command.\n"
        "\n"
        "Exit status:\n"
        "  0  success\n"
        "  1  a fault in a test file, or a file that cannot be read or written\n"
        "  2  unusable arguments\n"
        "  3  import or export: the file was written, but questions were left out;\n"
        "     grade --answers: the gradebook was written, but rows were left out;\n"
        "     scan: the answers were written, but pages were not graded or need review\n"
        "\n"
        "Messages go to standard error, one line each, naming the file and the place;\n"
        "control characters from a file or a file name are shown as escapes (\\x1b).\n"
        "A FILE of \"-\" is standard input, an output of \"-\" standard output.\n"
        "Output files are replaced whole or not at all; an output that is one of the\n"
        "command's inputs is refused, and a device or pipe is written to, not replaced.\n"
        "Run \"tsttool COMMAND --help\" for the details of a command.\n");
    return text;
}

bool toolMakesItsOwnApplication(const QStringList& givenArguments) {
    QStringList arguments = givenArguments;
    if (QString error; !takeCodePage(arguments, &error) || arguments.isEmpty()) return false;
    const Command* command = findCommand(arguments.first());
    return command && command->writesPdf && command->writesPdf(arguments.mid(1));
}

int runTool(const QStringList& givenArguments, QTextStream& out, QTextStream& terminalErr) {
    // Every message passes through here, so that no control character from a
    // file or its name reaches the terminal.
    VisibleTextDevice visibleErr(terminalErr);
    QTextStream err(&visibleErr);
    CommandIo io{out, err};
    auto finish = [&](int status) {
        // Standard output is written as a command goes; a full disk or a closed
        // pipe shows at the latest when it is flushed.
        if (const FileResult flushed = flushedWithoutError(out); !flushed) {
            if (!io.outputFailed) {
                io.fail(ToolFault,
                        Tsttool::tr("standard output: cannot write: %1").arg(flushed.error));
            }
            if (status == ToolOk || status == ToolSkipped) status = ToolFault;
        }
        err.flush();
        terminalErr.flush();
        return status;
    };
    // Every command that reads or writes a test obeys it, so it is read once here.
    QStringList arguments = givenArguments;
    if (QString error; !takeCodePage(arguments, &error)) {
        return finish(io.fail(ToolUsage, error + Tsttool::tr(" (see tsttool --help)")));
    }
    if (arguments.isEmpty()) {
        return finish(io.fail(ToolUsage, Tsttool::tr("no command given (see tsttool --help)")));
    }
    const QString first = arguments.first();
    if (first == QLatin1String("-h") || first == QLatin1String("--help")) {
        out << toolHelp();
        return finish(ToolOk);
    }
    if (first == QLatin1String("--version")) {
        out << kTool << ' ' << TSTTOOL_VERSION << '\n';
        return finish(ToolOk);
    }
    if (first == QLatin1String("help")) {
        if (arguments.size() == 1) {
            out << toolHelp();
            return finish(ToolOk);
        }
        const Command* command = arguments.size() == 2 ? findCommand(arguments.at(1)) : nullptr;
        if (!command) {
            return finish(
                io.fail(ToolUsage, Tsttool::tr("help: no command \"%1\" (see tsttool --help)")
                                       .arg(arguments.mid(1).join(QLatin1Char(' ')))));
        }
        out << commandHelp(*command);
        return finish(ToolOk);
    }
    const Command* command = findCommand(first);
    if (!command) {
        return finish(io.fail(
            ToolUsage, Tsttool::tr("unknown command \"%1\" (see tsttool --help)").arg(first)));
    }
    return finish(runCommand(*command, arguments.mid(1), io));
}
