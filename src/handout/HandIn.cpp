// SPDX-License-Identifier: GPL-3.0-or-later
#include "handout/HandIn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>

#include "csv/Csv.h"
#include "files/Files.h"
#include "handout/NewFile.h"

namespace {

// Carries a finished test from the student's computer to the teacher as a CSV file of one row.
// handIn writes the attempt to a waiting folder, then to the class's drop folder, and takes the
// waiting copy away once the drop folder has it. handInWaiting reads what stayed behind and sends
// it through handIn again. On the other side collectAttempts reads the drop folder, sorts by time
// finished and leaves out repeats and other tests. Both readers go through readLimited and
// parseAttempt, so a file must pass the same checks in either place.
constexpr qint64 kMaxAttemptFile = 64 * 1024;
// Counts files opened, readable or not; unfinished ".part" files are passed over before the count.
constexpr int kMaxAttemptFiles = 20000;

QString timeText(const QDateTime& time) {
    // With its offset, so that the teacher sees when it was on the student's clock.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

// Failure shows only in error: an empty result may also be an empty file. Callers must start with
// an empty error and test that, not the bytes.
QByteArray readLimited(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open: %1").arg(file.errorString());
        return {};
    }
    // One byte past the bound is enough to tell a file that is too large from one that just fits,
    // without reading the rest.
    const QByteArray bytes = file.read(kMaxAttemptFile + 1);
    if (bytes.size() > kMaxAttemptFile) {
        *error = QStringLiteral("larger than an attempt can be");
        return {};
    }
    return bytes;
}

// A subfolder for each class key keeps a retry for one class from sending another class's attempts
// to its drop folder.
QString waitingFolder(const HandoutFolder& folder, const QString& root) {
    return root + QLatin1Char('/') + folder.info.classId;
}

// The pattern has to match the names attemptFileName makes, or kept attempts would not be found
// again. A folder that does not exist gives an empty list, so waitingCount is then 0.
QStringList waitingFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("attempt-*.csv")}, QDir::Files, QDir::Name);
}

}  // namespace

// QDateTime compares moments, so two attempts whose times differ only in how the UTC offset is
// written are equal.
bool Attempt::operator==(const Attempt& o) const {
    return attemptId == o.attemptId && studentId == o.studentId && name == o.name &&
           version == o.version && answers == o.answers && started == o.started &&
           finished == o.finished && fingerprint == o.fingerprint;
}

// The version is left at 0, the test's own order. ID and name are trimmed here, before they are
// written, so the file and the attempt in memory hold the same text.
Attempt newAttempt(const HandoutStudent& student, const QString& answers, const QDateTime& started,
                   const QDateTime& finished, const QString& fingerprint) {
    Attempt attempt;
    attempt.attemptId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    attempt.studentId = student.id.trimmed();
    attempt.name = student.name.trimmed();
    attempt.answers = answers;
    // Seconds are what the file keeps; the attempt in memory says the same.
    attempt.started = started.addMSecs(-started.time().msec());
    // A finish at 10:15:30.742 becomes 10:15:30.000. Without this, an attempt read back from its
    // file would not equal the one that was written.
    attempt.finished = finished.addMSecs(-finished.time().msec());
    attempt.fingerprint = fingerprint;
    return attempt;
}

// The order of these columns is also fixed in attemptFileBytes and in the indexes of parseAttempt;
// a change to one needs the other two. parseAttempt compares the heading as a whole, so files with
// an older heading would be refused.
const char* attemptHeading() {
    return "student_id,name,version,answers_in_test_order,started,finished,fingerprint,attempt";
}

// Only ID and name get the formula guard, and parseAttempt takes it off just those two. The
// answers go without it, as they may begin with '-' for a question left open and must come back
// letter for letter.
QByteArray attemptFileBytes(const Attempt& attempt) {
    constexpr int text = CsvGuardFormula | CsvQuoteEdgeBlanks;
    return QByteArray(attemptHeading()) + '\n' + csvField(attempt.studentId, text) + ',' +
           csvField(attempt.name, text) + ',' + QByteArray::number(attempt.version) + ',' +
           csvField(attempt.answers, CsvQuoteEdgeBlanks) + ',' +
           csvField(timeText(attempt.started)) + ',' + csvField(timeText(attempt.finished)) + ',' +
           csvField(attempt.fingerprint) + ',' + csvField(attempt.attemptId) + '\n';
}

