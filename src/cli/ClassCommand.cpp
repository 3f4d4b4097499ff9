// SPDX-License-Identifier: GPL-3.0-or-later
// class new|scan|grade|status|handout|collect FOLDER ...: a class kept as a
// folder. The work is the class folder library's and the jobs'; here are only
// the arguments, the messages and the exit status.
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "classfolder/ClassFolder.h"
#include "classfolder/ClassGrade.h"
#include "classresults/ClassReport.h"
#include "classresults/StudentSheets.h"
#include "cli/Command.h"
#include "cli/ToolIo.h"
#include "handout/HandIn.h"
#include "handout/HandoutFolder.h"
#include "jobs/ScanJob.h"
#include "paper/PaperRequest.h"
#include "versions/Versions.h"

namespace {

// Runs the steps of the class command. runClass takes the first positional word as the step and
// hands the rest to one run function, which checks the argument count, opens or creates the
// folder, does the work through ClassFolder and the libraries, and turns the result into messages
// and an exit status. A step that stops early has its reason printed through io.fail, and
// ToolSkipped marks work that was finished with something left to look at. The option functions
// each keep one QCommandLineOption, used both when classCommand registers it and when a step looks
// it up, so the two cannot drift apart.
QCommandLineOption makeOption(const char* name, const char* help, const char* value = nullptr) {
    return value
               ? QCommandLineOption(QLatin1String(name), QLatin1String(help), QLatin1String(value))
               : QCommandLineOption(QLatin1String(name), QLatin1String(help));
}
// A function-local static is built at the first call and not at program start, and the reference
// stays valid until the program ends. The other option functions work the same way.
const QCommandLineOption& rosterOption() {
    static const QCommandLineOption o = makeOption(
        "roster", "new: the class's roster (name,student ID); scan, grade: not taken.", "CSV");
    return o;
}
// runNew uses the value twice: as the path to read, and by its file name alone as the source of
// the first batch.
const QCommandLineOption& answersOption() {
    static const QCommandLineOption o =
        makeOption("answers", "new: an answers CSV that comes in as the first batch.", "CSV");
    return o;
}
// Made without a value name, so it is a plain switch: isSet is the question to ask, and value
// would have nothing to give.
const QCommandLineOption& replaceOption() {
    static const QCommandLineOption o =
        makeOption("replace", "scan: replace the batch read from the same pages before.");
    return o;
}
const QCommandLineOption& xlsxOption() {
    static const QCommandLineOption o =
        makeOption("xlsx", "grade: also write the gradebook as a spreadsheet (.xlsx).", "XLSX");
    return o;
}
const QCommandLineOption& odsOption() {
    static const QCommandLineOption o = makeOption(
        "ods", "grade: also write the gradebook as an OpenDocument spreadsheet (.ods).", "ODS");
    return o;
}
const QCommandLineOption& reportOption() {
    static const QCommandLineOption o =
        makeOption("report", "grade: also write the item analysis report as a PDF.", "PDF");
    return o;
}
const QCommandLineOption& sheetsOption() {
    static const QCommandLineOption o = makeOption(
        "student-sheets", "grade: also write a result sheet for each student, as one PDF.", "PDF");
    return o;
}
const QCommandLineOption& showRosterOption() {
    static const QCommandLineOption o = makeOption(
        "show-roster", "handout: put the roster's names and IDs on the share to pick from.");
    return o;
}

// Prints the reason itself, so a caller that gets an empty optional only has to return ToolFault;
// a message of its own would be a second one for the same fault.
std::optional<ClassFolder> openClass(const QString& folder, CommandIo& io) {
    QString error;
    std::optional<ClassFolder> c = ClassFolder::open(folder, &error);
    if (!c) io.fail(ToolFault, error);
    return c;
}

// Takes the test that the folder names, not one from the command line. As loadQuestions refuses a
// test with no questions, count is at least 1 on success, and on failure the message has already
// been printed.
bool loadClassTest(const ClassFolder& c, TestProgram& data, qint16& count, CommandIo& io) {
    return loadQuestions(c.testPath(), data, count, io);
}

// Notes are warnings only: printing them leaves the exit status alone, so a step that wants
// ToolSkipped has to decide that for itself.
void tellNotes(const QStringList& notes, const QString& folder, CommandIo& io) {
    for (const QString& note : notes) io.warn(folder + QStringLiteral(": ") + note);
}

// Reads the test and the answers CSV to the end before ClassFolder::create is called, so an
// unusable input stops the step while there is still no folder. The roster is not read here; its
// path goes to create as it was given, or as an empty string without the option.
int runNew(const QCommandLineParser& parser, const QStringList& args, CommandIo& io) {
    if (args.size() != 2)
        return io.fail(ToolUsage, QStringLiteral("class new: usage: tsttool class new FOLDER "
                                                 "TEST.tst [--roster CSV] [--answers CSV]"));
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadQuestions(args.at(1), *data, count, io)) return ToolFault;
    QList<AnswerRow> first;
    if (parser.isSet(answersOption())) {
        const BytesResult bytes = readWholeFile(parser.value(answersOption()));
        if (!bytes)
            return io.fail(ToolFault, QStringLiteral("%1: cannot read: %2")
                                          .arg(parser.value(answersOption()), bytes.error));
        const AnswersCsvResult read = readAnswersCsv(bytes.bytes);
        if (!read)
            return io.fail(ToolFault, QStringLiteral("%1:%2: %3")
                                          .arg(parser.value(answersOption()))
                                          .arg(read.line)
                                          .arg(read.error));
        first = read.rows;
    }
    QString error;
    std::optional<ClassFolder> c =
        ClassFolder::create(args.at(0), args.at(1), parser.value(rosterOption()), &error);
    if (!c) return io.fail(ToolFault, error);
    // Asks for the option, not for rows: a CSV that is read without an error but holds no rows
    // still goes to addBatch, although the summary below then says nothing of a first batch.
    if (parser.isSet(answersOption())) {
        // Only the file name is handed over as the source, so marks/week1.csv comes in as
        // week1.csv. The empty key and the false mean that no earlier batch is looked for or
        // replaced, as a new class has none.
        const ClassResult added =
            c->addBatch(BatchKind::Answers, first,
                        QFileInfo(parser.value(answersOption())).fileName(), {}, false);
        if (!added) return io.fail(ToolFault, added.error);
    }
    io.out << c->path() << ": class of " << QFileInfo(c->testPath()).fileName() << " ("
           << plural(count, "question", "questions") << ")";
    // Depends on the roster's path and not on its size, so a roster without students is still
    // mentioned, while a class without a roster says nothing.
    if (!c->rosterPath().isEmpty())
        io.out << ", roster of " << plural(int(c->roster().size()), "student", "students");
    if (!first.isEmpty()) io.out << ", first batch of " << plural(int(first.size()), "row", "rows");
    io.out << '\n';
    return ToolOk;
}

