// SPDX-License-Identifier: GPL-3.0-or-later
// The child that the class-size test and the benchmark measure.
//
//   class_grader make DIR ROWS   writes DIR/class.tst (100 questions) and
//                                DIR/answers.csv (ROWS students)
//   class_grader grade DIR       grades DIR/answers.csv into DIR/grades.csv and
//                                analyses the class; prints graded=, seconds=
//                                and its own peak memory (peak-kib=) last
//
// The answers come from a fixed pseudo-random class: each student has an
// ability, each question a difficulty, and the chance of a right answer grows
// with their difference, so the analysis meets realistic figures.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "ChildRun.h"
#include "classresults/ClassGrading.h"
#include "testfile/TestFile.h"

namespace {

constexpr int kQuestions = 100;

TestProgram& hundredQuestions() {
    static TestProgram test;
    test.ClearTestQuestions();
    for (int i = 1; i <= kQuestions; ++i) {
        test.TestQuestions(i).set(QStringLiteral("Question %1").arg(i),
                                  {"one", "two", "three", "four"},
                                  QString(QLatin1Char(char('A' + i % 4))), "M");
    }
    return test;
}

int make(const QString& dir, long long rows) {
    if (!WriteTestFile(QDir(dir).filePath("class.tst"), hundredQuestions(), kQuestions)) return 1;
    QFile out(QDir(dir).filePath("answers.csv"));
    if (!out.open(QIODevice::WriteOnly)) return 1;
    std::mt19937 random(20261216);
    std::normal_distribution<double> ability(0.0, 1.0);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    double difficulty[kQuestions];
    for (double& d : difficulty) d = ability(random);
    QByteArray chunk = "student_id,name,version,answers\n";
    for (long long s = 1; s <= rows; ++s) {
        const double a = ability(random);
        chunk += QByteArray::number(100000 + s) + ",Student " + QByteArray::number(s) + ",1,";
        for (int q = 0; q < kQuestions; ++q) {
            const char key = char('A' + (q + 1) % 4);
            const double right = 1 / (1 + std::exp(-(a - difficulty[q]) * 1.7));
            const double u = uniform(random);
            if (u < right) {
                chunk += key;
            } else if (u > 0.995) {
                chunk += '-';
            } else {
                chunk += char('A' + (key - 'A' + 1 + int(u * 1000) % 3) % 4);
            }
        }
        chunk += '\n';
        if (chunk.size() > (1 << 20)) {
            if (out.write(chunk) != chunk.size()) return 1;
            chunk.clear();
        }
    }
    return out.write(chunk) == chunk.size() && out.flush() ? 0 : 1;
}

int grade(const QString& dir) {
    auto test = std::make_unique<TestProgram>();
    qint16 count = 0;
    if (!ReadTestFile(QDir(dir).filePath("class.tst"), *test, count).ok()) return 1;
    QElapsedTimer timer;
    timer.start();
    const ClassGradingResult result = gradeClassFiles(
        *test, count, QDir(dir).filePath("answers.csv"), QDir(dir).filePath("grades.csv"));
    const ClassAnalysis analysis = analyseClass(result.tally, *test);
    std::printf("graded=%lld\nleft-out=%lld\nseconds=%.3f\nkr20=%.3f\n",
                static_cast<long long>(result.graded), static_cast<long long>(result.leftOut),
                timer.nsecsElapsed() / 1e9, analysis.test.kr20);
    if (!result.error.isEmpty()) std::printf("error=%s\n", qPrintable(result.error));
    reportPeakMemory();
    return result.error.isEmpty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "make") == 0)
        return make(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "grade") == 0)
        return grade(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "usage: class_grader make DIR ROWS | grade DIR\n");
    return 2;
}
