// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

#include "model/TestProgram.h"
#include "testfile/TestFile.h"

// What the test-taking window shows for the question on screen.
struct QuestionView {
    QString number;                  // CurrentQuestion in decimal digits
    std::array<QString, 4> options;  // opt1..opt4 at their full width of 50
    QString question;                // at its full width of 250, with the window's line breaks
    bool trueFalse = false;          // the type field is exactly "T"
    bool onlyQuestion = false;       // QuestionCount is 1: Begin lands on the last question
};

// Where Next lands and what it preselects.
struct Advance {
    bool disableNext = false;     // no Next beyond this question
    bool enableFinished = false;  // this is the last question of the test
    int option = 0;               // option button (1..4) of the letter stored for it; 0 for none
};

// The data side of the test-taking window. Its two counters outlive the window:
// unloading and loading the window again keeps them.
class TestTaking {
  public:
    explicit TestTaking(TestProgram& data) : data_(data) {}

    TestProgram& data() { return data_; }
    const TestProgram& data() const { return data_; }

    qint16 CurrentQuestion = 0;  // the question on screen, from 1
    qint16 QuestionCount = 0;    // records that the last Open began to read

    // ---- Open, after the file dialog returned fileName ----
    // Blanks all 100 records and answers and makes fileName the current test path.
    void prepareLoad(const QString& fileName);
    // Reads the current test path into the store, counting from 0. On failure the
    // count and the records read so far stay; a file of more than 100 records
    // stops at 100.
    ReadResult readTest();
    // Both steps, for callers that show nothing in between.
    ReadResult load(const QString& fileName);

    // ---- Begin ----
    void begin() { CurrentQuestion = 1; }

    // ---- RecordAnswer, given the selected option button (1..4) ----
    void record(int option);

    // ---- Next, after a recorded answer ----
    Advance advance();

    // ---- ShowQuestion ----
    QuestionView view() const;

    // Grades questions 1..QuestionCount into the three shared results. With a
    // count outside 1..100 there is nothing to grade (and no divisor): it returns
    // false and changes nothing.
    bool grade();

    // A fixed-width field as a control shows it: all its characters, blanks
    // included, up to a character of code 0 (a field never assigned holds only
    // those, and the window system ends a caption at the first one).
    static QString shownText(const QString& field);

  private:
    TestProgram& data_;
};
