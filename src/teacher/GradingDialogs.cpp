// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/GradingDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "teacher/Named.h"

namespace {

// Two dialogs that collect grading input and hand it back as plain values, without saving or
// grading anything themselves. Each constructor fills its fields from what the caller passes and
// ends with a call to sync(), which works out from the widgets what is still missing and enables
// OK only when nothing is. The same sync() runs again on each change that can affect this. Once a
// dialog is accepted, the caller reads the result through questionDecision() and applyTestRules(),
// or through row(). Options count from 0 here, so option 0 is A and option 3 is D.
QChar letter(int option) { return QLatin1Char(char('A' + option)); }

}  // namespace

namespace {

// The figure a field stands for: the one given, when the field still shows it
// as it was set (a figure finer than the field's decimals, or beyond its
// range, is never changed by an OK alone), else the field's own.
double keptValue(const QDoubleSpinBox* field, double given) {
    // What setValue(given) shows: rounded to the decimals as the field rounds,
    // within its range.
    const double rounded = QString::number(given, 'f', field->decimals()).toDouble();
    // For example, a given 0.333 in a field of two decimals shows as 0.33; while the field still
    // holds 0.33 the result is 0.333, and once it is set to 0.5 the result is 0.5. A given 1500 in
    // a field that ends at 1000 shows as 1000 and is likewise kept as 1500.
    const double shown = std::clamp(rounded, field->minimum(), field->maximum());
    return field->value() == shown ? given : field->value();
}

}  // namespace

