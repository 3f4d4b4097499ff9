// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built tsttool as a user would: arguments, exit status, standard
// output and error, and the files it leaves.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <thread>

#include "cli_fixtures.h"
#include "support/ProgramRun.h"
#include "support/Skipping.h"
#include "testfile/TestFile.h"

using fixture::readAll;
using fixture::writeBytes;

namespace {

using Run = ProgramRun;
using Streams = ProgramStreams;

// How a run into a closed pipe ended.
struct PipeRun {
    bool exited = false;
    int status = -1;  // the exit status, when exited
    int signal = 0;   // the signal that ended it, when not
    QString err;
};

// Runs tsttool with standard output a pipe whose reading end is already closed,
// as after "| head" has gone; SIGPIPE ignored as some parents leave it, or not.
PipeRun runIntoClosedPipe(const QString& dir, const QStringList& arguments, bool ignoreSigpipe) {
    PipeRun result;
    QByteArrayList args{QByteArrayLiteral(TSTTOOL_PATH)};
    for (const QString& a : arguments) args << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray where = QFile::encodeName(dir);
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return result;
    close(out[0]);
    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        if (chdir(where.constData()) != 0) _exit(126);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[1]);
        close(err[0]);
        close(err[1]);
        std::signal(SIGPIPE, ignoreSigpipe ? SIG_IGN : SIG_DFL);
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    QByteArray said;
    char chunk[4096];
    for (ssize_t got; (got = read(err[0], chunk, sizeof chunk)) != 0;) {
        if (got > 0)
            said.append(chunk, got);
        else if (errno != EINTR)
            break;
    }
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.err = QString::fromUtf8(said);
    return result;
}

mode_t nodeType(const QString& path) {
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & S_IFMT;
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

QByteArray sixQuestions() {
    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set(QStringLiteral("What is the capital\r\nof France?"),
                              {"Paris", "Rome", "Madrid", "Berlin"}, "A", "M");
    data.TestQuestions(2).set(QStringLiteral("Is water wet?"), {"True", "False"}, "C", "M");
    data.TestQuestions(3).set(QStringLiteral("Pick: ~ = # { } and \\, with commas"),
                              {"a{b}", "c=d", "e#f", "g~h:i"}, "C", "M");
    data.TestQuestions(4).set(QStringLiteral("The earth is flat."), {"True", "False"}, "D", "M");
    data.TestQuestions(5).set(QStringLiteral("Fire is hot."), {"True", "False"}, "B", "T");
    data.TestQuestions(6).set(QString::fromUtf8("Caf\u00e9 costs \u20ac2?"), {"True", "False"}, "B",
                              "T");
    return testFileBytes(data, 6);
}

// Six questions that every format carries whole, for the tests about where the
// output goes rather than what it holds (six.tst names blank options as right).
QByteArray sixWholeQuestions() {
    QByteArray bytes;
    const char* letters[] = {"A", "B", "C", "D", "A", "B"};
    for (int k = 0; k < 6; ++k)
        bytes += fixture::multipleChoice("Question " + QByteArray::number(k + 1), letters[k]);
    return bytes;
}

}  // namespace

Q_DECLARE_METATYPE(Streams)

class ToolTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void usage_data();
    void usage();
    void checkReportsEveryFile_data();
    void checkReportsEveryFile();
    void brokenFileIsOneLineAndNoOutput_data();
    void brokenFileIsOneLineAndNoOutput();
    void testWithoutQuestionsIsRefused_data();
    void testWithoutQuestionsIsRefused();
    void grade();
    void giftRoundTripThroughFiles();
    void importStatus_data();
    void importStatus();
    void refusedImportKeepsTheOldTest();
    void failedWriteLeavesNoFile();
    void printWarnsOfWhatCheckReports();
    void outputThatIsAnInputIsRefused_data();
    void outputThatIsAnInputIsRefused();
    void devicesAndPipesAreWrittenNotReplaced_data();
    void devicesAndPipesAreWrittenNotReplaced();
    void dashIsStandardInputAndOutput_data();
    void dashIsStandardInputAndOutput();
    void failedWriteToStandardOutputIsAnError_data();
    void failedWriteToStandardOutputIsAnError();
    void closedPipe_data();
    void closedPipe();
    void controlCharactersAreShownEscaped();
    void printMakesAHandOutAndAKeyOfItsOwn_data();
    void printMakesAHandOutAndAKeyOfItsOwn();
    void printWithoutKeyWritesOnlyTheHandOut();
    void printVersionsAgreeWithTheirKeys();
    void sheetsOneAStudentOrOneAVersion();
    void sheetsRefuseABadRoster_data();
    void sheetsRefuseABadRoster();

  private:
    Run run(const QStringList& arguments) { return runTsttool(dir_->path(), arguments); }
    QString path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void ToolTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(writeBytes(path(QStringLiteral("six.tst")), sixQuestions()));
}

