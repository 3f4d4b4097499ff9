// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/GradeReport.h"

#include <QStringList>

#include "results/ResultsText.h"
#include "taking/Grading.h"

namespace {

// A print zone of the results window, in characters: the widest entry,
// "X100 - AX", and a blank.
constexpr int kZoneWidth = 10;

QString chopTrailingBlanks(QString line) {
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == QLatin1Char(' ')) --end;
    line.truncate(end);
    return line;
}

GradeReportResult refused(const QString& error) {
    GradeReportResult result;
    result.error = error;
    return result;
}

}  // namespace

GradeReportResult gradeReport(TestProgram& data, qint16 count, const QString& answers) {
    if (count < 1) return refused(QStringLiteral("the test has no questions to grade"));
    if (answers.size() != count) {
        return refused(QStringLiteral("%1 answer letters given for %2 questions")
                           .arg(answers.size())
                           .arg(count));
    }
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const QChar letter = answers.at(i);
        if (letter < QLatin1Char('A') || letter > QLatin1Char('D')) {
            return refused(
                QStringLiteral("answer %1 is \"%2\", not one of A, B, C, D").arg(i + 1).arg(letter));
        }
    }

    data.ClearStudentAnswers();
    for (int i = 1; i <= count; ++i) data.StudentAnswers(i) = answers.at(i - 1);
    storeGrade(data, gradeAnswers(data, count));

    GradeReportResult result;
    result.report = scoreLines(data).join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    for (const QStringList& row : answerList(data).rows) {
        QString line;
        for (const QString& entry : row) line += entry.leftJustified(kZoneWidth);
        result.report += chopTrailingBlanks(line) + QLatin1Char('\n');
    }
    return result;
}
