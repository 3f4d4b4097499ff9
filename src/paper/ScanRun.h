// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>
#include <functional>
#include <optional>

#include "classdata/AnswersCsv.h"
#include "classdata/Roster.h"
#include "model/TestProgram.h"
#include "paper/Scanner.h"
#include "versions/Versions.h"

class ReviewPdf;

// A question the reader left undecided, with what a person needs to decide it.
struct UndecidedQuestion {
    int position = 0;     // as printed on the sheet, 1..count
    int record = 0;       // the test's own number of the question printed there
    QList<int> offered;   // the options (1..4) that the sheet has a bubble for
    // The question's row cut from the straightened sheet (kReviewScale px/mm)
    // with a margin of the paper around it (questionViewRect), and where the
    // row itself lies in that picture: what is outside it is the rows around.
    QImage row;
    QRect rowArea;
};

// The straightened sheet is kept for the review at this many pixels a
// millimetre, grey: 380 x 514 pixels, about 200 kB a sheet.
constexpr double kSheetThumbScale = 2.0;

// A graded sheet with undecided questions or an undecided student ID, kept
// for a person to review.
struct SheetToReview {
    qsizetype row = 0;  // its row in ScanSummary::rows
    ScanPage page;
    QString pageName;   // "scan.pdf: page 3", the file as it was given
    QString studentId;  // as written in the row: '*' when undecided
    // Why the ID was left undecided ("the student ID cannot be decided"), empty
    // when it was read; then the ID grid cut from the straightened sheet
    // (kReviewScale px/mm), with the digits as bubbled.
    QString idProblem;
    QImage idGrid;
    QString name;     // the roster's name, empty on a blank sheet
    Version version;  // the form it was printed in, to map decisions back
    QString printed;  // as read, in printed order ('*' where undecided)
    // What made the sheet hard to read ("the page is not flat"), empty for a
    // plain page: said once with the sheet, so the teacher knows why more of
    // it is flagged.
    QString condition;
    QList<UndecidedQuestion> questions;
    QImage sheet;  // the whole straightened sheet, 8-bit grey, kSheetThumbScale px/mm
};

// Scanning a pile of pages: every sheet read into a row of the answers CSV, and
// every page that could not be graded, every sheet with undecided questions,
// reported by file and page.
struct ScanSummary {
    QList<AnswerRow> rows;  // one a graded sheet, in the order of the pages
    QStringList notGraded;  // "FILE: page N: why", a page left out
    // "FILE: page N: student ID: questions 3, 9 undecided", or for a sheet
    // whose ID was written as '*': "FILE: page N: the student ID cannot be
    // decided, written as *" (and "; questions 3, 9 undecided").
    QStringList toReview;
    int pages = 0;  // pages read or tried; not the inputs that gave none
    QList<SheetToReview> review;  // only with ScanOptions::keepReview
    bool cancelled = false;       // stopped by ScanOptions::cancelled: rows are partial
    // The seed the versions of the sheets read were made from (their codes
    // carry it), to number a student's result as the student's paper was.
    std::optional<quint32> seed;
};

struct ScanOptions {
    int dpi = 200;  // for PDFs
    // Told after each page: pages done, pages in all.
    std::function<void(int, int)> progress;
    // Asked before each page and between the steps of reading one; true stops
    // the scan there, the page partway read left out.
    std::function<bool()> cancelled;
    // The time a page may take to be read, in milliseconds; a page that takes
    // longer (one printed over with code-like patterns) is given up and named.
    qint64 pageBudgetMs = 60'000;
    // Every sheet found, graded or not, goes into the review when one is given.
    ReviewPdf* review = nullptr;
    // Keep each graded sheet with undecided questions or ID in ScanSummary::review.
    bool keepReview = false;
    // The class: an ID bubbled on a blank sheet that is not one of theirs is
    // undecided. Empty: any ID read is taken.
    QList<Student> roster;
};

// Reads the pages. A page of another test, a page without a sheet, a second
// sheet of a student already read, a page that took longer than its budget and
// an input that gave no page are left out and reported; a page with two sheets
// on it is named. A sheet whose student ID cannot be decided (a doubtful
// bubble, none filled in, not on the roster) is kept, its ID written as '*',
// and reported for review: its answers are never lost, and never put under a
// student by a guess.
ScanSummary scanPages(const TestProgram& data, int count, const QString& fingerprint,
                      const QList<ScanPage>& pages, const ScanOptions& options);

// The same, the way tsttool calls it.
ScanSummary scanPages(const TestProgram& data, int count, const QString& fingerprint,
                      const QList<ScanPage>& pages, int dpi,
                      const std::function<void(int, int)>& progress = {},
                      ReviewPdf* review = nullptr);

// "scan.pdf: page 3" or "photo.jpg".
QString pageName(const ScanPage& page);

// The row of the question printed at a position (1..100), from the left of its
// number to past bubble D, one row pitch high, in pixels of a sheet straightened
// at scale pixels a millimetre.
QRect questionRowRect(int position, double scale = kReviewScale);

// The question's row with some paper around it, inside the sheet: enough that
// no bubble's ring touches the edge, and part of the rows above and below.
QRect questionViewRect(int position, double scale = kReviewScale);
// The ID grid of a blank sheet, its boxes and bubbles, in pixels of a sheet
// straightened at scale pixels a millimetre.
QRect idGridRect(double scale = kReviewScale);

// A reviewed sheet's answers in the test's own order: the answers as read,
// with decisions[i] (a printed letter A-D, '-' for blank, '*' to leave it)
// put in for questions[i]. Missing decisions leave their questions undecided.
QString reviewedAnswers(const SheetToReview& sheet, const QList<QChar>& decisions);
