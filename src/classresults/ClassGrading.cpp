// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/ClassGrading.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <optional>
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

char letterOf(Choice c) { return c <= ChoiceD ? char('A' + c) : c == ChoiceBlank ? '-' : '*'; }

// Writes in chunks to an unbuffered device, checking every count: through a
// buffer, a disk that fills up can go unnoticed until a commit that succeeds.
class ChunkWriter {
  public:
    explicit ChunkWriter(QIODevice& device) : device_(device) { buffer_.reserve(kWriteChunk * 2); }
    void append(const QByteArray& bytes) {
        buffer_ += bytes;
        if (buffer_.size() >= kWriteChunk) flush();
    }
    // Room for at most size bytes at the end; done() says how many were used.
    char* room(qsizetype size) {
        used_ = buffer_.size();
        buffer_.resize(used_ + size);
        return buffer_.data() + used_;
    }
    void done(const char* end) {
        buffer_.truncate(end - buffer_.constData());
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
        buffer_.resize(0);  // keeps its room: clear() would give it back each time
        return ok_;
    }
    bool ok() const { return ok_; }
    QString error() const { return error_; }

  private:
    QIODevice& device_;
    QByteArray buffer_;
    qsizetype used_ = 0;
    bool ok_ = true;
    QString error_;
};

char* putNumber(char* p, qint64 n) {
    char digits[24];
    int k = 0;
    const bool negative = n < 0;
    quint64 u = negative ? quint64(-(n + 1)) + 1 : quint64(n);
    do {
        digits[k++] = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (negative) *p++ = '-';
    while (k > 0) *p++ = digits[--k];
    return p;
}

char* putBytes(char* p, QByteArrayView bytes) {
    // An empty view may have no data at all, and memcpy takes no null pointer.
    if (bytes.isEmpty()) return p;
    std::memcpy(p, bytes.data(), std::size_t(bytes.size()));
    return p + bytes.size();
}

// What a letter on a question comes to, worked out once for the class: each
// row then costs a table look-up a question.
struct Cell {
    Choice choice = ChoiceKinds;
    bool right = false;   // right for the tally: tells students apart
    bool counts = false;  // counted right in the gradebook
    double points = 0;    // what it adds to the points: the question's, or less the penalty
    char entry[4] = {};   // the gradebook's entry: ",A", ",XAX" or ",(A)"
    int entrySize = 0;
};

// Each byte's choice; ChoiceKinds for a byte that is no answer.
const std::array<Choice, 256>& choiceTable() {
    static const std::array<Choice, 256> table = [] {
        std::array<Choice, 256> t;
        for (int b = 0; b < 256; ++b) t[std::size_t(b)] = choiceOf(char(b));
        return t;
    }();
    return table;
}

// The key of the class: the test's answers as the program's own rule judges
// them, with the teacher's decisions.
struct GradingKey {
    int count = 0;
    std::vector<QuestionDecision> rule;
    std::vector<std::array<Cell, ChoiceKinds>> cells;  // [question][choice]
    int countedQuestions = 0;
    double maxPoints = 0;
    bool belowZero = false;
    std::optional<double> passMark;
    bool withDecisions = false;
};

// The key, or why nothing can be graded by it.
QString makeKey(const TestProgram& test, int count, const GradingDecisions* decisions,
                GradingKey& key) {
    key.count = count;
    // Whether each letter is right for each question, asked of the program's
    // own rule once. A blank or undecided answer is never right, even where
    // the test's answer field is blank.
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
    const GradingDecisions& decided = decisions ? *decisions : none;
    key.withDecisions = decisions != nullptr;
    key.belowZero = decided.belowZero;
    key.passMark = decided.passMark;
    key.rule.resize(std::size_t(count));
    key.cells.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        QuestionDecision& d = key.rule[std::size_t(i)];
        d = decided.at(i + 1);
        if (d.rule == QuestionDecision::Accept) rightLetter[std::size_t(i)] = d.accepted;
        for (int c = 0; c < ChoiceKinds; ++c) {
            Cell& cell = key.cells[std::size_t(i)][std::size_t(c)];
            cell.choice = Choice(c);
            const bool letterRight = c <= ChoiceD && rightLetter[std::size_t(i)][std::size_t(c)];
            cell.right = d.rule != QuestionDecision::Drop && d.rule != QuestionDecision::CreditAll &&
                         letterRight;
            cell.counts = d.rule == QuestionDecision::CreditAll || cell.right;
            const bool wrongLetter = d.rule != QuestionDecision::Drop &&
                                     d.rule != QuestionDecision::CreditAll && !letterRight &&
                                     c <= ChoiceD;
            // Subtracting the penalty and adding its negative give the same sum.
            cell.points = cell.counts ? d.points : wrongLetter ? -decided.penalty : 0.0;
            const char letter = letterOf(Choice(c));
            const QByteArray entry = d.rule == QuestionDecision::Drop ? QByteArray(",(") + letter + ')'
                                     : cell.counts ? QByteArray(",") + letter
                                                   : QByteArray(",X") + letter + 'X';
            std::memcpy(cell.entry, entry.constData(), std::size_t(entry.size()));
            cell.entrySize = int(entry.size());
        }
        if (d.rule == QuestionDecision::Drop) continue;
        ++key.countedQuestions;
        key.maxPoints += d.points;
    }
    if (key.countedQuestions == 0)
        return QStringLiteral("every question is dropped: nothing is left to grade");
    return QString();
}

