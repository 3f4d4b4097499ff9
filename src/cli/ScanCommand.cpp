// SPDX-License-Identifier: GPL-3.0-or-later
// scan FILE INPUT... -o ANSWERS.csv: marked answer sheets read into a CSV.
#include <unistd.h>

#include <cstdio>

#include "cli/Command.h"
#include "files/Files.h"
#include "classdata/AnswersCsv.h"
#include "jobs/ScanJob.h"
#include "paper/PageSource.h"

namespace {

const QCommandLineOption& reviewOption() {
    static const QCommandLineOption option(
        QStringLiteral("review"),
        Tsttool::tr("Write a PDF with every sheet read, its marks circled and each undecided "
                       "question highlighted."),
        QStringLiteral("FILE"));
    return option;
}

const QCommandLineOption& rosterOption() {
    static const QCommandLineOption option(
        QStringLiteral("roster"),
        Tsttool::tr("The class (name,student ID): an ID bubbled that is not on it is "
                       "undecided."),
        QStringLiteral("CSV"));
    return option;
}

const QCommandLineOption& shardOption() {
    static const QCommandLineOption option(
        QStringLiteral("shard"),
        Tsttool::tr("Read only share K of N of the pages (in the order listed), for scans "
                       "run side by side; grade --answers FOLDER reads their files as one."),
        QStringLiteral("K/N"));
    return option;
}

int runScan(const QCommandLineParser& parser, CommandIo& io) {
    if (!parser.isSet(outputOption())) {
        return io.fail(ToolUsage, Tsttool::tr("scan: give the answers file to write with -o"));
    }
    QStringList inputs = parser.positionalArguments();
    const QString path = inputs.takeFirst();
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!loadQuestions(path, *data, count, io)) return ToolFault;
    ScanSettings settings;
    settings.test = data.get();
    settings.count = count;
    settings.testPath = path;
    settings.inputs = inputs;
    settings.answersPath = parser.value(outputOption());
    if (parser.isSet(reviewOption())) settings.reviewPath = parser.value(reviewOption());
    if (parser.isSet(rosterOption())) settings.rosterPath = parser.value(rosterOption());
    if (parser.isSet(shardOption())) {
        QString why;
        if (!parseShard(parser.value(shardOption()), &settings.shard, &settings.shards, &why))
            return io.fail(ToolUsage, QStringLiteral("scan: ") + why);
    }
    ScanJob job(settings);
    if (const ScanResult& prepared = job.prepare(); !prepared)
        return io.fail(ToolFault, prepared.error);
    // More shares than pages: this one has none, and its answers file holds the
    // heading alone, so that a job array's runs all succeed.
    if (settings.shards > 0 && job.prepare().pages.isEmpty()) {
        const QString& target = settings.answersPath;
        if (!writeOutput(target, answersCsv({}), io)) return ToolFault;
        (isStandardStream(target) ? io.err : io.out)
            << outputName(target) << ": no page in share " << settings.shard << " of "
            << settings.shards << "\n";
        return ToolOk;
    }
    std::unique_ptr<QGuiApplication> app;
    if (!guiForPdf(app, QStringLiteral("scan"), io)) return ToolFault;
    // A long scan shows how far it is, on a terminal only.
    const bool terminal = isatty(fileno(stderr));
    const ScanResult scanned = job.run([&](qint64 done, qint64 total) {
        if (!terminal) return;
        io.err << '\r' << Tsttool::tr("tsttool: scanning page %1 of %2").arg(done).arg(total);
        if (done == total) io.err << '\n';
        io.err.flush();
    });
    for (const QString& line : scanned.messages) io.err << kTool << ": " << line << '\n';
    if (!scanned) return io.fail(ToolFault, scanned.error);
    const ScanSummary& summary = scanned.summary;
    const QString& target = settings.answersPath;
    if (isStandardStream(target) && !writeOutput(target, scanned.answers, io)) return ToolFault;
    // With the answers on standard output, the summary goes with the messages,
    // so that "scan ... -o - | grade ... --answers -" carries the answers alone.
    QTextStream& told = isStandardStream(target) ? io.err : io.out;
    if (isStandardStream(target)) told << kTool << ": ";
    told << outputName(target) << ": " << plural(int(summary.rows.size()), "sheet", "sheets")
         << " read";
    if (!summary.notGraded.isEmpty()) {
        told << ", " << plural(int(summary.notGraded.size()), "page", "pages") << " not graded";
    }
    if (!summary.toReview.isEmpty()) {
        told << ", " << plural(int(summary.toReview.size()), "sheet", "sheets") << " to review";
    }
    told << '\n';
    return summary.notGraded.isEmpty() && summary.toReview.isEmpty() ? ToolOk : ToolSkipped;
}

}  // namespace

