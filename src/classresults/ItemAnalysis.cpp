// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/ItemAnalysis.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "classresults/GradingDecisions.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// How much of each score's students belong to a group of `size` students taken
// from one end of the score scale: whole scores first, then a proportional share
// of the score at the boundary. Sharing the boundary score is what picking
// students there at random gives on average, so the result does not depend on
// the order of the rows.
std::vector<double> groupWeights(const ClassTally& tally, double size, bool fromTop) {
    const int k = tally.questions();
    std::vector<double> weight(std::size_t(k + 1), 0.0);
    double left = size;
    for (int step = 0; step <= k && left > 0; ++step) {
        const int s = fromTop ? k - step : step;
        const double count = double(tally.withScore(s));
        if (count == 0) continue;
        const double taken = std::min(count, left);
        weight[std::size_t(s)] = taken / count;
        left -= taken;
    }
    return weight;
}

void addFlags(ItemStatistics& item) {
    if (item.key < 0) {
        item.flags << ItemFlag{ItemFlag::KeyNotALetter, -1,
                               QStringLiteral("The test's answer to this question is \"%1\", not "
                                              "one of A-D, so no one can be right: fix the test.")
                                   .arg(item.keyText)};
        return;
    }
    const QChar keyLetter = QLatin1Char(char('A' + item.key));
    // With more than one letter accepted, a wrong option is compared with the
    // accepted one the strongest students chose most.
    int bestKey = item.key;
    for (int option = 0; option < 4; ++option) {
        if (item.accepted[std::size_t(option)] &&
            item.upperShare[std::size_t(option)] > item.upperShare[std::size_t(bestKey)])
            bestKey = option;
    }
    if (item.facility >= kEasyFacility) {
        item.flags << ItemFlag{ItemFlag::AlmostEveryoneRight, -1,
                               QStringLiteral("Almost everyone got this right (%1): it tells "
                                              "the students apart little.")
                                   .arg(percentText(item.facility))};
    } else if (item.facility <= kHardFacility) {
        item.flags << ItemFlag{ItemFlag::AlmostNoOneRight, -1,
                               QStringLiteral("Almost no one got this right (%1): check the key, "
                                              "the wording and whether it was taught.")
                                   .arg(percentText(item.facility))};
    }
    for (int option = 0; option < 4; ++option) {
        if (item.accepted[std::size_t(option)] || !item.offered[std::size_t(option)]) continue;
        const QChar letter = QLatin1Char(char('A' + option));
        if (item.chosen[std::size_t(option)] == 0) {
            // With two answers (true/false) the wrong one cannot be swapped for
            // a likelier mistake: what may need a change is the statement.
            const bool twoAnswers =
                std::count(item.offered.begin(), item.offered.end(), true) <= 2;
            item.flags << ItemFlag{
                ItemFlag::DistractorNobodyChose, option,
                twoAnswers ? QStringLiteral("No one chose %1: everyone saw which of the two is "
                                            "right; the statement may be too plain to tell "
                                            "who learnt it.")
                                 .arg(letter)
                           : QStringLiteral("No one chose %1: as a wrong answer it draws "
                                            "no one; replace it with a likelier mistake.")
                                 .arg(letter)};
        }
        if (item.upperShare[std::size_t(option)] > item.upperShare[std::size_t(bestKey)]) {
            item.flags << ItemFlag{
                ItemFlag::LikelyWrongKey, option,
                QStringLiteral("The strongest students chose %1 (%2) more often than the key "
                               "%3 (%4): the key is likely wrong.")
                    .arg(letter)
                    .arg(percentText(item.upperShare[std::size_t(option)]))
                    .arg(bestKey == item.key ? keyLetter : QLatin1Char(char('A' + bestKey)))
                    .arg(percentText(item.upperShare[std::size_t(bestKey)]))};
        }
    }
    if (item.discrimination < 0) {
        item.flags << ItemFlag{ItemFlag::NegativeDiscrimination, -1,
                               QStringLiteral("The weakest students did better on this question "
                                              "than the strongest: look for a second reading of "
                                              "it.")};
    }
}

}  // namespace

ClassTally::ClassTally(int questionCount)
    : k_(questionCount),
      scoreCount_(std::size_t(questionCount + 1), 0),
      right_(std::size_t(questionCount * (questionCount + 1)), 0),
      choice_(std::size_t(questionCount * ChoiceKinds * (questionCount + 1)), 0) {}

void ClassTally::add(const Choice* choices, const bool* right, int rightCount) {
    ++n_;
    ++scoreCount_[std::size_t(rightCount)];
    qint64* rights = right_.data() + std::size_t(rightCount * k_);
    qint64* chosen = choice_.data() + std::size_t(rightCount * k_ * ChoiceKinds);
    for (int q = 0; q < k_; ++q) {
        rights[q] += right[q];
        ++chosen[q * ChoiceKinds + choices[q]];
    }
}

