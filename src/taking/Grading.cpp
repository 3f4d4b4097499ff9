// SPDX-License-Identifier: GPL-3.0-or-later
#include "taking/Grading.h"

#include <cmath>

bool IsCorrectAnswer(const TestProgram& data, int i) {
    return data.TestQuestions(i).answer.trimmedText() == data.StudentAnswers(i);
}

qint16 scorePercent(int correct, int total) {
    Q_ASSERT(total >= 1 && total <= MaxQuestions);
    const double quotient = static_cast<double>(correct) / static_cast<double>(total);
    const double product = quotient * 100.0;
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return static_cast<qint16>(std::nearbyint(product));
}

Grade gradeAnswers(const TestProgram& data, qint16 questionCount) {
    Q_ASSERT(questionCount >= 1 && questionCount <= MaxQuestions);
    Grade grade;
    const qint16 n = questionCount;
    for (int i = 1; i <= n; ++i) {
        if (IsCorrectAnswer(data, i)) ++grade.correct;
    }
    grade.total = n;
    grade.percent = scorePercent(grade.correct, n);
    return grade;
}

void storeGrade(TestProgram& data, const Grade& grade) {
    data.ScorePercent = grade.percent;
    data.CorrectCount = grade.correct;
    data.QuestionTotal = grade.total;
}
