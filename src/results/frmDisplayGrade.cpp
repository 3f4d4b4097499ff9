// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/frmDisplayGrade.h"

#include <QGroupBox>

#include "model/TestProgram.h"
#include "results/PictureBox.h"
#include "results/ResultsText.h"

namespace {

PictureBox* makePictureBox(QWidget* parent, const QString& name, const QString& accessibleName) {
    // The boxes take the window's default font; their frames' bold font is not theirs.
    auto* box = new PictureBox(parent);
    nameControl(box, name, accessibleName);
    return box;
}

}  // namespace

frmDisplayGrade::frmDisplayGrade(const TestProgram& data)
    : FormWindow(QStringLiteral("Results"), 4995, 5985, FormBorder::FixedToolWindow, false),
      data_(data) {
    setObjectName(QStringLiteral("frmDisplayGrade"));
    QWidget* area = client();
    // Each box is a child of the window, created after its frame so it lies in front of it.
    Frame2 = makeFrame(area, QStringLiteral("Frame2"), QStringLiteral("Score"));
    Frame2->setFont(formFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    placeTwips(Frame2, 120, 120, 4695, 2415);
    picScore = makePictureBox(area, QStringLiteral("picScore"), QStringLiteral("Score"));
    placeTwips(picScore, 240, 360, 4455, 2055);
    Frame1 = makeFrame(area, QStringLiteral("Frame1"), QStringLiteral("Answers"));
    Frame1->setFont(formFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    placeTwips(Frame1, 120, 2640, 4695, 3135);
    picAnswers = makePictureBox(area, QStringLiteral("picAnswers"), QStringLiteral("Answers"));
    placeTwips(picAnswers, 240, 2880, 4455, 2775);
}

void frmDisplayGrade::Form_Load() {
    // Modeless and without an owner: the test-taking window stays usable beside it.
    show();

    const TestProgram& data = data_;
    picScore->Cls();
    for (const QString& line : scoreLines(data)) picScore->printLine(line);

    int inRow = 0;
    const qint16 n = data.QuestionTotal;
    for (int j = 1; j <= n; ++j) {
        ++inRow;
        picAnswers->printToNextZone(answerEntry(data, j));
        if (inRow == 4) {
            picAnswers->printBreak();
            inRow = 0;
        }
    }
}
