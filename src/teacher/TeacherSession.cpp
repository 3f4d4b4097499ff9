// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/TeacherSession.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "classdata/Roster.h"
#include "classresults/ClassReport.h"
#include "classresults/GradebookXlsx.h"
#include "files/Files.h"
#include "jobs/ImportJob.h"
#include "paper/AnswerSheet.h"
#include "paper/HandOut.h"
#include "paper/ScanRun.h"
#include "teacher/Words.h"
#include "testfile/TestFile.h"
#include "testfile/TestInspection.h"

namespace {

StepResult failed(const QString& error, std::optional<QStringList> messages = std::nullopt) {
    StepResult result;
    result.error = error;
    result.messages = std::move(messages);
    return result;
}

StepResult done(const QString& status, std::optional<QStringList> messages = std::nullopt) {
    StepResult result;
    result.ok = true;
    result.status = status;
    result.messages = std::move(messages);
    return result;
}

// Through the writer tsttool uses: the old file stays until every byte is
// down, and a write cut short by a full disk fails instead of leaving a short
// file reported as saved (as a buffered QSaveFile does in Qt 6.4). A failure
// is told as "FILE: REASON"; for what tsttool also writes (exports,
// hand-outs, keys, sheets), in its words "FILE: cannot write: REASON".
QString saveWhole(const QString& path, const QByteArray& bytes) {
    const FileResult written = writeFileAtomically(path, bytes);
    return written ? QString() : QStringLiteral("%1: %2").arg(native(path), written.error);
}

QString writeOutput(const QString& path, const QByteArray& bytes) {
    const FileResult written = writeFileAtomically(path, bytes);
    return written ? QString()
                   : TeacherSession::tr("%1: cannot write: %2").arg(native(path), written.error);
}

}  // namespace

TeacherSession::TeacherSession() = default;
TeacherSession::~TeacherSession() = default;

OpenedTest TeacherSession::open(const QString& path) {
    auto data = std::make_unique<TestProgram>();
    qint16 count = 0;
    const Inspection inspection = inspectTestFile(path, data.get(), &count);
    OpenedTest opened;
    opened.name = QFileInfo(path).fileName();
    for (const Fault& fault : inspection.faults) opened.findings << faultLine(opened.name, fault);
    clearClass();
    if (const Fault* stop = inspection.stopping()) {
        // The test program would refuse this file, so there is nothing to grade on.
        opened.error = faultLine(opened.name, *stop);
        close();
        return opened;
    }
    test_ = std::move(data);
    count_ = count;
    testPath_ = path;
    readGradingBeside();
    opened.ok = true;
    return opened;
}

void TeacherSession::close() {
    test_.reset();
    count_ = 0;
    testPath_.clear();
    decisions_ = GradingDecisions();
    hasDecisions_ = false;
    gradingError_.clear();
    clearClass();
}

void TeacherSession::clearClass() {
    class_ = GradedClass();
    chosenSheets_.clear();
}

TeacherSession::GradingSettings TeacherSession::gradingSettings(const GradingChoice& choice) const {
    GradingSettings made;
    GradeClassSettings& settings = made.settings;
    settings.test = test_.get();
    settings.count = count_;
    settings.testPath = testPath_;
    settings.decisions = decisionsInForce();
    settings.roster = roster_;
    settings.chosenSheets = chosenSheets_;
    settings.keepRows = true;  // the rows the table shows, as graded
    settings.analyse = true;
    if (choice.versions < 2) return made;  // the test's own order: any version number is taken
    settings.versions = choice.versions;
    if (!choice.printedOrder) return made;
    // The versions exactly as the hand-out made them from the same seed.
    settings.printedOrder = true;
    if (const QString seed = choice.seed.trimmed(); !seed.isEmpty()) {
        const SeedResult value = parseSeed(seed);
        if (!value) {
            made.error = tr("The seed is a number from 0 to 4294967295.");
            return made;
        }
        settings.seed = value.seed;
    }
    return made;
}

StepResult TeacherSession::grade(const QString& answersPath, const GradingChoice& choice) {
    if (!test_) return {};
    QFile answers(answersPath);
    if (!answers.open(QIODevice::ReadOnly))
        return failed(tr("%1: %2").arg(native(answersPath), answers.errorString()));
    return gradeDevice(answers, answersPath, choice);
}

StepResult TeacherSession::gradeAnswers(const QByteArray& answers, const QString& answersPath,
                                        const GradingChoice& choice) {
    if (!test_) return {};
    QByteArray bytes = answers;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return gradeDevice(device, answersPath, choice);
}

