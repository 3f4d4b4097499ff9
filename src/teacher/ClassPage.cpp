// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/ClassPage.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "teacher/ChartView.h"
#include "teacher/GradebookModel.h"
#include "teacher/Named.h"

namespace {

int firstAnswer(const QModelIndex& index) {
    const auto* model = qobject_cast<const GradebookModel*>(index.model());
    return model ? model->firstAnswer() : GradebookModel::kFirstAnswer;
}

// An answer cell shows the student's letter alone, a wrong one on its red
// ground and struck through, so that a column is one letter wide and a test of
// 24 questions fits the window's width. Its text stays the gradebook's
// ("XBX"), which is what a screen reader reads.
class AnswerDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString text = option->text;
        if (index.column() >= firstAnswer(index) && text.size() == 3 &&
            text.startsWith(QLatin1Char('X'))) {
            option->text = text.mid(1, 1);
            option->font.setStrikeOut(true);
            option->font.setBold(true);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() < firstAnswer(index))
            return QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        const QFontMetrics fm(shown.font);
        return {fm.horizontalAdvance(QStringLiteral("W")) + 8, fm.height() + 8};
    }
};

QString hint() {
    return ClassPage::tr("Open a test, then grade a class from its answers CSV "
                         "(File > Grade a Class, Ctrl+G).");
}

}  // namespace

ClassPage::ClassPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("classPage"));
    auto* layout = new QVBoxLayout(this);
    summary_ = named(new QLabel, QStringLiteral("classSummary"), tr("Class summary"));
    setSpokenText(summary_, hint());
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    layout->addWidget(buildGradingOptions());
    layout->addWidget(buildRosterRow());

    auto* split = named(new QSplitter(Qt::Horizontal), QStringLiteral("classSplitter"), tr("Class"));
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    gradebook_ = new GradebookModel(this);
    gradebookView_ = named(new QTableView, QStringLiteral("gradebookTable"), tr("Gradebook"));
    gradebookView_->setModel(gradebook_);
    auto* answers = new AnswerDelegate(gradebookView_);
    gradebookView_->setItemDelegate(answers);
    // Narrow answer columns: the question numbers fit as they are.
    gradebookView_->horizontalHeader()->setMinimumSectionSize(8);
    gradebookView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gradebookView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gradebookView_->setAlternatingRowColors(true);
    // The student ID names each row; line numbers would only take room.
    gradebookView_->verticalHeader()->setVisible(false);
    gradebookView_->verticalHeader()->setDefaultSectionSize(gradebookView_->fontMetrics().height() + 8);
    leftLayout->addWidget(gradebookView_, 3);
    leftOut_ = named(new QListWidget, QStringLiteral("leftOutList"), tr("Rows left out"));
    leftOutLabel_ = named(new QLabel(tr("Rows &left out of the grading (file:line: why):")),
                          QStringLiteral("leftOutLabel"), tr("Rows left out"));
    leftOutLabel_->setBuddy(leftOut_);
    leftOut_->setVisible(false);
    leftOutLabel_->setVisible(false);
    // Under the gradebook, side by side so that it keeps its rows: the rows
    // left out, and the class set against the roster.
    auto* below = new QHBoxLayout;
    auto* leftOutColumn = new QVBoxLayout;
    leftOutColumn->addWidget(leftOutLabel_);
    leftOutColumn->addWidget(leftOut_, 1);
    below->addLayout(leftOutColumn, 1);
    // The class set against the roster: absent students, IDs not on it, and
    // students with two sheets, of which the teacher says which counts.
    reconcileList_ =
        named(new QListWidget, QStringLiteral("reconcileList"), tr("Set against the roster"));
    reconcileLabel_ = named(new QLabel(tr("Roster fi&ndings: absent, not on it, two sheets "
                                          "(select the sheet that counts):")),
                            QStringLiteral("reconcileLabel"), tr("Set against the roster"));
    reconcileLabel_->setWordWrap(true);
    reconcileLabel_->setBuddy(reconcileList_);
    countSheetButton_ = named(new QPushButton(tr("Co&unt This Sheet")),
                              QStringLiteral("countSheetButton"), tr("Count this sheet"));
    countSheetButton_->setToolTip(
        tr("Of the student's sheets, the selected one counts; the "
           "others are left out."));
    auto countSelected = [this] {
        const QListWidgetItem* item = reconcileList_->currentItem();
        if (!item || !item->data(Qt::UserRole + 1).isValid()) return;
        emit sheetChosen(item->data(Qt::UserRole).toString(),
                         item->data(Qt::UserRole + 1).toLongLong());
    };
    connect(countSheetButton_, &QPushButton::clicked, this, countSelected);
    connect(reconcileList_, &QListWidget::itemActivated, this, countSelected);
    connect(reconcileList_, &QListWidget::currentItemChanged, this, [this] { syncButtons(); });
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(reconcileLabel_, 1);
    countRow->addWidget(countSheetButton_);
    auto* reconcileColumn = new QVBoxLayout;
    reconcileColumn->addLayout(countRow);
    reconcileColumn->addWidget(reconcileList_, 1);
    below->addLayout(reconcileColumn, 1);
    leftLayout->addLayout(below, 1);
    // A few lines each; they scroll.
    const int lines = fontMetrics().height() * 4 + 8;
    leftOut_->setMaximumHeight(lines);
    reconcileList_->setMaximumHeight(lines);
    for (QWidget* w :
         std::initializer_list<QWidget*>{reconcileList_, reconcileLabel_, countSheetButton_})
        w->setVisible(false);
    split->addWidget(left);

    auto* charts = named(new QTabWidget, QStringLiteral("chartTabs"), tr("Charts"));
    scoresChart_ = named(new ChartView(ChartView::Scores), QStringLiteral("scoresChart"),
                         tr("Score histogram"));
    questionsChart_ = named(new ChartView(ChartView::Questions), QStringLiteral("questionsChart"),
                            tr("Facility and discrimination"));
    optionsChart_ = named(new ChartView(ChartView::Options), QStringLiteral("optionsChart"),
                          tr("Options chosen"));
    auto* optionsScroll = named(new QScrollArea, QStringLiteral("optionsScroll"), tr("Options chosen"));
    optionsScroll->setWidget(optionsChart_);
    optionsScroll->setWidgetResizable(true);
    charts->addTab(scoresChart_, tr("Scores"));
    // The two question charts need some 380 pixels; on a short screen they
    // scroll rather than take the gradebook's rows.
    auto* questionsScroll =
        named(new QScrollArea, QStringLiteral("questionsScroll"), tr("Questions"));
    questionsScroll->setWidget(buildQuestionsTab());
    questionsScroll->setWidgetResizable(true);
    questionsScroll->setFrameShape(QFrame::NoFrame);
    charts->addTab(questionsScroll, tr("Questions"));
    charts->addTab(optionsScroll, tr("Options"));
    sayCurrentTab(charts);
    split->addWidget(charts);
    // The gradebook above the charts, across the whole width: at 1280 pixels
    // every answer column of a test of 24 questions shows without scrolling.
    split->setOrientation(Qt::Vertical);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    // The gradebook's rows first: some nine of them beside the lists at 1280x800.
    split->setSizes({420, 300});
    layout->addWidget(split, 1);
}

