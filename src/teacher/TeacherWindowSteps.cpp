// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's window's steps after a test, gathered where they show at every
// size: the "After the Test" menu and its tool bar; and the teacher's guide.
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "teacher/ClassPage.h"
#include "teacher/GuideWindow.h"
#include "teacher/Named.h"
#include "teacher/TeacherWindow.h"

// Builds the menu and tool bar for the work after a test, and opens the guide window. The menu
// entries are made first and kept in members, then the tool bar takes the same QAction objects, so
// a change to one, such as disabling it, shows in both places. The guide stands apart: its help
// entry leads to showGuide, which reuses the window while it is open.
void TeacherWindow::buildStepsMenu() {
    QMenu* steps = menuBar()->addMenu(tr("&After the Test"));
    steps->setObjectName(QStringLiteral("afterTestMenu"));
    gradeAction_ = namedAction(
        steps->addAction(tr("&Grade a Class..."), this, &TeacherWindow::chooseAnswers),
        QStringLiteral("gradeAction"));
    // The key text goes through tr, so a translation can choose other keys.
    gradeAction_->setShortcut(QKeySequence(tr("Ctrl+G")));
    gradeAction_->setStatusTip(tr("Grade the answers CSV of a class against the open test"));
    steps->addSeparator();
    // The question the Class page has selected, else its first (the page
    // selects the first one flagged when it shows a class).
    fixKeyAction_ = namedAction(steps->addAction(tr("Fi&x the Key..."), this,
                                                 [this] {
                                                     // Read when the action fires, not when the menu is
                                                     // built. Questions count from 1, so zero or less
                                                     // means no selection: 0 opens question 1, 7 opens
                                                     // question 7.
                                                     const int q = classPage_->selectedQuestion();
                                                     fixKey(q > 0 ? q : 1);
                                                 }),
                                QStringLiteral("fixKeyAction"));
    fixKeyAction_->setShortcut(QKeySequence(tr("Ctrl+K")));
    fixKeyAction_->setStatusTip(
        tr("Change the key, drop a question, give credit, set points, a penalty and the pass mark"));
    rosterAction_ = namedAction(
        steps->addAction(tr("R&oster..."), this, &TeacherWindow::chooseRoster),
        QStringLiteral("rosterAction"));
    rosterAction_->setStatusTip(tr("Set the class against a roster: absent students, unknown IDs"));
    typeRowAction_ =
        namedAction(steps->addAction(tr("T&ype a Row..."), this, [this] { typeRow(); }),
                    QStringLiteral("typeRowAction"));
    typeRowAction_->setStatusTip(tr("Type the answers of a sheet that could not be scanned"));
    steps->addSeparator();
    saveGradebookAction_ = namedAction(
        steps->addAction(tr("&Save Gradebook..."), this, &TeacherWindow::chooseGradebookFile),
        QStringLiteral("saveGradebookAction"));
    saveGradebookAction_->setShortcut(QKeySequence::Save);
    saveReportAction_ = namedAction(
        steps->addAction(tr("Save &Report (PDF)..."), this, &TeacherWindow::chooseReportFile),
        QStringLiteral("saveReportAction"));
    // Must come before the tool bar loop, which reads studentSheetsAction_ and xlsxAction_;
    // nothing above sets them.
    buildResultActions(steps);

    // The same steps in a tool bar: seen without opening a menu or scrolling.
    QToolBar* bar = addToolBar(tr("After the test"));
    named(bar, QStringLiteral("stepsToolBar"), tr("After the test"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The order here is the order of the buttons. The bar only refers to the actions and does not
    // own them.
    for (QAction* action : {gradeAction_, fixKeyAction_, rosterAction_, typeRowAction_,
                            saveGradebookAction_, saveReportAction_, studentSheetsAction_,
                            xlsxAction_})
        bar->addAction(action);
}

void TeacherWindow::addGuideAction(QMenu* help) {
    QAction* guide = namedAction(help->addAction(tr("Teacher's &Guide"), this,
                                                 [this] { showGuide(); }),
                                 QStringLiteral("guideAction"));
    guide->setShortcut(QKeySequence::HelpContents);
    guide->setStatusTip(tr("The steps of a test, from the question bank to the gradebook"));
    // Added after the guide, so whatever the caller appends to the menu next stands below the
    // line.
    help->addSeparator();
}

QWidget* TeacherWindow::showGuide() {
    if (!guide_) {
        guide_ = new GuideWindow(this);
        // Closing the guide deletes it, so guide_ has to read as null afterwards for the test
        // above to make a new one.
        guide_->setAttribute(Qt::WA_DeleteOnClose);
    }
    guide_->show();
    // For a guide already open, show changes nothing; these two calls bring it to the front.
    guide_->raise();
    guide_->activateWindow();
    return guide_;
}
