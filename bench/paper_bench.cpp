// SPDX-License-Identifier: GPL-3.0-or-later
// How well and how fast marked answer sheets are read: for each condition of
// scanner or phone, enough of our own sheets, marked at random (a seeded mix
// of clean fills and doubtful marks, SheetMarker.h) and damaged, to make
// 20,000 questions; each reading is counted against the known marks.
//
//   paper_bench [--conditions 1,6,9] [--class] [sheets per condition [condition [first sheet]]]
//
// (scripts/bench runs it.) --conditions picks conditions by number or by a
// word of their names ("--conditions desk,border"); the list is printed first.
// e.g. "paper_bench 1 2 154" reads only the sheet of seed 2000154. --class
// marks the sheets as a class hands them in (SheetMarker.h's kClassMix: many
// ticks, crosses and light fills, IDs bubbled the same way). With
// PAPER_BENCH_KEEP=folder every page read wrong or not at all is saved there;
// PAPER_BENCH_REPEAT=n reads every sheet n more times, for a profiler;
// PAPER_BENCH_FLAGS=1 prints the first clear answers flagged.
//
// Only the reading is timed: rendering the sheet, marking and damaging it are
// done first, for a batch at a time, on both cores; then the batch is read on
// both cores and that wall time counts.

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <array>
#include <cmath>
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
    double needlessTarget;      // clear answers flagged, share of questions read
    double minDegrees = 0;      // and at least this
    double maxPerspective = 0;  // a phone's slant, random up to this either way (see Damage)
    bool pens = false;          // ballpoint or soft pencil, not a dark pencil
    bool anyCorner = false;     // damage.coverCorner: a corner at random
    // Each of these a family: every sheet gets its own strength, at random
    // between the two bounds (0 and 0: not at all).
    std::array<double, 2> pressure{1, 1};    // a pale class: the share of the ink's darkness
    std::array<double, 2> bend{0, 0};        // Damage::bend
    std::array<int, 2> threshold{128, 128};  // Damage::threshold, for a bilevel page
    std::array<double, 2> hardShadow{0, 0};  // Damage::hardShadow
    std::array<double, 2> shadowEdgeMm{0.5, 0.5};
    bool twoSheets = false;  // two sheets side by side in one photo
};

struct Tally {
    qint64 sheets = 0;
    qint64 questions = 0;
    qint64 silent = 0;         // read as another answer (or as blank), not flagged
    qint64 flagged = 0;        // '*'
    qint64 needlessFlags = 0;  // flagged though the mark was clear (a letter or blank)
    qint64 doubtfulRead = 0;   // a doubtful mark read as the letter meant, not flagged
    qint64 unread = 0;         // sheets not read at all (their questions count as flagged)
    qint64 lost = 0;           // sheets neither read nor named: the worst (counted in unread too)
    qint64 idSilent = 0;       // student ID read wrong
    qint64 idFlagged = 0;
    double readSeconds = 0;    // wall time of the reading phases
    double threadSeconds = 0;  // read time summed over the threads
    double cpuSeconds = 0;     // the process's CPU time while reading, whatever else runs
};

// One sheet marked at random: what it must read as.
struct Marked {
    proof::RandomMarks marks;
    QString id;
    int version = 0;
};

