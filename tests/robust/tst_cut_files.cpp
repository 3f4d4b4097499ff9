// SPDX-License-Identifier: GPL-3.0-or-later
// A valid two-question test file cut short at every byte, opened through both
// windows' File/Open as a user would open it. Whatever the cut, nothing may crash,
// and each window must be left as it is for a file that ends inside a question:
//
// - the test-taking window counts the question the file ends in, keeps what was
//   read of it and blanks the rest; the questions before it are whole;
// - the authoring window lists the whole questions only, keeps its "changed"
//   flag, and names the new file; records it did not reach keep what they held.
//   It tells once how many questions were read and where the file ends; the
//   test-taking window says nothing.

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <optional>

#include "app/Forms.h"
#include "authoring/frmInstructor.h"
#include "platform/ScriptedPlatform.h"
#include "robust_files.h"
#include "taking/frmStudent.h"

namespace {

// The file that is cut: a multiple-choice question whose text holds a comma, and
// a true/false one. Texts in file order: question, options 1-4, answer, type.
const GroupTexts kQuestion1{"Largest planet, by mass?", "Mercury", "Venus", "Jupiter", "Mars",
                            "C",                        "M"};
const GroupTexts kQuestion2{"Water boils at 100 C at sea level.", "True", "False", "", "", "A",
                            "T"};
const GroupTexts* const kFileGroups[2] = {&kQuestion1, &kQuestion2};

// What the authoring window holds before each Open: three questions of its own.
const GroupTexts kOld1{"Old one", "o1", "o2", "o3", "o4", "D", "M"};
const GroupTexts kOld2{"Old two", "p1", "p2", "p3", "p4", "B", "T"};
const GroupTexts kOld3{"Old three", "q1", "q2", "q3", "q4", "A", "M"};

QByteArray wholeFile() { return groupBytes(kQuestion1) + groupBytes(kQuestion2); }

// Field of a record by its item number in the file (0 question ... 6 type).
QString fieldText(const QuestionRecord& r, int item) {
    switch (item) {
        case 0: return r.question.text();
        case 1: return r.opt1.text();
        case 2: return r.opt2.text();
        case 3: return r.opt3.text();
        case 4: return r.opt4.text();
        case 5: return r.answer.text();
        default: return r.type.text();
    }
}

// The record as seven texts at full width, for readable comparisons.
QStringList fields(const QuestionRecord& r) {
    QStringList out;
    for (int i = 0; i < 7; ++i) out << fieldText(r, i);
    return out;
}

QStringList padded(const GroupTexts& texts) {
    QStringList out;
    for (int i = 0; i < 7; ++i)
        out << QString::fromLatin1(texts.value(i)).leftJustified(kItems[i].width, u' ', true);
    return out;
}

// What a file cut after `length` bytes says, by the item rules: a group begins
// when its first byte is there; an item that has begun holds the bytes after its
// opening quote up to its closing quote or the cut; an item that has not begun is
// not read at all. A group is whole when its last item has its closing quote: an
// item the cut leaves open has been read as far as it goes, but the file ended
// inside it.
struct CutModel {
    int groupsBegun = 0;
    bool lastWhole = true;
    // For each group that has begun: the texts of the items that have begun (at
    // full width) or nothing for those that have not.
    QList<std::array<std::optional<QString>, 7>> items;

    explicit CutModel(int length) {
        for (int g = 0; g < 2; ++g) {
            const int groupStart = g * kGroupBytes;
            if (groupStart >= length) break;
            ++groupsBegun;
            std::array<std::optional<QString>, 7> group;
            for (int i = 0; i < 7; ++i) {
                const int start = groupStart + itemOffset(i);
                if (start >= length) break;
                const int have = qBound(0, length - start - 1, kItems[i].width);
                group[i] = QString::fromLatin1(kFileGroups[g]->value(i).left(have))
                               .leftJustified(kItems[i].width, u' ', true);
            }
            lastWhole = length >= groupStart + itemOffset(6) + 3;
            items << group;
        }
    }
    int wholeGroups() const { return lastWhole ? groupsBegun : groupsBegun - 1; }
};

QString entryOf(const GroupTexts& texts) {
    return QString::fromLatin1(texts.value(0)).leftJustified(250, u' ');
}

// The test-taking window of a fresh program, opened on files through its File menu.
struct StudentSide {
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms{data, platform};
    frmStudent* w = forms.loadStudent();

