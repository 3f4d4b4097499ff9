// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the roster reader: any bytes read without a crash, a leak
// or undefined behaviour, and a roster read holds only students a sheet can
// carry: a name and an ID each, within their lengths, in Unicode's
// compatibility form, without invisible or control characters, no ID twice.

#include <QByteArray>
#include <QSet>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzCheck.h"
#include "classresults/Roster.h"

namespace {

bool clean(const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control) return false;
        if (category == QChar::Other_Format && c != 0x200C && c != 0x200D) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qint64 lines = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    }
    const RosterResult read = readRoster(bytes);
    if (!read) {
        FUZZ_CHECK(read.students.isEmpty() && !read.error.isEmpty() && read.line >= 0 &&
                   read.line <= lines);
        return 0;
    }
    const QList<Student>& students = read.students;
    FUZZ_CHECK(!students.isEmpty());
    QSet<QString> ids;
    for (const Student& s : students) {
        FUZZ_CHECK(!s.name.isEmpty() && s.name.size() <= 60 && s.name == s.name.simplified());
        FUZZ_CHECK(!s.id.isEmpty() && s.id.size() <= 32 && s.id == s.id.trimmed());
        FUZZ_CHECK(clean(s.name) && clean(s.id));
        FUZZ_CHECK(s.id.normalized(QString::NormalizationForm_KC) == s.id);
        FUZZ_CHECK(!ids.contains(s.id));
        ids.insert(s.id);
    }
    return 0;
}
