// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's window after a test: fixing the key, the roster, the rows
// typed in, and the results saved for students and the school's systems.
#include "teacher/TeacherWindow.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

#include "teacher/ClassPage.h"
#include "teacher/GradingDialogs.h"
#include "teacher/Named.h"

// Regrades the class after a change and saves what comes out of it. Fixing the key, setting a
// roster, choosing a sheet and adding a typed row all hand the session the grading choice now on
// the class page and pass its result to showGraded; the saving steps pass theirs to report. The
// choose methods ask for a path and then call a method that works without a dialog. The two entry
// dialogs do not block: they are opened, returned to the caller, and act when accepted.
void TeacherWindow::buildResultActions(QMenu* file) {
    studentSheetsAction_ = namedAction(file->addAction(tr("Save Result S&heets (PDF)..."), this,
                                                       &TeacherWindow::chooseStudentSheetsFile),
                                       QStringLiteral("studentSheetsAction"));
    studentSheetsAction_->setStatusTip(tr("A page for each student to hand back"));
    studentSheetsFolderAction_ =
        namedAction(file->addAction(tr("Save Result Sheets to a &Folder..."), this,
                                    &TeacherWindow::chooseStudentSheetsFolder),
                    QStringLiteral("studentSheetsFolderAction"));
    studentSheetsFolderAction_->setStatusTip(tr("A PDF for each student, named by student ID"));
    xlsxAction_ = namedAction(file->addAction(tr("Save Gradebook as Spread&sheet (.xlsx)..."), this,
                                              &TeacherWindow::chooseXlsxFile),
                              QStringLiteral("xlsxAction"));
}

// Collects what the dialog shows about one question: its text and key, the letters offered and the
// flags from the item analysis. Returns null when no class is graded or the number is outside 1 to
// the question count; for a test of 20 questions, 0 and 21 are both refused.
FixKeyDialog* TeacherWindow::fixKey(int question) {
    if (!session_.hasClass() || question < 1 || question > session_.count()) return nullptr;
    // One dialog at a time. The earlier one deletes itself on closing, and fixKey_ is a QPointer,
    // so it turns null instead of dangling when that happens.
    if (fixKey_) fixKey_->close();
    QuestionShown shown;
    shown.number = question;
    const QuestionRecord& record = session_.test()->TestQuestions(question);
    shown.text = record.question.text().simplified();
    shown.key = record.answer.trimmedText();
    shown.offered = session_.offeredLetters(question);
    // Items are matched by their question number, not by position, so the loop does not depend on
    // their order or on there being one for this question; without a match the flags stay empty.
    for (const ItemStatistics& item : session_.classGraded().analysis.items) {
        if (item.question != question) continue;
        for (const ItemFlag& flag : item.flags) shown.flags << flag.text;
    }
    fixKey_ = new FixKeyDialog(shown, session_.decisions(), this);
    fixKey_->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is captured itself, not read through fixKey_, so the handler asks the one that
    // was accepted. The decision on the question and the rules for the whole test go into the same
    // copy of the decisions, and decide grades once for both.
    connect(fixKey_, &QDialog::accepted, this, [this, dialog = fixKey_.data()] {
        GradingDecisions decisions =
            session_.withQuestion(dialog->question(), dialog->questionDecision());
        dialog->applyTestRules(&decisions);
        decide(decisions);
    });
    // open() returns at once, unlike exec(), which lets the caller have the dialog while it is
    // still on screen.
    fixKey_->open();
    return fixKey_;
}

// The selected question is noted before the class is graded and shown again, and selected
// afterwards, so the teacher stays at the same place. This happens on a refusal too.
bool TeacherWindow::decide(const GradingDecisions& decisions) {
    const int question = classPage_->selectedQuestion();
    const bool ok = showGraded(session_.decide(decisions, classPage_->choice()));
    classPage_->selectQuestion(question);
    return ok;
}

void TeacherWindow::chooseRoster() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Roster"),
        session_.hasTest() ? QFileInfo(session_.testPath()).absolutePath() : startFolder(),
        tr("Rosters (*.csv);;All files (*)"));
    if (!path.isEmpty()) setRoster(path);
}

