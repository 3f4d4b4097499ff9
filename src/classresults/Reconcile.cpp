// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/Reconcile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <vector>

#include "classdata/AnswersCsv.h"

namespace {

// Tabs and line breaks count as controls. addTypedRow runs simplified() on the name first, which
// turns those into spaces, so they fail only inside an ID.
bool hasControl(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) return true;
    }
    return false;
}

}  // namespace

QList<SheetRow> sheetRowsOf(QIODevice& answers) {
    QList<SheetRow> rows;
    AnswersCsvReader reader(answers);
    AnswerRecord record;
    while (reader.next(record)) {
        if (!record.error.isEmpty()) continue;
        const QString id = record.studentId.trimmed();
        // A name alone does not make a row; answers without an ID do, and such a row is kept with
        // an empty ID.
        if (id.isEmpty() && record.answers.trimmed().isEmpty()) continue;
        rows << SheetRow{record.line, id, record.name.trimmed()};
    }
    return rows;
}

ClassReconciliation reconcileWithRoster(const QList<Student>& roster, const QList<SheetRow>& rows) {
    ClassReconciliation result;
    QSet<QString> onRoster;
    for (const Student& s : roster) onRoster.insert(s.id.trimmed());
    QHash<QString, qsizetype> firstRow;  // ID -> index into rows
    QHash<QString, qsizetype> duplicate;  // ID -> index into result.duplicates
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString id = rows.at(i).id.trimmed();
        // A sheet whose ID the scan left undecided ('*') is no one's yet:
        // neither a stranger to the roster nor a second sheet of a student
        // (grading names its line).
        if (isUndecidedStudentId(id)) continue;
        // Each row of a stranger is listed, so an ID off the roster with two rows stands in
        // unknown twice and in duplicates once.
        if (!roster.isEmpty() && !onRoster.contains(id)) result.unknown << rows.at(i);
        const auto seen = firstRow.constFind(id);
        if (seen == firstRow.cend()) {
            firstRow.insert(id, i);
            continue;
        }
        auto d = duplicate.constFind(id);
        if (d == duplicate.cend()) {
            const SheetRow& first = rows.at(seen.value());
            result.duplicates << DuplicateSheets{id, first.name, {first.line}, first.line};
            // An index is kept, not a pointer, because the list may move its entries as it grows.
            d = duplicate.insert(id, result.duplicates.size() - 1);
        }
        result.duplicates[d.value()].lines << rows.at(i).line;
    }
    for (const Student& s : roster) {
        // Undecided rows never entered firstRow, so a student whose only sheet has an undecided ID
        // is listed as absent.
        if (!firstRow.contains(s.id.trimmed())) result.absent << s;
    }
    return result;
}

namespace {

// Each row of an answers file as sheetRowsOf gives it, with its ID trimmed as
// QString::trimmed trims it, as UTF-8; rows the reconciliation passes over
// (an undecided ID) are passed over here too.
template <typename Take>
void eachSheetRow(QIODevice& answers, Take take) {
    AnswersCsvReader reader(answers);
    AnswerBytes bytes;
    AnswerRecord record;
    bool plain = false;
    QByteArray keyBytes;
    // A plain row is used straight from the reader's bytes, any other through the decoded record.
    // The views handed to take may point into buffers that the next row overwrites, so take must
    // copy what it keeps.
    while (reader.next(bytes, record, &plain)) {
        qint64 line = 0;
        QByteArrayView key, name;
        QByteArray nameBytes;
        if (plain) {
            line = bytes.line;
            key = bytes.studentId.trimmed();
            name = bytes.name;
            // Blanks beyond ASCII are trimmed as text trims them.
            if (std::any_of(bytes.studentId.begin(), bytes.studentId.end(),
                            [](char c) { return uchar(c) >= 0x80; })) {
                // Trimming bytes removes ASCII blanks only. An ID of 42 followed by a no-break
                // space (bytes C2 A0) has to be decoded to become 42 and match the roster.
                keyBytes = QString::fromUtf8(bytes.studentId).trimmed().toUtf8();
                key = keyBytes;
            }
            if (key.isEmpty() && bytes.answers.trimmed().isEmpty()) continue;
        } else {
            if (!record.error.isEmpty()) continue;
            line = record.line;
            keyBytes = record.studentId.trimmed().toUtf8();
            key = keyBytes;
            if (key.isEmpty() && record.answers.trimmed().isEmpty()) continue;
            nameBytes = record.name.toUtf8();
            name = nameBytes;
        }
        if (key == "*") continue;
        take(line, key, name);
    }
}

}  // namespace

