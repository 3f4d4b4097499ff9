// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's steps without a window: a class graded from a file or from
// memory, the gradebook table read from the graded rows, scanned answers saved
// and graded as saved, grading options given as values.
#include <QTemporaryDir>
#include <QtTest>

#include "classdata/AnswersCsv.h"
#include "classresults/GradingDecisions.h"
#include "support/FileBytes.h"
#include "support/SampleClass.h"
#include "teacher/GradebookModel.h"
#include "teacher/TeacherSession.h"

namespace {

QStringList modelRows(const GradebookModel& model) {
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c) cells << model.index(r, c).data().toString();
        rows << cells.join(QLatin1Char(','));
    }
    return rows;
}

// The gradebook CSV's rows without its heading, line ends taken off.
QStringList gradebookRows(const QByteArray& gradebook) {
    QStringList lines = QString::fromUtf8(gradebook).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!lines.isEmpty()) lines.removeFirst();
    return lines;
}

}  // namespace

class TeacherSessionTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void tableShowsTheGradedRows_data();
    void tableShowsTheGradedRows();
    void memoryAndFileGradeAlike();
    void scanIsSavedAndGradedAsSaved();
    void optionsAreValues();

    // After the test: the decisions, the roster, a row typed in.
    void decisionsAreSavedAndGradedAtOnce();
    void refusedDecisionsWriteNothing_data();
    void refusedDecisionsWriteNothing();
    void unreadableGradingFileIsNeverReplaced();
    void rosterReconcilesTheClass();
    void teacherChoosesTheSheetThatCounts();
    void typedRowIsAddedAndGraded();
    void typedRowFaultsAddNothing_data();
    void typedRowFaultsAddNothing();
    void folderOfSheetsNamesWhatItReplaces();

  private:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TeacherSessionTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(sampleclass::write(dir_.path()));
}

void TeacherSessionTest::tableShowsTheGradedRows_data() {
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("leftOut");
    // Keys A B C D B.
    QTest::newRow("right and wrong") << QByteArray("1,Ann,,ABCDB\n2,Bob,,BBCD-\n")
                                     << QStringList{"1,Ann,,5,100,A,B,C,D,B",
                                                    "2,Bob,,3,60,XBX,B,C,D,X-X"}
                                     << QStringList();
    // A blank is '-' in the table as in the gradebook; '*' is never right.
    QTest::newRow("blank and undecided") << QByteArray("7,Cy,0,A B*B\n")
                                         << QStringList{"7,Cy,,2,40,A,X-X,XBX,X*X,B"}
                                         << QStringList();
    QTest::newRow("a row left out") << QByteArray("student_id,name,version,answers\n1,Ann,,AB\n"
                                                  "2,Bo,,ABCDA\n")
                                    << QStringList{"2,Bo,,4,80,A,B,C,D,XAX"}
                                    << QStringList{"mem.csv:2: 2 answers for a test of 5 "
                                                   "questions; left out"};
}

void TeacherSessionTest::tableShowsTheGradedRows() {
    QFETCH(QByteArray, answers);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, leftOut);
    TeacherSession session;
    QVERIFY(session.open(path("class.tst")).ok);
    const StepResult graded = session.gradeAnswers(answers, path("mem.csv"), GradingChoice());
    QVERIFY2(graded.ok, qPrintable(graded.error));
    QVERIFY(graded.classChanged);
    GradebookModel model;
    model.setRows(session.classGraded().rows, session.count());
    QCOMPARE(modelRows(model), rows);
    // The names here need no spreadsheet guard, so the table and the file agree.
    QCOMPARE(gradebookRows(session.classGraded().gradebook), rows);
    QCOMPARE(session.classGraded().leftOut, leftOut);
    QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Q1"));
    // Wrong answers, and only they, stand out.
    for (int c = GradebookModel::kFirstAnswer; c < model.columnCount(); ++c) {
        const QString cell = model.index(0, c).data().toString();
        QCOMPARE(model.index(0, c).data(Qt::BackgroundRole).isValid(),
                 cell.size() == 3 && cell.startsWith(QLatin1Char('X')));
    }
}

