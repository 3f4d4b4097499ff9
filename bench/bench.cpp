// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the program reads, saves and shows, each figure beside a floor: the
// same work done the plainest way the system allows. Google Benchmark measures;
// a table at the end puts each figure beside its floor and target.
//
//   scripts/bench [Google Benchmark flags]

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "HostileFiles.h"
#include "app/Forms.h"
#include "classresults/ClassGrading.h"
#include "platform/ScriptedPlatform.h"
#include "testfile/TestFile.h"

namespace {

QTemporaryDir* g_dir = nullptr;
QString g_testPath;  // a 100-question test, 48,000 bytes
QByteArray g_testBytes;
QString g_hugePath;  // 1 GiB without a quote; empty until the scan runs

TestProgram& hundredQuestions() {
    static TestProgram data;
    static bool filled = false;
    if (!filled) {
        for (int i = 1; i <= MaxQuestions; ++i) {
            QuestionRecord& r = data.TestQuestions(i);
            r.question = QStringLiteral(
                             "Question %1: which of these four answers, if any, names the "
                             "capital city of the country shown on the map?")
                             .arg(i);
            r.opt1 = QStringLiteral("Paris");
            r.opt2 = QStringLiteral("Madrid");
            r.opt3 = QStringLiteral("Lisbon, on the Atlantic coast");
            r.opt4 = QStringLiteral("None of these");
            r.answer = QString(QChar('A' + i % 4));
            r.type = QStringLiteral("M");
        }
        filled = true;
    }
    return data;
}

bool readPlain(const QString& path, char* into, std::size_t size) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return got == size;
}

// sync: flush the data to the disk before the rename, as a save that must
// survive a power cut does.
bool writeAndRename(const QString& path, const QByteArray& bytes, bool sync) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".new";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
    if (sync) ok = ok && ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && ok && ::rename(temp.constData(), target.constData()) == 0;
}

// ---- Reading ---------------------------------------------------------------

void ReadTestIntoStore(benchmark::State& state) {
    TestProgram data;
    for (auto _ : state) {
        qint16 count = 0;
        const ReadResult result = ReadTestFile(g_testPath, data, count);
        if (!result.ok() || count != MaxQuestions)
            state.SkipWithError("the test did not read back");
    }
    state.SetBytesProcessed(state.iterations() * g_testBytes.size());
}

// The same parse from memory: what the reader costs beyond the system's file calls.
void ParseFromMemory(benchmark::State& state) {
    TestProgram data;
    QBuffer buffer(&g_testBytes);
    for (auto _ : state) {
        buffer.open(QIODevice::ReadOnly);
        qint16 count = 0;
        const ReadResult result = ReadTestQuestions(buffer, data, count);
        if (!result.ok() || count != MaxQuestions)
            state.SkipWithError("the test did not read back");
        buffer.close();
    }
    state.SetBytesProcessed(state.iterations() * g_testBytes.size());
}

void PlainRead(benchmark::State& state) {
    std::vector<char> buffer(static_cast<std::size_t>(g_testBytes.size()));
    for (auto _ : state) {
        if (!readPlain(g_testPath, buffer.data(), buffer.size()))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * g_testBytes.size());
}

// The plain read again, through Qt's file class as the reader opens its files.
void PlainReadThroughQFile(benchmark::State& state) {
    std::vector<char> buffer(static_cast<std::size_t>(g_testBytes.size()));
    for (auto _ : state) {
        QFile file(g_testPath);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
            file.read(buffer.data(), qint64(buffer.size())) != qint64(buffer.size()))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * g_testBytes.size());
}

// ---- Saving ----------------------------------------------------------------

void SaveTestAndCompanion(benchmark::State& state) {
    const TestProgram& data = hundredQuestions();
    const QString path = g_dir->filePath("saved.tst");
    for (auto _ : state) {
        if (!WriteTestFile(path, data, MaxQuestions) ||
            !WriteCompanionFile(CompanionFilePath(path)))
            state.SkipWithError("save failed");
    }
}

