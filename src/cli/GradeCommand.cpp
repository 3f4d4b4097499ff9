// SPDX-License-Identifier: GPL-3.0-or-later
// grade FILE ANSWERS: one taker's letters; grade FILE --answers CSV -o OUT: a
// class, with its item analysis. The work is the class library's; here are
// only the arguments, the messages and the exit status.
#include <QFileInfo>

#include "classresults/ClassReport.h"
#include "classresults/StudentSheets.h"
#include "cli/Command.h"
#include "cli/PaperOptions.h"
#include "cli/ToolIo.h"
#include "files/Files.h"
#include "jobs/GradeClassJob.h"
#include "paper/PaperRequest.h"
#include "results/GradeReport.h"

namespace {

// This option decides between the two forms of the command: runGrade asks for it first. Like the
// other option functions it returns one static object, so setup and the later isSet and value
// calls use the same definition.
const QCommandLineOption& answersOption() {
    static const QCommandLineOption option(
        QStringLiteral("answers"),
        Tsttool::tr("Grade the class in CSV (student_id,name,version,answers), or in a "
                       "folder of such files read as one."),
        QStringLiteral("CSV"));
    return option;
}
const QCommandLineOption& reportOption() {
    static const QCommandLineOption option(
        QStringLiteral("report"), Tsttool::tr("Also write the item analysis report as a PDF."),
        QStringLiteral("PDF"));
    return option;
}
// gradeClassSettings reads the value as a whole number of at least 1. The upper limit MaxVersions
// is enforced there just when --printed-order is given too.
const QCommandLineOption& versionsOption() {
    static const QCommandLineOption option(
        QStringLiteral("versions"), Tsttool::tr("The test was printed in versions 1 to N."),
        QStringLiteral("N"));
    return option;
}
// It has no value name, so it is a plain switch. It is refused without --versions.
const QCommandLineOption& printedOrderOption() {
    static const QCommandLineOption option(
        QStringLiteral("printed-order"),
        Tsttool::tr("The answers stand in the order of each row's version as printed "
                       "(print --versions N --seed S), not in the test's own order."));
    return option;
}
const QCommandLineOption& paperOption() {
    static const QCommandLineOption option(
        QStringLiteral("paper"),
        Tsttool::tr("Paper of the report: a4 or letter (default: the locale's)."),
        QStringLiteral("SIZE"));
    return option;
}

const QCommandLineOption& gradingOption() {
    static const QCommandLineOption option(
        QStringLiteral("grading"),
        Tsttool::tr("Grade by the decisions in this grading file (TEST.grading.json)."),
        QStringLiteral("JSON"));
    return option;
}
const QCommandLineOption& rosterOption() {
    static const QCommandLineOption option(
        QStringLiteral("roster"),
        Tsttool::tr("Reconcile the class with this roster (name,student ID): absent "
                       "students, IDs not on it, students with two sheets."),
        QStringLiteral("CSV"));
    return option;
}
// This option and the folder option below can be given together; either one makes the job keep the
// graded rows from which the sheets are drawn.
const QCommandLineOption& studentSheetsOption() {
    static const QCommandLineOption option(
        QStringLiteral("student-sheets"),
        Tsttool::tr("Also write a result sheet for each student, a page each, as one PDF."),
        QStringLiteral("PDF"));
    return option;
}
const QCommandLineOption& studentSheetsFolderOption() {
    static const QCommandLineOption option(
        QStringLiteral("student-sheets-folder"),
        Tsttool::tr("Also write each student's result sheet as a PDF of its own into this "
                       "folder, named by student ID."),
        QStringLiteral("FOLDER"));
    return option;
}
const QCommandLineOption& xlsxOption() {
    static const QCommandLineOption option(
        QStringLiteral("xlsx"), Tsttool::tr("Also write the gradebook as a spreadsheet (.xlsx)."),
        QStringLiteral("XLSX"));
    return option;
}

// Undecided marks were graded wrong: each student who had one, and how many in
// all, so that the sheets are looked at again.
void tellUndecided(const GradeClassResult& graded, const QString& answersName, CommandIo& io) {
    // The students named one by one, the count of those not named and the closing total all come
    // from this result. With no undecided row the function prints nothing.
    const ClassGradingResult& result = graded.grading;
    if (result.undecidedRows == 0) return;
    // The name is shown in parentheses when the row has one; otherwise the ID stands alone. Both
    // pass through visibleLine because they come from the answers and are printed within a single
    // line.
    for (const UndecidedRow& row : result.undecided) {
        io.err << kTool << ": " << graded.where(answersName, row.line) << ": "
               << visibleLine(row.studentId)
               << (row.name.isEmpty() ? QString()
                                      : QStringLiteral(" (%1)").arg(visibleLine(row.name)))
               << ": " << plural(row.answers, "undecided answer", "undecided answers")
               << " counted wrong\n";
    }
    // The list can be shorter than the number of rows concerned. With 25 such rows and 20 in the
    // list, more is 5 and this line accounts for the rest; with equal numbers it is 0 and the line
    // is dropped.
    if (const qint64 more = result.undecidedRows - result.undecided.size(); more > 0) {
        io.err << kTool << ": " << answersName << ": and "
               << plural(int(more), "more student", "more students") << " with undecided answers\n";
    }
    io.err << kTool << ": " << answersName << ": "
           << plural(int(result.undecidedAnswers), "undecided answer", "undecided answers")
           << " counted wrong, of " << plural(int(result.undecidedRows), "student", "students")
           << "; review their sheets\n";
}

// The class's settings from the command line, or the exit status of a usage error.
int gradeClassSettings(const QCommandLineParser& parser, GradeClassSettings& settings,
                       CommandIo& io) {
    // The command's table admits one or two arguments because the form with ANSWERS needs two.
    // With --answers the letters come from the CSV, so a second argument is refused here.
    if (parser.positionalArguments().size() != 1) {
        return io.fail(ToolUsage, Tsttool::tr("grade: with --answers give only the test file"));
    }
    if (!parser.isSet(outputOption())) {
        return io.fail(ToolUsage, Tsttool::tr("grade: give the gradebook CSV to write with -o"));
    }
    // Wanting sheets in either form affects three things below: versionsForSheets, keepRows, and
    // whether --seed is accepted.
    const bool wantsSheets =
        parser.isSet(studentSheetsOption()) || parser.isSet(studentSheetsFolderOption());
    if (parser.isSet(versionsOption())) {
        bool number = false;
        // toInt reports failure through number, so "3x", an empty value and a number too large for
        // int are refused along with 0 and negative ones.
        settings.versions = parser.value(versionsOption()).toInt(&number);
        if (!number || settings.versions < 1) {
            return io.fail(ToolUsage,
                           Tsttool::tr("grade: --versions takes a number of 1 or more"));
        }
    }
    settings.printedOrder = parser.isSet(printedOrderOption());
    // The check of --versions above has already passed, so with the option set the number is at
    // least 1 here. Beyond this block, printed order therefore implies a number from 1 to
    // MaxVersions, on which the seed check below depends.
    if (settings.printedOrder) {
        if (!parser.isSet(versionsOption())) {
            return io.fail(ToolUsage, Tsttool::tr("grade: --printed-order needs --versions"));
        }
        if (settings.versions > MaxVersions) {
            return io.fail(ToolUsage, Tsttool::tr("grade: print makes at most %1 versions, "
                                                     "not %2")
                                          .arg(MaxVersions)
                                          .arg(settings.versions));
        }
    }
    settings.versionsForSheets = wantsSheets;
    // The seed of the versions as print made them: to put answers in printed
    // order back, and to number a student's result sheet as the student's paper did.
    if (settings.versions > 0 && settings.versions <= MaxVersions &&
        (settings.printedOrder || wantsSheets)) {
        // The seed is optional: without --seed the settings keep their initial one. With
        // --versions 4 --printed-order --seed 7 the condition holds and "7" is parsed; a seed that
        // cannot be parsed is a usage error.
        if (parser.isSet(paperSeedOption())) {
            const SeedResult seed = parseSeed(parser.value(paperSeedOption()));
            if (!seed) return io.fail(ToolUsage, QStringLiteral("grade: ") + seed.error);
            settings.seed = seed.seed;
        }
    } else if (parser.isSet(paperSeedOption()) && !wantsSheets) {
        // Printed order always enters the branch above, its number being in range by then. So a
        // seed that arrives here has neither printed order nor result sheets to serve, and is
        // refused rather than ignored.
        return io.fail(ToolUsage, Tsttool::tr("grade: --seed goes with --printed-order"));
    }
    settings.answersPath = parser.value(answersOption());
    settings.answersName = inputName(settings.answersPath);
    // One of two settings is filled: a name when the gradebook goes to standard output, which
    // runGradeClass then writes itself, or a path, in which case the writing is left to the
    // grading job.
    const QString gradebook = parser.value(outputOption());
    // Standard output gets the gradebook or nothing: it is graded whole first.
    if (isStandardStream(gradebook))
        settings.gradebookName = outputName(gradebook);
    else
        settings.gradebookPath = gradebook;
    // A path is set just when its option was given. The summary later tests rosterPath for being
    // empty to decide whether to mention the roster.
    if (parser.isSet(gradingOption())) settings.decisionsPath = parser.value(gradingOption());
    if (parser.isSet(rosterOption())) settings.rosterPath = parser.value(rosterOption());
    if (parser.isSet(xlsxOption())) settings.xlsxPath = parser.value(xlsxOption());
    // keepRows also tells writeClassPdfs whether sheets are due, and analyse is set for the report
    // alone, so a run without PDFs asks for neither.
    settings.keepRows = wantsSheets;
    settings.analyse = parser.isSet(reportOption());
    return ToolOk;
}

// What tsttool tells of a class as graded, before its summary.
void tellLeftOut(const GradeClassResult& graded, const QString& answersName, CommandIo& io) {
    for (const DuplicateSheets& d : graded.reconciliation.duplicates) {
        QStringList lines;
        for (qint64 line : d.lines) lines << graded.lineName(line);
        io.err << kTool << ": " << answersName << ": student " << d.id << " has " << d.lines.size()
               << " sheets (lines " << lines.join(QStringLiteral(", ")) << "); line "
               << graded.lineName(d.counted) << " counts\n";
    }
    // Each row left out is named by its place and its reason. Such rows are also what turns the
    // final status into ToolSkipped, through leftOut in the grading result.
    for (const RowProblem& problem : graded.leftOut) {
        io.err << kTool << ": " << graded.where(answersName, problem.line) << ": " << problem.reason
               << "; left out\n";
    }
}

// The report and the result sheets, which need the PDF writer.
int writeClassPdfs(const QCommandLineParser& parser, const GradeClassSettings& settings,
                   const GradeClassResult& graded, CommandIo& io) {
    // settings.test must point to the loaded test, as runGradeClass sets it before grading.
    const TestProgram& data = *settings.test;
    // completeBaseName cuts off just the last suffix, so unit3.final.tst gives the title
    // "unit3.final". The report and the sheets share it.
    const QString title = QFileInfo(settings.testPath).completeBaseName();
    QPageSize::PageSizeId paper = localPaperSize();
    // The result of parsePaperSize can be passed over here because runGradeClass has already
    // refused a size it does not know. Without --paper the local size stays.
    if (parser.isSet(paperOption())) parsePaperSize(parser.value(paperOption()), &paper);
    // Declared outside the blocks so that the report and the sheets share one application, which
    // stays alive until the last PDF is made.
    std::unique_ptr<QGuiApplication> app;
    if (parser.isSet(reportOption())) {
        if (!guiForPdf(app, QStringLiteral("grade"), io)) return ToolFault;
        ClassReportOptions report;
        report.pageSize = paper;
        report.title = title;
        // Decisions are put in the report just when a grading file was read; otherwise the
        // report's options keep their initial state.
        if (graded.decisionsRead) report.decisions = decisionTexts(graded.decisions, data);
        const QByteArray pdf = classReportPdf(graded.analysis, data, report);
        // The PDF is complete in memory before it is written. A failed write ends the function, so
        // no sheets follow a report that could not be saved.
        if (!writeOutput(parser.value(reportOption()), pdf, io)) return ToolFault;
    }
    // Without result sheets the work is done here, also when neither PDF was asked for, and then
    // no application is made.
    if (!settings.keepRows) return ToolOk;
    // After a report the application exists already. Qt allows one application object at a time,
    // so it is made here just when the report did not need it.
    if (!app && !guiForPdf(app, QStringLiteral("grade"), io)) return ToolFault;
    StudentSheetOptions sheets;
    sheets.title = title;
    sheets.pageSize = paper;
    sheets.decisions = graded.decisionsUsed(settings);
    sheets.versions = graded.versions;
    // The order of the conditions matters: studentSheetsPdf is an argument of the second one, so
    // the PDF is built just when its option was given.
    if (parser.isSet(studentSheetsOption()) &&
        !writeOutput(parser.value(studentSheetsOption()),
                     studentSheetsPdf(graded.rows, data, settings.count, sheets), io))
        return ToolFault;
    // The message takes the path from the result and not from the option, so that it names the
    // place where writing failed.
    if (parser.isSet(studentSheetsFolderOption())) {
        const FileResult written = writeStudentSheetFolder(
            parser.value(studentSheetsFolderOption()), graded.rows, data, settings.count, sheets);
        if (!written)
            return io.fail(ToolFault,
                           Tsttool::tr("%1: cannot write: %2").arg(written.path, written.error));
    }
    return ToolOk;
}

// Settings are checked first, then the test is loaded, the class graded, the messages and the
// summary printed, and the PDFs made last. A PDF that fails therefore leaves the gradebook and its
// summary in place.
int runGradeClass(const QCommandLineParser& parser, CommandIo& io) {
    GradeClassSettings settings;
    if (const int usage = gradeClassSettings(parser, settings, io); usage != ToolOk) return usage;
    // The size parsed here is thrown away; the point is to refuse a mistyped --paper before the
    // test is read or the class graded. writeClassPdfs parses it again for use.
    if (QPageSize::PageSizeId paper;
        parser.isSet(paperOption()) && !parsePaperSize(parser.value(paperOption()), &paper))
        return io.fail(ToolUsage, Tsttool::tr("grade: --paper takes a4 or letter"));
    const QString path = parser.positionalArguments().first();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadQuestions(path, *data, count, io)) return ToolFault;
    // The settings hold a bare pointer, while data owns the test. data must live as long as the
    // settings are used, which includes the call of writeClassPdfs.
    settings.test = data.get();
    settings.count = count;
    settings.testPath = path;
    // With the settings as its sole argument this call picks the job's function of the same name,
    // not the one it stands in.
    const GradeClassResult graded = runGradeClass(settings);
    const QString& answersName = settings.answersName;
    // Told before the check of stop, so that when no row could be graded the reasons for the
    // single rows come ahead of the error.
    tellLeftOut(graded, answersName, io);
    // XlsxSave is let through: the gradebook and the messages are still delivered, and the failure
    // is returned after them. Every other stop ends the command here, before the gradebook would
    // go to standard output.
    if (graded.stop != GradeClassResult::None && graded.stop != GradeClassResult::XlsxSave) {
        // This stop comes from an option that does not suit the answers, so it is told as a usage
        // error with its remedy; the others are faults with the job's own text.
        if (graded.grading.answersInTestOrder) {
            return io.fail(ToolUsage,
                           Tsttool::tr("%1: these answers stand in the test's own order "
                                          "already, as a scan writes them; grade them without "
                                          "--printed-order")
                               .arg(answersName));
        }
        return io.fail(ToolFault, graded.error);
    }
    // Rows not on the roster, and absent students below, are told but do not change the exit
    // status, which depends on the rows left out.
    for (const SheetRow& row : graded.reconciliation.unknown) {
        io.err << kTool << ": " << graded.where(answersName, row.line) << ": student ID " << row.id
               << " is not on the roster\n";
    }
    for (const Student& student : graded.reconciliation.absent) {
        io.err << kTool << ": " << settings.rosterPath << ": " << student.name << " ("
               << student.id << ") has no row: absent\n";
    }
    const QString gradebook = parser.value(outputOption());
    const bool toStandardOutput = isStandardStream(gradebook);
    // The write comes before the summary, so that no class is called graded when its gradebook did
    // not reach standard output.
    if (toStandardOutput && !writeOutput(gradebook, graded.gradebook, io)) return ToolFault;
    // With the gradebook on standard output, the summary goes with the
    // messages, so that a pipe carries the gradebook alone.
    const ClassGradingResult& result = graded.grading;
    QTextStream& summary = toStandardOutput ? io.err : io.out;
    // On standard error the summary starts with the tool's name like the other messages; on
    // standard output it starts with the gradebook's name.
    if (toStandardOutput) summary << kTool << ": ";
    // For 28 students graded, 2 rows left out and a roster with 1 absent, the line for grades.csv
    // says that 28 students are graded, then 2 rows left out, then "; roster: 1 absent, 0 not on
    // it".
    summary << outputName(gradebook) << ": " << plural(int(result.graded), "student", "students")
            << " graded";
    if (result.leftOut > 0)
        summary << ", " << plural(int(result.leftOut), "row", "rows") << " left out";
    // The roster's figures are shown even when both are 0, which tells the user that the roster
    // was applied.
    if (!settings.rosterPath.isEmpty()) {
        summary << "; roster: " << graded.reconciliation.absent.size() << " absent, "
                << graded.reconciliation.unknown.size() << " not on it";
    }
    summary << '\n';
    tellUndecided(graded, answersName, io);
    // The failure let through above is returned here, after the summary and before any PDF is
    // begun.
    if (graded.stop == GradeClassResult::XlsxSave) return io.fail(ToolFault, graded.error);
    if (const int status = writeClassPdfs(parser, settings, graded, io); status != ToolOk)
        return status;
    // Undecided answers do not count here: a class with some but with no row left out still ends
    // with ToolOk.
    return result.leftOut > 0 ? ToolSkipped : ToolOk;
}

