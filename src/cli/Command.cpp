// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Command.h"

#include <QCoreApplication>

#include "cli/ToolIo.h"
#include "files/Files.h"
#include "formats/Conversion.h"
#include "jobs/ImportJob.h"
#include "jobs/OutputGuard.h"
#include "testfile/TestFile.h"

// Holds what the commands share: common options, loading a test, reading input and writing output,
// an application for PDFs, and the refusal of outputs that clash with inputs. The helpers that
// return a bool print their own message through fail, so a caller only has to return a status.
// fail gives its status back unchanged, which lets a command report and end in a single return.
// Paths may also stand for a standard stream, so inspect and writeOutput branch on that first.
int CommandIo::fail(int status, const QString& message) {
    err << kTool << ": " << visibleLine(message) << '\n';
    return status;
}

const QCommandLineOption& outputOption() {
    static const QCommandLineOption option({QStringLiteral("o"), QStringLiteral("output")},
                                           Tsttool::tr("Write to FILE."),
                                           QStringLiteral("FILE"));
    return option;
}
// Finds the option by position: the distance from the start of fileFormats() is the index, so the
// third format gives 2. format must therefore be a reference to an element of that very list; a
// copy would give a meaningless index.
const QCommandLineOption& formatOption(const FileFormat& format) {
    static const QList<QCommandLineOption> options = [] {
        QList<QCommandLineOption> made;
        for (const FileFormat& f : fileFormats()) made << QCommandLineOption(f.flag, f.flagHelp);
        return made;
    }();
    return options.at(&format - fileFormats().constData());
}

// Succeeds only when exactly one fitting flag was given; none and several both end in the usage
// text. Formats without a reader, or without a writer when exporting, are passed over, so their
// flags neither count nor appear in the text.
const FileFormat* chosenFormat(const QCommandLineParser& parser, bool importing, QString* usage) {
    const FileFormat* chosen = nullptr;
    int given = 0;
    QStringList flags;
    for (const FileFormat& f : fileFormats()) {
        if (importing ? !f.reader : !f.writer) continue;
        flags << QStringLiteral("--") + f.flag;
        if (parser.isSet(formatOption(f))) {
            ++given;
            chosen = &f;
        }
    }
    // From here on the text is built: flags --a, --b and --c give "give one of --a, --b and --c".
    // last() needs at least one fitting format.
    if (given == 1) return chosen;
    *usage = Tsttool::tr("give one of %1 and %2")
                 .arg(flags.mid(0, flags.size() - 1).join(QStringLiteral(", ")), flags.last());
    return nullptr;
}

// A standard input that cannot be opened comes back as a fault inside the Inspection, so load
// needs no second way of handling errors.
Inspection inspect(const QString& path, TestProgram* data, qint16* count) {
    if (!isStandardStream(path)) return inspectTestFile(path, data, count);
    QString reason;
    QIODevice* input = standardInput(&reason);
    if (!input) {
        Inspection failed;
        failed.path = path;
        failed.faults << Fault{Fault::CannotOpen, 0, 0, -1,
                               Tsttool::tr("cannot read standard input: %1").arg(reason)};
        return failed;
    }
    return inspectTestDevice(*input, path, data, count);
}

// warnings may be null. It receives the faults that did not stop the loading, and is left
// untouched when one did.
bool load(const QString& path, TestProgram& data, qint16& count, CommandIo& io,
          QList<Fault>* warnings) {
    const Inspection inspection = inspect(path, &data, &count);
    if (const Fault* fault = inspection.stopping()) {
        io.fail(ToolFault, faultLine(inputName(path), *fault));
        return false;
    }
    if (warnings) *warnings = inspection.faults;
    return true;
}

// A test can load without a fault and still have no questions. Refusing it here lets callers rely
// on a count of at least 1.
bool loadQuestions(const QString& path, TestProgram& data, qint16& count, CommandIo& io,
                   QList<Fault>* warnings) {
    if (!load(path, data, count, io, warnings)) return false;
    if (count >= 1) return true;
    io.fail(ToolFault, path + Tsttool::tr(": the test has no questions"));
    return false;
}

// The bytes are moved over before success is tested, so what the caller had in them is replaced on
// failure too.
bool readInput(const QString& path, QByteArray* bytes, CommandIo& io) {
    BytesResult read = readInputBytes(path);
    *bytes = std::move(read.bytes);
    if (read) return true;
    io.fail(ToolFault, read.error);
    return false;
}

