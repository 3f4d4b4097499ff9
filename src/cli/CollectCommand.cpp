// SPDX-License-Identifier: GPL-3.0-or-later
// collect SHARE -o ANSWERS.csv: the attempts handed in to a hand-out folder, as
// the answers rows that grade reads.
#include <QFile>
#include <QSet>

#include "cli/Command.h"
#include "cli/ToolIo.h"
#include "handout/HandIn.h"
#include "versions/Versions.h"

namespace {

// Gathers the attempts lying on a share and writes them as one answers CSV. runCollect reads the
// hand-out folder, warns if its test no longer has the recorded fingerprint, collects, warns of
// each file to look at, and only then writes the rows and the summary. Notes about files do not
// keep the rows from being written but turn the status into ToolSkipped; a changed test is only
// warned of. collectCommand describes the command and registers -o, which runCollect insists on.
int runCollect(const QCommandLineParser& parser, CommandIo& io) {
    if (!parser.isSet(outputOption())) {
        return io.fail(ToolUsage,
                       Tsttool::tr("collect: give the answers file to write with -o"));
    }
    // first() needs an element, so the presence of SHARE has to be settled before this runs.
    const QString share = parser.positionalArguments().first();
    QString error;
    const std::optional<HandoutFolder> folder = readHandoutFolder(share, &error);
    if (!folder) return io.fail(ToolFault, error);
    // A test changed on the share after the hand-out is taken under the new
    // fingerprint; its attempts are then named as another test's.
    QFile test(folder->testPath());
    // Nothing but a warning hangs on this comparison, so a test that cannot be opened here skips
    // it and the collecting goes on.
    if (test.open(QIODevice::ReadOnly)) {
        const QString now = testFingerprint(test.readAll());
        if (now != folder->info.fingerprint) {
            io.warn(Tsttool::tr("%1: the test was changed after the hand-out was written "
                                   "(fingerprint %2, not %3)")
                        .arg(folder->testPath(), now, folder->info.fingerprint));
        }
    }
    const CollectResult collected = collectAttempts(*folder);
    if (!collected.error.isEmpty()) return io.fail(ToolFault, collected.error);
    for (const CollectNote& note : collected.notes)
        io.warn(folder->dropPath() + QLatin1Char('/') + note.text);
    const QString target = parser.value(outputOption());
    // Written before the summary, so the counts are told only for a file that was really written.
    if (!writeOutput(target, answersCsv(collected.rows()), io)) return ToolFault;
    // With "-o -" the CSV itself goes to io.out, and a summary there would end up among the rows.
    // It moves to io.err instead and gets the tool's name in front, like the other messages there.
    QTextStream& told = isStandardStream(target) ? io.err : io.out;
    if (isStandardStream(target)) told << kTool << ": ";
    // A student with several attempts counts once: four attempts, two of them by the same ID, are
    // told as 4 attempts of 3 students.
    QSet<QString> students;
    for (const CollectedAttempt& a : collected.attempts)
        students.insert(a.attempt.studentId.trimmed());
    told << outputName(target) << ": "
         << plural(int(collected.attempts.size()), "attempt", "attempts") << " of "
         << plural(int(students.size()), "student", "students") << " collected";
    if (!collected.notes.isEmpty())
        told << ", " << plural(int(collected.notes.size()), "file", "files") << " to look at";
    told << '\n';
    return collected.notes.isEmpty() ? ToolOk : ToolSkipped;
}

}  // namespace

const Command& collectCommand() {
    static const Command command{
        QStringLiteral("collect"),
        QStringLiteral("collect SHARE -o ANSWERS.csv"),
        Tsttool::tr("Collect the attempts handed in."),
        Tsttool::tr(
            "Reads every attempt in the drop folder of the hand-out folder SHARE (written by "
            "\"handout\") and writes their answers under the heading "
            "student_id,name,version,answers_in_test_order, ready for \"grade --answers\", in "
            "the order they were finished. Reading changes nothing, so it can run while the "
            "class is still writing. Named on standard error: a file that is not an attempt, an "
            "attempt on another test (its fingerprint differs; left out), a second attempt by "
            "a student (written after the first, so grade counts the first), the same attempt "
            "in two files (counted once) and a hand-in that did not finish (the student's "
            "computer hands it in at its next start)."),
        {Tsttool::tr("0  collected, nothing to look at"),
         Tsttool::tr("3  the answers were written, but files were named to look at"),
         Tsttool::tr("1  SHARE is no hand-out folder, its drop folder cannot be read, or "
                        "ANSWERS.csv cannot be written"),
         Tsttool::tr("2  unusable arguments")},
        [](QCommandLineParser& p) {
            p.addOption(outputOption());
            p.addPositionalArgument(QStringLiteral("SHARE"),
                                    Tsttool::tr("The hand-out folder."));
        },
        runCollect,
        1,
        1,
        1,
        false,
        nullptr,
        true};
    return command;
}
