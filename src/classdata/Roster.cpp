// SPDX-License-Identifier: GPL-3.0-or-later
#include "classdata/Roster.h"

#include <QBuffer>
#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>

#include "csv/Csv.h"
#include "files/Files.h"

namespace {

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
    for (const char32_t c : text.toUcs4()) {
        if (name && (c == 0x200C || c == 0x200D)) continue;
        const bool ignorable = c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 ||
                               c == 0x17B5 || (c >= 0x180B && c <= 0x180F) || c == 0x3164 ||
                               (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFFA0 ||
                               (c >= 0xE0100 && c <= 0xE01EF);
        if (ignorable || QChar::category(c) == QChar::Other_Format) return c;
    }
    return 0;
}

QString codePoint(char32_t c) {
    return QStringLiteral("U+") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// A heading's word for a column, in one spelling: "Student_ID" is "student id".
QString headingWord(const QString& field) {
    QString word = field.toLower();
    for (QChar& c : word) {
        if (c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')) c = u' ';
    }
    return word.simplified();
}

bool isNameHeading(const QString& word) {
    static const QStringList words{"name", "student name", "full name", "student"};
    return words.contains(word);
}

// A learning platform's export gives the name in two columns.
bool isFirstNameHeading(const QString& word) {
    static const QStringList words{"first name",  "firstname", "first",    "given name",
                                   "given names", "forename",  "forenames"};
    return words.contains(word);
}

bool isLastNameHeading(const QString& word) {
    static const QStringList words{"last name", "lastname",    "last",
                                   "surname",   "family name", "family names"};
    return words.contains(word);
}

// How surely a heading names the student's ID: the school's number before a
// platform's own account number, either before a login or an e-mail address
// (which still tell one student from another); 0 for no ID.
int idHeadingRank(const QString& word) {
    static const QStringList school{"student id", "studentid", "student number", "student no",
                                    "student #",  "id number", "idnumber",       "sis user id"};
    static const QStringList plain{"id", "number", "no", "#"};
    static const QStringList login{"username", "user name", "login", "login id", "sis login id"};
    static const QStringList mail{"email", "email address", "e mail", "e mail address", "mail"};
    if (school.contains(word)) return 4;
    if (plain.contains(word)) return 3;
    if (login.contains(word)) return 2;
    if (mail.contains(word)) return 1;
    return 0;
}

// The columns of a roster's rows, as its heading names them.
struct Columns {
    int name = 0;
    int first = -1;  // with last, a name in two columns when name is -1
    int last = -1;
    QList<int> ids{1};  // the columns that may hold the ID, the surest first
};

// The columns a first row names, when it is a heading.
std::optional<Columns> headingColumns(const QStringList& fields) {
    int name = -1;
    int first = -1;
    int last = -1;
    QList<std::pair<int, int>> ids;  // rank, column
    for (int c = 0; c < fields.size(); ++c) {
        const QString word = headingWord(fields.at(c));
        if (name < 0 && isNameHeading(word))
            name = c;
        else if (first < 0 && isFirstNameHeading(word))
            first = c;
        else if (last < 0 && isLastNameHeading(word))
            last = c;
        else if (const int rank = idHeadingRank(word))
            ids.append({rank, c});
    }
    if (name < 0 && first < 0 && last < 0 && ids.isEmpty()) return std::nullopt;
    Columns columns;
    // A column the heading does not name is the first one left.
    if (name < 0 && first < 0 && last < 0) name = ids.constFirst().second == 0 ? 1 : 0;
    if (ids.isEmpty()) {
        int id = 0;
        while (id == name || id == first || id == last) ++id;
        ids.append({1, id});
    }
    std::stable_sort(ids.begin(), ids.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    columns.name = name;
    columns.first = name < 0 ? first : -1;
    columns.last = name < 0 ? last : -1;
    columns.ids.clear();
    for (const auto& [rank, column] : ids) columns.ids.append(column);
    return columns;
}

// The row a grade export puts under its heading for the points of each
// column; it names no student.
bool isPointsRow(const QString& name, const QString& id) {
    return id.isEmpty() &&
           name.compare(QStringLiteral("Points Possible"), Qt::CaseInsensitive) == 0;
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
    format.separator = csvSeparator(bytes.left(CsvReader::kMaxRow), 2);
    CsvReader reader(buffer, format);

    // The rows first: of the columns that may hold the ID, the surest that any
    // row fills is read (a platform's export has an ID number column that a
    // school without such numbers leaves empty), and a row without it is named.
    struct Row {
        QStringList fields;
        qint64 line = 0;
    };
    QList<Row> rows;
    Columns columns;
    bool headed = false;
    CsvRecord record;
    while (reader.next(record)) {
        auto fail = [&](const QString& why) {
            result.line = int(record.line);
            result.error = why;
            return result;
        };
        if (!record.error.isEmpty()) return fail(record.error);
        if (record.blank()) continue;
        for (const QByteArray& field : record.fields) {
            if (!field.isValidUtf8()) return fail(QStringLiteral("not UTF-8 text"));
        }
        QStringList fields = record.texts();
        if (rows.isEmpty() && !headed) {
            if (const std::optional<Columns> named = headingColumns(fields)) {
                columns = *named;
                headed = true;
                continue;
            }
        }
        rows.append({std::move(fields), record.line});
    }

    auto nameOf = [&](const QStringList& fields) {
        if (columns.name >= 0) return fields.value(columns.name);
        // Given names, then the family name, as the sheet prints a name.
        return QStringList{fields.value(columns.first).trimmed(),
                           fields.value(columns.last).trimmed()}
            .join(QLatin1Char(' '));
    };
    rows.removeIf([&](const Row& row) {
        return headed && isPointsRow(nameOf(row.fields).trimmed(),
                                     row.fields.value(columns.ids.constFirst()).trimmed());
    });
    int idColumn = columns.ids.constFirst();
    for (const int column : std::as_const(columns.ids)) {
        if (std::any_of(rows.cbegin(), rows.cend(), [column](const Row& row) {
                return !row.fields.value(column).trimmed().isEmpty();
            })) {
            idColumn = column;
            break;
        }
    }

    QSet<QString> ids;
    for (const Row& row : std::as_const(rows)) {
        auto fail = [&](const QString& why) {
            result.line = int(row.line);
            result.error = why;
            students.clear();
            return result;
        };
        const QString rawName = nameOf(row.fields);
        const QString rawId = row.fields.value(idColumn);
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
        const QString name = rawName.normalized(QString::NormalizationForm_KC).simplified();
        const QString id = rawId.normalized(QString::NormalizationForm_KC).trimmed();
        if (name.isEmpty()) return fail(QStringLiteral("no name; a row is: name, student ID"));
        if (id.isEmpty()) return fail(QStringLiteral("no student ID; a row is: name, student ID"));
        if (!headed && hasDigit(name) && hasLetter(id) && !hasDigit(id)) {
            return fail(QStringLiteral("\"%1\" looks like a student ID and \"%2\" like a name; a "
                                       "row is: name, student ID (or name the columns in a "
                                       "heading: name, id)")
                            .arg(name.left(kMaxIdLength), id.left(kMaxNameLength)));
        }
        if (hasControl(name)) return fail(QStringLiteral("the name holds a control character"));
        if (name.size() > kMaxNameLength) {
            return fail(QStringLiteral("the name has %1 characters; at most %2 fit on a sheet")
                            .arg(name.size())
                            .arg(kMaxNameLength));
        }
        if (id.size() > kMaxIdLength || hasControl(id)) {
            return fail(QStringLiteral("the student ID \"%1\" is not usable: at most %2 "
                                       "characters, no control characters")
                            .arg(hasControl(id) ? QStringLiteral("?") : id.left(kMaxIdLength))
                            .arg(kMaxIdLength));
        }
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
