// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/ScanReview.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "teacher/Named.h"
#include "versions/Versions.h"

namespace {

// The whole sheet beside the row, this high: the rows of marks around the
// question show, and an erasure or a tick stands out.
constexpr int kSheetHeight = 320;

// The row, scaled to a width: the rows above and below it veiled, so the eye
// stays on the question, and a thin line along the row's edges.
QImage rowPicture(const UndecidedQuestion& question, int width) {
    const QImage& cut = question.row;
    // One zoom serves both directions, so the row keeps its shape. A cut 800 by 120 drawn 1200
    // wide has zoom 1.5 and comes out 180 high; a rowArea from y 40 to 80 in it then lies at 60 to
    // 120.
    const double zoom = double(width) / cut.width();
    // RGB32 lets the painter lay a translucent veil and a coloured line on the picture whatever
    // format the cut had. The height is kept at 1 or more, since scaling to a height of 0 would
    // give a null image that cannot be painted on.
    QImage picture = cut.convertToFormat(QImage::Format_RGB32)
                         .scaled(width, qMax(1, qRound(cut.height() * zoom)), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    const QRectF area(question.rowArea.x() * zoom, question.rowArea.y() * zoom,
                      question.rowArea.width() * zoom, question.rowArea.height() * zoom);
    QPainter p(&picture);
    const QColor veil(255, 255, 255, 190);
    p.fillRect(QRectF(0, 0, picture.width(), area.top()), veil);
    // QRectF's bottom() is exactly y plus height, unlike QRect's, so this veil starts right where
    // the question's row ends, with no pixel to correct for.
    p.fillRect(QRectF(0, area.bottom(), picture.width(), picture.height() - area.bottom()), veil);
    p.setPen(QPen(QColor(30, 110, 220), 1));
    p.drawLine(QPointF(0, area.top()), QPointF(picture.width(), area.top()));
    p.drawLine(QPointF(0, area.bottom()), QPointF(picture.width(), area.bottom()));
    return picture;
}

// Puts a decision into words for the list. '-' and '*' are the two codes that are not letters; any
// other character is shown as it is.
QString choiceText(QChar c) {
    if (c == QLatin1Char('-')) return QObject::tr("blank");
    if (c == QLatin1Char('*')) return QObject::tr("left undecided");
    return QString(c);
}

}  // namespace

// The lists of work, items_ and idSheets_, are filled before any pane is made, because the
// heading, the question list and the ID pane are all built from them. The summary's sheets and
// rows are held as the dialog's own members, so decisions change those and not the caller's
// summary.
ScanReviewDialog::ScanReviewDialog(const ScanSummary& summary, QWidget* parent,
                                   const QList<Student>& roster)
    : QDialog(parent), sheets_(summary.review), rows_(summary.rows), roster_(roster) {
    setObjectName(QStringLiteral("scanReview"));
    setWindowTitle(tr("Review the Scan"));
    // Runs parallel to rows_ and is taken before setStudent can overwrite a name, so that the
    // scanned name can be put back later.
    for (const AnswerRow& row : rows_) scannedNames_ << row.name;
    for (int s = 0; s < sheets_.size(); ++s) {
        // Each question starts as '*', so one never reached is saved just like one left undecided.
        // Only Item::decided tells the two apart.
        decisions_ << QList<QChar>(sheets_.at(s).questions.size(), QLatin1Char('*'));
        // Flattens the questions of all sheets into one running order: sheets with 2, 0 and 1
        // questions give {0,0}, {0,1}, {2,0}. The index into items_ is also the row in list_ and
        // the value of current_.
        for (int q = 0; q < sheets_.at(s).questions.size(); ++q) items_.append({s, q});
        // Kept apart from the questions: a sheet may be in both lists, or be here with no question
        // to decide.
        if (!sheets_.at(s).idProblem.isEmpty()) idSheets_ << s;
    }

    auto* layout = new QVBoxLayout(this);
    auto* headingLabel = named(new QLabel, QStringLiteral("reviewHeading"), tr("Scan summary"));
    setSpokenText(headingLabel, headingText(summary.pages));
    headingLabel->setWordWrap(true);
    layout->addWidget(headingLabel);

    auto* split =
        named(new QSplitter(Qt::Horizontal), QStringLiteral("reviewSplitter"), tr("Review"));
    split->addWidget(makeQuestionPane());
    split->addWidget(makeQuestionList());
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({860, 360});  // the row and the sheet, and a line of the list whole
    layout->addWidget(split, 1);
    // With no question to decide the splitter goes too, so the IDs get its room.
    split->setVisible(!items_.isEmpty());

    layout->addWidget(makeIdPane(), 1);
    addNotGraded(layout, summary.notGraded);
    layout->addLayout(makeFinishButtons());

    // Comes after all panes are made, since showing a question writes to the labels, the letter
    // buttons and the list. The pane may not have its final width yet; the resize event that
    // follows draws the row again to fit.
    if (!items_.isEmpty()) showQuestion(0);
    if (!idSheets_.isEmpty()) showId(0);
    resize(1240, 640);
}

QString ScanReviewDialog::headingText(int pages) const {
    QString heading =
        tr("%1 read from %2.")
            .arg(plural(rows_.size(), "sheet", "sheets"), plural(pages, "page", "pages"));
    // With only IDs to settle, nothing is added here and the next sentence says it all. "Nothing
    // to decide" needs both lists to be empty. The added pieces begin with a space because they
    // are joined onto the sentence before.
    heading += items_.isEmpty() && idSheets_.isEmpty() ? tr(" Nothing to decide.")
               : items_.isEmpty()                      ? QString()
                                  : tr(" %1 to decide: click the letter the student meant.")
                                        .arg(plural(items_.size(), "question", "questions"));
    if (!idSheets_.isEmpty())
        heading += tr(" %1 without a student: give each its student ID.")
                       .arg(plural(idSheets_.size(), "sheet", "sheets"));
    return heading;
}

// The question being decided: where it is, its row as scanned, the letters.
QWidget* ScanReviewDialog::makeQuestionPane() {
    auto* questionBox = new QWidget;
    auto* questionLayout = new QVBoxLayout(questionBox);
    questionLayout->setContentsMargins(0, 0, 0, 0);
    sheetLabel_ = named(new QLabel, QStringLiteral("reviewSheetLabel"), tr("Sheet"));
    sheetLabel_->setWordWrap(true);
    questionLabel_ = named(new QLabel, QStringLiteral("reviewQuestionLabel"), tr("Question"));
    questionLabel_->setWordWrap(true);
    QFont bigger = questionLabel_->font();
    bigger.setBold(true);
    questionLabel_->setFont(bigger);
    // The row as wide as the pane, whatever the pane's width (fitRowPicture).
    rowImage_ =
        named(new QLabel, QStringLiteral("reviewRowImage"), tr("The question's row as scanned"));
    rowImage_->setAlignment(Qt::AlignCenter);
    rowImage_->setFrameShape(QFrame::Box);
    rowImage_->setBackgroundRole(QPalette::Base);
    rowImage_->setAutoFillBackground(true);
    // The width is ignored in the layout because a label otherwise asks for at least its pixmap's
    // width: the pane could then not be made narrower than the last picture drawn.
    rowImage_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    rowImage_->setMinimumWidth(200);
    // The label's own resizes, as when the splitter is dragged, reach eventFilter and redraw the
    // row.
    rowImage_->installEventFilter(this);
    sheetImage_ = named(new QLabel, QStringLiteral("reviewSheetImage"),
                        tr("The whole sheet, the question's row outlined"));
    sheetImage_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sheetImage_->setFrameShape(QFrame::Box);
    sheetImage_->setBackgroundRole(QPalette::Base);
    sheetImage_->setAutoFillBackground(true);
    // The layout must not stretch this label: showSheetPicture gives it the size of the picture it
    // has drawn.
    sheetImage_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    questionLayout->addWidget(sheetLabel_);
    questionLayout->addWidget(questionLabel_);
    auto* pictures = new QHBoxLayout;
    auto* rowColumn = new QVBoxLayout;
    rowColumn->addWidget(rowImage_);

    rowColumn->addLayout(makeChoiceButtons());
    rowColumn->addStretch(1);
    pictures->addLayout(rowColumn, 1);
    pictures->addWidget(sheetImage_, 0, Qt::AlignTop);
    questionLayout->addLayout(pictures, 1);
    return questionBox;
}

// A button a letter the question offers, Blank and Leave undecided.
QLayout* ScanReviewDialog::makeChoiceButtons() {
    auto* choices = new QHBoxLayout;
    // All four buttons are made once, in order, so that option n is at optionButtons_ index n - 1.
    // showQuestion hides those the question does not offer, and a hidden button's shortcut does
    // not fire, so the keys are limited in the same way.
    for (int option = 1; option <= 4; ++option) {
        const QString letter = answerLetter(option);
        auto* button = named(new QPushButton(letter), QStringLiteral("reviewOption") + letter,
                             tr("Answer %1").arg(letter));
        // A push button in a QDialog is auto-default unless told otherwise, and Enter could then
        // record a choice nobody meant to make.
        button->setAutoDefault(false);
        button->setShortcut(QKeySequence(letter));
        button->setToolTip(tr("The student meant %1 (key %1)").arg(letter));
        connect(button, &QPushButton::clicked, this, [this, letter] { decide(letter.at(0)); });
        optionButtons_ << button;
        choices->addWidget(button);
    }
    blank_ =
        named(new QPushButton(tr("Blank (-)")), QStringLiteral("reviewBlankButton"), tr("Blank"));
    blank_->setShortcut(QKeySequence(QStringLiteral("-")));
    blank_->setToolTip(tr("No answer was meant (key -)"));
    leave_ = named(new QPushButton(tr("Leave undecided (*)")), QStringLiteral("reviewLeaveButton"),
                   tr("Leave undecided"));
    leave_->setShortcut(QKeySequence(QStringLiteral("*")));
    leave_->setToolTip(tr("Keep it undecided: it counts as not right (key *)"));
    blank_->setAutoDefault(false);
    leave_->setAutoDefault(false);
    connect(blank_, &QPushButton::clicked, this, [this] { decide(QLatin1Char('-')); });
    connect(leave_, &QPushButton::clicked, this, [this] { decide(QLatin1Char('*')); });
    choices->addSpacing(16);
    choices->addWidget(blank_);
    choices->addWidget(leave_);
    choices->addStretch(1);
    return choices;
}

// Every question to decide, to go back to any of them.
QWidget* ScanReviewDialog::makeQuestionList() {
    auto* listBox = new QWidget;
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* listLabel = named(new QLabel(tr("&Questions to decide:")),
                            QStringLiteral("reviewListLabel"), tr("Questions to decide"));
    list_ = named(new QListWidget, QStringLiteral("reviewList"), tr("Questions to decide"));
    listLabel->setBuddy(list_);
    // The rows are added in the order of items_, so a row number can be used as a question's index
    // without a lookup. Sorting or filtering the list would break that.
    for (int i = 0; i < items_.size(); ++i) {
        list_->addItem(itemText(i));
        list_->item(i)->setToolTip(sheets_.at(items_.at(i).sheet).pageName);
    }
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when nothing is selected. The question already shown is skipped, as there
        // is nothing to redraw.
        if (row >= 0 && row != current_) showQuestion(row);
    });
    listLayout->addWidget(listLabel);
    listLayout->addWidget(list_);
    return listBox;
}