void TeacherSessionTest::memoryAndFileGradeAlike() {
    TeacherSession fromFile;
    TeacherSession fromMemory;
    QVERIFY(fromFile.open(path("class.tst")).ok);
    QVERIFY(fromMemory.open(path("class.tst")).ok);
    QVERIFY(fromFile.grade(path("answers.csv"), GradingChoice()).ok);
    QVERIFY(fromMemory.gradeAnswers(readAll(path("answers.csv")), path("answers.csv"),
                                    GradingChoice())
                .ok);
    QCOMPARE(fromMemory.classGraded().gradebook, fromFile.classGraded().gradebook);
    QCOMPARE(fromMemory.classGraded().rows.size(), qsizetype(11));
    QCOMPARE(fromMemory.classGraded().analysis.test.mean, fromFile.classGraded().analysis.test.mean);

    // Nothing gradable replaces the class with none, the reasons kept.
    const StepResult none = fromFile.gradeAnswers("1,Ann,,AB\n", path("x.csv"), GradingChoice());
    QVERIFY(!none.ok);
    QVERIFY(none.classChanged);
    QVERIFY(!fromFile.hasClass());
    QCOMPARE(fromFile.classGraded().leftOut.size(), 1);
}

void TeacherSessionTest::scanIsSavedAndGradedAsSaved() {
    TeacherSession session;
    QVERIFY(session.open(path("class.tst")).ok);
    // Rows as a scan gives them: the test's own order whatever the version.
    const QList<AnswerRow> rows{{"1001", "", 1, "ABCDB"}, {"1002", "Lee, Al", 2, "ABCD*"}};
    const StepResult graded =
        session.saveAndGradeScan(rows, 1, path("scanned.csv"), session.fingerprint(), 2);
    QVERIFY2(graded.ok, qPrintable(graded.error));
    // The answers as a scan writes them, in the test's own order.
    const QByteArray scanned("student_id,name,version,answers_in_test_order\n"
                             "1001,,1,ABCDB\n"
                             "1002,\"Lee, Al\",2,ABCD*\n");
    QCOMPARE(readAll(path("scanned.csv")), scanned);
    QCOMPARE(gradebookRows(session.classGraded().gradebook),
             (QStringList{"1001,,1,5,100,A,B,C,D,B", "1002,\"Lee, Al\",2,4,80,A,B,C,D,X*X"}));
    QVERIFY(graded.status.contains(QStringLiteral("1 question left undecided")));

    // Scanned against another test: saved, never graded on this one.
    const StepResult other =
        session.saveAndGradeScan(rows, 0, path("other.csv"), QStringLiteral("0000"), 0);
    QVERIFY(!other.ok);
    QVERIFY(!other.classChanged);
    QCOMPARE(readAll(path("other.csv")), scanned);
    QVERIFY(other.error.contains(QStringLiteral("not graded")));
    QCOMPARE(session.classGraded().answersPath, path("scanned.csv"));
}

void TeacherSessionTest::optionsAreValues() {
    QVERIFY(writeBytes(path("printed.csv"), "s1,Ann,1,ADADB\ns2,Bob,2,ABABA\n"));
    TeacherSession session;
    QVERIFY(session.open(path("class.tst")).ok);
    GradingChoice printed;
    printed.versions = 2;
    printed.printedOrder = true;
    printed.seed = QStringLiteral("7");
    QVERIFY(session.grade(path("printed.csv"), printed).ok);
    QCOMPARE(gradebookRows(session.classGraded().gradebook),
             (QStringList{"s1,Ann,1,5,100,A,B,C,D,B", "s2,Bob,2,5,100,A,B,C,D,B"}));
    // The same choice without printed order takes the letters as they stand.
    GradingChoice typed = printed;
    typed.printedOrder = false;
    QVERIFY(session.grade(path("printed.csv"), typed).ok);
    QCOMPARE(gradebookRows(session.classGraded().gradebook).first(),
             QStringLiteral("s1,Ann,1,3,60,A,XDX,XAX,D,B"));
    // A seed out of range: refused before anything is read; the class stays.
    printed.seed = QStringLiteral("4294967296");
    const StepResult refused = session.grade(path("printed.csv"), printed);
    QVERIFY(!refused.ok);
    QVERIFY(!refused.classChanged);
    QCOMPARE(session.classGraded().rows.size(), qsizetype(2));
}

namespace {

// A folder of its own with the sample class (class.tst, answers.csv), so that
// a grading file written beside the test is seen by no other test.
struct OwnClass {
    QTemporaryDir dir;
    bool ok = dir.isValid() && sampleclass::write(dir.path());
    QString path(const QString& name) const { return dir.filePath(name); }
};

QuestionDecision accepting(const char* letters) {
    QuestionDecision decision;
    decision.rule = QuestionDecision::Accept;
    for (const char* c = letters; *c; ++c) decision.accepted[std::size_t(*c - 'A')] = true;
    return decision;
}

QuestionDecision ruled(QuestionDecision::Rule rule, double points = 1) {
    QuestionDecision decision;
    decision.rule = rule;
    decision.points = points;
    return decision;
}

}  // namespace

