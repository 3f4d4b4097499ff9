// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/ClassPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "teacher/ChartView.h"
#include "teacher/GradebookModel.h"
#include "teacher/Named.h"

namespace {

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
        if (index.column() >= GradebookModel::kFirstAnswer && text.size() == 3 && text.startsWith(QLatin1Char('X'))) {
            option->text = text.mid(1, 1);
            option->font.setStrikeOut(true);
            option->font.setBold(true);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() < GradebookModel::kFirstAnswer)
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
    leftLayout->addWidget(leftOutLabel_);
    leftLayout->addWidget(leftOut_, 1);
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
    charts->addTab(questionsChart_, tr("Questions"));
    charts->addTab(optionsScroll, tr("Options"));
    sayCurrentTab(charts);
    split->addWidget(charts);
    // The gradebook above the charts, across the whole width: at 1280 pixels
    // every answer column of a test of 24 questions shows without scrolling.
    split->setOrientation(Qt::Vertical);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({360, 320});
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

void ClassPage::setQuestionTexts(const QStringList& texts) { optionsChart_->setQuestionTexts(texts); }

void ClassPage::showClass(const GradedClass& graded, int questions) {
    gradebook_->setRows(graded.rows, questions);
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
    setSpokenText(summary_, summary);
}
