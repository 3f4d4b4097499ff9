// SPDX-License-Identifier: GPL-3.0-or-later
#include "taking/TestTaking.h"

#include "model/CodePage.h"
#include "taking/Grading.h"

void TestTaking::prepareLoad(const QString& fileName) {
    data_.ClearStudentAnswers();
    data_.ClearTestQuestions();
    data_.CurrentTestPath = fileName;
}

ReadResult TestTaking::readTest() {
    QuestionCount = 0;
    return ReadTestFile(data_.CurrentTestPath, data_, QuestionCount);
}

ReadResult TestTaking::load(const QString& fileName) {
    prepareLoad(fileName);
    return readTest();
}

void TestTaking::record(int option) {
    Q_ASSERT(option >= 1 && option <= 4);
    data_.StudentAnswers(CurrentQuestion) = answerLetter(option);
}

Advance TestTaking::advance() {
    ++CurrentQuestion;
    Advance next;
    next.enableFinished = CurrentQuestion == QuestionCount;
    // With no test read (QuestionCount 0) the last-question test never holds; the
    // store ends at MaxQuestions, so Next ends there too, with nothing to finish.
    next.disableNext = next.enableFinished || CurrentQuestion >= MaxQuestions;
    next.option = answerOption(data_.StudentAnswers(CurrentQuestion));
    return next;
}

QuestionView TestTaking::view() const {
    const QuestionRecord& record = data_.TestQuestions(CurrentQuestion);
    QuestionView v;
    v.number = QString::number(CurrentQuestion);
    v.options = {shownText(record.opt1.text()), shownText(record.opt2.text()),
                 shownText(record.opt3.text()), shownText(record.opt4.text())};
    v.question = toWindowLineBreaks(shownText(record.question.text()));
    v.trueFalse = record.type.text() == QLatin1String("T");
    v.onlyQuestion = QuestionCount == 1;
    return v;
}

bool TestTaking::grade() {
    if (QuestionCount < 1 || QuestionCount > MaxQuestions) return false;
    storeGrade(data_, gradeAnswers(data_, QuestionCount));
    return true;
}

QString TestTaking::shownText(const QString& field) {
    const qsizetype end = field.indexOf(QChar(u'\0'));
    return end < 0 ? field : field.left(end);
}