// A page, with the one sheet on it (or two, side by side, left first).
struct Sheet {
    QImage page;
    std::vector<Marked> marked;
    quint32 seed = 0;
    QList<ReadSheet> reads;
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

QString describe(const Sheet& s, const Marked& m, const ReadSheet& read, int p) {
    const auto& d = read.darkness.at(p - 1);
    return QStringLiteral(
               "seed %1, version %2, question %3: marked '%4' (meant '%5'), read '%6'; "
               "darkness %7 %8 %9 %10")
        .arg(s.seed)
        .arg(m.version + 1)
        .arg(p)
        .arg(m.marks.expected.at(p - 1))
        .arg(m.marks.meant.at(p - 1))
        .arg(read.printed.at(p - 1))
        .arg(d[0], 0, 'f', 2)
        .arg(d[1], 0, 'f', 2)
        .arg(d[2], 0, 'f', 2)
        .arg(d[3], 0, 'f', 2);
}

// What is printed of the faults found, and where their pages go.
struct Shown {
    QString keep;        // PAPER_BENCH_KEEP
    bool flags = false;  // PAPER_BENCH_FLAGS
    int silent = 0, needless = 0;
};

// One sheet's reading (nullptr: neither read nor named) counted against its marks.
void count(const Sheet& s, const Marked& m, const ReadSheet* read, Tally& t, Shown& shown) {
    ++t.sheets;
    t.questions += kQuestions;
    const auto keep = [&] {
        if (!shown.keep.isEmpty())
            s.page.save(QStringLiteral("%1/%2.png").arg(shown.keep).arg(s.seed));
    };
    if (!read) {
        ++t.unread;
        ++t.lost;
        t.flagged += kQuestions;
        std::printf("  a sheet of seed %u LOST: neither read nor named\n", s.seed);
        keep();
        return;
    }
    if (read->status != ReadSheet::Read) {
        ++t.unread;
        t.flagged += kQuestions;
        std::printf("  unread sheet, seed %u: %s\n", s.seed, qPrintable(read->problem));
        keep();
        return;
    }
    if (read->idUndecided) {
        ++t.idFlagged;
    } else if (read->studentId != m.id) {
        ++t.idSilent;
        std::printf("  ID of seed %u read as %s, not %s\n", s.seed, qPrintable(read->studentId),
                    qPrintable(m.id));
    }
    for (int p = 1; p <= kQuestions; ++p) {
        const QChar want = m.marks.expected.at(p - 1);
        const QChar meant = m.marks.meant.at(p - 1);
        const QChar got = read->printed.at(p - 1);
        if (got == QLatin1Char('*')) {
            ++t.flagged;
            if (want == QLatin1Char('*')) continue;
            ++t.needlessFlags;
            if (shown.flags && shown.needless++ < 10)
                std::printf("  needless flag: %s\n", qPrintable(describe(s, m, *read, p)));
        } else if (got == want) {
            continue;
        } else if (want == QLatin1Char('*') && got == meant) {
            ++t.doubtfulRead;
        } else {
            ++t.silent;
            if (shown.silent++ < 10)
                std::printf("  silent: %s\n", qPrintable(describe(s, m, *read, p)));
            keep();
        }
    }
}

Tally run(int index, const Condition& c, int sheets, int firstSheet, proof::Hand hand) {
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
        const ScanPageImage loaded = loadScanPage({pdf, v + 1}, c.dpi);
        blanks.push_back(loaded.image.convertToFormat(QImage::Format_RGB32));
        if (blanks.back().isNull()) {
            std::fprintf(stderr, "paper_bench: %s\n", qPrintable(loaded.error));
            return {};
        }
    }
    const proof::PageFrame frame(c.paper, c.dpi);
    const SheetReader reader(data, kQuestions, fingerprint);