void ToolTest::usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");  // a part of standard output
    QTest::addColumn<QString>("err");  // all of standard error
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << "Usage: tsttool COMMAND [OPTIONS] ARGUMENTS\n"
                            << "";
    QTest::newRow("help") << QStringList{"help"} << 0 << "\nExit status:\n"
                          << "";
    QTest::newRow("help grade") << QStringList{"help", "grade"} << 0
                                << "Usage: tsttool grade FILE ANSWERS|--answers CSV -o OUT\n"
                                << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "tsttool "
                               << "";
    for (const char* command :
         {"check", "show", "grade", "export", "import", "print", "sheets", "scan"}) {
        QTest::addRow("%s --help", command)
            << QStringList{command, "--help"} << 0
            << QStringLiteral("Usage: tsttool %1").arg(QLatin1String(command)) << "";
    }
    QTest::newRow("nothing") << QStringList{} << 2 << ""
                             << "tsttool: no command given (see tsttool --help)\n";
    QTest::newRow("unknown command")
        << QStringList{"grades"} << 2 << ""
        << "tsttool: unknown command \"grades\" (see tsttool --help)\n";
    QTest::newRow("help for no command")
        << QStringList{"help", "nope"} << 2 << ""
        << "tsttool: help: no command \"nope\" (see tsttool --help)\n";
    QTest::newRow("check without files") << QStringList{"check"} << 2 << ""
                                         << "tsttool: check: usage: tsttool check FILE... (see "
                                            "tsttool check --help)\n";
    QTest::newRow("unknown option") << QStringList{"check", "--bogus", "six.tst"} << 2 << ""
                                    << "tsttool: check: Unknown option 'bogus'. (see tsttool "
                                       "check --help)\n";
    QTest::newRow("grade without answers") << QStringList{"grade", "six.tst"} << 2 << ""
                                           << "tsttool: grade: usage: tsttool grade FILE ANSWERS, "
                                              "or grade FILE --answers CSV -o OUT (see tsttool "
                                              "grade --help)\n";
    QTest::newRow("export without a format") << QStringList{"export", "six.tst"} << 2 << ""
                                             << "tsttool: export: give one of --gift, "
                                                "--moodle-xml and --aiken\n";
    QTest::newRow("export with both formats")
        << QStringList{"export", "--gift", "--moodle-xml", "six.tst"} << 2 << ""
        << "tsttool: export: give one of --gift, --moodle-xml and --aiken\n";
    QTest::newRow("import without -o") << QStringList{"import", "--gift", "in.gift"} << 2 << ""
                                       << "tsttool: import: give the test file to write with -o\n";
    QTest::newRow("print without -o") << QStringList{"print", "six.tst"} << 2 << ""
                                      << "tsttool: print: give the PDF file to write with -o\n";
    QTest::newRow("print --versions 0")
        << QStringList{"print", "six.tst", "-o", "a.pdf", "--versions", "0"} << 2 << ""
        << "tsttool: print: --versions takes a number from 1 to 100, not \"0\"\n";
    QTest::newRow("print --versions 101")
        << QStringList{"print", "six.tst", "-o", "a.pdf", "--versions", "101"} << 2 << ""
        << "tsttool: print: --versions takes a number from 1 to 100, not \"101\"\n";
    QTest::newRow("print --seed not a number")
        << QStringList{"print", "six.tst", "-o", "a.pdf", "--versions", "2", "--seed", "-1"} << 2
        << ""
        << "tsttool: print: --seed takes a number from 0 to 4294967295, not \"-1\"\n";
    QTest::newRow("print --seed without versions")
        << QStringList{"print", "six.tst", "-o", "a.pdf", "--seed", "3"} << 2 << ""
        << "tsttool: print: --seed needs --versions\n";
    QTest::newRow("print --paper a5")
        << QStringList{"print", "six.tst", "-o", "a.pdf", "--paper", "a5"} << 2 << ""
        << "tsttool: print: --paper takes a4 or letter, not \"a5\"\n";
    QTest::newRow("grade report into the gradebook")
        << QStringList{"grade", "six.tst", "--answers", "a.csv", "-o", "g.csv", "--report",
                       "./g.csv"}
        << 2 << ""
        << "tsttool: grade: --report names the file of -o (./g.csv); give each output a file "
           "of its own\n";
    QTest::newRow("print key into the hand-out")
        << QStringList{"print", "six.tst", "-o", "a.pdf", "--key", "./a.pdf"} << 2 << ""
        << "tsttool: print: --key names the file of -o (./a.pdf); give each output a file of "
           "its own\n";
    QTest::newRow("scan review into the answers")
        << QStringList{"scan", "six.tst", "in.pdf", "-o", "a.csv", "--review", "./a.csv"} << 2 << ""
        << "tsttool: scan: --review names the file of -o (./a.csv); give each output a file of "
           "its own\n";
    QTest::newRow("sheets without -o") << QStringList{"sheets", "six.tst"} << 2 << ""
                                       << "tsttool: sheets: give the PDF file to write with -o\n";
    QTest::newRow("sheets --paper legal")
        << QStringList{"sheets", "six.tst", "-o", "s.pdf", "--paper", "legal"} << 2 << ""
        << "tsttool: sheets: --paper takes a4 or letter, not \"legal\"\n";
    QTest::newRow("scan without -o") << QStringList{"scan", "six.tst", "in.pdf"} << 2 << ""
                                     << "tsttool: scan: give the answers file to write with -o\n";
    QTest::newRow("scan without input")
        << QStringList{"scan", "six.tst", "-o", "a.csv"} << 2 << ""
        << "tsttool: scan: usage: tsttool scan FILE INPUT... -o ANSWERS.csv (see tsttool scan "
           "--help)\n";
    QTest::newRow("scan a missing input")
        << QStringList{"scan", "six.tst", "nothing.pdf", "-o", "a.csv"} << 1 << ""
        << "tsttool: nothing.pdf: cannot open: No such file or directory\n";
    // What import and a roster read is read whole, and refused alike.
    QTest::newRow("import a missing file")
        << QStringList{"import", "--gift", "missing.gift", "-o", "t.tst"} << 1 << ""
        << "tsttool: missing.gift: cannot open: No such file or directory\n";
    QTest::newRow("import a folder")
        << QStringList{"import", "--csv", ".", "-o", "t.tst"} << 1 << ""
        << "tsttool: .: cannot open: It is a folder.\n";
    QTest::newRow("sheets with a missing roster")
        << QStringList{"sheets", "six.tst", "-o", "s.pdf", "--roster", "r.csv"} << 1 << ""
        << "tsttool: r.csv: cannot open: No such file or directory\n";
    QTest::newRow("sheets with a folder for a roster")
        << QStringList{"sheets", "six.tst", "-o", "s.pdf", "--roster", "."} << 1 << ""
        << "tsttool: .: cannot open: It is a folder.\n";
    QTest::newRow("grade with lower-case letters")
        << QStringList{"grade", "six.tst", "abcdab"} << 2 << ""
        << "tsttool: six.tst: answer 1 is \"a\", not one of A, B, C, D\n";
    QTest::newRow("grade with too few letters")
        << QStringList{"grade", "six.tst", "ABCDA"} << 2 << ""
        << "tsttool: six.tst: 5 answer letters given for 6 questions\n";
}

void ToolTest::usage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run r = run(arguments);
    QCOMPARE(r.err, err);
    QCOMPARE(r.status, status);
    QVERIFY2(r.out.contains(out), qPrintable(r.out));
}

void ToolTest::checkReportsEveryFile_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("clean") << QStringList{"clean.tst"} << 0 << "clean.tst: 2 questions, no faults\n"
                           << "";
    QTest::newRow("empty file is clean")
        << QStringList{"empty.tst"} << 0 << "empty.tst: 0 questions, no faults\n"
        << "";
    // Questions 2 and 4 read True and False, but as multiple choice their right
    // answers C and D name options that are blank.
    QTest::newRow("right answers on blank options")
        << QStringList{"six.tst"} << 1
        << "six.tst: 6 questions, 2 faults\n"
           "six.tst: byte 950: question 2, item 6 (answer): answer \"C\" names option C, which "
           "is blank\n"
           "six.tst: byte 1910: question 4, item 6 (answer): answer \"D\" names option D, which "
           "is blank\n"
        << "";
    QTest::newRow("a fault, then a clean file, then a missing one")
        << QStringList{"bad.tst", "clean.tst", "missing.tst"} << 1
        << "bad.tst: 1 question, 2 faults\n"
           "bad.tst: byte 470: question 1, item 6 (answer): answer \"E\" is not one of A, B, C, D\n"
           "bad.tst: byte 734: question 2, item 2 (option A): the question is cut short: the file "
           "ends inside this item, before its closing quote\n"
           "clean.tst: 2 questions, no faults\n"
        << "tsttool: missing.tst: cannot open: No such file or directory\n";
}

void ToolTest::checkReportsEveryFile() {
    QFETCH(QStringList, files);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QVERIFY(writeBytes(path(QStringLiteral("empty.tst")), QByteArray()));
    QVERIFY(writeBytes(path(QStringLiteral("clean.tst")),
                       fixture::multipleChoice("Q1") + fixture::multipleChoice("Q2", "D")));
    QVERIFY(
        writeBytes(path(QStringLiteral("bad.tst")),
                   fixture::multipleChoice("Q1", "E") + fixture::multipleChoice("Q2").left(300)));
    const Run r = run(QStringList{QStringLiteral("check")} + files);
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, err);
    QCOMPARE(r.status, status);
}

void ToolTest::brokenFileIsOneLineAndNoOutput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");  // a file that must not appear
    QTest::newRow("show") << QStringList{"show", "cut.tst"} << "";
    QTest::newRow("show --json") << QStringList{"show", "--json", "cut.tst"} << "";
    QTest::newRow("grade") << QStringList{"grade", "cut.tst", "AB"} << "";
    QTest::newRow("export") << QStringList{"export", "--gift", "cut.tst", "-o", "cut.gift"}
                            << "cut.gift";
    QTest::newRow("print") << QStringList{"print", "cut.tst", "-o", "cut.pdf"} << "cut.pdf";
}

void ToolTest::brokenFileIsOneLineAndNoOutput() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QVERIFY(writeBytes(path(QStringLiteral("cut.tst")), sixQuestions().left(1435)));
    const Run r = run(arguments);
    QCOMPARE(r.status, 1);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err.split(QLatin1Char('\n')).filter(QStringLiteral("tsttool: ")),
             QStringList{"tsttool: cut.tst: byte 1435: question 3, item 7 (type): the question is "
                         "cut short: the file ends before this item"});
    if (!output.isEmpty()) QVERIFY(!QFile::exists(path(output)));
}