// The first pass settles unknown and absent and collects hashes; the second gathers the rows whose
// hash occurred more than once.
bool reconcileAnswers(const QList<Student>& roster, QIODevice& answers,
                      ClassReconciliation* result) {
    *result = ClassReconciliation{};
    const qint64 start = answers.pos();
    QHash<QByteArray, bool> onRoster;  // trimmed ID -> has a row
    for (const Student& s : roster) onRoster.insert(s.id.trimmed().toUtf8(), false);
    std::vector<quint64> hashes;
    const auto sheetRow = [](qint64 line, QByteArrayView key, QByteArrayView name) {
        return SheetRow{line, QString::fromUtf8(key), QString::fromUtf8(name).trimmed()};
    };
    eachSheetRow(answers, [&](qint64 line, QByteArrayView key, QByteArrayView name) {
        if (!roster.isEmpty()) {
            const auto on = onRoster.find(key.toByteArray());
            if (on == onRoster.end()) {
                result->unknown << sheetRow(line, key, name);
            } else {
                on.value() = true;
            }
        }
        // The seed must be the same as in the second pass, or the lookup in shared would miss the
        // rows it is meant to find.
        hashes.push_back(qHash(key, 0));
    });
    for (const Student& s : roster) {
        if (!onRoster.value(s.id.trimmed().toUtf8())) result->absent << s;
    }
    // Sorting puts equal hashes side by side, so comparing neighbours is enough: 3, 5, 5, 8 leaves
    // only 5 in shared.
    std::sort(hashes.begin(), hashes.end());
    QSet<quint64> shared;
    for (std::size_t i = 1; i < hashes.size(); ++i) {
        if (hashes[i] == hashes[i - 1]) shared.insert(hashes[i]);
    }
    hashes = {};
    // On failure unknown and absent are already filled, while duplicates is still empty.
    if (!answers.seek(start)) return false;
    if (shared.isEmpty()) return true;
    // Only the rows whose ID may be another's are kept, to tell them apart.
    QHash<QByteArray, DuplicateSheets> seen;
    QList<QByteArray> order;  // the IDs of two rows or more, by their second row
    eachSheetRow(answers, [&](qint64 line, QByteArrayView key, QByteArrayView name) {
        if (!shared.contains(qHash(key, 0))) return;
        // Keyed by the full ID, so two different IDs with the same hash stay apart.
        DuplicateSheets& d = seen[key.toByteArray()];
        if (d.lines.isEmpty()) {
            d.id = QString::fromUtf8(key);
            d.name = QString::fromUtf8(name).trimmed();
            d.counted = line;
        } else if (d.lines.size() == 1) {
            // Reached once for each ID, at its second row. An ID that merely shares a hash and has
            // one row never enters order, and the duplicates come out in the same order as from
            // reconcileWithRoster.
            order << key.toByteArray();
        }
        d.lines << line;
    });
    for (const QByteArray& id : order) result->duplicates << seen.value(id);
    return answers.seek(start);
}

bool chooseSheet(ClassReconciliation& reconciliation, const QString& id, qint64 line) {
    for (DuplicateSheets& d : reconciliation.duplicates) {
        if (d.id != id.trimmed()) continue;
        // A line that is not this student's changes nothing.
        if (!d.lines.contains(line)) return false;
        d.counted = line;
        return true;
    }
    return false;
}

QHash<QString, qint64> chosenSheets(const ClassReconciliation& reconciliation) {
    QHash<QString, qint64> chosen;
    // Students with a single sheet get no entry; those with several get one even when no choice
    // was made, naming the first sheet.
    for (const DuplicateSheets& d : reconciliation.duplicates) chosen.insert(d.id, d.counted);
    return chosen;
}

// The row is normalised and checked in full before the file is touched, so a refused row leaves it
// as it was.
FileResult addTypedRow(const QString& path, AnswerRow row, int count) {
    row.studentId = row.studentId.trimmed();
    row.name = row.name.simplified();
    row.answers = row.answers.toUpper();
    if (row.studentId.isEmpty()) return FileResult::failure(QStringLiteral("no student ID"));
    if (hasControl(row.studentId) || hasControl(row.name))
        return FileResult::failure(QStringLiteral("the ID or the name holds a control character"));
    if (row.version < 0) return FileResult::failure(QStringLiteral("a version is 0 or more"));
    if (row.answers.size() != count) {
        return FileResult::failure(QStringLiteral("%1 answers for a test of %2 questions")
                                       .arg(row.answers.size())
                                       .arg(count));
    }
    for (qsizetype i = 0; i < row.answers.size(); ++i) {
        const QChar c = row.answers.at(i);
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('D')) || c == QLatin1Char('-') ||
              c == QLatin1Char('*'))) {
            // Positions are told from 1: ABE for three questions reports answer 3.
            return FileResult::failure(
                QStringLiteral("answer %1 is \"%2\", not one of A, B, C, D, - or *")
                    .arg(i + 1)
                    .arg(c));
        }
    }
    QByteArray bytes;
    if (QFileInfo::exists(path)) {
        BytesResult read = readWholeFile(path);
        // Stopping here keeps a file that exists but cannot be read from being replaced by the new
        // row alone.
        if (!read) return FileResult::failure(read.error);
        bytes = std::move(read.bytes);
    }
    QByteArray added = answersCsv({row});
    // A file of nothing but blanks is treated like a missing one.
    if (bytes.trimmed().isEmpty()) {
        bytes = added;  // with its heading
    } else {
        // Drops the heading, everything up to and including the first line feed, since the file
        // already has rows.
        added.remove(0, added.indexOf('\n') + 1);
        // The row ends its lines as the file does: a spreadsheet's CR LF, or an
        // old Mac's CR alone.
        const QByteArray lineEnd = bytes.contains("\r\n")                       ? "\r\n"
                                   : bytes.contains('\r') && !bytes.contains('\n') ? "\r"
                                                                                 : "\n";
        if (lineEnd != "\n") added.replace("\n", lineEnd);
        // Without this, a last line left open would run together with the new row.
        if (!bytes.endsWith('\n') && !bytes.endsWith('\r')) bytes += lineEnd;
        bytes += added;
    }
    return writeFileAtomically(path, bytes);
}
