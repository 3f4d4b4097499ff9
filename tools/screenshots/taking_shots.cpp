// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/Forms.h"
#include "platform/ScriptedPlatform.h"
#include "results/frmDisplayGrade.h"
#include "shots.h"
#include "taking/frmStudent.h"
#include "testfile/TestFile.h"

namespace {

// A short test of both kinds of question, as the authoring window would save it.
bool writeSampleTest(const QString& path) {
    TestProgram sample;
    sample.ClearTestQuestions();
    sample.TestQuestions(1).set("Which planet is the largest in the solar system?",
                                {"Mercury", "Jupiter", "Saturn", "Neptune"}, "B", "M");
    sample.TestQuestions(2).set("Water boils at 100 degrees Celsius at sea level.",
                                {"True", "False"}, "A", "T");
    sample.TestQuestions(3).set(
        "A prime number has exactly two divisors: one and itself. Two is the only even "
        "prime, and every other prime is odd.\r\nWhich of the numbers below is a prime "
        "number? Choose the one answer that you think is correct.",
        {"21", "27", "29", "33"}, "C", "M");
    sample.TestQuestions(4).set("The Pacific is the smallest ocean.", {"True", "False"}, "B", "T");
    sample.TestQuestions(5).set("How many sides has a hexagon?", {"5", "6", "7", "8"}, "B", "M");
    return bool(WriteTestFile(path, sample, 5));
}

void choose(QRadioButton* option) { option->setChecked(true); }

}  // namespace

void takingShots(const QDir& dir) {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("geography.tst"));
    if (!files.isValid() || !writeSampleTest(path)) return;

    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmStudent* student = forms.loadStudent();
    saveShot(student, dir, QStringLiteral("frmStudent-start"));

    platform.queueFile(path);
    student->mnuOpen->trigger();
    student->Command1->click();
    choose(student->opt2);
    student->cmdNextQuestion->click();  // onto the true/false question 2
    choose(student->opt1);
    saveShot(student, dir, QStringLiteral("frmStudent-true-false"));
    student->cmdNextQuestion->click();  // onto question 3
    choose(student->opt4);
    saveShot(student, dir, QStringLiteral("frmStudent-multiple-choice"));
    student->cmdNextQuestion->click();
    choose(student->opt2);
    student->cmdNextQuestion->click();
    choose(student->opt2);
    student->cmdFinished->click();

    if (frmDisplayGrade* results = forms.results()) {
        saveShot(results, dir, QStringLiteral("frmDisplayGrade"));
    }
    saveShot(student, dir, QStringLiteral("frmStudent-finished"));
}
