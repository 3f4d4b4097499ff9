// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "model/TestProgram.h"

// A question as learning platforms take it: multiple choice with one right
// option, or true/false. Texts have their trailing blanks removed and LF for
// each line break.
struct PortableQuestion {
    enum Kind { MultipleChoice, TrueFalse };

    Kind kind = MultipleChoice;
    int number = 0;  // 1-based position in the test
    QString text;
    QStringList options;  // multiple choice: options A, B, ... in order, blanks kept in between
    int right = 0;        // multiple choice: index into options
    bool truth = false;   // true/false: the statement is true
};

// Turns records 1..count into portable questions. A true/false question whose
// options A and B read "True" and "False" becomes a true/false question; one with
// other option texts becomes a two-option multiple choice, so that the texts the
// student saw survive. Any type other than "T" is multiple choice, as the
// test-taking window shows it (warned). A multiple-choice question keeps its
// options up to the last one with text, at least two, and at least up to the
// right one. Fails, naming the question, when an answer letter cannot be mapped.
bool portableQuestions(const TestProgram& data, int count, QList<PortableQuestion>* out,
                       QString* error, QStringList* warnings);

// Why a question cannot reach a learning platform with the letters and the grade
// it has in the test, or the empty text. Platforms drop a blank option (one that
// holds only blanks or line breaks): the letters after it would shift, and a
// blank right option would leave the question with no right answer.
QString blankOptionObstacle(const PortableQuestion& q);

// The questions for which obstacle gives no reason, in their order; each other
// one is named in leftOut as "question N: left out: REASON". An exporter leaves
// out every question that a platform would read with other credit, options or
// texts than the test has.
QList<PortableQuestion> exportableQuestions(const QList<PortableQuestion>& questions,
                                            QString (*obstacle)(const PortableQuestion&),
                                            QStringList* leftOut);

// "the question" or "option A" to "option D", for the messages of an exporter.
QString portablePart(int option);
