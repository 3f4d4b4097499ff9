// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/ClassGrading.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <utility>

#include "classdata/AnswersCsv.h"
#include "taking/Grading.h"

namespace {

constexpr qsizetype kWriteChunk = 64 * 1024;
constexpr qint64 kProgressEvery = 4096;  // rows

Choice choiceOf(char c) {
    switch (c) {
        case 'A':
            return ChoiceA;
        case 'B':
            return ChoiceB;
        case 'C':
            return ChoiceC;
        case 'D':
            return ChoiceD;
        case ' ':
        case '-':
            return ChoiceBlank;
        case '*':
            return ChoiceUndecided;
        default:
            return ChoiceKinds;
    }
}

// Writes in chunks to an unbuffered device, checking every count: through a
// buffer, a disk that fills up can go unnoticed until a commit that succeeds.
class ChunkWriter {
  public:
    explicit ChunkWriter(QIODevice& device) : device_(device) { buffer_.reserve(kWriteChunk * 2); }
    void append(const QByteArray& bytes) {
        buffer_ += bytes;
        if (buffer_.size() >= kWriteChunk) flush();
    }
    bool flush() {
        for (qsizetype done = 0; ok_ && done < buffer_.size();) {
            const qint64 n = device_.write(buffer_.constData() + done, buffer_.size() - done);
            if (n <= 0) {
                ok_ = false;
                error_ = device_.errorString();
                break;
            }
            done += n;
        }
        buffer_.clear();
        return ok_;
    }
    bool ok() const { return ok_; }
    QString error() const { return error_; }

  private:
    QIODevice& device_;
    QByteArray buffer_;
    bool ok_ = true;
    QString error_;
};

}  // namespace

