// SPDX-License-Identifier: GPL-3.0-or-later
// After the test: the teacher's decisions, the roster, the sheets chosen,
// typed rows, and each student's result.
#include "teacher/TeacherSession.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "classdata/Roster.h"
#include "classresults/ClassReport.h"
#include "classresults/GradebookXlsx.h"
#include "files/Files.h"
#include "jobs/ImportJob.h"
#include "paper/AnswerSheet.h"
#include "paper/HandOut.h"
#include "teacher/SessionSteps.h"
#include "teacher/Words.h"
#include "testfile/TestFile.h"

using namespace sessionsteps;

// Applies what the teacher settles after a test, and writes the results out. Decisions, rosters,
// chosen sheets, typed rows and batches are first checked or stored, then taken into the session's
// members, and then the class is graded again so that class_ reflects them. When folder_ is set,
// sheet choices and typed rows are stored through it and grading draws on its batches; otherwise
// grading goes back to the answers file named in class_. The result sheets and the spreadsheet are
// made from class_.rows as last graded, so they need a graded class.
std::array<bool, 4> TeacherSession::offeredLetters(int question) const {
    std::array<bool, 4> offered{};
    if (!test_ || question < 1 || question > count_) return offered;
    const QuestionRecord& record = test_->TestQuestions(question);
    const bool trueFalse = isTrueFalse(record);
    const QString options[4] = {record.opt1.trimmedText(), record.opt2.trimmedText(),
                                record.opt3.trimmedText(), record.opt4.trimmedText()};
    // A true/false question offers A and B whatever its option texts hold. For others a blank text
    // means no such option: "Paris", "Rome", "", "" gives true, true, false, false.
    for (int o = 0; o < 4; ++o)
        offered[std::size_t(o)] = trueFalse ? o < 2 : !options[o].trimmed().isEmpty();
    return offered;
}

QString TeacherSession::gradingPath() const {
    return test_ ? gradingFilePath(testPath_) : QString();
}

const GradingDecisions* TeacherSession::decisionsInForce() const {
    return hasDecisions_ ? &decisions_ : nullptr;
}

// Everything is reset first, so the decisions of the test opened before cannot carry over. A
// missing file is no error and leaves hasDecisions_ false; an unreadable one sets gradingError_ as
// well, which makes decide refuse to write over it.
void TeacherSession::readGradingBeside() {
    decisions_ = GradingDecisions();
    hasDecisions_ = false;
    gradingError_.clear();
    const QString path = gradingPath();
    if (!QFileInfo::exists(path)) return;
    const GradingDecisionsResult read = readGradingFile(path, count_);
    if (!read) {
        gradingError_ = native(read.error) + tr("; graded by the key until it is mended.");
        return;
    }
    decisions_ = read.decisions;
    hasDecisions_ = true;
}

// Works on a copy; nothing is saved or graded until the result is given to decide.
GradingDecisions TeacherSession::withQuestion(int question,
                                              const QuestionDecision& decision) const {
    GradingDecisions changed = decisions_;
    if (decision == QuestionDecision())
        changed.questions.remove(question);
    else
        changed.questions.insert(question, decision);
    return changed;
}

// An open class folder goes first, since its answers are put together from batches and are not a
// file that grade could open. With nothing graded yet this is a success with an empty status, not
// a failure.
StepResult TeacherSession::gradeAgain(const GradingChoice& choice) {
    if (folder_) return gradeClassFolder(choice);
    if (!test_ || class_.answersPath.isEmpty()) return done(QString());
    return grade(class_.answersPath, choice);
}