// Builds the fields from top to bottom and sets their starting values before the signals that
// would react to them are connected. current is only read: the edited values stay in the widgets
// until questionDecision() and applyTestRules() collect them.
FixKeyDialog::FixKeyDialog(const QuestionShown& shown, const GradingDecisions& current,
                           QWidget* parent)
    : QDialog(parent), question_(shown.number) {
    setObjectName(QStringLiteral("fixKeyDialog"));
    setWindowTitle(tr("Fix the Key: Question %1").arg(shown.number));
    auto* layout = new QVBoxLayout(this);

    auto* heading = named(new QLabel, QStringLiteral("fixKeyQuestion"), tr("The question"));
    setSpokenText(heading, tr("Question %1: %2").arg(shown.number).arg(shown.text));
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    if (!shown.flags.isEmpty()) {
        auto* flags =
            named(new QLabel, QStringLiteral("fixKeyFlags"), tr("What the analysis found"));
        QStringList lines;
        for (const QString& flag : shown.flags) lines << QStringLiteral("\u2022 ") + flag;
        setSpokenText(flags, lines.join(QLatin1Char('\n')));
        flags->setWordWrap(true);
        layout->addWidget(flags);
    }

    const QuestionDecision decision = current.at(shown.number);
    auto* rule = named(new QGroupBox(tr("This question")), QStringLiteral("fixKeyRuleBox"),
                       tr("This question"));
    auto* ruleLayout = new QVBoxLayout(rule);
    const QString key = shown.key.trimmed().isEmpty() ? tr("none") : shown.key.trimmed();
    keyRadio_ = named(new QRadioButton(tr("Grade it by the &key (%1)").arg(key)),
                      QStringLiteral("keyRadio"), tr("Grade it by the key"));
    acceptRadio_ = named(new QRadioButton(tr("&Accept these letters:")),
                         QStringLiteral("acceptRadio"), tr("Accept these letters"));
    auto* lettersRow = new QHBoxLayout;
    lettersRow->addWidget(acceptRadio_);
    for (int o = 0; o < 4; ++o) {
        auto* box =
            named(new QCheckBox(QString(letter(o))), QStringLiteral("accept%1Check").arg(letter(o)),
                  tr("Accept %1").arg(letter(o)));
        // The enabled state doubles as the record of which letters the question has: sync() and
        // questionDecision() skip a disabled box even when it is ticked, as it can be when an
        // Accept decision names a letter not offered.
        box->setEnabled(shown.offered[std::size_t(o)]);
        box->setVisible(shown.offered[std::size_t(o)]);
        // An Accept decision of the file, or else the key, ticked to begin with.
        box->setChecked(decision.rule == QuestionDecision::Accept
                            ? decision.accepted[std::size_t(o)]
                            : shown.key.trimmed() == QString(letter(o)));
        letters_[std::size_t(o)] = box;
        lettersRow->addWidget(box);
        // Connected after the starting tick, so that ticking the key's own letter here does not
        // switch a question graded by its key over to Accept. Later, ticking a letter selects
        // Accept by itself, while unticking leaves the rule alone and only lets sync() check
        // whether a letter remains.
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
            if (on) acceptRadio_->setChecked(true);
            sync();
        });
    }
    lettersRow->addStretch(1);
    dropRadio_ = named(new QRadioButton(tr("&Drop it: it counts for no one")),
                       QStringLiteral("dropRadio"), tr("Drop the question"));
    creditRadio_ = named(new QRadioButton(tr("Give &everyone credit for it")),
                         QStringLiteral("creditRadio"), tr("Give everyone credit"));
    // One group makes the four rules exclude each other and gives a single signal to listen to for
    // all of them.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {keyRadio_, acceptRadio_, dropRadio_, creditRadio_}) group->addButton(b);
    switch (decision.rule) {
        case QuestionDecision::Key:
            keyRadio_->setChecked(true);
            break;
        case QuestionDecision::Accept:
            acceptRadio_->setChecked(true);
            break;
        case QuestionDecision::Drop:
            dropRadio_->setChecked(true);
            break;
        case QuestionDecision::CreditAll:
            creditRadio_->setChecked(true);
            break;
    }
    ruleLayout->addWidget(keyRadio_);
    ruleLayout->addLayout(lettersRow);
    ruleLayout->addWidget(dropRadio_);
    ruleLayout->addWidget(creditRadio_);
    auto* pointsForm = new QFormLayout;
    points_ =
        named(new QDoubleSpinBox, QStringLiteral("pointsSpin"), tr("Points for a right answer"));
    // As the grading file allows.
    points_->setRange(0.01, 1000);
    points_->setDecimals(2);
    points_->setSingleStep(0.5);
    // Set after the range and the decimals, since a spin box fits a value to the limits in force
    // at that moment. With the default maximum of 99.99 still in place, 500 points would become
    // 99.99, and keptValue() would take that for an edit.
    points_->setValue(decision.points);
    givenPoints_ = decision.points;
    pointsForm->addRow(tr("&Points for a right answer:"), points_);
    ruleLayout->addLayout(pointsForm);
    layout->addWidget(rule);

    auto* test = named(new QGroupBox(tr("The whole test")), QStringLiteral("fixKeyTestBox"),
                       tr("The whole test"));
    auto* testForm = new QFormLayout(test);
    penalty_ = named(new QDoubleSpinBox, QStringLiteral("penaltySpin"),
                     tr("Points off for each wrong answer"));
    penalty_->setRange(0, 1000);
    penalty_->setDecimals(2);
    penalty_->setSingleStep(0.25);
    penalty_->setValue(current.penalty);
    givenPenalty_ = current.penalty;
    penalty_->setToolTip(
        tr("A blank or an undecided mark is never wrong, and a dropped or "
           "credited question costs nothing."));
    testForm->addRow(tr("Points o&ff for each wrong answer:"), penalty_);
    belowZero_ =
        named(new QCheckBox(tr("Penalties may take a test below &zero points")),
              QStringLiteral("belowZeroCheck"), tr("Penalties may take a test below zero"));
    belowZero_->setChecked(current.belowZero);
    testForm->addRow(QString(), belowZero_);
    auto* passRow = new QHBoxLayout;
    passMarkCheck_ =
        named(new QCheckBox(tr("Pass &mark:")), QStringLiteral("passMarkCheck"), tr("Pass mark"));
    passMark_ = named(new QDoubleSpinBox, QStringLiteral("passMarkSpin"),
                      tr("Pass mark, percent of the points"));
    passMark_->setRange(0, 100);
    passMark_->setDecimals(2);
    passMark_->setSuffix(tr(" % of the points"));
    // Without a pass mark the field offers 50 as a starting point, but the figure counts only if
    // the box is ticked: applyTestRules() ignores it otherwise.
    passMark_->setValue(current.passMark.value_or(50));
    givenPassMark_ = current.passMark.value_or(50);
    passMarkCheck_->setChecked(current.passMark.has_value());
    passRow->addWidget(passMarkCheck_);
    passRow->addWidget(passMark_);
    passRow->addStretch(1);
    testForm->addRow(passRow);
    layout->addWidget(test);

    problem_ = named(new QLabel, QStringLiteral("fixKeyProblem"), tr("What is missing"));
    problem_->setWordWrap(true);
    layout->addWidget(problem_);
    buttons_ = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel),
                     QStringLiteral("fixKeyButtons"), tr("OK or Cancel"));
    named(buttons_->button(QDialogButtonBox::Ok), QStringLiteral("fixKeyOk"),
          tr("Save the decisions and grade again"));
    named(buttons_->button(QDialogButtonBox::Cancel), QStringLiteral("fixKeyCancel"), tr("Cancel"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);
    connect(group, &QButtonGroup::buttonToggled, this, [this] { sync(); });
    connect(passMarkCheck_, &QCheckBox::toggled, this, [this] { sync(); });
    // The rule and the pass mark box were set before their signals were connected, so this call is
    // what gives the dependent fields, the problem line and OK their first state. It has to come
    // last because sync() uses widgets from all over the dialog.
    sync();
}