void TeacherSessionTest::decisionsAreSavedAndGradedAtOnce() {
    OwnClass own;
    QVERIFY(own.ok);
    // Keys A B C D B. A teacher's file beside the test is read as it opens.
    QVERIFY(writeBytes(own.path("class.grading.json"),
                       R"({"brevox_grading": 1, "questions": [{"question": 4, "drop": true}]})"));
    TeacherSession session;
    QVERIFY(session.open(own.path("class.tst")).ok);
    QVERIFY(session.gradingError().isEmpty());
    QCOMPARE(session.gradingPath(), own.path("class.grading.json"));
    QVERIFY(session.decisionsInForce());
    QCOMPARE(session.decisions().at(4).rule, QuestionDecision::Drop);
    QVERIFY(writeBytes(own.path("two.csv"), "1,Ann,,ABCDC\n2,Bo,,BBCAB\n"));
    QVERIFY(session.grade(own.path("two.csv"), GradingChoice()).ok);
    // Question 4 counts for no one: 4 questions, its letter in brackets.
    QCOMPARE(gradebookRows(session.classGraded().gradebook),
             (QStringList{"1,Ann,,3,75,3,75,A,B,C,(D),XCX", "2,Bo,,3,75,3,75,XBX,B,C,(A),B"}));

    // Question 5 accepts B and C, worth 2; a penalty of 0.5 and a pass mark.
    GradingDecisions decisions = session.withQuestion(5, [] {
        QuestionDecision d = accepting("BC");
        d.points = 2;
        return d;
    }());
    decisions.penalty = 0.5;
    decisions.passMark = 80;
    const StepResult saved = session.decide(decisions, GradingChoice());
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QVERIFY(saved.classChanged);
    QCOMPARE(readAll(own.path("class.grading.json")), gradingJson(decisions));
    const GradingDecisionsResult readBack = readGradingFile(own.path("class.grading.json"), 5);
    QVERIFY(readBack);
    QCOMPARE(readBack.decisions, decisions);
    // Ann: 5 of 5 points; Bo: 4 - 0.5 for A on question 1 = 3.5 of 5.
    QCOMPARE(
        gradebookRows(session.classGraded().gradebook),
        (QStringList{"1,Ann,,4,100,5,100,yes,A,B,C,(D),C", "2,Bo,,3,75,3.5,70,no,XBX,B,C,(A),B"}));
    // The analysis takes the decided letters as the key and leaves 4 out.
    QCOMPARE(session.classGraded().analysis.items.size(), qsizetype(4));
    QCOMPARE(session.classGraded().analysis.items.last().keyText, QStringLiteral("BC"));

    // Back to the key for question 5: its entry goes, the rest stays.
    const GradingDecisions back = session.withQuestion(5, QuestionDecision());
    QVERIFY(!back.questions.contains(5));
    QVERIFY(back.questions.contains(4));
    QCOMPARE(back.penalty, 0.5);

    // The answers gone since: the decisions are saved all the same, and the
    // teacher is told the table is not new.
    QVERIFY(QFile::remove(own.path("two.csv")));
    GradingDecisions later = decisions;
    later.belowZero = true;
    const StepResult notGraded = session.decide(later, GradingChoice());
    QVERIFY(!notGraded.ok);
    QVERIFY2(notGraded.error.startsWith(QStringLiteral("Saved the decisions to")) &&
                 notGraded.error.contains(QStringLiteral("two.csv")),
             qPrintable(notGraded.error));
    QCOMPARE(readAll(own.path("class.grading.json")), gradingJson(later));
    decisions = later;

    // Opened again: graded by what was saved.
    TeacherSession again;
    QVERIFY(again.open(own.path("class.tst")).ok);
    QCOMPARE(again.decisions(), decisions);
}

void TeacherSessionTest::refusedDecisionsWriteNothing_data() {
    QTest::addColumn<QList<int>>("dropped");
    QTest::addColumn<QString>("accepted");  // by question 2, a true/false question; "-" none
    QTest::addColumn<QString>("error");
    QTest::newRow("every question dropped") << QList<int>{1, 2, 3, 4, 5} << QStringLiteral("-")
                                            << QStringLiteral("every question is dropped");
    QTest::newRow("C on true or false")
        << QList<int>{} << QStringLiteral("BC") << QStringLiteral("Question 2 has no option C");
    QTest::newRow("no letter accepted")
        << QList<int>{} << QStringLiteral("") << QStringLiteral("accept");
}

