// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstring>

#include <QByteArray>
#include <QString>

#include "model/CodePage.h"

// A text field that always holds exactly N characters. Characters are kept as
// their bytes in the code page in force, the form in which the test file
// stores them.
template <int N>
class FixedText {
public:
    static constexpr int Width = N;

    // Before the first assignment every character has code 0.
    FixedText() { bytes_.fill('\0'); }

    FixedText& operator=(const QString& text) {
        assign(text);
        return *this;
    }

    // Pads with blanks to N characters or keeps the first N; the empty text
    // fills the field with blanks.
    void assign(const QString& text) {
        const QByteArray bytes = codepage::encode(text);
        assignBytes(bytes.constData(), bytes.size());
    }

    // The same rule for text that is already bytes of that code page.
    void assignBytes(const char* data, qsizetype size) {
        const auto kept = static_cast<std::size_t>(std::clamp<qsizetype>(size, 0, N));
        if (kept > 0) std::memcpy(bytes_.data(), data, kept);
        std::fill(bytes_.begin() + kept, bytes_.end(), ' ');
    }

    void clear() { bytes_.fill(' '); }

    // All N characters, filling blanks included.
    QString text() const { return codepage::decode(bytes_.data(), N); }
    QByteArray bytes() const { return QByteArray(bytes_.data(), N); }
    const char* data() const { return bytes_.data(); }

    // The text without its trailing blanks, for the few readers that compare values.
    QString trimmedText() const {
        int end = N;
        while (end > 0 && bytes_[end - 1] == ' ') --end;
        return codepage::decode(bytes_.data(), end);
    }

    bool operator==(const FixedText& other) const { return bytes_ == other.bytes_; }
    bool operator!=(const FixedText& other) const { return !(*this == other); }

private:
    std::array<char, N> bytes_;
};