// The page is given the roster path the session holds after the step, not the argument, so it
// shows what is in force whether or not the new roster was taken.
bool TeacherWindow::setRoster(const QString& rosterPath) {
    const StepResult result = session_.setRoster(rosterPath, classPage_->choice());
    classPage_->showRoster(session_.rosterPath());
    return showGraded(result);
}

bool TeacherWindow::chooseSheet(const QString& id, qint64 line) {
    return showGraded(session_.chooseSheet(id, line, classPage_->choice()));
}

// A typed row needs an answers file to go into, so an open test is not enough: the graded class
// must name its answers path. Otherwise the user is told and null is returned.
TypedRowDialog* TeacherWindow::typeRow() {
    if (!session_.hasTest() || session_.classGraded().answersPath.isEmpty()) {
        showError(tr("Grade a class first: the row is added to its answers file."));
        return nullptr;
    }
    if (typedRow_) typedRow_->close();
    // The versions and printed-order settings are read from the class page now, when the dialog is
    // built; addTypedRow reads the choice again when the row is accepted.
    typedRow_ = new TypedRowDialog(session_.count(), classPage_->choice().versions,
                                   classPage_->choice().printedOrder, this);
    typedRow_->setAttribute(Qt::WA_DeleteOnClose);
    connect(typedRow_, &QDialog::accepted, this,
            [this, dialog = typedRow_.data()] { addTypedRow(dialog->row()); });
    typedRow_->open();
    return typedRow_;
}

bool TeacherWindow::addTypedRow(const AnswerRow& row) {
    return showGraded(session_.addTypedRow(row, classPage_->choice()));
}

void TeacherWindow::chooseStudentSheetsFile() {
    if (!session_.hasClass()) return;
    // The dialog asks before it replaces a file.
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save Result Sheets"),
        besideFile(session_.classGraded().answersPath, QStringLiteral("-results.pdf")),
        tr("PDF files (*.pdf)"));
    if (!path.isEmpty()) saveStudentSheets(path);
}

bool TeacherWindow::saveStudentSheets(const QString& path) {
    return report(session_.saveStudentSheets(path, localPaper()));
}

void TeacherWindow::chooseStudentSheetsFolder() {
    if (!session_.hasClass()) return;
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Save Result Sheets to a Folder"),
        QFileInfo(session_.classGraded().answersPath).absolutePath());
    if (folder.isEmpty()) return;
    // A folder dialog does not ask about the files in it: asked here.
    const QStringList replaced = session_.studentSheetsReplaced(folder);
    // Names the first file and adds ", ..." when there are more. No is the default button, and
    // closing the box also counts as not Yes, so nothing is replaced without a clear answer.
    if (!replaced.isEmpty() &&
        QMessageBox::question(
            this, tr("Save Result Sheets"),
            tr("%1 in %2 will be replaced (%3). Replace them?")
                .arg(plural(replaced.size(), "file", "files"), native(folder),
                     QFileInfo(replaced.first()).fileName() +
                         (replaced.size() > 1 ? QStringLiteral(", ...") : QString())),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    saveStudentSheetsFolder(folder);
}

// Asks nothing about files already in the folder; that question belongs to
// chooseStudentSheetsFolder, so another caller has to settle it beforehand.
bool TeacherWindow::saveStudentSheetsFolder(const QString& folder) {
    return report(session_.saveStudentSheetsFolder(folder, localPaper()));
}

void TeacherWindow::chooseXlsxFile() {
    if (!session_.hasClass()) return;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save Gradebook as Spreadsheet"),
        besideFile(session_.classGraded().answersPath, QStringLiteral("-grades.xlsx")),
        tr("Spreadsheets (*.xlsx)"));
    if (!path.isEmpty()) saveGradebookXlsx(path);
}

bool TeacherWindow::saveGradebookXlsx(const QString& path) {
    return report(session_.saveGradebookXlsx(path));
}

// ---- end of after the test ----
