// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "classresults/ClassGrading.h"

// The gradebook as a table: a row a student graded, with the columns of the
// gradebook CSV (student_id, name, version, right, percent, Q1..Qn). It reads
// the graded rows themselves; a wrong answer is framed by X ("XBX"), as the
// results window marks it, and has a background of its own. Graded by the
// teacher's decisions, it has the gradebook's points, points_percent and
// (with a pass mark) passed after percent, and a dropped question's answer in
// brackets, "(B)", as the CSV has them.
class GradebookModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kFirstAnswer = 5;  // student_id, name, version, right, percent

    explicit GradebookModel(QObject* parent = nullptr);

    // The rows of a test of count questions; no rows and no columns for none.
    void setRows(const QList<GradedStudent>& rows, int count,
                 const GradingDecisions* decisions = nullptr);
    void clear() { setRows({}, 0); }

    // The column of question 1: kFirstAnswer, or more with the decisions' columns.
    int firstAnswer() const { return kFirstAnswer + int(extra_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // A cell's text, as the gradebook CSV holds it (without a spreadsheet's guard).
    QString text(int row, int column) const;
    bool isWrong(int row, int column) const;

  private:
    QList<GradedStudent> rows_;
    int count_ = 0;
    QStringList extra_;    // the decisions' columns, after percent
    QList<bool> dropped_;  // per question
};
