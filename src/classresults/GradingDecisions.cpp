// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/GradingDecisions.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

namespace {

// Turns grading decisions into JSON and back, and words them for people. Reading goes from the
// file's bytes through a strict parse that stops at the first problem; writing goes the other way
// and swaps the file in atomically. Both directions lean on the same defaults: what the writer
// leaves out, the reader fills in from the default values of the structs. The sentence builders
// work from the decisions in memory and share the helpers for letters and points, so that a number
// or a choice of letters reads the same wherever it is shown.
constexpr int kFormat = 1;
// The upper limit, itself allowed, for a question's points and for the penalty alike.
constexpr double kMaxPoints = 1000;

// Index 0 stands for A and 3 for D, so the letters come out in alphabetical order: B and C set
// gives "BC", none set gives an empty string.
QString lettersOf(const std::array<bool, 4>& accepted) {
    QString letters;
    for (int c = 0; c < 4; ++c) {
        if (accepted[std::size_t(c)]) letters += QLatin1Char(char('A' + c));
    }
    return letters;
}

// "B or C", "A, B or D".
QString lettersInWords(const std::array<bool, 4>& accepted) {
    QStringList letters;
    for (const QChar c : lettersOf(accepted)) letters << QString(c);
    // One letter needs no "or", and takeLast below must not run on an empty list.
    if (letters.size() < 2) return letters.join(QString());
    const QString last = letters.takeLast();
    return letters.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// Stops at the first unknown key and writes error only then. The where text goes in front of the
// message as it is, so it brings its own colon and blank, or is empty for the top level.
bool knownKeys(const QJsonObject& object, const QStringList& known, const QString& where,
               QString* error) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key())) {
            *error = QStringLiteral("%1unknown entry \"%2\" (known: %3)")
                         .arg(where, it.key(), known.join(QStringLiteral(", ")));
            return false;
        }
    }
    return true;
}

// A missing key arrives as an undefined value and fails here just as a string or a boolean does;
// number then keeps what it held.
bool finiteNumber(const QJsonValue& value, double* number) {
    if (!value.isDouble()) return false;
    *number = value.toDouble();
    return std::isfinite(*number);
}

}  // namespace

QString pointsText(double points) {
    // Two decimals are always printed, so there is a point to stop the stripping of zeros: 100
    // becomes "100.00", then "100.", then "100", and not "1".
    QString text = QString::number(std::round(points * 100) / 100, 'f', 2);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    // A tiny negative such as -0.001 rounds to negative zero, whose sign would otherwise show.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString gradingFilePath(const QString& testPath) {
    const QFileInfo info(testPath);
    // Takes off the last extension alone: "unit.1.tst" gives "unit.1".
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString folder = info.path();
    const QString name = base + QStringLiteral(".grading.json");
    // QFileInfo reports "." as the folder of a bare file name. The result then stays bare too,
    // while a path given as "./biology.tst" keeps its "./".
    return folder == QLatin1String(".") && !testPath.startsWith(QLatin1String("./"))
               ? name
               : folder + QLatin1Char('/') + name;
}