QWidget* ClassPage::buildGradingOptions() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* versionsLabel = new QLabel(tr("&Versions printed:"));
    versions_ = named(new QSpinBox, QStringLiteral("gradeVersionsSpin"), tr("Versions printed"));
    versions_->setRange(1, MaxVersions);
    versions_->setSpecialValueText(tr("1 (the test's own order)"));
    versions_->setToolTip(tr("With versions 1 to N, a row of any other version is left out."));
    versionsLabel->setBuddy(versions_);
    printedOrder_ = named(new QCheckBox(tr("Answers are in each version's &printed order")),
                          QStringLiteral("printedOrderCheck"),
                          tr("Answers are in each version's printed order"));
    printedOrder_->setToolTip(tr("Tick when the answers were typed as each version printed the "
                                 "questions; they are put back into the test's own order."));
    auto* seedLabel = new QLabel(tr("S&eed:"));
    seed_ = named(new QLineEdit, QStringLiteral("gradeSeedEdit"), tr("Seed of the versions"));
    seed_->setPlaceholderText(tr("taken from the test"));
    seed_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), seed_));
    seed_->setMaximumWidth(seed_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14 + 40);
    seedLabel->setBuddy(seed_);
    auto sync = [this] {
        const bool versions = versions_->value() > 1;
        printedOrder_->setEnabled(versions);
        seed_->setEnabled(versions && printedOrder_->isChecked());
    };
    connect(versions_, &QSpinBox::valueChanged, this, sync);
    connect(printedOrder_, &QCheckBox::toggled, this, sync);
    sync();
    // A changed option grades the class again at once (the window listens).
    connect(versions_, &QSpinBox::valueChanged, this, &ClassPage::choiceChanged);
    connect(printedOrder_, &QCheckBox::toggled, this, &ClassPage::choiceChanged);
    connect(seed_, &QLineEdit::editingFinished, this, [this] {
        if (seed_->isModified()) {
            seed_->setModified(false);
            emit choiceChanged();
        }
    });
    row->addWidget(versionsLabel);
    row->addWidget(versions_);
    row->addSpacing(12);
    row->addWidget(printedOrder_);
    row->addSpacing(12);
    row->addWidget(seedLabel);
    row->addWidget(seed_);
    row->addStretch(1);
    return box;
}