void PlainWriteAndRename(benchmark::State& state) {
    const QString path = g_dir->filePath("plain.tst");
    const QByteArray companion = companionFileBytes();
    for (auto _ : state) {
        if (!writeAndRename(path, g_testBytes, false) ||
            !writeAndRename(CompanionFilePath(path), companion, false))
            state.SkipWithError("write failed");
    }
}

void PlainWriteSyncAndRename(benchmark::State& state) {
    const QString path = g_dir->filePath("synced.tst");
    const QByteArray companion = companionFileBytes();
    for (auto _ : state) {
        if (!writeAndRename(path, g_testBytes, true) ||
            !writeAndRename(CompanionFilePath(path), companion, true))
            state.SkipWithError("write failed");
    }
}

// ---- Scanning a hostile file -------------------------------------------------

// Written on first use, so that a run filtered to other benchmarks needs no GiB of disk.
bool hugeFileReady() {
    static bool ready = [] {
        g_hugePath = g_dir->filePath("huge.tst");
        std::fprintf(stderr, "Writing a 1 GiB file without quotes in %s ...\n",
                     qPrintable(g_dir->path()));
        const QString error = writeHostileFile(g_hugePath, HostileKind::NoQuotes, OneGiB);
        if (!error.isEmpty()) std::fprintf(stderr, "cannot write it: %s\n", qPrintable(error));
        return error.isEmpty();
    }();
    return ready;
}

void ScanHugeFileWithoutQuotes(benchmark::State& state) {
    if (!hugeFileReady()) {
        state.SkipWithError("cannot write the 1 GiB file");
        return;
    }
    TestProgram data;
    for (auto _ : state) {
        qint16 count = 0;
        const ReadResult result = ReadTestFile(g_hugePath, data, count);
        if (result.offset != OneGiB) state.SkipWithError("the scan stopped early");
    }
    state.SetBytesProcessed(state.iterations() * OneGiB);
}

// ---- Grading a class ---------------------------------------------------------

// A district's answers: 100,000 students on 100 questions (12 MB), written by
// the same child that measures the peak memory, on first use.
QString g_classDir;
bool classReady() {
    static bool ready = [] {
        g_classDir = g_dir->filePath("class");
        QDir().mkpath(g_classDir);
        std::fprintf(stderr, "Writing answers of 100,000 students in %s ...\n",
                     qPrintable(g_classDir));
        const ChildRun made = runChild(CLASS_GRADER, {"make", g_classDir, "100000"}, 300);
        return made.exited && made.exitCode == 0;
    }();
    return ready;
}

void GradeClass100k(benchmark::State& state) {
    if (!classReady()) {
        state.SkipWithError("cannot write the answers");
        return;
    }
    TestProgram test;
    qint16 count = 0;
    if (!ReadTestFile(g_classDir + "/class.tst", test, count).ok()) {
        state.SkipWithError("cannot read the test");
        return;
    }
    for (auto _ : state) {
        const ClassGradingResult result =
            gradeClassFiles(test, count, g_classDir + "/answers.csv", g_classDir + "/grades.csv");
        benchmark::DoNotOptimize(analyseClass(result.tally, test));
        if (result.graded != 100000) state.SkipWithError("not every row was graded");
    }
}

// The floor: reading the answers and writing as many bytes as the gradebook
// holds, plainly.
void PlainReadAnswersWriteGradebook(benchmark::State& state) {
    if (!classReady()) {
        state.SkipWithError("cannot write the answers");
        return;
    }
    const QString answers = g_classDir + "/answers.csv";
    const qint64 inSize = QFileInfo(answers).size();
    const QByteArray out(QFileInfo(g_classDir + "/grades.csv").exists()
                             ? QFileInfo(g_classDir + "/grades.csv").size()
                             : inSize * 3,
                         'x');
    std::vector<char> buffer(static_cast<std::size_t>(inSize));
    for (auto _ : state) {
        if (!readPlain(answers, buffer.data(), buffer.size()) ||
            !writeAndRename(g_classDir + "/plain.csv", out, false))
            state.SkipWithError("read or write failed");
        benchmark::DoNotOptimize(buffer.data());
    }
}