    Tally t;
    Shown shown;
    shown.keep = qEnvironmentVariable("PAPER_BENCH_KEEP");
    // To profile the reader rather than the making of sheets: PAPER_BENCH_REPEAT=n
    // reads each sheet n more times (the speeds and CPU times then count them too).
    const int repeat = qEnvironmentVariableIntValue("PAPER_BENCH_REPEAT");
    // PAPER_BENCH_FLAGS=1 prints the first clear answers flagged, as the silent errors are.
    shown.flags = qEnvironmentVariableIntValue("PAPER_BENCH_FLAGS") > 0;
    for (int first = firstSheet; first < firstSheet + sheets; first += kBatch) {
        const int n = std::min(kBatch, firstSheet + sheets - first);
        std::vector<Sheet> batch(n);
        runThreads(n, [&](int i) {
            Sheet& s = batch[i];
            s.seed = quint32(index * 1000000 + first + i);
            QRandomGenerator random(s.seed);
            const auto between = [&](const auto& range) {
                return range[0] + (range[1] - range[0]) * random.generateDouble();
            };
            const double pressure = between(c.pressure);
            const auto markOne = [&] {
                Marked m;
                m.version = int(random.bounded(kVersions));
                for (int k = 0; k < 6; ++k) m.id += QChar(u'0' + random.bounded(10));
                QImage page = blanks[m.version].copy();
                const QColor ink = !c.pens                  ? proof::kPencil
                                   : random.bounded(2) == 0 ? proof::kBallpoint
                                                            : proof::kSoftPencil;
                m.marks = proof::markRandomly(page, frame, data, versions.at(m.version), kQuestions,
                                              m.id, random, ink, hand, pressure);
                s.marked.push_back(m);
                return page;
            };
            QImage page = markOne();
            if (c.twoSheets) page = proof::sideBySide(page, markOne(), random);
            Damage d = c.damage;
            d.bend = between(c.bend);
            d.bendShape = random.bounded(2) == 0 ? proof::Bend::Middle : proof::Bend::Edge;
            d.bendAcross = random.bounded(3) != 0;
            d.threshold = int(std::lround(between(c.threshold)));
            d.hardShadow = between(c.hardShadow);
            d.shadowEdgeMm = between(c.shadowEdgeMm);
            const double r = 2 * random.generateDouble() - 1;
            d.degrees = r < 0 ? -c.minDegrees + (c.maxDegrees - c.minDegrees) * r
                              : c.minDegrees + (c.maxDegrees - c.minDegrees) * r;
            if (c.maxPerspective > 0) {
                d.perspective = c.maxPerspective * (2 * random.generateDouble() - 1);
                d.foreshorten = std::abs(d.perspective) / 2;
            }
            if (c.anyCorner) d.coverCorner = int(random.bounded(4));
            s.page = proof::damaged(page, d, s.seed);
        });
        QElapsedTimer wall;
        wall.start();
        const double cpu = processCpuSeconds();
        runThreads(n, [&](int i) {
            QElapsedTimer timer;
            timer.start();
            batch[i].reads = reader.readAll(batch[i].page);
            batch[i].seconds = timer.nsecsElapsed() / 1e9;
            for (int k = 0; k < repeat; ++k) reader.read(batch[i].page);
        });
        t.readSeconds += wall.nsecsElapsed() / 1e9;
        t.cpuSeconds += processCpuSeconds() - cpu;
        for (const Sheet& s : batch) {
            t.threadSeconds += s.seconds;
            for (size_t k = 0; k < s.marked.size(); ++k) {
                count(s, s.marked[k],
                      qsizetype(k) < s.reads.size() ? &s.reads.at(qsizetype(k)) : nullptr, t,
                      shown);
            }
        }
    }
    return t;
}

