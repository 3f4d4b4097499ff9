// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QString>

#include "model/TestProgram.h"
#include "versions/Versions.h"

// The printed test that students take away and the teacher's keys, as PDFs.
// Both need a QGuiApplication for their fonts, never a screen.

// The hand-out: each version starts on a new page and numbers its own pages.
// Its first page has the title (with "Version N" beside it for a scrambled
// version) and a line for the name and the date; every later page repeats the
// title and version in a small head; every page ends with "Page N of M". The
// questions are numbered in printed order, their options lettered A to D (A and
// B on true/false), a blank option left off. No answer is printed.
QByteArray handOutPdf(const TestProgram& data, const QList<Version>& versions, const QString& title,
                      QPageSize::PageSizeId paper);

// The keys, one version after the other, each from a new page: the right letter
// of every printed question, and for a scrambled version the question's number
// in the test file and the seed that makes the version again.
QByteArray keyPdf(const TestProgram& data, const QList<Version>& versions, const QString& title,
                  QPageSize::PageSizeId paper);