// The commands that work on questions refuse a test that has none, and write
// nothing; check and show report it as it is.
void ToolTest::testWithoutQuestionsIsRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("grade") << QStringList{"grade", "empty.tst", "A"};
    QTest::newRow("grade --answers")
        << QStringList{"grade", "empty.tst", "--answers", "a.csv", "-o", "g.csv"};
    QTest::newRow("print") << QStringList{"print", "empty.tst", "-o", "t.pdf", "--key", "k.pdf"};
    QTest::newRow("sheets") << QStringList{"sheets", "empty.tst", "-o", "s.pdf"};
    QTest::newRow("scan") << QStringList{"scan", "empty.tst", "scans", "-o", "a.csv"};
}

void ToolTest::testWithoutQuestionsIsRefused() {
    QFETCH(QStringList, arguments);
    QVERIFY(writeBytes(path(QStringLiteral("empty.tst")), QByteArray()));
    QVERIFY(writeBytes(path(QStringLiteral("a.csv")), "student_id,name,version,answers\n"));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("scans")));
    const QStringList before = entries(dir_->path());
    const Run r = run(arguments);
    QCOMPARE(r.err, QStringLiteral("tsttool: empty.tst: the test has no questions\n"));
    QCOMPARE(r.status, 1);
    QCOMPARE(r.out, QString());
    QCOMPARE(entries(dir_->path()), before);
}

void ToolTest::grade() {
    const Run r =
        run({QStringLiteral("grade"), QStringLiteral("six.tst"), QStringLiteral("ABCDAB")});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("Out of 6 questions\n"
                                   "you answered 4 correctly.\n"
                                   "Your score is 67.\n"
                                   "\n"
                                   "1 - A     X2 - BX   3 - C     4 - D\n"
                                   "X5 - AX   6 - B\n"));
}

void ToolTest::giftRoundTripThroughFiles() {
    // Question 2 and 4 read True and False but are multiple choice, and their
    // right answers C and D are blank options: a platform would drop them and
    // find nothing right, so both are left out and named. 5 and 6 are
    // true/false, answered false. The other four come back byte for byte.
    const QString leftOut =
        QStringLiteral("tsttool: six.tst: question 2: left out: the right answer, option C, is "
                       "blank, and a platform drops a blank option, so nothing would be right\n"
                       "tsttool: six.tst: question 4: left out: the right answer, option D, is "
                       "blank, and a platform drops a blank option, so nothing would be right\n");
    const Run exported = run({"export", "--gift", "six.tst", "-o", "six.gift"});
    QCOMPARE(exported.err, leftOut);
    QCOMPARE(exported.status, 3);
    const Run toStdout = run({"export", "--gift", "six.tst"});
    QCOMPARE(toStdout.out.toUtf8(), readAll(path(QStringLiteral("six.gift"))));
    QCOMPARE(toStdout.err, leftOut);
    QCOMPARE(toStdout.status, 3);

    const Run imported = run({"import", "--gift", "six.gift", "-o", "back.tst"});
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.status, 0);
    QCOMPARE(imported.out, QStringLiteral("back.tst: 4 questions imported\n"));
    const QByteArray six = sixQuestions();  // groups of 480 bytes
    QCOMPARE(readAll(path(QStringLiteral("back.tst"))),
             six.mid(0, 480) + six.mid(960, 480) + six.mid(1920, 960));
    QCOMPARE(readAll(path(QStringLiteral("back.lyt"))), companionFileBytes());
}

void ToolTest::importStatus_data() {
    QTest::addColumn<QStringList>("format");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("err");
    QTest::addColumn<bool>("written");

    QByteArray hundredAndOne;
    for (int i = 1; i <= 101; ++i) hundredAndOne += "Q" + QByteArray::number(i) + "{T}\n\n";

    QTest::newRow("all imported") << QStringList{"--gift"} << QByteArray("Q1{T}\n\nQ2{=a ~b}\n")
                                  << 0 << "new.tst: 2 questions imported\n"
                                  << QStringList{} << true;
    QTest::newRow("one skipped")
        << QStringList{"--gift"} << QByteArray("Q1{T}\n\nWrite.{}\n") << 3
        << "new.tst: 1 question imported, 1 skipped\n"
        << QStringList{"tsttool: in.txt:3: skipped: it is an essay question"} << true;
    QTest::newRow("one cut") << QStringList{"--csv"}
                             << QByteArray("Q," + QByteArray(51, 'a') + ",b,,,A,M\n") << 0
                             << "new.tst: 1 question imported\n"
                             << QStringList{"tsttool: in.txt:1: question 1: the option A has 51 "
                                            "characters; cut to 50"}
                             << true;
    QTest::newRow("more than a hundred") << QStringList{"--gift"} << hundredAndOne << 1 << ""
                                         << QStringList{"tsttool: in.txt: 101 questions to import, "
                                                        "but a test holds at most 100; import "
                                                        "them as 2 tests with --questions 1-100 "
                                                        "and --questions 101; nothing was "
                                                        "written"}
                                         << false;
    QTest::newRow("nothing importable") << QStringList{"--csv"} << QByteArray("a,b\n") << 1 << ""
                                        << QStringList{"tsttool: in.txt:1: skipped: 2 fields; a "
                                                       "row has 7: question, options A to D, "
                                                       "answer, type",
                                                       "tsttool: in.txt: no question could be "
                                                       "imported; nothing was written"}
                                        << false;
    QTest::newRow("not UTF-8")
        << QStringList{"--csv"} << QByteArray("Q,a,b,,,A,M\nCaf\xE9,a,b,,,A,M\n") << 1 << ""
        << QStringList{"tsttool: in.txt:2: not UTF-8 text; nothing was written"} << false;
}

void ToolTest::importStatus() {
    QFETCH(QStringList, format);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QStringList, err);
    QFETCH(bool, written);
    QVERIFY(writeBytes(path(QStringLiteral("in.txt")), input));
    const Run r = run(QStringList{"import"} + format + QStringList{"in.txt", "-o", "new.tst"});
    QStringList errLines = r.err.split(QLatin1Char('\n'));
    QCOMPARE(errLines.takeLast(), QString());
    QCOMPARE(errLines, err);
    QCOMPARE(r.out, out);
    QCOMPARE(r.status, status);
    QCOMPARE(QFile::exists(path(QStringLiteral("new.tst"))), written);
    QCOMPARE(QFile::exists(path(QStringLiteral("new.lyt"))), written);
}

void ToolTest::refusedImportKeepsTheOldTest() {
    QVERIFY(writeBytes(path(QStringLiteral("in.gift")), "Only an essay.{}\n"));
    const Run r = run({"import", "--gift", "in.gift", "-o", "six.tst"});
    QCOMPARE(r.status, 1);
    QCOMPARE(readAll(path(QStringLiteral("six.tst"))), sixQuestions());
}

void ToolTest::failedWriteLeavesNoFile() {
    const Run r = run({"export", "--moodle-xml", "six.tst", "-o", "no/such/folder/six.xml"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("tsttool: no/such/folder/six.xml: cannot write: ")),
             qPrintable(r.err));
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    QCOMPARE(QDir(path(QStringLiteral("no"))).exists(), false);
}

// The text of a PDF, page by page, as pdftotext -layout reads it.
QStringList pdfPages(const QString& pdf) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) return {QStringLiteral("<pdftotext (poppler-utils) is missing>")};
    QProcess reader;
    reader.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// "Page size: ..." of pdfinfo, for the paper a PDF was made on.
