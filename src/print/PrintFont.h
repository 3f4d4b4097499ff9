// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>

// The fonts of what this program prints: hand-outs, keys, answer sheets, the
// review of a scan and the class report. A PDF embeds the first family of the
// list that is installed, so each names the free fonts Debian ships, then the
// generic family. Qt takes a character that the first family lacks from the
// next one that has it: DejaVu gives Arabic and Hebrew, Noto Sans and Serif
// Thai the Thai script (fonts-dejavu-core, fonts-noto-core), so a test in any
// of its code pages prints in its own script. (Thai fonts that reach shifted
// tone marks through private-use characters would make them unreadable to a
// PDF's text tools.) Header only: the paper and class-results libraries both use
// it, and both link Qt Gui already.
namespace printfont {

inline QFont font(const QStringList& families, qreal points, bool bold = false) {
    QFont f;
    f.setFamilies(families);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

inline QFont sans(qreal points, bool bold = false) {
    return font({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                 QStringLiteral("Noto Sans Thai"), QStringLiteral("sans-serif")},
                points, bold);
}

inline QFont serif(qreal points, bool bold = false) {
    return font({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"),
                 QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Serif Thai"), QStringLiteral("serif")},
                points, bold);
}

}  // namespace printfont
