// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "files/Files.h"
#include "model/TestProgram.h"

// The teacher's decisions after a test was marked, kept in a grading file
// beside the test (biology.tst: biology.grading.json), so the test file never
// changes. Questions are numbered in the test's own order.
//
//     {
//       "brevox_grading": 1,
//       "questions": [
//         {"question": 2, "accept": "BC"},
//         {"question": 4, "drop": true},
//         {"question": 5, "credit_all": true},
//         {"question": 6, "points": 2}
//       ],
//       "penalty": 0.25,
//       "below_zero": false,
//       "pass_mark": 60
//     }
//
// - accept: the letters that count as right (one or more of A-D), in place of
//   the test's key;
// - drop: the question counts for no one; it is left out of the points, the
//   number right and the item analysis;
// - credit_all: everyone gets the question's points, whatever they answered;
// - points: what a right answer is worth (default 1; more than 0);
// - penalty: points taken off for each wrong letter (default 0); a blank or an
//   undecided mark is never wrong, and a dropped or credited question costs
//   nothing;
// - below_zero: whether a test's points may fall below zero through penalties
//   (default false: they stop at zero);
// - pass_mark: the percent of the points that passes (0-100), optional.
// A question with no entry is graded by the test's key and is worth 1 point.
struct QuestionDecision {
    enum Rule { Key, Accept, Drop, CreditAll };
    Rule rule = Key;
    std::array<bool, 4> accepted{};  // A-D, for Accept
    double points = 1;

    bool operator==(const QuestionDecision& o) const {
        return rule == o.rule && accepted == o.accepted && points == o.points;
    }
};

struct GradingDecisions {
    QMap<int, QuestionDecision> questions;  // by question number; absent: the key, 1 point
    double penalty = 0;
    bool belowZero = false;
    std::optional<double> passMark;  // percent of the points

    QuestionDecision at(int question) const { return questions.value(question); }
    bool operator==(const GradingDecisions& o) const {
        return questions == o.questions && penalty == o.penalty && belowZero == o.belowZero &&
               passMark == o.passMark;
    }
};

// Decisions as read, or what is wrong with them.
struct GradingDecisionsResult {
    GradingDecisions decisions;  // the defaults when error is set
    QString error;               // what is wrong where; empty when they read

    explicit operator bool() const { return error.isEmpty(); }
};

// The grading file's name for a test: the test's path with ".grading.json" in
// place of its extension.
QString gradingFilePath(const QString& testPath);

// The file's bytes: UTF-8 JSON, questions in number order, entries that say
// nothing beyond the default left out.
QByteArray gradingJson(const GradingDecisions& decisions);

// Reads a grading file's bytes for a test of count questions. Fails, saying
// what is wrong where, on JSON that does not parse, a key it does not know (a
// misspelt "acept" must not pass unseen), a question outside 1..count or given
// twice, more than one rule for a question (an entry with none keeps the key,
// its points as given), letters other than A-D,
// points of 0 or less, a negative penalty, a pass mark outside 0-100, or
// decisions that leave no question counted.
GradingDecisionsResult parseGradingJson(const QByteArray& bytes, int count);

// The same from a file; the error begins "PATH: ".
GradingDecisionsResult readGradingFile(const QString& path, int count);

// Saves the decisions whole, or leaves the old file as it was.
FileResult writeGradingFile(const QString& path, const GradingDecisions& decisions);

// Each decision in a sentence for people, questions first, as the report and
// the result sheets state them. test gives the keys being replaced.
QStringList decisionTexts(const GradingDecisions& decisions, const TestProgram& test);

// The decisions about the whole test alone (the penalty, the pass mark), for a
// student's sheet that shows each question's decision beside it.
QStringList testDecisionTexts(const GradingDecisions& decisions);

// A question's decision in a few words for its row on a student's sheet, with
// the letters as printed on the student's version (printedLetter maps a
// letter of the test's order to the version's); empty for no decision.
QString questionDecisionText(const QuestionDecision& decision,
                             const std::function<QChar(QChar)>& printedLetter);

// A number of points for people and for the gradebook: at most two decimals,
// no trailing zeros ("2", "1.5", "0.25").
QString pointsText(double points);
