// SPDX-License-Identifier: GPL-3.0-or-later
// import --FORMAT FILE -o TEST.tst: a test from a learning platform's bank.
#include "cli/Command.h"
#include "cli/ToolIo.h"
#include "files/Files.h"
#include "jobs/ImportJob.h"

namespace {

const QCommandLineOption& questionsOption() {
    static const QCommandLineOption option(
        QStringLiteral("questions"),
        Tsttool::tr("Import only questions N to M (or N alone) of those that can be imported, "
                       "at most 100."),
        QStringLiteral("N-M"));
    return option;
}

const QCommandLineOption& splitOption() {
    static const QCommandLineOption option(
        QStringLiteral("split"),
        Tsttool::tr("Write a bank of any size as tests of 100 questions, in its order: "
                       "-o NAME.tst writes NAME-1.tst, NAME-2.tst, ..."));
    return option;
}

// --split: the tests as they were written, and what was left out.
int tellSplit(const ImportResult& imported, CommandIo& io) {
    for (const QString& line : imported.messages) io.err << kTool << ": " << line << '\n';
    for (qsizetype k = 0; k < imported.tests.size(); ++k) {
        io.out << visibleLine(imported.tests.at(k)) << ": "
               << plural(imported.counts.at(k), "question", "questions") << " imported\n";
    }
    if (!imported) return io.fail(ToolFault, imported.error);
    return imported.skipped == 0 ? ToolOk : ToolSkipped;
}

int runImport(const QCommandLineParser& parser, CommandIo& io) {
    QString usage;
    const FileFormat* format = chosenFormat(parser, true, &usage);
    if (!format) return io.fail(ToolUsage, QStringLiteral("import: ") + usage);
    QuestionRange range;
    if (parser.isSet(questionsOption())) {
        const QuestionRangeResult read = parseQuestionRange(parser.value(questionsOption()));
        if (!read) return io.fail(ToolUsage, Tsttool::tr("import: --questions: ") + read.error);
        range = read.range;
    }
    if (!parser.isSet(outputOption())) {
        return io.fail(ToolUsage, Tsttool::tr("import: give the test file to write with -o"));
    }
    ImportSettings settings;
    settings.source = parser.positionalArguments().first();
    settings.format = *format->reader;
    settings.range = range;
    settings.target = parser.value(outputOption());
    if (parser.isSet(splitOption())) {
        if (range.isSet() || isStandardStream(settings.target))
            return io.fail(ToolUsage, Tsttool::tr("import: --split writes files of its own: "
                                                     "give -o NAME.tst, without --questions"));
        settings.split = true;
        return tellSplit(runImport(settings), io);
    }
    const ImportResult imported = runImport(settings);
    for (const QString& line : imported.messages) io.err << kTool << ": " << line << '\n';
    if (!imported) return io.fail(ToolFault, imported.error);
    const QString& target = settings.target;
    // A test on standard output has no place for its companion, and the
    // summary goes with the messages.
    if (isStandardStream(target) && !writeOutput(target, imported.bytes, io)) return ToolFault;
    QTextStream& summary = isStandardStream(target) ? io.err : io.out;
    if (isStandardStream(target)) summary << kTool << ": ";
    summary << visibleLine(outputName(target)) << ": "
            << plural(imported.imported, "question", "questions") << " imported";
    if (imported.skipped > 0) summary << ", " << imported.skipped << " skipped";
    summary << '\n';
    return imported.skipped == 0 ? ToolOk : ToolSkipped;
}

}  // namespace

const Command& importCommand() {
    static const Command command{
        QStringLiteral("import"),
        QStringLiteral("import --FORMAT FILE -o TEST.tst"),
        Tsttool::tr("Make a test from another format."),
        Tsttool::tr(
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
            "image, a table, a sound, a video or other content that a test cannot show was "
            "lost; GIFT [markdown] becomes its text without the marks. A GIFT question with "
            "text after its braces is a missing word: the braces become _____. A question "
            "whose text shows nothing is skipped. Moodle XML is read as it streams, its "
            "pictures dropped as they pass, whatever its size; GIFT, Aiken and CSV are read "
            "whole, and input over 64 MB is refused. Aiken: a "
            "question line, two to four option lines \"A) text\" or \"A. text\", then "
            "\"ANSWER: X\". CSV rows are: question, options A to D, answer letter, type (M or "
            "T), separated by commas or, as many spreadsheets write them, semicolons; a first "
            "row of column names is a heading and passed over. Texts longer than their fields "
            "are cut, with a warning naming the question. A test holds at most 100 questions: "
            "a bigger bank is refused unless --questions picks at most 100 of them, counted "
            "over the questions that can be imported in the order of the file (a bank of 150 "
            "becomes two tests with --questions 1-100 and --questions 101-150; a range past "
            "the end stops at the last question); --split -o NAME.tst writes all of them in one "
            "pass, 100 a test, as NAME-1.tst, NAME-2.tst ... Nothing is written when the import "
            "fails."),
        {Tsttool::tr("0  every question imported"),
         Tsttool::tr("3  the test was written, but questions were skipped"),
         Tsttool::tr("1  nothing was written: unreadable input, no question, more than 100 "
                        "without --questions, or TEST.tst cannot be written"),
         Tsttool::tr("2  unusable arguments")},
        [](QCommandLineParser& p) {
            for (const FileFormat& f : fileFormats()) {
                if (f.reader) p.addOption(formatOption(f));
            }
            p.addOption(outputOption());
            p.addOption(questionsOption());
            p.addOption(splitOption());
            p.addPositionalArgument(QStringLiteral("FILE"),
                                    Tsttool::tr("A GIFT, Moodle XML, Aiken or CSV file."));
        },
        runImport,
        1,
        1,
        -1,
        true};
    return command;
}