    void open(const QString& path) {
        platform.queueFile(path);
        w->mnuOpen->trigger();
    }
};

// The authoring window of a fresh program, with a test of its own changed and
// unsaved before each Open, so that what Open keeps and what it replaces shows.
struct AuthorSide {
    QTemporaryDir& dir;
    TestProgram data;
    ScriptedPlatform platform;
    Forms forms{data, platform};
    frmInstructor* w = forms.loadInstructor();
    QString oldPath;

    explicit AuthorSide(QTemporaryDir& d) : dir(d) {
        oldPath = dir.filePath("old.tst");
        writeBytes(oldPath, groupBytes(kOld1) + groupBytes(kOld2) + groupBytes(kOld3));
    }

    // Opens the old test and moves its first question down: the store holds
    // Old two, Old one, Old three, and the test has changed.
    void prepare() {
        if (w->authoring().TestChanged) platform.queueAnswer(MessageAnswer::No);
        platform.queueFile(oldPath);
        w->mnuOpen->trigger();
        w->lisTestQuests->setCurrentRow(0);
        QTest::mouseClick(w->cmdDown, Qt::LeftButton);
    }
    // Open of a file while the test has changed: No to saving it first.
    void open(const QString& path) {
        platform.queueAnswer(MessageAnswer::No);
        platform.queueFile(path);
        w->mnuOpen->trigger();
    }
    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < w->lisTestQuests->count(); ++i) out << w->lisTestQuests->item(i)->text();
        return out;
    }
};

const GroupTexts* const kOldInStore[3] = {&kOld2, &kOld1, &kOld3};

}  // namespace

class CutFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void studentOpen_data();
    void studentOpen();
    void authorOpen_data();
    void authorOpen();
    void everyCutInBothWindows();

  private:
    QString cutFile(int length);
    QTemporaryDir dir_;
};

void CutFilesTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QCOMPARE(wholeFile().size(), 960);
}

QString CutFilesTest::cutFile(int length) {
    const QString path = dir_.filePath(QStringLiteral("cut-%1.tst").arg(length));
    if (!QFile::exists(path)) writeBytes(path, wholeFile().left(length));
    return path;
}

// A few cuts worked out by hand: the count, and record 1 and 2 as the window holds them.
void CutFilesTest::studentOpen_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("record1");
    QTest::addColumn<QStringList>("record2");
    const QStringList blank = padded({});
    const QStringList whole1 = padded(kQuestion1), whole2 = padded(kQuestion2);
    QTest::newRow("empty") << 0 << 0 << blank << blank;
    QTest::newRow("the first quote") << 1 << 1 << blank << blank;
    QTest::newRow("inside the first question text")
        << 9 << 1 << padded({"Largest"}) << blank;
    QTest::newRow("question without its closing quote")
        << 251 << 1 << padded({"Largest planet, by mass?"}) << blank;
    QTest::newRow("question line whole") << 254 << 1 << padded({kQuestion1[0]}) << blank;
    QTest::newRow("up to the answer's line end")
        << 475 << 1 << padded(kQuestion1.mid(0, 6)) << blank;
    // An item left open by the cut holds what it read up to the end of the file.
    QTest::newRow("the type's opening quote only")
        << 476 << 1 << padded(kQuestion1.mid(0, 6) + GroupTexts{""}) << blank;
    QTest::newRow("the type without its closing quote") << 477 << 1 << whole1 << blank;
    QTest::newRow("without the last line end") << 478 << 1 << whole1 << blank;
    QTest::newRow("one whole question") << 480 << 1 << whole1 << blank;
    QTest::newRow("the second group's first quote") << 481 << 2 << whole1 << blank;
    QTest::newRow("inside the second question's first option")
        << 480 + 256 << 2 << whole1 << padded({kQuestion2[0], "T"});
    QTest::newRow("second group up to its answer")
        << 960 - 5 << 2 << whole1 << padded(kQuestion2.mid(0, 6));
    QTest::newRow("whole file") << 960 << 2 << whole1 << whole2;
}

