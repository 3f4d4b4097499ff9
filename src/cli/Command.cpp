// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Command.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "cli/ToolIo.h"
#include "files/Files.h"
#include "formats/Conversion.h"
#include "testfile/TestFile.h"

int CommandIo::fail(int status, const QString& message) {
    err << kTool << ": " << visibleLine(message) << '\n';
    return status;
}

QString plural(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

const QCommandLineOption& outputOption() {
    static const QCommandLineOption option({QStringLiteral("o"), QStringLiteral("output")},
                                           QStringLiteral("Write to FILE."),
                                           QStringLiteral("FILE"));
    return option;
}
const QCommandLineOption& formatOption(const FileFormat& format) {
    static const QList<QCommandLineOption> options = [] {
        QList<QCommandLineOption> made;
        for (const FileFormat& f : fileFormats()) made << QCommandLineOption(f.flag, f.flagHelp);
        return made;
    }();
    return options.at(&format - fileFormats().constData());
}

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
    if (given == 1) return chosen;
    *usage = QStringLiteral("give one of %1 and %2")
                 .arg(flags.mid(0, flags.size() - 1).join(QStringLiteral(", ")), flags.last());
    return nullptr;
}

Inspection inspect(const QString& path, TestProgram* data, qint16* count) {
    if (!isStandardStream(path)) return inspectTestFile(path, data, count);
    QString reason;
    QIODevice* input = standardInput(&reason);
    if (!input) {
        Inspection failed;
        failed.path = path;
        failed.faults << Fault{Fault::CannotOpen, 0, 0, -1,
                               QStringLiteral("cannot read standard input: %1").arg(reason)};
        return failed;
    }
    return inspectTestDevice(*input, path, data, count);
}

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

bool loadQuestions(const QString& path, TestProgram& data, qint16& count, CommandIo& io,
                   QList<Fault>* warnings) {
    if (!load(path, data, count, io, warnings)) return false;
    if (count >= 1) return true;
    io.fail(ToolFault, path + QStringLiteral(": the test has no questions"));
    return false;
}

bool readInput(const QString& path, QByteArray* bytes, CommandIo& io) {
    QFile file;
    if (isStandardStream(path)) {
        if (!file.open(stdin, QIODevice::ReadOnly)) {
            io.fail(ToolFault, QStringLiteral("cannot read standard input: %1").arg(file.errorString()));
            return false;
        }
    } else if (QFileInfo(path).isDir()) {
        io.fail(ToolFault, QStringLiteral("%1: cannot open: It is a folder.").arg(path));
        return false;
    } else if (file.setFileName(path); !file.open(QIODevice::ReadOnly)) {
        io.fail(ToolFault, QStringLiteral("%1: cannot open: %2").arg(path, file.errorString()));
        return false;
    }
    BytesResult read = readImportBytes(file);
    *bytes = std::move(read.bytes);
    if (read) return true;
    io.fail(ToolFault,
            QStringLiteral("%1: %2; nothing was written").arg(inputName(path), read.error));
    return false;
}

bool writeOutput(const QString& path, const QByteArray& bytes, CommandIo& io) {
    const FileResult written =
        isStandardStream(path) ? writeRaw(io.out, bytes) : writeFileAtomically(path, bytes);
    if (written) return true;
    if (isStandardStream(path)) io.outputFailed = true;
    io.fail(ToolFault, QStringLiteral("%1: cannot write: %2").arg(outputName(path), written.error));
    return false;
}

bool guiForPdf(std::unique_ptr<QGuiApplication>& app, const QString& command, CommandIo& io) {
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tsttool";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        io.fail(ToolFault, command + QStringLiteral(": the PDF writer needs a QGuiApplication"));
        return false;
    }
    return true;
}

int refuseOutputsOverInputs(const Command& command, const QCommandLineParser& parser,
                            CommandIo& io) {
    // The file of -o (and the companion beside a test), or standard output
    // redirected onto an input.
    const QStringList setOptions = parser.optionNames();
    const bool named =
        setOptions.contains(QStringLiteral("o")) || setOptions.contains(QStringLiteral("output"));
    const QString output = named ? parser.value(QStringLiteral("o")) : QStringLiteral("-");
    QStringList outputs{output};
    if (command.writesCompanion && !isStandardStream(output) && !isStreamPath(output))
        outputs << CompanionFilePath(output);
    const QStringList arguments = parser.positionalArguments();
    QStringList inputs =
        command.inputArguments < 0 ? arguments : arguments.mid(0, command.inputArguments);
    // The files that some commands read or write beside their main ones.
    for (const char* option : {"answers", "roster", "grading"}) {
        if (setOptions.contains(QLatin1String(option)))
            inputs << parser.value(QLatin1String(option));
    }
    // The outputs beside -o, with the option that names each.
    QList<std::pair<QString, QString>> secondOutputs;
    for (const char* option : {"key", "report", "review", "student-sheets", "xlsx"}) {
        if (setOptions.contains(QLatin1String(option)))
            secondOutputs.append({QLatin1String(option), parser.value(QLatin1String(option))});
    }
    for (const auto& second : secondOutputs) outputs << second.second;
    for (const QString& target : outputs) {
        if (const QString refusal = overwriteRefusal(target, inputs); !refusal.isEmpty())
            return io.fail(ToolFault, refusal);
        // An output in a folder that is read file by file would be read back as an
        // input the next time, or replace one now.
        if (!command.readsFolders) continue;
        if (const QString folder = inputFolderHolding(target, inputs); !folder.isEmpty()) {
            return io.fail(ToolFault, QStringLiteral("%1: the output would be in the input "
                                                     "folder %2, where the %3 reads its pages; "
                                                     "nothing was written")
                                          .arg(outputName(target), folder, command.name));
        }
    }
    // An output beside -o in the file of -o, or in that of another output,
    // would replace it.
    auto sameFile = [](const QString& a, const QString& b) {
        if (isStandardStream(a) || isStandardStream(b)) return false;
        return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath() ||
               !inputThatIsOutput(a, {b}).isEmpty();
    };
    for (qsizetype i = 0; i < secondOutputs.size(); ++i) {
        const auto& [option, path] = secondOutputs.at(i);
        if (sameFile(path, output)) {
            return io.fail(ToolUsage, QStringLiteral("%1: --%2 names the file of -o (%3); give "
                                                     "each output a file of its own")
                                          .arg(command.name, option, visibleLine(path)));
        }
        for (qsizetype j = 0; j < i; ++j) {
            if (sameFile(path, secondOutputs.at(j).second)) {
                return io.fail(ToolUsage, QStringLiteral("%1: --%2 names the file of --%3 (%4); "
                                                         "give each output a file of its own")
                                              .arg(command.name, option, secondOutputs.at(j).first,
                                                   visibleLine(path)));
            }
        }
    }
    return ToolOk;
}
