#pragma once

#include <QStringList>
#include <QTextStream>

// Exit statuses of tsttool.
enum ToolStatus {
    ToolOk = 0,
    ToolFault = 1,    // a fault in a file, or a file that could not be read or written
    ToolUsage = 2,    // unusable arguments
    ToolSkipped = 3,  // import: the test was written, but questions were left out
};

// Runs one command line of tsttool (the arguments after the program's name) and
// returns its exit status. Results go to out, errors and warnings to err, one
// line each, beginning with "tsttool: ".
int runTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Whether the command line needs a QGuiApplication (the PDF writer's fonts).
bool toolNeedsGui(const QStringList& arguments);

// The text of "tsttool --help".
QString toolHelp();