ClassGradingResult gradeClass(const TestProgram& test, int count, QIODevice& answers,
                              QIODevice& gradebook, const ClassGradingOptions& options) {
    Q_ASSERT(count >= 1 && count <= MaxQuestions);
    ClassGradingResult result;
    result.tally = ClassTally(count);

    // Whether each letter is right for each question, asked of the program's own
    // rule once, so that each row costs table look-ups only. A blank or undecided
    // answer is never right, even where the test's answer field is blank.
    std::vector<std::array<bool, 4>> rightLetter(static_cast<std::size_t>(count));
    {
        auto probe = std::make_unique<TestProgram>(test);
        for (int i = 1; i <= count; ++i) {
            for (int c = 0; c < 4; ++c) {
                probe->StudentAnswers(i) = QString(QLatin1Char(char('A' + c)));
                rightLetter[std::size_t(i - 1)][std::size_t(c)] = IsCorrectAnswer(*probe, i);
            }
        }
    }

    // The decisions, question by question; none decided is the key for 1 point.
    const GradingDecisions none;
    const GradingDecisions& decided = options.decisions ? *options.decisions : none;
    std::vector<QuestionDecision> rule(static_cast<std::size_t>(count));
    int countedQuestions = 0;
    double maxPoints = 0;
    for (int i = 0; i < count; ++i) {
        QuestionDecision& d = rule[std::size_t(i)];
        d = decided.at(i + 1);
        if (d.rule == QuestionDecision::Accept) rightLetter[std::size_t(i)] = d.accepted;
        if (d.rule == QuestionDecision::Drop) continue;
        ++countedQuestions;
        maxPoints += d.points;
    }
    if (countedQuestions == 0) {
        result.error = QStringLiteral("every question is dropped: nothing is left to grade");
        return result;
    }

    ChunkWriter out(gradebook);
    QByteArray heading = "student_id,name,version,right,percent";
    if (options.decisions) {
        heading += ",points,points_percent";
        if (decided.passMark) heading += ",passed";
    }
    for (int i = 1; i <= count; ++i) heading += ",Q" + QByteArray::number(i);
    out.append(heading + "\r\n");

    auto leaveOut = [&](qint64 line, const QString& reason) {
        ++result.leftOut;
        if (options.problem) options.problem(RowProblem{line, reason});
    };

    std::vector<Choice> choices(static_cast<std::size_t>(count));
    std::unique_ptr<bool[]> right(new bool[std::size_t(count)]);   // for the tally
    std::unique_ptr<bool[]> counts(new bool[std::size_t(count)]);  // for the gradebook
    AnswersCsvReader reader(answers);
    AnswerRecord record;
    qint64 rows = 0;
    const qint64 total = answers.isSequential() ? 0 : answers.size();
    bool orderChecked = false;
    while (out.ok() && reader.next(record)) {
        if (options.progress && ++rows % kProgressEvery == 0)
            options.progress(answers.pos(), total);
        // A scan's answers stand in the test's order already: taken as printed
        // order they would be graded against the wrong keys.
        if (!std::exchange(orderChecked, true) && options.toOriginalOrder &&
            reader.heading().size() == 4 && answersColumnInTestOrder(reader.heading().at(3))) {
            result.answersInTestOrder = true;
            result.error = QStringLiteral(
                "the answers stand in the test's own order already; they cannot be put back "
                "from printed order");
            return result;
        }
        if (!record.error.isEmpty()) {
            leaveOut(record.line, record.error);
            continue;
        }
        const QString& id = record.studentId;
        const QString& name = record.name;
        if (isUndecidedStudentId(id)) {
            leaveOut(record.line,
                     QStringLiteral("the scan could not decide the student ID (*): put "
                                    "the student's ID in its place to grade the row"));
            continue;
        }
        const QByteArray& versionText = record.versionText;
        const int version = record.version;
        if (!options.chosenSheets.isEmpty()) {
            const auto chosen = options.chosenSheets.constFind(id.trimmed());
            if (chosen != options.chosenSheets.cend() && chosen.value() != record.line) {
                leaveOut(record.line, QStringLiteral("another sheet of student %1 counts (line %2)")
                                          .arg(id.trimmed())
                                          .arg(chosen.value()));
                continue;
            }
        }
        if (options.versions > 0 && (version < 1 || version > options.versions)) {
            leaveOut(record.line,
                     (versionText.isEmpty() ? QStringLiteral("no version given")
                      : version == 0        ? QStringLiteral("version 0 (the test's own order)")
                                            : QStringLiteral("unknown version %1").arg(version)) +
                         QStringLiteral(": the test has versions 1 to %1").arg(options.versions));
            continue;
        }
        // The answers as bytes: any byte outside ASCII is no answer letter anyway.
        QByteArray letters = record.answers;
        const bool ascii =
            std::all_of(letters.cbegin(), letters.cend(), [](char c) { return uchar(c) < 0x80; });
        if (!ascii || letters.size() != count) {
            QString text;
            if (!letters.isValidUtf8()) {
                leaveOut(record.line, QStringLiteral("the answers are not UTF-8 text"));
                continue;
            }
            text = QString::fromUtf8(letters);
            if (text.size() != count) {
                leaveOut(record.line, QStringLiteral("%1 answers for a test of %2 questions")
                                       .arg(text.size())
                                       .arg(count));
                continue;
            }
            for (qsizetype i = 0; i < text.size(); ++i) {
                const char16_t u = text.at(i).unicode();
                if (u >= 0x80 || choiceOf(char(u)) == ChoiceKinds) {
                    leaveOut(record.line, badAnswerLetter(i, text.at(i)));
                    break;
                }
            }
            continue;
        }
        qsizetype bad = -1;
        for (qsizetype i = 0; i < letters.size() && bad < 0; ++i) {
            if (choiceOf(letters.at(i)) == ChoiceKinds) bad = i;
        }
        if (bad >= 0) {
            leaveOut(record.line, badAnswerLetter(bad, QLatin1Char(letters.at(bad))));
            continue;
        }
        if (options.toOriginalOrder) {
            QString text = QString::fromLatin1(letters);
            QString why;
            if (!options.toOriginalOrder(version, text, &why)) {
                leaveOut(record.line, why);
                continue;
            }
            letters = text.toLatin1();
            if (letters.size() != count) {
                leaveOut(record.line, QStringLiteral("the version's order gave %1 answers for %2 "
                                                  "questions")
                                       .arg(letters.size())
                                       .arg(count));
                continue;
            }
        }

        // correct: right on the questions that tell students apart, for the
        // tally; rightCount adds the questions credited to all.
        int correct = 0, rightCount = 0;
        int undecided = 0;
        double points = 0;
        for (int i = 0; i < count; ++i) {
            const Choice c = choiceOf(letters.at(i));
            const QuestionDecision& d = rule[std::size_t(i)];
            choices[std::size_t(i)] = c;
            undecided += c == ChoiceUndecided;
            const bool letterRight =
                c <= ChoiceD && rightLetter[std::size_t(i)][std::size_t(c)];
            switch (d.rule) {
                case QuestionDecision::Drop:
                    right[std::size_t(i)] = false;
                    counts[std::size_t(i)] = false;
                    break;
                case QuestionDecision::CreditAll:
                    right[std::size_t(i)] = false;
                    counts[std::size_t(i)] = true;
                    ++rightCount;
                    points += d.points;
                    break;
                default:
                    right[std::size_t(i)] = letterRight;
                    counts[std::size_t(i)] = letterRight;
                    correct += letterRight;
                    rightCount += letterRight;
                    if (letterRight) {
                        points += d.points;
                    } else if (c <= ChoiceD) {
                        points -= decided.penalty;
                    }
            }
        }
        if (points < 0 && !decided.belowZero) points = 0;
        if (undecided > 0) {
            result.undecidedAnswers += undecided;
            if (++result.undecidedRows <= ClassGradingResult::kUndecidedNamed)
                result.undecided.append(UndecidedRow{record.line, id, name, undecided});
        }
        result.tally.add(choices.data(), right.get(), correct);
        ++result.graded;
        const int percent = scorePercent(rightCount, countedQuestions);
        const double pointsPercent = points / maxPoints * 100;

        QByteArray line;
        line.reserve(64 + 4 * count);
        line += csvField(id, CsvGuardFormula);
        line += ',';
        line += csvField(name, CsvGuardFormula);
        line += ',';
        if (version > 0) line += QByteArray::number(version);
        line += ',';
        line += QByteArray::number(rightCount);
        line += ',';
        line += QByteArray::number(percent);
        const bool passed = decided.passMark && pointsPercent + 1e-9 >= *decided.passMark;
        if (options.decisions) {
            line += ',';
            line += pointsText(points).toLatin1();
            line += ',';
            line += pointsText(pointsPercent).toLatin1();
            if (decided.passMark) line += passed ? ",yes" : ",no";
        }
        // One entry a question: ",A", or ",XAX" for a wrong one, ",(A)" for a
        // dropped one.
        const qsizetype fixed = line.size();
        line.resize(fixed + 4 * count + 2);
        char* p = line.data() + fixed;
        for (int i = 0; i < count; ++i) {
            const Choice c = choices[std::size_t(i)];
            const char letter = c <= ChoiceD ? char('A' + c) : c == ChoiceBlank ? '-' : '*';
            *p++ = ',';
            if (rule[std::size_t(i)].rule == QuestionDecision::Drop) {
                *p++ = '(';
                *p++ = letter;
                *p++ = ')';
            } else if (counts[std::size_t(i)]) {
                *p++ = letter;
            } else {
                *p++ = 'X';
                *p++ = letter;
                *p++ = 'X';
            }
        }
        *p++ = '\r';
        *p++ = '\n';
        line.truncate(p - line.constData());
        out.append(line);
        if (options.graded) {
            GradedStudent student;
            student.line = record.line;
            student.id = id;
            student.name = name;
            student.version = version;
            student.answers.reserve(count);
            for (int i = 0; i < count; ++i) {
                const Choice c = choices[std::size_t(i)];
                student.answers += QLatin1Char(c <= ChoiceD      ? char('A' + c)
                                               : c == ChoiceBlank ? '-'
                                                                  : '*');
            }
            student.right.resize(count);
            for (int i = 0; i < count; ++i) student.right[i] = counts[std::size_t(i)];
            student.rightCount = rightCount;
            student.counted = countedQuestions;
            student.percent = percent;
            student.points = points;
            student.maxPoints = maxPoints;
            student.pointsPercent = pointsPercent;
            student.passed = passed;
            options.graded(student);
        }
    }
    if (out.flush() && options.progress) options.progress(answers.pos(), total);
    if (!out.ok()) result.error = out.error();
    return result;
}

