// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's steps without a window: a class graded from a file or from
// memory, the gradebook table read from the graded rows, scanned answers saved
// and graded as saved, grading options given as values.
#include <QTemporaryDir>
#include <QtTest>

#include "paper/AnswersCsv.h"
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
    QCOMPARE(readAll(path("scanned.csv")), answersCsv(rows));
    QCOMPARE(gradebookRows(session.classGraded().gradebook),
             (QStringList{"1001,,1,5,100,A,B,C,D,B", "1002,\"Lee, Al\",2,4,80,A,B,C,D,X*X"}));
    QVERIFY(graded.status.contains(QStringLiteral("1 question left undecided")));

    // Scanned against another test: saved, never graded on this one.
    const StepResult other =
        session.saveAndGradeScan(rows, 0, path("other.csv"), QStringLiteral("0000"), 0);
    QVERIFY(!other.ok);
    QVERIFY(!other.classChanged);
    QCOMPARE(readAll(path("other.csv")), answersCsv(rows));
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

QTEST_GUILESS_MAIN(TeacherSessionTest)
#include "tst_teacher_session.moc"