// Checks nothing: the decisions must already keep to the ranges parseGradingJson demands, with at
// least one letter set for Accept, or the file will not read back.
QByteArray gradingJson(const GradingDecisions& decisions) {
    QJsonObject root;
    root.insert(QStringLiteral("brevox_grading"), kFormat);
    QJsonArray questions;
    for (auto it = decisions.questions.begin(); it != decisions.questions.end(); ++it) {
        const QuestionDecision& d = it.value();
        // Such an entry says the same as no entry. After a save and a read it is gone, so the two
        // sets of decisions may compare unequal although at() answers alike for both.
        if (d.rule == QuestionDecision::Key && d.points == 1) continue;
        QJsonObject q;
        q.insert(QStringLiteral("question"), it.key());
        switch (d.rule) {
            case QuestionDecision::Key:
                break;
            case QuestionDecision::Accept:
                q.insert(QStringLiteral("accept"), lettersOf(d.accepted));
                break;
            case QuestionDecision::Drop:
                q.insert(QStringLiteral("drop"), true);
                break;
            case QuestionDecision::CreditAll:
                q.insert(QStringLiteral("credit_all"), true);
                break;
        }
        // Written for a dropped question as well, so its points survive if the drop is later taken
        // back.
        if (d.points != 1) q.insert(QStringLiteral("points"), d.points);
        questions.append(q);
    }
    root.insert(QStringLiteral("questions"), questions);
    if (decisions.penalty != 0) root.insert(QStringLiteral("penalty"), decisions.penalty);
    if (decisions.belowZero) root.insert(QStringLiteral("below_zero"), true);
    if (decisions.passMark) root.insert(QStringLiteral("pass_mark"), *decisions.passMark);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Goes from the outside in: syntax, top-level keys, format, each question, then the settings for
// the whole test. The first failure returns a fresh result, so values already stored in the
// partial one do not leak out.
GradingDecisionsResult parseGradingJson(const QByteArray& bytes, int count) {
    // On a failure the decisions stay the defaults.
    const auto fail = [](const QString& why) {
        GradingDecisionsResult failed;
        failed.error = why;
        return failed;
    };
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        return fail(
            QStringLiteral("not JSON: %1 at byte %2").arg(parse.errorString()).arg(parse.offset));
    }
    if (!doc.isObject()) {
        return fail(QStringLiteral("not a grading file: the JSON is not an object"));
    }
    const QJsonObject root = doc.object();
    if (QString unknown; !knownKeys(
            root,
            {QStringLiteral("brevox_grading"), QStringLiteral("questions"),
             QStringLiteral("penalty"), QStringLiteral("below_zero"), QStringLiteral("pass_mark")},
            QString(), &unknown))
        return fail(unknown);
    // The format number may be absent. Anything that is not a whole number, such as "1" in quotes
    // or 1.5, becomes -1 and is refused.
    if (root.contains(QStringLiteral("brevox_grading")) &&
        root.value(QStringLiteral("brevox_grading")).toInt(-1) != kFormat) {
        return fail(QStringLiteral("a grading file of a later format (brevox_grading is not %1)")
                        .arg(kFormat));
    }
    GradingDecisions result;
    const QJsonValue list = root.value(QStringLiteral("questions"));
    // A missing list is fine and reads as empty, but an explicit null is neither undefined nor an
    // array and fails.
    if (!list.isUndefined() && !list.isArray()) {
        return fail(QStringLiteral("\"questions\" is not a list"));
    }
    const QJsonArray questions = list.toArray();
    for (qsizetype i = 0; i < questions.size(); ++i) {
        // Counts places in the list from 1; this is not the question's number, which may be the
        // very thing that is wrong.
        const QString where = QStringLiteral("questions entry %1: ").arg(i + 1);
        if (!questions.at(i).isObject()) {
            return fail(where + QStringLiteral("not an object"));
        }
        const QJsonObject q = questions.at(i).toObject();
        if (QString unknown; !knownKeys(
                q,
                {QStringLiteral("question"), QStringLiteral("accept"), QStringLiteral("drop"),
                 QStringLiteral("credit_all"), QStringLiteral("points")},
                where, &unknown))
            return fail(unknown);
        double numberValue = 0;
        // The range is tested while the value is still a double, because converting one that does
        // not fit an int is undefined. With a count of 40, the values 0, 2.5 and 41 all fail.
        if (!finiteNumber(q.value(QStringLiteral("question")), &numberValue) ||
            numberValue != std::floor(numberValue) || numberValue < 1 || numberValue > count) {
            return fail(
                where +
                QStringLiteral("\"question\" is not a question number of 1 to %1").arg(count));
        }
        const int number = int(numberValue);
        // Without this the later insert would silently replace the earlier entry.
        if (result.questions.contains(number)) {
            return fail(where + QStringLiteral("question %1 comes twice").arg(number));
        }
        QuestionDecision d;
        // Counts the rules that are in force; each one overwrites d.rule, so the count is what
        // reveals a clash.
        int rules = 0;
        if (q.contains(QStringLiteral("accept"))) {
            ++rules;
            d.rule = QuestionDecision::Accept;
            const QJsonValue accept = q.value(QStringLiteral("accept"));
            // Small letters and outer blanks are accepted: " bc " reads as "BC". A blank between
            // letters fails in the loop below, and a repeated letter just sets its flag again.
            const QString letters = accept.toString().trimmed().toUpper();
            if (!accept.isString() || letters.isEmpty()) {
                return fail(where + QStringLiteral("\"accept\" holds no letters (write \"BC\" to "
                                                   "accept B and C)"));
            }
            for (const QChar c : letters) {
                // Also keeps the index below within 0 to 3: C gives 2.
                if (c < QLatin1Char('A') || c > QLatin1Char('D')) {
                    return fail(where +
                                QStringLiteral("\"accept\" holds \"%1\", not a letter A-D").arg(c));
                }
                d.accepted[std::size_t(c.unicode() - 'A')] = true;
            }
        }
        for (const auto& [key, rule] :
             {std::pair{QStringLiteral("drop"), QuestionDecision::Drop},
              std::pair{QStringLiteral("credit_all"), QuestionDecision::CreditAll}}) {
            if (!q.contains(key)) continue;
            if (!q.value(key).isBool()) {
                return fail(where + QStringLiteral("\"%1\" is not true or false").arg(key));
            }
            // A false value equals a missing key, so "drop": false may stand beside "accept".
            if (q.value(key).toBool()) {
                ++rules;
                d.rule = rule;
            }
        }
        if (rules > 1) {
            return fail(where + QStringLiteral("question %1 has more than one of accept, drop and "
                                               "credit_all")
                                    .arg(number));
        }
        if (q.contains(QStringLiteral("points"))) {
            // The number is read straight into d.points; without the key the default of 1 stays.
            if (!finiteNumber(q.value(QStringLiteral("points")), &d.points) || d.points <= 0 ||
                d.points > kMaxPoints) {
                return fail(where + QStringLiteral("\"points\" is not a number above 0 and at most "
                                                   "%1")
                                        .arg(kMaxPoints));
            }
        }
        result.questions.insert(number, d);
    }
    // The key is tested first since finiteNumber would fail on a missing one. Both 0 and
    // kMaxPoints pass.
    if (root.contains(QStringLiteral("penalty")) &&
        (!finiteNumber(root.value(QStringLiteral("penalty")), &result.penalty) ||
         result.penalty < 0 || result.penalty > kMaxPoints)) {
        return fail(QStringLiteral("\"penalty\" is not a number of 0 or more"));
    }
    if (root.contains(QStringLiteral("below_zero"))) {
        if (!root.value(QStringLiteral("below_zero")).isBool()) {
            return fail(QStringLiteral("\"below_zero\" is not true or false"));
        }
        result.belowZero = root.value(QStringLiteral("below_zero")).toBool();
    }
    if (root.contains(QStringLiteral("pass_mark"))) {
        double mark = 0;
        if (!finiteNumber(root.value(QStringLiteral("pass_mark")), &mark) || mark < 0 ||
            mark > 100) {
            return fail(QStringLiteral("\"pass_mark\" is not a percent of 0 to 100"));
        }
        // Set only when the key is there, so a pass mark of 0 stays distinct from none.
        result.passMark = mark;
    }
    // Walks the test's questions rather than the entries, as an unlisted one counts by its key.
    // With a count of 2, dropping both fails, and a count of 0 fails as well. Credit for all
    // counts as graded.
    bool anyCounted = false;
    for (int q = 1; q <= count && !anyCounted; ++q)
        anyCounted = result.at(q).rule != QuestionDecision::Drop;
    if (!anyCounted) {
        return fail(QStringLiteral("every question is dropped: nothing is left to grade"));
    }
    return {result, QString()};
}