// ---- Windows -----------------------------------------------------------------

// Creating and showing a window, letting the events of the show run, then
// taking it down again.
void StudentWindow(benchmark::State& state) {
    TestProgram data;
    ScriptedPlatform platform;
    for (auto _ : state) {
        Forms forms(data, platform);
        benchmark::DoNotOptimize(forms.loadStudent());
        QCoreApplication::processEvents();
    }
}

void InstructorWindow(benchmark::State& state) {
    TestProgram data;
    ScriptedPlatform platform;
    for (auto _ : state) {
        Forms forms(data, platform);
        benchmark::DoNotOptimize(forms.loadInstructor());
        QCoreApplication::processEvents();
    }
}

void BareWindow(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow window;
        window.setCentralWidget(new QPushButton(QStringLiteral("OK"), &window));
        window.show();
        QCoreApplication::processEvents();
    }
}

// The same bare window at the size of the authoring window (775 x 551 pixels),
// to tell the cost of painting more pixels from the cost of the controls.
void BareWindowAtFormSize(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow window;
        window.setCentralWidget(new QPushButton(QStringLiteral("OK"), &window));
        window.resize(775, 551);
        window.show();
        QCoreApplication::processEvents();
    }
}

BENCHMARK(ReadTestIntoStore)->Repetitions(9)->MinTime(0.2);
BENCHMARK(ParseFromMemory)->Repetitions(9)->MinTime(0.2);
BENCHMARK(PlainRead)->Repetitions(9)->MinTime(0.2);
BENCHMARK(PlainReadThroughQFile)->Repetitions(9)->MinTime(0.2);
BENCHMARK(SaveTestAndCompanion)->Repetitions(9)->MinTime(0.2);
BENCHMARK(PlainWriteAndRename)->Repetitions(9)->MinTime(0.2);
BENCHMARK(PlainWriteSyncAndRename)->Repetitions(9)->MinTime(0.2);
BENCHMARK(ScanHugeFileWithoutQuotes)->Repetitions(9)->Iterations(1);
BENCHMARK(GradeClass100k)->Repetitions(9)->Iterations(1);
BENCHMARK(PlainReadAnswersWriteGradebook)->Repetitions(9)->Iterations(1);
BENCHMARK(StudentWindow)->Repetitions(9)->MinTime(0.2);
BENCHMARK(InstructorWindow)->Repetitions(9)->MinTime(0.2);
BENCHMARK(BareWindow)->Repetitions(9)->MinTime(0.2);
BENCHMARK(BareWindowAtFormSize)->Repetitions(9)->MinTime(0.2);

// Keeps the console output and notes the median seconds per iteration of each
// benchmark, as wall-clock time and as this process's CPU time.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    struct Figure {
        double real = -1;
        double cpu = -1;
    };

    // Colours only on a terminal, as the library's own reporter does by default.
    CollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            Samples& s = samples_[run.run_name.function_name];
            s.real.push_back(run.real_accumulated_time / double(run.iterations));
            s.cpu.push_back(run.cpu_accumulated_time / double(run.iterations));
        }
    }

    Figure figure(const std::string& name) const {
        const auto it = samples_.find(name);
        if (it == samples_.end() || it->second.real.empty()) return {};
        return {median(it->second.real), median(it->second.cpu)};
    }

  private:
    struct Samples {
        std::vector<double> real, cpu;
    };
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    std::map<std::string, Samples> samples_;
};