// The sheets without a student: the ID grid as scanned, and the student.
QWidget* ScanReviewDialog::makeIdPane() {
    auto* idBox = new QWidget;
    auto* idLayout = new QHBoxLayout(idBox);
    idLayout->setContentsMargins(0, 0, 0, 0);
    idList_ =
        named(new QListWidget, QStringLiteral("reviewIdList"), tr("Sheets without a student"));
    for (int i = 0; i < idSheets_.size(); ++i) idList_->addItem(idText(i));
    connect(idList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != currentId_) showId(row);
    });
    idImage_ = named(new QLabel, QStringLiteral("reviewIdImage"), tr("The ID grid as scanned"));
    idImage_->setAlignment(Qt::AlignCenter);
    idImage_->setFrameShape(QFrame::Box);
    idImage_->setBackgroundRole(QPalette::Base);
    idImage_->setAutoFillBackground(true);
    // The grid is drawn to the pane's size (fitIdPicture), not the pane to the grid's.
    idImage_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // With both size policies ignored the label asks for no room of its own; this minimum keeps
    // the grid from being squeezed out of sight.
    idImage_->setMinimumSize(240, 200);
    idImage_->installEventFilter(this);
    auto* idForm = new QVBoxLayout;
    auto* idLabel =
        named(new QLabel(tr("S&tudent ID:")), QStringLiteral("reviewIdLabel"), tr("Student ID"));
    idEdit_ = named(new QComboBox, QStringLiteral("reviewIdEdit"), tr("Student ID"));
    idEdit_->setEditable(true);
    // Without this, Enter in an editable combo box would add the typed text to the list as if it
    // were another student.
    idEdit_->setInsertPolicy(QComboBox::NoInsert);
    named(idEdit_->lineEdit(), QStringLiteral("reviewIdTyped"), tr("Student ID"));
    idEdit_->setToolTip(roster_.isEmpty() ? tr("Type the student's ID as the grid shows it")
                                          : tr("Pick the student, or type the ID"));
    for (const Student& student : roster_)
        idEdit_->addItem(QStringLiteral("%1 (%2)").arg(student.id, student.name), student.id);
    // A combo box selects the first entry added to it. Clearing that keeps the first student on
    // the roster from looking like the one already chosen.
    idEdit_->setCurrentIndex(-1);
    idLabel->setBuddy(idEdit_);
    auto* setId = named(new QPushButton(tr("Set &Student")), QStringLiteral("reviewIdButton"),
                        tr("Set the student"));
    setId->setAutoDefault(false);
    // The text is passed, not the entry's data, so a picked student and a typed ID take the same
    // path. Picking an entry records nothing until this button is pressed.
    connect(setId, &QPushButton::clicked, this, [this] { setStudent(idEdit_->currentText()); });
    idProblem_ = named(new QLabel, QStringLiteral("reviewIdProblem"), tr("Why"));
    idProblem_->setWordWrap(true);
    idForm->addWidget(idProblem_);
    idForm->addWidget(idLabel);
    idForm->addWidget(idEdit_);
    idForm->addWidget(setId);
    idForm->addStretch(1);
    idLayout->addWidget(idImage_, 3);
    idLayout->addLayout(idForm, 2);
    idLayout->addWidget(idList_, 2);
    // The pane is built even when no sheet needs it and is merely hidden, so its widget pointers
    // are set in either case.
    idBox->setVisible(!idSheets_.isEmpty());
    return idBox;
}