ClassGradingResult gradeClassFiles(const TestProgram& test, int count, const QString& answersPath,
                                   const QString& gradebookPath,
                                   const ClassGradingOptions& options) {
    ClassGradingResult failed;
    QFile in(answersPath);
    if (QFileInfo(answersPath).isDir() || !in.open(QIODevice::ReadOnly)) {
        failed.error =
            QStringLiteral("%1: cannot open: %2")
                .arg(answersPath, QFileInfo(answersPath).isDir() ? QStringLiteral("It is a folder.")
                                                                 : in.errorString());
        return failed;
    }
    return gradeClassFiles(test, count, in, answersPath, gradebookPath, options);
}

ClassGradingResult gradeClassFiles(const TestProgram& test, int count, QIODevice& in,
                                   const QString& answersPath, const QString& gradebookPath,
                                   const ClassGradingOptions& options) {
    ClassGradingResult failed;
    if (QFileInfo(gradebookPath).isDir()) {
        failed.error = QStringLiteral("%1: cannot write: It is a folder.").arg(gradebookPath);
        return failed;
    }
    QSaveFile out(gradebookPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        failed.error = QStringLiteral("%1: cannot write: %2").arg(gradebookPath, out.errorString());
        return failed;
    }
    ClassGradingResult result =
        gradeClassNamed(test, count, in, answersPath, out, gradebookPath, options);
    if (!result.error.isEmpty()) {
        out.cancelWriting();
    } else if (!out.commit()) {
        result.error = QStringLiteral("%1: cannot write: %2").arg(gradebookPath, out.errorString());
    }
    return result;
}

ClassGradingResult gradeClassNamed(const TestProgram& test, int count, QIODevice& answers,
                                   const QString& answersName, QIODevice& gradebook,
                                   const QString& gradebookName,
                                   const ClassGradingOptions& options) {
    ClassGradingResult result = gradeClass(test, count, answers, gradebook, options);
    if (result.answersInTestOrder) {
        result.error = QStringLiteral("%1: %2").arg(answersName, result.error);
    } else if (!result.error.isEmpty()) {
        result.error = QStringLiteral("%1: cannot write: %2").arg(gradebookName, result.error);
    } else if (result.graded == 0) {
        result.error = QStringLiteral("%1: no row could be graded; %2 was not written")
                           .arg(answersName, gradebookName);
    }
    return result;
}

CsvFormat gradebookFormat() {
    CsvFormat format;
    format.multilineColumns = {1};
    format.maxLines = 8;
    return format;
}