QByteArray gradebookHeading(const GradingKey& key) {
    QByteArray heading = "student_id,name,version,right,percent";
    if (key.withDecisions) {
        heading += ",points,points_percent";
        if (key.passMark) heading += ",passed";
    }
    for (int i = 1; i <= key.count; ++i) heading += ",Q" + QByteArray::number(i);
    return heading + "\r\n";
}

// A gradebook field from the UTF-8 text of an ID or a name: the bytes as
// they are, unless csvField would quote or guard them.
void putTextField(char*& p, QByteArrayView utf8) {
    bool plain = utf8.isEmpty() || !QByteArrayView("=+-@\t\r'").contains(utf8.front());
    for (qsizetype i = 0; plain && i < utf8.size(); ++i) {
        const char c = utf8[i];
        plain = c != ',' && c != '"' && c != '\n' && c != '\r';
    }
    p = putBytes(p, plain ? utf8 : QByteArrayView(csvField(QString::fromUtf8(utf8), CsvGuardFormula)));
}

// One student's row, from the ID and the name (UTF-8) and the letters (count
// bytes, each a choice) on.
struct RowToGrade {
    qint64 line = 0;
    QByteArrayView id;
    QByteArrayView name;
    int version = 0;
    const char* letters = nullptr;
};

class ClassGrader {
  public:
    ClassGrader(const GradingKey& key, const ClassGradingOptions& options,
                ClassGradingResult& result, ChunkWriter& out)
        : key_(key), options_(options), result_(result), out_(out) {}

    void leaveOut(qint64 line, const QString& reason) {
        ++result_.leftOut;
        if (options_.problem) options_.problem(RowProblem{line, reason});
    }

    // Whether the row is one to grade: an ID decided, the sheet that counts,
    // a known version. Otherwise it is left out, saying why.
    bool admit(qint64 line, QByteArrayView id, QByteArrayView versionText, int version) {
        if (id.contains('*') && isUndecidedStudentId(QString::fromUtf8(id))) {
            leaveOut(line, QStringLiteral("the scan could not decide the student ID (*): put "
                                          "the student's ID in its place to grade the row"));
            return false;
        }
        if (!options_.chosenSheets.isEmpty()) {
            const QString trimmed = QString::fromUtf8(id).trimmed();
            const auto chosen = options_.chosenSheets.constFind(trimmed);
            if (chosen != options_.chosenSheets.cend() && chosen.value() != line) {
                leaveOut(line, QStringLiteral("another sheet of student %1 counts (line %2)")
                                   .arg(trimmed)
                                   .arg(chosen.value()));
                return false;
            }
        }
        if (options_.versions > 0 && (version < 1 || version > options_.versions)) {
            leaveOut(line,
                     (versionText.isEmpty() ? QStringLiteral("no version given")
                      : version == 0        ? QStringLiteral("version 0 (the test's own order)")
                                            : QStringLiteral("unknown version %1").arg(version)) +
                         QStringLiteral(": the test has versions 1 to %1").arg(options_.versions));
            return false;
        }
        return true;
    }

