// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The files a step reads and writes, to refuse before anything is read or
// written an output that would destroy an input, or another output.
struct StepOutput {
    QString name;  // what names it to the user: its option ("review"), its role
    QString path;
};

struct StepFiles {
    QStringList inputs;  // files and folders the step reads; "-" standard input
    // The main output first ("-": standard output), then what is written beside
    // it under the same name (a test's companion): each checked against the inputs.
    QStringList outputs;
    // The other outputs, each also checked against the main output and the
    // other outputs before it: two outputs in one file would leave only one.
    QList<StepOutput> namedOutputs;
    // A folder among the inputs is read file by file: an output inside one
    // would be read back as an input the next time.
    bool readsFolders = false;
};

struct OutputClash {
    enum Kind {
        None,
        OverInput,      // output would replace input (same file, also through links)
        InInputFolder,  // output lies in the input folder input
        SameFile,       // output (name) is the file of the main output, or of otherName
    };
    Kind kind = None;
    QString output;
    QString input;
    QString name;       // SameFile: the name of the output at fault
    QString otherName;  // SameFile: the other output's name; empty for the main output

    explicit operator bool() const { return kind != None; }
};

// The first clash in the order: each output against the inputs (over an input,
// then in an input folder), then each named output against the main output and
// the named outputs before it.
OutputClash findOutputClash(const StepFiles& files);

// tsttool's words for an OverInput clash: "OUTPUT: the output would overwrite
// the input INPUT; nothing was written".
QString overInputLine(const OutputClash& clash);