// Reads marked pages into a batch. The refusals come first: the key of the pages, an earlier batch
// with that key, the test, then the job's own preparation. addBatch is called last, after the scan
// has succeeded, so a failed scan neither adds a batch nor replaces one.
int runScanBatch(const QCommandLineParser& parser, const QStringList& args, CommandIo& io) {
    if (args.size() < 2)
        return io.fail(ToolUsage,
                       QStringLiteral("class scan: usage: tsttool class scan FOLDER PAGES..."));
    std::optional<ClassFolder> c = openClass(args.at(0), io);
    if (!c) return ToolFault;
    const QStringList pages = args.mid(1);
    QString error;
    // The key is what ties a batch to its pages. An empty key stands for failure here, with the
    // reason in error, and must not go on to addBatch as though it named a source.
    const QString key = pagesSourceKey(pages, &error);
    if (key.isEmpty()) return io.fail(ToolFault, error);
    // Without --replace, an earlier batch with this key ends the step before a page is scanned.
    // With it, the same key goes on to addBatch, which is then told to replace.
    if (const auto old = c->batchFromSource(key); old && !parser.isSet(replaceOption())) {
        return io.fail(ToolFault, QStringLiteral("%1: batch %2 was scanned from these pages "
                                                 "already (%3 rows, with its review decisions); "
                                                 "nothing was changed. To replace that batch "
                                                 "alone, run the scan again with --replace")
                                      .arg(c->path(), old->id)
                                      .arg(old->rows));
    }
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadClassTest(*c, *data, count, io)) return ToolFault;
    ScanSettings settings;
    // The job gets a bare pointer and data stays the owner. data is declared before job and so
    // destroyed after it, an order that has to be kept.
    settings.test = data.get();
    settings.count = count;
    settings.testPath = c->testPath();
    settings.inputs = pages;
    settings.answersPath = QStringLiteral("-");
    // The rows are wanted in the summary of the result, from where addBatch takes them, and not as
    // an answers CSV.
    settings.writeAnswers = false;
    settings.rosterPath = c->rosterPath();
    ScanJob job(settings);
    // Preparation is checked before an application is made and before run, so settings that the
    // job cannot work with fail early.
    if (const ScanResult& prepared = job.prepare(); !prepared)
        return io.fail(ToolFault, prepared.error);
    // Declared out here so that an application made by guiForPdf lives through job.run. It stays
    // empty when the process already has one.
    std::unique_ptr<QGuiApplication> app;
    if (!guiForPdf(app, QStringLiteral("class scan"), io)) return ToolFault;
    const ScanResult scanned = job.run();
    // Printed before the result is tested, so the messages of a failed scan are not lost.
    for (const QString& line : scanned.messages) io.err << kTool << ": " << line << '\n';
    if (!scanned) return io.fail(ToolFault, scanned.error);
    const QList<AnswerRow>& rows = scanned.summary.rows;
    // The batch's source for people to read: pages in/a.pdf and in/b.pdf give "a.pdf, b.pdf". The
    // key, not this text, is what recognises the same pages.
    QStringList names;
    for (const QString& p : pages) names << QFileInfo(p).fileName();
    // Filled in by addBatch; the summary line needs its id, which is not known before.
    ClassBatch batch;
    const ClassResult added = c->addBatch(BatchKind::Scan, rows, names.join(QStringLiteral(", ")),
                                          key, parser.isSet(replaceOption()), &batch);
    if (!added) return io.fail(ToolFault, added.error);
    tellNotes(added.notes, c->path(), io);
    io.out << c->path() << ": batch " << batch.id << ": "
           << plural(int(rows.size()), "sheet", "sheets") << " read";
    if (!scanned.summary.notGraded.isEmpty())
        io.out << ", " << plural(int(scanned.summary.notGraded.size()), "page", "pages")
               << " not graded";
    if (!scanned.summary.toReview.isEmpty())
        io.out << ", " << plural(int(scanned.summary.toReview.size()), "sheet", "sheets")
               << " to review";
    io.out << '\n';
    // The batch is in the class either way. ToolSkipped only tells the caller that some pages were
    // not graded or some sheets wait for a review.
    return scanned.summary.notGraded.isEmpty() && scanned.summary.toReview.isEmpty() ? ToolOk
                                                                                     : ToolSkipped;
}

