// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Tool.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "classresults/ClassGrading.h"
#include "classresults/ClassReport.h"
#include "formats/Conversion.h"
#include "cli/PaperOptions.h"
#include "classresults/Roster.h"
#include "testfile/TestInspection.h"
#include "testfile/TestView.h"
#include "cli/ToolIo.h"
#include "paper/AnswerSheet.h"
#include "paper/HandOut.h"
#include "paper/ReviewPdf.h"
#include "paper/ScanRun.h"
#include "testfile/TestFile.h"

#ifndef TSTTOOL_VERSION
#define TSTTOOL_VERSION "0"
#endif

namespace {

const QString kTool = QStringLiteral("tsttool");

struct Io {
    QTextStream& out;
    QTextStream& err;
    bool outputFailed = false;  // a write to standard output failed and was told

    // One line on standard error; a line break from a file name is shown as \n.
    int fail(int status, const QString& message) {
        err << kTool << ": " << visibleLine(message) << '\n';
        return status;
    }
    void warn(const QString& message) { fail(ToolOk, message); }
};

QString plural(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// ---- The commands -----------------------------------------------------------

struct Command {
    QString name;
    QString synopsis;        // after "tsttool "
    QString summary;         // one line for the command list
    QString details;         // the rest of its help
    QStringList exitStatus;  // "N  meaning"
    void (*setup)(QCommandLineParser&);
    int (*run)(const QCommandLineParser&, Io&);
    int minArgs;
    int maxArgs;  // -1: no limit
};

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
const QCommandLineOption& questionsOption() {
    static const QCommandLineOption option(
        QStringLiteral("questions"),
        QStringLiteral("Import only questions N to M (or N alone) of those that can be imported, "
                       "at most 100."),
        QStringLiteral("N-M"));
    return option;
}
const QCommandLineOption& jsonOption() {
    static const QCommandLineOption option(QStringLiteral("json"),
                                           QStringLiteral("Print JSON for scripts."));
    return option;
}

// Inspects a test file, or standard input for "-".
Inspection inspect(const QString& path, TestProgram* data = nullptr, qint16* count = nullptr) {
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

// Loads the one test file that a command works on, or says why it cannot. The
// faults that do not stop the program go to warnings when given.
bool load(const QString& path, TestProgram& data, qint16& count, Io& io,
          QList<Fault>* warnings = nullptr) {
    const Inspection inspection = inspect(path, &data, &count);
    if (const Fault* fault = inspection.stopping()) {
        io.fail(ToolFault, faultLine(inputName(path), *fault));
        return false;
    }
    if (warnings) *warnings = inspection.faults;
    return true;
}

// load for the commands that need a question to work on: grade, print, sheets
// and scan.
bool loadQuestions(const QString& path, TestProgram& data, qint16& count, Io& io,
                   QList<Fault>* warnings = nullptr) {
    if (!load(path, data, count, io, warnings)) return false;
    if (count >= 1) return true;
    io.fail(ToolFault, path + QStringLiteral(": the test has no questions"));
    return false;
}

// The bytes of an import file, or of standard input for "-".
bool readInput(const QString& path, QByteArray* bytes, Io& io) {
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

// Writes a command's result to the file named by -o, or to standard output for "-".
bool writeOutput(const QString& path, const QByteArray& bytes, Io& io) {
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

// The files that a command reads: its arguments, but for grade only the first.
QStringList inputFiles(const QString& command, const QCommandLineParser& parser) {
    const QStringList arguments = parser.positionalArguments();
    return command == QLatin1String("grade") ? arguments.mid(0, 1) : arguments;
}

int runCheck(const QCommandLineParser& parser, Io& io) {
    bool anyFault = false;
    for (const QString& path : parser.positionalArguments()) {
        const Inspection inspection = inspect(path);
        anyFault = anyFault || !inspection.faults.isEmpty();
        const bool opened =
            inspection.faults.isEmpty() || inspection.faults.first().kind != Fault::CannotOpen;
        if (opened) {
            io.out << visibleLine(inputName(path)) << ": "
                   << plural(inspection.questions, "question", "questions") << ", "
                   << (inspection.faults.isEmpty()
                           ? QStringLiteral("no faults")
                           : plural(inspection.faults.size(), "fault", "faults"))
                   << '\n';
        }
        // A file that could not be read is the tool's trouble, not a finding.
        for (const Fault& fault : inspection.faults) {
            const QString line = faultLine(inputName(path), fault);
            if (fault.kind == Fault::CannotOpen)
                io.fail(ToolFault, line);
            else
                io.out << visibleLine(line) << '\n';
        }
    }
    return anyFault ? ToolFault : ToolOk;
}

int runShow(const QCommandLineParser& parser, Io& io) {
    const QString path = parser.positionalArguments().first();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!load(path, *data, count, io)) return ToolFault;
    if (parser.isSet(jsonOption())) {
        io.out << QString::fromUtf8(visibleJson(showJson(*data, count, path)));
    } else {
        io.out << visibleText(showText(*data, count, path));
    }
    return ToolOk;
}

// The PDF writer needs Qt Gui for its fonts, but never a screen. The
// application is made only when a PDF is due, so that a mistyped command line or
// a broken test file meets no start-up message of the platform.
bool guiForPdf(std::unique_ptr<QGuiApplication>& app, const QString& command, Io& io) {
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

const QCommandLineOption& answersOption() {
    static const QCommandLineOption option(
        QStringLiteral("answers"),
        QStringLiteral("Grade the class in CSV (student_id,name,version,answers)."),
        QStringLiteral("CSV"));
    return option;
}
const QCommandLineOption& reportOption() {
    static const QCommandLineOption option(
        QStringLiteral("report"), QStringLiteral("Also write the item analysis report as a PDF."),
        QStringLiteral("PDF"));
    return option;
}
const QCommandLineOption& versionsOption() {
    static const QCommandLineOption option(
        QStringLiteral("versions"), QStringLiteral("The test was printed in versions 1 to N."),
        QStringLiteral("N"));
    return option;
}
const QCommandLineOption& printedOrderOption() {
    static const QCommandLineOption option(
        QStringLiteral("printed-order"),
        QStringLiteral("The answers stand in the order of each row's version as printed "
                       "(print --versions N --seed S), not in the test's own order."));
    return option;
}
const QCommandLineOption& paperOption() {
    static const QCommandLineOption option(
        QStringLiteral("paper"),
        QStringLiteral("Paper of the report: a4 or letter (default: the locale's)."),
        QStringLiteral("SIZE"));
    return option;
}

// grade TEST --answers CSV -o GRADES.csv [--report PDF]: the work is the class
// library's; here are only the arguments, the messages and the exit status.
int runGradeClass(const QCommandLineParser& parser, Io& io) {
    if (parser.positionalArguments().size() != 1) {
        return io.fail(ToolUsage, QStringLiteral("grade: with --answers give only the test file"));
    }
    if (!parser.isSet(outputOption())) {
        return io.fail(ToolUsage, QStringLiteral("grade: give the gradebook CSV to write with -o"));
    }
    ClassGradingOptions options;
    if (parser.isSet(versionsOption())) {
        bool number = false;
        options.versions = parser.value(versionsOption()).toInt(&number);
        if (!number || options.versions < 1) {
            return io.fail(ToolUsage,
                           QStringLiteral("grade: --versions takes a number of 1 or more"));
        }
    }
    // The versions as print made them, to put answers in printed order back.
    PaperRequest printed;
    if (parser.isSet(printedOrderOption())) {
        if (!parser.isSet(versionsOption())) {
            return io.fail(ToolUsage, QStringLiteral("grade: --printed-order needs --versions"));
        }
        if (options.versions > MaxVersions) {
            return io.fail(ToolUsage, QStringLiteral("grade: print makes at most %1 versions, "
                                                     "not %2")
                                          .arg(MaxVersions)
                                          .arg(options.versions));
        }
        printed.versions = options.versions;
        if (parser.isSet(paperSeedOption())) {
            quint32 seed = 0;
            QString error;
            if (!parseSeed(parser.value(paperSeedOption()), &seed, &error))
                return io.fail(ToolUsage, QStringLiteral("grade: ") + error);
            printed.seed = seed;
        }
    } else if (parser.isSet(paperSeedOption())) {
        return io.fail(ToolUsage, QStringLiteral("grade: --seed goes with --printed-order"));
    }
    ClassReportOptions report;
    report.pageSize = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                          ? QPageSize::Letter
                          : QPageSize::A4;
    if (parser.isSet(paperOption()) &&
        !parsePaperSize(parser.value(paperOption()), &report.pageSize)) {
        return io.fail(ToolUsage, QStringLiteral("grade: --paper takes a4 or letter"));
    }
    const QString path = parser.positionalArguments().first();
    const QString answers = parser.value(answersOption());
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadQuestions(path, *data, count, io)) return ToolFault;
    if (printed.versions > 0)
        gradeInPrintedOrder(options, paperSet(*data, count, printed, path).versions);

    options.problem = [&](const RowProblem& problem) {
        io.err << kTool << ": " << answers << ':' << problem.line << ": " << problem.reason
               << "; left out\n";
    };
    const ClassGradingResult result =
        gradeClassFiles(*data, count, answers, parser.value(outputOption()), options);
    if (!result.error.isEmpty()) return io.fail(ToolFault, result.error);
    io.out << parser.value(outputOption()) << ": "
           << plural(int(result.graded), "student", "students") << " graded";
    if (result.leftOut > 0)
        io.out << ", " << plural(int(result.leftOut), "row", "rows") << " left out";
    io.out << '\n';

    if (parser.isSet(reportOption())) {
        std::unique_ptr<QGuiApplication> app;
        if (!guiForPdf(app, QStringLiteral("grade"), io)) return ToolFault;
        report.title = QFileInfo(path).completeBaseName();
        const QByteArray pdf = classReportPdf(analyseClass(result.tally, *data), *data, report);
        if (!writeOutput(parser.value(reportOption()), pdf, io)) return ToolFault;
    }
    return result.leftOut > 0 ? ToolSkipped : ToolOk;
}

int runGrade(const QCommandLineParser& parser, Io& io) {
    if (parser.isSet(answersOption())) return runGradeClass(parser, io);
    for (const QCommandLineOption* option :
         {&outputOption(), &reportOption(), &versionsOption(), &paperOption(),
          &printedOrderOption(), &paperSeedOption()}) {
        if (parser.isSet(*option)) {
            return io.fail(
                ToolUsage,
                QStringLiteral("grade: --%1 goes with --answers").arg(option->names().constLast()));
        }
    }
    if (parser.positionalArguments().size() != 2) {
        return io.fail(ToolUsage, QStringLiteral("grade: usage: tsttool grade FILE ANSWERS, or "
                                                 "grade FILE --answers CSV -o OUT (see tsttool "
                                                 "grade --help)"));
    }
    const QString path = parser.positionalArguments().at(0);
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadQuestions(path, *data, count, io)) return ToolFault;
    QString report;
    QString error;
    if (!gradeReport(*data, count, parser.positionalArguments().at(1), &report, &error)) {
        return io.fail(ToolUsage, QStringLiteral("%1: %2").arg(path, error));
    }
    io.out << visibleText(report);
    return ToolOk;
}

int runExport(const QCommandLineParser& parser, Io& io) {
    const bool gift = parser.isSet(giftOption());
    const bool aiken = parser.isSet(aikenOption());
    if (int(gift) + int(aiken) + int(parser.isSet(moodleOption())) != 1) {
        return io.fail(ToolUsage,
                       QStringLiteral("export: give one of --gift, --moodle-xml and --aiken"));
    }
    const QString path = parser.positionalArguments().first();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!load(path, *data, count, io)) return ToolFault;

    // A question that the format cannot carry with its texts and its grade is left
    // out, and named once the rest is written; the exit status tells.
    const ExportedTest exported = exportTest(*data, count,
                                             gift    ? ExportFormat::Gift
                                             : aiken ? ExportFormat::Aiken
                                                     : ExportFormat::MoodleXml);
    auto tell = [&](const QStringList& lines) {
        for (const QString& line : lines) io.err << kTool << ": " << path << ": " << line << '\n';
    };
    tell(exported.warnings);
    if (!exported.error.isEmpty()) {
        tell(exported.leftOut);
        return io.fail(ToolFault, path + QStringLiteral(": ") + exported.error);
    }
    const QString target =
        parser.isSet(outputOption()) ? parser.value(outputOption()) : QStringLiteral("-");
    if (!writeOutput(target, exported.bytes, io)) return ToolFault;
    tell(exported.leftOut);
    return exported.everyQuestion ? ToolOk : ToolSkipped;
}

int runImport(const QCommandLineParser& parser, Io& io) {
    const bool gift = parser.isSet(giftOption());
    const bool moodle = parser.isSet(moodleOption());
    const bool aiken = parser.isSet(aikenOption());
    if (int(gift) + int(moodle) + int(aiken) + int(parser.isSet(csvOption())) != 1) {
        return io.fail(ToolUsage, QStringLiteral("import: give one of --gift, --moodle-xml, "
                                                 "--aiken and --csv"));
    }
    QuestionRange range;
    if (QString error; parser.isSet(questionsOption()) &&
                       !parseQuestionRange(parser.value(questionsOption()), &range, &error)) {
        return io.fail(ToolUsage, QStringLiteral("import: --questions: ") + error);
    }
    if (!parser.isSet(outputOption())) {
        return io.fail(ToolUsage, QStringLiteral("import: give the test file to write with -o"));
    }
    const QString path = parser.positionalArguments().first();
    const QString target = parser.value(outputOption());

    QByteArray input;
    if (!readInput(path, &input, io)) return ToolFault;
    const ImportedTest test = importTest(input,
                                         gift     ? ImportFormat::Gift
                                         : moodle ? ImportFormat::MoodleXml
                                         : aiken  ? ImportFormat::Aiken
                                                  : ImportFormat::Csv,
                                         range);
    for (const ImportNote& note : test.skipped + test.warnings)
        io.err << kTool << ": " << importNoteLine(path, note) << '\n';
    if (!test.writable()) return io.fail(ToolFault, importFailureLine(path, test));
    if (isStandardStream(target)) {
        // A test on standard output has no place for its companion, and the
        // summary goes with the messages.
        if (!writeOutput(target, testFileBytes(test.data, test.count), io)) return ToolFault;
    } else if (FileResult written = writeImportedTest(test, target); !written) {
        return io.fail(ToolFault,
                       QStringLiteral("%1: cannot write: %2").arg(written.path, written.error));
    }
    QTextStream& summary = isStandardStream(target) ? io.err : io.out;
    if (isStandardStream(target)) summary << kTool << ": ";
    summary << visibleLine(outputName(target)) << ": "
            << plural(test.count, "question", "questions") << " imported";
    if (!test.skipped.isEmpty()) summary << ", " << test.skipped.size() << " skipped";
    summary << '\n';
    return test.skipped.isEmpty() ? ToolOk : ToolSkipped;
}

const QCommandLineOption& keyOption() {
    static const QCommandLineOption option(
        QStringLiteral("key"),
        QStringLiteral("Write the answer keys to FILE (a PDF of their own)."),
        QStringLiteral("FILE"));
    return option;
}

int runPrint(const QCommandLineParser& parser, Io& io) {
    if (!parser.isSet(outputOption())) {
        return io.fail(ToolUsage, QStringLiteral("print: give the PDF file to write with -o"));
    }
    PaperRequest request;
    QString error;
    if (!readPaperRequest(parser, &request, &error)) return io.fail(ToolUsage, "print: " + error);
    const QString target = parser.value(outputOption());
    const QString keyTarget = parser.value(keyOption());
    const QString path = parser.positionalArguments().first();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    QList<Fault> faults;
    if (!loadQuestions(path, *data, count, io, &faults)) return ToolFault;
    // What check reports is what a key printed from this test gets wrong.
    for (const Fault& fault : faults)
        io.warn(QStringLiteral("warning: ") + faultLine(inputName(path), fault));

    std::unique_ptr<QGuiApplication> app;
    if (!guiForPdf(app, QStringLiteral("print"), io)) return ToolFault;
    const PaperSet set = paperSet(*data, count, request, path);
    if (parser.isSet(keyOption()) &&
        !writeOutput(keyTarget, keyPdf(*data, set.versions, set.title, request.paper), io)) {
        return ToolFault;
    }
    return writeOutput(target, handOutPdf(*data, set.versions, set.title, request.paper), io)
               ? ToolOk
               : ToolFault;
}

const QCommandLineOption& rosterOption() {
    static const QCommandLineOption option(
        QStringLiteral("roster"),
        QStringLiteral("A CSV of the students, name then student ID: one sheet each."),
        QStringLiteral("FILE"));
    return option;
}

int runSheets(const QCommandLineParser& parser, Io& io) {
    if (!parser.isSet(outputOption())) {
        return io.fail(ToolUsage, QStringLiteral("sheets: give the PDF file to write with -o"));
    }
    PaperRequest request;
    QString error;
    if (!readPaperRequest(parser, &request, &error)) return io.fail(ToolUsage, "sheets: " + error);
    const QString path = parser.positionalArguments().first();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadQuestions(path, *data, count, io)) return ToolFault;

    QList<Student> students;
    if (parser.isSet(rosterOption())) {
        if (!readRosterFile(parser.value(rosterOption()), &students, &error))
            return io.fail(ToolFault, error);
    }

    std::unique_ptr<QGuiApplication> app;
    if (!guiForPdf(app, QStringLiteral("sheets"), io)) return ToolFault;
    const PaperSet set = paperSet(*data, count, request, path);
    const QByteArray pdf = answerSheetsPdf(*data, set.versions, set.title, set.fingerprint,
                                           students, request.paper);
    return writeOutput(parser.value(outputOption()), pdf, io) ? ToolOk : ToolFault;
}

const QCommandLineOption& reviewOption() {
    static const QCommandLineOption option(
        QStringLiteral("review"),
        QStringLiteral("Write a PDF with every sheet read, its marks circled and each undecided "
                       "question highlighted."),
        QStringLiteral("FILE"));
    return option;
}

int runScan(const QCommandLineParser& parser, Io& io) {
    if (!parser.isSet(outputOption())) {
        return io.fail(ToolUsage, QStringLiteral("scan: give the answers file to write with -o"));
    }
    QStringList inputs = parser.positionalArguments();
    const QString path = inputs.takeFirst();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadQuestions(path, *data, count, io)) return ToolFault;
    QList<ScanPage> pages;
    QString error;
    if (!listScanPages(inputs, &pages, &error)) return io.fail(ToolFault, error);
    std::unique_ptr<QGuiApplication> app;
    if (!guiForPdf(app, QStringLiteral("scan"), io)) return ToolFault;
    // The review is written page by page as the scan goes, into a file that
    // replaces the old one only when it is whole.
    std::unique_ptr<QSaveFile> reviewFile;
    std::unique_ptr<ReviewPdf> review;
    if (parser.isSet(reviewOption())) {
        reviewFile = std::make_unique<QSaveFile>(parser.value(reviewOption()));
        if (!reviewFile->open(QIODevice::WriteOnly)) {
            return io.fail(ToolFault,
                           QStringLiteral("%1: cannot write: %2")
                               .arg(parser.value(reviewOption()), reviewFile->errorString()));
        }
        review = std::make_unique<ReviewPdf>(reviewFile.get());
    }

