// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/Roster.h"

#include <QSet>

#include "formats/CsvImport.h"
#include "formats/ImportedTest.h"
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

}  // namespace

bool readRoster(const QByteArray& bytes, QList<Student>* students, int* line, QString* error) {
    students->clear();
    *line = 0;
    QString text;
    int badLine = 0;
    if (!decodeUtf8(bytes, &text, &badLine)) {
        *line = badLine;
        *error = QStringLiteral("not UTF-8 text");
        return false;
    }
    QSet<QString> ids;
    bool first = true;
    for (const CsvRow& row : csvRows(text)) {
        const QString name = row.fields.value(0).simplified();
        const QString id = row.fields.value(1).trimmed();
        const bool heading = first && name.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0;
        first = false;
        if (heading) continue;
        if (row.blank()) continue;
        auto fail = [&](const QString& why) {
            *line = row.line;
            *error = why;
            students->clear();
            return false;
        };
        if (row.unclosed) return fail(QStringLiteral("a quoted field is never closed"));
        if (name.isEmpty()) return fail(QStringLiteral("no name; a row is: name, student ID"));
        if (id.isEmpty()) return fail(QStringLiteral("no student ID; a row is: name, student ID"));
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
        students->append({name, id});
    }
    if (students->isEmpty()) {
        *error = QStringLiteral("no student in the roster");
        return false;
    }
    return true;
}

bool readRosterFile(const QString& path, QList<Student>* students, QString* error) {
    QByteArray bytes;
    if (!readWholeFile(path, &bytes, error)) return false;
    int line = 0;
    QString reason;
    if (!readRoster(bytes, students, &line, &reason)) {
        const QString place = line ? QStringLiteral("%1:%2").arg(path).arg(line) : path;
        *error = QStringLiteral("%1: %2").arg(place, reason);
        return false;
    }
    return true;
}