void TeacherSessionTest::refusedDecisionsWriteNothing() {
    QFETCH(QList<int>, dropped);
    QFETCH(QString, accepted);
    QFETCH(QString, error);
    OwnClass own;
    QVERIFY(own.ok);
    TeacherSession session;
    QVERIFY(session.open(own.path("class.tst")).ok);
    QVERIFY(session.grade(own.path("answers.csv"), GradingChoice()).ok);
    const QByteArray before = session.classGraded().gradebook;
    GradingDecisions decisions;
    for (int q : dropped) decisions.questions.insert(q, ruled(QuestionDecision::Drop));
    if (accepted != QLatin1String("-"))
        decisions.questions.insert(2, accepting(accepted.toLatin1().constData()));
    const StepResult refused = session.decide(decisions, GradingChoice());
    QVERIFY(!refused.ok);
    QVERIFY2(refused.error.contains(error, Qt::CaseInsensitive), qPrintable(refused.error));
    QVERIFY(!QFileInfo::exists(own.path("class.grading.json")));
    QVERIFY(!session.decisionsInForce());
    QCOMPARE(session.classGraded().gradebook, before);
}

void TeacherSessionTest::unreadableGradingFileIsNeverReplaced() {
    OwnClass own;
    QVERIFY(own.ok);
    // A hand-edited file with a misspelt entry.
    const QByteArray typo =
        R"({"brevox_grading": 1, "questions": [{"question": 2, "acept": "B"}]})";
    QVERIFY(writeBytes(own.path("class.grading.json"), typo));
    TeacherSession session;
    QVERIFY(session.open(own.path("class.tst")).ok);
    QVERIFY2(session.gradingError().contains(QStringLiteral("class.grading.json")),
             qPrintable(session.gradingError()));
    QVERIFY(!session.decisionsInForce());
    // Graded by the key, as without a file.
    QVERIFY(session.grade(own.path("answers.csv"), GradingChoice()).ok);
    QVERIFY(session.classGraded().gradebook.startsWith("student_id,name,version,right,percent,Q1"));
    GradingDecisions decisions;
    decisions.penalty = 0.25;
    const StepResult refused = session.decide(decisions, GradingChoice());
    QVERIFY(!refused.ok);
    QVERIFY(refused.error.contains(QStringLiteral("not replaced")));
    QCOMPARE(readAll(own.path("class.grading.json")), typo);
}

void TeacherSessionTest::rosterReconcilesTheClass() {
    OwnClass own;
    QVERIFY(own.ok);
    // As a class really comes back: one absent, one ID mistyped on the sheet,
    // one student who handed in a second sheet.
    QVERIFY(writeBytes(own.path("roster.csv"),
                       "name,id\nAnn Lee,1001\nBob Smith,1002\n"
                       "Cleo Park,1003\nDev Rao,1004\n"));
    QVERIFY(writeBytes(own.path("sheets.csv"),
                       "student_id,name,version,answers\n"
                       "1001,Ann Lee,,ABCDB\n"
                       "1002,Bob Smith,,ABCDA\n"
                       "1O03,Cleo Park,,ABCCB\n"
                       "1001,Ann Lee,,BBCDB\n"));
    TeacherSession session;
    QVERIFY(session.open(own.path("class.tst")).ok);
    // A roster that cannot be read is refused.
    QVERIFY(writeBytes(own.path("bad.csv"), "name,id\nAnn,1\nBo,1\n"));
    QVERIFY(!session.setRoster(own.path("bad.csv"), GradingChoice()).ok);
    QVERIFY(session.rosterPath().isEmpty());
    QVERIFY(session.setRoster(own.path("roster.csv"), GradingChoice()).ok);
    QCOMPARE(session.roster().size(), qsizetype(4));
    QVERIFY(session.grade(own.path("sheets.csv"), GradingChoice()).ok);
    const ClassReconciliation& r = session.classGraded().reconciliation;
    QCOMPARE(r.absent.size(), qsizetype(2));
    QCOMPARE(r.absent.at(0).id, QStringLiteral("1003"));
    QCOMPARE(r.absent.at(1).id, QStringLiteral("1004"));
    QCOMPARE(r.unknown.size(), qsizetype(1));
    QCOMPARE(r.unknown.first().id, QStringLiteral("1O03"));
    QCOMPARE(r.unknown.first().line, qint64(4));
    QCOMPARE(r.duplicates.size(), qsizetype(1));
    QCOMPARE(r.duplicates.first().lines, (QList<qint64>{2, 5}));
    QCOMPARE(r.duplicates.first().counted, qint64(2));
    // The first of Ann's sheets counts; the second is left out, saying so.
    QCOMPARE(session.classGraded().rows.size(), qsizetype(3));
    QCOMPARE(session.classGraded().rows.first().answers, QStringLiteral("ABCDB"));
    QCOMPARE(session.classGraded().leftOut,
             QStringList{"sheets.csv:5: another sheet of student 1001 counts (line 2); left out"});

    // Without a roster no one is absent or a stranger, but a student still
    // counts once, as tsttool grades without --roster.
    QVERIFY(session.setRoster(QString(), GradingChoice()).ok);
    QCOMPARE(session.classGraded().reconciliation.absent.size(), qsizetype(0));
    QCOMPARE(session.classGraded().reconciliation.unknown.size(), qsizetype(0));
    QCOMPARE(session.classGraded().reconciliation.duplicates.size(), qsizetype(1));
    QCOMPARE(session.classGraded().rows.size(), qsizetype(3));
}