// The decisions are turned into the file's bytes, parsed back and checked against the test's
// options before anything is written. Once the file is saved the decisions stand, even if grading
// again fails; the result then has ok false, and its error says that they were saved.
StepResult TeacherSession::decide(const GradingDecisions& decisions, const GradingChoice& choice) {
    if (!test_) return {};
    if (!gradingError_.isEmpty())
        return failed(tr("%1: it could not be read, so it is not replaced; mend it or move it "
                         "away, then open the test again.")
                          .arg(native(gradingPath())));
    // What is saved must read back as it was meant: the reader's checks are
    // the rules (a question left to count, letters A-D, points above 0).
    const QByteArray bytes = gradingJson(decisions);
    const GradingDecisionsResult parsed = parseGradingJson(bytes, count_);
    if (!parsed) return failed(parsed.error);
    const GradingDecisions& readBack = parsed.decisions;
    // The parser is given only the number of questions, so whether a letter exists has to be
    // checked here against the open test. Accepting C for true/false question 12 finds accepted[2]
    // set and offered[2] not, and is refused with "Question 12 has no option C."
    for (auto it = readBack.questions.cbegin(); it != readBack.questions.cend(); ++it) {
        if (it->rule != QuestionDecision::Accept) continue;
        // A true/false question has no C or D to accept.
        const std::array<bool, 4> offered = offeredLetters(it.key());
        for (int letter = 0; letter < 4; ++letter) {
            if (it->accepted[std::size_t(letter)] && !offered[std::size_t(letter)])
                return failed(tr("Question %1 has no option %2.")
                                  .arg(it.key())
                                  .arg(QChar(QLatin1Char(char('A' + letter)))));
        }
    }
    // Written before decisions_ changes, so after a failed write the session still grades by the
    // decisions it had.
    if (const QString error = saveWhole(gradingPath(), bytes); !error.isEmpty())
        return failed(error);
    decisions_ = readBack;
    hasDecisions_ = true;
    StepResult saved = done(tr("Saved the decisions to %1.").arg(native(gradingPath())));
    if (class_.answersPath.isEmpty()) return saved;
    StepResult graded = gradeAgain(choice);
    if (graded.ok)
        graded.status =
            tr("Saved the decisions to %1 and graded the class again.").arg(native(gradingPath()));
    else  // saved all the same: say so, and why the table is not new
        graded.error = tr("Saved the decisions to %1, but the class could not be graded again: %2")
                           .arg(native(gradingPath()), graded.error);
    return graded;
}

// The roster is read, and stored in the class folder if one is open, before roster_ changes; a
// failure in either leaves the old one in force. With no class graded yet it is simply kept, and
// gradingSettings passes it to the next grading.
StepResult TeacherSession::setRoster(const QString& rosterPath, const GradingChoice& choice) {
    QList<Student> students;
    if (!rosterPath.isEmpty()) {
        const RosterResult roster = readRosterFile(rosterPath);
        if (!roster) return failed(roster.error);
        students = roster.students;
    }
    // A roster names the students; it changes no sheet, so the sheets chosen
    // stay chosen (it once undid them silently).
    QStringList notes;
    if (folder_ && !rosterPath.isEmpty()) {
        const ClassResult kept = folder_->setRoster(rosterPath);
        if (!kept) return failed(kept.error);
        notes = kept.notes;
    }
    roster_ = students;
    rosterPath_ = folder_ && !rosterPath.isEmpty() ? folder_->rosterPath() : rosterPath;
    QString status =
        rosterPath.isEmpty()
            ? tr("No roster.")
            : tr("Roster %1: %2.")
                  .arg(native(rosterPath), plural(students.size(), "student", "students"));
    if (!chosenSheets_.isEmpty()) status += tr(" The sheets chosen still count.");
    for (const QString& note : notes) status += QLatin1Char(' ') + note + QLatin1Char('.');
    if (!test_ || class_.answersPath.isEmpty()) return done(status);
    StepResult graded = gradeAgain(choice);
    if (graded.ok) graded.status = status;
    return graded;
}

StepResult TeacherSession::chooseSheet(const QString& id, qint64 line,
                                       const GradingChoice& choice) {
    if (!test_ || !hasClass()) return {};
    // The choice is tried on a copy, to learn whether the line is one of the student's sheets. The
    // reconciliation in class_ is not edited; grading again makes a new one.
    ClassReconciliation reconciliation = class_.reconciliation;
    if (!::chooseSheet(reconciliation, id, line))
        return failed(tr("Line %1 is not one of the sheets of student %2.").arg(line).arg(id));
    if (folder_) {
        const ClassAnswers answers = folder_->answers();
        const QString place = answers.placeOf(line);
        // The folder stores a choice by batch and row, while the caller gives a line of the
        // combined answers. "batch 3, row 5" splits into "batch 3" and "5"; dropping the six
        // characters of "batch " leaves "3", and row 5 is passed on as 4, counted from 0. This
        // depends on the exact wording placeOf returns.
        const QStringList parts = place.split(QStringLiteral(", row "));
        const QString batch = parts.value(0).mid(QStringLiteral("batch ").size());
        const ClassResult saved = folder_->chooseSheet(id, batch, parts.value(1).toInt() - 1);
        if (!saved) return failed(saved.error);
    }
    // What grading a plain answers file uses. With a class folder open, gradeClassFolder replaces
    // the whole table with the folder's own choices, which is why the choice had to be saved there
    // first.
    chosenSheets_.insert(id.trimmed(), line);
    StepResult graded = gradeAgain(choice);
    if (graded.ok) graded.status = tr("Line %1 counts for student %2.").arg(line).arg(id.trimmed());
    return graded;
}

