// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for grading a class: any bytes, taken as a class's answers
// file, are graded without a crash, a leak or undefined behaviour, and the fast
// reading of plain rows agrees with itself and with the slower readers:
//  - read whole or a few bytes at a time (as from a pipe), the gradebook, the
//    counts and every graded row are the same;
//  - every student graded is in the tally once, and the gradebook has a line a
//    student under its heading;
//  - setting the rows against a roster in one reading gives what listing them
//    first and then setting them against it gives;
//  - the item analysis of what was graded is made without fault.

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "classdata/Roster.h"
#include "classresults/ClassGrading.h"
#include "classresults/GradingDecisions.h"
#include "classresults/ItemAnalysis.h"
#include "classresults/Reconcile.h"
#include "model/TestProgram.h"

namespace {

// Multiple choice and true/false, the third question dropped, the fourth
// accepting two letters: each path of a letter's worth is taken.
const TestProgram& test() {
    static const TestProgram* made = [] {
        auto* t = new TestProgram;
        t->ClearTestQuestions();
        t->TestQuestions(1).set(QStringLiteral("One?"), {"a", "b", "c", "d"}, "A", "M");
        t->TestQuestions(2).set(QStringLiteral("Two?"), {"True", "False"}, "B", "T");
        t->TestQuestions(3).set(QStringLiteral("Three?"), {"a", "b", "c"}, "C", "M");
        t->TestQuestions(4).set(QStringLiteral("Four?"), {"a", "b", "c", "d"}, "D", "M");
        return t;
    }();
    return *made;
}

const GradingDecisions& decisions() {
    static const GradingDecisions made = [] {
        const QByteArray json = R"({"brevox_grading": 1, "questions": [
            {"question": 3, "drop": true}, {"question": 4, "accept": "CD"},
            {"question": 1, "points": 2}], "penalty": 0.25})";
        const GradingDecisionsResult read = parseGradingJson(json, 4);
        if (!read) std::abort();  // the target's own decisions must read
        return read.decisions;
    }();
    return made;
}

constexpr int kCount = 4;

struct Graded {
    ClassGradingResult result;
    QByteArray gradebook;
    QList<GradedStudent> rows;
    QList<qint64> problems;
};

Graded grade(QIODevice& answers, bool withDecisions) {
    Graded g;
    QBuffer out(&g.gradebook);
    out.open(QIODevice::WriteOnly);
    ClassGradingOptions options;
    if (withDecisions) options.decisions = &decisions();
    options.graded = [&g](const GradedStudent& s) { g.rows << s; };
    options.problem = [&g](const RowProblem& p) { g.problems << p.line; };
    g.result = gradeClass(test(), kCount, answers, out, options);
    return g;
}

bool sameRow(const GradedStudent& a, const GradedStudent& b) {
    return a.line == b.line && a.id == b.id && a.name == b.name && a.version == b.version &&
           a.answers == b.answers && a.right == b.right && a.rightCount == b.rightCount &&
           a.percent == b.percent;
}

bool sameReconciliation(const ClassReconciliation& a, const ClassReconciliation& b) {
    if (a.absent.size() != b.absent.size() || a.unknown.size() != b.unknown.size() ||
        a.duplicates.size() != b.duplicates.size())
        return false;
    for (qsizetype i = 0; i < a.absent.size(); ++i)
        if (a.absent[i].id != b.absent[i].id) return false;
    for (qsizetype i = 0; i < a.unknown.size(); ++i)
        if (a.unknown[i].line != b.unknown[i].line || a.unknown[i].id != b.unknown[i].id)
            return false;
    for (qsizetype i = 0; i < a.duplicates.size(); ++i)
        if (a.duplicates[i].id != b.duplicates[i].id ||
            a.duplicates[i].lines != b.duplicates[i].lines ||
            a.duplicates[i].counted != b.duplicates[i].counted)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool withDecisions = size % 2 == 1;

    QBuffer whole;
    whole.setData(bytes);
    whole.open(QIODevice::ReadOnly);
    const Graded a = grade(whole, withDecisions);

    ChunkedDevice pieces(bytes, 1 + static_cast<qint64>(size % 17));
    pieces.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const Graded b = grade(pieces, withDecisions);

    FUZZ_CHECK(a.result.error.isEmpty() && b.result.error.isEmpty());
    FUZZ_CHECK(a.gradebook == b.gradebook);
    FUZZ_CHECK(a.result.graded == b.result.graded && a.result.leftOut == b.result.leftOut);
    FUZZ_CHECK(a.result.undecidedAnswers == b.result.undecidedAnswers);
    FUZZ_CHECK(a.problems == b.problems);
    FUZZ_CHECK(a.rows.size() == b.rows.size());
    for (qsizetype i = 0; i < a.rows.size(); ++i) FUZZ_CHECK(sameRow(a.rows[i], b.rows[i]));

    FUZZ_CHECK(a.result.graded == a.rows.size());
    FUZZ_CHECK(a.result.leftOut == a.problems.size());
    FUZZ_CHECK(a.result.tally.students() == a.result.graded);
    FUZZ_CHECK(a.result.undecided.size() <= a.result.undecidedRows);
    qint64 last = 0;
    for (const GradedStudent& s : a.rows) {
        FUZZ_CHECK(s.line > last);
        last = s.line;
        FUZZ_CHECK(s.answers.size() == kCount && s.right.size() == kCount);
        FUZZ_CHECK(s.rightCount >= 0 && s.rightCount <= kCount);
        FUZZ_CHECK(s.percent >= 0 && s.percent <= 100);
    }
    if (a.result.graded > 0) {
        const ClassAnalysis analysis =
            analyseClass(a.result.tally, test(), withDecisions ? &decisions() : nullptr);
        (void)analysis;
    }

    // The roster check in one reading, against the rows listed first. The
    // roster: the IDs of the first rows, so that some are on it and some not.
    QList<Student> roster;
    for (const GradedStudent& s : a.rows.mid(0, 3)) {
        if (!s.id.trimmed().isEmpty()) roster << Student{QStringLiteral("Name"), s.id.trimmed()};
    }
    roster << Student{QStringLiteral("Absent"), QStringLiteral("no-such-id")};
    QBuffer once;
    once.setData(bytes);
    once.open(QIODevice::ReadOnly);
    ClassReconciliation fast;
    FUZZ_CHECK(reconcileAnswers(roster, once, &fast));
    QBuffer twice;
    twice.setData(bytes);
    twice.open(QIODevice::ReadOnly);
    const ClassReconciliation slow = reconcileWithRoster(roster, sheetRowsOf(twice));
    FUZZ_CHECK(sameReconciliation(fast, slow));
    return 0;
}