void ScanReviewDialog::addNotGraded(QVBoxLayout* layout, const QStringList& notGradedPages) {
    auto* notGradedLabel = named(new QLabel(tr("&Pages not graded:")),
                                 QStringLiteral("notGradedLabel"), tr("Pages not graded"));
    auto* notGraded =
        named(new QListWidget, QStringLiteral("notGradedList"), tr("Pages not graded"));
    notGradedLabel->setBuddy(notGraded);
    notGraded->addItems(notGradedPages);
    // About six lines are shown and the rest scrolls, so a long list of pages does not take the
    // room of the review: at 16 pixels a line the limit is 104.
    notGraded->setMaximumHeight(notGraded->fontMetrics().height() * 6 + 8);
    notGradedLabel->setVisible(!notGradedPages.isEmpty());
    notGraded->setVisible(!notGradedPages.isEmpty());
    layout->addWidget(notGradedLabel);
    layout->addWidget(notGraded);

}

QLayout* ScanReviewDialog::makeFinishButtons() {
    // No default button: Enter must not end the review by chance.
    auto* finish = new QHBoxLayout;
    finish->addStretch(1);
    // With no sheet read there are no answers to save, so a plain Close is offered. Both buttons
    // accept the dialog.
    if (rows_.isEmpty()) {
        auto* close =
            named(new QPushButton(tr("&Close")), QStringLiteral("reviewCloseButton"), tr("Close"));
        close->setAutoDefault(false);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        finish->addWidget(close);
    } else {
        auto* save = named(new QPushButton(tr("&Save Answers and Grade")),
                           QStringLiteral("reviewSaveButton"), tr("Save Answers and Grade"));
        save->setToolTip(
            tr("Questions not decided are saved as undecided (*) and count as not right"));
        save->setAutoDefault(false);
        connect(save, &QPushButton::clicked, this, &QDialog::accept);
        finish->addWidget(save);
    }

    return finish;
}

