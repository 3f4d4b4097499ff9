#include "cli/Tool.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>
#include <memory>

#include "cli/CsvImport.h"
#include "cli/Gift.h"
#include "cli/MoodleXml.h"
#include "cli/PaperOptions.h"
#include "cli/PortableQuestion.h"
#include "cli/Roster.h"
#include "cli/TestInspection.h"
#include "cli/TestView.h"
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

    int fail(int status, const QString& message) {
        err << kTool << ": " << message << '\n';
        return status;
    }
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
const QCommandLineOption& jsonOption() {
    static const QCommandLineOption option(QStringLiteral("json"),
                                           QStringLiteral("Print JSON for scripts."));
    return option;
}

// Loads the one test file that a command works on, or says why it cannot.
bool load(const QString& path, TestProgram& data, qint16& count, Io& io) {
    QString error;
    if (loadTestFile(path, data, count, &error)) return true;
    io.fail(ToolFault, error);
    return false;
}

bool writeOutput(const QString& path, const QByteArray& bytes, Io& io) {
    if (FileResult written = writeFileAtomically(path, bytes); !written) {
        io.fail(ToolFault, QStringLiteral("%1: cannot write: %2").arg(path, written.error));
        return false;
    }
    return true;
}

int runCheck(const QCommandLineParser& parser, Io& io) {
    bool anyFault = false;
    for (const QString& path : parser.positionalArguments()) {
        const Inspection inspection = inspectTestFile(path);
        anyFault = anyFault || !inspection.faults.isEmpty();
        const bool opened =
            inspection.faults.isEmpty() || inspection.faults.first().kind != Fault::CannotOpen;
        if (opened) {
            io.out << path << ": " << plural(inspection.questions, "question", "questions") << ", "
                   << (inspection.faults.isEmpty()
                           ? QStringLiteral("no faults")
                           : plural(inspection.faults.size(), "fault", "faults"))
                   << '\n';
        }
        for (const Fault& fault : inspection.faults) io.out << faultLine(path, fault) << '\n';
    }
    return anyFault ? ToolFault : ToolOk;
}

int runShow(const QCommandLineParser& parser, Io& io) {
    const QString path = parser.positionalArguments().first();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!load(path, *data, count, io)) return ToolFault;
    if (parser.isSet(jsonOption())) {
        io.out << QString::fromUtf8(showJson(*data, count, path));
    } else {
        io.out << showText(*data, count, path);
    }
    return ToolOk;
}

int runGrade(const QCommandLineParser& parser, Io& io) {
    const QString path = parser.positionalArguments().at(0);
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!load(path, *data, count, io)) return ToolFault;
    if (count < 1) return io.fail(ToolFault, path + QStringLiteral(": the test has no questions"));
    QString report;
    QString error;
    if (!gradeReport(*data, count, parser.positionalArguments().at(1), &report, &error)) {
        return io.fail(ToolUsage, QStringLiteral("%1: %2").arg(path, error));
    }
    io.out << report;
    return ToolOk;
}

int runExport(const QCommandLineParser& parser, Io& io) {
    const bool gift = parser.isSet(giftOption());
    if (gift == parser.isSet(moodleOption())) {
        return io.fail(ToolUsage, QStringLiteral("export: give one of --gift and --moodle-xml"));
    }
    const QString path = parser.positionalArguments().first();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!load(path, *data, count, io)) return ToolFault;

    QList<PortableQuestion> questions;
    QString error;
    QStringList warnings;
    if (!portableQuestions(*data, count, &questions, &error, &warnings)) {
        return io.fail(ToolFault, QStringLiteral("%1: %2; nothing was exported").arg(path, error));
    }
    for (const QString& warning : warnings)
        io.err << kTool << ": " << path << ": " << warning << '\n';
    const QByteArray bytes = gift ? giftExport(questions) : moodleXmlExport(questions);
    if (parser.isSet(outputOption())) {
        return writeOutput(parser.value(outputOption()), bytes, io) ? ToolOk : ToolFault;
    }
    io.out << QString::fromUtf8(bytes);
    return ToolOk;
}

