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
class QListWidgetItem;
class QPushButton;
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
    // Sets the grading options as given, without asking to grade again: a
    // refused choice puts back the one in force, a scan the versions its
    // sheets carried.
    void setChoice(const GradingChoice& choice);

    // Shows a class as graded; an empty one clears the page but for the rows
    // left out. The class must outlive its showing.
    // With decisions, the gradebook has their columns and the question list
    // says what was decided.
    void showClass(const GradedClass& graded, int questions,
                   const GradingDecisions* decisions = nullptr);
    // The roster the class is set against (its file), or none.
    void showRoster(const QString& rosterPath);
    // The question whose key the question list has selected, 0 for none.
    int selectedQuestion() const;
    void selectQuestion(int question);
    // The questions' texts, the first for question 1, for the options chart.
    void setQuestionTexts(const QStringList& texts);

  signals:
    // A grading option changed: the versions, the printed order, or the seed
    // once typed.
    void choiceChanged();
    // The teacher asks to fix the key of a question (1-based).
    void fixKeyRequested(int question);
    // The teacher asks to choose the roster, or to type a row in by hand.
    void rosterRequested();
    void typedRowRequested();
    // Of a student's sheets, the one at line is to count.
    void sheetChosen(const QString& id, qint64 line);

  private:
    QWidget* buildGradingOptions();
    QWidget* buildQuestionsTab();
    QWidget* buildRosterRow();
    void showQuestions(const GradedClass& graded, int questions, const GradingDecisions* decisions);
    void showReconciliation(const GradedClass& graded);
    void syncButtons();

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
    QListWidget* questionList_ = nullptr;
    QPushButton* fixKeyButton_ = nullptr;
    QLabel* rosterLabel_ = nullptr;
    QPushButton* rosterButton_ = nullptr;
    QPushButton* typedRowButton_ = nullptr;
    QLabel* reconcileLabel_ = nullptr;
    QListWidget* reconcileList_ = nullptr;
    QPushButton* countSheetButton_ = nullptr;
    bool roster_ = false;
};