    // A long scan shows how far it is, on a terminal only.
    const bool terminal = isatty(fileno(stderr));
    const ScanSummary summary = scanPages(
        *data, count, testFingerprint(testFileBytes(*data, count)), pages, 200,
        [&](int done, int total) {
            if (!terminal) return;
            io.err << QStringLiteral("\rtsttool: scanning page %1 of %2").arg(done).arg(total);
            if (done == total) io.err << '\n';
            io.err.flush();
        },
        review.get());
    if (review) {
        const bool any = review->pages() > 0;
        review.reset();  // ends the PDF
        if (!any) {
            reviewFile->cancelWriting();
        } else if (!reviewFile->commit()) {
            return io.fail(ToolFault,
                           QStringLiteral("%1: cannot write: %2")
                               .arg(parser.value(reviewOption()), reviewFile->errorString()));
        }
    }
    for (const QString& line : summary.notGraded)
        io.err << kTool << ": " << line << ", not graded\n";
    for (const QString& line : summary.toReview) io.err << kTool << ": " << line << '\n';
    if (summary.rows.isEmpty()) {
        return io.fail(ToolFault,
                       QStringLiteral("no sheet could be graded; no answers were written"));
    }
    const QString target = parser.value(outputOption());
    if (!writeOutput(target, answersCsv(summary.rows), io)) return ToolFault;
    io.out << target << ": " << plural(int(summary.rows.size()), "sheet", "sheets") << " read";
    if (!summary.notGraded.isEmpty()) {
        io.out << ", " << plural(int(summary.notGraded.size()), "page", "pages") << " not graded";
    }
    if (!summary.toReview.isEmpty()) {
        io.out << ", " << plural(int(summary.toReview.size()), "sheet", "sheets") << " to review";
    }
    io.out << '\n';
    return summary.notGraded.isEmpty() && summary.toReview.isEmpty() ? ToolOk : ToolSkipped;
}

