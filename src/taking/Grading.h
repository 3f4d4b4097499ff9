// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include "model/TestProgram.h"

// Whether question i (1..100) was answered correctly: the record's answer letter,
// trailing blanks removed, equals the student's letter exactly (case counts).
bool IsCorrectAnswer(const TestProgram& data, int i);

// The score in percent: count / total * 100 in double precision, rounded to the
// nearest integer with halves going to the even one. total lies in 1..100.
qint16 scorePercent(int correct, int total);

struct Grade {
    qint16 correct = 0;
    qint16 total = 0;
    qint16 percent = 0;
};

// Grades questions 1..questionCount (which must lie in 1..100).
Grade gradeAnswers(const TestProgram& data, qint16 questionCount);

// Stores a grade in the three shared results.
void storeGrade(TestProgram& data, const Grade& grade);