// Grades once and draws everything from that one outcome: the gradebook paths travel in the
// settings, and the report and the result sheets are made afterwards from the same graded data, so
// they cannot disagree with each other about a grade.
int runGradeFolder(const QCommandLineParser& parser, const QStringList& args, CommandIo& io) {
    if (args.size() != 1 || !parser.isSet(outputOption()))
        return io.fail(ToolUsage, QStringLiteral("class grade: usage: tsttool class grade FOLDER "
                                                 "-o GRADEBOOK.csv [--xlsx X] [--ods O]"));
    std::optional<ClassFolder> c = openClass(args.at(0), io);
    if (!c) return ToolFault;
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadClassTest(*c, *data, count, io)) return ToolFault;
    ClassGradeSettings settings;
    // The analysis and the rows are asked for only when an output uses them: the report reads
    // g.analysis and the result sheets read g.rows. A further output that reads either must switch
    // it on here too.
    settings.analyse = parser.isSet(reportOption());
    settings.keepRows = parser.isSet(sheetsOption());
    settings.gradebookPath = parser.value(outputOption());
    settings.xlsxPath = parser.value(xlsxOption());
    settings.odsPath = parser.value(odsOption());
    // Checked before grading, so a usage error ends the step with nothing graded. Case does not
    // matter: "--ods marks.XLSX" is refused, as is "--xlsx marks.ods", while other endings pass.
    // An option that was not given is an empty string and ends in neither.
    if (settings.odsPath.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ||
        settings.xlsxPath.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive))
        return io.fail(ToolUsage, QStringLiteral("class grade: --ods writes an .ods and --xlsx "
                                                 "an .xlsx; give each its own name"));
    const ClassGradeOutcome out = gradeClassFolder(*c, *data, count, settings);
    // These notes and the warnings below come before out is tested, so they are seen even when the
    // grading failed.
    tellNotes(out.notes, c->path(), io);
    const GradeClassResult& g = out.graded;
    // One warning for each entry, with the place of every sheet and of the one that counts. For
    // student 1042 with sheets at places A and B, B being counted, it reads "student 1042 has 2
    // sheets (A; B); B counts".
    for (const DuplicateSheets& d : g.reconciliation.duplicates) {
        QStringList places;
        for (qint64 line : d.lines) places << out.answers.placeOf(line);
        // Each call of arg fills the lowest numbers still open: the first takes %1 and %2, the
        // second %3, the third %4 and %5. Moving a call or renumbering the text puts values in the
        // wrong places.
        io.warn(QStringLiteral("%1: student %2 has %3 sheets (%4); %5 counts")
                    .arg(c->path(), d.id)
                    .arg(d.lines.size())
                    .arg(places.join(QStringLiteral("; ")), out.answers.placeOf(d.counted)));
    }
    for (const RowProblem& p : g.leftOut)
        io.warn(QStringLiteral("%1: %2: %3; left out")
                    .arg(c->path(), out.answers.placeOf(p.line), p.reason));
    if (!out) return io.fail(ToolFault, out.error);
    io.out << outputName(settings.gradebookPath) << ": "
           << plural(int(g.grading.graded), "student", "students") << " graded";
    // Without a roster nobody can be missing, so the count is left out; with one it is printed
    // even when it is 0.
    if (!c->rosterPath().isEmpty()) io.out << ", " << g.reconciliation.absent.size() << " absent";
    if (g.grading.leftOut > 0)
        io.out << ", " << plural(int(g.grading.leftOut), "row", "rows") << " left out";
    io.out << '\n';
    // The report and the result sheets, as grade writes them.
    if (parser.isSet(reportOption()) || parser.isSet(sheetsOption())) {
        // Only the PDF outputs need an application, so grading without them never makes one. It
        // has to live until both PDFs are written, hence its place around the two branches.
        std::unique_ptr<QGuiApplication> app;
        if (!guiForPdf(app, QStringLiteral("class grade"), io)) return ToolFault;
        if (parser.isSet(reportOption())) {
            ClassReportOptions report;
            report.pageSize = localPaperSize();
            report.title = c->title();
            // When no decisions were read, the report's list keeps its default.
            if (g.decisionsRead) report.decisions = decisionTexts(g.decisions, *data);
            // The first PDF that cannot be written ends the step, so after a failed report the
            // result sheets are not tried.
            if (!writeOutput(parser.value(reportOption()),
                             classReportPdf(g.analysis, *data, report), io))
                return ToolFault;
        }
        if (parser.isSet(sheetsOption())) {
            StudentSheetOptions sheets;
            sheets.title = c->title();
            sheets.pageSize = localPaperSize();
            sheets.decisions = g.decisionsUsed(out.settings);
            sheets.versions = g.versions;
            if (!writeOutput(parser.value(sheetsOption()),
                             studentSheetsPdf(g.rows, *data, count, sheets), io))
                return ToolFault;
        }
    }
    // Only rows left out raise ToolSkipped. Duplicate sheets and absent students are told above
    // but leave the status at ToolOk.
    return g.grading.leftOut > 0 ? ToolSkipped : ToolOk;
}