QWidget* ClassPage::buildQuestionsTab() {
    // The questions beside their facility and discrimination: a flagged key
    // stands out, and from it the teacher fixes the key.
    auto* tab = new QWidget;
    auto* row = new QHBoxLayout(tab);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    questionList_ = named(new QListWidget, QStringLiteral("questionList"), tr("Questions"));
    auto* label = new QLabel(tr("&Questions (a likely wrong key is flagged):"));
    label->setWordWrap(true);
    label->setBuddy(questionList_);
    questionList_->setMinimumWidth(questionList_->fontMetrics().horizontalAdvance(
                                       QStringLiteral("Q00: key likely wrong (accepts AB)")) +
                                   48);
    fixKeyButton_ = named(new QPushButton(tr("Fi&x the Key...")), QStringLiteral("fixKeyButton"),
                          tr("Fix the key"));
    fixKeyButton_->setToolTip(
        tr("Accept other letters, drop the question, give everyone "
           "credit; points, penalty and pass mark"));
    connect(fixKeyButton_, &QPushButton::clicked, this, [this] {
        if (const int q = selectedQuestion()) emit fixKeyRequested(q);
    });
    connect(questionList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        emit fixKeyRequested(item->data(Qt::UserRole).toInt());
    });
    connect(questionList_, &QListWidget::currentItemChanged, this, [this] { syncButtons(); });
    column->addWidget(label);
    column->addWidget(questionList_, 1);
    column->addWidget(fixKeyButton_);
    row->addLayout(column);
    row->addWidget(questionsChart_, 1);
    syncButtons();
    return tab;
}

QWidget* ClassPage::buildRosterRow() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    rosterLabel_ = named(new QLabel, QStringLiteral("rosterLabel"), tr("Roster"));
    showRoster(QString());
    rosterButton_ = named(new QPushButton(tr("R&oster...")), QStringLiteral("rosterButton"),
                          tr("Choose the roster"));
    rosterButton_->setToolTip(
        tr("Set the class against a roster (name, student ID): absent "
           "students, IDs not on it, students with two sheets"));
    typedRowButton_ = named(new QPushButton(tr("T&ype a Row...")), QStringLiteral("typedRowButton"),
                            tr("Type a row"));
    typedRowButton_->setToolTip(tr("Type the answers of a sheet that could not be scanned"));
    connect(rosterButton_, &QPushButton::clicked, this, &ClassPage::rosterRequested);
    connect(typedRowButton_, &QPushButton::clicked, this, &ClassPage::typedRowRequested);
    row->addWidget(rosterLabel_);
    row->addWidget(rosterButton_);
    row->addSpacing(12);
    row->addWidget(typedRowButton_);
    row->addStretch(1);
    return box;
}

void ClassPage::showRoster(const QString& rosterPath) {
    roster_ = !rosterPath.isEmpty();
    setSpokenText(rosterLabel_, roster_ ? tr("Roster: %1").arg(QFileInfo(rosterPath).fileName())
                                        : tr("Roster: none"));
    rosterLabel_->setToolTip(native(rosterPath));
}