QString pdfPageSize(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000)) return {};
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+(.*)")).match(out);
    return m.captured(1).trimmed();
}

void ToolTest::printMakesAHandOutAndAKeyOfItsOwn_data() {
    QTest::addColumn<int>("questions");
    QTest::newRow("six questions") << 6;
    QTest::newRow("a hundred questions, key over columns") << 100;
}

void ToolTest::printMakesAHandOutAndAKeyOfItsOwn() {
    QFETCH(int, questions);
    QStringList texts;  // first line of each question
    QStringList key;
    if (questions == 6) {
        texts = QStringList{
            "What is the capital", "Is water wet?", "Pick: ~ = # { } and \\, with commas",
            "The earth is flat.",  "Fire is hot.",  QString::fromUtf8("Caf\u00e9 costs \u20ac2?")};
        key = QStringList{"A", "C", "C", "D", "B", "B"};
    } else {
        TestProgram data;
        data.ClearTestQuestions();
        for (int i = 1; i <= questions; ++i) {
            key << QString(QChar(u'A' + (i % 4)));
            texts << QStringLiteral("Question number %1 here").arg(i);
            data.TestQuestions(i).set(texts.last(), {"w", "x", "y", "z"}, key.last(), "M");
        }
        QVERIFY(writeBytes(path(QStringLiteral("six.tst")), testFileBytes(data, questions)));
    }

    const Run r = run({"print", "six.tst", "-o", "six.pdf", "--key", "key.pdf"});
    // Qt may note its runtime folder; check's findings come as warnings (blank
    // options here are meant), and nothing else may be said.
    QVERIFY2(!r.err.contains(QRegularExpression(QStringLiteral("^tsttool: (?!warning: )"),
                                                QRegularExpression::MultilineOption)),
             qPrintable(r.err));
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QString());
    const QStringList pages = pdfPages(path(QStringLiteral("six.pdf")));
    const QStringList keyPages = pdfPages(path(QStringLiteral("key.pdf")));
    QVERIFY(!pages.isEmpty());
    QVERIFY(!keyPages.isEmpty());
    QCOMPARE(pdfPageSize(path(QStringLiteral("six.pdf"))).contains(QStringLiteral("A4")), true);

    // The hand-out: the title from the file's name, name and date on the first
    // page only, "Page N of M" on every page, and not a word of the key.
    const QString handOut = pages.join(QLatin1Char('\n'));
    QVERIFY2(pages.first().trimmed().startsWith(QStringLiteral("six")), qPrintable(pages.first()));
    QVERIFY(pages.first().contains(QRegularExpression(QStringLiteral("Name:.*Date:"))));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        QVERIFY2(pages.at(p).contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())),
                 qPrintable(pages.at(p)));
        if (p > 0) QVERIFY(!pages.at(p).contains(QStringLiteral("Name:")));
    }
    QVERIFY(!handOut.contains(QStringLiteral("Answer key")));
    QVERIFY(!handOut.contains(QStringLiteral("Version")));
    QVERIFY(keyPages.first().contains(QStringLiteral("Answer key: six")));

    const QString keyText = keyPages.join(QLatin1Char('\n'));
    for (int i = 1; i <= questions; ++i) {
        QVERIFY2(handOut.contains(texts.at(i - 1)), qPrintable(texts.at(i - 1)));
        QVERIFY2(!keyText.contains(texts.at(i - 1)), qPrintable(texts.at(i - 1)));
        const QRegularExpression entry(
            QStringLiteral("(^|\\s)%1\\.\\s+%2(\\s|$)").arg(i).arg(key.at(i - 1)));
        QVERIFY2(keyText.contains(entry), qPrintable(entry.pattern()));
    }
    if (questions == 6) {
        QVERIFY(handOut.contains(QStringLiteral("of France?")));
        QVERIFY(handOut.contains(QRegularExpression(
            QStringLiteral("A\\s+Paris\\n\\s+B\\s+Rome\\n\\s+C\\s+Madrid\\n\\s+D\\s+Berlin"))));
        // True/false offers A True and B False, and no C or D.
        QVERIFY(handOut.contains(QRegularExpression(
            QStringLiteral("Fire is hot\\.\\n\\s+A\\s+True\\n\\s+B\\s+False\\n\\s*\\n"))));
    }
}

void ToolTest::printWarnsOfWhatCheckReports() {
    // The key of questions 2 and 4 names options that are blank.
    const Run r = run({"print", "six.tst", "-o", "six.pdf"});
    QCOMPARE(r.status, 0);
    // Only our lines: Qt may say something about the session it runs in.
    QCOMPARE(
        r.err.split(QLatin1Char('\n')).filter(QRegularExpression("^tsttool: ")).join('\n') + '\n',
        QStringLiteral("tsttool: warning: six.tst: byte 950: question 2, item 6 (answer): answer "
                       "\"C\" names option C, which is blank\n"
                       "tsttool: warning: six.tst: byte 1910: question 4, item 6 (answer): answer "
                       "\"D\" names option D, which is blank\n"));
    QVERIFY(readAll(path(QStringLiteral("six.pdf"))).startsWith("%PDF-"));
}

void ToolTest::outputThatIsAnInputIsRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Streams>("streams");
    QTest::addColumn<QString>("err");
    const QString nothing = QStringLiteral("; nothing was written\n");
    QTest::newRow("export -o the input")
        << QStringList{"export", "--gift", "six.tst", "-o", "six.tst"} << Streams{}
        << "tsttool: six.tst: the output would overwrite the input six.tst" + nothing;
    QTest::newRow("export -o the input by another path")
        << QStringList{"export", "--moodle-xml", "six.tst", "-o", "./sub/../six.tst"} << Streams{}
        << "tsttool: ./sub/../six.tst: the output would overwrite the input six.tst" + nothing;
    QTest::newRow("export -o a hard link to the input")
        << QStringList{"export", "--gift", "six.tst", "-o", "hard.tst"} << Streams{}
        << "tsttool: hard.tst: the output would overwrite the input six.tst" + nothing;
    QTest::newRow("export -o a symbolic link to the input")
        << QStringList{"export", "--gift", "six.tst", "-o", "soft.tst"} << Streams{}
        << "tsttool: soft.tst: the output would overwrite the input six.tst" + nothing;
    QTest::newRow("print -o the input")
        << QStringList{"print", "six.tst", "-o", "six.tst"} << Streams{}
        << "tsttool: six.tst: the output would overwrite the input six.tst" + nothing;
    QTest::newRow("import -o its input")
        << QStringList{"import", "--gift", "in.gift", "-o", "in.gift"} << Streams{}
        << "tsttool: in.gift: the output would overwrite the input in.gift" + nothing;
    QTest::newRow("grade -o its answers")
        << QStringList{"grade", "six.tst", "--answers", "in.gift", "-o", "in.gift"} << Streams{}
        << "tsttool: in.gift: the output would overwrite the input in.gift" + nothing;
    QTest::newRow("grade --report over its answers")
        << QStringList{"grade", "six.tst", "--answers", "in.gift", "-o", "g.csv", "--report",
                       "in.gift"}
        << Streams{} << "tsttool: in.gift: the output would overwrite the input in.gift" + nothing;
    QTest::newRow("import whose companion would be its input")
        << QStringList{"import", "--gift", "in.lyt", "-o", "in.tst"} << Streams{}
        << "tsttool: in.lyt: the output would overwrite the input in.lyt" + nothing;
    QTest::newRow("export of standard input -o the file it comes from")
        << QStringList{"export", "--gift", "-", "-o", "six.tst"} << Streams{"six.tst", {}, false}
        << "tsttool: six.tst: the output would overwrite the input standard input" + nothing;
    QTest::newRow("export to standard output appended to the input")
        << QStringList{"export", "--gift", "six.tst"} << Streams{{}, "six.tst", true}
        << "tsttool: standard output: the output would overwrite the input six.tst" + nothing;
    QTest::newRow("show -o - appended to the input")
        << QStringList{"show", "six.tst"} << Streams{{}, "six.tst", true}
        << "tsttool: standard output: the output would overwrite the input six.tst" + nothing;
    // A scan reads every file of a folder: an output there would be read as a
    // scan the next time, or replace one now.
    const QString inFolder = QStringLiteral(", where the scan reads its pages") + nothing;
    QTest::newRow("scan -o in its input folder")
        << QStringList{"scan", "six.tst", "sub", "-o", "sub/answers.csv"} << Streams{}
        << "tsttool: sub/answers.csv: the output would be in the input folder sub" + inFolder;
    QTest::newRow("scan -o over a scan in its input folder")
        << QStringList{"scan", "six.tst", "sub", "-o", "sub/scan1.png"} << Streams{}
        << "tsttool: sub/scan1.png: the output would be in the input folder sub" + inFolder;
    QTest::newRow("scan --review in its input folder")
        << QStringList{"scan", "six.tst", "in.gift", "sub", "-o", "a.csv", "--review",
                       "sub/review.pdf"}
        << Streams{}
        << "tsttool: sub/review.pdf: the output would be in the input folder sub" + inFolder;
    QTest::newRow("scan -o in its input folder by another path")
        << QStringList{"scan", "six.tst", "./sub/", "-o", "sub/../sub/answers.csv"} << Streams{}
        << "tsttool: sub/../sub/answers.csv: the output would be in the input folder ./sub/" +
               inFolder;
    QTest::newRow("scan -o in a folder inside its input folder")
        << QStringList{"scan", "six.tst", ".", "-o", "sub/answers.csv"} << Streams{}
        << "tsttool: sub/answers.csv: the output would be in the input folder ." + inFolder;
    QTest::newRow("scan -o in its input folder, given by a link")
        << QStringList{"scan", "six.tst", "linked", "-o", "sub/answers.csv"} << Streams{}
        << "tsttool: sub/answers.csv: the output would be in the input folder linked" + inFolder;
}

void ToolTest::outputThatIsAnInputIsRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(Streams, streams);
    QFETCH(QString, err);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("sub")));
    QVERIFY(writeBytes(path(QStringLiteral("sub/scan1.png")), "a scanned page"));
    QVERIFY(QFile::link(path(QStringLiteral("sub")), path(QStringLiteral("linked"))));
    QVERIFY(writeBytes(path(QStringLiteral("in.gift")), "Q1{T}\n"));
    QVERIFY(writeBytes(path(QStringLiteral("in.lyt")), "Q1{T}\n"));
    QVERIFY(QFile::link(path(QStringLiteral("six.tst")), path(QStringLiteral("soft.tst"))));
    QVERIFY(link(QFile::encodeName(path(QStringLiteral("six.tst"))).constData(),
                 QFile::encodeName(path(QStringLiteral("hard.tst"))).constData()) == 0);
    const QStringList before = entries(dir_->path());
    Streams inFolder = streams;
    if (!inFolder.in.isEmpty()) inFolder.in = path(inFolder.in);
    if (!inFolder.out.isEmpty()) inFolder.out = path(inFolder.out);

    const Run r = runTsttool(dir_->path(), arguments, inFolder);
    QCOMPARE(r.err, err);
    QCOMPARE(r.status, 1);
    QCOMPARE(readAll(path(QStringLiteral("six.tst"))), sixQuestions());
    QCOMPARE(readAll(path(QStringLiteral("in.gift"))), QByteArray("Q1{T}\n"));
    QCOMPARE(readAll(path(QStringLiteral("in.lyt"))), QByteArray("Q1{T}\n"));
    QCOMPARE(readAll(path(QStringLiteral("sub/scan1.png"))), QByteArray("a scanned page"));
    QCOMPARE(entries(path(QStringLiteral("sub"))), QStringList{QStringLiteral("scan1.png")});
    QCOMPARE(nodeType(path(QStringLiteral("soft.tst"))), mode_t(S_IFLNK));
    QCOMPARE(entries(dir_->path()), before);
}

void ToolTest::devicesAndPipesAreWrittenNotReplaced_data() {
    QTest::addColumn<QStringList>("arguments");  // "NODE" stands for the node's path
    QTest::addColumn<bool>("device");            // a null device; otherwise a FIFO
    QTest::addColumn<QStringList>("reference");  // the run whose standard output the FIFO gets
    for (const bool device : {false, true}) {
        const char* kind = device ? "null device" : "FIFO";
        QTest::addRow("export -o a %s", kind)
            << QStringList{"export", "--gift", "six.tst", "-o", "NODE"} << device
            << QStringList{"export", "--gift", "six.tst"};
        QTest::addRow("print -o a %s", kind)
            << QStringList{"print", "six.tst", "-o", "NODE"} << device
            << QStringList{"print", "six.tst", "-o", "-"};
        QTest::addRow("import -o a %s", kind)
            << QStringList{"import", "--gift", "six.gift", "-o", "NODE"} << device
            << QStringList{"import", "--gift", "six.gift", "-o", "-"};
    }
    QTest::newRow("export -o a symbolic link to a FIFO")
        << QStringList{"export", "--gift", "six.tst", "-o", "LINK"} << false
        << QStringList{"export", "--gift", "six.tst"};
}

void ToolTest::devicesAndPipesAreWrittenNotReplaced() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, device);
    QFETCH(QStringList, reference);
    QVERIFY(writeBytes(path(QStringLiteral("six.tst")), sixWholeQuestions()));
    const Run exported = run({"export", "--gift", "six.tst", "-o", "six.gift"});
    QCOMPARE(exported.status, 0);

    const QString node = path(QStringLiteral("node"));
    const QByteArray nodeName = QFile::encodeName(node);
    if (device) {
        // A null device of our own, so that a fault cannot replace the machine's.
        if (geteuid() != 0) COUNTED_SKIP("making a device node needs root");
        QVERIFY(mknod(nodeName.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0);
    } else {
        QVERIFY(mkfifo(nodeName.constData(), 0600) == 0);
    }
    QVERIFY(QFile::link(node, path(QStringLiteral("LINK"))));
    const mode_t type = nodeType(node);
    const QStringList before = entries(dir_->path());
    arguments.replaceInStrings(QStringLiteral("NODE"), node);
    arguments.replaceInStrings(QStringLiteral("LINK"), path(QStringLiteral("LINK")));

    // Read and write end both ours: opening never blocks, and the FIFO is read
    // while the tool writes, whatever happens to its name.
    const int fifo = device ? -1 : open(nodeName.constData(), O_RDWR | O_NONBLOCK);
    QVERIFY(device || fifo >= 0);
    QByteArray received;
    auto drain = [&]() {
        char chunk[4096];
        for (ssize_t got; fifo >= 0 && (got = read(fifo, chunk, sizeof chunk)) > 0;)
            received.append(chunk, got);
    };
    QProcess process;
    process.setWorkingDirectory(dir_->path());
    process.setProcessEnvironment(headlessEnvironment());
    process.start(QStringLiteral(TSTTOOL_PATH), arguments);
    QDeadlineTimer deadline(120000);
    while (!process.waitForFinished(10) && !deadline.hasExpired()) drain();
    drain();
    if (fifo >= 0) close(fifo);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()).count(QStringLiteral("cannot")), 0);
    QCOMPARE(process.exitCode(), 0);

    QCOMPARE(nodeType(node), type);
    QCOMPARE(nodeType(path(QStringLiteral("LINK"))), mode_t(S_IFLNK));
    QCOMPARE(entries(dir_->path()), before);  // no companion beside a device or a pipe
    if (!device) {
        QProcess ref;
        ref.setWorkingDirectory(dir_->path());
        ref.setProcessEnvironment(headlessEnvironment());
        ref.start(QStringLiteral(TSTTOOL_PATH), reference);
        QVERIFY(ref.waitForFinished(120000));
        const QByteArray expected = ref.readAllStandardOutput();
        if (expected.startsWith("%PDF-")) {
            // Two PDFs of one test differ only in their creation time, if at all.
            QVERIFY(received.startsWith("%PDF-"));
            QCOMPARE(received.size(), expected.size());
        } else {
            QCOMPARE(received, expected);
        }
    }
}

