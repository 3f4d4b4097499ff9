// SPDX-License-Identifier: GPL-3.0-or-later
// The session's steps that write what a test or its class gives: the gradebook,
// the report, exports, imports, hand-outs and answer sheets.
#include "teacher/TeacherSession.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "classdata/Roster.h"
#include "classresults/ClassReport.h"
#include "classresults/GradebookXlsx.h"
#include "files/Files.h"
#include "jobs/ImportJob.h"
#include "paper/AnswerSheet.h"
#include "paper/HandOut.h"
#include "teacher/SessionSteps.h"
#include "teacher/Words.h"
#include "testfile/TestFile.h"

using namespace sessionsteps;

// Writes the open test or the graded class out as files, and turns question banks into new tests.
// Each step is const: it reads the session, leaves it as it was, and hands its outcome back in a
// StepResult for the caller to show. A step whose test or class is absent returns a default
// StepResult and writes nothing. Export and printing first ask overwriteRefusal about their
// inputs, then build the output and pass it to writeOutput. The imports need no open test; they
// fill ImportSettings and leave reading, checking and writing to runImport.
StepResult TeacherSession::saveGradebook(const QString& path) const {
    if (!hasClass()) return {};
    if (const QString error = saveWhole(path, class_.gradebook); !error.isEmpty())
        return failed(error);
    return done(tr("Saved the gradebook to %1.").arg(native(path)));
}

StepResult TeacherSession::saveReport(const QString& path, QPageSize::PageSizeId paper) const {
    if (!test_ || !hasClass()) return {};
    ClassReportOptions options;
    // completeBaseName drops just the last suffix, so "algebra.v2.tst" gives the title
    // "algebra.v2".
    options.title = QFileInfo(testPath_).completeBaseName();
    options.pageSize = paper;
    // The report lists grading decisions only while they are in force; otherwise options.decisions
    // keeps its default.
    if (const GradingDecisions* decisions = decisionsInForce())
        options.decisions = decisionTexts(*decisions, *test_);
    const QByteArray pdf = classReportPdf(class_.analysis, *test_, options);
    // The report could not be drawn; the file was never opened.
    if (pdf.isEmpty()) return failed(tr("%1: %2").arg(native(path), tr("Unknown error")));
    if (const QString error = saveWhole(path, pdf); !error.isEmpty()) return failed(error);
    return done(tr("Saved the report to %1.").arg(native(path)));
}

StepResult TeacherSession::exportTest(const QString& path, ExportFormat format) const {
    if (!test_) return {};
    // The open test counts as an input here, so an export aimed at the test's own file is refused
    // before anything is converted.
    if (const QString refusal = overwriteRefusal(path, {testPath_}); !refusal.isEmpty())
        return failed(refusal);
    const QString name = QFileInfo(testPath_).fileName();
    const ExportedTest exported = ::exportTest(*test_, count_, format);
    QStringList lines;
    for (const QString& warning : exported.warnings) lines << name + QStringLiteral(": ") + warning;
    QStringList leftOut;
    for (const QString& note : exported.leftOut) leftOut << name + QStringLiteral(": ") + note;
    // The conversion failed before path was touched. The notes on what was left out go along with
    // the warnings here, unlike after a failed write.
    if (!exported.error.isEmpty())
        return failed(name + QStringLiteral(": ") + exported.error, lines + leftOut);
    // What was left out is told only once it is written.
    if (const QString error = writeOutput(path, exported.bytes); !error.isEmpty())
        return failed(error, lines);
    StepResult result = done(tr("Exported %1 to %2.").arg(name, native(path)), lines + leftOut);
    // A partial export was still written, so the result stays the one done() made and gains an
    // error text. TeacherWindow::report looks at the error first, so this sentence is shown in
    // place of the plain status.
    if (!exported.everyQuestion)
        result.error = tr("Exported %1 to %2, but questions were left out: see the messages.")
                           .arg(name, native(path));
    return result;
}

StepResult TeacherSession::importQuestions(const QString& source, ImportFormat format,
                                           const QString& questions, const QString& target) const {
    ImportSettings settings;
    // Blank or all-space text means no range was asked for, and settings.range keeps its default.
    // Text that does not parse ends the step before the source is read.
    if (!questions.trimmed().isEmpty()) {
        const QuestionRangeResult read = parseQuestionRange(questions);
        if (!read) return failed(tr("Questions: %1").arg(read.error));
        settings.range = read.range;
    }
    settings.source = source;
    settings.sourceName = QFileInfo(source).fileName();
    settings.format = format;
    settings.target = target;
    settings.refuseOverSource = true;
    settings.nativeSeparators = true;
    const ImportResult imported = runImport(settings);
    // Nothing to tell but the error until the bank was read.
    if (!imported) {
        // No messages and an empty list differ: with nullopt, TeacherWindow::report leaves the
        // message list alone, while a list, even an empty one, is passed to the page.
        StepResult refused = failed(
            imported.error, imported.read ? std::optional(imported.messages) : std::nullopt);
        // TeacherWindow::importFile offers to split the bank when this is above zero, and uses it
        // as the number of questions in its offer.
        refused.bankTooBig = imported.tooMany;
        return refused;
    }
    QString summary =
        tr("%1: %2 imported").arg(native(target), plural(imported.imported, "question", "questions"));
    if (imported.skipped > 0) summary += tr(", %1 skipped").arg(imported.skipped);
    return done(summary + QLatin1Char('.'), imported.messages);
}

