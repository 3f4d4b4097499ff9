// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/OutputGuard.h"

#include <QFileInfo>

#include "files/Files.h"

namespace {

// Looks for an output that would destroy an input or another output. Every output goes through
// againstInputs, the unnamed ones first; then each named output is compared by sameFile with the
// main output and the named ones before it. The first clash found ends the search, and kind None
// means there is none. Empty paths and standard streams do not count as the same file.
bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty() || isStandardStream(a) || isStandardStream(b)) return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath() ||
           !inputThatIsOutput(a, {b}).isEmpty();
}

OutputClash againstInputs(const QString& output, const StepFiles& files) {
    OutputClash clash;
    clash.output = output;
    if (output.isEmpty()) return clash;
    // Tested before the folders, so an output that is itself an input and also lies in an input
    // folder is told as OverInput.
    if (const QString input = inputThatIsOutput(output, files.inputs); !input.isEmpty()) {
        clash.kind = OutputClash::OverInput;
        clash.input = input;
    } else if (files.readsFolders) {
        if (const QString folder = inputFolderHolding(output, files.inputs); !folder.isEmpty()) {
            clash.kind = OutputClash::InInputFolder;
            clash.input = folder;
        }
    }
    return clash;
}

}  // namespace

OutputClash findOutputClash(const StepFiles& files) {
    for (const QString& output : files.outputs) {
        if (OutputClash clash = againstInputs(output, files)) return clash;
    }
    for (const StepOutput& named : files.namedOutputs) {
        if (OutputClash clash = againstInputs(named.path, files)) {
            clash.name = named.name;
            return clash;
        }
    }
    // Empty when there is no main output, which sameFile then matches with nothing.
    const QString main = files.outputs.value(0);
    for (qsizetype i = 0; i < files.namedOutputs.size(); ++i) {
        const StepOutput& named = files.namedOutputs.at(i);
        OutputClash clash;
        clash.output = named.path;
        clash.name = named.name;
        if (sameFile(named.path, main)) {
            clash.kind = OutputClash::SameFile;
            return clash;
        }
        // Looking only backwards meets each pair once and puts the later output at fault.
        for (qsizetype j = 0; j < i; ++j) {
            if (sameFile(named.path, files.namedOutputs.at(j).path)) {
                clash.kind = OutputClash::SameFile;
                clash.otherName = files.namedOutputs.at(j).name;
                return clash;
            }
        }
    }
    return {};
}

QString overInputLine(const OutputClash& clash) {
    return overwriteRefusal(clash.output, {clash.input});
}