QString undecidedSentence(const GradedClass& graded) {
    if (graded.undecidedAnswers == 0) return QString();
    QString who = graded.undecidedNamed.join(QStringLiteral(", "));
    if (const qint64 more = graded.undecidedStudents - graded.undecidedNamed.size(); more > 0)
        who += TeacherSession::tr(" and %1 more").arg(more);
    return TeacherSession::tr("%1 counted wrong, of %2 (%3): review their sheets.")
        .arg(plural(int(graded.undecidedAnswers), "undecided answer", "undecided answers"),
             plural(int(graded.undecidedStudents), "student", "students"), who);
}

StepResult TeacherSession::gradeDevice(QIODevice& answers, const QString& answersPath,
                                       const GradingChoice& choice) {
    GradingSettings made = gradingSettings(choice);
    if (!made.error.isEmpty()) return failed(made.error);
    // Another class: the sheets chosen for the last one mean nothing here.
    if (QFileInfo(answersPath).absoluteFilePath() !=
        QFileInfo(class_.answersPath).absoluteFilePath()) {
        chosenSheets_.clear();
        made.settings.chosenSheets.clear();
    }
    made.settings.answers = &answers;
    made.settings.answersPath = answersPath;
    const GradeClassResult result = runGradeClass(made.settings);
    if (result.stop == GradeClassResult::Answers)
        return failed(tr("%1: %2").arg(native(answersPath), result.failedReason));
    // Said as the window says everything, a sentence of its own.
    if (result.grading.answersInTestOrder)
        return failed(tr("These answers stand in the test's own order already (a scan writes them "
                         "so): they cannot be put back from printed order."));
    if (!result.error.isEmpty()) return failed(result.error);
    GradedClass graded;
    graded.answersPath = answersPath;
    graded.reconciliation = result.reconciliation;
    const QString name = QFileInfo(answersPath).fileName();
    for (const RowProblem& problem : result.leftOut)
        graded.leftOut << tr("%1:%2: %3; left out").arg(name).arg(problem.line).arg(problem.reason);
    graded.leftOutCount = result.grading.leftOut;
    if (result.grading.graded == 0) {
        class_ = GradedClass();
        class_.answersPath = answersPath;  // to grade again with other options
        class_.leftOut = graded.leftOut;
        class_.leftOutCount = graded.leftOutCount;
        StepResult none = failed(tr("%1: no row could be graded.").arg(name));
        none.classChanged = true;
        return none;
    }
    graded.gradebook = result.gradebook;
    graded.rows = result.rows;
    graded.undecidedAnswers = result.grading.undecidedAnswers;
    graded.undecidedStudents = result.grading.undecidedRows;
    for (const UndecidedRow& row : result.grading.undecided) {
        graded.undecidedNamed << (row.name.isEmpty()
                                      ? row.studentId
                                      : QStringLiteral("%1 (%2)").arg(row.studentId, row.name));
    }
    graded.analysis = result.analysis;
    const QString undecided = undecidedSentence(graded);
    class_ = std::move(graded);
    lastChoice_ = choice;
    StepResult gradedResult =
        done(tr("Graded %1.").arg(native(answersPath)) +
             (undecided.isEmpty() ? QString() : QLatin1Char(' ') + undecided));
    gradedResult.classChanged = true;
    return gradedResult;
}

StepResult TeacherSession::saveGradebook(const QString& path) const {
    if (!hasClass()) return {};
    if (const QString error = saveWhole(path, class_.gradebook); !error.isEmpty())
        return failed(error);
    return done(tr("Saved the gradebook to %1.").arg(native(path)));
}

StepResult TeacherSession::saveReport(const QString& path, QPageSize::PageSizeId paper) const {
    if (!test_ || !hasClass()) return {};
    ClassReportOptions options;
    options.title = QFileInfo(testPath_).completeBaseName();
    options.pageSize = paper;
    if (const GradingDecisions* decisions = decisionsInForce())
        options.decisions = decisionTexts(*decisions, *test_);
    const QByteArray pdf = classReportPdf(class_.analysis, *test_, options);
    // The report could not be drawn; the file was never opened.
    if (pdf.isEmpty()) return failed(tr("%1: %2").arg(native(path), tr("Unknown error")));
    if (const QString error = saveWhole(path, pdf); !error.isEmpty()) return failed(error);
    return done(tr("Saved the report to %1.").arg(native(path)));
}

StepResult TeacherSession::exportTest(const QString& path, ExportFormat format) const {
    if (!test_) return {};
    if (const QString refusal = overwriteRefusal(path, {testPath_}); !refusal.isEmpty())
        return failed(refusal);
    const QString name = QFileInfo(testPath_).fileName();
    const ExportedTest exported = ::exportTest(*test_, count_, format);
    QStringList lines;
    for (const QString& warning : exported.warnings) lines << name + QStringLiteral(": ") + warning;
    QStringList leftOut;
    for (const QString& note : exported.leftOut) leftOut << name + QStringLiteral(": ") + note;
    if (!exported.error.isEmpty())
        return failed(name + QStringLiteral(": ") + exported.error, lines + leftOut);
    // What was left out is told only once it is written.
    if (const QString error = writeOutput(path, exported.bytes); !error.isEmpty())
        return failed(error, lines);
    StepResult result = done(tr("Exported %1 to %2.").arg(name, native(path)), lines + leftOut);
    if (!exported.everyQuestion)
        result.error = tr("Exported %1 to %2, but questions were left out: see the messages.")
                           .arg(name, native(path));
    return result;
}