// Sets the roster and grades nothing, so a gradebook written earlier does not follow the new
// roster until the grade step is run again.
int runRoster(const QStringList& args, CommandIo& io) {
    if (args.size() != 2)
        return io.fail(
            ToolUsage,
            QStringLiteral("class roster: usage: tsttool class roster FOLDER ROSTER.csv"));
    std::optional<ClassFolder> c = openClass(args.at(0), io);
    if (!c) return ToolFault;
    const ClassResult set = c->setRoster(args.at(1));
    if (!set) return io.fail(ToolFault, set.error);
    tellNotes(set.notes, c->path(), io);
    // The count is asked of the class after the change, not taken from the file that was given, so
    // it tells what the folder now holds.
    io.out << c->path() << ": roster of " << plural(int(c->roster().size()), "student", "students")
           << "; every decision and choice of sheet is kept\n";
    return ToolOk;
}

// Prints while it reads, so a fault in the answers comes after the lines already told and ends in
// ToolFault. A fault in the roster is treated more mildly: its text stands in place of the count
// and the step goes on.
int runStatus(const QStringList& args, CommandIo& io) {
    if (args.size() != 1)
        return io.fail(ToolUsage,
                       QStringLiteral("class status: usage: tsttool class status FOLDER"));
    std::optional<ClassFolder> c = openClass(args.at(0), io);
    if (!c) return ToolFault;
    io.out << "class: " << c->path() << '\n';
    io.out << "test: " << QFileInfo(c->testPath()).fileName() << '\n';
    // A class without a grading file is in order: the key then decides, with 1 point for each
    // question.
    io.out << "grading decisions: "
           << (QFileInfo(c->gradingPath()).isFile()
                   ? QFileInfo(c->gradingPath()).fileName()
                   : QStringLiteral("none (the key, 1 point each)"))
           << '\n';
    // Asked for so that a roster that cannot be read is not shown as one with no students. The
    // line below has three outcomes: no path gives "none", a read without error gives the count,
    // and otherwise the error is shown.
    QString rosterError;
    const QList<Student> roster = c->roster(&rosterError);
    io.out << "roster: "
           << (c->rosterPath().isEmpty()
                   ? QStringLiteral("none")
                   : (rosterError.isEmpty() ? plural(int(roster.size()), "student", "students")
                                            : rosterError))
           << '\n';
    // Summed from the count that each batch carries, not from the answers read further down.
    int rows = 0;
    for (const ClassBatch& b : c->batches()) {
        io.out << "batch " << b.id << ": " << batchKindName(b.kind) << ", "
               << plural(b.rows, "row", "rows") << ", from " << b.source << " ("
               << b.added.toString(Qt::ISODate) << ")\n";
        rows += b.rows;
    }
    // Reading the answers serves as a check that the batches can be read, and yields the choices
    // of sheet that no longer apply; nothing else is used from them here.
    QString error;
    const ClassAnswers answers = c->answers(&error);
    if (!error.isEmpty()) return io.fail(ToolFault, error);
    // Rows are counted from 0 in the choice and from 1 for people, so ch.row 0 is printed as row
    // 1.
    for (const SheetChoice& ch : c->choices())
        io.out << "sheet that counts for " << ch.studentId << ": batch " << ch.batch << ", row "
               << ch.row + 1 << '\n';
    tellNotes(answers.mootChoices, c->path(), io);
    io.out << plural(int(c->batches().size()), "batch", "batches") << ", "
           << plural(rows, "row", "rows") << '\n';
    return ToolOk;
}

