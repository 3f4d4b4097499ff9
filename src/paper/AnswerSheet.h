// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QString>

#include "classdata/Roster.h"
#include "model/TestProgram.h"
#include "versions/Versions.h"

// Whether a sheet has a bubble for an option (1..4) of a question as printed:
// A and B on a true/false question; on multiple choice every option with text
// (all four when none has any, so the question can still be answered).
bool sheetOffers(const QuestionRecord& printed, int option);


// The version (an index into the list of versions) that the k-th student of a
// roster gets (k from 0): the versions in turn, so neighbours on the list differ.
inline int versionIndexFor(int student, int versionCount) { return student % versionCount; }

// Answer sheets as a PDF, one page a sheet. With students: one sheet each, the
// name and ID printed and carried in the code, the versions in turn. Without:
// one blank sheet a version, with a line for the name and a grid of bubbles for
// an ID of up to 10 digits. Every sheet has four corner marks, a code with the
// test's fingerprint, the seed, the version and the page, and bubbles A to D
// (A and B for a true/false question, only the filled options of a multiple
// choice) for every question in the version's order. Needs a QGuiApplication for its fonts.
QByteArray answerSheetsPdf(const TestProgram& data, const QList<Version>& versions,
                           const QString& title, const QString& fingerprint,
                           const QList<Student>& students, QPageSize::PageSizeId paper);
