// SPDX-License-Identifier: GPL-3.0-or-later
// The code page of test files in the teacher's window: Options > Code Page of
// Tests, remembered between runs, and the offer to read a test from another
// system in its own page.
#include <QAction>
#include <QFileInfo>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>

#include "formats/CodePageDetection.h"
#include "model/CodePage.h"
#include "teacher/Named.h"
#include "teacher/TeacherWindow.h"

namespace {

// Keeps three things in step: the choice held by the window, the code page in force for the whole
// process, and the tick in the Options menu. A choice is a page number, or 0 for the locale's,
// which pageOf turns into a real page before it is set. The page must be set before a test is
// opened, because the text is read in it; so a new choice, from the menu or from an accepted
// offer, opens the current test again.
const char* const kCodePageKey = "codePage";

// Set while a test is opened again in the page offered: no offer within an offer.
bool gOffering = false;

// The page a choice stands for: 0 is the locale's.
int pageOf(int choice) { return choice == 0 ? codepage::fromEnvironment() : choice; }

}  // namespace

void TeacherWindow::addCodePageMenu() {
    QMenu* options = menuBar()->addMenu(tr("&Options"));
    options->setObjectName(QStringLiteral("optionsMenu"));
    codePageMenu_ = options->addMenu(tr("&Code Page of Tests"));
    codePageMenu_->setObjectName(QStringLiteral("codePageMenu"));
    // A QActionGroup is exclusive unless told otherwise, so ticking one page unticks the one
    // before.
    auto* group = new QActionGroup(codePageMenu_);
    QAction* locale = codePageMenu_->addAction(
        tr("The Locale's (%1)").arg(codepage::name(codepage::fromEnvironment())));
    locale->setObjectName(QStringLiteral("codePageLocale"));
    locale->setData(0);
    codePageMenu_->addSeparator();
    const QList<std::pair<int, QString>> pages = {
        {874, tr("Thai")},          {1250, tr("Central European")}, {1251, tr("Cyrillic")},
        {1252, tr("Western")},      {1253, tr("Greek")},            {1254, tr("Turkish")},
        {1255, tr("Hebrew")},       {1256, tr("Arabic")},           {1257, tr("Baltic")},
        {1258, tr("Vietnamese")}};
    QList<QAction*> actions{locale};
    for (const auto& [page, script] : pages) {
        QAction* action = codePageMenu_->addAction(
            tr("%1 (%2)").arg(script, codepage::name(page)));
        action->setObjectName(QStringLiteral("codePage%1").arg(page));
        action->setData(page);
        actions << action;
    }
    for (QAction* action : actions) {
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, action] { chooseCodePage(action->data().toInt()); });
    }
    tickCodePage();
}

// Ticks the action whose number equals the choice: 1251 ticks Cyrillic, 0 the locale's. The
// separator is passed over because it is not checkable; its empty data would also read as 0. Does
// nothing before the menu exists, and addCodePageMenu calls it once the menu is built.
void TeacherWindow::tickCodePage() {
    if (!codePageMenu_) return;
    for (QAction* action : codePageMenu_->actions()) {
        if (action->isCheckable()) action->setChecked(action->data().toInt() == codePageChoice_);
    }
}

// With 0 on the command line and 1251 remembered, the choice is 1251; a remembered number that is
// not a known page falls back to 0. A page from the command line is not stored, so it holds for
// this run.
void TeacherWindow::startCodePage(int commandLinePage) {
    const int remembered = QSettings().value(QLatin1String(kCodePageKey), 0).toInt();
    codePageChoice_ = commandLinePage ? commandLinePage
                      : codepage::isKnown(remembered) ? remembered
                                                      : 0;
    codepage::setCurrent(pageOf(codePageChoice_));
    tickCodePage();
}

void TeacherWindow::chooseCodePage(int page) {
    codePageChoice_ = codepage::isKnown(page) ? page : 0;
    // Stores 0 and not the page it stands for, so that a later start follows the locale of that
    // time.
    QSettings().setValue(QLatin1String(kCodePageKey), codePageChoice_);
    codepage::setCurrent(pageOf(codePageChoice_));
    tickCodePage();
    const QString path = session_.testPath();
    if (session_.hasTest() && !path.isEmpty()) {
        openTest(path);
    } else {
        statusBar()->showMessage(
            tr("Tests are read and written in %1.").arg(codepage::name(codepage::current())));
    }
}

bool TeacherWindow::offerOtherCodePage(const QString& path) {
    if (gOffering) return false;
    const int inForce = codepage::current();
    const auto better = betterCodePageOfFile(path, inForce);
    if (!better) return false;
    // Put in the status bar before the question, so the finding has been shown there even if the
    // answer is No.
    statusBar()->showMessage(otherCodePageNote(*better, inForce));
    if (!askYes(tr("The text of %1 reads as %2, not as %3: the test was probably made on "
                   "a system with that code page.\n\nOpen it in %2?")
                    .arg(QFileInfo(path).fileName(), codepage::name(*better),
                         codepage::name(inForce)))) {
        return false;
    }
    // For this test and those after it, until another page is chosen.
    codePageChoice_ = *better;
    // Not written to QSettings: the next start goes back to the page chosen in the menu.
    codepage::setCurrent(*better);
    tickCodePage();
    // While this is set, a call back into this method from openTest returns false at once, so two
    // pages cannot be offered in turn without end.
    gOffering = true;
    openTest(path);
    gOffering = false;
    return true;
}
