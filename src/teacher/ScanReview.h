// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include "paper/ScanRun.h"

class QComboBox;
class QLabel;
class QListWidget;
class QVBoxLayout;
class QLayout;
class QPushButton;

// The review after a scan: each question the reader left undecided, shown as
// its row cut from the straightened sheet, as wide as the pane and the rows
// around it dimmed, beside the whole sheet small with the row outlined, for
// the teacher to click the letter the student meant, Blank, or Leave
// undecided; each click moves to the next.
// Pages that were not graded are listed with the reason. The review ends after
// the last question, with Save Answers and Grade, or when the window is closed;
// however it ends, answerRows() holds every sheet read with the decisions made
// so far (a question not decided stays '*', as tsttool writes it).
// Sheets whose student ID the scan left undecided ('*') are listed apart, each
// with its ID grid cut from the sheet, zoomed; the teacher picks the student
// from the roster (when there is one) or types the ID, or leaves it '*'.
class ScanReviewDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ScanReviewDialog(const ScanSummary& summary, QWidget* parent = nullptr,
                              const QList<Student>& roster = {});

    // The answers CSV's rows, the decisions put in, in the test's own order.
    QList<AnswerRow> answerRows() const;
    int questionCount() const { return int(items_.size()); }
    int current() const { return current_; }
    int decidedCount() const;
    int undecidedCount() const;  // left undecided, or not reached
    int undecidedIdCount() const;  // sheets whose student is still '*'

    // Shows the ID grid of the index-th sheet whose ID is undecided.
    void showId(int index);
    // Puts the student in for the sheet shown: a roster entry as listed, or an
    // ID typed. False, saying why beside the field, for an empty ID or '*'.
    // An ID that another sheet has too, or that the roster lacks, is put in
    // and said beside the field, the sheet staying shown; otherwise the next
    // sheet without a student is shown.
    bool setStudent(const QString& typed);

    // Records a choice for the question shown: a printed letter 'A' to 'D', '-'
    // for blank, '*' to leave it; then shows the next question to decide, or
    // ends the review when there is none.
    void decide(QChar choice);
    void showQuestion(int index);

  public slots:
    void reject() override;  // closing is not cancelling: the answers are kept

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The parts of the dialog, made once by the constructor.
    QString headingText(int pages) const;
    QWidget* makeQuestionPane();
    QLayout* makeChoiceButtons();
    QWidget* makeQuestionList();
    QWidget* makeIdPane();
    void addNotGraded(QVBoxLayout* layout, const QStringList& notGradedPages);
    QLayout* makeFinishButtons();

    void fitRowPicture();     // the current row, as wide as its pane
    void showSheetPicture();  // the current sheet, small, the row outlined
    void fitIdPicture();      // the current ID grid, whole, as large as its pane

    struct Item {
        int sheet;
        int question;
        bool decided = false;
    };
    QString itemText(int index) const;
    QChar& decision(int index);

    QList<SheetToReview> sheets_;
    QList<AnswerRow> rows_;
    QStringList scannedNames_;       // each row's name as the scan gave it
    QList<QList<QChar>> decisions_;  // per sheet, per undecided question
    QList<Student> roster_;
    QList<int> idSheets_;  // the sheets whose ID is undecided
    int currentId_ = -1;
    QListWidget* idList_ = nullptr;
    QLabel* idImage_ = nullptr;
    QComboBox* idEdit_ = nullptr;
    QLabel* idProblem_ = nullptr;
    QString idText(int index) const;
    QList<Item> items_;
    int current_ = -1;

    QLabel* sheetLabel_ = nullptr;
    QLabel* questionLabel_ = nullptr;
    QLabel* rowImage_ = nullptr;
    QLabel* sheetImage_ = nullptr;
    int rowPictureWidth_ = -1;  // the width the row was last drawn at
    QListWidget* list_ = nullptr;
    QList<QPushButton*> optionButtons_;  // A to D
    QPushButton* blank_ = nullptr;
    QPushButton* leave_ = nullptr;
};