QString duration(double seconds) {
    if (seconds < 0) return QStringLiteral("-");
    if (seconds < 1e-3) return QStringLiteral("%1 us").arg(seconds * 1e6, 0, 'f', 1);
    if (seconds < 1) return QStringLiteral("%1 ms").arg(seconds * 1e3, 0, 'f', 2);
    return QStringLiteral("%1 s").arg(seconds, 0, 'f', 2);
}

void row(const QString& figure, const QString& measured, const QString& floor, const QString& ratio,
         const QString& cpuRatio, const QString& target, const QString& verdict) {
    std::printf("%-40s %11s %11s %7s %7s %10s  %s\n", qPrintable(figure), qPrintable(measured),
                qPrintable(floor), qPrintable(ratio), qPrintable(cpuRatio), qPrintable(target),
                qPrintable(verdict));
}

QString times(double ratio) {
    return ratio > 0 ? QStringLiteral("%1x").arg(ratio, 0, 'f', 2) : QStringLiteral("-");
}

// limit <= 0: a row that explains another, with no target of its own.
void ratioRow(const QString& figure, CollectingReporter::Figure measured,
              CollectingReporter::Figure floor, double limit) {
    const bool known = measured.real > 0 && floor.real > 0;
    const double ratio = known ? measured.real / floor.real : -1;
    const double cpuRatio = known && floor.cpu > 0 ? measured.cpu / floor.cpu : -1;
    QString verdict;
    if (limit > 0) {
        verdict = !known           ? QStringLiteral("not run")
                  : ratio <= limit ? QStringLiteral("met")
                                   : QStringLiteral("MISSED");
    }
    row(figure, duration(measured.real), duration(floor.real), times(ratio), times(cpuRatio),
        limit > 0 ? QStringLiteral("<= %1x").arg(limit, 0, 'f', 1) : QString(), verdict);
}

}  // namespace

