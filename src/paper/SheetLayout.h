// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where everything stands on an answer sheet, in millimetres from the outer
// corner of the top-left corner mark. The same frame is used on A4 and on US
// Letter, centred on the page, so a sheet reads the same whichever it was
// printed on: once the four corner marks are found, every bubble is at a known
// place.
namespace sheet {

// The frame that the corner marks span: fits A4 (210 wide) and Letter (279.4 high).
constexpr QSizeF kFrame{190.0, 257.0};
constexpr double kMark = 7.0;  // side of a solid square corner mark

// The code (QR) with the test's fingerprint, seed, version and page.
constexpr QRectF kCode{150.0, 1.0, 28.0, 28.0};

// The title and the version, left of the code.
constexpr QRectF kTitle{11.0, 0.0, 134.0, 9.0};
constexpr QRectF kVersion{11.0, 9.0, 134.0, 6.0};
constexpr QRectF kInstructions{11.0, 15.5, 134.0, 12.0};

// The student: a name line, or the roster's name and ID printed.
constexpr double kNameBaseline = 38.0;

// The ID grid of a blank sheet: kIdDigits columns of bubbles 0 to 9.
constexpr int kIdDigits = 10;
constexpr double kIdLeft = 4.0;
constexpr double kIdBoxTop = 47.0;    // boxes to write the digits in
constexpr double kIdFirstRow = 56.0;  // centre of the row of zeros
constexpr double kIdPitch = 5.2;      // between columns and between rows
constexpr double kIdBubble = 4.0;     // diameter

// The answers: 4 columns of 25 questions, numbered down each column.
constexpr int kRows = 25;
constexpr int kColumns = 4;
constexpr double kAnswerTop = 116.0;  // centre of the first row
constexpr double kRowPitch = 5.4;
constexpr double kColumnPitch = 48.0;
constexpr double kFirstBubble = 13.0;  // centre of bubble A from the column's left
constexpr double kBubblePitch = 7.0;
constexpr double kBubble = 4.6;  // diameter

inline QPointF idBubbleCentre(int digitColumn, int digit) {
    return {kIdLeft + kIdPitch / 2 + digitColumn * kIdPitch, kIdFirstRow + digit * kIdPitch};
}

// Question at a printed position (1..100); option 1..4 is A..D.
inline QPointF answerBubbleCentre(int position, int option) {
    const int column = (position - 1) / kRows;
    const int row = (position - 1) % kRows;
    return {column * kColumnPitch + kFirstBubble + (option - 1) * kBubblePitch,
            kAnswerTop + row * kRowPitch};
}

// The ID grid whole, from its boxes to past the row of nines, with 1 mm of
// paper round it.
inline QRectF idGridArea() {
    const double top = kIdBoxTop - 1;
    return {kIdLeft - 1, top, kIdDigits * kIdPitch + 2,
            kIdFirstRow + 9 * kIdPitch + kIdBubble / 2 + 1 - top};
}

inline QRectF circleAround(QPointF centre, double diameter) {
    return {centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter};
}

}  // namespace sheet
