// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/TestPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "teacher/Named.h"
#include "teacher/TeacherSession.h"
#include "testfile/TestFile.h"

namespace {

// Lays out the page of the open test and fills it. The constructor builds the widgets once;
// showTest and showMessages then replace their contents, each independently of the other. Texts
// are copied into the cells and no pointer to the test is kept, so a changed test appears only
// after another showTest.
QString questionType(const QuestionRecord& record) {
    // Blanks are trimmed before the comparison, which minds case: "M " counts as multiple choice,
    // while "m" or an unknown type is shown as it stands.
    const QString type = record.type.text().trimmed();
    if (type == QLatin1String("M")) return QObject::tr("Multiple choice");
    if (type == QLatin1String("T")) return QObject::tr("True/false");
    return type;
}

// A list under a caption whose shortcut reaches it.
QWidget* captionedList(QListWidget* list, QLabel* caption) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    caption->setBuddy(list);
    // Adding to the layout makes box the parent of both widgets; showMessages relies on this to
    // hide them together.
    layout->addWidget(caption);
    layout->addWidget(list);
    return box;
}

}  // namespace

TestPage::TestPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("testPage"));
    auto* layout = new QVBoxLayout(this);
    summary_ = named(new QLabel, QStringLiteral("testSummary"), tr("Test summary"));
    setSpokenText(summary_, tr("No test is open."));
    summary_->setWordWrap(true);
    layout->addWidget(summary_);

    auto* split = named(new QSplitter(Qt::Vertical), QStringLiteral("testSplitter"), tr("Test"));
    questions_ = named(new QTableWidget(0, 4), QStringLiteral("questionTable"), tr("Questions"));
    questions_->setHorizontalHeaderLabels({tr("Type"), tr("Question"), tr("Options"), tr("Answer")});
    questions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    questions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    questions_->setWordWrap(true);
    // The short columns fit their contents, and the two with long texts share the width left over,
    // where they wrap.
    questions_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    questions_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    questions_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    questions_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    split->addWidget(questions_);

    findings_ = named(new QListWidget, QStringLiteral("findingsList"), tr("Findings of check"));
    split->addWidget(captionedList(findings_, named(new QLabel(tr("Findings of check:")),
                                                    QStringLiteral("findingsLabel"),
                                                    tr("Findings of check"))));
    messages_ = named(new QListWidget, QStringLiteral("messagesList"),
                      tr("Messages of the last command"));
    QWidget* messagesBox = captionedList(
        messages_, named(new QLabel(tr("Messages of the last command:")),
                         QStringLiteral("messagesLabel"), tr("Messages of the last command")));
    messagesBox->setVisible(false);  // until a command has something to say
    split->addWidget(messagesBox);
    // Spare height is shared about 3:1:1, or 3:1 while the messages are hidden.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 1);
    layout->addWidget(split, 1);
}

void TestPage::showTest(const OpenedTest& opened, const TestProgram* test, int count) {
    // Filled before the test is looked at, so the findings also show when there is no test to
    // list.
    findings_->clear();
    findings_->addItems(opened.findings);
    if (opened.findings.isEmpty()) findings_->addItem(tr("No faults."));
    if (!test) {
        setSpokenText(summary_, tr("%1 cannot be opened by the test program.").arg(opened.name));
        // Clears the rows of the test shown before, which would otherwise stand under this
        // message.
        questions_->setRowCount(0);
        return;
    }
    // The rows must exist before setItem is called, as the table does not grow by itself.
    questions_->setRowCount(count);
    QStringList rowNames;
    for (int q = 1; q <= count; ++q) {
        const QuestionRecord& record = test->TestQuestions(q);
        QStringList options;
        const FixedText<50>* fields[] = {&record.opt1, &record.opt2, &record.opt3, &record.opt4};
        for (int o = 0; o < 4; ++o) {
            const QString text = fields[o]->text().trimmed();
            // The letter comes from the option's place, not from how many are filled: with only
            // the first and third filled, they keep letters 1 and 3.
            if (!text.isEmpty()) options << answerLetter(o + 1) + QStringLiteral(") ") + text;
        }
        const QString cells[] = {questionType(record), record.question.text().trimmed(),
                                 options.join(QLatin1Char('\n')), record.answer.text().trimmed()};
        // Questions count from 1 and rows from 0, so question 1 fills row 0. The table owns the
        // new item and deletes the one it replaces.
        for (int c = 0; c < 4; ++c) questions_->setItem(q - 1, c, new QTableWidgetItem(cells[c]));
        rowNames << QString::number(q);
    }
    questions_->setVerticalHeaderLabels(rowNames);
    // Done once all cells are filled, since the heights depend on the wrapped texts and the option
    // lines.
    questions_->resizeRowsToContents();
    // The faults are counted from opened.findings, not from the list, where the "No faults." row
    // would count as one.
    setSpokenText(summary_, opened.name + QStringLiteral(": ") + plural(count, "question", "questions") +
                      QStringLiteral(", ") +
                      (opened.findings.isEmpty()
                           ? tr("no faults.")
                           : plural(opened.findings.size(), "fault.", "faults.")));
}

void TestPage::showMessages(const QStringList& lines) {
    messages_->clear();
    messages_->addItems(lines);
    // The parent is the box from captionedList, so the caption hides along with the list.
    messages_->parentWidget()->setVisible(!lines.isEmpty());
}