int runImport(const QCommandLineParser& parser, Io& io) {
    const bool gift = parser.isSet(giftOption());
    if (gift == parser.isSet(csvOption())) {
        return io.fail(ToolUsage, QStringLiteral("import: give one of --gift and --csv"));
    }
    if (!parser.isSet(outputOption())) {
        return io.fail(ToolUsage, QStringLiteral("import: give the test file to write with -o"));
    }
    const QString path = parser.positionalArguments().first();
    const QString target = parser.value(outputOption());

    QFile file(path);
    if (QFileInfo(path).isDir()) {
        return io.fail(ToolFault, QStringLiteral("%1: cannot open: It is a folder.").arg(path));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return io.fail(ToolFault,
                       QStringLiteral("%1: cannot open: %2").arg(path, file.errorString()));
    }
    QString text;
    int badLine = 0;
    if (!decodeUtf8(file.readAll(), &text, &badLine)) {
        return io.fail(
            ToolFault,
            QStringLiteral("%1:%2: not UTF-8 text; nothing was written").arg(path).arg(badLine));
    }

    const ImportedTest test = gift ? giftImport(text) : csvImport(text);
    for (const ImportNote& note : test.skipped) {
        io.err << kTool << ": " << path << ':' << note.line << ": " << note.message << '\n';
    }
    for (const ImportNote& note : test.warnings) {
        io.err << kTool << ": " << path << ':' << note.line << ": " << note.message << '\n';
    }
    if (!test.writable()) {
        return io.fail(ToolFault,
                       QStringLiteral("%1: %2; nothing was written").arg(path, test.error));
    }
    if (FileResult written = writeImportedTest(test, target); !written) {
        return io.fail(ToolFault,
                       QStringLiteral("%1: cannot write: %2").arg(target, written.error));
    }
    io.out << target << ": " << plural(test.count, "question", "questions") << " imported";
    if (!test.skipped.isEmpty()) io.out << ", " << test.skipped.size() << " skipped";
    io.out << '\n';
    return test.skipped.isEmpty() ? ToolOk : ToolSkipped;
}