// Counts the questions acted on, Leave undecided included. Of 5 questions with 3 given a letter, 1
// left and 1 not reached, this gives 4 while undecidedCount() gives 2: the one left is in both.
int ScanReviewDialog::decidedCount() const {
    int n = 0;
    for (const Item& item : items_) n += item.decided ? 1 : 0;
    return n;
}

int ScanReviewDialog::undecidedCount() const {
    int n = 0;
    for (const QList<QChar>& sheet : decisions_) n += int(sheet.count(QLatin1Char('*')));
    return n;
}

// Looks at the rows as they are now, so the count falls as setStudent fills them in. idSheets_
// itself never shrinks, which lets a sheet be gone back to and changed.
int ScanReviewDialog::undecidedIdCount() const {
    int n = 0;
    for (int s : idSheets_) n += isUndecidedStudentId(rows_.at(sheets_.at(s).row).studentId);
    return n;
}

QString ScanReviewDialog::idText(int index) const {
    const SheetToReview& sheet = sheets_.at(idSheets_.at(index));
    const AnswerRow& row = rows_.at(sheet.row);
    QString page = QFileInfo(sheet.page.file).fileName();
    // The page number is left out when it is not above 0. A full entry reads like "scan.pdf: page
    // 3: student to decide".
    if (sheet.page.page > 0) page += tr(": page %1").arg(sheet.page.page);
    if (isUndecidedStudentId(row.studentId)) return tr("%1: student to decide").arg(page);
    return row.name.isEmpty() ? tr("%1: student %2").arg(page, row.studentId)
                              : tr("%1: student %2 (%3)").arg(page, row.studentId, row.name);
}

