// SPDX-License-Identifier: GPL-3.0-or-later
// The child that tst_big_files measures: a fresh program on the offscreen
// platform opens one file through a window's File/Open, then reports what the
// window holds and its own peak memory.
//
//   robust_open student|instructor PATH
//
// Prints key=value lines, peak-kib last.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <cstring>

#include "ChildRun.h"
#include "app/Forms.h"
#include "authoring/frmInstructor.h"
#include "platform/ScriptedPlatform.h"
#include "taking/frmStudent.h"

int main(int argc, char* argv[]) {
    const bool student = argc == 3 && std::strcmp(argv[1], "student") == 0;
    const bool instructor = argc == 3 && std::strcmp(argv[1], "instructor") == 0;
    if (!student && !instructor) {
        std::fprintf(stderr, "usage: %s student|instructor PATH\n", argv[0]);
        return 2;
    }
    // Measured alike wherever it runs: no window system, no desktop theme.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);

    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    platform.queueFile(path);
    if (student) {
        frmStudent* w = forms.loadStudent();
        w->mnuOpen->trigger();
        std::printf("count=%d\nlabel=%s\nbegin=%d\n", forms.taking().QuestionCount,
                    qPrintable(w->lblTestName->text()), int(w->Command1->isEnabled()));
    } else {
        frmInstructor* w = forms.loadInstructor();
        w->mnuOpen->trigger();
        std::printf("entries=%d\nchanged=%d\nlabel=%s\n", w->lisTestQuests->count(),
                    int(w->authoring().TestChanged), qPrintable(w->lblCurTest->text()));
    }
    std::printf("dialogs=%d\nmessages=%d\n", int(platform.dialogs.size()),
                int(platform.messages.size()));
    QCoreApplication::processEvents();
    reportPeakMemory();
    return 0;
}