void ToolTest::dashIsStandardInputAndOutput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input");          // the file on standard input
    QTest::addColumn<QStringList>("reference");  // the same through named files
    QTest::addColumn<QString>("err");
    QTest::newRow("show -") << QStringList{"show", "-"} << "six.tst"
                            << QStringList{"show", "six.tst"} << "";
    QTest::newRow("show --json -") << QStringList{"show", "--json", "-"} << "six.tst"
                                   << QStringList{"show", "--json", "six.tst"} << "";
    QTest::newRow("check -") << QStringList{"check", "-"} << "six.tst"
                             << QStringList{"check", "six.tst"} << "";
    QTest::newRow("grade -") << QStringList{"grade", "-", "ABCDAB"} << "six.tst"
                             << QStringList{"grade", "six.tst", "ABCDAB"} << "";
    QTest::newRow("export - -o -") << QStringList{"export", "--gift", "-", "-o", "-"} << "six.tst"
                                   << QStringList{"export", "--gift", "six.tst"} << "";
    QTest::newRow("export -o -") << QStringList{"export", "--moodle-xml", "six.tst", "-o", "-"}
                                 << "" << QStringList{"export", "--moodle-xml", "six.tst"} << "";
    QTest::newRow("import -o -: the test on standard output, no companion")
        << QStringList{"import", "--gift", "six.gift", "-o", "-"} << ""
        << QStringList{"cat:six.tst"} << "tsttool: standard output: 6 questions imported\n";
    QTest::newRow("import - -o -")
        << QStringList{"import", "--gift", "-", "-o", "-"} << "six.gift"
        << QStringList{"cat:six.tst"} << "tsttool: standard output: 6 questions imported\n";
    QTest::newRow("print - -o -") << QStringList{"print", "-", "-o", "-"} << "six.tst"
                                  << QStringList{"pdf"} << "";
    // The gradebook alone on standard output, ready for the next command of a
    // pipe; no file named "-".
    QTest::newRow("grade --answers - -o -")
        << QStringList{"grade", "six.tst", "--answers", "-", "-o", "-"} << "six-answers.csv"
        << QStringList{"cat:six-grades.csv"} << "tsttool: standard output: 2 students graded\n";
}

void ToolTest::dashIsStandardInputAndOutput() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    QFETCH(QStringList, reference);
    QFETCH(QString, err);
    QVERIFY(writeBytes(path(QStringLiteral("clean.tst")), fixture::multipleChoice("Q1")));
    QVERIFY(writeBytes(path(QStringLiteral("six.tst")), sixWholeQuestions()));
    QCOMPARE(run({"export", "--gift", "six.tst", "-o", "six.gift"}).status, 0);
    QVERIFY(writeBytes(path(QStringLiteral("six-answers.csv")),
                       "student_id,name,version,answers\n1,Ann,,ABCDAB\n2,Bo,,BBCDAA\n"));
    QCOMPARE(
        run({"grade", "six.tst", "--answers", "six-answers.csv", "-o", "six-grades.csv"}).status,
        0);
    const QStringList before = entries(dir_->path());

    QProcess process;
    process.setWorkingDirectory(dir_->path());
    process.setProcessEnvironment(headlessEnvironment());
    if (!input.isEmpty()) process.setStandardInputFile(path(input));
    process.start(QStringLiteral(TSTTOOL_PATH), arguments);
    QVERIFY(process.waitForFinished(120000));
    const QByteArray out = process.readAllStandardOutput();
    const QString said = QString::fromUtf8(process.readAllStandardError());
    if (arguments.first() != QLatin1String("print")) QCOMPARE(said, err);
    const int status = process.exitCode();
    QCOMPARE(entries(dir_->path()), before);

    if (reference.first() == QLatin1String("pdf")) {
        QCOMPARE(status, 0);
        QVERIFY(out.startsWith("%PDF-"));
        QVERIFY(out.trimmed().endsWith("%%EOF"));
        return;
    }
    if (reference.first().startsWith(QLatin1String("cat:"))) {
        QCOMPARE(status, 0);
        QCOMPARE(out, readAll(path(reference.first().mid(4))));
        return;
    }
    const Run named = run(reference);
    QCOMPARE(status, named.status);
    // Standard input is named so where the file's name stood.
    QString expected = named.out;
    if (arguments.contains(QStringLiteral("--json")))
        expected.replace(QStringLiteral("\"six.tst\""), QStringLiteral("\"-\""));
    else if (arguments.first() == QLatin1String("show"))
        expected.replace(QStringLiteral("Test: six.tst"), QStringLiteral("Test: -"));
    else
        expected.replace(QStringLiteral("six.tst:"), QStringLiteral("standard input:"));
    QCOMPARE(QString::fromUtf8(out), expected);
}

void ToolTest::failedWriteToStandardOutputIsAnError_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("show") << QStringList{"show", "clean.tst"};
    QTest::newRow("show --json") << QStringList{"show", "--json", "clean.tst"};
    QTest::newRow("check") << QStringList{"check", "clean.tst"};
    QTest::newRow("grade") << QStringList{"grade", "clean.tst", "A"};
    QTest::newRow("export") << QStringList{"export", "--gift", "clean.tst"};
    QTest::newRow("export -o -") << QStringList{"export", "--moodle-xml", "clean.tst", "-o", "-"};
    QTest::newRow("import -o -") << QStringList{"import", "--csv", "in.csv", "-o", "-"};
    QTest::newRow("import") << QStringList{"import", "--csv", "in.csv", "-o", "new.tst"};
    QTest::newRow("print -o -") << QStringList{"print", "clean.tst", "-o", "-"};
    QTest::newRow("help") << QStringList{"help"};
    QTest::newRow("--version") << QStringList{"--version"};
}

void ToolTest::failedWriteToStandardOutputIsAnError() {
    QFETCH(QStringList, arguments);
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) QFAIL("/dev/full is needed");
    QVERIFY(writeBytes(path(QStringLiteral("clean.tst")), fixture::multipleChoice("Q1")));
    QVERIFY(writeBytes(path(QStringLiteral("in.csv")), "Q,a,b,,,A,M\n"));
    const Run r =
        runTsttool(dir_->path(), arguments, Streams{{}, QStringLiteral("/dev/full"), false});
    QCOMPARE(
        r.err.split(QLatin1Char('\n')).filter(QRegularExpression("^tsttool: ")).join('\n') + '\n',
        QStringLiteral("tsttool: standard output: cannot write: No space left on "
                       "device\n"));
    QCOMPARE(r.status, 1);
}

void ToolTest::closedPipe_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ignoreSigpipe");
    for (const bool ignore : {true, false}) {
        const char* how = ignore ? "SIGPIPE ignored" : "SIGPIPE as it comes";
        QTest::addRow("show, %s", how) << QStringList{"show", "six.tst"} << ignore;
        QTest::addRow("export, %s", how) << QStringList{"export", "--gift", "six.tst"} << ignore;
        QTest::addRow("print -o -, %s", how)
            << QStringList{"print", "six.tst", "-o", "-"} << ignore;
    }
}