void TeacherSessionTest::teacherChoosesTheSheetThatCounts() {
    OwnClass own;
    QVERIFY(own.ok);
    QVERIFY(writeBytes(own.path("roster.csv"), "Ann Lee,1001\nBob Smith,1002\n"));
    QVERIFY(writeBytes(own.path("sheets.csv"),
                       "1001,Ann Lee,,ABCDB\n1002,Bob,,ABCDA\n"
                       "1001,Ann Lee,,BBCDD\n"));
    TeacherSession session;
    QVERIFY(session.open(own.path("class.tst")).ok);
    QVERIFY(session.setRoster(own.path("roster.csv"), GradingChoice()).ok);
    QVERIFY(session.grade(own.path("sheets.csv"), GradingChoice()).ok);
    // A line that is not one of Ann's sheets is refused; nothing changes.
    QVERIFY(!session.chooseSheet(QStringLiteral("1001"), 2, GradingChoice()).ok);
    QVERIFY(!session.chooseSheet(QStringLiteral("1002"), 2, GradingChoice()).ok);
    QCOMPARE(session.classGraded().reconciliation.duplicates.first().counted, qint64(1));
    const StepResult chosen = session.chooseSheet(QStringLiteral("1001"), 3, GradingChoice());
    QVERIFY2(chosen.ok, qPrintable(chosen.error));
    QVERIFY(chosen.classChanged);
    QCOMPARE(gradebookRows(session.classGraded().gradebook),
             (QStringList{"1002,Bob,,4,80,A,B,C,D,XAX", "1001,Ann Lee,,3,60,XBX,B,C,D,XDX"}));
    QCOMPARE(session.classGraded().reconciliation.duplicates.first().counted, qint64(3));
    QCOMPARE(session.classGraded().leftOut,
             QStringList{"sheets.csv:1: another sheet of student 1001 counts (line 3); left out"});
    // The choice holds when the class is graded again (a decision made)...
    GradingDecisions decisions;
    decisions.penalty = 0.25;
    QVERIFY(session.decide(decisions, GradingChoice()).ok);
    QCOMPARE(session.classGraded().rows.last().answers, QStringLiteral("BBCDD"));
    // ...but not for another answers file.
    QVERIFY(QFile::copy(own.path("sheets.csv"), own.path("other.csv")));
    QVERIFY(session.grade(own.path("other.csv"), GradingChoice()).ok);
    QCOMPARE(session.classGraded().rows.first().answers, QStringLiteral("ABCDB"));
}

