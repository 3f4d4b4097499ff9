// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the teacher's window after a test: the Class page with the
// "Fix the key" dialog open on the question the analysis flags, the class
// set against its roster, drawn on a virtual X display.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <cstdio>

#include "teacher/GradingDialogs.h"
#include "teacher/TeacherWindow.h"
#include "testfile/TestFile.h"

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Eight questions of a science quiz; the key of question 6 was typed wrong
// (B, where C is right).
bool writeQuiz(const QString& path) {
    TestProgram quiz;
    quiz.ClearTestQuestions();
    quiz.TestQuestions(1).set("Which planet is the largest?", {"Mars", "Jupiter", "Venus", "Earth"},
                              "B", "M");
    quiz.TestQuestions(2).set("Water boils at 100 degrees Celsius at sea level.", {"True", "False"},
                              "A", "T");
    quiz.TestQuestions(3).set("What gas do plants take in?",
                              {"Oxygen", "Nitrogen", "Carbon dioxide", "Helium"}, "C", "M");
    quiz.TestQuestions(4).set("How many legs has an insect?", {"Four", "Six", "Eight", "Ten"}, "B",
                              "M");
    quiz.TestQuestions(5).set("Sound travels faster than light.", {"True", "False"}, "B", "T");
    quiz.TestQuestions(6).set("Which metal is liquid at room temperature?",
                              {"Iron", "Lead", "Mercury", "Tin"}, "B", "M");
    quiz.TestQuestions(7).set("What is H2O?", {"Water", "Salt", "Sugar", "Air"}, "A", "M");
    quiz.TestQuestions(8).set("Which organ pumps blood?", {"Lung", "Liver", "Kidney", "Heart"}, "D",
                              "M");
    return bool(WriteTestFile(path, quiz, 8));
}

// A class of 24 as it comes back: the stronger students chose C on question
// 6, the weaker B; one student absent, one sheet handed in twice.
QByteArray classAnswers() {
    const char* const rows[] = {
        "2301,Ada Brook,,BACBBCAD", "2302,Ben Cole,,BACBBCAD",  "2303,Cara Diaz,,BACBBCAD",
        "2304,Dan Evans,,BACBBCAA", "2305,Ema Ford,,BACABCAD",  "2306,Finn Gray,,BACBACAD",
        "2307,Gia Hale,,BBCBBCAD",  "2308,Hugo Ince,,BACBBCAC", "2309,Iris Jain,,BACDBCAD",
        "2310,Jon Kerr,,CBCABBAA",  "2311,Kai Lund,,BBABABCD",  "2312,Lea Moss,,ABCCABAB",
        "2313,Max Nolan,,ABCBBCBD", "2314,Nia Ortiz,,BBABABCA", "2315,Otto Park,,DACABBCC",
        "2316,Pia Quinn,,CBCCABAA", "2317,Raj Rossi,,CAACABAD", "2318,Sara Stein,,BBDBABCB",
        "2319,Tom Udal,,AADDBBCD",  "2320,Uma Vance,,CBABABBA", "2321,Vic Ward,,DBBCABAD",
        "2322,Wes Young,,ABDABBCD", "2323,Yara Zane,,CBACABBC", "2305,Ema Ford,,BACBBCAD",
    };
    QByteArray bytes = "student_id,name,version,answers\n";
    for (const char* row : rows) bytes += QByteArray(row) + '\n';
    return bytes;
}

QByteArray roster() {
    QByteArray bytes = "name,student id\n";
    const QByteArray csv = classAnswers();
    for (const QByteArray& line : csv.split('\n').mid(1)) {
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() < 2 || (fields[0] == "2305" && bytes.contains("2305"))) continue;
        bytes += fields[1] + ',' + fields[0] + '\n';
    }
    return bytes + "Zoe Abbott,2324\n";
}

// The window with its dialog beside it, each as drawn, on a grey ground:
// the dialog opens over the window on a desktop, where it would hide what
// it is about.
QString shoot(QWidget* window, QWidget* dialog, const QDir& dir, const QString& name) {
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QTest::qWait(50);
    }
    const QPixmap shownWindow = window->grab();
    const QPixmap shownDialog = dialog->grab();
    const int gap = 16;
    QPixmap picture(shownWindow.width() + gap + shownDialog.width() + gap,
                    qMax(shownWindow.height(), shownDialog.height() + 2 * gap));
    picture.fill(QColor(0x9a, 0x9a, 0x9a));
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, shownWindow);
    // Level with the question list it was opened from.
    const int top = qMin(picture.height() - shownDialog.height() - gap,
                         qMax(gap, window->height() - shownDialog.height() - 2 * gap));
    painter.drawPixmap(shownWindow.width() + gap, top, shownDialog);
    painter.end();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    picture.save(path);
    QTextStream(stdout) << path << '\n';
    return path;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    QTemporaryDir files;
    const QString test = files.filePath(QStringLiteral("science.tst"));
    const QString answers = files.filePath(QStringLiteral("science-answers.csv"));
    const QString rosterPath = files.filePath(QStringLiteral("roster.csv"));
    if (!dir.exists() || !files.isValid() || !writeQuiz(test) ||
        !writeFile(answers, classAnswers()) || !writeFile(rosterPath, roster())) {
        std::fprintf(stderr, "cannot write the sample files\n");
        return 2;
    }
    TeacherWindow window;
    window.resize(1180, 900);
    window.move(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !window.openTest(test) ||
        !window.gradeClass(answers) || !window.setRoster(rosterPath))
        return 1;
    // The class page as it opens on a graded class set against its roster, at
    // the size of a small laptop's screen.
    window.resize(1280, 800);
    QTest::qWait(200);
    const QString classPath = dir.filePath(QStringLiteral("brevoxteacher-class.png"));
    window.grab().save(classPath);
    QTextStream(stdout) << classPath << '\n';
    // The After the Test menu open over the class, as the teacher finds it.
    {
        auto* menu = window.findChild<QMenu*>(QStringLiteral("afterTestMenu"));
        const QRect title = window.menuBar()->actionGeometry(menu->menuAction());
        menu->popup(window.menuBar()->mapToGlobal(title.bottomLeft()));
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QTest::qWait(50);
        }
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
        painter.end();
        menu->hide();
        const QString menuPath = dir.filePath(QStringLiteral("brevoxteacher-menu.png"));
        picture.save(menuPath);
        QTextStream(stdout) << menuPath << '\n';
    }
    // The teacher's guide from Help, in its own window.
    {
        QWidget* guide = window.showGuide();
        guide->move(0, 0);
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QTest::qWait(50);
        }
        const QString guidePath = dir.filePath(QStringLiteral("brevoxteacher-guide.png"));
        guide->grab().save(guidePath);
        QTextStream(stdout) << guidePath << '\n';
        guide->close();
    }
    window.resize(1180, 900);
    QTest::qWait(200);
    // The teacher drags the divider down to see both question charts whole.
    window.findChild<QSplitter*>(QStringLiteral("classSplitter"))->setSizes({300, 480});
    window.findChild<QTabWidget*>(QStringLiteral("chartTabs"))->setCurrentIndex(1);
    auto* questions = window.findChild<QListWidget*>(QStringLiteral("questionList"));
    questions->setCurrentRow(5);
    FixKeyDialog* dialog = window.fixKey(6);
    if (!dialog) return 1;
    dialog->findChild<QCheckBox*>(QStringLiteral("acceptCCheck"))->setChecked(true);
    dialog->adjustSize();
    shoot(&window, dialog, dir, QStringLiteral("brevoxteacher-fixkey"));
    return 0;
}