// With --answers the whole work goes to runGradeClass; the rest of this function grades a single
// taker and prints the report to standard output.
int runGrade(const QCommandLineParser& parser, CommandIo& io) {
    if (parser.isSet(answersOption())) return runGradeClass(parser, io);
    // These options have no effect on a single taker, so each is refused rather than silently
    // ignored. The first one set, in the order of this list, is named: --report gives "grade:
    // --report goes with --answers". A new option for classes belongs in this list too.
    for (const QCommandLineOption* option :
         {&outputOption(), &reportOption(), &versionsOption(), &paperOption(),
          &printedOrderOption(), &paperSeedOption(), &gradingOption(), &rosterOption(),
          &studentSheetsOption(), &studentSheetsFolderOption(), &xlsxOption()}) {
        if (parser.isSet(*option)) {
            return io.fail(
                ToolUsage,
                Tsttool::tr("grade: --%1 goes with --answers").arg(option->names().constLast()));
        }
    }
    // The table also admits one argument, for the form with --answers. Here both are needed, and
    // this check is what makes at(1) below valid.
    if (parser.positionalArguments().size() != 2) {
        return io.fail(ToolUsage, Tsttool::tr("grade: usage: tsttool grade FILE ANSWERS, or "
                                                 "grade FILE --answers CSV -o OUT (see tsttool "
                                                 "grade --help)"));
    }
    const QString path = parser.positionalArguments().at(0);
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadQuestions(path, *data, count, io)) return ToolFault;
    const GradeReportResult graded = gradeReport(*data, count, parser.positionalArguments().at(1));
    // Letters that cannot be graded against the test are a usage error, while a test that cannot
    // be loaded is a ToolFault above.
    if (!graded) return io.fail(ToolUsage, QStringLiteral("%1: %2").arg(path, graded.error));
    io.out << visibleText(graded.report);
    return ToolOk;
}