int ClassPage::selectedQuestion() const {
    const QListWidgetItem* item = questionList_->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void ClassPage::selectQuestion(int question) {
    for (int i = 0; i < questionList_->count(); ++i) {
        if (questionList_->item(i)->data(Qt::UserRole).toInt() == question)
            questionList_->setCurrentRow(i);
    }
}

void ClassPage::syncButtons() {
    fixKeyButton_->setEnabled(selectedQuestion() > 0);
    const QListWidgetItem* item = reconcileList_ ? reconcileList_->currentItem() : nullptr;
    if (countSheetButton_)
        countSheetButton_->setEnabled(item && item->data(Qt::UserRole + 1).isValid() &&
                                      !item->data(Qt::UserRole + 2).toBool());
}

void ClassPage::showQuestions(const GradedClass& graded, int questions,
                              const GradingDecisions* decisions) {
    const int selected = selectedQuestion();
    questionList_->clear();
    if (graded.isEmpty()) {
        syncButtons();
        return;
    }
    QHash<int, const ItemStatistics*> items;
    for (const ItemStatistics& item : graded.analysis.items) items.insert(item.question, &item);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int q = 1; q <= questions; ++q) {
        const QuestionDecision decision = decisions ? decisions->at(q) : QuestionDecision();
        QString text;
        bool flagged = false;
        QStringList flags;
        if (decision.rule == QuestionDecision::Drop) {
            text = tr("Q%1: dropped").arg(q);
        } else if (decision.rule == QuestionDecision::CreditAll) {
            text = tr("Q%1: credit for all").arg(q);
        } else if (const ItemStatistics* item = items.value(q)) {
            const QString key = item->keyText.isEmpty() ? tr("no key") : item->keyText;
            text = tr("Q%1: %2, %3 right").arg(q).arg(key, percentText(item->facility));
            for (const ItemFlag& flag : item->flags) {
                flags << flag.text;
                if (flag.kind == ItemFlag::LikelyWrongKey || flag.kind == ItemFlag::KeyNotALetter)
                    flagged = true;
            }
            // A key the teacher has decided on is no longer a warning.
            if (flagged && decision.rule == QuestionDecision::Accept) {
                flagged = false;
                text += tr(": key decided");
            } else if (flagged) {
                text += tr(": key likely wrong");
            } else if (decision.rule == QuestionDecision::Accept) {
                text += tr(" (decided)");
            }
        } else {
            text = tr("Q%1").arg(q);
            if (decision.rule == QuestionDecision::Accept) text += tr(" (decided)");
        }
        if (decision.points != 1 && decision.rule != QuestionDecision::Drop)
            text += tr(", %1 points").arg(pointsText(decision.points));
        auto* entry = new QListWidgetItem(text, questionList_);
        entry->setData(Qt::UserRole, q);
        if (!flags.isEmpty()) entry->setToolTip(flags.join(QLatin1Char('\n')));
        if (flagged) {
            entry->setIcon(warning);
            QFont bold = entry->font();
            bold.setBold(true);
            entry->setFont(bold);
        }
    }
    // Every line whole, the flagged ones bold beside their sign.
    int widest = 0;
    for (int i = 0; i < questionList_->count(); ++i) {
        const QListWidgetItem* entry = questionList_->item(i);
        widest = qMax(widest, QFontMetrics(entry->font()).horizontalAdvance(entry->text()) +
                                  (entry->icon().isNull()
                                       ? 0
                                       : questionList_->iconSize().width() +
                                             style()->pixelMetric(QStyle::PM_SmallIconSize)));
    }
    questionList_->setMinimumWidth(widest + 2 * questionList_->frameWidth() + 24 +
                                   questionList_->verticalScrollBar()->sizeHint().width());
    if (selected > 0) {
        selectQuestion(selected);
    } else {
        // The first question flagged is where the teacher looks first.
        for (int i = 0; i < questionList_->count(); ++i) {
            if (!questionList_->item(i)->icon().isNull()) {
                questionList_->setCurrentRow(i);
                break;
            }
        }
    }
    syncButtons();
}

