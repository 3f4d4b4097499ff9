// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <vector>

#include "model/TestProgram.h"

struct GradingDecisions;

// What a student gave for one question: a letter, nothing, or a mark that the
// reader could not decide between. Only a letter can be right.
enum Choice { ChoiceA, ChoiceB, ChoiceC, ChoiceD, ChoiceBlank, ChoiceUndecided, ChoiceKinds };

// The counts from which every figure of the item analysis follows, gathered one
// student at a time. Its size depends on the number of questions only, never on
// the number of students: for each question and each number of right answers
// (0..k) it counts the students who made each choice and who were right. The
// upper and lower 27% groups are read off these counts by score, so no student's
// row is kept.
class ClassTally {
  public:
    explicit ClassTally(int questionCount = 0);

    // One student: choices[q] and right[q] for q = 0..questions()-1, in the
    // test's own question order; rightCount is the number of true entries.
    void add(const Choice* choices, const bool* right, int rightCount);

    int questions() const { return k_; }
    qint64 students() const { return n_; }
    // Students with exactly s right answers, s = 0..questions().
    qint64 withScore(int s) const { return scoreCount_[std::size_t(s)]; }
    qint64 rightAt(int q, int s) const { return right_[std::size_t(s * k_ + q)]; }
    qint64 choiceAt(int q, Choice c, int s) const {
        return choice_[std::size_t((s * k_ + q) * ChoiceKinds + c)];
    }

  private:
    int k_ = 0;
    qint64 n_ = 0;
    std::vector<qint64> scoreCount_;  // [s]
    // By score first: one student's counts lie side by side, so that adding
    // a student touches a few cache lines, not one a question.
    std::vector<qint64> right_;       // [s][q]
    std::vector<qint64> choice_;      // [s][q][choice]
};

// A finding about one question, in words a teacher can act on.
struct ItemFlag {
    enum Kind {
        KeyNotALetter,           // the test's answer is not A-D: no one can be right
        AlmostEveryoneRight,     // facility at or above kEasyFacility
        AlmostNoOneRight,        // facility at or below kHardFacility
        DistractorNobodyChose,   // an offered wrong option that no one chose
        LikelyWrongKey,          // the upper group chose a wrong option more often than the key
        NegativeDiscrimination,  // the lower group did better than the upper group
    };
    Kind kind;
    int option = -1;  // 0..3 for the flags about one option
    QString text;
};

// Facility at or above this: "almost everyone right"; such a question tells
// the students apart little.
constexpr double kEasyFacility = 0.90;
// Facility at or below this: "almost no one right", below the 25% that blind
// guessing among four options gives.
constexpr double kHardFacility = 0.20;
// The share of the class in each of the upper and lower groups (Kelley's 27%).
constexpr double kGroupShare = 0.27;

struct ItemStatistics {
    int question = 0;               // 1-based, the test's own order
    int key = -1;                   // 0..3, or -1 when the test's answer is not A-D
    QString keyText;                // the test's answer as written, trailing blanks removed
    std::array<bool, 4> accepted{};  // the letters counted right: the key, or those decided
    std::array<bool, 4> offered{};  // options the question shows (A, B for true/false)
    // The offered options' texts as the test words them, A-D in the test's own
    // order, on one line; empty where not offered.
    std::array<QString, 4> optionTexts{};
    qint64 right = 0;
    double facility = 0;        // share of students right
    double pointBiserial = 0;   // with the rest of the test; NaN when undefined
    double discrimination = 0;  // upper-group facility minus lower-group facility
    std::array<qint64, ChoiceKinds> chosen{};
    std::array<double, ChoiceKinds> share{};       // of all students
    std::array<double, ChoiceKinds> upperShare{};  // of the upper 27%
    std::array<double, ChoiceKinds> lowerShare{};  // of the lower 27%
    QList<ItemFlag> flags;
};

struct TestStatistics {
    qint64 students = 0;
    int questions = 0;
    double mean = 0;  // number right
    double median = 0;
    double standardDeviation = 0;  // of the number right, over the class (divides by n)
    double kr20 = 0;               // NaN with one question or no spread of scores
    double standardError = 0;      // of measurement: SD * sqrt(1 - KR-20); NaN with KR-20
    double groupSize = 0;          // students in each of the upper and lower groups
};

// A question the analysis leaves out, and why in words.
struct LeftOutItem {
    int question = 0;
    QString reason;
};

struct ClassAnalysis {
    TestStatistics test;
    QList<ItemStatistics> items;  // the questions analysed, in order
    QList<LeftOutItem> leftOut;   // dropped or credited to all by the teacher's decisions
    std::vector<qint64> scoreCounts;  // [s]: students with s right, s = 0..questions
};

// Pearson's correlation of a 0/1 variable x with y, from the sums over n cases:
// the point-biserial correlation. NaN when either does not vary.
double pointBiserialFromSums(double n, double sumX, double sumY, double sumYY, double sumXY);

// The analysis of a tally. test gives each question's answer and type, records
// 1..tally.questions(). A class of no students gives an empty analysis.
// With decisions (those the tally was graded by), the decided letters are the
// key, and questions dropped or credited to all are left out: the test's
// figures are those of the questions analysed.
ClassAnalysis analyseClass(const ClassTally& tally, const TestProgram& test,
                           const GradingDecisions* decisions = nullptr);

// Option 0..3 of a record as a teacher reads it beside its letter: the
// test's text on one line; a true/false question's first two options, left
// blank, are "True" and "False". Empty for an option the question does not offer.
QString optionText(const QuestionRecord& record, int option);

// A choice's letter for people: A-D, "blank" or "undecided".
QString choiceName(int choice);
// A share of 0..1 as a percentage for people: "43%". Whole percents, a half
// rounded to the even percent (the gradebook's rule: 12.5% shows as 12%, 13.5%
// as 14%); with one decimal, or two, where the whole percent would put the
// share on the other side of a facility flag's threshold (179 of 200 shows as
// 89.5%, not as the 90% that "almost everyone right" begins at).
QString percentText(double share);

// Below this many students the reliability figures mean little.
constexpr qint64 kFewStudents = 10;

// Why the class's KR-20 means little, in words for the report and the window:
// a class under kFewStudents, or a KR-20 below 0. Empty when it can be read
// as it stands (or there is none).
QString reliabilityCaveat(const TestStatistics& test);