StepResult TeacherSession::importQuestions(const QString& source, ImportFormat format,
                                           const QString& questions, const QString& target) const {
    ImportSettings settings;
    if (!questions.trimmed().isEmpty()) {
        const QuestionRangeResult read = parseQuestionRange(questions);
        if (!read) return failed(tr("Questions: %1").arg(read.error));
        settings.range = read.range;
    }
    settings.source = source;
    settings.sourceName = QFileInfo(source).fileName();
    settings.format = format;
    settings.target = target;
    settings.refuseOverSource = true;
    settings.nativeSeparators = true;
    const ImportResult imported = runImport(settings);
    // Nothing to tell but the error until the bank was read.
    if (!imported)
        return failed(imported.error,
                      imported.read ? std::optional(imported.messages) : std::nullopt);
    QString summary =
        tr("%1: %2 imported").arg(native(target), plural(imported.imported, "question", "questions"));
    if (imported.skipped > 0) summary += tr(", %1 skipped").arg(imported.skipped);
    return done(summary + QLatin1Char('.'), imported.messages);
}

StepResult TeacherSession::printHandOut(const PaperRequest& request, const QString& handOutPath,
                                        const QString& keyPath) const {
    if (!test_ || count_ < 1) return {};
    if (const QString refusal = overwriteRefusal(handOutPath, {testPath_}); !refusal.isEmpty())
        return failed(refusal);
    if (!keyPath.isEmpty()) {
        if (const QString refusal = overwriteRefusal(keyPath, {testPath_}); !refusal.isEmpty())
            return failed(refusal);
        // One file for both would leave only the later, and the key could go to class.
        if (QFileInfo(keyPath).absoluteFilePath() == QFileInfo(handOutPath).absoluteFilePath() ||
            !inputThatIsOutput(keyPath, {handOutPath}).isEmpty())
            return failed(tr("The keys and the hand-out need a file each."));
    }
    const PaperSet set = paperSet(*test_, count_, request, testPath_);
    if (!keyPath.isEmpty()) {
        const QString error =
            writeOutput(keyPath, keyPdf(*test_, set.versions, set.title, request.paper));
        if (!error.isEmpty()) return failed(error);
    }
    if (const QString error = writeOutput(
            handOutPath, handOutPdf(*test_, set.versions, set.title, request.paper));
        !error.isEmpty())
        return failed(error);
    const QString versions = plural(set.versions.size(), "version", "versions");
    return done(keyPath.isEmpty() ? tr("Printed %1 to %2.").arg(versions, native(handOutPath))
                                  : tr("Printed %1 to %2, the keys to %3.")
                                        .arg(versions, native(handOutPath), native(keyPath)),
                QStringList());
}

StepResult TeacherSession::printSheets(const PaperRequest& request, const QString& rosterPath,
                                       const QString& sheetsPath) const {
    if (!test_ || count_ < 1) return {};
    QStringList inputs{testPath_};
    if (!rosterPath.isEmpty()) inputs << rosterPath;
    if (const QString refusal = overwriteRefusal(sheetsPath, inputs); !refusal.isEmpty())
        return failed(refusal);
    QList<Student> students;
    if (!rosterPath.isEmpty()) {
        const RosterResult roster = readRosterFile(rosterPath);
        if (!roster) return failed(roster.error);
        students = roster.students;
    }
    const PaperSet set = paperSet(*test_, count_, request, testPath_);
    if (const QString failure =
            writeOutput(sheetsPath, answerSheetsPdf(*test_, set.versions, set.title,
                                                    set.fingerprint, students, request.paper));
        !failure.isEmpty())
        return failed(failure);
    return done(students.isEmpty()
                    ? tr("Printed blank answer sheets to %1.").arg(native(sheetsPath))
                    : tr("Printed %1 to %2.")
                          .arg(plural(students.size(), "answer sheet", "answer sheets"),
                               native(sheetsPath)),
                QStringList());
}

std::unique_ptr<ScanJob> TeacherSession::scanJob(const QStringList& inputs,
                                                 const QString& answersPath,
                                                 const QString& reviewPath,
                                                 const QString& rosterPath) const {
    ScanSettings settings;
    settings.test = test_.get();
    settings.count = count_;
    settings.testPath = testPath_;
    settings.inputs = inputs;
    settings.answersPath = answersPath;
    settings.reviewPath = reviewPath;
    settings.rosterPath = rosterPath;
    settings.dpi = 200;  // as tsttool reads PDFs
    settings.keepReview = true;
    settings.writeAnswers = false;  // saved after the review, by saveAndGradeScan
    settings.checkPages = true;
    settings.nativeSeparators = true;
    return std::make_unique<ScanJob>(settings);
}

