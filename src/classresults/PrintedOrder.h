// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "classresults/ClassGrading.h"
#include "versions/Versions.h"

// Makes options take each row's answers as typed in the printed order of its
// version, one of versions (matched by number; 0 is the test's own order), and
// put them back into the test's own order before grading. A row of another
// version is left out.
void gradeInPrintedOrder(ClassGradingOptions& options, const QList<Version>& versions);
