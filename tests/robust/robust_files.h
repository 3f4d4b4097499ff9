// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test files built from the format's own rules (not by the program's writer), and
// the few file steps the robustness tests share.

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>

#include "support/FileBytes.h"

// Field widths and item order of one group, as they stand in the file.
struct ItemLayout {
    const char* field;
    int width;
};
constexpr ItemLayout kItems[7] = {{"question", 250}, {"opt1", 50},  {"opt2", 50}, {"opt3", 50},
                                  {"opt4", 50},      {"answer", 1}, {"type", 1}};
constexpr int kGroupBytes = 480;

// The seven texts of one question, in file order.
using GroupTexts = QByteArrayList;

inline QByteArray quotedItem(const QByteArray& text, int width) {
    return '"' + text.leftJustified(width, ' ', true) + "\"\r\n";
}

inline QByteArray groupBytes(const GroupTexts& texts) {
    QByteArray out;
    for (int i = 0; i < 7; ++i) out += quotedItem(texts.value(i), kItems[i].width);
    return out;
}

// Byte offset of item i (0..6) within its group: a quote, the text, a quote, CR LF.
inline int itemOffset(int i) {
    int offset = 0;
    for (int k = 0; k < i; ++k) offset += kItems[k].width + 4;
    return offset;
}

inline const QByteArray kCompanionBytes("\"F\"\r\n0\r\n\"F\"\r\n\"G\"\r\n");