void ClassPage::showReconciliation(const GradedClass& graded) {
    reconcileList_->clear();
    const ClassReconciliation& r = graded.reconciliation;
    for (const Student& student : r.absent) {
        new QListWidgetItem(tr("Absent: %1 (%2), no sheet").arg(student.name, student.id),
                            reconcileList_);
    }
    for (const SheetRow& row : r.unknown) {
        new QListWidgetItem(
            tr("Not on the roster: %1%2, line %3")
                .arg(row.id, row.name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(row.name))
                .arg(row.line),
            reconcileList_);
    }
    for (const DuplicateSheets& d : r.duplicates) {
        new QListWidgetItem(
            d.name.isEmpty() ? tr("%1 has %2:").arg(d.id, plural(d.lines.size(), "sheet", "sheets"))
                             : tr("%1 (%2) has %3:")
                                   .arg(d.id, d.name, plural(d.lines.size(), "sheet", "sheets")),
            reconcileList_);
        for (qint64 line : d.lines) {
            auto* sheet =
                new QListWidgetItem(line == d.counted ? tr("    line %1: counts").arg(line)
                                                      : tr("    line %1: left out").arg(line),
                                    reconcileList_);
            sheet->setData(Qt::UserRole, d.id);
            sheet->setData(Qt::UserRole + 1, line);
            sheet->setData(Qt::UserRole + 2, line == d.counted);
        }
    }
    const bool shown = reconcileList_->count() > 0;
    reconcileList_->setVisible(shown);
    reconcileLabel_->setVisible(shown);
    countSheetButton_->setVisible(!r.duplicates.isEmpty());
    syncButtons();
}

GradingChoice ClassPage::choice() const {
    GradingChoice choice;
    choice.versions = versions_->value();
    choice.printedOrder = printedOrder_->isChecked();
    choice.seed = seed_->text();
    return choice;
}

void ClassPage::showTestOrder() {
    const QSignalBlocker blocker(printedOrder_);
    printedOrder_->setChecked(false);
    seed_->setEnabled(false);
}

void ClassPage::setChoice(const GradingChoice& choice) {
    const QSignalBlocker versions(versions_), order(printedOrder_), seed(seed_);
    versions_->setValue(choice.versions);
    printedOrder_->setChecked(choice.printedOrder);
    seed_->setText(choice.seed);
    printedOrder_->setEnabled(versions_->value() > 1);
    seed_->setEnabled(versions_->value() > 1 && printedOrder_->isChecked());
}

void ClassPage::setQuestionTexts(const QStringList& texts) { optionsChart_->setQuestionTexts(texts); }

void ClassPage::showClass(const GradedClass& graded, int questions,
                          const GradingDecisions* decisions) {
    gradebook_->setRows(graded.rows, questions, decisions);
    showQuestions(graded, questions, decisions);
    showReconciliation(graded);
    leftOut_->clear();
    leftOut_->addItems(graded.leftOut);
    leftOut_->setVisible(!graded.leftOut.isEmpty());
    leftOutLabel_->setVisible(!graded.leftOut.isEmpty());
    const ClassAnalysis* analysis = graded.isEmpty() ? nullptr : &graded.analysis;
    for (ChartView* chart : {scoresChart_, questionsChart_, optionsChart_})
        chart->setAnalysis(analysis);
    if (!analysis) return;
    gradebookView_->resizeColumnsToContents();

    const TestStatistics& t = analysis->test;
    const QLocale locale;
    QString summary = plural(graded.rows.size(), "student", "students") + tr(" graded");
    if (graded.leftOutCount > 0)
        summary += QStringLiteral(", ") + plural(graded.leftOutCount, "row", "rows") + tr(" left out");
    summary += tr(". Mean %1 of %2 right, median %3, standard deviation %4.")
                   .arg(locale.toString(t.mean, 'f', 2))
                   .arg(t.questions)
                   .arg(locale.toString(t.median, 'f', 1))
                   .arg(locale.toString(t.standardDeviation, 'f', 2));
    if (!qIsNaN(t.kr20)) {
        summary += tr(" KR-20 %1").arg(locale.toString(t.kr20, 'f', 2));
        const QString caveat = reliabilityCaveat(t);
        summary += caveat.isEmpty() ? QStringLiteral(".") : QStringLiteral(": %1.").arg(caveat);
    }
    if (decisions && !graded.rows.isEmpty()) {
        // Graded by the teacher's decisions: the points, and who passed.
        double points = 0;
        int passed = 0;
        for (const GradedStudent& row : graded.rows) {
            points += row.points;
            if (row.passed) ++passed;
        }
        summary += tr(" Points: mean %1 of %2")
                       .arg(pointsText(points / double(graded.rows.size())),
                            pointsText(graded.rows.first().maxPoints));
        if (decisions->passMark)
            summary +=
                tr(", %1 passed (pass mark %2%)").arg(passed).arg(pointsText(*decisions->passMark));
        summary += QLatin1Char('.');
    }
    if (const QString undecided = undecidedSentence(graded); !undecided.isEmpty())
        summary += QLatin1Char(' ') + undecided;
    setSpokenText(summary_, summary);
}