// Takes everything from the widgets' present state and nothing from the signal that led here, so
// it can be called after any change and more than once for the same one. All the widgets must
// exist by then.
void FixKeyDialog::sync() {
    const bool accept = acceptRadio_->isChecked();
    bool any = false;
    // Ticks remain when another rule is chosen, so they matter only together with Accept: with the
    // key rule selected and no letter ticked, OK stays enabled.
    for (QCheckBox* box : letters_) any = any || (box->isEnabled() && box->isChecked());
    // Points mean nothing for a question that counts for no one.
    points_->setEnabled(!dropRadio_->isChecked());
    passMark_->setEnabled(passMarkCheck_->isChecked());
    const QString problem = accept && !any ? tr("Tick at least one letter to accept.") : QString();
    setSpokenText(problem_, problem);
    problem_->setVisible(!problem.isEmpty());
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

// The key rule has no branch of its own: if none of the other three is selected, the rule stays
// the one a new QuestionDecision starts with. Letters ticked under another rule are not passed on.
QuestionDecision FixKeyDialog::questionDecision() const {
    QuestionDecision decision;
    if (acceptRadio_->isChecked()) {
        decision.rule = QuestionDecision::Accept;
        for (int o = 0; o < 4; ++o)
            decision.accepted[std::size_t(o)] =
                letters_[std::size_t(o)]->isEnabled() && letters_[std::size_t(o)]->isChecked();
    } else if (dropRadio_->isChecked()) {
        decision.rule = QuestionDecision::Drop;
    } else if (creditRadio_->isChecked()) {
        decision.rule = QuestionDecision::CreditAll;
    }
    // A dropped question keeps the points a new QuestionDecision starts with, whatever the
    // disabled field shows.
    if (decision.rule != QuestionDecision::Drop) decision.points = keptValue(points_, givenPoints_);
    return decision;
}

// Changes only the penalty, its floor and the pass mark, and leaves the decisions on single
// questions as they were. An unticked pass mark is cleared, not set to 0: a pass mark of 0 is
// still a pass mark, and GradebookModel adds its passed column whenever there is one. The pointer
// must not be null.
void FixKeyDialog::applyTestRules(GradingDecisions* decisions) const {
    decisions->penalty = keptValue(penalty_, givenPenalty_);
    decisions->belowZero = belowZero_->isChecked();
    if (passMarkCheck_->isChecked())
        decisions->passMark = keptValue(passMark_, givenPassMark_);
    else
        decisions->passMark.reset();
}

// printedOrder changes only the instructions shown. row() returns the letters in the order typed,
// so the caller has to pass the order in which the class is really graded.
TypedRowDialog::TypedRowDialog(int questions, int versions, bool printedOrder, QWidget* parent)
    : QDialog(parent), questions_(questions) {
    setObjectName(QStringLiteral("typedRowDialog"));
    setWindowTitle(tr("Type a Row"));
    auto* layout = new QVBoxLayout(this);
    auto* intro =
        new QLabel(tr("For a sheet that could not be scanned: the row is added to the "
                      "class's answers file and the class graded again."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    id_ = named(new QLineEdit, QStringLiteral("typedIdEdit"), tr("Student ID"));
    form->addRow(tr("Student &ID:"), id_);
    name_ = named(new QLineEdit, QStringLiteral("typedNameEdit"), tr("Name"));
    form->addRow(tr("&Name:"), name_);
    version_ = named(new QSpinBox, QStringLiteral("typedVersionSpin"), tr("Version"));
    // Version 0 can be chosen whatever the class has. With 4 versions the range is 0 to 4 and
    // starts at 1; with 1 version or none it starts at 0.
    version_->setRange(0, qMax(versions, 0));
    version_->setSpecialValueText(tr("0 (the test's own order)"));
    version_->setValue(versions > 1 ? 1 : 0);
    form->addRow(tr("&Version:"), version_);
    answers_ = named(new QLineEdit, QStringLiteral("typedAnswersEdit"), tr("Answers"));
    answers_->setPlaceholderText(tr("%1 letters: A-D, - for none, * undecided").arg(questions));
    // Accepts any length up to the number of questions, so that a row can be typed letter by
    // letter; that it is complete is for sync() to check. With 40 questions a 41st character is
    // refused. Small letters are let in because row() raises them.
    answers_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Da-d*-]{0,%1}").arg(questions)), answers_));
    // Wide enough for every letter of the test to show at once.
    answers_->setMinimumWidth(
        answers_->fontMetrics().horizontalAdvance(QString(std::max(questions, 10) + 3, QLatin1Char('W'))));
    form->addRow(tr("&Answers:"), answers_);
    layout->addLayout(form);
    // Which order the letters go in, as the answers file holds them.
    auto* order = named(new QLabel(printedOrder
                                       ? tr("Type the answers as the student's sheet has them: "
                                            "in the order the student's version printed the "
                                            "questions, with the letters printed there.")
                                       : tr("Type the answers in the test's own order, as "
                                            "the answers file holds them: question 1 of the "
                                            "test first, each with the letter of its option "
                                            "in the test (not as a scrambled version printed "
                                            "it).")),
                        QStringLiteral("typedOrderLabel"), tr("Order of the answers"));
    order->setWordWrap(true);
    layout->addWidget(order);
    problem_ = named(new QLabel, QStringLiteral("typedRowProblem"), tr("What is missing"));
    problem_->setWordWrap(true);
    layout->addWidget(problem_);
    buttons_ = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel),
                     QStringLiteral("typedRowButtons"), tr("OK or Cancel"));
    named(buttons_->button(QDialogButtonBox::Ok), QStringLiteral("typedRowOk"),
          tr("Add the row and grade again"));
    named(buttons_->button(QDialogButtonBox::Cancel), QStringLiteral("typedRowCancel"),
          tr("Cancel"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);
    // Only the ID and the answers can hold back OK, so the name and the version need no
    // connection; an empty name is accepted.
    connect(id_, &QLineEdit::textChanged, this, [this] { sync(); });
    connect(answers_, &QLineEdit::textChanged, this, [this] { sync(); });
    sync();
}

// Names one problem at a time, the ID before the answers. The length must match exactly because a
// letter's place tells its question: a blank has to be typed as -, or the letters after it would
// move up by one. With 38 characters for 40 questions the line reads "38 of 40 answers typed."
void TypedRowDialog::sync() {
    QString problem;
    if (id_->text().trimmed().isEmpty())
        problem = tr("Type the student ID.");
    else if (answers_->text().size() != questions_)
        problem = tr("%1 of %2 answers typed.").arg(answers_->text().size()).arg(questions_);
    setSpokenText(problem_, problem);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

// Meant to be read after OK, when sync() has seen an ID and the full number of answers; before
// that the row may be incomplete. The ID loses its outer spaces, just as sync() tested it, the
// name also has its inner runs of spaces reduced to one, and "ab-*" becomes "AB-*".
AnswerRow TypedRowDialog::row() const {
    return {id_->text().trimmed(), name_->text().simplified(), version_->value(),
            answers_->text().toUpper()};
}
