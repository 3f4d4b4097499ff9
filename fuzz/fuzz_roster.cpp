// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the roster reader: any bytes read without a crash, a leak
// or undefined behaviour, and a roster read holds only students a sheet can
// carry: a name and an ID each, within their lengths, in Unicode's
// compatibility form, without invisible or control characters, no ID twice.

#include <QBuffer>
#include <QByteArray>
#include <QSet>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "classdata/Roster.h"
#include "classresults/Reconcile.h"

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
    const qint64 lines = lineCount(bytes);
    const RosterResult read = readRoster(bytes);

    // The same bytes as a class's answers, set against the roster read (or
    // none): every sheet named is a row of the file, a student's sheets are
    // listed once each in the file's order, the one that counts among them.
    QBuffer answers;
    answers.setData(bytes);
    answers.open(QIODevice::ReadOnly);
    const QList<SheetRow> rows = sheetRowsOf(answers);
    QSet<qint64> rowLines;
    for (const SheetRow& row : rows) rowLines.insert(row.line);
    const ClassReconciliation r = reconcileWithRoster(read.students, rows);
    FUZZ_CHECK(read.students.isEmpty() ? r.unknown.isEmpty() && r.absent.isEmpty() : true);
    for (const SheetRow& row : r.unknown) FUZZ_CHECK(rowLines.contains(row.line));
    for (const DuplicateSheets& d : r.duplicates) {
        FUZZ_CHECK(d.lines.size() >= 2 && d.lines.contains(d.counted));
        for (qsizetype i = 0; i < d.lines.size(); ++i) {
            FUZZ_CHECK(rowLines.contains(d.lines.at(i)));
            FUZZ_CHECK(i == 0 || d.lines.at(i) > d.lines.at(i - 1));
        }
    }
    FUZZ_CHECK(r.absent.size() <= read.students.size());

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
