// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ResultsText.h"

#include "taking/Grading.h"

QStringList scoreLines(const TestProgram& data) {
    return {QStringLiteral("Out of %1 questions").arg(data.QuestionTotal),
            QStringLiteral("you answered %1 correctly.").arg(data.CorrectCount),
            QStringLiteral("Your score is %1.").arg(data.ScorePercent)};
}

QString answerEntry(const TestProgram& data, int j) {
    const QString entry = QStringLiteral("%1 - %2").arg(j).arg(data.StudentAnswers(j));
    if (IsCorrectAnswer(data, j)) return entry;
    return QLatin1Char('X') + entry + QLatin1Char('X');
}

AnswerList answerList(const TestProgram& data) {
    AnswerList list;
    int inRow = 0;
    const qint16 n = data.QuestionTotal;
    QStringList row;
    for (int j = 1; j <= n; ++j) {
        ++inRow;
        row << answerEntry(data, j);
        if (inRow == 4) {
            list.rows << row;
            row.clear();
            inRow = 0;
        }
    }
    if (!row.isEmpty()) {
        list.rows << row;
    } else {
        list.breakAfterLastRow = !list.rows.isEmpty();
    }
    return list;
}
