// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/ClassGrading.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <memory>

#include "paper/AnswersCsv.h"
#include "taking/Grading.h"

namespace {

constexpr int kFields = 4;
constexpr qsizetype kWriteChunk = 64 * 1024;
constexpr qint64 kProgressEvery = 4096;  // rows

bool blankRow(const CsvRecord& row) {
    for (const QByteArray& f : row.fields) {
        if (!f.trimmed().isEmpty()) return false;
    }
    return true;
}

bool textField(const QByteArray& bytes, QString* text) {
    if (!bytes.isValidUtf8()) return false;
    *text = QString::fromUtf8(bytes);
    return true;
}

QString badLetter(qsizetype index, QChar letter) {
    return QStringLiteral("answer %1 is \"%2\", not one of A, B, C, D, a blank, - or *")
        .arg(index + 1)
        .arg(letter);
}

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

QByteArray spreadsheetField(const QString& text) {
    QString safe = text;
    static const QString risky = QStringLiteral("=+-@\t\r");
    if (!safe.isEmpty() && risky.contains(safe.at(0))) safe.prepend(QLatin1Char('\''));
    QByteArray bytes = safe.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') ||
        bytes.contains('\r')) {
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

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

    ChunkWriter out(gradebook);
    QByteArray heading = "student_id,name,version,right,percent";
    for (int i = 1; i <= count; ++i) heading += ",Q" + QByteArray::number(i);
    out.append(heading + "\r\n");

    auto leaveOut = [&](qint64 line, const QString& reason) {
        ++result.leftOut;
        if (options.problem) options.problem(RowProblem{line, reason});
    };

    std::vector<Choice> choices(static_cast<std::size_t>(count));
    std::unique_ptr<bool[]> right(new bool[std::size_t(count)]);
    CsvRecordReader reader(answers);
    CsvRecord row;
    bool firstRow = true;
    qint64 rows = 0;
    const qint64 total = answers.isSequential() ? 0 : answers.size();
    while (out.ok() && reader.next(row)) {
        if (options.progress && ++rows % kProgressEvery == 0)
            options.progress(answers.pos(), total);
        if (!row.error.isEmpty()) {
            leaveOut(row.line, row.error);
            firstRow = false;
            continue;
        }
        if (blankRow(row)) continue;
        // The heading: named as documented, or at least with its answers column
        // so named (a teacher may call the first one "id").
        if (std::exchange(firstRow, false) &&
            (row.fields.first().trimmed().toLower() == "student_id" ||
             (row.fields.size() == kFields && row.fields.at(3).trimmed().toLower() == "answers")))
            continue;
        if (row.fields.size() != kFields) {
            leaveOut(row.line, QStringLiteral("%1 fields where 4 belong "
                                              "(student_id,name,version,answers)")
                                   .arg(row.fields.size()));
            continue;
        }
        QString id, name;
        if (!textField(row.fields.at(0), &id) || !textField(row.fields.at(1), &name)) {
            leaveOut(row.line, QStringLiteral("not UTF-8 text (save the file as UTF-8 CSV)"));
            continue;
        }
        const QByteArray versionText = row.fields.at(2).trimmed();
        int version = 0;
        // Empty and 0 are both the test's own order, as a sheet printed without
        // versions says.
        if (!answersVersion(versionText, &version)) {
            leaveOut(row.line, QStringLiteral("unknown version \"%1\": a version is a number "
                                              "of 0 or more")
                                   .arg(QString::fromUtf8(versionText)));
            continue;
        }
        if (options.versions > 0 && (version < 1 || version > options.versions)) {
            leaveOut(row.line,
                     (versionText.isEmpty() ? QStringLiteral("no version given")
                      : version == 0        ? QStringLiteral("version 0 (the test's own order)")
                                            : QStringLiteral("unknown version %1").arg(version)) +
                         QStringLiteral(": the test has versions 1 to %1").arg(options.versions));
            continue;
        }
        // The answers as bytes: any byte outside ASCII is no answer letter anyway.
        QByteArray letters = row.fields.at(3);
        const bool ascii =
            std::all_of(letters.cbegin(), letters.cend(), [](char c) { return uchar(c) < 0x80; });
        if (!ascii || letters.size() != count) {
            QString text;
            if (!textField(letters, &text)) {
                leaveOut(row.line, QStringLiteral("the answers are not UTF-8 text"));
                continue;
            }
            if (text.size() != count) {
                leaveOut(row.line, QStringLiteral("%1 answers for a test of %2 questions")
                                       .arg(text.size())
                                       .arg(count));
                continue;
            }
            for (qsizetype i = 0; i < text.size(); ++i) {
                const char16_t u = text.at(i).unicode();
                if (u >= 0x80 || choiceOf(char(u)) == ChoiceKinds) {
                    leaveOut(row.line, badLetter(i, text.at(i)));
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
            leaveOut(row.line, badLetter(bad, QLatin1Char(letters.at(bad))));
            continue;
        }
        if (options.toOriginalOrder) {
            QString text = QString::fromLatin1(letters);
            QString why;
            if (!options.toOriginalOrder(version, text, &why)) {
                leaveOut(row.line, why);
                continue;
            }
            letters = text.toLatin1();
            if (letters.size() != count) {
                leaveOut(row.line, QStringLiteral("the version's order gave %1 answers for %2 "
                                                  "questions")
                                       .arg(letters.size())
                                       .arg(count));
                continue;
            }
        }

        int correct = 0;
        for (int i = 0; i < count; ++i) {
            const Choice c = choiceOf(letters.at(i));
            choices[std::size_t(i)] = c;
            right[std::size_t(i)] = c <= ChoiceD && rightLetter[std::size_t(i)][std::size_t(c)];
            correct += right[std::size_t(i)];
        }
        result.tally.add(choices.data(), right.get(), correct);
        ++result.graded;
        if (options.graded) {
            GradedRow graded{id, name, version, correct, scorePercent(correct, count), {}, {}};
            graded.letters.reserve(count);
            graded.correct.reserve(count);
            for (int i = 0; i < count; ++i) {
                const Choice c = choices[std::size_t(i)];
                graded.letters += c <= ChoiceD ? char('A' + c) : c == ChoiceBlank ? '-' : '*';
                graded.correct << right[std::size_t(i)];
            }
            options.graded(graded);
        }

        QByteArray line;
        line.reserve(64 + 4 * count);
        line += spreadsheetField(id);
        line += ',';
        line += spreadsheetField(name);
        line += ',';
        if (version > 0) line += QByteArray::number(version);
        line += ',';
        line += QByteArray::number(correct);
        line += ',';
        line += QByteArray::number(scorePercent(correct, count));
        // One entry a question: ",A", or ",XAX" for a wrong one.
        const qsizetype fixed = line.size();
        line.resize(fixed + 4 * count + 2);
        char* p = line.data() + fixed;
        for (int i = 0; i < count; ++i) {
            const Choice c = choices[std::size_t(i)];
            const char letter = c <= ChoiceD ? char('A' + c) : c == ChoiceBlank ? '-' : '*';
            *p++ = ',';
            if (right[std::size_t(i)]) {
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
    if (QFileInfo(gradebookPath).isDir()) {
        failed.error = QStringLiteral("%1: cannot write: It is a folder.").arg(gradebookPath);
        return failed;
    }
    QSaveFile out(gradebookPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        failed.error = QStringLiteral("%1: cannot write: %2").arg(gradebookPath, out.errorString());
        return failed;
    }
    ClassGradingResult result = gradeClass(test, count, in, out, options);
    if (!result.error.isEmpty()) {
        out.cancelWriting();
        result.error = QStringLiteral("%1: cannot write: %2").arg(gradebookPath, result.error);
    } else if (result.graded == 0) {
        out.cancelWriting();
        result.error = QStringLiteral("%1: no row could be graded; %2 was not written")
                           .arg(answersPath, gradebookPath);
    } else if (!out.commit()) {
        result.error = QStringLiteral("%1: cannot write: %2").arg(gradebookPath, out.errorString());
    }
    return result;
}