// The PDF writer needs Qt Gui for its fonts, but never a screen. The
// application is made only when a command gets this far, so that a mistyped
// command line or a broken test file meets no start-up message of the platform.
bool ensureGuiApplication(std::unique_ptr<QGuiApplication>& app, const QString& command, Io& io) {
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
    if (parser.isSet(keyOption()) &&
        QFileInfo(keyTarget).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) {
        return io.fail(ToolUsage, QStringLiteral("print: the key needs a file of its own, not "
                                                 "the hand-out's"));
    }
    const QString path = parser.positionalArguments().first();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!load(path, *data, count, io)) return ToolFault;
    if (count < 1) return io.fail(ToolFault, path + QStringLiteral(": the test has no questions"));

    std::unique_ptr<QGuiApplication> app;
    if (!ensureGuiApplication(app, QStringLiteral("print"), io)) return ToolFault;
    const QString title =
        request.title.isEmpty() ? QFileInfo(path).completeBaseName() : request.title;
    const QList<Version> versions =
        requestedVersions(*data, count, request, testFingerprint(testFileBytes(*data, count)));
    if (parser.isSet(keyOption()) &&
        !writeOutput(keyTarget, keyPdf(*data, versions, title, request.paper), io)) {
        return ToolFault;
    }
    return writeOutput(target, handOutPdf(*data, versions, title, request.paper), io) ? ToolOk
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
    if (!load(path, *data, count, io)) return ToolFault;
    if (count < 1) return io.fail(ToolFault, path + QStringLiteral(": the test has no questions"));

    QList<Student> students;
    if (parser.isSet(rosterOption())) {
        const QString rosterPath = parser.value(rosterOption());
        QFile roster(rosterPath);
        if (QFileInfo(rosterPath).isDir() || !roster.open(QIODevice::ReadOnly)) {
            return io.fail(ToolFault, QStringLiteral("%1: cannot open: %2")
                                          .arg(rosterPath, QFileInfo(rosterPath).isDir()
                                                               ? QStringLiteral("It is a folder.")
                                                               : roster.errorString()));
        }
        int line = 0;
        if (!readRoster(roster.readAll(), &students, &line, &error)) {
            const QString place =
                line ? QStringLiteral("%1:%2").arg(rosterPath).arg(line) : rosterPath;
            return io.fail(ToolFault, QStringLiteral("%1: %2").arg(place, error));
        }
    }

    std::unique_ptr<QGuiApplication> app;
    if (!ensureGuiApplication(app, QStringLiteral("sheets"), io)) return ToolFault;
    const QString title =
        request.title.isEmpty() ? QFileInfo(path).completeBaseName() : request.title;
    const QString fingerprint = testFingerprint(testFileBytes(*data, count));
    const QList<Version> versions = requestedVersions(*data, count, request, fingerprint);
    const QByteArray pdf =
        answerSheetsPdf(*data, versions, title, fingerprint, students, request.paper);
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
    if (!load(path, *data, count, io)) return ToolFault;
    if (count < 1) return io.fail(ToolFault, path + QStringLiteral(": the test has no questions"));
    QList<ScanPage> pages;
    QString error;
    if (!listScanPages(inputs, &pages, &error)) return io.fail(ToolFault, error);
    std::unique_ptr<QGuiApplication> app;
    if (!ensureGuiApplication(app, QStringLiteral("scan"), io)) return ToolFault;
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
             "true/false question with text in option C or D. A file that cannot be opened "
             "counts as a file with a fault; the other files are still checked."),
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
         QStringLiteral("grade FILE ANSWERS"),
         QStringLiteral("Grade a string of answer letters."),
         QStringLiteral("Grades ANSWERS, one letter A, B, C or D a question (for example "
                        "ABDC), as the test-taking program does and prints what its results "
                        "window shows: the three score lines, then the answers four to a row, "
                        "a wrong one framed by X."),
         {QStringLiteral("0  graded"),
          QStringLiteral("1  the file cannot be read as a test, or has no questions"),
          QStringLiteral("2  unusable arguments, also ANSWERS of the wrong length or with other "
                         "letters")},
         [](QCommandLineParser& p) {
             p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A test file."));
             p.addPositionalArgument(QStringLiteral("ANSWERS"),
                                     QStringLiteral("The letters chosen, one a question."));
         },
         runGrade,
         2,
         2},
        {QStringLiteral("export"),
         QStringLiteral("export --gift|--moodle-xml FILE [-o OUT]"),
         QStringLiteral("Convert a test to GIFT or Moodle XML."),
         QStringLiteral("Writes the test in UTF-8 to standard output or to OUT. Multiple choice "
                        "keeps its one right answer; a true/false question whose options read "
                        "True and False becomes true/false, one with other texts a two-option "
                        "multiple choice. Line breaks in a question become the format's own."),
         {QStringLiteral("0  exported"),
          QStringLiteral("1  the file cannot be read or exported (an answer letter that names "
                         "no option), or OUT cannot be written"),
          QStringLiteral("2  unusable arguments")},
         [](QCommandLineParser& p) {
             p.addOption(giftOption());
             p.addOption(moodleOption());
             p.addOption(outputOption());
             p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A test file."));
         },
         runExport,
         1,
         1},
        {QStringLiteral("import"),
         QStringLiteral("import --gift|--csv FILE -o TEST.tst"),
         QStringLiteral("Make a test file from GIFT or CSV."),
         QStringLiteral(
             "Reads UTF-8 GIFT or CSV and writes a test file and its companion .lyt file. "
             "Imported: multiple choice with exactly one right answer and at most four "
             "options, and true/false ({T}, {TRUE}, {F}, {FALSE}: options True and False, "
             "answer A for true, B for false). Every other question is reported with its line "
             "and skipped. CSV rows are: question, options A to D, answer letter, type (M or "
             "T); an optional first row beginning with \"question\" is a heading. Texts longer "
             "than their fields are cut, with a warning naming the question. More than 100 "
             "questions are refused. Nothing is written when the import fails."),
         {QStringLiteral("0  every question imported"),
          QStringLiteral("3  the test was written, but questions were skipped"),
          QStringLiteral("1  nothing was written: unreadable input, no question, more than 100, "
                         "or TEST.tst cannot be written"),
          QStringLiteral("2  unusable arguments")},
         [](QCommandLineParser& p) {
             p.addOption(giftOption());
             p.addOption(csvOption());
             p.addOption(outputOption());
             p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A GIFT or CSV file."));
         },
         runImport,
         1,
         1},
        {QStringLiteral("print"),
         QStringLiteral("print FILE -o TEST.pdf [--key KEY.pdf]"),
         QStringLiteral("Make a printable hand-out, and its answer keys."),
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
             "answer sheets, always agree. Needs no display."),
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
         QStringLiteral("Make answer sheets that a scan can read."),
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
         QStringLiteral("Read marked answer sheets into a CSV."),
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
                     QStringLiteral("Show this help, or the help of a command."));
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
        "  3  import: the test was written, but questions were skipped; scan: the\n"
        "     answers were written, but pages were not graded or need review\n"
        "\n"
        "Messages go to standard error, one line each, naming the file and the place.\n"
        "Output files are replaced whole or not at all.\n"
        "Run \"tsttool COMMAND --help\" for the details of a command.\n");
    return text;
}

bool toolMakesItsOwnApplication(const QStringList& arguments) {
    return !arguments.isEmpty() && (arguments.first() == QLatin1String("print") ||
                                    arguments.first() == QLatin1String("sheets") ||
                                    arguments.first() == QLatin1String("scan"));
}

int runTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    Io io{out, err};
    auto finish = [&](int status) {
        out.flush();
        err.flush();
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
