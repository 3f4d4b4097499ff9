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

// The five questions that fixtures/answers.csv answers (its keys A B C D B).
inline TestProgram sampleClassTest() {
    TestProgram test;
    test.ClearTestQuestions();
    test.TestQuestions(1).set(QStringLiteral("What is 2 + 2?"), {"4", "3", "22", "5"}, "A", "M");
    test.TestQuestions(2).set(QStringLiteral("Fire is hot."), {"True", "False"}, "B", "T");
    test.TestQuestions(3).set(QStringLiteral("The capital of France is"),
                              {"Rome", "Madrid", "Paris", "Berlin"}, "C", "M");
    test.TestQuestions(4).set(QStringLiteral("Which is prime?"), {"4", "6", "9", "7"}, "D", "M");
    test.TestQuestions(5).set(QStringLiteral("The largest planet is"),
                              {"Mars", "Jupiter", "Venus", "Earth"}, "B", "M");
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
