// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>

#include "cli/Tool.h"
#include "formats/FileFormats.h"
#include "i18n/Translations.h"
#include "jobs/Job.h"
#include "testfile/TestInspection.h"

// The shared base of tsttool's commands: what a command is to the tool (its
// help, its options, its run), the messages and the exit status, and the
// reading of inputs and writing of outputs that every command does alike.

inline const QString kTool = QStringLiteral("tsttool");

// tsttool's own texts in the user's language, also before (or without) an
// application: a command's table is made on first use, and the commands that
// write a PDF make their application late.
struct Tsttool {
    static QString tr(const char* text, const char* disambiguation = nullptr, int n = -1) {
        return translations::translate("Tsttool", text, disambiguation, n);
    }
};

// A command's terminal: results to out, messages to err.
struct CommandIo {
    QTextStream& out;
    QTextStream& err;
    bool outputFailed = false;  // a write to standard output failed and was told

    // One line on standard error; a line break from a file name is shown as \n.
    int fail(int status, const QString& message);
    void warn(const QString& message) { fail(ToolOk, message); }
};

struct Command {
    QString name;
    QString synopsis;        // after "tsttool "
    QString summary;         // one line for the command list
    QString details;         // the rest of its help
    QStringList exitStatus;  // "N  meaning"
    void (*setup)(QCommandLineParser&);
    int (*run)(const QCommandLineParser&, CommandIo&);
    int minArgs;
    int maxArgs;  // -1: no limit
    // How many of the arguments, from the first, are files that the command
    // reads; -1: all of them.
    int inputArguments = -1;
    // Whether the command writes the companion file beside the test of -o.
    bool writesCompanion = false;
    // Whether this command line (the arguments after the command's name)
    // writes a PDF, so the tool needs a QGuiApplication; null: never.
    bool (*writesPdf)(const QStringList& arguments) = nullptr;
    // Whether a folder among the inputs is read file by file, so that no output
    // may lie inside one.
    bool readsFolders = false;
};

// The commands, in the order of the help.
const Command& checkCommand();
const Command& showCommand();
const Command& gradeCommand();
const Command& exportCommand();
const Command& importCommand();
const Command& printCommand();
const Command& sheetsCommand();
const Command& scanCommand();
const Command& handoutCommand();
const Command& collectCommand();
const Command& classCommand();

// For writesPdf: every command line writes one.
inline bool alwaysWritesPdf(const QStringList&) { return true; }

// Options that more than one command takes.
const QCommandLineOption& outputOption();

// The option of a format, as the table of formats names and explains it.
const QCommandLineOption& formatOption(const FileFormat& format);

// The one format option given of those that can import (or export), or null
// with "give one of --gift, ... and --csv" as usage.
const FileFormat* chosenFormat(const QCommandLineParser& parser, bool importing, QString* usage);

// Inspects a test file, or standard input for "-".
Inspection inspect(const QString& path, TestProgram* data = nullptr, qint16* count = nullptr);

// Loads the one test file that a command works on, or says why it cannot. The
// faults that do not stop the program go to warnings when given.
bool load(const QString& path, TestProgram& data, qint16& count, CommandIo& io,
          QList<Fault>* warnings = nullptr);

// load for the commands that need a question to work on: grade, print, sheets
// and scan.
bool loadQuestions(const QString& path, TestProgram& data, qint16& count, CommandIo& io,
                   QList<Fault>* warnings = nullptr);

// The bytes of an import file, or of standard input for "-", read at most to
// the size that any bank of questions stays under.
bool readInput(const QString& path, QByteArray* bytes, CommandIo& io);

// Writes a command's result to the file named by -o, or to standard output for "-".
bool writeOutput(const QString& path, const QByteArray& bytes, CommandIo& io);

// The PDF writer needs Qt Gui for its fonts, but never a screen. The
// application is made only when a PDF is due, so that a mistyped command line or
// a broken test file meets no start-up message of the platform.
bool guiForPdf(std::unique_ptr<QGuiApplication>& app, const QString& command, CommandIo& io);

// Refuses, before anything is read or written, an output that would replace
// one of the command's inputs or another of its outputs: returns the exit
// status of the refusal, or ToolOk.
int refuseOutputsOverInputs(const Command& command, const QCommandLineParser& parser,
                            CommandIo& io);