// With a class folder open the row goes into the folder; otherwise it is appended to the answers
// file itself. Either way the class is graded again from what was stored, not from the row in
// memory.
StepResult TeacherSession::addTypedRow(const AnswerRow& row, const GradingChoice& choice) {
    if (test_ && folder_) {
        const ClassResult added = folder_->addTypedRow(row);
        if (!added) return failed(added.error);
        StepResult graded = gradeAgain(choice);
        if (graded.ok)
            graded.status = tr("Added student %1 to the class's typed rows and graded the class "
                               "again.")
                                .arg(row.studentId.trimmed());
        return graded;
    }
    if (!test_ || class_.answersPath.isEmpty()) return {};
    const QString path = class_.answersPath;
    if (const FileResult added = ::addTypedRow(path, row, count_); !added)
        return failed(tr("%1: %2; nothing was added.").arg(native(path), added.error));
    StepResult graded = gradeAgain(choice);
    if (graded.ok)
        graded.status = tr("Added student %1 to %2 and graded the class again.")
                            .arg(row.studentId.trimmed(), native(path));
    return graded;
}

StudentSheetOptions TeacherSession::sheetOptions(QPageSize::PageSizeId paper) const {
    StudentSheetOptions options;
    options.title = QFileInfo(testPath_).completeBaseName();
    options.pageSize = paper;
    options.decisions = decisionsInForce();
    // Numbered as each student's paper was, when the versions are known: as
    // the teacher gave them, or as a scan's sheets said them (each sheet names
    // its version and the seed it was made from).
    // (A scan's version 1 is the first scrambled version, as printed; the
    // Class page's 1 is the test's own order.)
    int versions = lastChoice_.versions > 1 ? lastChoice_.versions : 0;
    std::optional<quint32> seed;
    if (const QString text = lastChoice_.seed.trimmed(); !text.isEmpty()) {
        // Text that is no valid seed can get this far, because gradingSettings parses it only for
        // answers in printed order. It is ignored here, which leaves room for the scanned seed.
        if (const SeedResult parsed = parseSeed(text)) seed = parsed.seed;
    }
    if (scannedSeed_ && QFileInfo(class_.answersPath).absoluteFilePath() == scannedAnswers_) {
        // The highest version seen stands for the number of versions: rows of versions 1, 3 and 2,
        // with none given by the teacher, make it 3. A seed the teacher typed goes before the
        // scanned one.
        for (const GradedStudent& row : class_.rows) versions = std::max(versions, row.version);
        if (!seed) seed = scannedSeed_;
    }
    // 0 means the versions are not known; options.versions is then left as it was made. A number
    // above MaxVersions is treated the same way.
    if (versions >= 1 && versions <= MaxVersions) {
        PaperRequest printed;
        printed.versions = versions;
        if (seed) printed.seed = *seed;
        options.versions = paperSet(*test_, count_, printed, testPath_).versions;
    }
    return options;
}

StepResult TeacherSession::saveStudentSheets(const QString& path,
                                             QPageSize::PageSizeId paper) const {
    if (!test_ || !hasClass()) return {};
    if (const QString refusal = overwriteRefusal(path, {testPath_, class_.answersPath});
        !refusal.isEmpty())
        return failed(refusal);
    const QByteArray pdf = studentSheetsPdf(class_.rows, *test_, count_, sheetOptions(paper));
    if (pdf.isEmpty()) return failed(tr("%1: %2").arg(native(path), tr("Unknown error")));
    if (const QString error = writeOutput(path, pdf); !error.isEmpty()) return failed(error);
    return done(
        tr("Saved %1 to %2.")
            .arg(plural(class_.rows.size(), "result sheet", "result sheets"), native(path)));
}

QStringList TeacherSession::studentSheetsReplaced(const QString& folder) const {
    QStringList replaced;
    if (!hasClass()) return replaced;
    const QDir dir(folder);
    QSet<QString> names;
    for (const GradedStudent& student : class_.rows) {
        // As the folder writer names them: a second of one name (in any
        // case, for a desktop's folders) gets "-2".
        const QString name = studentSheetFileName(student.id);
        QString file = name;
        // chopped(4) takes off ".pdf" before the number goes on: three students whose name comes
        // out as "1001.pdf" get "1001.pdf", "1001-2.pdf" and "1001-3.pdf". The numbering has to
        // match writeStudentSheetFolder, or the wrong files would be listed as replaced.
        for (int n = 2; names.contains(file.toLower()); ++n)
            file = name.chopped(4) + QStringLiteral("-%1.pdf").arg(n);
        names.insert(file.toLower());
        if (QFileInfo::exists(dir.filePath(file))) replaced << dir.filePath(file);
    }
    return replaced;
}

