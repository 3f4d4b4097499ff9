// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the grading file (the teacher's decisions, a JSON file
// that is edited by hand): any bytes read without a crash, a leak or undefined
// behaviour. A file refused says why and leaves the defaults; a file read holds
// only decisions a class can be graded by, and written out again it reads back
// the same.

#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "classresults/GradingDecisions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the test's length (1 to 100 questions), the rest is the file.
    if (size == 0) return 0;
    const int count = 1 + data[0] % 100;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1),
                                                     static_cast<qsizetype>(size - 1));
    const GradingDecisionsResult read = parseGradingJson(bytes, count);
    if (!read) {
        FUZZ_CHECK(!read.error.isEmpty() && read.decisions == GradingDecisions());
        return 0;
    }
    const GradingDecisions& d = read.decisions;
    FUZZ_CHECK(std::isfinite(d.penalty) && d.penalty >= 0);
    FUZZ_CHECK(!d.passMark || (*d.passMark >= 0 && *d.passMark <= 100));
    bool anyCounted = false;
    for (int q = 1; q <= count; ++q)
        anyCounted = anyCounted || d.at(q).rule != QuestionDecision::Drop;
    FUZZ_CHECK(anyCounted);
    for (auto it = d.questions.cbegin(); it != d.questions.cend(); ++it) {
        FUZZ_CHECK(it.key() >= 1 && it.key() <= count);
        const QuestionDecision& q = it.value();
        FUZZ_CHECK(std::isfinite(q.points) && q.points > 0);
        if (q.rule == QuestionDecision::Accept) {
            FUZZ_CHECK(q.accepted[0] || q.accepted[1] || q.accepted[2] || q.accepted[3]);
        }
    }
    // Written out and read back, every question is graded alike (an entry that
    // only names a question, the key at 1 point, is not written out).
    const GradingDecisionsResult again = parseGradingJson(gradingJson(d), count);
    FUZZ_CHECK(again);
    for (int q = 1; q <= count; ++q) FUZZ_CHECK(again.decisions.at(q) == d.at(q));
    FUZZ_CHECK(again.decisions.penalty == d.penalty && again.decisions.belowZero == d.belowZero &&
               again.decisions.passMark == d.passMark);
    return 0;
}