const QList<Command>& commands() {
    static const QList<Command> list = {
        {QStringLiteral("check"),
         QStringLiteral("check FILE..."),
         QStringLiteral("Report the faults of test files."),
         QStringLiteral(
             "Reads each test file as the program does and prints the number of questions and "
             "every fault with its place (byte offset, question, item): a question cut short, "
             "more than 100 questions, blanks or empty lines after the last question, an item "
             "longer than its field, bytes after an item's closing quote, an answer letter "
             "other than A to D (A or B for true/false), a type other than M or T, a "
             "true/false question with text in option C or D, a blank question text, a right "
             "answer that names a blank option, a blank option before one with text. A file "
             "that cannot be opened is reported on standard error and counts as a file with a "
             "fault; the other files are still checked. FILE \"-\" is standard input."),
         {QStringLiteral("0  no faults"), QStringLiteral("1  a fault in any of the files"),
          QStringLiteral("2  unusable arguments")},
         [](QCommandLineParser& p) {
             p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Test files."),
                                     QStringLiteral("FILE..."));
         },
         runCheck,
         1,
         -1},
        {QStringLiteral("show"),
         QStringLiteral("show FILE [--json]"),
         QStringLiteral("Print a test in readable form."),
         QStringLiteral("Prints every question with its type, its options lettered A to D and "
                        "the right letter, trailing blanks trimmed. With --json: an object with "
                        "\"file\", \"questionCount\" and \"questions\", each with \"number\", "
                        "\"type\", \"question\", \"options\" (all four) and \"answer\"."),
         {QStringLiteral("0  shown"), QStringLiteral("1  the file cannot be read as a test"),
          QStringLiteral("2  unusable arguments")},
         [](QCommandLineParser& p) {
             p.addOption(jsonOption());
             p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A test file."));
         },
         runShow,
         1,
         1},
        {QStringLiteral("grade"),
         QStringLiteral("grade FILE ANSWERS|--answers CSV -o OUT"),
         QStringLiteral("Grade answers, or a whole class."),
         QStringLiteral(
             "Grades ANSWERS, one letter A, B, C or D a question (for example ABDC), as the "
             "test-taking program does and prints what its results window shows: the three "
             "score lines, then the answers four to a row, a wrong one framed by X. With "
             "--answers: grades every row of CSV (student_id,name,version,answers; the "
             "heading is optional) by the same rule into the gradebook CSV OUT: student_id, "
             "name, version, right, percent, then Q1, Q2, ... holding each letter, a wrong one "
             "framed by X (XBX). In answers, a question's letter is A-D, a blank or - for no "
             "answer, * for an undecided mark (never right), in the test's own question "
             "order; with --printed-order, in the order of the row's version as print --versions N "
             "--seed S printed it (give grade the same --versions and --seed), and put back. A "
             "row that cannot be graded (fields missing, a version outside 1..N with "
             "--versions N, the wrong number of answers, other letters) is reported with its "
             "line and left out. Text fields that begin with = + - @ get a leading ' so that "
             "spreadsheets never run them as formulas. --report writes the item analysis: "
             "test figures (mean, median, standard deviation, KR-20, standard error), a score "
             "histogram, each question's facility and discrimination, its options as bars "
             "with the key marked, and flags in words. Needs no display."),
         {QStringLiteral("0  graded (with --answers: every row)"),
          QStringLiteral("3  --answers: the gradebook was written, but rows were left out"),
          QStringLiteral("1  the file cannot be read as a test, or has no questions; the CSV "
                         "cannot be read, no row could be graded (nothing is written), or an "
                         "output cannot be written"),
          QStringLiteral("2  unusable arguments, also ANSWERS of the wrong length or with other "
                         "letters")},
         [](QCommandLineParser& p) {
             p.addOption(answersOption());
             p.addOption(outputOption());
             p.addOption(reportOption());
             p.addOption(versionsOption());
             p.addOption(printedOrderOption());
             p.addOption(paperSeedOption());
             p.addOption(paperOption());
             p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A test file."));
             p.addPositionalArgument(QStringLiteral("ANSWERS"),
                                     QStringLiteral("The letters chosen, one a question."));
         },
         runGrade,
         1,
         2},
        {QStringLiteral("export"),
         QStringLiteral("export --FORMAT FILE [-o OUT]"),
         QStringLiteral("Write a test as GIFT, XML, Aiken."),
         QStringLiteral(
             "Writes the test in UTF-8 to standard output or to OUT. Every question gives the "
             "credit it gives in the test: its right option full credit, every other none. A "
             "true/false question whose options read True and False becomes true/false, one "
             "with other texts a two-option multiple choice. Texts are plain text as in the "
             "test; line breaks become the format's own. Moodle XML keeps the letters A to D "
             "and the order of the options (numbered ABCD, never shuffled); GIFT has no place "
             "for them, so the platform numbers and orders the options as its own settings "
             "say; Aiken keeps them. A question that the format cannot carry as it stands is "
             "left out, named with the reason on standard error: a blank option (a platform "
             "drops it: the letters after it would shift, or no option would be right), in "
             "GIFT a text holding one of the readers' stand-ins such as \"&&058;\", in Moodle "
             "XML a control character other than tab. Aiken holds multiple choice only: "
             "true/false becomes options True and False, line breaks become blanks, and it "
             "also leaves out a text of one character or a text beginning like \"A)\" or "
             "\"ANSWER:\"."),
         {QStringLiteral("0  every question exported"),
          QStringLiteral("3  exported, but questions were left out"),
          QStringLiteral("1  nothing was exported: the file cannot be read, an answer letter "
                         "names no option, no question can be exported, or OUT cannot be "
                         "written"),
          QStringLiteral("2  unusable arguments")},
         [](QCommandLineParser& p) {
             p.addOption(giftOption());
             p.addOption(moodleOption());
             p.addOption(aikenOption());
             p.addOption(outputOption());
             p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A test file."));
         },
         runExport,
         1,
         1},
        {QStringLiteral("import"),
         QStringLiteral("import --FORMAT FILE -o TEST.tst"),
         QStringLiteral("Make a test from another format."),
         QStringLiteral(
             "Reads UTF-8 GIFT, Moodle XML, Aiken or CSV and writes a test file and its "
             "companion .lyt file. Imported: multiple choice with exactly one right answer and "
             "at most four options, and true/false (options True and False, answer A for true, "
             "B for false). Every other question is reported with its line and skipped; in "
             "Moodle XML also with its number and name. GIFT and Moodle XML are read as the "
             "learning platform reads them: GIFT true/false is {T}, {TRUE}, {F} or {FALSE} in "
             "capitals ({t} is a short-answer question there), and in Moodle XML an answer of "
             "fraction 100 is right and every other must be 0. HTML (GIFT [html], Moodle XML's "
             "default) becomes the text it shows: tags dropped, entities decoded, <br>, "
             "paragraphs, list items and table cells as line breaks, with a warning when an "
             "image, a table or other content that a test cannot show was lost. Aiken: a "
             "question line, two to four option lines \"A) text\" or \"A. text\", then "
             "\"ANSWER: X\". CSV rows are: question, options A to D, answer letter, type (M or "
             "T), separated by commas or, as many spreadsheets write them, semicolons; a first "
             "row of column names is a heading and passed over. Texts longer than their fields "
             "are cut, with a warning naming the question. A test holds at most 100 questions: "
             "a bigger bank is refused unless --questions picks at most 100 of them, counted "
             "over the questions that can be imported in the order of the file (a bank of 150 "
             "becomes two tests with --questions 1-100 and --questions 101-150; a range past "
             "the end stops at the last question). Nothing is written when the import fails."),
         {QStringLiteral("0  every question imported"),
          QStringLiteral("3  the test was written, but questions were skipped"),
          QStringLiteral("1  nothing was written: unreadable input, no question, more than 100 "
                         "without --questions, or TEST.tst cannot be written"),
          QStringLiteral("2  unusable arguments")},
         [](QCommandLineParser& p) {
             p.addOption(giftOption());
             p.addOption(moodleOption());
             p.addOption(aikenOption());
             p.addOption(csvOption());
             p.addOption(outputOption());
             p.addOption(questionsOption());
             p.addPositionalArgument(QStringLiteral("FILE"),
                                     QStringLiteral("A GIFT, Moodle XML, Aiken or CSV file."));
         },
         runImport,
         1,
         1},
        {QStringLiteral("print"),
         QStringLiteral("print FILE -o TEST.pdf [--key KEY.pdf]"),
         QStringLiteral("Print a hand-out and its keys."),
         QStringLiteral(
             "Writes the hand-out as a PDF: a title (--title, else the file's name without its "
             "extension), a line for the name and the date, the numbered questions with their "
             "options lettered A to D (A and B for true/false; a blank option is left off), and "
             "\"Page N of M\" on every page. No answer is printed on it: --key writes the "
             "answer keys to a PDF of their own. With --versions N the hand-out holds N versions "
             "one after the other, each with its questions and the options of each "
             "multiple-choice question in another order (true/false keeps True, False; a blank "
             "option never comes before a filled one), each page naming its version, and the "
             "key file holds one key a version. The same seed makes the same versions; without "
             "--seed the seed is taken from the test, so the versions of one test, and its "
             "answer sheets, always agree. Warns of every fault that check reports in the "
             "test, such as a right answer that names a blank option. Needs no display."),
         {QStringLiteral("0  written"),
          QStringLiteral("1  the file cannot be read as a test or has no questions, or a PDF "
                         "cannot be written"),
          QStringLiteral("2  unusable arguments")},
         [](QCommandLineParser& p) {
             p.addOption(outputOption());
             p.addOption(keyOption());
             addPaperOptions(p, true);
             p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A test file."));
         },
         runPrint,
         1,
         1},
        {QStringLiteral("sheets"),
         QStringLiteral("sheets FILE -o SHEETS.pdf [--roster CSV]"),
         QStringLiteral("Print answer sheets to scan."),
         QStringLiteral(
             "Writes answer sheets as a PDF, one page a sheet: bubbles A to D (A and B for "
             "true/false) for every question in the order of its version, four corner marks, "
             "and a code carrying the test's fingerprint, the version and the page, so a "
             "scanned sheet needs no other file. With --roster (UTF-8 CSV: name, student ID; an "
             "optional heading row begins with \"name\"): one sheet a student, the name and ID "
             "printed and in the code, the versions handed out in turn. Without: one blank sheet "
             "a version, with a name line and bubbles for an ID of up to 10 digits, to copy. "
             "Give the same --versions and --seed as to print. Needs no display."),
         {QStringLiteral("0  written"),
          QStringLiteral("1  the test or the roster cannot be read (the message names the "
                         "line), or the PDF cannot be written"),
          QStringLiteral("2  unusable arguments")},
         [](QCommandLineParser& p) {
             p.addOption(outputOption());
             p.addOption(rosterOption());
             addPaperOptions(p, true);
             p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A test file."));
         },
         runSheets,
         1,
         1},
        {QStringLiteral("scan"),
         QStringLiteral("scan FILE INPUT... -o ANSWERS.csv"),
         QStringLiteral("Read marked sheets into a CSV."),
         QStringLiteral(
             "Reads the answer sheets that \"sheets\" made for the test FILE, marked and then "
             "scanned or photographed. INPUT is a PDF (every page), an image (PNG, JPEG, "
             "TIFF), or a folder of them. Writes a row a sheet, under the heading "
             "student_id,name,version,answers: the ID (bubbled, or from a roster's sheet), the "
             "roster's name, the version (0: the test's own order), and one character a "
             "question in the test's own order: A to D, - blank, * undecided. It never "
             "guesses: two marks on a question, a faint or half mark, a tick, a cross or the "
             "shadow of an erasure make the question undecided, and the sheet is reported for "
             "review. --review writes a PDF of every sheet found, each mark read circled "
             "(green where the question was decided, red where not) and each undecided question "
             "highlighted. A page of another test, a page without a sheet, a sheet whose ID cannot "
             "be read, and a second sheet of the same student are reported by file and page "
             "and not graded."),
         {QStringLiteral("0  every page read, nothing undecided"),
          QStringLiteral("3  the answers were written, but pages were not graded or questions "
                         "are undecided"),
          QStringLiteral("1  the test or an input cannot be read, no sheet could be read, or "
                         "ANSWERS.csv cannot be written"),
          QStringLiteral("2  unusable arguments")},
         [](QCommandLineParser& p) {
             p.addOption(outputOption());
             p.addOption(reviewOption());
             p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The test file."));
             p.addPositionalArgument(QStringLiteral("INPUT"),
                                     QStringLiteral("Scanned PDFs, images, or folders of them."),
                                     QStringLiteral("INPUT..."));
         },
         runScan,
         2,
         -1},
    };
    return list;
}