double pointBiserialFromSums(double n, double sumX, double sumY, double sumYY, double sumXY) {
    // Long double: n * sumYY reaches 1e16 for a district, past a double's exact integers.
    const long double N = n;
    const long double varX = N * sumX - static_cast<long double>(sumX) * sumX;  // x*x == x
    const long double varY = N * sumYY - static_cast<long double>(sumY) * sumY;
    const long double cov = N * sumXY - static_cast<long double>(sumX) * sumY;
    if (varX <= 0 || varY <= 0) return kNaN;
    return double(cov / std::sqrt(varX * varY));
}

namespace {

// value rounded to decimals places, a half to the even digit (as the
// gradebook's percentages round). A value within a hair of a half (0.895 * 100
// is 89.49999...) counts as the half it was meant to be.
double roundHalfEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double x = value * scale;
    const double below = std::floor(x);
    if (std::abs(x - below - 0.5) < 1e-9)
        return (std::fmod(below, 2.0) == 0 ? below : below + 1) / scale;
    return std::round(x) / scale;
}

// Whether a share and its shown figure are on the same side of both facility flags.
bool sameSide(double share, double shown) {
    return (share >= kEasyFacility) == (shown >= kEasyFacility) &&
           (share <= kHardFacility) == (shown <= kHardFacility);
}

}  // namespace

QString percentText(double share) {
    const double percent = share * 100;
    int decimals = 0;
    while (decimals < 2 && !sameSide(share, roundHalfEven(percent, decimals) / 100)) ++decimals;
    return QStringLiteral("%1%").arg(QString::number(roundHalfEven(percent, decimals), 'f', decimals));
}

QString reliabilityCaveat(const TestStatistics& test) {
    if (std::isnan(test.kr20)) return {};
    if (test.students < kFewStudents)
        return QStringLiteral("with %1 %2 it means little (%3 or more are needed)")
            .arg(test.students)
            .arg(QLatin1String(test.students == 1 ? "student" : "students"))
            .arg(kFewStudents);
    if (test.kr20 < 0)
        return QStringLiteral("below 0 it means little: the questions do not measure one thing "
                              "together in this class");
    return {};
}

QString optionText(const QuestionRecord& record, int option) {
    const FixedText<50>* fields[] = {&record.opt1, &record.opt2, &record.opt3, &record.opt4};
    if (option < 0 || option > 3) return {};
    QString text = fields[option]->text();
    const qsizetype end = text.indexOf(QChar(u'\0'));  // a field ends at its first NUL
    if (end >= 0) text.truncate(end);
    text = text.simplified();  // line breaks and runs of blanks as single blanks
    if (!isTrueFalse(record)) return text;
    if (option >= 2) return {};  // never offered
    if (!text.isEmpty()) return text;
    return option == 0 ? QStringLiteral("True") : QStringLiteral("False");
}

QString choiceName(int choice) {
    if (choice >= ChoiceA && choice <= ChoiceD) return QString(QLatin1Char(char('A' + choice)));
    return choice == ChoiceBlank ? QStringLiteral("blank") : QStringLiteral("undecided");
}

