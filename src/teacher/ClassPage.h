// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

#include "teacher/TeacherSession.h"

class ChartView;
class GradebookModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableView;

// The teacher's window's page of the graded class: a line of its figures, the
// grading options, the gradebook, the rows left out, and the report's charts.
class ClassPage : public QWidget {
    Q_OBJECT
  public:
    explicit ClassPage(QWidget* parent = nullptr);

    // The grading options as set on the page.
    GradingChoice choice() const;
    // Shows that a class was graded in the test's own order (a scan's answers).
    void showTestOrder();

    // Shows a class as graded; an empty one clears the page but for the rows
    // left out. The class must outlive its showing.
    void showClass(const GradedClass& graded, int questions);
    // The questions' texts, the first for question 1, for the options chart.
    void setQuestionTexts(const QStringList& texts);

  signals:
    // A grading option changed: the versions, the printed order, or the seed
    // once typed.
    void choiceChanged();

  private:
    QWidget* buildGradingOptions();

    QLabel* summary_ = nullptr;
    QSpinBox* versions_ = nullptr;
    QCheckBox* printedOrder_ = nullptr;
    QLineEdit* seed_ = nullptr;
    GradebookModel* gradebook_ = nullptr;
    QTableView* gradebookView_ = nullptr;
    QListWidget* leftOut_ = nullptr;
    QLabel* leftOutLabel_ = nullptr;
    ChartView* scoresChart_ = nullptr;
    ChartView* questionsChart_ = nullptr;
    ChartView* optionsChart_ = nullptr;
};
