// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextStream>

// Exit statuses of tsttool.
enum ToolStatus {
    ToolOk = 0,
    ToolFault = 1,    // a fault in a file, or a file that could not be read or written
    ToolUsage = 2,    // unusable arguments
    ToolSkipped = 3,  // import or export: the file was written, but questions were left out;
                      // grade --answers: the gradebook was written, but rows were left out
};

// Runs one command line of tsttool (the arguments after the program's name) and
// returns its exit status. Results go to out, errors and warnings to err, one
// line each, beginning with "tsttool: ". print needs a QGuiApplication: it uses
// the running one, or makes its own (on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise) when no application exists.
int runTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Whether runTool will make its own application for this command line, so the
// caller must not make one.
bool toolMakesItsOwnApplication(const QStringList& arguments);

// The text of "tsttool --help".
QString toolHelp();