// The conditions of scanners and phones, in the order of their numbers.
std::vector<Condition> allConditions() {
    using proof::Surround;
    // A phone's photo of 12 megapixels, the sheet filling most of it.
    const QSize twelveMp(3000, 4000);
    Damage greyBed{0, false, 0, 0, 4, 0, 0};
    greyBed.surround = Surround::GreyBed;
    Damage border{};
    border.surround = Surround::BlackBorder;
    Damage anyTurn{0, false, 0, 0, 4, 0, 0};
    Damage desk{0, false, 0, 1.0, 10, 60, 0.3};
    desk.surround = Surround::WoodDesk;
    desk.shadowBand = 0.45;
    desk.hand = true;
    desk.canvas = twelveMp;
    Damage colour{0, false, 0, 0.8, 8, 70, 0.2};
    colour.surround = Surround::GreyBed;
    colour.colour = true;
    colour.bleed = 0.15;
    colour.canvas = twelveMp;
    Damage thumb{0, false, 0, 0.5, 4, 0, 0};
    std::vector<Condition> conditions = {
        {"clean scan, 200 dpi", 200, QPageSize::A4, 0, Damage{}, 0.02},
        {"scan, 150 dpi (Letter)", 150, QPageSize::Letter, 0.5, Damage{0, false, 0, 0.5, 4, 0, 0},
         0.02},
        {"scan, 300 dpi", 300, QPageSize::A4, 0.5, Damage{0, false, 0, 0, 4, 0, 0}, 0.02},
        {"scan, 200 dpi, turned up to 10 deg", 200, QPageSize::A4, 10,
         Damage{0, false, 0, 0, 4, 0, 0}, 0.02},
        {"phone: perspective, blur, noise, JPEG 40, uneven light, shadow", 200, QPageSize::A4, 4,
         Damage{0, false, 0.06, 1.0, 12, 40, 0.45}, 0.05},
        {"scan on a grey bed (90-150), turned 4-10 deg", 200, QPageSize::A4, 10, greyBed, 0.02, 4},
        {"clean scan, 200 dpi, black 6-pixel border", 200, QPageSize::A4, 0, border, 0.02},
        {"scan, 200 dpi, turned any angle", 200, QPageSize::A4, 180, anyTurn, 0.02},
        {"phone 12 MP on a wooden desk: tilt to 30 deg, shadow band, hand", 250, QPageSize::A4, 180,
         desk, 0.05, 0, 0.3},
        {"phone 12 MP, colour: ballpoint, soft pencil, bleed-through", 250, QPageSize::A4, 180,
         colour, 0.05, 0, 0.15, true},
        {"scan, 200 dpi, one corner mark under a thumb", 200, QPageSize::A4, 0.5, thumb, 0.02, 0, 0,
         false, true},
    };
    // Sheets as they really come back: black-and-white copies, a class that
    // pressed lightly, a hard shadow, bent pages, two sheets in one photo.
    // Each a family: the strength varies sheet by sheet between bounds.
    Damage bw{0, false, 0, 0.6, 14, 0, 0};
    bw.bilevel = proof::Bilevel::Threshold;
    Condition threshold{"scan, 200 dpi, black and white by a threshold (170-200)",
                        200,
                        QPageSize::A4,
                        0.5,
                        bw,
                        0.02};
    threshold.threshold = {170, 200};
    conditions.push_back(threshold);
    Damage dither = bw;
    dither.bilevel = proof::Bilevel::Dither;
    Condition dithered{
        "scan, 200 dpi, black and white, dithered", 200, QPageSize::A4, 0.5, dither, 0.02};
    conditions.push_back(dithered);
    Condition pale{"scan, 200 dpi, a pale class (hard pencil, 40-65% of the darkness)",
                   200,
                   QPageSize::A4,
                   0.5,
                   Damage{0, false, 0, 0.5, 4, 0, 0},
                   0.02};
    pale.pressure = {0.4, 0.65};
    conditions.push_back(pale);
    Condition shadow{"phone: a hard shadow (30-60% of the light, edge 0.3-3 mm)",
                     200,
                     QPageSize::A4,
                     4,
                     Damage{0, false, 0.06, 1.0, 8, 60, 0},
                     0.05};
    shadow.hardShadow = {0.3, 0.6};
    shadow.shadowEdgeMm = {0.3, 3};
    conditions.push_back(shadow);
    Damage lifted{0, false, 0, 0.8, 8, 70, 0};
    lifted.surround = Surround::WoodDesk;
    lifted.canvas = twelveMp;
    Condition slight{"phone 12 MP, page bent slightly (lifted 0.3-1.2% of its height)",
                     250,
                     QPageSize::A4,
                     10,
                     lifted,
                     0.05,
                     0,
                     0.1};
    slight.bend = {0.003, 0.012};
    conditions.push_back(slight);
    Condition strong{"phone 12 MP, page bent (lifted 3-12%: 9-36 mm on A4)",
                     250,
                     QPageSize::A4,
                     10,
                     lifted,
                     0.05,
                     0,
                     0.1};
    strong.bend = {0.03, 0.12};
    conditions.push_back(strong);
    Damage pair{0, false, 0, 0.8, 8, 70, 0};
    pair.canvas = QSize(4000, 3000);
    pair.surround = Surround::WoodDesk;
    Condition two{"phone 12 MP, two sheets side by side, touching or apart",
                  250,
                  QPageSize::A4,
                  4,
                  pair,
                  0.05,
                  0,
                  0.1};
    two.twoSheets = true;
    conditions.push_back(two);
    return conditions;
}