// Gives an attempt only when the whole file holds up; the first fault ends the reading with its
// reason in error. Collecting and retrying both rely on this, and use the fields without checking
// them again.
std::optional<Attempt> parseAttempt(const QByteArray& bytes, QString* error) {
    const QList<CsvRecord> records = csvRecords(bytes);
    QList<CsvRecord> rows;
    // A damaged record anywhere refuses the file, even after a good row. Blank records are
    // dropped, so an extra line end does no harm.
    for (const CsvRecord& record : records) {
        if (!record.error.isEmpty()) {
            *error = QStringLiteral("line %1: %2").arg(record.line).arg(record.error);
            return std::nullopt;
        }
        if (!record.blank()) rows.append(record);
    }
    // The count is tested first, which makes rows[0] here and rows[1] below valid.
    if (rows.size() != 2 || rows[0].fields.join(',') != attemptHeading()) {
        *error = QStringLiteral("not an attempt (a heading of %1 and one row)")
                     .arg(QLatin1String(attemptHeading()));
        return std::nullopt;
    }
    const QList<QByteArray>& f = rows[1].fields;
    if (f.size() != 8) {
        *error = QStringLiteral("%1 fields where 8 belong").arg(f.size());
        return std::nullopt;
    }
    for (const QByteArray& field : f) {
        // This has to come before the conversions: fromUtf8 puts a replacement character for bad
        // bytes and reports nothing, so a damaged name would pass as a real one.
        if (!field.isValidUtf8()) {
            *error = QStringLiteral("not UTF-8 text");
            return std::nullopt;
        }
    }
    Attempt attempt;
    attempt.studentId = csvUnguard(QString::fromUtf8(f[0]));
    attempt.name = csvUnguard(QString::fromUtf8(f[1]));
    attempt.answers = QString::fromUtf8(f[3]);
    // A text that is no ISO date gives an invalid QDateTime, which the last check below catches.
    attempt.started = QDateTime::fromString(QString::fromUtf8(f[4]), Qt::ISODate);
    attempt.finished = QDateTime::fromString(QString::fromUtf8(f[5]), Qt::ISODate);
    attempt.fingerprint = QString::fromUtf8(f[6]);
    attempt.attemptId = QString::fromUtf8(f[7]);
    if (!answersVersion(f[2], &attempt.version)) {
        *error = QStringLiteral("unknown version \"%1\"").arg(QString::fromUtf8(f[2]));
        return std::nullopt;
    }
    // The same rule as for a typed ID and name, run after the guard is off, so that the limits
    // count the student's own characters.
    if (const QString fault = handoutStudentFault(attempt.studentId, attempt.name);
        !fault.isEmpty()) {
        *error = QStringLiteral("the student: %1").arg(fault);
        return std::nullopt;
    }
    if (const QString fault = answerLettersFault(attempt.answers); !fault.isEmpty()) {
        *error = fault;
        return std::nullopt;
    }
    if (attempt.answers.isEmpty() || !attempt.started.isValid() || !attempt.finished.isValid() ||
        attempt.fingerprint.isEmpty() || QUuid::fromString(attempt.attemptId).isNull()) {
        *error = QStringLiteral("no answers, times, fingerprint or attempt key");
        return std::nullopt;
    }
    return attempt;
}

// The ID is in the name for a person to read; the key makes it unique. Two IDs that shorten to the
// same text therefore still get separate files, and an ID with nothing left, such as one in
// Chinese characters, becomes "student".
QString attemptFileName(const Attempt& attempt) {
    QString id;
    for (const QChar c : attempt.studentId) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            id += c;
        else if (c == QLatin1Char('-') || c == QLatin1Char('_'))
            id += c;
    }
    if (id.isEmpty()) id = QStringLiteral("student");
    return QStringLiteral("attempt-%1-%2.csv").arg(id.left(32), attempt.attemptId);
}