QString TeacherSession::fingerprint() const {
    return test_ ? testFingerprint(testFileBytes(*test_, count_)) : QString();
}

StepResult TeacherSession::saveAndGradeScan(const QList<AnswerRow>& rows, int undecided,
                                            const QString& answersPath,
                                            const QString& scannedFingerprint, int versions,
                                            std::optional<quint32> seed) {
    if (rows.isEmpty()) return failed(tr("No sheet could be graded; no answers were written."));
    const QByteArray answers = answersCsv(rows);
    if (const QString error = saveWhole(answersPath, answers); !error.isEmpty())
        return failed(error);
    // The review is window-modal, but a test dropped onto the window still opens.
    if (!test_ || fingerprint() != scannedFingerprint)
        return failed(tr("Saved %1 to %2; not graded, as the test open now is not the one scanned.")
                          .arg(plural(rows.size(), "sheet", "sheets"), native(answersPath)));
    // The scan wrote every row in the test's own order already: mapping it
    // from a printed order again would grade the wrong questions.
    GradingChoice choice;
    choice.versions = versions;
    StepResult result = gradeAnswers(answers, answersPath, choice);
    if (!result.ok) return result;
    scannedAnswers_ = QFileInfo(answersPath).absoluteFilePath();
    scannedSeed_ = seed;
    result.status = tr("Saved %1 to %2 and graded them.")
                        .arg(plural(rows.size(), "sheet", "sheets"), native(answersPath));
    if (undecided > 0)
        result.status += tr(" %1 left undecided.").arg(plural(undecided, "question", "questions"));
    return result;
}

// ---- After the test: the teacher's decisions, the roster, the results ----

std::array<bool, 4> TeacherSession::offeredLetters(int question) const {
    std::array<bool, 4> offered{};
    if (!test_ || question < 1 || question > count_) return offered;
    const QuestionRecord& record = test_->TestQuestions(question);
    const bool trueFalse = isTrueFalse(record);
    const QString options[4] = {record.opt1.trimmedText(), record.opt2.trimmedText(),
                                record.opt3.trimmedText(), record.opt4.trimmedText()};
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

GradingDecisions TeacherSession::withQuestion(int question,
                                              const QuestionDecision& decision) const {
    GradingDecisions changed = decisions_;
    if (decision == QuestionDecision())
        changed.questions.remove(question);
    else
        changed.questions.insert(question, decision);
    return changed;
}

StepResult TeacherSession::gradeAgain(const GradingChoice& choice) {
    if (!test_ || class_.answersPath.isEmpty()) return done(QString());
    return grade(class_.answersPath, choice);
}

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

StepResult TeacherSession::setRoster(const QString& rosterPath, const GradingChoice& choice) {
    QList<Student> students;
    if (!rosterPath.isEmpty()) {
        const RosterResult roster = readRosterFile(rosterPath);
        if (!roster) return failed(roster.error);
        students = roster.students;
    }
    roster_ = students;
    rosterPath_ = rosterPath;
    chosenSheets_.clear();
    const QString status =
        rosterPath.isEmpty()
            ? tr("No roster.")
            : tr("Roster %1: %2.")
                  .arg(native(rosterPath), plural(students.size(), "student", "students"));
    if (!test_ || class_.answersPath.isEmpty()) return done(status);
    StepResult graded = gradeAgain(choice);
    if (graded.ok) graded.status = status;
    return graded;
}

StepResult TeacherSession::chooseSheet(const QString& id, qint64 line,
                                       const GradingChoice& choice) {
    if (!test_ || !hasClass()) return {};
    ClassReconciliation reconciliation = class_.reconciliation;
    if (!::chooseSheet(reconciliation, id, line))
        return failed(tr("Line %1 is not one of the sheets of student %2.").arg(line).arg(id));
    chosenSheets_.insert(id.trimmed(), line);
    StepResult graded = gradeAgain(choice);
    if (graded.ok) graded.status = tr("Line %1 counts for student %2.").arg(line).arg(id.trimmed());
    return graded;
}

StepResult TeacherSession::addTypedRow(const AnswerRow& row, const GradingChoice& choice) {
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
        if (const SeedResult parsed = parseSeed(text)) seed = parsed.seed;
    }
    if (scannedSeed_ && QFileInfo(class_.answersPath).absoluteFilePath() == scannedAnswers_) {
        for (const GradedStudent& row : class_.rows) versions = std::max(versions, row.version);
        if (!seed) seed = scannedSeed_;
    }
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
