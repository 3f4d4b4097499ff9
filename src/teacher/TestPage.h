// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

#include "model/TestProgram.h"

class QLabel;
class QListWidget;
class QTableWidget;
struct OpenedTest;

// The teacher's window's page of the open test: a line about it, its
// questions, what check finds in it, and the messages of the last command.
class TestPage : public QWidget {
    Q_OBJECT
  public:
    explicit TestPage(QWidget* parent = nullptr);

    // Shows a test as opened, or, without test, why it could not be opened.
    void showTest(const OpenedTest& opened, const TestProgram* test, int count);
    // The messages of the last command; the pane hides when there are none.
    void showMessages(const QStringList& lines);

  private:
    QLabel* summary_ = nullptr;
    QTableWidget* questions_ = nullptr;
    QListWidget* findings_ = nullptr;
    QListWidget* messages_ = nullptr;
};
