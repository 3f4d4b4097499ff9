// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/Roster.h"

#include <QBuffer>
#include <QSet>
#include <algorithm>
#include <utility>

#include "csv/Csv.h"
#include "files/Files.h"

namespace {

// Turns the bytes of a CSV roster into name and ID pairs, or into one error with the line it
// belongs to. readRosterFile loads the file, hands the bytes to readRoster and puts the path
// before whatever error comes back. readRoster goes through the rows once: the first row that is
// not blank may choose the columns, then each row is checked raw, normalized and checked again.
// The first fault empties the list, so a caller gets the whole roster or no student.
constexpr int kMaxIdLength = 32;
// The name travels in the sheet's code too; a longer one would make its modules
// too small for a 150 dpi scan.
constexpr int kMaxNameLength = 60;

bool hasControl(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) return true;
    }
    return false;
}

// A character that shows nothing or turns the text's direction: two IDs that
// look alike would then be two students. Format characters (zero-width space,
// bidirectional marks, embeddings, overrides and isolates, the byte order
// mark...) and the other default-ignorable ones a font draws as nothing. The
// joiners that some scripts write names with are allowed in a name.
char32_t invisibleIn(const QString& text, bool name) {
    // Goes by whole code points, since the range from 0xE0100 lies beyond what one QChar can hold.
    for (const char32_t c : text.toUcs4()) {
        // Both joiners are format characters themselves, so they have to be passed over before the
        // category test below.
        if (name && (c == 0x200C || c == 0x200D)) continue;
        const bool ignorable = c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 ||
                               c == 0x17B5 || (c >= 0x180B && c <= 0x180F) || c == 0x3164 ||
                               (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFFA0 ||
                               (c >= 0xE0100 && c <= 0xE01EF);
        if (ignorable || QChar::category(c) == QChar::Other_Format) return c;
    }
    return 0;
}

// Pads to four hex digits: 0x34F gives U+034F, while 0xE0100 keeps its five.
QString codePoint(char32_t c) {
    return QStringLiteral("U+") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// A heading's word for a column, in one spelling: "Student_ID" is "student id".
QString headingWord(const QString& field) {
    QString word = field.toLower();
    for (QChar& c : word) {
        if (c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')) c = u' ';
    }
    // Takes off what a dot at the end left behind, so "No." is found as "no".
    return word.simplified();
}

bool isNameHeading(const QString& word) {
    static const QStringList words{"name", "student name", "full name", "student"};
    return words.contains(word);
}

bool isIdHeading(const QString& word) {
    static const QStringList words{"id",     "student id", "studentid", "id number", "student number",
                                   "number", "student no", "no",        "student #", "#"};
    return words.contains(word);
}

bool hasDigit(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

bool hasLetter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

}  // namespace

RosterResult readRoster(const QByteArray& bytes) {
    RosterResult result;
    QList<Student>& students = result.students;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvFormat format;
    // The separator is judged from the front of the file only, at most kMaxRow bytes of it.
    format.separator = csvSeparator(bytes.left(CsvReader::kMaxRow), 2);
    CsvReader reader(buffer, format);

    int nameColumn = 0;
    int idColumn = 1;
    bool headed = false;
    QSet<QString> ids;
    bool first = true;
    CsvRecord row;
    while (reader.next(row)) {
        // Takes the line from the row being read and returns a copy of the result once the
        // students read so far are gone.
        auto fail = [&](const QString& why) {
            result.line = int(row.line);
            result.error = why;
            students.clear();
            return result;
        };
        if (!row.error.isEmpty()) return fail(row.error);
        // Stands before the heading test, so blank rows above a heading do not use up its chance.
        if (row.blank()) continue;
        // Has to see the bytes as they came, so it runs before texts() makes strings of them.
        for (const QByteArray& field : row.fields) {
            if (!field.isValidUtf8()) return fail(QStringLiteral("not UTF-8 text"));
        }
        const QStringList fields = row.texts();
        // True for one row only, heading or not; a later row that reads "name, id" is taken as a
        // student.
        if (std::exchange(first, false)) {
            int names = -1;
            int idsAt = -1;
            for (int c = 0; c < fields.size(); ++c) {
                const QString word = headingWord(fields.at(c));
                // The leftmost match of each kind counts. One match is enough to make the row a
                // heading.
                if (names < 0 && isNameHeading(word)) names = c;
                else if (idsAt < 0 && isIdHeading(word)) idsAt = c;
            }
            if (names >= 0 || idsAt >= 0) {
                // A column the heading does not name is the first one left.
                if (names < 0) names = idsAt == 0 ? 1 : 0;
                // With "class, name" the name is column 1, so the ID is read from column 0.
                if (idsAt < 0) idsAt = names == 0 ? 1 : 0;
                nameColumn = names;
                idColumn = idsAt;
                headed = true;
                continue;
            }
        }
        // value() gives an empty string for a column the row does not have, so a short row ends in
        // the "no name" or "no student ID" error below.
        const QString rawName = fields.value(nameColumn);
        const QString rawId = fields.value(idColumn);
        // Looks at the field before normalizing, so that the error names the character the file
        // holds: NFKC would turn U+3164 into U+1160.
        if (const char32_t c = invisibleIn(rawName, true)) {
            return fail(QStringLiteral("the name holds an invisible or direction-changing "
                                       "character (%1)")
                            .arg(codePoint(c)));
        }
        if (const char32_t c = invisibleIn(rawId, false)) {
            return fail(QStringLiteral("the student ID holds an invisible or direction-changing "
                                       "character (%1)")
                            .arg(codePoint(c)));
        }
        // NFKC makes full-width digits plain ones, so both spellings of an ID count as the same in
        // the duplicate test. Blanks inside an ID stay, as it is only trimmed.
        const QString name = rawName.normalized(QString::NormalizationForm_KC).simplified();
        const QString id = rawId.normalized(QString::NormalizationForm_KC).trimmed();
        if (name.isEmpty()) return fail(QStringLiteral("no name; a row is: name, student ID"));
        if (id.isEmpty()) return fail(QStringLiteral("no student ID; a row is: name, student ID"));
        // Without a heading, "12345, Anna" is refused as swapped columns. "A123, Anna" passes,
        // because the first field has a letter. A heading has settled the columns, so the guess is
        // left out then.
        if (!headed && hasDigit(name) && !hasLetter(name) && hasLetter(id) && !hasDigit(id)) {
            return fail(QStringLiteral("\"%1\" looks like a student ID and \"%2\" like a name; a "
                                       "row is: name, student ID (or name the columns in a "
                                       "heading: name, id)")
                            .arg(name.left(kMaxIdLength), id.left(kMaxNameLength)));
        }
        // A tab or line break inside a name is a blank by now and passes; inside an ID it still
        // fails below.
        if (hasControl(name)) return fail(QStringLiteral("the name holds a control character"));
        if (name.size() > kMaxNameLength) {
            return fail(QStringLiteral("the name has %1 characters; at most %2 fit on a sheet")
                            .arg(name.size())
                            .arg(kMaxNameLength));
        }
        // An ID with a control character is shown as "?", which keeps that character out of the
        // message.
        if (id.size() > kMaxIdLength || hasControl(id)) {
            return fail(QStringLiteral("the student ID \"%1\" is not usable: at most %2 "
                                       "characters, no control characters")
                            .arg(hasControl(id) ? QStringLiteral("?") : id.left(kMaxIdLength))
                            .arg(kMaxIdLength));
        }
        // Compares the normalized ID, and case counts: "a1" and "A1" are two students.
        if (ids.contains(id)) return fail(QStringLiteral("the student ID %1 comes twice").arg(id));
        ids.insert(id);
        students.append({name, id});
    }
    if (students.isEmpty()) result.error = QStringLiteral("no student in the roster");
    return result;
}

RosterResult readRosterFile(const QString& path) {
    const BytesResult read = readWholeFile(path);
    if (!read) {
        RosterResult failed;
        failed.error = read.error;
        return failed;
    }
    RosterResult result = readRoster(read.bytes);
    if (!result) {
        const QString place =
            result.line ? QStringLiteral("%1:%2").arg(path).arg(result.line) : path;
        result.error = QStringLiteral("%1: %2").arg(place, result.error);
    }
    return result;
}