void ScanReviewDialog::showId(int index) {
    if (index < 0 || index >= idSheets_.size()) return;
    // Set before the rest because fitIdPicture takes the sheet to draw from it.
    currentId_ = index;
    const SheetToReview& sheet = sheets_.at(idSheets_.at(index));
    setSpokenText(idProblem_, tr("%1: %2.").arg(sheet.pageName, sheet.idProblem));
    fitIdPicture();
    idImage_->setAccessibleDescription(tr("ID grid of the sheet %1").arg(sheet.pageName));
    const AnswerRow& row = rows_.at(sheet.row);
    // The index is cleared before the text is set, since clearing it can empty the field too. An
    // undecided '*' is shown as an empty field, ready for typing.
    idEdit_->setCurrentIndex(-1);
    idEdit_->setEditText(isUndecidedStudentId(row.studentId) ? QString() : row.studentId);
    // The selection follows without the signal, so the handler for a row picked by hand is not run
    // for a row set here.
    const QSignalBlocker quiet(idList_);
    idList_->setCurrentRow(index);
}

bool ScanReviewDialog::setStudent(const QString& typed) {
    if (currentId_ < 0 || currentId_ >= idSheets_.size()) return false;
    QString id = typed.trimmed();
    QString name;
    // A roster entry as listed, "ID (name)", or an ID on the roster typed alone.
    for (const Student& student : roster_) {
        if (id == QStringLiteral("%1 (%2)").arg(student.id, student.name) || id == student.id) {
            id = student.id;
            name = student.name;
            break;
        }
    }
    // trimmed() takes white space off the ends only, so a tab or line break pasted into the middle
    // of an ID is caught here. A refused ID leaves the row unchanged.
    const bool control = std::any_of(id.cbegin(), id.cend(),
                                     [](QChar c) { return c.category() == QChar::Other_Control; });
    if (id.isEmpty() || isUndecidedStudentId(id) || control) {
        setSpokenText(idProblem_, tr("Give the student's ID: it cannot be empty or *."));
        return false;
    }
    // Goes through three lists: with idSheets_ {0, 3} and currentId_ 1, the sheet is number 3, and
    // its row field says which entry of rows_ to change.
    const int rowIndex = sheets_.at(idSheets_.at(currentId_)).row;
    AnswerRow& row = rows_[rowIndex];
    row.studentId = id;
    // The roster's name for the student, or the sheet's own when it had one;
    // never the name of a student picked before and then changed.
    row.name = name.isEmpty() ? scannedNames_.at(rowIndex) : name;
    idList_->item(currentId_)->setText(idText(currentId_));
    // Kept as given, but said before moving on: a second sheet of one student
    // (the class's grades then ask which counts), or an ID the roster lacks.
    const bool another = std::any_of(rows_.cbegin(), rows_.cend(), [&](const AnswerRow& other) {
        // The row just changed is told apart by its address, not its ID. That works because
        // cbegin() does not detach the list, so the reference taken above still points into it.
        return &other != &row && other.studentId == id;
    });
    // Returns without moving on, because showId would replace this message with the next sheet's
    // problem before it could be read.
    if (another) {
        setSpokenText(idProblem_, tr("Student %1 has another sheet in this scan: both are kept, "
                                     "and the class's grades ask which one counts.")
                                      .arg(id));
        return true;
    }
    // Without a roster the name is empty for every ID, so this is said only when there is a list
    // to check against.
    if (!roster_.isEmpty() && name.isEmpty()) {
        setSpokenText(idProblem_,
                      tr("%1 is not on the class's roster: the sheet is kept under it.").arg(id));
        return true;
    }
    // On to the next sheet still without a student.
    for (int step = 1; step < idSheets_.size(); ++step) {
        // Wraps round and stops short of the current sheet: with 4 sheets and currentId_ 2 it
        // tries 3, 0, 1.
        const int next = (currentId_ + step) % int(idSheets_.size());
        if (isUndecidedStudentId(rows_.at(sheets_.at(idSheets_.at(next)).row).studentId)) {
            showId(next);
            return true;
        }
    }
    // No sheet is waiting, so the current one is shown again with the ID as stored. Unlike
    // decide(), this does not end the review, even when nothing is left to do.
    showId(currentId_);
    return true;
}