const Command* findCommand(const QString& name) {
    for (const Command& command : commands()) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

const QCommandLineOption& helpOption() {
    static const QCommandLineOption option({QStringLiteral("h"), QStringLiteral("help")},
                                           QStringLiteral("Show this help."));
    return option;
}

// Breaks text into lines of at most width characters, at blanks, each line
// beginning with indent.
QString wrapped(const QString& text, int width, const QString& indent = QString()) {
    QString out;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && indent.size() + line.size() + 1 + word.size() > width) {
            out += indent + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) out += indent + line + QLatin1Char('\n');
    return out;
}

constexpr int kHelpWidth = 79;

void setUp(QCommandLineParser& parser, const Command& command) {
    parser.setApplicationDescription(command.summary + QLatin1Char('\n') + QLatin1Char('\n') +
                                     wrapped(command.details, kHelpWidth).chopped(1));
    parser.addOption(helpOption());
    command.setup(parser);
}

QString commandHelp(const Command& command) {
    QCommandLineParser parser;
    setUp(parser, command);
    // The parser's first line names the running binary; ours names the command.
    QString text = parser.helpText();
    text = text.mid(text.indexOf(QLatin1Char('\n')) + 1);
    text = QStringLiteral("Usage: %1 %2\n").arg(kTool, command.synopsis) + text +
           QStringLiteral("\nExit status:\n");
    for (const QString& status : command.exitStatus) {
        // Continuation lines line up under the meaning, after "  N  ".
        const QString meaning = wrapped(status.mid(3), kHelpWidth, QString(5, QLatin1Char(' ')));
        text += QStringLiteral("  ") + status.left(3) + meaning.mid(5);
    }
    return text;
}