// The offscreen platform warns on every window shown that it keeps no size hints.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int main(int argc, char* argv[]) {
    qInstallMessageHandler(quietOffscreen);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Repetitions of all benchmarks run in a shuffled order, so that a burst of
    // load on a shared machine falls on figures and floors alike. Flags given on
    // the command line come later and win.
    std::vector<char*> args{argv[0],
                            const_cast<char*>("--benchmark_enable_random_interleaving=true")};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    QApplication app(count, args.data());
    QApplication::setQuitOnLastWindowClosed(false);

    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    g_dir = &dir;
    g_testPath = dir.filePath("hundred.tst");
    if (!WriteTestFile(g_testPath, hundredQuestions(), MaxQuestions)) return 1;
    g_testBytes = testFileBytes(hundredQuestions(), MaxQuestions);

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Peak memory of a process that scans the huge file, against one that reads a small test.
    ChildRun small, huge;
    if (!g_hugePath.isEmpty()) {
        small = runChild(HOSTILE_READER, {"read", g_testPath}, 120);
        huge = runChild(HOSTILE_READER, {"read", g_hugePath}, 120);
        QFile::remove(g_hugePath);
    }

    const double scan = reporter.figure("ScanHugeFileWithoutQuotes").real;
    const double gbps = scan > 0 ? double(OneGiB) / scan / 1e9 : -1;
    const auto bare = reporter.figure("BareWindow");

    std::printf(
        "\nMedians of nine repetitions; ratio = measured / floor in wall-clock time, "
        "cpu = the same in CPU time.\n");
    row("figure", "measured", "floor", "ratio", "cpu", "target", "");
    ratioRow("read a 100-question test (48,000 B)", reporter.figure("ReadTestIntoStore"),
             reporter.figure("PlainRead"), 3);
    ratioRow("  its parse alone, from memory", reporter.figure("ParseFromMemory"),
             reporter.figure("PlainRead"), 0);
    ratioRow("  plain read through QFile", reporter.figure("PlainReadThroughQFile"),
             reporter.figure("PlainRead"), 0);
    ratioRow("save test + companion, atomic", reporter.figure("SaveTestAndCompanion"),
             reporter.figure("PlainWriteAndRename"), 3);
    ratioRow("  the same against write+fdatasync+rename", reporter.figure("SaveTestAndCompanion"),
             reporter.figure("PlainWriteSyncAndRename"), 0);
    row("scan 1 GiB without quotes",
        gbps > 0 ? QStringLiteral("%1 GB/s").arg(gbps, 0, 'f', 2) : QStringLiteral("-"), QString(),
        QString(), QString(), QStringLiteral(">= 1 GB/s"),
        gbps < 0    ? QStringLiteral("not run")
        : gbps >= 1 ? QStringLiteral("met")
                    : QStringLiteral("MISSED"));
    if (small.peakKiB > 0 && huge.peakKiB > 0) {
        row("  extra peak memory of that scan",
            QStringLiteral("%1 KiB").arg(huge.peakKiB - small.peakKiB), QString(), QString(),
            QString(), QStringLiteral("few MiB"),
            QStringLiteral("peak %1 KiB; %2 KiB reading the small test")
                .arg(huge.peakKiB)
                .arg(small.peakKiB));
    } else if (!g_hugePath.isEmpty()) {
        std::printf("peak memory not measured: %s / %s\n", qPrintable(small.describe()),
                    qPrintable(huge.describe()));
    }
    // A district's class: time against an absolute target, and the grader's
    // peak memory for 100,000 students against 1,000.
    {
        const auto graded = reporter.figure("GradeClass100k");
        const auto floor = reporter.figure("PlainReadAnswersWriteGradebook");
        ratioRow("grade 100,000 students x 100 questions", graded, floor, 0);
        row("  the same against its target", duration(graded.real), QString(), QString(),
            QStringLiteral("%1 cpu").arg(duration(graded.cpu)), QStringLiteral("<= 1 s"),
            graded.real < 0    ? QStringLiteral("not run")
            : graded.real <= 1 ? QStringLiteral("met")
                               : QStringLiteral("MISSED"));
        if (!g_classDir.isEmpty()) {
            QDir dir(g_classDir + "-small");
            dir.mkpath(".");
            runChild(CLASS_GRADER, {"make", dir.path(), "1000"}, 120);
            const ChildRun few = runChild(CLASS_GRADER, {"grade", dir.path()}, 120);
            const ChildRun many = runChild(CLASS_GRADER, {"grade", g_classDir}, 300);
            if (few.peakKiB > 0 && many.peakKiB > 0) {
                row("  extra peak memory over 1,000 students",
                    QStringLiteral("%1 KiB").arg(many.peakKiB - few.peakKiB), QString(), QString(),
                    QString(), QStringLiteral("flat"),
                    QStringLiteral("peak %1 KiB; %2 KiB for 1,000")
                        .arg(many.peakKiB)
                        .arg(few.peakKiB));
            }
            dir.removeRecursively();
            QDir(g_classDir).removeRecursively();
        }
    }
    ratioRow("create and show frmStudent", reporter.figure("StudentWindow"), bare, 1.2);
    ratioRow("create and show frmInstructor", reporter.figure("InstructorWindow"), bare, 1.2);
    ratioRow("  frmStudent against a bare 775x551 window", reporter.figure("StudentWindow"),
             reporter.figure("BareWindowAtFormSize"), 0);
    ratioRow("  frmInstructor against the same", reporter.figure("InstructorWindow"),
             reporter.figure("BareWindowAtFormSize"), 0);
    std::printf(
        "Floors: read(2) of the same bytes; write(2) + rename(2) of the same two files;\n"
        "a bare QMainWindow with one button, created, shown and taken down alike;\n"
        "read(2) of the answers and write(2) + rename(2) of as many bytes as the gradebook.\n");
    benchmark::Shutdown();
    return 0;
}