// Turns an index into items_ into the place in decisions_. The reference is for use at once, as it
// points into the list's own storage.
QChar& ScanReviewDialog::decision(int index) {
    const Item& item = items_.at(index);
    return decisions_[item.sheet][item.question];
}

QString ScanReviewDialog::itemText(int index) const {
    const Item& item = items_.at(index);
    const SheetToReview& sheet = sheets_.at(item.sheet);
    const UndecidedQuestion& question = sheet.questions.at(item.question);
    QString number = QString::number(question.position);
    // The test's number is added only when it differs from the one on the sheet: position 3 with
    // record 7 reads "3 (test's 7)".
    if (question.record != question.position) number += tr(" (test's %1)").arg(question.record);
    // The file's name without its folder: the list is narrow, the label above has it whole.
    QString page = QFileInfo(sheet.page.file).fileName();
    if (sheet.page.page > 0) page += tr(": page %1").arg(sheet.page.page);
    // All four values go in with one arg call, so a percent sign in a file name is not taken for a
    // placeholder. The decided flag is asked before the choice, since '*' alone could mean left
    // undecided or not reached.
    return tr("%1, student %2, question %3: %4")
        .arg(page, sheet.studentId, number,
             item.decided ? choiceText(decisions_.at(item.sheet).at(item.question))
                          : tr("to decide"));
}

