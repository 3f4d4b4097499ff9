// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/TestAuthoring.h"

#include <QDir>
#include <QFile>
#include <utility>

#include "model/CodePage.h"
#include "platform/Platform.h"

namespace {

const QString kWarning = QStringLiteral("Warning!");
const QString kAttention = QStringLiteral("Attention");
const QString kCurrentTest = QStringLiteral("Current Test: ");

Notice clickFirst() { return {QStringLiteral("Click on a question first."), kAttention}; }

Notice saveFailure(const QString& path, const QString& reason) {
    if (path.isEmpty()) {
        return {QStringLiteral("The test could not be saved: no file has been chosen for it."),
                kWarning};
    }
    return {QStringLiteral("The test could not be saved to %1.\n%2")
                .arg(QDir::toNativeSeparators(path), reason),
            kWarning};
}

// The template names "D" for any answer other than 1 to 3, no answer included,
// and reads any letter other than "A" to "C" as answer 4.
QString letterOf(int answer) { return answerLetter(answer >= 1 && answer <= 3 ? answer : 4); }

int answerOf(const QString& letter) {
    const int option = answerOption(letter);
    return option >= 1 && option <= 3 ? option : 4;
}

}  // namespace

// ---- Template ----------------------------------------------------------------

void MultipleChoice(QuestionTemplate& t) { t.answers34Enabled = true; }

void TrueFalse(QuestionTemplate& t) {
    t.options = {QStringLiteral("True"), QStringLiteral("False"), QString(), QString()};
    if (t.answer == 3 || t.answer == 4) t.answer = 0;
    t.answers34Enabled = false;
}

void ClearTemplate(QuestionTemplate& t) {
    // Whether answers 3 and 4 are on stays as the type buttons left it.
    t.type = QuestionTemplate::Type::None;
    t.answer = 0;
    t.question.clear();
    t.options = {};
}

QuestionRecord recordFromTemplate(const QuestionTemplate& t) {
    QuestionRecord r;
    r.question = storableText(t.question);
    r.opt1 = storableText(t.options[0]);
    r.opt2 = storableText(t.options[1]);
    r.opt3 = storableText(t.options[2]);
    r.opt4 = storableText(t.options[3]);
    r.type = t.type == QuestionTemplate::Type::MultipleChoice ? QStringLiteral("M")
                                                              : QStringLiteral("T");
    r.answer = letterOf(t.answer);
    return r;
}

void loadTemplate(QuestionTemplate& t, const QuestionRecord& record) {
    t.question = toWindowLineBreaks(record.question.text());
    t.options = {toWindowLineBreaks(record.opt1.text()), toWindowLineBreaks(record.opt2.text()),
                 toWindowLineBreaks(record.opt3.text()), toWindowLineBreaks(record.opt4.text())};
    t.answer = answerOf(record.answer.text());
    if (record.type.text() == QLatin1String("M")) {
        // Multiple Choice is on with answers 3 and 4 enabled, whether it was before or not.
        t.type = QuestionTemplate::Type::MultipleChoice;
        MultipleChoice(t);
        return;
    }
    // Selecting True/False anew runs its steps; when it is already selected, the
    // texts just loaded from the record stay.
    if (t.type != QuestionTemplate::Type::TrueFalse) {
        t.type = QuestionTemplate::Type::TrueFalse;
        TrueFalse(t);
    }
    t.options[2].clear();
    t.options[3].clear();
    if (t.answer == 3 || t.answer == 4) t.answer = 0;
}

// ---- Window state --------------------------------------------------------------

void TestAuthoring::Form_Load() {
    TestChanged = false;
    data_.CurrentTestPath.clear();
}

void TestAuthoring::nameTest(const QString& path) {
    data_.CurrentTestPath = path;
    caption_ = kCurrentTest + path;
    named_ = true;
}

// ---- Add and Edit --------------------------------------------------------------

