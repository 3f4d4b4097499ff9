// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

#include "classresults/ClassGrading.h"
#include "files/Files.h"

// The gradebook as a spreadsheet (.xlsx) that a school's systems read: the
// columns of the gradebook CSV, the version, the number right, the percent and
// the points as numbers, the rest as text (a name beginning with "=" stays
// text: a cell of text is never a formula). Rows are added as grading makes
// them and written as they come, so memory stays the same for any class.
class GradebookXlsx {
  public:
    // A workbook for a test of count questions; decisions as grading had them.
    GradebookXlsx(int count, const GradingDecisions* decisions);
    ~GradebookXlsx();
    GradebookXlsx(const GradebookXlsx&) = delete;
    GradebookXlsx& operator=(const GradebookXlsx&) = delete;

    // The workbook could be started; error says why not otherwise.
    bool ok() const;
    QString error() const;

    void add(const GradedStudent& student);
    // A student of the roster without a sheet: the ID, the name, mark ("absent")
    // in the right column, no score.
    void addAbsent(const QString& id, const QString& name, const QString& mark);

    // Finishes the workbook and saves it at path, whole or not at all.
    FileResult save(const QString& path);

  private:
    struct State;
    std::unique_ptr<State> state_;
};