// Works on the raw arguments, without a parser. An option counts when it stands alone or is
// followed by "=": --report and --report=r.pdf match, --reporter does not. The "=" also keeps
// --student-sheets from matching --student-sheets-folder, which has its own entry. The three names
// are the options for which writeClassPdfs makes an application, so a further PDF option must be
// added here.
bool writesReport(const QStringList& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const QString& a) {
        for (const char* option : {"--report", "--student-sheets", "--student-sheets-folder"}) {
            if (a == QLatin1String(option) || a.startsWith(QLatin1String(option) + QLatin1Char('=')))
                return true;
        }
        return false;
    });
}

}  // namespace

// The values after runGrade are matched by position: at least 1 argument, at most 2, 1 of them an
// input file, no companion file, and writesReport as the test for a PDF. The input count is 1
// because a second argument is the letters themselves and not a file.
const Command& gradeCommand() {
    static const Command command{
        QStringLiteral("grade"),
        QStringLiteral("grade FILE ANSWERS|--answers CSV -o OUT"),
        Tsttool::tr("Grade answers, or a whole class."),
        Tsttool::tr(
            "Grades ANSWERS, one letter A, B, C or D a question (for example ABDC), as the "
            "test-taking program does and prints what its results window shows: the three "
            "score lines, then the answers four to a row, a wrong one framed by X. With "
            "--answers: grades every row of CSV (student_id,name,version,answers; the "
            "heading is optional; CSV \"-\" or a pipe is read whole first; a folder: its .csv "
            "files, as the shards of a scan write them, read as one in the order of their names, "
            "numbers as numbers) by the same rule into "
            "the gradebook CSV OUT: student_id, "
            "name, version, right, percent, then Q1, Q2, ... holding each letter, a wrong one "
            "framed by X (XBX). In answers, a question's letter is A-D, a blank or - for no "
            "answer, * for an undecided mark (never right), in the test's own question "
            "order; with --printed-order, in the order of the row's version as print --versions N "
            "--seed S printed it (give grade the same --versions and --seed), and put back; a "
            "scan's answers, whose heading names them answers_in_test_order, are refused "
            "with --printed-order. Each student with undecided answers is named on standard "
            "error with how many were counted wrong, so that the sheets are reviewed. A "
            "row that cannot be graded (fields missing, a version outside 1..N with "
            "--versions N, the wrong number of answers, other letters) is reported with its "
            "line and left out. Text fields that begin with = + - @ get a leading ' so that "
            "spreadsheets never run them as formulas. --report writes the item analysis: "
            "test figures (mean, median, standard deviation, KR-20, standard error), a score "
            "histogram, each question's facility and discrimination, its options as bars "
            "with the key marked, and flags in words. Needs no display. --grading JSON grades "
            "by the teacher's decisions (accepted letters, dropped questions, credit for all, "
            "points, a penalty for a wrong answer, the pass mark; see the README): the "
            "gradebook adds points, points_percent and, with a pass mark, passed, and the "
            "report states the decisions on its first page. --roster CSV lists students "
            "without a row as absent and rows whose ID is not on the roster; of a student's "
            "two sheets the first counts and the others are left out. --student-sheets PDF "
            "writes a page for each student (score, each answer beside the key, numbered as "
            "the student's version printed them with --versions N), "
            "--student-sheets-folder FOLDER a PDF each named by ID, --xlsx XLSX the gradebook "
            "as a spreadsheet with numbers as numbers."),
        {Tsttool::tr("0  graded (with --answers: every row)"),
         Tsttool::tr("3  --answers: the gradebook was written, but rows were left out"),
         Tsttool::tr("1  the file cannot be read as a test, or has no questions; the CSV "
                        "cannot be read, no row could be graded (nothing is written), or an "
                        "output cannot be written"),
         Tsttool::tr("2  unusable arguments, also ANSWERS of the wrong length or with other "
                        "letters, or --printed-order on a scan's answers")},
        [](QCommandLineParser& p) {
            // Each option that the functions above ask about must be added here, because
            // QCommandLineParser answers isSet with false, and a warning, for one it does not
            // know.
            p.addOption(answersOption());
            p.addOption(outputOption());
            p.addOption(reportOption());
            p.addOption(versionsOption());
            p.addOption(printedOrderOption());
            p.addOption(paperSeedOption());
            p.addOption(paperOption());
            p.addOption(gradingOption());
            p.addOption(rosterOption());
            p.addOption(studentSheetsOption());
            p.addOption(studentSheetsFolderOption());
            p.addOption(xlsxOption());
            p.addPositionalArgument(QStringLiteral("FILE"), Tsttool::tr("A test file."));
            p.addPositionalArgument(QStringLiteral("ANSWERS"),
                                    Tsttool::tr("The letters chosen, one a question."));
        },
        runGrade,
        1,
        2,
        1,
        false,
        writesReport};
    return command;
}