void ScanReviewDialog::showQuestion(int index) {
    if (index < 0 || index >= items_.size()) return;
    // Set before anything is drawn: fitRowPicture and showSheetPicture both take the question from
    // current_.
    current_ = index;
    const Item& item = items_.at(index);
    const SheetToReview& sheet = sheets_.at(item.sheet);
    const UndecidedQuestion& question = sheet.questions.at(item.question);

    QString who = tr("%1: student %2").arg(sheet.pageName, sheet.studentId);
    if (!sheet.name.isEmpty()) who += QStringLiteral(" (%1)").arg(sheet.name);
    if (!sheet.version.isOriginal()) who += tr(", version %1").arg(sheet.version.number());
    if (!sheet.condition.isEmpty())
        who += tr(". Hard to read (%1): more of it may be flagged").arg(sheet.condition);
    setSpokenText(sheetLabel_, who);
    QString what = tr("Question %1 of %2 to decide: question %3 on the sheet")
                       .arg(index + 1)
                       .arg(items_.size())
                       .arg(question.position);
    if (question.record != question.position)
        what += tr(" (question %1 of the test)").arg(question.record);
    setSpokenText(questionLabel_, what);

    // Forces a redraw. The pane's width is usually unchanged from one question to the next, and
    // fitRowPicture would then keep the previous question's row.
    rowPictureWidth_ = -1;
    fitRowPicture();
    showSheetPicture();
    rowImage_->setAccessibleDescription(tr("Row of question %1 on the sheet of student %2")
                                            .arg(question.position)
                                            .arg(sheet.studentId));
    for (int option = 1; option <= 4; ++option)
        optionButtons_.at(option - 1)->setVisible(question.offered.contains(option));

    // The list follows the question shown without its signal, so moving on from decide() does not
    // come back in through the list's handler.
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(index);
}

bool ScanReviewDialog::eventFilter(QObject* watched, QEvent* event) {
    // A widget already has its new size when the resize event arrives, so the picture can be
    // fitted here. The event is then passed on and the label still handles it.
    if (watched == rowImage_ && event->type() == QEvent::Resize) fitRowPicture();
    if (watched == idImage_ && event->type() == QEvent::Resize) fitIdPicture();
    return QDialog::eventFilter(watched, event);
}

void ScanReviewDialog::fitRowPicture() {
    // The label can be resized while no question is shown, with current_ still -1.
    if (current_ < 0 || current_ >= items_.size()) return;
    const Item& item = items_.at(current_);
    const UndecidedQuestion& question = sheets_.at(item.sheet).questions.at(item.question);
    if (question.row.isNull()) {
        rowImage_->setText(tr("(no picture of this row)"));
        rowImage_->setFixedHeight(rowImage_->fontMetrics().height() * 3);
        return;
    }
    const int width = rowImage_->contentsRect().width();
    // Setting the height below causes another resize event, which comes back here; the unchanged
    // width ends it. A width of 0 or less leaves nothing to draw on.
    if (width <= 0 || width == rowPictureWidth_) return;
    rowPictureWidth_ = width;
    const QImage picture = rowPicture(question, width);
    rowImage_->setPixmap(QPixmap::fromImage(picture));
    // Only the height follows: the width is the pane's.
    rowImage_->setFixedHeight(picture.height() + rowImage_->frameWidth() * 2);
}

