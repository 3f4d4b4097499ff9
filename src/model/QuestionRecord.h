// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "model/FixedText.h"

// One question of a test. Field order is the order in memory; the test file
// writes them in another order.
struct QuestionRecord {
    FixedText<250> question;
    FixedText<1> type;  // "M" multiple choice, "T" true/false
    FixedText<50> opt1;
    FixedText<50> opt2;
    FixedText<50> opt3;
    FixedText<50> opt4;
    FixedText<1> answer;  // "A" to "D"

    // Assigns all seven fields at once; options missing from the list become blanks.
    void set(const QString& questionText, const QStringList& options, const QString& answerLetter,
             const QString& typeLetter) {
        question = questionText;
        opt1 = options.value(0);
        opt2 = options.value(1);
        opt3 = options.value(2);
        opt4 = options.value(3);
        answer = answerLetter;
        type = typeLetter;
    }

    // Every field becomes blanks of its width.
    void clear() {
        question.clear();
        type.clear();
        opt1.clear();
        opt2.clear();
        opt3.clear();
        opt4.clear();
        answer.clear();
    }

    bool operator==(const QuestionRecord& o) const {
        return question == o.question && type == o.type && opt1 == o.opt1 && opt2 == o.opt2 &&
               opt3 == o.opt3 && opt4 == o.opt4 && answer == o.answer;
    }
    bool operator!=(const QuestionRecord& o) const { return !(*this == o); }
};

// Whether a record is a true/false question (type "T"); any other type is
// multiple choice.
inline bool isTrueFalse(const QuestionRecord& record) {
    return record.type.trimmedText() == QLatin1String("T");
}

// The answer letters "A" to "D" name options 1 to 4, in a record's answer field
// and in the student's answers alike.

// The letter of option 1..4; the empty text for any other number.
inline QString answerLetter(int option) {
    if (option < 1 || option > 4) return QString();
    return QString(QLatin1Char(char('A' + option - 1)));
}

// The option 1..4 that a letter names, or 0 when the text is not one of the letters.
inline int answerOption(const QString& letter) {
    if (letter.size() != 1) return 0;
    const int option = letter.at(0).unicode() - u'A' + 1;
    return option >= 1 && option <= 4 ? option : 0;
}