StepResult TeacherSession::saveStudentSheetsFolder(const QString& folder,
                                                   QPageSize::PageSizeId paper) const {
    if (!test_ || !hasClass()) return {};
    const FileResult written =
        writeStudentSheetFolder(folder, class_.rows, *test_, count_, sheetOptions(paper));
    // written.path is named here rather than folder, so the message points at what could not be
    // written.
    if (!written)
        return failed(tr("%1: cannot write: %2").arg(native(written.path), written.error));
    return done(
        tr("Saved %1 into %2.")
            .arg(plural(class_.rows.size(), "result sheet", "result sheets"), native(folder)));
}

StepResult TeacherSession::saveGradebookXlsx(const QString& path) const {
    if (!test_ || !hasClass()) return {};
    if (const QString refusal = overwriteRefusal(path, {testPath_, class_.answersPath});
        !refusal.isEmpty())
        return failed(refusal);
    GradebookXlsx workbook(count_, decisionsInForce());
    if (!workbook.ok())
        return failed(tr("%1: cannot write: %2").arg(native(path), workbook.error()));
    for (const GradedStudent& student : class_.rows) workbook.add(student);
    if (const FileResult saved = workbook.save(path); !saved)
        return failed(tr("%1: cannot write: %2").arg(native(path), saved.error));
    return done(tr("Saved the gradebook to %1.").arg(native(path)));
}

// folder_ is set only after open, because open resets it along with the class. If the test cannot
// be opened, the session is left with neither a test nor a class folder.
StepResult TeacherSession::openClass(const QString& folder, const GradingChoice& choice) {
    QString error;
    std::optional<ClassFolder> opened = ClassFolder::open(folder, &error);
    if (!opened) return failed(error);
    const OpenedTest test = open(opened->testPath());
    if (!test.ok) return failed(test.error);
    folder_ = std::move(opened);
    QString rosterError;
    // An unreadable roster does not stop the class from opening: it is graded all the same, and
    // the roster's error is put into the result afterwards, where it may stand beside ok.
    roster_ = folder_->roster(&rosterError);
    rosterPath_ = rosterError.isEmpty() ? folder_->rosterPath() : QString();
    StepResult graded = gradeClassFolder(choice);
    if (!rosterError.isEmpty()) graded.error = rosterError;
    if (graded.ok && graded.status.isEmpty())
        graded.status = tr("Class %1 opened: %2.")
                            .arg(native(folder_->path()),
                                 plural(int(folder_->batches().size()), "batch", "batches"));
    return graded;
}

StepResult TeacherSession::gradeClassFolder(const GradingChoice& choice) {
    if (!folder_ || !test_) return {};
    QString error;
    const ClassAnswers answers = folder_->answers(&error);
    if (!error.isEmpty()) return failed(error);
    const QString name = QDir(folder_->path()).filePath(QStringLiteral("batches"));
    // The class's choices, by batch and row, as lines of the answers graded.
    class_.answersPath = name;
    // gradeDevice forgets the chosen sheets when the answers path differs from the one in class_.
    // With class_.answersPath already set to the same name, the choices loaded here survive into
    // the grading.
    chosenSheets_ = answers.chosenSheets;
    StepResult graded = folder_->batches().isEmpty() ? done(QString())
                                                     : gradeAnswers(answers.csv, name, choice);
    // Choices that no longer apply take the place of the usual "Graded" status, so that the
    // teacher gets to read them.
    if (graded.ok && !answers.mootChoices.isEmpty())
        graded.status = answers.mootChoices.join(QStringLiteral("; ")) + QLatin1Char('.');
    return graded;
}

StepResult TeacherSession::addBatch(BatchKind kind, const QList<AnswerRow>& rows,
                                    const QString& source, const QString& sourceKey, bool replace,
                                    const GradingChoice& choice, ClassResult* result) {
    if (!folder_) return failed(tr("Open a class first."));
    ClassBatch batch;
    const ClassResult added = folder_->addBatch(kind, rows, source, sourceKey, replace, &batch);
    // Handed out before the check for failure, so that a caller can see a refusal that only needs
    // confirming and call again with replace set. Once added, the batch stays in the folder even
    // if the grading below fails.
    if (result) *result = added;
    if (!added) return failed(added.error);
    StepResult graded = gradeClassFolder(choice);
    if (graded.ok) {
        graded.status = tr("Batch %1 added: %2; the class graded again.")
                            .arg(batch.id, plural(int(rows.size()), "row", "rows"));
        for (const QString& note : added.notes) graded.status += QLatin1Char(' ') + note + QLatin1Char('.');
    }
    return graded;
}
