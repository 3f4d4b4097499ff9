// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "model/TestProgram.h"
#include "paper/PageSource.h"
#include "paper/SheetCode.h"
#include "versions/Versions.h"

namespace cv {
class Mat;
}
namespace scan {
struct Code;
struct Frame;
}  // namespace scan

// Reads marked answer sheets made by answerSheetsPdf from scanned or
// photographed pages. Each bubble is judged against the sheet's own empty and
// filled bubbles: one bubble clearly marked (filled, ticked, crossed, or
// filled evenly in light pencil) with every other bubble of its question
// clearly empty is read. It never guesses: two marks, or a mark a careful
// reader would question (a half fill, an erasure's shadow beside a mark), make
// the question undecided ('*') and flagged for review; the ID's grid is read
// by the same rule, and an ID with a doubtful digit is undecided.
struct ReadSheet {
    enum Status {
        Read,       // the sheet was found and read
        NoCode,     // no sheet code on the page: not one of our sheets, or unreadable
        OtherTest,  // the code names another test, or a version this test cannot have
        NoFrame,    // the code was read, but the corner marks were not found
        Stopped,    // given up when asked to stop, partway through the page
    };
    Status status = NoCode;
    QString problem;  // why, when not Read
    SheetCode code;
    Version version;    // the form the code names, when Read
    QString studentId;  // from the code on a roster's sheet, else the bubbled digits
    bool idUndecided = false;
    int sheets = 0;   // sheets seen on the page: more than 1 when several lie on it
    // What made the sheet hard to read, for the review ("the page is not flat,
    // a black-and-white copy"), empty for a plain page.
    QString condition;
    QString printed;  // one character a printed question: A-D, '-' blank, '*' undecided
    QString answers;  // the same in the test's own order
    // For the review: the darkness (0 white to 1 black) of options 1..4 of each
    // printed question, -1 where the sheet has no bubble; and the sheet
    // straightened to its frame at kReviewScale pixels a millimetre.
    QList<std::array<double, 4>> darkness;
    QImage straightened;

    // The test's own numbers of the undecided questions, "3", "9", in order.
    QStringList undecidedNumbers() const;
};

// A bubble's darkness against the paper around it: 0 white, 1 black. The
// review circles bubbles from kAnyMark on (the grey letter alone gives about
// 0.1); a fill is at least kFilledMark, solid, and near the sheet's own fills.
constexpr double kAnyMark = 0.22;
constexpr double kFilledMark = 0.55;
constexpr double kReviewScale = 4.0;

class SheetReader {
  public:
    // Reads sheets of records 1..count of a test with this fingerprint.
    SheetReader(const TestProgram& data, int count, const QString& fingerprint);

    // stop, when given, is asked between the steps of reading the page (and
    // between the searches for its code): true gives the page up as Stopped.
    // The first sheet of the page (readAll's first).
    ReadSheet read(const QImage& page, const std::function<bool()>& stop = {}) const;
    // Every sheet on the page, left to right: one entry for a page of one
    // sheet (or of none, with why); where sheets lie side by side, one entry
    // each, read or with why not, and one more for a sheet whose corner marks
    // show but whose code cannot be read, so that no sheet is passed over.
    QList<ReadSheet> readAll(const QImage& page, const std::function<bool()>& stop = {}) const;

  private:
    QString otherSheet(const SheetCode& code) const;
    ReadSheet readSheet(const cv::Mat& gray, const scan::Code& found,
                        const std::function<bool()>& stop,
                        std::optional<scan::Frame>* placed) const;

    const TestProgram& data_;
    int count_;
    QString fingerprint_;
};