void CutFilesTest::studentOpen() {
    QFETCH(int, length);
    QFETCH(int, count);
    QFETCH(QStringList, record1);
    QFETCH(QStringList, record2);
    StudentSide s;
    // An earlier test in the store and answers given: Open blanks them all first.
    s.open(cutFile(960));
    s.data.StudentAnswers(1) = QStringLiteral("B");
    s.data.TestQuestions(3).question = QStringLiteral("left over");

    const QString path = cutFile(length);
    s.open(path);
    QCOMPARE(s.forms.taking().QuestionCount, qint16(count));
    QCOMPARE(fields(s.data.TestQuestions(1)), record1);
    QCOMPARE(fields(s.data.TestQuestions(2)), record2);
    QCOMPARE(fields(s.data.TestQuestions(3)), padded({}));
    QVERIFY(s.data.StudentAnswers(1).isEmpty());
    QCOMPARE(s.data.CurrentTestPath, path);
    QCOMPARE(s.w->lblTestName->text(), path);
    QVERIFY(s.w->Command1->isEnabled());
    QVERIFY(!s.w->cmdNextQuestion->isEnabled());
    QVERIFY(!s.w->cmdFinished->isEnabled());

    // The test can be begun on what was read: Begin shows question 1.
    if (count > 0) {
        QTest::mouseClick(s.w->Command1, Qt::LeftButton);
        QCOMPARE(s.w->lblQuestionNumber->text(), QStringLiteral("1"));
        QCOMPARE(s.w->txtQuestion->toPlainText(), record1[0]);
        QCOMPARE(s.w->cmdFinished->isEnabled(), count == 1);
    }
}

void CutFilesTest::authorOpen_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("changedAfter");
    QTest::addColumn<QStringList>("record1");
    QTest::addColumn<QStringList>("record2");
    const QStringList old1 = padded(kOld2), old2 = padded(kOld1);  // after the move down
    const QStringList whole1 = padded(kQuestion1), whole2 = padded(kQuestion2);
    const QString e1 = entryOf(kQuestion1), e2 = entryOf(kQuestion2);
    QTest::newRow("empty") << 0 << QStringList() << false << old1 << old2;
    // The first question text has begun and is blank; the rest of record 1 keeps its text.
    QTest::newRow("the first quote")
        << 1 << QStringList() << true
        << (QStringList{QString(250, u' ')} + old1.mid(1)) << old2;
    QTest::newRow("inside the first question text")
        << 9 << QStringList() << true
        << (QStringList{QStringLiteral("Largest").leftJustified(250)} + old1.mid(1)) << old2;
    QTest::newRow("up to the answer's line end")
        << 475 << QStringList() << true << (padded(kQuestion1).mid(0, 6) + old1.mid(6)) << old2;
    // The type is read as far as it goes, but the file ends inside it: the
    // question is not whole and stays out of the list.
    QTest::newRow("the type's opening quote only")
        << 476 << QStringList() << true << (padded(kQuestion1).mid(0, 6) + QStringList{" "})
        << old2;
    QTest::newRow("the type without its closing quote")
        << 477 << QStringList() << true << whole1 << old2;
    QTest::newRow("without the last line end") << 478 << QStringList{e1} << false << whole1 << old2;
    QTest::newRow("one whole question") << 480 << QStringList{e1} << false << whole1 << old2;
    QTest::newRow("the second group's first quote")
        << 481 << QStringList{e1} << true << whole1
        << (QStringList{QString(250, u' ')} + old2.mid(1));
    QTest::newRow("second group up to its answer")
        << 960 - 5 << QStringList{e1} << true << whole1 << (whole2.mid(0, 6) + old2.mid(6));
    QTest::newRow("whole file") << 960 << QStringList{e1, e2} << false << whole1 << whole2;
}

void CutFilesTest::authorOpen() {
    QFETCH(int, length);
    QFETCH(QStringList, entries);
    QFETCH(bool, changedAfter);
    QFETCH(QStringList, record1);
    QFETCH(QStringList, record2);
    AuthorSide s(dir_);
    s.prepare();
    QVERIFY(s.w->authoring().TestChanged);
    QCOMPARE(fields(s.data.TestQuestions(1)), padded(kOld2));

    const QString path = cutFile(length);
    s.open(path);
    QCOMPARE(s.entries(), entries);
    QCOMPARE(s.w->authoring().TestChanged, changedAfter);
    QCOMPARE(fields(s.data.TestQuestions(1)), record1);
    QCOMPARE(fields(s.data.TestQuestions(2)), record2);
    QCOMPARE(fields(s.data.TestQuestions(3)), padded(kOld3));
    QCOMPARE(s.data.CurrentTestPath, path);
    QCOMPARE(s.w->lblCurTest->text(), QStringLiteral("Current Test: ") + path);
    for (QPushButton* b : {s.w->cmdReviewQuestion, s.w->cmdRemoveTestQuest, s.w->cmdUp,
                           s.w->cmdDown, s.w->cmdSaveTest}) {
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    }
    QVERIFY(s.w->mnuSave->isEnabled());
    QVERIFY(s.w->mnuSaveAs->isEnabled());

    // A later Open finds no file left open: the whole file opens and lists both.
    if (length != 960) {
        s.open(cutFile(960));
        QCOMPARE(s.entries(), QStringList({entryOf(kQuestion1), entryOf(kQuestion2)}));
    }
}

