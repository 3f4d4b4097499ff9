// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "classdata/Roster.h"
#include "classresults/AnswersFolder.h"
#include "classresults/ClassGrading.h"
#include "classresults/GradingDecisions.h"
#include "classresults/ItemAnalysis.h"
#include "classresults/Reconcile.h"
#include "jobs/Job.h"
#include "model/TestProgram.h"
#include "versions/Versions.h"

class QIODevice;

// Grading a class from its answers CSV: the printed versions put back, the
// teacher's decisions, the roster set against the rows (of a student's sheets
// the chosen one counts, else the first), the gradebook, and on request the
// spreadsheet and the item analysis.
struct GradeClassSettings {
    const TestProgram* test = nullptr;
    int count = 0;
    QString testPath;  // names the versions' title; their seed defaults to its fingerprint

    // The answers: a file, "-" for standard input, a pipe (kept whole in a
    // temporary file first, as the class is read twice), or a folder whose
    // answers files (the shards of a scan) are read as one. Or answers already
    // open, from their current position, that answersPath only names.
    QString answersPath;
    QIODevice* answers = nullptr;
    QString answersName;  // how tsttool's messages name the answers

    // The gradebook's file, written whole; empty: the result keeps its bytes.
    QString gradebookPath;
    // How tsttool's messages name the gradebook; empty: the class library's
    // own errors, as the window shows them.
    QString gradebookName;

    int versions = 0;  // 1..N: a row of another version is left out; 0: any
    bool printedOrder = false;  // answers stand in their version's printed order
    std::optional<quint32> seed;  // the versions' seed; unset: from the test's fingerprint
    // The versions as printed are also wanted for the result sheets.
    bool versionsForSheets = false;

    QString decisionsPath;  // a grading file to read; or:
    const GradingDecisions* decisions = nullptr;
    QString rosterPath;  // a roster to read; or:
    QList<Student> roster;
    QHash<QString, qint64> chosenSheets;  // the teacher's choice of a student's sheets

    QString xlsxPath;       // the gradebook as a spreadsheet too; empty: none
    bool keepRows = false;  // every graded row in the result
    bool analyse = false;   // the item analysis in the result
};

struct GradeClassResult : JobOutcome {
    // Where the job stopped, for a front end that tells it its own way.
    enum Stop { None, Decisions, Roster, Answers, Xlsx, Grading, XlsxSave };
    Stop stop = None;
    QList<Version> versions;  // as printed, when versions and printed order or sheets ask
    GradingDecisions decisions;  // as read from decisionsPath
    QList<Student> roster;       // as read from rosterPath
    ClassReconciliation reconciliation;
    ClassGradingResult grading;  // the figures; its error is the job's
    QList<RowProblem> leftOut;   // rows left out, in the order of the file
    QList<GradedStudent> rows;   // with keepRows
    QByteArray gradebook;        // without a gradebookPath
    ClassAnalysis analysis;      // with analyse, when a row was graded
    bool decisionsRead = false;  // decisions holds the grading file's
    // The folder read as one, when the answers were a folder: it names a line
    // by its own file.
    std::shared_ptr<const AnswersFolder> answersFolder;

    // "NAME:LINE", or "FILE:LINE" of the folder's file that holds the line.
    QString where(const QString& answersName, qint64 line) const {
        return answersFolder ? answersFolder->place(line)
                             : QStringLiteral("%1:%2").arg(answersName).arg(line);
    }
    // A line as the duplicate sheets name it: its number, or its file and line.
    QString lineName(qint64 line) const {
        return answersFolder ? answersFolder->place(line) : QString::number(line);
    }

    // The decisions the class was graded by: read, given, or none.
    const GradingDecisions* decisionsUsed(const GradeClassSettings& settings) const {
        return decisionsRead ? &decisions : settings.decisions;
    }
};

// Grades the class. progress: bytes of the answers read, of how many (0: not
// known); cancelled is asked between the steps.
GradeClassResult runGradeClass(const GradeClassSettings& settings, const JobProgress& progress = {},
                               const JobCancelled& cancelled = {});