// Imports the whole bank, with no range, into several tests. runImport returns their paths in
// tests and the question count of each, at the same index, in counts.
StepResult TeacherSession::importSplit(const QString& source, ImportFormat format,
                                       const QString& target) const {
    ImportSettings settings;
    settings.source = source;
    settings.sourceName = QFileInfo(source).fileName();
    settings.format = format;
    settings.target = target;
    settings.split = true;
    settings.refuseOverSource = true;
    settings.nativeSeparators = true;
    const ImportResult split = runImport(settings);
    // The lines are gathered before the outcome is checked, so a failure after the source was read
    // still names the tests that runImport listed.
    QStringList lines = split.messages;
    for (qsizetype k = 0; k < split.tests.size(); ++k) {
        lines << tr("%1: %2 imported")
                     .arg(native(split.tests.at(k)),
                          plural(split.counts.at(k), "question", "questions"));
    }
    if (!split) return failed(split.error, split.read ? std::optional(lines) : std::nullopt);
    // first() and last() need a non-empty list, so this relies on success meaning at least one
    // test. The number fills %1 first; the two paths then go in with one call, so a percent sign
    // in a path is not taken for a placeholder.
    return done(tr("%1 tests written, %2 to %3.")
                    .arg(split.tests.size())
                    .arg(native(split.tests.first()), native(split.tests.last())),
                lines);
}

StepResult TeacherSession::printHandOut(const PaperRequest& request, const QString& handOutPath,
                                        const QString& keyPath) const {
    if (!test_ || count_ < 1) return {};
    if (const QString refusal = overwriteRefusal(handOutPath, {testPath_}); !refusal.isEmpty())
        return failed(refusal);
    if (!keyPath.isEmpty()) {
        if (const QString refusal = overwriteRefusal(keyPath, {testPath_}); !refusal.isEmpty())
            return failed(refusal);
        // One file for both would leave only the later, and the key could go to class.
        if (QFileInfo(keyPath).absoluteFilePath() == QFileInfo(handOutPath).absoluteFilePath() ||
            !inputThatIsOutput(keyPath, {handOutPath}).isEmpty())
            return failed(tr("The keys and the hand-out need a file each."));
    }
    // Built once for both files, so the keys describe the same versions as the hand-out.
    const PaperSet set = paperSet(*test_, count_, request, testPath_);
    // The keys are written first: if that fails, no hand-out is written. If the hand-out fails
    // afterwards, the key file stays.
    if (!keyPath.isEmpty()) {
        const QString error =
            writeOutput(keyPath, keyPdf(*test_, set.versions, set.title, request.paper));
        if (!error.isEmpty()) return failed(error);
    }
    if (const QString error = writeOutput(
            handOutPath, handOutPdf(*test_, set.versions, set.title, request.paper));
        !error.isEmpty())
        return failed(error);
    const QString versions = plural(set.versions.size(), "version", "versions");
    return done(keyPath.isEmpty() ? tr("Printed %1 to %2.").arg(versions, native(handOutPath))
                                  : tr("Printed %1 to %2, the keys to %3.")
                                        .arg(versions, native(handOutPath), native(keyPath)),
                QStringList());
}

StepResult TeacherSession::printSheets(const PaperRequest& request, const QString& rosterPath,
                                       const QString& sheetsPath) const {
    if (!test_ || count_ < 1) return {};
    // The roster is an input too, so the sheets may replace neither it nor the test.
    QStringList inputs{testPath_};
    if (!rosterPath.isEmpty()) inputs << rosterPath;
    if (const QString refusal = overwriteRefusal(sheetsPath, inputs); !refusal.isEmpty())
        return failed(refusal);
    QList<Student> students;
    // A roster that cannot be read stops the step before any sheet is drawn. Without a roster the
    // list stays empty, and an empty list is reported as blank sheets.
    if (!rosterPath.isEmpty()) {
        const RosterResult roster = readRosterFile(rosterPath);
        if (!roster) return failed(roster.error);
        students = roster.students;
    }
    const PaperSet set = paperSet(*test_, count_, request, testPath_);
    if (const QString failure =
            writeOutput(sheetsPath, answerSheetsPdf(*test_, set.versions, set.title,
                                                    set.fingerprint, students, request.paper));
        !failure.isEmpty())
        return failed(failure);
    return done(students.isEmpty()
                    ? tr("Printed blank answer sheets to %1.").arg(native(sheetsPath))
                    : tr("Printed %1 to %2.")
                          .arg(plural(students.size(), "answer sheet", "answer sheets"),
                               native(sheetsPath)),
                QStringList());
}