// Every length from 0 to 960 bytes, in one window of each kind opened again and
// again, as a user would try file after file: the state the item rules give.
void CutFilesTest::everyCutInBothWindows() {
    StudentSide student;
    AuthorSide author(dir_);
    const QStringList oldInStore[3] = {padded(*kOldInStore[0]), padded(*kOldInStore[1]),
                                       padded(*kOldInStore[2])};
    for (int length = 0; length <= 960; ++length) {
        const QString path = cutFile(length);
        const CutModel cut(length);
        const QString at = QStringLiteral("cut after %1 bytes").arg(length);

        student.open(path);
        QVERIFY2(student.forms.student() == student.w, qPrintable(at));
        QVERIFY2(student.forms.taking().QuestionCount == cut.groupsBegun, qPrintable(at));
        for (int r = 1; r <= 3; ++r) {
            QStringList expected = padded({});
            if (r <= cut.groupsBegun) {
                for (int i = 0; i < 7; ++i) {
                    if (cut.items[r - 1][i]) expected[i] = *cut.items[r - 1][i];
                }
            }
            QVERIFY2(fields(student.data.TestQuestions(r)) == expected,
                     qPrintable(at + QStringLiteral(", record %1").arg(r)));
        }
        QVERIFY2(student.w->lblTestName->text() == path, qPrintable(at));
        QVERIFY2(student.w->Command1->isEnabled(), qPrintable(at));

        QVERIFY2(student.platform.messages.isEmpty(), qPrintable(at));

        author.prepare();
        const qsizetype before = author.platform.messages.size();
        author.open(path);
        QVERIFY2(author.forms.instructor() == author.w, qPrintable(at));
        QStringList entries;
        for (int g = 0; g < cut.wholeGroups(); ++g) entries << entryOf(*kFileGroups[g]);
        QVERIFY2(author.entries() == entries, qPrintable(at));
        QVERIFY2(author.w->authoring().TestChanged == !cut.lastWhole, qPrintable(at));
        for (int r = 1; r <= 3; ++r) {
            QStringList expected = oldInStore[r - 1];
            if (r <= cut.groupsBegun) {
                for (int i = 0; i < 7; ++i) {
                    if (cut.items[r - 1][i]) expected[i] = *cut.items[r - 1][i];
                }
            }
            QVERIFY2(fields(author.data.TestQuestions(r)) == expected,
                     qPrintable(at + QStringLiteral(", record %1").arg(r)));
        }
        QVERIFY2(author.w->lblCurTest->text() == QStringLiteral("Current Test: ") + path,
                 qPrintable(at));
        QVERIFY2(author.w->cmdSaveTest->isEnabled() && author.w->mnuSaveAs->isEnabled(),
                 qPrintable(at));
        // Every prompt and dialog was one the test expected. Open tells of a file
        // that ends inside a question, after the prompt about the changed test.
        QVERIFY2(author.platform.unanswered == 0 && author.platform.queuesEmpty(),
                 qPrintable(at));
        const QList<ScriptedPlatform::Message> told = author.platform.messages.mid(before);
        QVERIFY2(!told.isEmpty() && told[0].buttons == MessageButtons::YesNoCancel, qPrintable(at));
        if (cut.lastWhole) {
            QVERIFY2(told.size() == 1, qPrintable(at + ": " + told.last().text));
        } else {
            const int read = cut.wholeGroups();
            const QString count = read == 0 ? QStringLiteral("No question could be read")
                                  : read == 1
                                      ? QStringLiteral("Only 1 question could be read")
                                      : QStringLiteral("Only %1 questions could be read").arg(read);
            QVERIFY2(told.size() == 2, qPrintable(at));
            QCOMPARE(told[1].text,
                     count + QStringLiteral(": the file ends inside question %1.").arg(read + 1));
            QCOMPARE(told[1].title, QStringLiteral("Warning!"));
            QCOMPARE(told[1].buttons, MessageButtons::OK);
        }
    }
}

QTEST_MAIN(CutFilesTest)
#include "tst_cut_files.moc"