int runCommand(const Command& command, const QStringList& arguments, Io& io) {
    QCommandLineParser parser;
    setUp(parser, command);
    if (!parser.parse(QStringList{kTool + QLatin1Char(' ') + command.name} + arguments)) {
        return io.fail(ToolUsage, QStringLiteral("%1: %2 (see %3 %1 --help)")
                                      .arg(command.name, parser.errorText(), kTool));
    }
    if (parser.isSet(helpOption())) {
        io.out << commandHelp(command);
        return ToolOk;
    }
    const qsizetype given = parser.positionalArguments().size();
    if (given < command.minArgs || (command.maxArgs >= 0 && given > command.maxArgs)) {
        return io.fail(ToolUsage, QStringLiteral("%1: usage: %2 %3 (see %2 %1 --help)")
                                      .arg(command.name, kTool, command.synopsis));
    }
    // No output may replace an input, before anything is read or written: the
    // file of -o (and the companion beside a test that import writes), or
    // standard output redirected onto an input.
    const QStringList setOptions = parser.optionNames();
    const bool named =
        setOptions.contains(QStringLiteral("o")) || setOptions.contains(QStringLiteral("output"));
    const QString output = named ? parser.value(QStringLiteral("o")) : QStringLiteral("-");
    QStringList outputs{output};
    if (command.name == QLatin1String("import") && !isStandardStream(output) &&
        !isStreamPath(output)) {
        outputs << CompanionFilePath(output);
    }
    QStringList inputs = inputFiles(command.name, parser);
    // The files that some commands read or write beside their main ones.
    for (const char* option : {"answers", "roster"}) {
        if (setOptions.contains(QLatin1String(option))) inputs << parser.value(QLatin1String(option));
    }
    // The outputs beside -o, with the option that names each.
    QList<std::pair<QString, QString>> secondOutputs;
    for (const char* option : {"key", "report", "review"}) {
        if (setOptions.contains(QLatin1String(option)))
            secondOutputs.append({QLatin1String(option), parser.value(QLatin1String(option))});
    }
    for (const auto& second : secondOutputs) outputs << second.second;
    for (const QString& target : outputs) {
        if (const QString refusal = overwriteRefusal(target, inputs); !refusal.isEmpty())
            return io.fail(ToolFault, refusal);
    }
    // An output beside -o in the file of -o would replace it. No command has
    // two outputs beside -o.
    for (const auto& [option, path] : secondOutputs) {
        if (isStandardStream(path) || isStandardStream(output)) continue;
        if (QFileInfo(path).absoluteFilePath() == QFileInfo(output).absoluteFilePath() ||
            !inputThatIsOutput(path, {output}).isEmpty()) {
            return io.fail(ToolUsage, QStringLiteral("%1: --%2 names the file of -o (%3); give "
                                                     "each output a file of its own")
                                          .arg(command.name, option, visibleLine(path)));
        }
    }
    return command.run(parser, io);
}

}  // namespace