std::optional<Notice> TestAuthoring::refuseAdd(const QuestionTemplate& t) const {
    if (entries_.size() >= MaxQuestions) {
        return Notice{
            QStringLiteral("You have already reached the maximum limit of 100.  ") +
                QStringLiteral("Remove an existing question if you want to add a new one."),
            kWarning};
    }
    // A question of blanks counts as filled, and option texts may be empty.
    if (t.question.isEmpty() || t.answer == 0 || t.type == QuestionTemplate::Type::None) {
        return Notice{QStringLiteral("One of your fields is blank!"), kWarning};
    }
    // Nothing is lost without a word: a character that the test file's code page
    // has no byte for refuses the question, which stays in the template.
    QStringList shown;
    for (const QString& text : {t.question, t.options[0], t.options[1], t.options[2], t.options[3]}) {
        const QString lost = codepage::unstorable(codepage::current(), text);
        for (qsizetype i = 0; i < lost.size(); ++i) {
            const qsizetype length = lost.at(i).isHighSurrogate() && i + 1 < lost.size() ? 2 : 1;
            QString c = lost.mid(i, length);
            // An invisible character is named by its number.
            if (!QChar::isPrint(c.toUcs4().value(0)))
                c = QStringLiteral("U+%1").arg(c.toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper();
            if (!shown.contains(c)) shown << c;
            i += length - 1;
        }
    }
    if (!shown.isEmpty()) {
        return Notice{QStringLiteral("The test is saved in the code page %1, which has no place "
                                     "for these characters: %2\n\nChange them, then add the "
                                     "question again.")
                          .arg(codepage::name(codepage::current()),
                               shown.join(QStringLiteral(" "))),
                      kAttention};
    }
    return std::nullopt;
}

void TestAuthoring::showCurrentTest() { caption_ = kCurrentTest + data_.CurrentTestPath; }

void TestAuthoring::addQuestion(const QuestionTemplate& t) {
    TestChanged = true;
    // The entry shows the question as typed, at full length; the record keeps 250 characters.
    entries_.append(t.question);
    data_.TestQuestions(entries_.size()) = recordFromTemplate(t);
}

std::optional<Notice> TestAuthoring::EditQuestion(QuestionTemplate& t) const {
    if (!hasSelection()) return clickFirst();
    loadTemplate(t, data_.TestQuestions(selected + 1));
    return std::nullopt;
}

// ---- The list --------------------------------------------------------------------

void TestAuthoring::swapRecords(int first, int second) {
    std::swap(data_.TestQuestions(first), data_.TestQuestions(second));
}

void TestAuthoring::rebuildList() {
    const int n = entries_.size();
    entries_.clear();
    for (int k = 1; k <= n; ++k) entries_.append(data_.TestQuestions(k).question.text());
}

std::optional<Notice> TestAuthoring::Up() {
    if (!hasSelection()) return clickFirst();
    const int i = selected;
    if (i == 0) return std::nullopt;
    TestChanged = true;
    swapRecords(i, i + 1);
    rebuildList();
    selected = i - 1;
    return std::nullopt;
}

std::optional<Notice> TestAuthoring::Down() {
    if (!hasSelection()) return clickFirst();
    const int i = selected;
    if (i == entries_.size() - 1) return std::nullopt;
    TestChanged = true;
    swapRecords(i + 1, i + 2);
    rebuildList();
    selected = i + 1;
    return std::nullopt;
}

std::optional<Notice> TestAuthoring::RemoveQuestion() {
    if (!hasSelection()) return clickFirst();
    const int i = selected;
    const int n = entries_.size();
    TestChanged = true;
    // The former last record keeps its content; it is simply no longer part of the test.
    for (int k = i + 1; k <= n - 1; ++k) data_.TestQuestions(k) = data_.TestQuestions(k + 1);
    entries_.removeAt(i);
    selected = -1;
    return std::nullopt;
}

// ---- File commands -------------------------------------------------------------

Notice TestAuthoring::savePrompt(SavePrompt which) {
    const QString changed =
        QStringLiteral("The current test has changed since you last saved it. ");
    switch (which) {
        case SavePrompt::NewTest:
            return {changed + QStringLiteral("Do you want to save it before you create a new one?"),
                    kWarning};
        case SavePrompt::OpenTest:
            return {changed + QStringLiteral("Do you want to save it before you open another one?"),
                    kWarning};
        case SavePrompt::TakeTest:
            // Leaving for the test-taking window drops the list as Exit does; the
            // same question, worded for this way out.
            return {QStringLiteral("Test has changed, do you want to save before taking a test?"),
                    kWarning};
        case SavePrompt::CloseWindow:
            return {QStringLiteral(
                        "Test has changed, do you want to save before closing this window?"),
                    kWarning};
        case SavePrompt::ExitProgram:
            break;
    }
    return {QStringLiteral("Test has changed, do you want to save before exiting program?"),
            kWarning};
}

void TestAuthoring::prepareDialog(CommonDialog& dlgFile, DialogUse use) {
    dlgFile.CancelError = true;
    dlgFile.Flags = cdlOFNOverwritePrompt;
    if (use == DialogUse::OpenTest) {
        // The open dialog starts with the name the previous dialog returned. Its
        // filter has no blank before the pattern, unlike the save dialogs'.
        dlgFile.DialogTitle = QStringLiteral("Choose Test To Open");
        dlgFile.Filter = QStringLiteral("Test Files|*.tst");
        return;
    }
    dlgFile.FileName = QString();
    dlgFile.DialogTitle = QStringLiteral("Choose A Name For The Test");
    dlgFile.Filter = QStringLiteral("Test Files| *.tst");
}

std::optional<Notice> TestAuthoring::SaveCurrentTest() {
    const QString path = data_.CurrentTestPath;
    // A test without questions is an empty file, which reads back as such.
    if (FileResult written = WriteTestAndCompanion(path, data_, entries_.size()); !written) {
        return saveFailure(written.path, written.error);
    }
    TestChanged = false;
    return std::nullopt;
}

bool TestAuthoring::StartNewTest(const QString& chosen) {
    // The user confirmed the overwrite in the dialog; the companion file stays.
    if (QFile::exists(chosen) && !QFile::remove(chosen)) return false;
    nameTest(chosen);
    TestChanged = false;
    entries_.clear();
    selected = -1;
    data_.ClearTestQuestions();
    return true;
}

ReadResult TestAuthoring::OpenTest(const QString& chosen) {
    QFile file;
    if (FileResult opened = openTestFile(file, chosen); !opened) {
        return {ReadStatus::CannotOpen, opened.error, 0};
    }
    nameTest(chosen);
    entries_.clear();
    selected = -1;
    // Records after the last one read keep what they held; the list decides the test.
    qint16 count = 0;
    const ReadResult result = ReadTestQuestions(file, data_, count, [this](int index) {
        entries_.append(data_.TestQuestions(index).question.text());
    });
    if (result.ok()) TestChanged = false;
    return result;
}

std::optional<Notice> TestAuthoring::cutShortNotice(const ReadResult& read) const {
    // A test holds at most MaxQuestions questions; a Save would drop the rest.
    if (read.status == ReadStatus::TooManyQuestions) {
        return Notice{QStringLiteral("Only the first %1 questions could be read: the file holds "
                                     "more than %1, and a test holds %1 at most.")
                          .arg(MaxQuestions),
                      kWarning};
    }
    if (read.status != ReadStatus::EndInsideGroup) return std::nullopt;
    const qsizetype n = entries_.size();
    const QString ends = QStringLiteral("the file ends inside question %1.").arg(n + 1);
    if (n == 0) return Notice{QStringLiteral("No question could be read: ") + ends, kWarning};
    if (n == 1) return Notice{QStringLiteral("Only 1 question could be read: ") + ends, kWarning};
    return Notice{QStringLiteral("Only %1 questions could be read: ").arg(n) + ends, kWarning};
}

std::optional<Notice> TestAuthoring::SaveAs(const QString& chosen) {
    QFile existing(chosen);
    if (existing.exists() && !existing.remove()) return saveFailure(chosen, existing.errorString());
    data_.CurrentTestPath = chosen;
    return SaveCurrentTest();
}