GradingDecisionsResult readGradingFile(const QString& path, int count) {
    const BytesResult read = readWholeFile(path);
    if (!read) {
        GradingDecisionsResult failed;
        failed.error = read.error;
        return failed;
    }
    GradingDecisionsResult parsed = parseGradingJson(read.bytes, count);
    // Both arguments go into one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    if (!parsed) parsed.error = QStringLiteral("%1: %2").arg(path, parsed.error);
    return parsed;
}

FileResult writeGradingFile(const QString& path, const GradingDecisions& decisions) {
    return writeFileAtomically(path, gradingJson(decisions));
}

// The entries' numbers must exist in test, since each one is looked up there. Accepting B and C
// where the key is A gives "Question 2: B or C accepted (the test's key: A), worth 1 point."
QStringList decisionTexts(const GradingDecisions& decisions, const TestProgram& test) {
    QStringList texts;
    for (auto it = decisions.questions.begin(); it != decisions.questions.end(); ++it) {
        const QuestionDecision& d = it.value();
        const QString key = test.TestQuestions(it.key()).answer.trimmedText();
        QString text = QStringLiteral("Question %1: ").arg(it.key());
        switch (d.rule) {
            case QuestionDecision::Key:
                text += QStringLiteral("graded by the key %1").arg(key);
                break;
            case QuestionDecision::Accept:
                text += QStringLiteral("%1 accepted (the test's key: %2)")
                            .arg(lettersInWords(d.accepted), key);
                break;
            case QuestionDecision::Drop:
                text += QStringLiteral("dropped: it counts for no one");
                break;
            case QuestionDecision::CreditAll:
                text += QStringLiteral("credit for all: everyone gets its points");
                break;
        }
        // A dropped question has no worth to state; the others name theirs even when it is 1
        // point.
        if (d.rule != QuestionDecision::Drop)
            text += QStringLiteral(", worth %1 %2")
                        .arg(pointsText(d.points),
                             d.points == 1 ? QStringLiteral("point") : QStringLiteral("points"));
        texts << text + QLatin1Char('.');
    }
    return texts + testDecisionTexts(decisions);
}

