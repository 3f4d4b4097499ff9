// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>

#include "model/TestProgram.h"

// What the results window prints, made from the shared data alone.

// The three lines of the score box.
QStringList scoreLines(const TestProgram& data);

// Entry j of the answer list: "j - L" when correct, "Xj - LX" when not.
QString answerEntry(const TestProgram& data, int j);

// The entries 1..QuestionTotal in rows of four; a line break follows every
// fourth entry, so a full last row is followed by an empty one.
struct AnswerList {
    QList<QStringList> rows;
    bool breakAfterLastRow = false;
};
AnswerList answerList(const TestProgram& data);
