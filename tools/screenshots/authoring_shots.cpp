// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/Forms.h"
#include "authoring/Form1.h"
#include "authoring/frmInstructor.h"
#include "platform/ScriptedPlatform.h"
#include "shots.h"

namespace {

// Types a question into the template and adds it, as an instructor would.
void compose(frmInstructor* w, const QString& question, const QStringList& options, bool trueFalse,
             QRadioButton* answer) {
    w->cmdClearTemplate->click();
    w->txtQuestTemplate->setPlainText(question);
    (trueFalse ? w->optTrueFalse : w->optMultiple)->click();
    if (!trueFalse) {
        QLineEdit* boxes[] = {w->txtOption1, w->txtOption2, w->txtOption3, w->txtOption4};
        for (int i = 0; i < 4; ++i) boxes[i]->setText(options.value(i));
    }
    answer->click();
    w->cmdAddToTest->click();
}

}  // namespace

void authoringShots(const QDir& dir) {
    QTemporaryDir files;
    if (!files.isValid()) return;

    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmInstructor* w = forms.loadInstructor();
    saveShot(w, dir, QStringLiteral("frmInstructor-empty"));

    // The first question names the test.
    platform.queueFile(files.filePath(QStringLiteral("geography.tst")));
    compose(w, QStringLiteral("Which planet is the largest in the solar system?"),
            {QStringLiteral("Mercury"), QStringLiteral("Jupiter"), QStringLiteral("Saturn"),
             QStringLiteral("Neptune")},
            false, w->opt2Template);
    compose(w, QStringLiteral("Water boils at 100 degrees Celsius at sea level."), {}, true,
            w->opt1template);
    compose(
        w,
        QStringLiteral("Which of these is a prime number?\nChoose the one that has exactly "
                       "two divisors."),
        {QStringLiteral("21"), QStringLiteral("27"), QStringLiteral("29"), QStringLiteral("33")},
        false, w->opt3Template);
    w->lisTestQuests->setCurrentRow(1);
    w->cmdReviewQuestion->click();
    saveShot(w, dir, QStringLiteral("frmInstructor-three-questions"));

    w->brevoxtech->trigger();
    saveShot(forms.about(), dir, QStringLiteral("Form1"));
}
