// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <functional>

#include "model/TestProgram.h"
#include "paper/AnswersCsv.h"
#include "paper/Scanner.h"

class ReviewPdf;

// Scanning a pile of pages: every sheet read into a row of the answers CSV, and
// every page that could not be graded, every sheet with undecided questions,
// reported by file and page.
struct ScanSummary {
    QList<AnswerRow> rows;  // one a graded sheet, in the order of the pages
    QStringList notGraded;  // "FILE: page N: why", a page left out
    QStringList toReview;   // "FILE: page N: student ID: questions 3, 9 undecided"
    int pages = 0;
};

// Reads the pages at dpi (for PDFs). A page of another test, a page without a
// sheet, a sheet whose student ID cannot be read, and a second sheet of a
// student already read are left out and reported. progress is told after each
// page (pages done, pages in all). Every sheet found, graded or not, goes into
// the review when one is given.
ScanSummary scanPages(const TestProgram& data, int count, const QString& fingerprint,
                      const QList<ScanPage>& pages, int dpi,
                      const std::function<void(int, int)>& progress = {},
                      ReviewPdf* review = nullptr);

// "scan.pdf: page 3" or "photo.jpg".
QString pageName(const ScanPage& page);
