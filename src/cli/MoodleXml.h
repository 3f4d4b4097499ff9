#pragma once

#include <QByteArray>
#include <QList>

#include "cli/PortableQuestion.h"

// The questions as a Moodle XML quiz in UTF-8: plain-text questions and
// answers, options kept in their order and lettered A, B, C, D. A blank option
// is left out unless it is the right one.
QByteArray moodleXmlExport(const QList<PortableQuestion>& questions);
