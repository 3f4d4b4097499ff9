#pragma once

#include <QtGlobal>

#include "model/TestProgram.h"

// The data side of the test-taking window. Its two counters outlive the window:
// unloading and loading the window again keeps them.
class TestTaking {
public:
    explicit TestTaking(TestProgram& data) : data_(data) {}

    TestProgram& data() { return data_; }
    const TestProgram& data() const { return data_; }

    qint16 CurrentQuestion = 0;  // the question on screen, from 1
    qint16 QuestionCount = 0;    // records that the last Open began to read

private:
    TestProgram& data_;
};