void ScanReviewDialog::fitIdPicture() {
    if (currentId_ < 0 || currentId_ >= idSheets_.size()) return;
    const QImage& grid = sheets_.at(idSheets_.at(currentId_)).idGrid;
    if (grid.isNull()) {
        idImage_->setText(tr("(no picture of the ID grid)"));
        return;
    }
    // The whole grid in sight, as large as the pane allows (the grid is cut at
    // 4 pixels a millimetre; the pane's usual size shows it about twice that).
    const QSize room = idImage_->contentsRect().size() - QSize(8, 8);
    // The tighter side decides: a grid of 200 by 300 in a room of 472 by 592 becomes 394 by 592.
    QSize size = grid.size().scaled(room, Qt::KeepAspectRatio);
    // A pane no larger than the 8 pixel margin leaves no room, and the grid is then drawn at its
    // own size.
    if (size.isEmpty()) size = grid.size();
    // No last size needs to be remembered as for the row: the pixmap does not change the label's
    // size, so drawing it causes no further resize.
    idImage_->setPixmap(QPixmap::fromImage(
        grid.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void ScanReviewDialog::showSheetPicture() {
    // There is no check of current_ here; showQuestion calls this only after setting it to a valid
    // index.
    const Item& item = items_.at(current_);
    const SheetToReview& sheet = sheets_.at(item.sheet);
    if (sheet.sheet.isNull()) {
        sheetImage_->setText(tr("(no picture of this sheet)"));
        return;
    }
    // The height is fixed and the width follows: a sheet 400 by 640 has zoom 0.5 and is drawn 200
    // by 320.
    const double zoom = double(kSheetHeight) / sheet.sheet.height();
    QImage picture = sheet.sheet.convertToFormat(QImage::Format_RGB32)
                         .scaled(qRound(sheet.sheet.width() * zoom), kSheetHeight,
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The row as the zoomed picture shows it, in the sheet's small pixels.
    const QRect view =
        questionViewRect(sheet.questions.at(item.question).position, kSheetThumbScale);
    QPainter p(&picture);
    p.setPen(QPen(QColor(220, 30, 30), 2));
    // Just outside the row, but inside the picture at the sheet's edge.
    const QRectF outline =
        QRectF(view.x() * zoom, view.y() * zoom, view.width() * zoom, view.height() * zoom)
            .adjusted(-2, -2, 2, 2)
            .intersected(QRectF(picture.rect()).adjusted(1, 1, -1, -1));
    // With zoom 0.5, a row at y 100 and 40 high lies at 50 to 70 and is outlined from 48 to 72. A
    // row at the very top has its outline held at 1, so the 2 pixel pen stays in the picture.
    p.drawRect(outline);
    p.end();
    sheetImage_->setPixmap(QPixmap::fromImage(picture));
    // The frame takes its width from both sides, so it is added twice in each direction.
    sheetImage_->setFixedSize(picture.size() + QSize(2, 2) * sheetImage_->frameWidth());
}

void ScanReviewDialog::decide(QChar choice) {
    if (current_ < 0 || current_ >= items_.size()) return;
    decision(current_) = choice;
    // Set for '*' as well, so a question left undecided on purpose is not brought up again. Both
    // the choice and this flag must be in place before itemText builds the list's new text.
    items_[current_].decided = true;
    list_->item(current_)->setText(itemText(current_));
    // On to the next question not yet decided, after this one first.
    for (int step = 1; step <= items_.size(); ++step) {
        // Wraps round to questions passed over earlier: with 5 questions, current_ 3 and only 1
        // still open, it tries 4, 0, 1. The last step returns to the question just decided, which
        // no longer counts as open.
        const int next = (current_ + step) % int(items_.size());
        if (!items_.at(next).decided) {
            showQuestion(next);
            return;
        }
    }
    // Every question decided: the review ends, unless a sheet still waits for its student.
    if (undecidedIdCount() == 0) accept();
}

// Escape and the window's close button both end in reject(), so they too give the caller an
// accepted dialog.
void ScanReviewDialog::reject() { accept(); }

QList<AnswerRow> ScanReviewDialog::answerRows() const {
    // Works on a copy that already has the students set by setStudent. The dialog is not changed,
    // so this can be called at any time and more than once.
    QList<AnswerRow> rows = rows_;
    for (int s = 0; s < sheets_.size(); ++s) {
        const SheetToReview& sheet = sheets_.at(s);
        // decisions_ has one entry a sheet in the order of sheets_, while sheet.row says which row
        // the answers belong to. Rows with no sheet to review keep the answers the scan gave them.
        rows[sheet.row].answers = reviewedAnswers(sheet, decisions_.at(s));
    }
    return rows;
}