bool writeOutput(const QString& path, const QByteArray& bytes, CommandIo& io) {
    const FileResult written =
        isStandardStream(path) ? writeRaw(io.out, bytes) : writeFileAtomically(path, bytes);
    if (written) return true;
    // Set for standard output only, so that whoever holds io can tell a broken output stream from
    // a file that could not be written.
    if (isStandardStream(path)) io.outputFailed = true;
    io.fail(ToolFault, Tsttool::tr("%1: cannot write: %2").arg(outputName(path), written.error));
    return false;
}

// Three cases: with no application one is made and handed to the caller, who must keep it while
// the PDF is made; an existing QGuiApplication is used as it is; any other kind of application is
// refused, as a second one cannot be made beside it.
bool guiForPdf(std::unique_ptr<QGuiApplication>& app, const QString& command, CommandIo& io) {
    if (!QCoreApplication::instance()) {
        // Offscreen lets a PDF be made without a display, but a platform already chosen in the
        // environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps referring to argc and argv for as long as it lives, which is
        // longer than this call, so they are static.
        static int argc = 1;
        static char name[] = "tsttool";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
        translations::install();  // for the libraries' messages from here on
    } else if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        io.fail(ToolFault, command + Tsttool::tr(": the PDF writer needs a QGuiApplication"));
        return false;
    }
    return true;
}

// Must run before the command writes anything. A clash with an input is a ToolFault, two outputs
// on one file a ToolUsage, and ToolOk means go on.
int refuseOutputsOverInputs(const Command& command, const QCommandLineParser& parser,
                            CommandIo& io) {
    // The file of -o (and the companion beside a test), or standard output
    // redirected onto an input.
    const QStringList setOptions = parser.optionNames();
    // optionNames gives the spelling that was typed, so both are looked for; value("o") then
    // serves for either.
    const bool named =
        setOptions.contains(QStringLiteral("o")) || setOptions.contains(QStringLiteral("output"));
    StepFiles files;
    const QString output = named ? parser.value(QStringLiteral("o")) : QStringLiteral("-");
    files.outputs = {output};
    if (command.writesCompanion && !isStandardStream(output) && !isStreamPath(output))
        files.outputs << CompanionFilePath(output);
    const QStringList arguments = parser.positionalArguments();
    // A negative number makes every positional argument an input; 1 takes the first alone and 0
    // takes none.
    files.inputs = command.inputArguments < 0 ? arguments : arguments.mid(0, command.inputArguments);
    // The files that some commands read or write beside their main ones.
    for (const char* option : {"answers", "roster", "grading"}) {
        if (setOptions.contains(QLatin1String(option)))
            files.inputs << parser.value(QLatin1String(option));
    }
    for (const char* option : {"key", "report", "review", "student-sheets", "xlsx"}) {
        if (setOptions.contains(QLatin1String(option)))
            files.namedOutputs.append({QLatin1String(option), parser.value(QLatin1String(option))});
    }
    files.readsFolders = command.readsFolders;
    const OutputClash clash = findOutputClash(files);
    switch (clash.kind) {
    case OutputClash::None:
        return ToolOk;
    case OutputClash::OverInput:
        return io.fail(ToolFault, overInputLine(clash));
    case OutputClash::InInputFolder:
        // It would be read back as an input the next time, or replace one now.
        return io.fail(ToolFault, Tsttool::tr("%1: the output would be in the input folder %2, "
                                                 "where the %3 reads its pages; nothing was "
                                                 "written")
                                      .arg(outputName(clash.output), clash.input, command.name));
    case OutputClash::SameFile:
        if (clash.otherName.isEmpty()) {
            return io.fail(ToolUsage, Tsttool::tr("%1: --%2 names the file of -o (%3); give "
                                                     "each output a file of its own")
                                          .arg(command.name, clash.name, visibleLine(clash.output)));
        }
        return io.fail(ToolUsage, Tsttool::tr("%1: --%2 names the file of --%3 (%4); give each "
                                                 "output a file of its own")
                                      .arg(command.name, clash.name, clash.otherName,
                                           visibleLine(clash.output)));
    }
    return ToolOk;
}
