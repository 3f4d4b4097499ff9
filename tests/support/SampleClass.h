// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "model/TestProgram.h"
#include "testfile/TestFile.h"

// The sample class: five questions and the eleven students of
// tests/classresults/fixtures/answers.csv, whose path the test's CMake gives
// as SAMPLE_CLASS_ANSWERS.
#ifndef SAMPLE_CLASS_ANSWERS
#error "SAMPLE_CLASS_ANSWERS must name tests/classresults/fixtures/answers.csv"
#endif

namespace sampleclass {

// The five questions that answers.csv answers: A, B (true/false), C, D, B.
inline TestProgram test() {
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

constexpr int kQuestions = 5;

// Writes class.tst, without a companion file, and a copy of answers.csv into
// folder.
inline bool write(const QString& folder) {
    const QDir dir(folder);
    return WriteTestFile(dir.filePath(QStringLiteral("class.tst")), test(), kQuestions) &&
           QFile::copy(QStringLiteral(SAMPLE_CLASS_ANSWERS),
                       dir.filePath(QStringLiteral("answers.csv")));
}

}  // namespace sampleclass
