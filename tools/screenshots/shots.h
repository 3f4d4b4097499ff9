// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

// Saves a picture of a window, as drawn, to dir/name.png. Returns the path.
QString saveShot(QWidget* window, const QDir& dir, const QString& name);

// Each writes the pictures of its windows into dir.
void takingShots(const QDir& dir);
void authoringShots(const QDir& dir);
