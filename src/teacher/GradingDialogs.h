// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

#include "classdata/AnswersCsv.h"
#include "classresults/GradingDecisions.h"

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// What the "Fix the key" dialog shows of a question.
struct QuestionShown {
    int number = 0;
    QString text;
    QString key;                    // the test's answer as written
    std::array<bool, 4> offered{};  // the letters the question has
    QStringList flags;              // the item analysis's findings, in words
};

// Fix the key of one question after the test: grade it by the key, accept
// one or more letters, drop it, or give everyone credit; what it is worth;
// and the rules of the whole test (penalty, its floor, pass mark). It only
// shows and reads the decisions; saving and grading again are the window's.
class FixKeyDialog : public QDialog {
    Q_OBJECT
  public:
    FixKeyDialog(const QuestionShown& question, const GradingDecisions& current,
                 QWidget* parent = nullptr);

    int question() const { return question_; }
    // The question's decision as set.
    QuestionDecision questionDecision() const;
    // Puts the whole test's rules as set into decisions.
    void applyTestRules(GradingDecisions* decisions) const;

  private:
    void sync();

    int question_ = 0;
    QRadioButton* keyRadio_ = nullptr;
    QRadioButton* acceptRadio_ = nullptr;
    QRadioButton* dropRadio_ = nullptr;
    QRadioButton* creditRadio_ = nullptr;
    std::array<QCheckBox*, 4> letters_{};
    QDoubleSpinBox* points_ = nullptr;
    QDoubleSpinBox* penalty_ = nullptr;
    QCheckBox* belowZero_ = nullptr;
    QCheckBox* passMarkCheck_ = nullptr;
    QDoubleSpinBox* passMark_ = nullptr;
    // The figures as the grading file has them: a field left as it was shown
    // keeps its figure exactly, finer than the field shows or not.
    double givenPoints_ = 1;
    double givenPenalty_ = 0;
    double givenPassMark_ = 50;
    QLabel* problem_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

// A row typed in by hand for a sheet that could not be scanned.
class TypedRowDialog : public QDialog {
    Q_OBJECT
  public:
    // printedOrder: the class's answers stand in each version's printed order
    // (as the Class page grades them); else in the test's own order.
    TypedRowDialog(int questions, int versions, bool printedOrder = false,
                   QWidget* parent = nullptr);
    AnswerRow row() const;

  private:
    void sync();

    int questions_ = 0;
    QLineEdit* id_ = nullptr;
    QLineEdit* name_ = nullptr;
    QSpinBox* version_ = nullptr;
    QLineEdit* answers_ = nullptr;
    QLabel* problem_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};