const Command& scanCommand() {
    static const Command command{
        QStringLiteral("scan"),
        QStringLiteral("scan FILE INPUT... -o ANSWERS.csv"),
        Tsttool::tr("Read marked sheets into a CSV."),
        Tsttool::tr(
            "Reads the answer sheets that \"sheets\" made for the test FILE, marked and then "
            "scanned or photographed. INPUT is a PDF (every page), an image (PNG, JPEG, "
            "TIFF), or a folder of them. Writes a row a sheet, under the heading "
            "student_id,name,version,answers_in_test_order: the ID (bubbled, or from a roster's "
            "sheet), the "
            "roster's name, the version (0: the test's own order), and one character a "
            "question in the test's own order: A to D, - blank, * undecided. Each question is "
            "judged against the sheet's own empty and filled bubbles: one bubble clearly marked "
            "(filled, ticked, crossed or evenly filled in light pencil) with the others empty "
            "is read; it never guesses: two marks on a question, a half fill or the shadow of an "
            "erasure beside a mark make the question undecided, and the sheet is reported for "
            "review. A sheet whose bubbled ID cannot be decided, is not filled in, or (with "
            "--roster) is not on the roster is written with the ID * and reported for review; "
            "grade leaves such a row out, naming its line, until an ID is put in. --review writes "
            "a PDF of every sheet found, each mark "
            "read circled "
            "(green where the question was decided, red where not) and each undecided question "
            "highlighted and named by the test's number and the number printed on the sheet; a "
            "sheet found but not graded says why. A page of another test, a page without a "
            "sheet and a second sheet of the same student are reported by file and page "
            "and not graded; so are a page with two sheets on it (one is read), a page that "
            "takes more than 60 s, and an input that gives no page: a PDF without pages or with "
            "a password, a file that cannot be opened, what a folder holds that is no file (a "
            "FIFO, a device, a broken link: never opened) and an empty folder. Every page of a "
            "multi-page TIFF is read; a folder's sub-folders one level deep. An output inside "
            "a folder given as INPUT is refused: it would "
            "be read as a scan. --shard K/N reads only the K-th of N even shares of the pages, "
            "in the order listed, so that N scans run side by side (GNU parallel, a batch "
            "system's job array) each write their own answers; grade --answers FOLDER reads "
            "the folder of them as one, in the order of their names."),
        {Tsttool::tr("0  every page read, nothing undecided"),
         Tsttool::tr(
             "3  the answers were written, but pages were not graded, or questions or IDs "
             "are undecided"),
         Tsttool::tr("1  the test or an input cannot be read, no sheet could be read, or "
                        "ANSWERS.csv cannot be written"),
         Tsttool::tr("2  unusable arguments")},
        [](QCommandLineParser& p) {
            p.addOption(outputOption());
            p.addOption(reviewOption());
            p.addOption(rosterOption());
            p.addOption(shardOption());
            p.addPositionalArgument(QStringLiteral("FILE"), Tsttool::tr("The test file."));
            p.addPositionalArgument(QStringLiteral("INPUT"),
                                    Tsttool::tr("Scanned PDFs, images, or folders of them."),
                                    QStringLiteral("INPUT..."));
        },
        runScan,
        2,
        -1,
        -1,
        false,
        alwaysWritesPdf,
        true};
    return command;
}