    // The answers as letters of the test's own order, count of them, or null
    // when the row is left out (saying why).
    const char* letters(qint64 line, int version, QByteArrayView answers);

    void grade(const RowToGrade& row);

  private:
    void tellGraded(const RowToGrade& row, int rightCount, int percent, double points,
                    double pointsPercent, bool passed);

    const GradingKey& key_;
    const ClassGradingOptions& options_;
    ClassGradingResult& result_;
    ChunkWriter& out_;
    QByteArray reordered_;
    // The row being graded, question by question.
    const Cell* cells_[MaxQuestions] = {};
    Choice choices_[MaxQuestions] = {};
    bool right_[MaxQuestions] = {};  // for the tally
};

const char* ClassGrader::letters(qint64 line, int version, QByteArrayView answers) {
    const int count = key_.count;
    // The answers as bytes: any byte outside ASCII is no answer letter anyway.
    const bool ascii =
        std::all_of(answers.cbegin(), answers.cend(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii || answers.size() != count) {
        if (!answers.isValidUtf8()) {
            leaveOut(line, QStringLiteral("the answers are not UTF-8 text"));
            return nullptr;
        }
        const QString text = QString::fromUtf8(answers);
        if (text.size() != count) {
            leaveOut(line, QStringLiteral("%1 answers for a test of %2 questions")
                               .arg(text.size())
                               .arg(count));
            return nullptr;
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text.at(i).unicode();
            if (u >= 0x80 || choiceOf(char(u)) == ChoiceKinds) {
                leaveOut(line, badAnswerLetter(i, text.at(i)));
                break;
            }
        }
        return nullptr;
    }
    for (qsizetype i = 0; i < answers.size(); ++i) {
        if (choiceOf(answers[i]) == ChoiceKinds) {
            leaveOut(line, badAnswerLetter(i, QLatin1Char(answers[i])));
            return nullptr;
        }
    }
    if (!options_.toOriginalOrder) return answers.data();
    QString text = QString::fromLatin1(answers);
    QString why;
    if (!options_.toOriginalOrder(version, text, &why)) {
        leaveOut(line, why);
        return nullptr;
    }
    reordered_ = text.toLatin1();
    if (reordered_.size() != count) {
        leaveOut(line, QStringLiteral("the version's order gave %1 answers for %2 questions")
                           .arg(reordered_.size())
                           .arg(count));
        return nullptr;
    }
    return reordered_.constData();
}

void ClassGrader::grade(const RowToGrade& row) {
    const int count = key_.count;
    // correct: right on the questions that tell students apart, for the
    // tally; rightCount adds the questions credited to all.
    int correct = 0, rightCount = 0, undecided = 0;
    double points = 0;
    const std::array<Choice, 256>& table = choiceTable();
    const std::array<Cell, ChoiceKinds>* questions = key_.cells.data();
    for (int i = 0; i < count; ++i) {
        const Cell& cell = questions[i][std::size_t(table[uchar(row.letters[i])])];
        cells_[i] = &cell;
        choices_[i] = cell.choice;
        right_[i] = cell.right;
        undecided += cell.choice == ChoiceUndecided;
        correct += cell.right;
        rightCount += cell.counts;
    }
    // Without decisions every question is worth 1 and nothing is taken off:
    // the points are the count, and the sum of doubles (a chain of additions,
    // each waiting for the last) is not needed.
    if (key_.withDecisions) {
        for (int i = 0; i < count; ++i) points += cells_[i]->points;
    } else {
        points = rightCount;
    }
    if (points < 0 && !key_.belowZero) points = 0;
    if (undecided > 0) {
        result_.undecidedAnswers += undecided;
        if (++result_.undecidedRows <= ClassGradingResult::kUndecidedNamed)
            result_.undecided.append(UndecidedRow{row.line, QString::fromUtf8(row.id),
                                                  QString::fromUtf8(row.name), undecided});
    }
    result_.tally.add(choices_, right_, correct);
    ++result_.graded;
    const int percent = scorePercent(rightCount, key_.countedQuestions);
    const double pointsPercent = points / key_.maxPoints * 100;
    const bool passed = key_.passMark && pointsPercent + 1e-9 >= *key_.passMark;

    QByteArray pointsFields;
    if (key_.withDecisions) {
        pointsFields = ',' + pointsText(points).toLatin1() + ',' +
                       pointsText(pointsPercent).toLatin1();
        if (key_.passMark) pointsFields += passed ? ",yes" : ",no";
    }
    // An ID or a name that csvField quotes takes at most 3 bytes + 2 a byte.
    char* p = out_.room(3 * (row.id.size() + row.name.size()) + pointsFields.size() + 64 +
                        4 * count);
    putTextField(p, row.id);
    *p++ = ',';
    putTextField(p, row.name);
    *p++ = ',';
    if (row.version > 0) p = putNumber(p, row.version);
    *p++ = ',';
    p = putNumber(p, rightCount);
    *p++ = ',';
    p = putNumber(p, percent);
    p = putBytes(p, pointsFields);
    // One entry a question: ",A", or ",XAX" for a wrong one, ",(A)" for a
    // dropped one.
    for (int i = 0; i < count; ++i) {
        std::memcpy(p, cells_[i]->entry, 4);
        p += cells_[i]->entrySize;
    }
    *p++ = '\r';
    *p++ = '\n';
    out_.done(p);
    if (options_.graded) tellGraded(row, rightCount, percent, points, pointsPercent, passed);
}

void ClassGrader::tellGraded(const RowToGrade& row, int rightCount, int percent, double points,
                             double pointsPercent, bool passed) {
    GradedStudent student;
    student.line = row.line;
    student.id = QString::fromUtf8(row.id);
    student.name = QString::fromUtf8(row.name);
    student.version = row.version;
    student.answers.reserve(key_.count);
    for (int i = 0; i < key_.count; ++i)
        student.answers += QLatin1Char(letterOf(choices_[i]));
    student.right.resize(key_.count);
    for (int i = 0; i < key_.count; ++i) student.right[i] = cells_[i]->counts;
    student.rightCount = rightCount;
    student.counted = key_.countedQuestions;
    student.percent = percent;
    student.points = points;
    student.maxPoints = key_.maxPoints;
    student.pointsPercent = pointsPercent;
    student.passed = passed;
    options_.graded(student);
}

}  // namespace

