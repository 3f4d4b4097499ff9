// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <optional>

#include "handout/HandoutFolder.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Asks who is taking a hand-out's test: an ID and a name typed, or picked from
// the class's list (with a field that narrows it) when the teacher lets it be
// shown. Every field has a label that names it to a screen reader, and the
// whole dialog works from the keyboard: Down from the search field goes into
// the list, Enter starts.
class StudentDialog : public QDialog {
    Q_OBJECT
  public:
    StudentDialog(const QString& classTitle, const QList<HandoutStudent>& roster,
                  QWidget* parent = nullptr);

    // The student once the dialog was accepted.
    HandoutStudent student() const;

    // Controls, by the names that tests and screen readers find them by.
    QLabel* lblClass = nullptr;
    QLabel* lblPrompt = nullptr;
    QLineEdit* txtSearch = nullptr;      // null without a roster
    QListWidget* lisStudents = nullptr;  // null without a roster
    QLineEdit* txtStudentId = nullptr;
    QLineEdit* txtStudentName = nullptr;
    QLabel* lblFault = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdCancel = nullptr;

    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void filter(const QString& text);
    void picked();
    void tell(const QString& fault);

    QList<HandoutStudent> roster_;
};

// Shows the dialog modally over parent; nothing when it was cancelled.
// It starts empty every time: the next student at a computer must never hand
// in under the name the one before left.
std::optional<HandoutStudent> askStudent(QWidget* parent, const QString& classTitle,
                                         const QList<HandoutStudent>& roster);
