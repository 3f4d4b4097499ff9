// SPDX-License-Identifier: GPL-3.0-or-later
// Saves that fail, seen from the authoring window: a test file the user may not
// write in a folder they may not write either, onto a name that is a folder, a
// companion whose name is a folder, and with the disk refusing more bytes
// part-way through. The old test file and its companion must stay byte for byte
// as they were, the message must name the file that failed, the user must be
// told in a "Warning!" box, the test must still count as changed, and Exit,
// answered Yes to saving, must not end the program and lose the test.
//
// Each save runs in a forked child of the test, which takes on the limits of the
// case (another user, a file size limit) while the files stay where the parent
// can look at them afterwards.

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>

#include "app/Forms.h"
#include "authoring/frmInstructor.h"
#include "platform/ScriptedPlatform.h"
#include "robust_files.h"

namespace {

// What a child gives up before the save.
enum class Limit {
    None,
    OtherUser,   // not root: permissions hold (uid and gid 65534, "nobody")
    FileSize,    // no file may grow past kFileSizeLimit bytes
};
constexpr rlim_t kFileSizeLimit = 700;  // inside the second question of the new file

struct ChildOutcome {
    bool exited = false;
    int code = -1;
    QString said;  // the checks that failed in the child, one a line
};

// Runs body in a forked child under the limit; body returns the checks that failed.
ChildOutcome inChild(Limit limit, const std::function<QStringList()>& body) {
    ChildOutcome outcome;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return outcome;
    const pid_t child = fork();
    if (child < 0) return outcome;
    if (child == 0) {
        close(pipeFds[0]);
        QStringList failed;
        if (limit == Limit::OtherUser && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            failed << QStringLiteral("could not give up root");
        }
        if (limit == Limit::FileSize) {
            // The write itself must fail, not the process: the signal is ignored.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size{kFileSizeLimit, kFileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &size) != 0) failed << QStringLiteral("no size limit");
        }
        if (failed.isEmpty()) failed = body();
        const QByteArray text = failed.join(u'\n').toUtf8();
        if (!text.isEmpty() && write(pipeFds[1], text.constData(), size_t(text.size())) < 0) {
            _exit(3);
        }
        _exit(failed.isEmpty() ? 0 : 1);
    }
    close(pipeFds[1]);
    QByteArray said;
    char chunk[4096];
    for (ssize_t got; (got = read(pipeFds[0], chunk, sizeof chunk)) != 0;) {
        if (got > 0) said.append(chunk, got);
        else if (errno != EINTR) break;
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exited = WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.said = QString::fromUtf8(said);
    return outcome;
}

void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Types a multiple-choice question with answer A into the template and adds it.
void addQuestion(frmInstructor* w, const QString& question) {
    click(w->cmdClearTemplate);
    QTest::keyClicks(w->txtQuestTemplate, question);
    click(w->optMultiple);
    QTest::keyClicks(w->txtOption1, QStringLiteral("yes"));
    QTest::keyClicks(w->txtOption2, QStringLiteral("no"));
    QTest::mouseClick(w->opt1template, Qt::LeftButton, {}, QPoint(8, 8));
    click(w->cmdAddToTest);
}

QByteArray groupOf(const QByteArray& question) {
    return groupBytes({question, "yes", "no", "", "", "A", "M"});
}

// A companion file of the program is always the same 18 bytes. The one on disk
// here is different, so that a companion written anew would show.
const QByteArray kOldCompanion("companion left as it was\r\n");

// How the save is asked for, and where it goes.
enum class Save {
    Button,            // "Save Test", onto the test's own file
    SaveAsOntoFolder,  // Save As, choosing the name of a folder
    NameNowAFolder,    // "Save Test", after a folder took the test's name
    CompanionFolder,   // "Save Test", after a folder took the companion's name
};

}  // namespace

class FailingSavesTest : public QObject {
    Q_OBJECT
  private slots:
    void saves_data();
    void saves();
};

void FailingSavesTest::saves_data() {
    QTest::addColumn<Limit>("limit");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("testWritable");  // the test file, for the other user
    QTest::addColumn<Save>("save");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("exitSaves");  // Exit's own save (answered Yes) works
    // The first row shows that a child that gave up root writes where it may: so
    // the failure of the second comes from the folder's permissions alone.
    QTest::newRow("writable folder, other user")
        << Limit::OtherUser << true << true << Save::Button << false << true;
    // No temporary file can be made beside the test: it is written in place.
    QTest::newRow("read-only folder, writable files")
        << Limit::OtherUser << false << true << Save::Button << false << true;
    QTest::newRow("read-only folder, read-only test file")
        << Limit::OtherUser << false << false << Save::Button << true << false;
    QTest::newRow("writes fail part-way")
        << Limit::FileSize << true << true << Save::Button << true << false;
    // A failed Save As keeps the test's own name, so the save that Exit offers
    // then writes the test there, and the program may end.
    QTest::newRow("Save As onto a folder")
        << Limit::None << true << true << Save::SaveAsOntoFolder << true << true;
    QTest::newRow("the test's name is now a folder")
        << Limit::None << true << true << Save::NameNowAFolder << true << false;
    // The companion is written first, so the test is never replaced without it.
    QTest::newRow("the companion's name is now a folder")
        << Limit::None << true << true << Save::CompanionFolder << true << false;
}

void FailingSavesTest::saves() {
    QFETCH(Limit, limit);
    QFETCH(bool, folderWritable);
    QFETCH(bool, testWritable);
    QFETCH(Save, save);
    QFETCH(bool, fails);
    QFETCH(bool, exitSaves);

    // The other user must reach the folder through the temporary one.
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QVERIFY(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther));
    const QString folder = base.filePath("tests");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/quiz.tst";
    const QString companion = folder + "/quiz.lyt";
    const QString otherFolder = folder + "/other.tst";
    QVERIFY(QDir().mkdir(otherFolder));