ClassGradingResult gradeClass(const TestProgram& test, int count, QIODevice& answers,
                              QIODevice& gradebook, const ClassGradingOptions& options) {
    Q_ASSERT(count >= 1 && count <= MaxQuestions);
    ClassGradingResult result;
    result.tally = ClassTally(count);
    GradingKey key;
    result.error = makeKey(test, count, options.decisions, key);
    if (!result.error.isEmpty()) return result;

    ChunkWriter out(gradebook);
    out.append(gradebookHeading(key));
    ClassGrader grader(key, options, result, out);
    AnswersCsvReader reader(answers);
    AnswerBytes bytes;
    AnswerRecord record;
    QByteArray id, name;  // a row read whole, as UTF-8
    bool plain = false;
    qint64 rows = 0;
    const qint64 total = answers.isSequential() ? 0 : answers.size();
    bool orderChecked = false;
    while (out.ok() && reader.next(bytes, record, &plain)) {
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
        RowToGrade row;
        QByteArrayView versionText, answersText;
        if (plain) {
            row = RowToGrade{bytes.line, bytes.studentId, bytes.name, bytes.version, nullptr};
            versionText = bytes.versionText;
            answersText = bytes.answers;
        } else {
            if (!record.error.isEmpty()) {
                grader.leaveOut(record.line, record.error);
                continue;
            }
            id = record.studentId.toUtf8();
            name = record.name.toUtf8();
            row = RowToGrade{record.line, id, name, record.version, nullptr};
            versionText = record.versionText;
            answersText = record.answers;
        }
        if (!grader.admit(row.line, row.id, versionText, row.version)) continue;
        row.letters = grader.letters(row.line, row.version, answersText);
        if (row.letters) grader.grade(row);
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
    if (QFileInfo(answersPath).isDir() || !in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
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