QString toolHelp() {
    QString text = QStringLiteral(
        "Usage: tsttool COMMAND [OPTIONS] ARGUMENTS\n"
        "Checks, shows, grades, converts and prints the test files (.tst) of Brevox Test.\n"
        "\n"
        "Commands:\n");
    for (const Command& command : commands()) {
        text +=
            QStringLiteral("  %1  %2\n").arg(command.synopsis.leftJustified(42), command.summary);
    }
    text += QStringLiteral("  %1  %2\n")
                .arg(QStringLiteral("help [COMMAND]").leftJustified(42),
                     QStringLiteral("Show this help, or a command's."));
    text += QStringLiteral(
        "\n"
        "Options:\n"
        "  -h, --help     Show this help; after a command, that command's help.\n"
        "  --version      Show the version.\n"
        "\n"
        "Exit status:\n"
        "  0  success\n"
        "  1  a fault in a test file, or a file that cannot be read or written\n"
        "  2  unusable arguments\n"
        "  3  import or export: the file was written, but questions were left out;\n"
        "     grade --answers: the gradebook was written, but rows were left out;\n"
        "     scan: the answers were written, but pages were not graded or need review\n"
        "\n"
        "Messages go to standard error, one line each, naming the file and the place;\n"
        "control characters from a file or a file name are shown as escapes (\\x1b).\n"
        "A FILE of \"-\" is standard input, an output of \"-\" standard output.\n"
        "Output files are replaced whole or not at all; an output that is one of the\n"
        "command's inputs is refused, and a device or pipe is written to, not replaced.\n"
        "Run \"tsttool COMMAND --help\" for the details of a command.\n");
    return text;
}

