// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPageSize>
#include <QString>

#include "jobs/Job.h"
#include "paper/PaperRequest.h"

// A path as the desktop writes it, in every message and field.
inline QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The name offered for a file made from path: in its folder, its name with ending.
inline QString besideFile(const QString& path, const QString& ending) {
    const QFileInfo file(path);
    return file.absoluteDir().filePath(file.completeBaseName() + ending);
}

// The paper of the desktop's locale, as tsttool takes it.
inline QPageSize::PageSizeId localPaper() { return localPaperSize(); }