QString defaultWaitingRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/waiting-hand-ins");
}

HandInResult handIn(const Attempt& attempt, const HandoutFolder& folder,
                    const QString& waitingRoot) {
    HandInResult result;
    const QByteArray bytes = attemptFileBytes(attempt);
    const QString name = attemptFileName(attempt);
    // Kept first, so that nothing is lost whatever happens to the share or to
    // this process from here on.
    const QString keepFolder = waitingFolder(folder, waitingRoot);
    const QString keptPath = keepFolder + QLatin1Char('/') + name;
    bool kept = false;
    // A failure to keep the attempt does not end the hand-in: the drop folder may still take it.
    // The reason stays in keepError even when handedIn turns true, so read the two flags first.
    if (!QDir().mkpath(keepFolder)) {
        result.keepError = QStringLiteral("%1: cannot make the folder").arg(keepFolder);
    } else if (const FileResult saved = writeFileAtomically(keptPath, bytes); !saved) {
        result.keepError = QStringLiteral("%1: %2").arg(keptPath, saved.error);
    } else {
        kept = true;
    }

    const QString drop = folder.dropPath();
    NewFileResult placed;
    if (!QFileInfo(drop).isDir()) {
        placed.reason = QStringLiteral("the folder %1 cannot be reached").arg(drop);
    } else {
        placed = placeNewFile(drop + QLatin1Char('/') + name, bytes);
        if (placed.outcome == NewFileOutcome::OtherThere)
            placed.reason = QStringLiteral("%1: %2").arg(name, placed.reason);
    }
    // True also when an earlier try had already put this attempt there, so a retry after a crash
    // ends as a success and clears the waiting copy.
    if (placed.inPlace()) {
        result.handedIn = true;
        // Only now, with the attempt in the drop folder, may the kept copy go. If it cannot be
        // removed, the next handInWaiting meets it again and finds the attempt in place.
        if (kept) QFile::remove(keptPath);
        return result;
    }
    result.error = placed.reason;
    result.kept = kept;
    return result;
}

int waitingCount(const HandoutFolder& folder, const QString& waitingRoot) {
    return int(waitingFiles(waitingFolder(folder, waitingRoot)).size());
}

// Each file is parsed and then handed to handIn, which keeps, places and removes as on the first
// try. One that fails does not hold up the others.
WaitingResult handInWaiting(const HandoutFolder& folder, const QString& waitingRoot) {
    WaitingResult result;
    const QString keepFolder = waitingFolder(folder, waitingRoot);
    // The names are listed once before the loop, so files that handIn writes or removes in this
    // folder do not disturb the walk.
    for (const QString& name : waitingFiles(keepFolder)) {
        const QString path = keepFolder + QLatin1Char('/') + name;
        QString error;
        const QByteArray bytes = readLimited(path, &error);
        std::optional<Attempt> attempt;
        if (error.isEmpty()) attempt = parseAttempt(bytes, &error);
        if (!attempt) {
            // Left where it is for a person to look at; it is never deleted unread.
            ++result.stillWaiting;
            result.error = QStringLiteral("%1: %2").arg(path, error);
            continue;
        }
        const HandInResult handed = handIn(*attempt, folder, waitingRoot);
        if (handed.handedIn) {
            ++result.handedIn;
        } else {
            ++result.stillWaiting;
            // Each failure replaces the one before; the counts tell how many there were.
            result.error = handed.error;
        }
    }
    return result;
}

QList<AnswerRow> CollectResult::rows() const {
    QList<AnswerRow> rows;
    for (const CollectedAttempt& collected : attempts) rows.append(collected.attempt.answerRow());
    return rows;
}

CollectResult collectAttempts(const HandoutFolder& folder) {
    return collectAttempts(folder.dropPath(), folder.info.fingerprint);
}