bool toolMakesItsOwnApplication(const QStringList& arguments) {
    if (arguments.isEmpty()) return false;
    const QString& command = arguments.first();
    if (command == QLatin1String("print") || command == QLatin1String("sheets") ||
        command == QLatin1String("scan")) {
        return true;
    }
    // grade writes a PDF only with --report.
    return command == QLatin1String("grade") &&
           std::any_of(arguments.begin(), arguments.end(), [](const QString& a) {
               return a == QLatin1String("--report") || a.startsWith(QLatin1String("--report="));
           });
}

int runTool(const QStringList& arguments, QTextStream& out, QTextStream& terminalErr) {
    // Every message passes through here, so that no control character from a
    // file or its name reaches the terminal.
    VisibleTextDevice visibleErr(terminalErr);
    QTextStream err(&visibleErr);
    Io io{out, err};
    auto finish = [&](int status) {
        // Standard output is written as a command goes; a full disk or a closed
        // pipe shows at the latest when it is flushed.
        QString reason;
        if (!flushedWithoutError(out, &reason)) {
            if (!io.outputFailed) {
                io.fail(ToolFault, QStringLiteral("standard output: cannot write: %1").arg(reason));
            }
            if (status == ToolOk || status == ToolSkipped) status = ToolFault;
        }
        err.flush();
        terminalErr.flush();
        return status;
    };
    if (arguments.isEmpty()) {
        return finish(io.fail(ToolUsage, QStringLiteral("no command given (see tsttool --help)")));
    }
    const QString first = arguments.first();
    if (first == QLatin1String("-h") || first == QLatin1String("--help")) {
        out << toolHelp();
        return finish(ToolOk);
    }
    if (first == QLatin1String("--version")) {
        out << kTool << ' ' << TSTTOOL_VERSION << '\n';
        return finish(ToolOk);
    }
    if (first == QLatin1String("help")) {
        if (arguments.size() == 1) {
            out << toolHelp();
            return finish(ToolOk);
        }
        const Command* command = arguments.size() == 2 ? findCommand(arguments.at(1)) : nullptr;
        if (!command) {
            return finish(
                io.fail(ToolUsage, QStringLiteral("help: no command \"%1\" (see tsttool --help)")
                                       .arg(arguments.mid(1).join(QLatin1Char(' ')))));
        }
        out << commandHelp(*command);
        return finish(ToolOk);
    }
    const Command* command = findCommand(first);
    if (!command) {
        return finish(io.fail(
            ToolUsage, QStringLiteral("unknown command \"%1\" (see tsttool --help)").arg(first)));
    }
    return finish(runCommand(*command, arguments.mid(1), io));
}
