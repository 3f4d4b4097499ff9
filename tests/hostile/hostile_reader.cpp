// SPDX-License-Identifier: GPL-3.0-or-later
// The child that tst_hostile (and the benchmark) measure: opens one file the way
// the program would and reports what came of it and its own peak memory.
//
//   hostile_reader MODE PATH
//
// MODE says which way in is taken; each prints key=value lines and peak-kib last.
//   read   the core reader (ReadTestFile), as both Open commands run it
// A mode for each window's Open command goes in the table below.

#include <QString>
#include <cstdio>
#include <cstring>

#include "ChildRun.h"
#include "testfile/TestFile.h"

namespace {

const char* statusName(ReadStatus status) {
    switch (status) {
        case ReadStatus::Ok:
            return "ok";
        case ReadStatus::CannotOpen:
            return "cannot-open";
        case ReadStatus::EndInsideGroup:
            return "end-inside-group";
        case ReadStatus::TooManyQuestions:
            return "too-many-questions";
    }
    return "?";
}

int readWithCore(const QString& path) {
    TestProgram data;
    qint16 count = 0;
    int steps = 0;
    const ReadResult result = ReadTestFile(path, data, count, [&](int) { ++steps; });
    std::printf("status=%s\ncount=%d\nsteps=%d\noffset=%lld\n", statusName(result.status), count,
                steps, static_cast<long long>(result.offset));
    return 0;
}

struct Mode {
    const char* name;
    int (*run)(const QString& path);
};

const Mode kModes[] = {
    {"read", readWithCore},
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 3) {
        for (const Mode& mode : kModes) {
            if (std::strcmp(argv[1], mode.name) != 0) continue;
            const int code = mode.run(QString::fromLocal8Bit(argv[2]));
            reportPeakMemory();
            return code;
        }
    }
    std::fprintf(stderr, "usage: %s read PATH\n", argv[0]);
    return 2;
}
