// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Command.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "cli/ToolIo.h"
#include "files/Files.h"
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
const QCommandLineOption& giftOption() {
    static const QCommandLineOption option(QStringLiteral("gift"), QStringLiteral("GIFT format."));
    return option;
}
const QCommandLineOption& moodleOption() {
    static const QCommandLineOption option(QStringLiteral("moodle-xml"),
                                           QStringLiteral("Moodle XML format."));
    return option;
}
const QCommandLineOption& csvOption() {
    static const QCommandLineOption option(
        QStringLiteral("csv"),
        QStringLiteral("CSV: question, options A to D, answer letter, type (M or T)."));
    return option;
}
const QCommandLineOption& aikenOption() {
    static const QCommandLineOption option(
        QStringLiteral("aiken"),
        QStringLiteral("Aiken: a question line, options \"A)\" or \"A.\", \"ANSWER: X\"."));
    return option;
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
    if (isStandardStream(path)) {
        QString reason;
        QIODevice* input = standardInput(&reason);
        if (!input) {
            io.fail(ToolFault, QStringLiteral("cannot read standard input: %1").arg(reason));
            return false;
        }
        *bytes = input->readAll();
        return true;
    }
    QString error;
    if (readWholeFile(path, bytes, &error)) return true;
    io.fail(ToolFault, error);
    return false;
}

bool writeOutput(const QString& path, const QByteArray& bytes, CommandIo& io) {
    QString reason;
    if (isStandardStream(path)) {
        if (writeRaw(io.out, bytes, &reason)) return true;
        io.outputFailed = true;
    } else if (FileResult written = writeFileAtomically(path, bytes); written) {
        return true;
    } else {
        reason = written.error;
    }
    io.fail(ToolFault, QStringLiteral("%1: cannot write: %2").arg(outputName(path), reason));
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
