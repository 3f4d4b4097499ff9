// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBuffer>
#include <QStringList>
#include <memory>

#include "classresults/ClassGrading.h"
#include "model/TestProgram.h"

namespace classfixture {

// A multiple-choice test of keys.size() questions with four options each; the
// key of question i is keys[i-1] ("A".."D", or anything else to test odd keys).
inline std::unique_ptr<TestProgram> testWithKeys(const QStringList& keys) {
    auto test = std::make_unique<TestProgram>();
    test->ClearTestQuestions();
    for (int i = 1; i <= keys.size(); ++i) {
        test->TestQuestions(i).set(QStringLiteral("Question %1").arg(i),
                                   {"one", "two", "three", "four"}, keys.at(i - 1), "M");
    }
    return test;
}

struct Graded {
    ClassGradingResult result;
    QByteArray gradebook;
    QList<RowProblem> problems;
};

// Grades CSV bytes in memory.
inline Graded grade(const TestProgram& test, int count, const QByteArray& csv,
                    ClassGradingOptions options = {}) {
    Graded graded;
    QByteArray input = csv;
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    QBuffer out(&graded.gradebook);
    out.open(QIODevice::WriteOnly);
    options.problem = [&](const RowProblem& p) { graded.problems << p; };
    graded.result = gradeClass(test, count, in, out, options);
    return graded;
}

// CSV rows "id,,,answers" from answer strings, without a heading.
inline QByteArray rowsOf(const QStringList& answers) {
    QByteArray csv;
    for (int i = 0; i < answers.size(); ++i)
        csv += QStringLiteral("s%1,,,%2\n").arg(i + 1).arg(answers.at(i)).toUtf8();
    return csv;
}

}  // namespace classfixture
