// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>
#include <QStringList>

#include "model/TestProgram.h"
#include "support/FileBytes.h"

// Small test files built byte by byte, as the program writes them.
namespace fixture {

using ::group;
using ::item;
using ::readAll;
using ::writeBytes;

inline QByteArray multipleChoice(const QByteArray& question, const QByteArray& answer = "A") {
    return group(question, {"one", "two", "three", "four"}, answer, "M");
}

// Byte offset of item 1..7 of group g (1-based) in a file of whole groups.
inline qint64 itemOffset(int g, int item) {
    static const int inGroup[] = {0, 0, 254, 308, 362, 416, 470, 475};
    return 480LL * (g - 1) + inGroup[item];
}

}  // namespace fixture