void TeacherSessionTest::typedRowIsAddedAndGraded() {
    OwnClass own;
    QVERIFY(own.ok);
    QVERIFY(writeBytes(own.path("roster.csv"), "Ann Lee,1001\nBob Smith,1002\n"));
    QVERIFY(writeBytes(own.path("sheets.csv"),
                       "student_id,name,version,answers\r\n"
                       "1001,Ann Lee,,ABCDB\r\n"));
    TeacherSession session;
    QVERIFY(session.open(own.path("class.tst")).ok);
    QVERIFY(session.setRoster(own.path("roster.csv"), GradingChoice()).ok);
    QVERIFY(session.grade(own.path("sheets.csv"), GradingChoice()).ok);
    QCOMPARE(session.classGraded().reconciliation.absent.size(), qsizetype(1));
    // Bob's sheet was torn: his answers typed as he marked them, lower case too.
    const StepResult added = session.addTypedRow(
        {QStringLiteral(" 1002 "), QStringLiteral("Bob Smith"), 0, QStringLiteral("abc-a")},
        GradingChoice());
    QVERIFY2(added.ok, qPrintable(added.error));
    QVERIFY(added.classChanged);
    QCOMPARE(readAll(own.path("sheets.csv")),
             QByteArray("student_id,name,version,answers\r\n1001,Ann Lee,,ABCDB\r\n"
                        "1002,Bob Smith,0,ABC-A\r\n"));
    QCOMPARE(gradebookRows(session.classGraded().gradebook).last(),
             QStringLiteral("1002,Bob Smith,,3,60,A,B,C,X-X,XAX"));
    QCOMPARE(session.classGraded().reconciliation.absent.size(), qsizetype(0));
}

void TeacherSessionTest::typedRowFaultsAddNothing_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("error");
    QTest::newRow("no ID") << QStringLiteral("  ") << QStringLiteral("ABCDA") << 0
                           << QStringLiteral("no student ID");
    QTest::newRow("one answer short") << QStringLiteral("7") << QStringLiteral("ABCD") << 0
                                      << QStringLiteral("4 answers for a test of 5 questions");
    QTest::newRow("a letter no sheet has")
        << QStringLiteral("7") << QStringLiteral("ABCDE") << 0 << QStringLiteral("answer 5");
    QTest::newRow("a tab in the ID") << QStringLiteral("7\t8") << QStringLiteral("ABCDA") << 0
                                     << QStringLiteral("control character");
    QTest::newRow("negative version")
        << QStringLiteral("7") << QStringLiteral("ABCDA") << -1 << QStringLiteral("version");
}

void TeacherSessionTest::typedRowFaultsAddNothing() {
    QFETCH(QString, id);
    QFETCH(QString, answers);
    QFETCH(int, version);
    QFETCH(QString, error);
    OwnClass own;
    QVERIFY(own.ok);
    TeacherSession session;
    QVERIFY(session.open(own.path("class.tst")).ok);
    // Nothing graded yet: there is no answers file to add to.
    QVERIFY(!session
                 .addTypedRow({QStringLiteral("7"), QString(), 0, QStringLiteral("ABCDA")},
                              GradingChoice())
                 .ok);
    QVERIFY(session.grade(own.path("answers.csv"), GradingChoice()).ok);
    const QByteArray before = readAll(own.path("answers.csv"));
    const StepResult refused =
        session.addTypedRow({id, QString(), version, answers}, GradingChoice());
    QVERIFY(!refused.ok);
    QVERIFY2(refused.error.contains(error), qPrintable(refused.error));
    QVERIFY(refused.error.contains(QStringLiteral("nothing was added")));
    QCOMPARE(readAll(own.path("answers.csv")), before);
    QCOMPARE(session.classGraded().rows.size(), qsizetype(11));
}

void TeacherSessionTest::folderOfSheetsNamesWhatItReplaces() {
    OwnClass own;
    QVERIFY(own.ok);
    // IDs as people type them: a blank, a slash, two that differ in case only.
    QVERIFY(writeBytes(own.path("ids.csv"),
                       "a b,Ann,,ABCDB\nA_B,Bo,,ABCDB\n7/2,Cy,,ABCDB\n"
                       "9,Di,,ABCDB\n"));
    TeacherSession session;
    QVERIFY(session.open(own.path("class.tst")).ok);
    QVERIFY(session.grade(own.path("ids.csv"), GradingChoice()).ok);
    QVERIFY(QDir().mkpath(own.path("out")));
    QVERIFY(session.studentSheetsReplaced(own.path("out")).isEmpty());
    for (const char* name : {"a_b.pdf", "A_B-2.pdf", "7_2.pdf", "other.pdf"})
        QVERIFY(writeBytes(own.path(QStringLiteral("out/") + QLatin1String(name)), "old"));
    QStringList replaced;
    for (const QString& file : session.studentSheetsReplaced(own.path("out")))
        replaced << QFileInfo(file).fileName();
    QCOMPARE(replaced, (QStringList{"a_b.pdf", "A_B-2.pdf", "7_2.pdf"}));
}

QTEST_GUILESS_MAIN(TeacherSessionTest)
#include "tst_teacher_session.moc"
