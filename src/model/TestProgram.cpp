// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TestProgram.h"

#include <stdexcept>
#include <string>

namespace {

std::size_t slot(int index, const char* what) {
    if (index < 1 || index > MaxQuestions) {
        throw std::out_of_range(std::string(what) + " index " + std::to_string(index) +
                                " is outside 1 to " + std::to_string(MaxQuestions));
    }
    return static_cast<std::size_t>(index - 1);
}

}  // namespace

QuestionRecord& TestProgram::TestQuestions(int index) {
    return questions_[slot(index, "TestQuestions")];
}

const QuestionRecord& TestProgram::TestQuestions(int index) const {
    return questions_[slot(index, "TestQuestions")];
}

QString& TestProgram::StudentAnswers(int index) { return answers_[slot(index, "StudentAnswers")]; }

const QString& TestProgram::StudentAnswers(int index) const {
    return answers_[slot(index, "StudentAnswers")];
}

void TestProgram::ClearTestQuestions() {
    for (QuestionRecord& record : questions_) record.clear();
}

void TestProgram::ClearStudentAnswers() {
    for (QString& answer : answers_) answer.clear();
}