// Writes the class's test out to a share. Names and IDs from the roster go into the request only
// with --show-roster; without it the request carries the test's path alone.
int runHandoutFolder(const QCommandLineParser& parser, const QStringList& args, CommandIo& io) {
    if (args.size() != 2)
        return io.fail(ToolUsage, QStringLiteral("class handout: usage: tsttool class handout "
                                                 "FOLDER SHARE [--show-roster]"));
    std::optional<ClassFolder> c = openClass(args.at(0), io);
    if (!c) return ToolFault;
    // Loaded only as a check, since the request carries the path and data is not used again. A
    // test that cannot be read or has no questions is thus refused before anything is written to
    // the share.
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadClassTest(*c, *data, count, io)) return ToolFault;
    HandoutRequest request;
    request.testPath = c->testPath();
    if (parser.isSet(showRosterOption())) {
        QString error;
        const QList<Student> roster = c->roster(&error);
        // The error is tested before the empty list, because a roster that could not be read may
        // come back empty too and would then be told as missing. The first is a fault of the file,
        // the second a wrong use of the option.
        if (!error.isEmpty()) return io.fail(ToolFault, error);
        if (roster.isEmpty())
            return io.fail(ToolUsage, QStringLiteral("class handout: --show-roster needs a class "
                                                     "with a roster"));
        for (const Student& s : roster) request.roster.append({s.id, s.name});
        request.showRoster = true;
    }
    const HandoutWriteResult written = writeHandoutFolder(args.at(1), request);
    if (!written.folder) return io.fail(ToolFault, written.error);
    io.out << written.folder->path << ": hand-out of " << written.folder->info.testFile
           << ", drop folder " << written.folder->info.dropFolder << '\n'
           << "The test file holds its answer key, as the test format does: a student who opens "
              "it in a text editor can read it.\n";
    return ToolOk;
}

