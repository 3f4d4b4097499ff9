// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/GuideWindow.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "teacher/Named.h"

namespace {

// Finds the teacher's guide on disk and shows it in a top-level window with a text browser and a
// Close button. The constructor asks guidePath() once, and the answer decides both what the
// browser shows and what hasGuide() reports. With no page the window still opens, with a plain
// message in place of the guide.
const char* const kGuideFile = "brevoxteacher/guide/index.html";

}  // namespace

QString GuideWindow::guidePath() {
    QStringList candidates;
    // Installed: <prefix>/bin/brevoxteacher beside <prefix>/share/brevoxteacher.
    candidates << QDir(QCoreApplication::applicationDirPath())
                      .absoluteFilePath(QStringLiteral("../share/") + QLatin1String(kGuideFile));
    const QString shared =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QLatin1String(kGuideFile));
    if (!shared.isEmpty()) candidates << shared;
#ifdef BREVOX_GUIDE_SOURCE
    // Run from the build folder: the page in the source tree.
    candidates << QStringLiteral(BREVOX_GUIDE_SOURCE "/index.html");
#endif
    // The first regular file wins, so a page installed beside the program goes before the shared
    // data folders, and those before the source tree. canonicalFilePath() takes out the ".." and
    // any symbolic links.
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
    }
    return QString();
}

GuideWindow::GuideWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("guideWindow"));
    setWindowTitle(tr("Teacher's Guide - Brevox Teacher"));
    text_ = named(new QTextBrowser, QStringLiteral("guideText"), tr("Teacher's guide"));
    // Links out of the guide go to the desktop's browser, where there is one.
    text_->setOpenExternalLinks(true);
    const QString path = guidePath();
    found_ = !path.isEmpty();
    if (found_) {
        // Lets relative names inside the page be looked up in the guide's own folder, not in the
        // folder the program started in.
        text_->setSearchPaths({QFileInfo(path).absolutePath()});
        text_->setSource(QUrl::fromLocalFile(path));
    } else {
        text_->setPlainText(
            tr("The teacher's guide is not installed with this copy of the program.\n"
               "The README and the manual page (man brevoxteacher) describe the same steps."));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    named(buttons->button(QDialogButtonBox::Close), QStringLiteral("guideCloseButton"),
          tr("Close the guide"));
    // Close has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(buttons);
    resize(760, 700);
}