QStringList testDecisionTexts(const GradingDecisions& decisions) {
    QStringList texts;
    // The sentence about falling below zero belongs to the penalty, so belowZero goes unmentioned
    // when there is none.
    if (decisions.penalty > 0) {
        texts << QStringLiteral("A wrong answer costs %1 %2; a blank costs nothing. %3")
                     .arg(pointsText(decisions.penalty),
                          decisions.penalty == 1 ? QStringLiteral("point") : QStringLiteral("points"),
                          decisions.belowZero
                              ? QStringLiteral("A test's points may fall below zero.")
                              : QStringLiteral("A test's points never fall below zero."));
    }
    if (decisions.passMark)
        texts << QStringLiteral("Pass mark: %1% of the points.").arg(pointsText(*decisions.passMark));
    return texts;
}

QString questionDecisionText(const QuestionDecision& decision,
                             const std::function<QChar(QChar)>& printedLetter) {
    QString text;
    switch (decision.rule) {
        case QuestionDecision::Key:
            break;
        case QuestionDecision::Accept: {
            // Collecting flags instead of appending letters puts them in the printed order: if B
            // and C are printed as D and A, the text is "A or D accepted". printedLetter must
            // return A to D, because its answer is used as an index.
            std::array<bool, 4> printed{};
            for (int c = 0; c < 4; ++c) {
                if (decision.accepted[std::size_t(c)])
                    printed[std::size_t(printedLetter(QLatin1Char(char('A' + c))).unicode() - 'A')] =
                        true;
            }
            text = QStringLiteral("%1 accepted").arg(lettersInWords(printed));
            break;
        }
        case QuestionDecision::Drop:
            // Returns at once so that no points are added for a question that does not count.
            return QStringLiteral("dropped: counts for no one");
        case QuestionDecision::CreditAll:
            text = QStringLiteral("credit for all");
            break;
    }
    // Points are named only when they differ from 1. A question graded by its key thus gives an
    // empty text at 1 point and "2 points" at 2, with no comma in front.
    if (decision.points != 1) {
        if (!text.isEmpty()) text += QStringLiteral(", ");
        text += QStringLiteral("%1 points").arg(pointsText(decision.points));
    }
    return text;
}