// Brings the attempts on a share into the class as one batch. Notes about single files do not stop
// it: the attempts that could be taken are added, each note is printed as a warning, and the step
// ends in ToolSkipped instead of ToolOk.
int runCollectFolder(const QStringList& args, CommandIo& io) {
    if (args.size() != 2)
        return io.fail(ToolUsage,
                       QStringLiteral("class collect: usage: tsttool class collect FOLDER SHARE"));
    std::optional<ClassFolder> c = openClass(args.at(0), io);
    if (!c) return ToolFault;
    QString error;
    const std::optional<HandoutFolder> share = readHandoutFolder(args.at(1), &error);
    if (!share) return io.fail(ToolFault, error);
    // Attempts count only for the class's own test.
    const BytesResult test = readWholeFile(c->testPath());
    const QString fingerprint = testFingerprint(test.bytes);
    const CollectResult collected = collectAttempts(share->dropPath(), fingerprint);
    if (!collected.error.isEmpty()) return io.fail(ToolFault, collected.error);
    for (const CollectNote& note : collected.notes)
        io.warn(share->dropPath() + QLatin1Char('/') + note.text);
    // One batch per share: collecting again brings in what came since, in
    // place of what was collected before (no attempt is ever dropped).
    const QString key = QStringLiteral("share:") + share->info.classId;
    ClassBatch batch;
    // Replacing is always on here, also for a first collection, so there is no refusal as in the
    // scan step. The key is built from the class ID of the hand-out and not from its path, so the
    // same share reached by another path still updates its own batch.
    const ClassResult added =
        c->addBatch(BatchKind::Collected, collected.rows(), share->path, key, true, &batch);
    if (!added) return io.fail(ToolFault, added.error);
    tellNotes(added.notes, c->path(), io);
    // Counts people, not attempts. IDs are trimmed first, so "1042" and "1042 " are one student:
    // three attempts, two of them by 1042, give 3 attempts of 2 students.
    QSet<QString> students;
    for (const CollectedAttempt& a : collected.attempts)
        students.insert(a.attempt.studentId.trimmed());
    io.out << c->path() << ": batch " << batch.id << ": "
           << plural(int(collected.attempts.size()), "attempt", "attempts") << " of "
           << plural(int(students.size()), "student", "students") << " collected";
    if (!collected.notes.isEmpty())
        io.out << ", " << plural(int(collected.notes.size()), "file", "files") << " to look at";
    io.out << '\n';
    return collected.notes.isEmpty() ? ToolOk : ToolSkipped;
}

