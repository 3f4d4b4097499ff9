// SPDX-License-Identifier: GPL-3.0-or-later
// How well and how fast marked answer sheets are read: for each condition of
// scanner or phone, enough of our own sheets, marked at random (a seeded mix
// of clean fills and doubtful marks, SheetMarker.h) and damaged, to make
// 20,000 questions; each reading is counted against the known marks.
//
//   paper_bench [sheets per condition [condition [first sheet]]]   (scripts/bench runs it)
//
// e.g. "paper_bench 1 2 154" reads only the sheet of seed 2000154. With
// PAPER_BENCH_KEEP=folder every page read wrong or not at all is saved there;
// PAPER_BENCH_REPEAT=n reads every sheet n more times, for a profiler.
//
// Only the reading is timed: rendering the sheet, marking and damaging it are
// done first, for a batch at a time, on both cores; then the batch is read on
// both cores and that wall time counts.

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "SheetMarker.h"
#include "paper/AnswerSheet.h"
#include "paper/Scanner.h"
#include "testfile/TestFile.h"

using proof::Damage;

namespace {

constexpr int kQuestions = 100;  // a full sheet
constexpr int kVersions = 4;
constexpr int kThreads = 2;
constexpr int kBatch = 16;

struct Condition {
    const char* name;
    int dpi;
    QPageSize::PageSizeId paper;
    double maxDegrees;  // each sheet turned by a random angle up to this, either way
    Damage damage;
    double flagTarget;  // share of questions
};

struct Tally {
    qint64 sheets = 0;
    qint64 questions = 0;
    qint64 silent = 0;         // read as another answer (or as blank), not flagged
    qint64 flagged = 0;        // '*'
    qint64 needlessFlags = 0;  // flagged though the mark was clear (a letter or blank)
    qint64 doubtfulRead = 0;   // a doubtful mark read as the letter meant, not flagged
    qint64 unread = 0;         // sheets not read at all (their questions count as flagged)
    qint64 idSilent = 0;       // student ID read wrong
    qint64 idFlagged = 0;
    double readSeconds = 0;    // wall time of the reading phases
    double threadSeconds = 0;  // read time summed over the threads
    double cpuSeconds = 0;     // the process's CPU time while reading, whatever else runs
};

struct Sheet {
    QImage page;
    proof::RandomMarks marks;
    QString id;
    int version = 0;
    quint32 seed = 0;
    ReadSheet read;
    double seconds = 0;
};

// The CPU time of the whole process, OpenCV's own worker threads included:
// unlike the wall time, it does not grow when other programs share the cores.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

void runThreads(int count, const std::function<void(int)>& job) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t; i < count; i += kThreads) job(i);
        });
    }
    for (auto& t : threads) t.join();
}

QString describe(const Sheet& s, int p) {
    const auto& d = s.read.darkness.at(p - 1);
    return QStringLiteral(
               "seed %1, version %2, question %3: marked '%4' (meant '%5'), read '%6'; "
               "darkness %7 %8 %9 %10")
        .arg(s.seed)
        .arg(s.version + 1)
        .arg(p)
        .arg(s.marks.expected.at(p - 1))
        .arg(s.marks.meant.at(p - 1))
        .arg(s.read.printed.at(p - 1))
        .arg(d[0], 0, 'f', 2)
        .arg(d[1], 0, 'f', 2)
        .arg(d[2], 0, 'f', 2)
        .arg(d[3], 0, 'f', 2);
}