    TestProgram data;
    ScriptedPlatform platform;
    Forms forms(data, platform);
    frmInstructor* w = forms.loadInstructor();
    // A test of one question, named in the first Add's dialog and saved.
    platform.queueFile(path);
    addQuestion(w, "Saved one");
    click(w->cmdSaveTest);
    QByteArray oldTest = groupOf("Saved one");
    QCOMPARE(readAll(path), oldTest);
    QCOMPARE(readAll(companion), kCompanionBytes);
    QVERIFY(writeBytes(companion, kOldCompanion));
    // A second question, not saved yet.
    addQuestion(w, "Not saved");
    QVERIFY(w->authoring().TestChanged);
    QCOMPARE(platform.messages.size(), 0);

    // The files are the user's to write; only the folder may stand in the way.
    const QFile::Permissions writable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(path, testWritable ? writable
                                                     : QFile::ReadOwner | QFile::ReadOther));
    QVERIFY(QFile::setPermissions(companion, writable));
    QByteArray oldCompanion = kOldCompanion;
    if (save == Save::CompanionFolder) {
        QVERIFY(QFile::remove(companion));
        QVERIFY(QDir().mkdir(companion));
        oldCompanion = QByteArray("<unreadable>");
    }
    if (save == Save::NameNowAFolder) {
        // Another program put a folder where the test file was.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        oldTest = QByteArray("<unreadable>");
    }
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions readOnly =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(folder, folderWritable ? open : readOnly));
    // The file that the message must name.
    const QString target = save == Save::SaveAsOntoFolder  ? otherFolder
                           : save == Save::CompanionFolder ? companion
                                                           : path;
    const QByteArray newTest = groupOf("Saved one") + groupOf("Not saved");

    const ChildOutcome outcome = inChild(limit, [&]() {
        QStringList failed;
        auto expect = [&](bool holds, const QString& what) {
            if (!holds) failed << what;
        };
        // The folder as it stands: files and folders, with no temporary file beside them.
        auto folderHolds = [&](const QStringList& names) {
            return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                          QDir::NoDotAndDotDot) == names;
        };
        QStringList names{"other.tst", "quiz.lyt", "quiz.tst"};

        if (save == Save::SaveAsOntoFolder) {
            platform.queueFile(otherFolder);
            w->mnuSaveAs->trigger();
        } else {
            click(w->cmdSaveTest);
        }
        if (!fails) {
            expect(platform.messages.isEmpty(), "a message after a save that worked");
            expect(!w->authoring().TestChanged, "the test still counts as changed");
            expect(readAll(path) == newTest && readAll(companion) == kCompanionBytes,
                   "the files were not written");
            expect(folderHolds(names), "the folder holds more than the test's files");
            w->mnuExit->trigger();
            expect(platform.endCount == 1, "Exit of a saved test did not end the program");
            return failed;
        }

        // The save failed: the files are as they were and the user is told.
        expect(readAll(path) == oldTest, "the old test file changed");
        expect(readAll(companion) == oldCompanion, "the old companion file changed");
        expect(folderHolds(names), "a temporary file was left, or a file went");
        expect(QDir(otherFolder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                         QDir::NoDotAndDotDot),
               "something was written into the folder chosen as a name");
        auto told = [&](int count) {
            return platform.messages.size() == count &&
                   platform.messages.last().title == QStringLiteral("Warning!") &&
                   platform.messages.last().buttons == MessageButtons::OK &&
                   platform.messages.last().text.contains(QDir::toNativeSeparators(target));
        };
        expect(told(1), "no \"Warning!\" box naming the file after the save");
        expect(w->authoring().TestChanged, "the test no longer counts as changed");
        expect(w->lisTestQuests->count() == 2, "the list lost a question");
        expect(data.CurrentTestPath == path, "the test lost its own name");

        // Exit, answering Yes to saving.
        platform.queueAnswer(MessageAnswer::Yes);
        w->mnuExit->trigger();
        expect(platform.messages.size() >= 2 &&
                   platform.messages[1].buttons == MessageButtons::YesNoCancel,
               "Exit did not ask about the unsaved test");
        if (exitSaves) {
            expect(platform.messages.size() == 2 && platform.endCount == 1,
                   "Exit's save to the test's own file did not end the program");
            expect(readAll(path) == newTest, "Exit's save did not write the test");
        } else {
            // The save fails again, is told, and the program stays with the test.
            expect(told(3), "no \"Warning!\" box after the save that Exit tried");
            expect(!forms.ended() && platform.endCount == 0, "Exit ended the program");
            expect(forms.instructor() == w && w->isVisible(), "the window is gone");
            expect(w->authoring().TestChanged,
                   "the test no longer counts as changed after Exit");
            expect(readAll(path) == oldTest && readAll(companion) == oldCompanion,
                   "Exit's save changed the old files");
            expect(folderHolds(names), "Exit's save left a temporary file");
        }
        for (const ScriptedPlatform::Message& m : platform.messages) {
            if (m.buttons == MessageButtons::OK) qInfo("told: %s", qPrintable(m.text));
        }
        return failed;
    });
    QFile::setPermissions(folder, open);

    QVERIFY2(outcome.exited, "the child did not exit");
    QVERIFY2(outcome.code == 0, qPrintable(outcome.said));
}

QTEST_MAIN(FailingSavesTest)
#include "tst_failing_saves.moc"
