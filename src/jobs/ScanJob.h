// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "classdata/Roster.h"
#include "jobs/Job.h"
#include "model/TestProgram.h"
#include "paper/ScanRun.h"

class QSaveFile;

// Reading marked answer sheets into the answers CSV.
struct ScanSettings {
    const TestProgram* test = nullptr;  // copied when prepared: the scan reads its own
    int count = 0;
    QString testPath;
    QStringList inputs;  // PDFs, images, folders of them
    // The answers CSV: kept out of the pages listed; "-" standard output, whose
    // bytes the result keeps.
    QString answersPath;
    QString reviewPath;  // the review PDF, written as the scan goes; empty: none
    QString rosterPath;  // an ID bubbled that is not on it is undecided; empty: none
    int dpi = 200;       // for PDFs
    // Keep each sheet with an undecided question or ID, for a person to decide.
    bool keepReview = false;
    // Write the answers once the pages are read (tsttool). The window saves them
    // after its review instead.
    bool writeAnswers = true;
    // Refuse, before a page is read, inputs that give no page at all, and
    // outputs over the test or a page (the window; tsttool refuses every output
    // over an input before its command runs).
    bool checkPages = false;
    bool nativeSeparators = false;  // paths in messages as the desktop writes them
    // With shards > 0: only the shard-th (from 1) of shards even shares of the
    // pages listed, for scans run side by side.
    int shard = 0;
    int shards = 0;
};

struct ScanResult : JobOutcome {
    // Where the scan stopped, for a front end that words it its own way.
    enum Stop { None, Roster, Pages, NoPage, OverInput, SameFile, Review, NoSheet, Answers };
    Stop stop = None;
    QList<ScanPage> pages;  // as listed
    QList<Student> roster;
    QString fingerprint;    // of the test scanned, as its sheets carry it
    ScanSummary summary;    // the rows, and what was not graded or is to review
    int reviewPages = 0;    // pages of the review PDF; none written when 0
    QByteArray answers;     // the answers CSV, for "-" (or when not written)
};

// A scan in two steps: prepare() does what can fail before a page is read (the
// roster, the pages, the outputs, the review's file), so that a window can
// still ask its questions; run() reads the pages (on any thread), ends the
// review and writes the answers.
class ScanJob {
  public:
    explicit ScanJob(const ScanSettings& settings);
    ~ScanJob();
    ScanJob(const ScanJob&) = delete;
    ScanJob& operator=(const ScanJob&) = delete;

    const ScanSettings& settings() const { return settings_; }
    // What prepare() found; its error stops run().
    const ScanResult& prepare();
    // Opens the review's file (done by run() when not yet done), for a front
    // end that wants its failure before the pages are read.
    const ScanResult& openReview();
    // Needs a QGuiApplication for the review's PDF. progress: pages read, pages
    // in all; cancelled is asked before each page and between the steps of one.
    ScanResult run(const JobProgress& progress = {}, const JobCancelled& cancelled = {});

  private:
    void listPages();
    void writeAnswers();

    ScanSettings settings_;
    ScanResult result_;
    bool prepared_ = false;
    std::unique_ptr<TestProgram> test_;
    std::unique_ptr<QSaveFile> reviewFile_;
};