CollectResult collectAttempts(const QString& dropFolder, const QString& expectedFingerprint) {
    CollectResult result;
    const QDir dir(dropFolder);
    if (!QFileInfo(dropFolder).isDir()) {
        result.error = QStringLiteral("%1: no such folder").arg(dropFolder);
        return result;
    }
    // Tested apart from the listing, since entryList gives an empty list for a folder it may not
    // read, and that would look like a class that handed in nothing.
    if (!QFileInfo(dropFolder).isReadable()) {
        result.error =
            QStringLiteral("%1: cannot be read (no permission to list it)").arg(dropFolder);
        return result;
    }
    // Hidden files are asked for so that unfinished hand-ins, whose names begin with a dot, can be
    // reported.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QList<CollectedAttempt> read;
    int files = 0;
    for (const QString& name : names) {
        if (name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".part"))) {
            result.notes.append(
                {CollectNoteKind::Unfinished, name,
                 QStringLiteral("%1: a hand-in not finished (being written now, or its program "
                                "ended); the student's computer keeps the attempt and hands it "
                                "in at its next start")
                     .arg(name)});
            continue;
        }
        // File 20001 is the first one not read. It gets the single note for itself and those after
        // it, and what was read before is still collected.
        if (++files > kMaxAttemptFiles) {
            result.notes.append({CollectNoteKind::TooMany, name,
                                 QStringLiteral("%1: more than %2 files; this one and the rest "
                                                "were not read")
                                     .arg(name)
                                     .arg(kMaxAttemptFiles)});
            break;
        }
        QString error;
        const QByteArray bytes = readLimited(dir.filePath(name), &error);
        std::optional<Attempt> attempt;
        if (error.isEmpty()) attempt = parseAttempt(bytes, &error);
        if (!attempt) {
            result.notes.append({CollectNoteKind::Unreadable, name,
                                 QStringLiteral("%1: not read: %2").arg(name, error)});
            continue;
        }
        read.append({*attempt, name});
    }
    // Times are compared as moments, whatever their offsets. The file name settles equal times, so
    // the same folder gives the same order, and the same "first" attempt, on each run.
    std::stable_sort(read.begin(), read.end(),
                     [](const CollectedAttempt& a, const CollectedAttempt& b) {
                         if (a.attempt.finished != b.attempt.finished)
                             return a.attempt.finished < b.attempt.finished;
                         return a.file < b.file;
                     });
    QHash<QString, QString> seenAttempts;  // key -> file
    QHash<QString, QString> seenStudents;  // ID -> file of the first attempt
    for (const CollectedAttempt& collected : read) {
        const Attempt& attempt = collected.attempt;
        // This comes before the two lookups, so an attempt at another test cannot take the place
        // of a student's first attempt at this one.
        if (attempt.fingerprint != expectedFingerprint) {
            result.notes.append(
                {CollectNoteKind::OtherTest, collected.file,
                 QStringLiteral("%1: %2 (%3) took a test of fingerprint %4, not this test's %5; "
                                "left out")
                     .arg(collected.file, attempt.name, attempt.studentId, attempt.fingerprint,
                          expectedFingerprint)});
            continue;
        }
        // Copies of one attempt have the same finish time, so the one whose file name sorts first
        // is kept.
        if (seenAttempts.contains(attempt.attemptId)) {
            result.notes.append({CollectNoteKind::SameAttempt, collected.file,
                                 QStringLiteral("%1: the same attempt as %2; counted once")
                                     .arg(collected.file, seenAttempts.value(attempt.attemptId))});
            continue;
        }
        seenAttempts.insert(attempt.attemptId, collected.file);
        const QString id = attempt.studentId.trimmed();
        // If student 17 finished at 9:40 and at 9:55, the map keeps the 9:40 file and the later
        // one gets a note. Both are appended below, in that order; only the note sets them apart.
        if (seenStudents.contains(id)) {
            result.notes.append(
                {CollectNoteKind::SecondAttempt, collected.file,
                 QStringLiteral("%1: a second attempt by %2 (%3), finished %4; the first (%5) "
                                "comes first")
                     .arg(collected.file, attempt.name, id, timeText(attempt.finished),
                          seenStudents.value(id))});
        } else {
            seenStudents.insert(id, collected.file);
        }
        result.attempts.append(collected);
    }
    return result;
}
