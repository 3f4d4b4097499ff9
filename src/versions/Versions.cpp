// SPDX-License-Identifier: GPL-3.0-or-later
#include "versions/Versions.h"

#include <QCryptographicHash>
#include <random>
#include <stdexcept>

namespace {

// std::mt19937 and std::seed_seq are specified to the bit by the C++ standard,
// unlike std::shuffle and the distributions, whose output differs between
// standard libraries. So the shuffles here use the raw engine only.
class Shuffler {
  public:
    Shuffler(quint32 seed, int number) {
        std::seed_seq sequence{std::uint32_t(seed), std::uint32_t(number)};
        engine_.seed(sequence);
    }

    // A uniform number in 0..n-1, without the bias of a bare modulo.
    int below(int n) {
        const std::uint64_t range = std::uint64_t(1) << 32;
        const std::uint64_t limit = range - range % std::uint64_t(n);
        std::uint64_t x;
        do {
            x = engine_();
        } while (x >= limit);
        return int(x % std::uint64_t(n));
    }

    // Fisher-Yates, from the back.
    template <typename List>
    void shuffle(List& items, int size) {
        for (int i = size - 1; i > 0; --i) {
            const int j = below(i + 1);
            std::swap(items[i], items[j]);
        }
    }

  private:
    std::mt19937 engine_;
};

const FixedText<50>& optionField(const QuestionRecord& r, int option) {
    switch (option) {
        case 1:
            return r.opt1;
        case 2:
            return r.opt2;
        case 3:
            return r.opt3;
        default:
            return r.opt4;
    }
}

bool isBlank(const FixedText<50>& field) { return field.text().trimmed().isEmpty(); }

}  // namespace

Version Version::original(int count) {
    Version v;
    for (int i = 1; i <= count; ++i) {
        v.questions_.append(i);
        v.options_.append({1, 2, 3, 4});
    }
    return v;
}

Version Version::scrambled(const TestProgram& data, int count, quint32 seed, int number) {
    if (number < 1) throw std::invalid_argument("a scrambled version is numbered from 1");
    Version v = original(count);
    v.number_ = number;
    v.seed_ = seed;
    Shuffler shuffler(seed, number);
    shuffler.shuffle(v.questions_, count);
    for (int p = 0; p < count; ++p) {
        const QuestionRecord& r = data.TestQuestions(v.questions_.at(p));
        if (isTrueFalse(r)) continue;
        std::array<int, 4> filled{};
        std::array<int, 4> blank{};
        int filledCount = 0;
        int blankCount = 0;
        for (int option = 1; option <= 4; ++option) {
            if (isBlank(optionField(r, option))) {
                blank[blankCount++] = option;
            } else {
                filled[filledCount++] = option;
            }
        }
        shuffler.shuffle(filled, filledCount);
        std::array<int, 4>& order = v.options_[p];
        for (int k = 0; k < filledCount; ++k) order[k] = filled[k];
        for (int k = 0; k < blankCount; ++k) order[filledCount + k] = blank[k];
    }
    return v;
}

int Version::positionOf(int record) const {
    const qsizetype at = questions_.indexOf(record);
    return at < 0 ? 0 : int(at) + 1;
}

QuestionRecord Version::printedRecord(const TestProgram& data, int position) const {
    const QuestionRecord& source = data.TestQuestions(recordAt(position));
    QuestionRecord printed = source;
    FixedText<50>* fields[] = {&printed.opt1, &printed.opt2, &printed.opt3, &printed.opt4};
    const std::array<int, 4>& order = options_.at(position - 1);
    for (int k = 0; k < 4; ++k) *fields[k] = optionField(source, order[k]);
    // The answer follows its option; a letter that names no option is copied as it is.
    const int answer = answerOption(source.answer.trimmedText());
    if (answer > 0) {
        for (int k = 0; k < 4; ++k) {
            if (order[k] == answer) printed.answer = answerLetter(k + 1);
        }
    }
    return printed;
}

QChar Version::originalLetter(int position, QChar printed) const {
    const int slot = printed.unicode() - u'A' + 1;
    if (slot < 1 || slot > 4) return printed;
    return QChar(u'A' + originalOption(position, slot) - 1);
}

QString Version::toOriginalOrder(const QString& printedAnswers) const {
    if (printedAnswers.size() != questions_.size()) {
        throw std::invalid_argument("one answer a question is needed");
    }
    QString original(printedAnswers.size(), QLatin1Char(' '));
    for (int p = 1; p <= size(); ++p) {
        original[recordAt(p) - 1] = originalLetter(p, printedAnswers.at(p - 1));
    }
    return original;
}

QString testFingerprint(const QByteArray& testFileBytes) {
    return QString::fromLatin1(
        QCryptographicHash::hash(testFileBytes, QCryptographicHash::Sha256).toHex().left(8));
}

quint32 defaultSeed(const QString& fingerprint) {
    bool ok = false;
    const quint32 seed = fingerprint.toUInt(&ok, 16);
    return ok ? seed : 0;
}