ClassAnalysis analyseClass(const ClassTally& tally, const TestProgram& test,
                           const GradingDecisions* decisions) {
    ClassAnalysis analysis;
    const int all = tally.questions();
    const qint64 n = tally.students();
    // The questions analysed; a score counts right answers among these alone.
    QList<int> analysed;
    for (int q = 0; q < all; ++q) {
        const int rule = decisions ? decisions->at(q + 1).rule : QuestionDecision::Key;
        if (rule == QuestionDecision::Drop) {
            analysis.leftOut << LeftOutItem{q + 1, QStringLiteral("dropped")};
        } else if (rule == QuestionDecision::CreditAll) {
            analysis.leftOut << LeftOutItem{q + 1, QStringLiteral("credit for all")};
        } else {
            analysed << q;
        }
    }
    const int k = int(analysed.size());
    analysis.test.students = n;
    analysis.test.questions = k;
    for (int s = 0; s <= k; ++s) analysis.scoreCounts.push_back(tally.withScore(s));
    if (n == 0 || k == 0) return analysis;

    const double N = double(n);
    double sumT = 0;
    for (int s = 0; s <= k; ++s) sumT += double(s) * double(tally.withScore(s));
    const double mean = sumT / N;
    double squares = 0;  // about the mean, for a variance free of cancellation
    double sumTT = 0;
    for (int s = 0; s <= k; ++s) {
        const double c = double(tally.withScore(s));
        squares += c * (s - mean) * (s - mean);
        sumTT += c * double(s) * double(s);
    }
    const double variance = squares / N;

    // The median: the middle score, or the mean of the two middle ones.
    auto scoreAtRank = [&](qint64 rank) {  // rank 0..n-1 in ascending order
        qint64 seen = 0;
        for (int s = 0; s <= k; ++s) {
            seen += tally.withScore(s);
            if (rank < seen) return s;
        }
        return k;
    };
    const double median =
        n % 2 ? double(scoreAtRank(n / 2)) : (scoreAtRank(n / 2 - 1) + scoreAtRank(n / 2)) / 2.0;

    const double groupSize = std::max(1.0, std::round(kGroupShare * N));
    const std::vector<double> upper = groupWeights(tally, groupSize, true);
    const std::vector<double> lower = groupWeights(tally, groupSize, false);

    double sumPQ = 0;
    for (const int q : analysed) {
        const QuestionRecord& record = test.TestQuestions(q + 1);
        ItemStatistics item;
        item.question = q + 1;
        item.keyText = record.answer.trimmedText();
        if (item.keyText.size() == 1 && item.keyText.at(0) >= QLatin1Char('A') &&
            item.keyText.at(0) <= QLatin1Char('D'))
            item.key = item.keyText.at(0).unicode() - 'A';
        if (decisions && decisions->at(q + 1).rule == QuestionDecision::Accept) {
            item.accepted = decisions->at(q + 1).accepted;
            item.key = -1;
            for (int c = 3; c >= 0; --c) {
                if (item.accepted[std::size_t(c)]) item.key = c;
            }
            item.keyText = QString();
            for (int c = 0; c < 4; ++c) {
                if (item.accepted[std::size_t(c)]) item.keyText += QLatin1Char(char('A' + c));
            }
        } else if (item.key >= 0) {
            item.accepted[std::size_t(item.key)] = true;
        }
        const bool trueFalse = isTrueFalse(record);
        const QString options[4] = {record.opt1.trimmedText(), record.opt2.trimmedText(),
                                    record.opt3.trimmedText(), record.opt4.trimmedText()};
        for (int o = 0; o < 4; ++o) {
            item.offered[std::size_t(o)] = trueFalse ? o < 2 : !options[o].trimmed().isEmpty();
            item.optionTexts[std::size_t(o)] = optionText(record, o);
        }

        double sumXT = 0, upperRight = 0, lowerRight = 0;
        for (int s = 0; s <= k; ++s) {
            const double r = double(tally.rightAt(q, s));
            item.right += tally.rightAt(q, s);
            sumXT += r * s;
            upperRight += r * upper[std::size_t(s)];
            lowerRight += r * lower[std::size_t(s)];
        }
        for (int c = 0; c < ChoiceKinds; ++c) {
            double inUpper = 0, inLower = 0;
            for (int s = 0; s <= k; ++s) {
                const double chose = double(tally.choiceAt(q, Choice(c), s));
                item.chosen[std::size_t(c)] += tally.choiceAt(q, Choice(c), s);
                inUpper += chose * upper[std::size_t(s)];
                inLower += chose * lower[std::size_t(s)];
            }
            item.share[std::size_t(c)] = double(item.chosen[std::size_t(c)]) / N;
            item.upperShare[std::size_t(c)] = inUpper / groupSize;
            item.lowerShare[std::size_t(c)] = inLower / groupSize;
        }
        const double p = double(item.right) / N;
        item.facility = p;
        sumPQ += p * (1 - p);
        item.discrimination = (upperRight - lowerRight) / groupSize;
        // With the rest of the test: R = T - x, so sum R = sum T - sum x,
        // sum R^2 = sum T^2 - 2 sum xT + sum x (x^2 = x), and sum xR = sum xT - sum x.
        const double sumX = double(item.right);
        // With every score equal the rest score is that score minus x, so the
        // correlation would be -1 whatever the question: there is none to tell.
        item.pointBiserial =
            squares > 0 ? pointBiserialFromSums(N, sumX, sumT - sumX, sumTT - 2 * sumXT + sumX,
                                                sumXT - sumX)
                        : std::numeric_limits<double>::quiet_NaN();
        addFlags(item);
        analysis.items << item;
    }

    TestStatistics& t = analysis.test;
    t.mean = mean;
    t.median = median;
    t.standardDeviation = std::sqrt(variance);
    t.groupSize = groupSize;
    t.kr20 = k > 1 && variance > 0 ? double(k) / (k - 1) * (1 - sumPQ / variance) : kNaN;
    t.standardError =
        std::isnan(t.kr20) ? kNaN : t.standardDeviation * std::sqrt(std::max(0.0, 1 - t.kr20));
    return analysis;
}