void ToolTest::closedPipe() {
    // As every Unix filter: where SIGPIPE is left as it comes, the signal ends the
    // tool (the shell's 141, silent in a pipeline such as "| head"); where a
    // parent ignores it, the write fails, and that is status 1 with a message.
    // Never status 0.
    QFETCH(QStringList, arguments);
    QFETCH(bool, ignoreSigpipe);
    const PipeRun r = runIntoClosedPipe(dir_->path(), arguments, ignoreSigpipe);
    if (ignoreSigpipe) {
        QVERIFY2(r.exited, qPrintable(QString::number(r.signal)));
        QCOMPARE(r.err.split(QLatin1Char('\n')).filter(QStringLiteral("standard output")),
                 QStringList{"tsttool: standard output: cannot write: Broken pipe"});
        QCOMPARE(r.status, 1);
    } else {
        QVERIFY(!r.exited);
        QCOMPARE(r.signal, SIGPIPE);
    }
}

void ToolTest::controlCharactersAreShownEscaped() {
    // A question with a bell, a terminal's clear-screen sequence, a line break and
    // a C1 control (byte 0x81, which Windows-1252 leaves unassigned); an option
    // with a tab; an escape as the answer; and a file name with a colour sequence.
    const QByteArray question("Bell\x07 clear\x1b[2J\r\nnext\x81 line");
    const QString name = QStringLiteral("evil\x1b[31m.tst");
    QVERIFY(writeBytes(path(name), fixture::group(question, {"a\tb", "b"}, "\x1b", "M")));
    const QString shown = QStringLiteral("evil\\x1b[31m.tst");

    auto clean = [](const QString& text) {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if ((u < 0x20 && u != u'\n') || (u >= 0x7f && u <= 0x9f)) return false;
        }
        return true;
    };

    const Run check = run({"check", name, "gone\x1b.tst", "a\nb.tst"});
    QCOMPARE(check.out, shown + ": 1 question, 1 fault\n" + shown +
                            ": byte 470: question 1, item 6 (answer): answer \"\\x1b\" is not "
                            "one of A, B, C, D\n");
    QCOMPARE(check.err, QStringLiteral("tsttool: gone\\x1b.tst: cannot open: No such file or "
                                       "directory\n"
                                       "tsttool: a\\nb.tst: cannot open: No such file or "
                                       "directory\n"));

    const Run show = run({"show", name});
    QCOMPARE(show.status, 0);
    QVERIFY2(clean(show.out), qPrintable(show.out));
    QVERIFY2(show.out.startsWith("Test: " + shown + "\n"), qPrintable(show.out));
    // The question's own line break stays, under its indent.
    QVERIFY2(show.out.contains(QStringLiteral("1. (multiple choice) Bell\\x07 clear\\x1b[2J\n"
                                              "   next\\x81 line\n"
                                              "   A. a\\tb\n")),
             qPrintable(show.out));
    QVERIFY2(show.out.contains(QStringLiteral("   Answer: \\x1b\n")), qPrintable(show.out));

    const Run json = run({"show", "--json", name});
    QCOMPARE(json.status, 0);
    QVERIFY2(clean(json.out), qPrintable(json.out));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject first = document.object().value("questions").toArray().at(0).toObject();
    QCOMPARE(first.value("question").toString(),
             QStringLiteral("Bell\x07 clear\x1b[2J\nnext") + QChar(0x81) + QStringLiteral(" line"));
    QCOMPARE(first.value("answer").toString(), QStringLiteral("\x1b"));
    QCOMPARE(document.object().value("file").toString(), name);

    const Run grade = run({"grade", name, "A"});
    QCOMPARE(grade.status, 0);
    QVERIFY2(clean(grade.out), qPrintable(grade.out));
    const Run print = run({"print", name, "-o", "evil.pdf"});
    QCOMPARE(print.status, 0);
    QVERIFY2(clean(print.err), qPrintable(print.err));
    QVERIFY2(print.err.contains("tsttool: warning: " + shown + ": byte 470"),
             qPrintable(print.err));
}

void ToolTest::printWithoutKeyWritesOnlyTheHandOut() {
    const Run r = run({"print", "six.tst", "-o", "six.pdf", "--title", "Geography quiz"});
    QCOMPARE(r.status, 0);
    QCOMPARE(QDir(dir_->path()).entryList({QStringLiteral("*.pdf")}), QStringList{"six.pdf"});
    const QStringList pages = pdfPages(path(QStringLiteral("six.pdf")));
    QVERIFY(pages.first().trimmed().startsWith(QStringLiteral("Geography quiz")));
    QVERIFY(!pages.join(QString()).contains(QStringLiteral("Answer key")));
}

// Versions, read back from the paper alone: for every version and question,
// the letter that the hand-out prints beside the right option's text must be
// the letter that the key gives at that question's printed number.
void ToolTest::printVersionsAgreeWithTheirKeys() {
    TestProgram data;
    data.ClearTestQuestions();
    constexpr int kCount = 14;
    QStringList answers;
    for (int i = 1; i <= kCount; ++i) {
        const QString q = QStringLiteral("Question %1 here").arg(i);
        auto opt = [i](int k) { return QStringLiteral("q%1opt%2").arg(i).arg(k); };
        if (i % 5 == 0) {
            data.TestQuestions(i).set(q, {"True", "False"}, i % 2 ? "A" : "B", "T");
        } else if (i % 5 == 1) {
            // A blank second option: the three filled ones take A to C.
            data.TestQuestions(i).set(q, {opt(1), QString(), opt(3), opt(4)}, "C", "M");
        } else {
            data.TestQuestions(i).set(q, {opt(1), opt(2), opt(3), opt(4)}, answerLetter(1 + i % 4),
                                      "M");
        }
        answers << data.TestQuestions(i).answer.trimmedText();
    }
    QVERIFY(writeBytes(path(QStringLiteral("v.tst")), testFileBytes(data, kCount)));

    const Run r = run({"print", "v.tst", "-o", "v.pdf", "--key", "k.pdf", "--versions", "3",
                       "--seed", "7", "--paper", "letter"});
    // Qt may note its runtime folder; check's findings come as warnings (blank
    // options here are meant), and nothing else may be said.
    QVERIFY2(!r.err.contains(QRegularExpression(QStringLiteral("^tsttool: (?!warning: )"),
                                                QRegularExpression::MultilineOption)),
             qPrintable(r.err));
    QCOMPARE(r.status, 0);
    QVERIFY(pdfPageSize(path(QStringLiteral("v.pdf"))).contains(QStringLiteral("letter")));
    QVERIFY(pdfPageSize(path(QStringLiteral("k.pdf"))).contains(QStringLiteral("letter")));
    const QStringList pages = pdfPages(path(QStringLiteral("v.pdf")));
    const QStringList keyPages = pdfPages(path(QStringLiteral("k.pdf")));

    QList<QString> orders;
    for (int v = 1; v <= 3; ++v) {
        const QString label = QStringLiteral("Version %1").arg(v);
        const QStringList own = pages.filter(label);
        QVERIFY2(!own.isEmpty(), qPrintable(label));
        // Every page of a version names it and counts its own pages.
        for (qsizetype p = 0; p < own.size(); ++p) {
            QVERIFY(own.at(p).contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(own.size())));
        }
        const QString handOut = own.join(QLatin1Char('\n'));
        const QStringList key = keyPages.filter(QStringLiteral("version %1").arg(v))
                                    .join(QLatin1Char('\n'))
                                    .split('\n');
        QVERIFY(!key.isEmpty());
        const QString keyText = key.join(QLatin1Char('\n'));
        QString order;
        for (int i = 1; i <= kCount; ++i) {
            const QRegularExpressionMatch at =
                QRegularExpression(QStringLiteral("(\\d+)\\.\\s+Question %1 here\\b").arg(i))
                    .match(handOut);
            QVERIFY2(at.hasMatch(),
                     qPrintable(QStringLiteral("version %1, question %2").arg(v).arg(i)));
            const int position = at.captured(1).toInt();
            order += QStringLiteral("%1,").arg(position);
            QString letter;
            if (i % 5 == 0) {
                // True, False in their places.
                QVERIFY(handOut.contains(QRegularExpression(
                    QStringLiteral("Question %1 here\\n\\s+A\\s+True\\n\\s+B\\s+False").arg(i))));
                letter = answers.at(i - 1);
            } else {
                const int right = answerOption(answers.at(i - 1));
                const QRegularExpressionMatch option =
                    QRegularExpression(QStringLiteral("([A-D])\\s+q%1opt%2\\b").arg(i).arg(right))
                        .match(handOut);
                QVERIFY(option.hasMatch());
                letter = option.captured(1);
                if (i % 5 == 1) {
                    QString letters;
                    for (int k : {1, 3, 4}) {
                        letters += QRegularExpression(
                                       QStringLiteral("([A-D])\\s+q%1opt%2\\b").arg(i).arg(k))
                                       .match(handOut)
                                       .captured(1);
                    }
                    std::sort(letters.begin(), letters.end());
                    QCOMPARE(letters, QStringLiteral("ABC"));
                }
            }
            const QRegularExpression entry(
                QStringLiteral("(^|\\s)%1\\.\\s+%2\\s+\\(%3\\)").arg(position).arg(letter).arg(i));
            QVERIFY2(keyText.contains(entry), qPrintable(entry.pattern() + "\n" + keyText));
        }
        orders << order;
    }
    QVERIFY(orders.at(0) != orders.at(1));
    QVERIFY(orders.at(1) != orders.at(2));
    QVERIFY(keyPages.first().contains(QStringLiteral("Seed 7")));

    // The same seed prints the same versions; another seed, others.
    const Run again = run({"print", "v.tst", "-o", "again.pdf", "--versions", "3", "--seed", "7",
                           "--paper", "letter"});
    QCOMPARE(again.status, 0);
    QCOMPARE(pdfPages(path(QStringLiteral("again.pdf"))), pages);
    const Run other = run({"print", "v.tst", "-o", "other.pdf", "--versions", "3", "--seed", "8"});
    QCOMPARE(other.status, 0);
    QVERIFY(pdfPages(path(QStringLiteral("other.pdf"))) != pages);
}