Tally run(int index, const Condition& c, int sheets, int firstSheet) {
    const std::unique_ptr<TestProgram> test = proof::hundredQuestions();
    const TestProgram& data = *test;
    const QString fingerprint = testFingerprint(testFileBytes(data, kQuestions));
    QList<Version> versions;
    for (int v = 1; v <= kVersions; ++v) {
        versions << Version::scrambled(data, kQuestions, defaultSeed(fingerprint), v);
    }
    // The blank sheets, rendered once as a scanner's PDF is.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheets.pdf"));
    {
        QFile file(pdf);
        const QByteArray bytes =
            answerSheetsPdf(data, versions, QStringLiteral("Benchmark"), fingerprint, {}, c.paper);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    }
    std::vector<QImage> blanks;
    for (int v = 0; v < kVersions; ++v) {
        QString error;
        blanks.push_back(
            loadScanPage({pdf, v + 1}, c.dpi, &error).convertToFormat(QImage::Format_RGB32));
        if (blanks.back().isNull()) {
            std::fprintf(stderr, "paper_bench: %s\n", qPrintable(error));
            return {};
        }
    }
    const proof::PageFrame frame(c.paper, c.dpi);
    const SheetReader reader(data, kQuestions, fingerprint);

    Tally t;
    int shown = 0;
    const QString keep = qEnvironmentVariable("PAPER_BENCH_KEEP");
    // To profile the reader rather than the making of sheets: PAPER_BENCH_REPEAT=n
    // reads each sheet n more times (the speeds and CPU times then count them too).
    const int repeat = qEnvironmentVariableIntValue("PAPER_BENCH_REPEAT");
    for (int first = firstSheet; first < firstSheet + sheets; first += kBatch) {
        const int n = std::min(kBatch, firstSheet + sheets - first);
        std::vector<Sheet> batch(n);
        runThreads(n, [&](int i) {
            Sheet& s = batch[i];
            s.seed = quint32(index * 1000000 + first + i);
            QRandomGenerator random(s.seed);
            s.version = int(random.bounded(kVersions));
            for (int k = 0; k < 6; ++k) s.id += QChar(u'0' + random.bounded(10));
            QImage page = blanks[s.version].copy();
            s.marks = proof::markRandomly(page, frame, data, versions.at(s.version), kQuestions,
                                          s.id, random);
            Damage d = c.damage;
            d.degrees = c.maxDegrees * (2 * random.generateDouble() - 1);
            s.page = proof::damaged(page, d, s.seed);
        });
        QElapsedTimer wall;
        wall.start();
        const double cpu = processCpuSeconds();
        runThreads(n, [&](int i) {
            QElapsedTimer timer;
            timer.start();
            batch[i].read = reader.read(batch[i].page);
            batch[i].seconds = timer.nsecsElapsed() / 1e9;
            for (int k = 0; k < repeat; ++k) reader.read(batch[i].page);
        });
        t.readSeconds += wall.nsecsElapsed() / 1e9;
        t.cpuSeconds += processCpuSeconds() - cpu;
        for (const Sheet& s : batch) {
            ++t.sheets;
            t.questions += kQuestions;
            t.threadSeconds += s.seconds;
            if (s.read.status != ReadSheet::Read) {
                ++t.unread;
                t.flagged += kQuestions;
                std::printf("  unread sheet, seed %u: %s\n", s.seed, qPrintable(s.read.problem));
                if (!keep.isEmpty()) s.page.save(QStringLiteral("%1/%2.png").arg(keep).arg(s.seed));
                continue;
            }
            if (s.read.idUndecided) {
                ++t.idFlagged;
            } else if (s.read.studentId != s.id) {
                ++t.idSilent;
                std::printf("  ID of seed %u read as %s, not %s\n", s.seed,
                            qPrintable(s.read.studentId), qPrintable(s.id));
            }
            for (int p = 1; p <= kQuestions; ++p) {
                const QChar want = s.marks.expected.at(p - 1);
                const QChar meant = s.marks.meant.at(p - 1);
                const QChar got = s.read.printed.at(p - 1);
                if (got == QLatin1Char('*')) {
                    ++t.flagged;
                    if (want != QLatin1Char('*')) ++t.needlessFlags;
                } else if (got == want) {
                    continue;
                } else if (want == QLatin1Char('*') && got == meant) {
                    ++t.doubtfulRead;
                } else {
                    ++t.silent;
                    if (shown++ < 10) std::printf("  silent: %s\n", qPrintable(describe(s, p)));
                    if (!keep.isEmpty())
                        s.page.save(QStringLiteral("%1/%2.png").arg(keep).arg(s.seed));
                }
            }
        }
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // 200 sheets of 100 questions: 20,000 questions a condition.
    const int sheets = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const Condition conditions[] = {
        {"clean scan, 200 dpi", 200, QPageSize::A4, 0, Damage{}, 0.01},
        {"scan, 150 dpi (Letter)", 150, QPageSize::Letter, 0.5, Damage{0, false, 0, 0.5, 4, 0, 0},
         0.01},
        {"scan, 300 dpi", 300, QPageSize::A4, 0.5, Damage{0, false, 0, 0, 4, 0, 0}, 0.01},
        {"scan, 200 dpi, turned up to 10 deg", 200, QPageSize::A4, 10,
         Damage{0, false, 0, 0, 4, 0, 0}, 0.01},
        {"phone: perspective, blur, noise, JPEG 40, uneven light, shadow", 200, QPageSize::A4, 4,
         Damage{0, false, 0.06, 1.0, 12, 40, 0.45}, 0.05},
    };
    std::printf("Reading marked sheets: %d sheets of %d questions a condition, %d threads\n",
                sheets, kQuestions, kThreads);
    std::printf("Marks (per question): ");
    for (const auto& e : proof::kMarkMix) std::printf("%d.%d%% ", e.perMille / 10, e.perMille % 10);
    std::printf(
        "(filled, blank, filled + stray dot, half, light, tick, cross, "
        "filled + erasure, two filled)\n\n");
    struct Row {
        const Condition* c;
        Tally t;
    };
    std::vector<Row> rows;
    int index = 0;
    // A second argument runs only that condition (1 to 5).
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;
    // A third starts at that sheet (its seed is the condition times 1,000,000 plus it).
    const int first = argc > 3 ? std::max(0, std::atoi(argv[3])) : 0;
    for (const Condition& c : conditions) {
        if (only != 0 && only != index + 1) {
            ++index;
            continue;
        }
        std::printf("%s ...\n", c.name);
        std::fflush(stdout);
        rows.push_back({&c, run(++index, c, sheets, first)});
    }
    std::printf("\n%-64s %9s %6s %8s %8s %8s %6s %8s %8s %8s  %s\n", "condition", "questions",
                "silent", "flagged", "needless", "doubt->", "unread", "sheets/s", "per core",
                "CPU ms", "targets");
    bool allMet = true;
    for (const Row& r : rows) {
        const Tally& t = r.t;
        if (t.sheets == 0) {
            std::printf("%-64s failed to render\n", r.c->name);
            allMet = false;
            continue;
        }
        const double flagged = double(t.flagged) / t.questions;
        const double rate = t.sheets / t.readSeconds;
        const double perCore = t.sheets / t.threadSeconds;
        QStringList verdict;
        const bool noSilent = t.silent == 0 && t.idSilent == 0 && t.questions >= 20000;
        verdict << QStringLiteral("no silent error: %1").arg(noSilent ? "met" : "MISSED");
        verdict << QStringLiteral("flagged <= %1%: %2")
                       .arg(r.c->flagTarget * 100, 0, 'f', 0)
                       .arg(flagged <= r.c->flagTarget ? "met" : "MISSED");
        bool met = noSilent && flagged <= r.c->flagTarget;
        if (r.c->dpi == 200 && r.c->damage.blur == 0 && r.c->maxDegrees == 0) {
            verdict << QStringLiteral(">= 20 sheets/s: %1").arg(rate >= 20 ? "met" : "MISSED");
            met = met && rate >= 20;
        }
        allMet = allMet && met;
        std::printf("%-64s %9lld %6lld %7.2f%% %8lld %8lld %6lld %8.1f %8.1f %8.1f  %s\n",
                    r.c->name, t.questions, t.silent + t.idSilent, 100 * flagged, t.needlessFlags,
                    t.doubtfulRead, t.unread, rate, perCore, 1000 * t.cpuSeconds / t.sheets,
                    qPrintable(verdict.join(QStringLiteral(", "))));
    }
    std::printf(
        "\nsilent: a question (or a student ID) read as another answer or as blank, not flagged.\n"
        "flagged: questions read as undecided, or on a sheet not read at all; needless: of "
        "those,\n"
        "the ones whose mark was clear. doubt->: doubtful marks read as the letter meant, not "
        "flagged.\n"
        "sheets/s: reading only (after rendering, marking and damage), %d threads, wall time;\n"
        "per core: sheets over the reading time summed over the threads;\n"
        "CPU ms: a sheet's reading in CPU time (all threads: the cost, whatever the load).\n",
        kThreads);
    return allMet ? 0 : 1;
}
