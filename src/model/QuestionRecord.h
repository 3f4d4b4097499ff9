#pragma once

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
