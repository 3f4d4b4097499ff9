// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include <QString>
#include <QtGlobal>

#include "model/QuestionRecord.h"

constexpr int MaxQuestions = 100;

// The data that every window shares for the life of the process: the test in
// memory, the student's letters, the current test file and the last grading.
// One object is handed to all windows; a test can start from a fresh one.
class TestProgram {
public:
    static constexpr int MaxQuestions = ::MaxQuestions;

    // Indexed 1 to MaxQuestions; any other index throws std::out_of_range.
    QuestionRecord& TestQuestions(int index);
    const QuestionRecord& TestQuestions(int index) const;

    // Indexed 1 to MaxQuestions; any other index throws std::out_of_range.
    QString& StudentAnswers(int index);
    const QString& StudentAnswers(int index) const;

    // Blanks every field of all 100 records.
    void ClearTestQuestions();
    // Empties all 100 answers.
    void ClearStudentAnswers();

    QString CurrentTestPath;
    qint16 ScorePercent = 0;
    qint16 CorrectCount = 0;
    qint16 QuestionTotal = 0;

private:
    std::array<QuestionRecord, MaxQuestions> questions_{};
    std::array<QString, MaxQuestions> answers_{};
};
