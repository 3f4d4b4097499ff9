// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A Qt test that skips exits 0, which CTest counts as passed. A test built with
// these macros exits with SkippedExitCode instead when it skipped and nothing
// failed; its CMake sets that code as SKIP_RETURN_CODE, so the run reports the
// test as skipped, with the reason in its output.

#include <QtTest>

constexpr int SkippedExitCode = 77;

namespace skipping {
inline bool& skipped() {
    static bool flag = false;
    return flag;
}
}  // namespace skipping

// QSKIP that the exit code remembers.
#define COUNTED_SKIP(reason)        \
    do {                            \
        skipping::skipped() = true; \
        QSKIP(reason);              \
    } while (false)

// QTEST_APPLESS_MAIN, with the exit code above for a run that skipped.
#define QTEST_APPLESS_MAIN_COUNTING_SKIPS(TestObject)                         \
    int main(int argc, char* argv[]) {                                        \
        TestObject tc;                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                            \
        const int failed = QTest::qExec(&tc, argc, argv);                     \
        return failed == 0 && skipping::skipped() ? SkippedExitCode : failed; \
    }

// QTEST_MAIN (the application it makes for what the test links), with the
// exit code above for a run that skipped.
#define QTEST_MAIN_COUNTING_SKIPS(TestObject)                                 \
    int main(int argc, char* argv[]) {                                        \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();    \
        QTEST_MAIN_SETUP()                                                    \
        TestObject tc;                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                            \
        const int failed = QTest::qExec(&tc, argc, argv);                     \
        return failed == 0 && skipping::skipped() ? SkippedExitCode : failed; \
    }
