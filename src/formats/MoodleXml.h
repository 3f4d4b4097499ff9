// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include "formats/PortableQuestion.h"

// Why a question cannot travel through Moodle XML with the texts and the grade it
// has in the test, or the empty text: a blank option (see blankOptionObstacle),
// or a control character other than tab and line break, which XML 1.0 forbids.
QString moodleXmlObstacle(const PortableQuestion& q);

// The questions as a Moodle XML quiz in UTF-8: plain-text questions and
// answers, every option kept in its place, numbered A, B, C, D and never
// shuffled. Leave out first what moodleXmlObstacle names.
QByteArray moodleXmlExport(const QList<PortableQuestion>& questions);