struct Row {
    const Condition* c;
    Tally t;
};

// The table of the conditions read, each figure beside its goal, and what its
// columns mean; true when every goal is met.
bool printTable(const std::vector<Row>& rows) {
    std::printf("\n%-64s %9s %7s %6s %8s %9s %8s %6s %8s %8s %8s  %s\n", "condition", "questions",
                "found", "silent", "flagged", "needless", "doubt->", "ID?", "sheets/s", "per core",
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
        const qint64 readQuestions = (t.sheets - t.unread) * kQuestions;
        const double needless = readQuestions ? double(t.needlessFlags) / readQuestions : 0;
        const double rate = t.sheets / t.readSeconds;
        const double perCore = t.sheets / t.threadSeconds;
        QStringList verdict;
        const bool allFound = t.unread == 0;
        verdict << QStringLiteral("all found: %1").arg(allFound ? "met" : "MISSED");
        if (t.lost > 0) verdict << QStringLiteral("%1 sheets LOST unnamed").arg(t.lost);
        // Zero in fewer than 20,000 questions proves too little.
        const bool noSilent = t.silent == 0 && t.idSilent == 0;
        verdict << QStringLiteral("no silent error: %1")
                       .arg(!noSilent             ? "MISSED"
                            : t.questions < 20000 ? "none seen (too few questions)"
                                                  : "met");
        // Flags of doubtful marks are the reader's duty; only clear answers
        // sent to review cost the teacher a needless click.
        verdict << QStringLiteral("needless <= %1%: %2")
                       .arg(r.c->needlessTarget * 100, 0, 'f', 0)
                       .arg(needless <= r.c->needlessTarget ? "met" : "MISSED");
        bool met = allFound && noSilent && t.questions >= 20000 && needless <= r.c->needlessTarget;
        if (r.c->dpi == 200 && r.c->damage.blur == 0 && r.c->maxDegrees == 0) {
            verdict << QStringLiteral(">= 20 sheets/s: %1").arg(rate >= 20 ? "met" : "MISSED");
            met = met && rate >= 20;
        }
        if (r.c->damage.canvas == QSize(3000, 4000)) {
            verdict << QStringLiteral(">= 5 sheets/s: %1").arg(rate >= 5 ? "met" : "MISSED");
            met = met && rate >= 5;
        }
        allMet = allMet && met;
        std::printf(
            "%-64s %9lld %3lld/%-3lld %6lld %7.2f%% %8.2f%% %8lld %6lld %8.1f %8.1f %8.1f  %s\n",
            r.c->name, t.questions, t.sheets - t.unread, t.sheets, t.silent + t.idSilent,
            100 * flagged, 100 * needless, t.doubtfulRead, t.idFlagged, rate, perCore,
            1000 * t.cpuSeconds / t.sheets, qPrintable(verdict.join(QStringLiteral(", "))));
    }
    std::printf(
        "\nfound: pages located and read (every other page is named with its reason).\n"
        "silent: a question (or a student ID) read as another answer or as blank, not flagged.\n"
        "flagged: questions read as undecided, or on a sheet not read at all; needless: the\n"
        "questions of the sheets found whose mark was clear yet were flagged. doubt->: doubtful\n"
        "marks read as the letter meant, not flagged. ID?: student IDs left for review.\n"
        "sheets/s: reading only (after rendering, marking and damage), %d threads, wall time;\n"
        "per core: sheets over the reading time summed over the threads;\n"
        "CPU ms: a sheet's reading in CPU time (all threads: the cost, whatever the load).\n",
        kThreads);
    return allMet;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QStringList picked;
    proof::Hand hand = proof::Hand::Careful;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--conditions") && i + 1 < args.size()) {
            picked = args.at(i + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
            args.remove(i, 2);
            --i;
        } else if (args.at(i) == QLatin1String("--class")) {
            hand = proof::Hand::Class;
            args.remove(i);
            --i;
        } else if (args.at(i).startsWith(QLatin1String("--conditions="))) {
            picked = args.at(i).mid(13).split(QLatin1Char(','), Qt::SkipEmptyParts);
            args.remove(i);
            --i;
        }
    }
    // 200 sheets of 100 questions: 20,000 questions a condition.
    const int sheets = args.size() > 0 ? std::max(1, args.at(0).toInt()) : 200;
    const std::vector<Condition> conditions = allConditions();
    // Formerly a second argument ran one condition by its number.
    if (args.size() > 1) picked << args.at(1);
    // A third starts at that sheet (its seed is the condition times 1,000,000 plus it).
    const int first = args.size() > 2 ? std::max(0, args.at(2).toInt()) : 0;
    const auto wanted = [&](int number, const Condition& c) {
        if (picked.isEmpty()) return true;
        for (const QString& p : picked) {
            bool isNumber = false;
            const int n = p.toInt(&isNumber);
            if (isNumber ? n == number : QString::fromUtf8(c.name).contains(p, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    std::printf("Conditions:\n");
    for (size_t i = 0; i < conditions.size(); ++i)
        std::printf("  %2zu %s%s\n", i + 1, conditions[i].name,
                    wanted(int(i + 1), conditions[i]) ? "" : " (not run)");
    std::printf("Reading marked sheets: %d sheets of %d questions a condition, %d threads\n",
                sheets, kQuestions, kThreads);
    std::printf("Marks (per question): ");
    const auto mix = [](const auto& entries) {
        const auto name = [](proof::Answering how) {
            using proof::Answering;
            switch (how) {
                case Answering::Blank:
                    return "blank";
                case Answering::Filled:
                    return "filled";
                case Answering::FilledAndStrayDot:
                    return "filled + stray dot";
                case Answering::Light:
                    return "light";
                case Answering::Tick:
                    return "tick";
                case Answering::Cross:
                    return "cross";
                case Answering::RubbedOut:
                    return "rubbed out";
                case Answering::Changed:
                    return "changed (rubbed out + filled)";
                case Answering::Half:
                    return "half";
                case Answering::FilledOverErasure:
                    return "filled + erasure";
                case Answering::TwoFilled:
                    return "two filled";
            }
            return "?";
        };
        for (const auto& e : entries)
            std::printf("%s %d.%d%%, ", name(e.how), e.perMille / 10, e.perMille % 10);
    };
    if (hand == proof::Hand::Class) {
        mix(proof::kClassMix);
        std::printf("IDs: 3 digits in 10 ticked, crossed or light\n\n");
    } else {
        mix(proof::kMarkMix);
        std::printf("IDs filled\n\n");
    }
    std::vector<Row> rows;
    int index = 0;
    for (const Condition& c : conditions) {
        if (!wanted(index + 1, c)) {
            ++index;
            continue;
        }
        std::printf("%s ...\n", c.name);
        std::fflush(stdout);
        rows.push_back({&c, run(++index, c, sheets, first, hand)});
    }
    return printTable(rows) ? 0 : 1;
}