void ToolTest::sheetsOneAStudentOrOneAVersion() {
    // A heading, a BOM, a quoted name with a comma, an empty line, an ID with letters.
    QVERIFY(writeBytes(path(QStringLiteral("roster.csv")),
                       "\xEF\xBB\xBFName,Student ID\r\nAnn Lee,1001\r\n\"Dunn, Cy\",1002\r\n\r\n"
                       "Zo\xC3\xAB Brown,S-77\r\n"));
    const Run roster = run({"sheets", "six.tst", "-o", "roster.pdf", "--roster", "roster.csv",
                            "--versions", "2", "--title", "Unit test"});
    QVERIFY2(!roster.err.contains(QStringLiteral("tsttool:")), qPrintable(roster.err));
    QCOMPARE(roster.status, 0);
    QCOMPARE(roster.out, QString());
    const QStringList pages = pdfPages(path(QStringLiteral("roster.pdf")));
    QCOMPARE(pages.size(), 3);
    const QStringList names{"Ann Lee", "Dunn, Cy", QString::fromUtf8("Zo\u00eb Brown")};
    const QStringList ids{"1001", "1002", "S-77"};
    for (int k = 0; k < 3; ++k) {
        QVERIFY2(pages.at(k).contains(QStringLiteral("Name: ") + names.at(k)),
                 qPrintable(pages.at(k)));
        QVERIFY(pages.at(k).contains(QStringLiteral("Student ID: ") + ids.at(k)));
        QVERIFY(pages.at(k).contains(QStringLiteral("Unit test")));
        QVERIFY(pages.at(k).contains(QStringLiteral("Answer sheet, version %1").arg(k % 2 + 1)));
    }

    const Run blank = run({"sheets", "six.tst", "-o", "blank.pdf", "--versions", "3"});
    QCOMPARE(blank.status, 0);
    const QStringList blankPages = pdfPages(path(QStringLiteral("blank.pdf")));
    QCOMPARE(blankPages.size(), 3);
    for (int v = 0; v < 3; ++v) {
        QVERIFY(blankPages.at(v).contains(QStringLiteral("Answer sheet, version %1").arg(v + 1)));
        QVERIFY(blankPages.at(v).contains(QStringLiteral("Name:")));
        QVERIFY(blankPages.at(v).contains(QStringLiteral("Student ID: write it in the boxes")));
        QVERIFY(blankPages.at(v).trimmed().startsWith(QStringLiteral("six")));
    }
    const Run one = run({"sheets", "six.tst", "-o", "one.pdf", "--paper", "letter"});
    QCOMPARE(one.status, 0);
    QCOMPARE(pdfPages(path(QStringLiteral("one.pdf"))).size(), 1);
    QVERIFY(pdfPageSize(path(QStringLiteral("one.pdf"))).contains(QStringLiteral("letter")));
    // The size is read in any case.
    const Run capitals = run({"sheets", "six.tst", "-o", "caps.pdf", "--paper", "LETTER"});
    QCOMPARE(capitals.status, 0);
    QVERIFY(pdfPageSize(path(QStringLiteral("caps.pdf"))).contains(QStringLiteral("letter")));
}

void ToolTest::sheetsRefuseABadRoster_data() {
    QTest::addColumn<QByteArray>("roster");
    QTest::addColumn<QString>("err");
    QTest::newRow("no ID") << QByteArray("Ann,1\nBo\n")
                           << "tsttool: r.csv:2: no student ID; a row is: name, student ID\n";
    QTest::newRow("no name") << QByteArray("name,id\n,7\n")
                             << "tsttool: r.csv:2: no name; a row is: name, student ID\n";
    QTest::newRow("an ID twice") << QByteArray("Ann,1\nBo,2\nCy,1\n")
                                 << "tsttool: r.csv:3: the student ID 1 comes twice\n";
    QTest::newRow("nobody") << QByteArray("name,id\n\n")
                            << "tsttool: r.csv: no student in the roster\n";
    QTest::newRow("not UTF-8") << QByteArray("Ann,1\nZo\xEB,2\n")
                               << "tsttool: r.csv:2: not UTF-8 text\n";
    QTest::newRow("a name too long")
        << QByteArray(QByteArray(61, 'n') + ",1\n")
        << "tsttool: r.csv:1: the name has 61 characters; at most 60 fit on a sheet\n";
    QTest::newRow("an ID too long")
        << QByteArray("Ann," + QByteArray(33, '9') + "\n")
        << "tsttool: r.csv:1: the student ID \"" + QString(32, QLatin1Char('9')) +
               "\" is not usable: at most 32 characters, no control characters\n";
}

void ToolTest::sheetsRefuseABadRoster() {
    QFETCH(QByteArray, roster);
    QFETCH(QString, err);
    QVERIFY(writeBytes(path(QStringLiteral("r.csv")), roster));
    const Run r = run({"sheets", "six.tst", "-o", "s.pdf", "--roster", "r.csv"});
    QCOMPARE(r.err, err);
    QCOMPARE(r.status, 1);
    QVERIFY(!QFile::exists(path(QStringLiteral("s.pdf"))));
}

QTEST_MAIN_COUNTING_SKIPS(ToolTest)
#include "tst_tool.moc"