// takeFirst needs a non-empty list, so at least one positional argument must be assured before
// this runs. The step is matched exactly, case included. A new step needs a branch here and its
// name in the message below and in the help for STEP.
int runClass(const QCommandLineParser& parser, CommandIo& io) {
    QStringList args = parser.positionalArguments();
    const QString step = args.takeFirst();
    if (step == QLatin1String("new")) return runNew(parser, args, io);
    if (step == QLatin1String("scan")) return runScanBatch(parser, args, io);
    if (step == QLatin1String("grade")) return runGradeFolder(parser, args, io);
    if (step == QLatin1String("status")) return runStatus(args, io);
    if (step == QLatin1String("roster")) return runRoster(args, io);
    if (step == QLatin1String("handout")) return runHandoutFolder(parser, args, io);
    if (step == QLatin1String("collect")) return runCollectFolder(args, io);
    return io.fail(ToolUsage,
                   QStringLiteral("class: no step \"%1\": new, scan, grade, status, "
                                  "roster, handout or collect (see tsttool class --help)")
                       .arg(step));
}

}  // namespace

const Command& classCommand() {
    static const Command command{
        QStringLiteral("class"),
        QStringLiteral("class new|scan|grade|status... FOLDER"),
        QStringLiteral("Keep a class in a folder."),
        QStringLiteral(
            "A class is a folder of plain files (class.json, the test, its grading decisions, "
            "roster.csv, batches/ of answers rows) that can be copied, backed up or put on a "
            "share; nothing inside names a path outside it. \"class new FOLDER TEST.tst "
            "[--roster CSV] [--answers CSV]\" makes one, the answers coming in as its first "
            "batch. \"class scan FOLDER PAGES...\" reads marked sheets into a new batch beside "
            "the earlier ones; the same pages again are refused unless --replace is given, "
            "which replaces that batch alone. \"class grade FOLDER -o GRADEBOOK.csv [--xlsx X] "
            "[--ods O] [--report PDF] [--student-sheets PDF]\" grades every batch by the class's "
            "grading decisions and choices of "
            "sheets; a roster student without a sheet gets a row marked absent. \"class status "
            "FOLDER\" says what the class holds; \"class roster FOLDER ROSTER.csv\" chooses (or "
            "changes) its roster, keeping every decision. \"class handout FOLDER SHARE "
            "[--show-roster]\" "
            "writes a hand-out folder for a class on screen; \"class collect FOLDER SHARE\" "
            "brings its attempts in as a batch (collected again, that batch is brought up to "
            "date)."),
        {QStringLiteral("0  done"),
         QStringLiteral("3  done, but rows were left out, pages not graded or files named to "
                        "look at"),
         QStringLiteral("1  a file cannot be read or written, or the step was refused (a batch "
                        "from the same pages, a folder that holds a class)"),
         QStringLiteral("2  unusable arguments")},
        [](QCommandLineParser& p) {
            // The steps share one parser, so it knows all of these options whatever the step is,
            // and each run function asks only for its own. That is why the help texts made in this
            // file begin with the name of their step.
            p.addOption(outputOption());
            p.addOption(rosterOption());
            p.addOption(answersOption());
            p.addOption(replaceOption());
            p.addOption(xlsxOption());
            p.addOption(odsOption());
            p.addOption(reportOption());
            p.addOption(sheetsOption());
            p.addOption(showRosterOption());
            p.addPositionalArgument(
                QStringLiteral("STEP"),
                QStringLiteral("new, scan, grade, status, roster, handout or collect."));
            p.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The class folder."));
        },
        runClass,
        2,
        -1,
        0,
        false,
        [](const QStringList& arguments) {
            // Picks out the calls that come to guiForPdf: scan, and grade with one of its two PDF
            // outputs. A step that starts to use guiForPdf has to be added here as well. The empty
            // list is dealt with first because first() needs an element.
            if (arguments.isEmpty()) return false;
            if (arguments.first() == QLatin1String("scan")) return true;
            for (const QString& a : arguments) {
                // Looks at the words as typed, so both spellings have to be matched: "--report
                // out.pdf" gives a word of its own, "--report=out.pdf" a prefix. The = belongs to
                // the prefix so that a longer option name beginning the same way does not match.
                for (const char* option : {"--report", "--student-sheets"}) {
                    if (a == QLatin1String(option) ||
                        a.startsWith(QLatin1String(option) + QLatin1Char('=')))
                        return true;
                }
            }
            return false;
        }};
    return command;
}
