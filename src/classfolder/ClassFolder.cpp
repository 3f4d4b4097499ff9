// SPDX-License-Identifier: GPL-3.0-or-later
#include "classfolder/ClassFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

#include "classresults/GradingDecisions.h"
#include "files/Files.h"

namespace {

// Keeps one class as a folder of files, with class.json as the index that names the test, the
// roster, the batches and the chosen sheets. A ClassFolder comes from create() or open(), which
// fill its members; the rows of the batches stay on disk and are read again through batchRows()
// when a step needs them. Steps that change the index alter the members first and then call
// save(), while a change to the rows writes the batch's CSV. answers() joins the batches into one
// CSV and turns each stored choice, a batch and a row, into a line of that CSV, dropping those
// that no longer match.
constexpr int kStateVersion = 1;

QString batchesFolder() { return QStringLiteral("batches"); }

// A file name kept in class.json must stay inside the class: no folder above,
// no absolute path, so that a copied class never reads another's files.
bool insideClass(const QString& relative) {
    // The backslash is refused on every platform, because Windows takes it as a separator and the
    // split on slashes below would not see it.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) ||
        relative.contains(QLatin1Char('\\')))
        return false;
    for (const QString& part : relative.split(QLatin1Char('/'))) {
        // An empty part comes from a doubled, leading or trailing slash. "batches/001-scan.csv"
        // passes; "a/../b.csv" is refused although it would end inside the folder, since a ".." is
        // not resolved here.
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    }
    return true;
}

// A row's bytes in an answers CSV, without the heading.
QByteArray rowBytes(const AnswerRow& row) {
    // Relies on the heading ending at the first newline: what follows it is the row with its own
    // line ending. Without a newline indexOf gives -1 and the whole text comes back.
    const QByteArray whole = answersCsv({row});
    return whole.mid(whole.indexOf('\n') + 1);
}

}  // namespace

// These words are stored in class.json and in the names of batch files. Changing one makes open()
// refuse the classes that already hold it.
QString batchKindName(BatchKind kind) {
    switch (kind) {
        case BatchKind::Scan:
            return QStringLiteral("scan");
        case BatchKind::Typed:
            return QStringLiteral("typed");
        case BatchKind::Answers:
            return QStringLiteral("answers");
        case BatchKind::Collected:
            return QStringLiteral("collected");
    }
    return {};
}

std::optional<BatchKind> batchKindFromName(const QString& name) {
    // Goes through batchKindName so that the two directions cannot disagree. A new kind must be
    // added to this list too, or open() would refuse a class that holds one. The match is exact,
    // case included.
    for (BatchKind kind :
         {BatchKind::Scan, BatchKind::Typed, BatchKind::Answers, BatchKind::Collected}) {
        if (batchKindName(kind) == name) return kind;
    }
    return std::nullopt;
}

// Looks only for the file and does not read it, so a damaged class.json still counts as a class
// and create() will not write over it.
bool ClassFolder::isClass(const QString& folder) {
    return QFileInfo(QDir(folder).filePath(classStateFileName())).isFile();
}

// Drops only the last suffix: "unit.3.tst" gives "unit.3".
QString ClassFolder::title() const { return QFileInfo(test_).completeBaseName(); }
QString ClassFolder::testPath() const { return QDir(path_).filePath(test_); }
QString ClassFolder::gradingPath() const {
    // As the teacher's window keeps them for any test: beside it.
    return gradingFilePath(testPath());
}
QString ClassFolder::rosterPath() const {
    // An empty name must not reach filePath, which would give back the folder itself as if it were
    // the roster.
    return roster_.isEmpty() ? QString() : QDir(path_).filePath(roster_);
}
QString ClassFolder::batchPath(const ClassBatch& batch) const {
    return QDir(path_).filePath(batch.file);
}
QString ClassFolder::exportsPath() const { return QDir(path_).filePath(QStringLiteral("exports")); }

// Hands out a copy: changing it does not change the class. addBatch writes its changed copy back
// into batches_ itself.
std::optional<ClassBatch> ClassFolder::batch(const QString& id) const {
    for (const ClassBatch& b : batches_)
        if (b.id == id) return b;
    return std::nullopt;
}

std::optional<ClassBatch> ClassFolder::batchFromSource(const QString& sourceKey) const {
    // Batches stored without a key have an empty one. Without this test an empty key would match
    // the first of them, and addBatch would take an unrelated batch for the same source.
    if (sourceKey.isEmpty()) return std::nullopt;
    for (const ClassBatch& b : batches_)
        if (b.sourceKey == sourceKey) return b;
    return std::nullopt;
}

QByteArray ClassFolder::stateJson() const {
    QJsonObject root;
    root[QStringLiteral("brevox_class")] = kStateVersion;
    root[QStringLiteral("test")] = test_;
    // Optional names are left out when empty, and open() reads a missing one as empty, so the
    // round trip gives the same state.
    if (!roster_.isEmpty()) root[QStringLiteral("roster")] = roster_;
    // Stored rather than worked out from the batches, so the numbering goes on from where it was
    // when the class is opened again.
    root[QStringLiteral("next_batch")] = nextBatch_;
    QJsonArray batches;
    for (const ClassBatch& b : batches_) {
        QJsonObject o;
        o[QStringLiteral("id")] = b.id;
        o[QStringLiteral("kind")] = batchKindName(b.kind);
        o[QStringLiteral("file")] = b.file;
        o[QStringLiteral("source")] = b.source;
        if (!b.sourceKey.isEmpty()) o[QStringLiteral("source_key")] = b.sourceKey;
        // ISODate keeps whole seconds, so the time read back by open() can differ from the one in
        // memory by a fraction of a second.
        o[QStringLiteral("added")] = b.added.toString(Qt::ISODate);
        o[QStringLiteral("rows")] = b.rows;
        batches.append(o);
    }
    root[QStringLiteral("batches")] = batches;
    QJsonArray choices;
    for (const SheetChoice& c : choices_) {
        QJsonObject o;
        o[QStringLiteral("student_id")] = c.studentId;
        o[QStringLiteral("batch")] = c.batch;
        o[QStringLiteral("row")] = c.row;
        choices.append(o);
    }
    root[QStringLiteral("sheet_choices")] = choices;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Writes the members as they are now. The callers change them beforehand and do not undo that when
// writing fails, so the object is then ahead of the disk until a later save succeeds.
ClassResult ClassFolder::save() {
    ClassResult result;
    const QString file = QDir(path_).filePath(classStateFileName());
    const FileResult written = writeFileAtomically(file, stateJson());
    if (!written) result.error = QStringLiteral("%1: cannot write: %2").arg(file, written.error);
    return result;
}

// Checks the index alone: the test, roster and batch files are not opened here, so one that is
// missing shows up when it is first used. error must point to a string, as it is written without a
// null check.
std::optional<ClassFolder> ClassFolder::open(const QString& folder, QString* error) {
    const QString file = QDir(folder).filePath(classStateFileName());
    const BytesResult bytes = readWholeFile(file);
    if (!bytes) {
        *error = QFileInfo(folder).isDir()
                     ? QStringLiteral("%1: no class here (no %2)").arg(folder, classStateFileName())
                     : QStringLiteral("%1: no such folder").arg(folder);
        return std::nullopt;
    }
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.bytes, &parsed);
    // Sets the message and yields nullopt, so each check below can report and leave in one
    // statement.
    const auto fault = [&](const QString& why) {
        *error = QStringLiteral("%1: %2").arg(file, why);
        return std::nullopt;
    };
    if (parsed.error != QJsonParseError::NoError || !doc.isObject())
        return fault(QStringLiteral("not a class file (%1)").arg(parsed.errorString()));
    const QJsonObject root = doc.object();
    // A missing or non-numeric version reads as 0 and is refused too. This comes before the other
    // fields are read, so their meaning is known to be that of version 1.
    if (root.value(QStringLiteral("brevox_class")).toInt() != kStateVersion)
        return fault(QStringLiteral("not a class file of this program's version"));
    ClassFolder c;
    // Made absolute so that the paths built from it later do not depend on the working directory.
    c.path_ = QFileInfo(folder).absoluteFilePath();
    c.test_ = root.value(QStringLiteral("test")).toString();
    c.roster_ = root.value(QStringLiteral("roster")).toString();
    c.nextBatch_ = root.value(QStringLiteral("next_batch")).toInt(1);
    if (!insideClass(c.test_))
        return fault(QStringLiteral("the test's name must be a file in the class"));
    if (!c.roster_.isEmpty() && !insideClass(c.roster_))
        return fault(QStringLiteral("the roster's name must be a file in the class"));
    for (const QJsonValue& v : root.value(QStringLiteral("batches")).toArray()) {
        const QJsonObject o = v.toObject();
        ClassBatch b;
        b.id = o.value(QStringLiteral("id")).toString();
        const auto kind = batchKindFromName(o.value(QStringLiteral("kind")).toString());
        b.file = o.value(QStringLiteral("file")).toString();
        // One bad batch refuses the whole class. Skipping it would lose its entry at the next
        // save, as stateJson writes only what was loaded.
        if (b.id.isEmpty() || !kind || !insideClass(b.file))
            return fault(QStringLiteral("a batch without an ID, a kind or a file in the class"));
        b.kind = *kind;
        b.source = o.value(QStringLiteral("source")).toString();
        b.sourceKey = o.value(QStringLiteral("source_key")).toString();
        b.added = QDateTime::fromString(o.value(QStringLiteral("added")).toString(), Qt::ISODate);
        b.rows = o.value(QStringLiteral("rows")).toInt();
        c.batches_ << b;
    }
    // Choices are taken as they stand, without a look at the batches; answers() finds those whose
    // sheet is gone.
    for (const QJsonValue& v : root.value(QStringLiteral("sheet_choices")).toArray()) {
        const QJsonObject o = v.toObject();
        c.choices_ << SheetChoice{o.value(QStringLiteral("student_id")).toString(),
                                  o.value(QStringLiteral("batch")).toString(),
                                  o.value(QStringLiteral("row")).toInt()};
    }
    return c;
}

std::optional<ClassFolder> ClassFolder::create(const QString& folder, const QString& testPath,
                                               const QString& rosterPath, QString* error) {
    // The test and the roster are read, and the roster parsed, before anything is made on disk, so
    // a bad input leaves no half-made folder behind.
    const BytesResult test = readWholeFile(testPath);
    if (!test) {
        *error = QStringLiteral("%1: cannot read: %2").arg(testPath, test.error);
        return std::nullopt;
    }
    QByteArray roster;
    if (!rosterPath.isEmpty()) {
        const RosterResult read = readRosterFile(rosterPath);
        if (!read) {
            *error = read.error;
            return std::nullopt;
        }
        roster = readWholeFile(rosterPath).bytes;
    }
    QDir dir(folder);
    if (isClass(folder)) {
        *error = QStringLiteral("%1: holds a class already; nothing was replaced").arg(folder);
        return std::nullopt;
    }
    ClassFolder c;
    c.test_ = QFileInfo(testPath).fileName();
    // The suffix is added only when missing, in either case: "quiz.TST" stays, "quiz" becomes
    // "quiz.tst".
    if (!c.test_.endsWith(QLatin1String(".tst"), Qt::CaseInsensitive))
        c.test_ += QStringLiteral(".tst");
    if (!rosterPath.isEmpty()) c.roster_ = QStringLiteral("roster.csv");
    // The name to look for is the one the copy will get, not the one it came with. roster_ is
    // empty without a roster and is passed over, since an empty name would test the folder itself
    // and refuse any that exists.
    for (const QString& name : {c.test_, c.roster_, batchesFolder()}) {
        if (!name.isEmpty() && QFileInfo::exists(dir.filePath(name))) {
            *error = QStringLiteral(
                         "%1: already there; a class is made only in a folder that "
                         "holds none of its files")
                         .arg(dir.filePath(name));
            return std::nullopt;
        }
    }
    // mkpath(".") makes the folder itself with its missing parents, and also succeeds when it is
    // there already.
    if (!dir.mkpath(QStringLiteral(".")) || !dir.mkpath(batchesFolder())) {
        *error = QStringLiteral("%1: cannot make the folder").arg(folder);
        return std::nullopt;
    }
    // Must be set before the writes below, because testPath(), gradingPath(), rosterPath() and
    // save() all build on it.
    c.path_ = QFileInfo(folder).absoluteFilePath();
    if (const FileResult w = writeFileAtomically(c.testPath(), test.bytes); !w) {
        *error = QStringLiteral("%1: cannot write: %2").arg(c.testPath(), w.error);
        return std::nullopt;
    }
    // The decisions kept beside the test come with it.
    const QString decisions = gradingFilePath(testPath);
    if (QFileInfo(decisions).isFile() && !QFileInfo::exists(c.gradingPath()))
        QFile::copy(decisions, c.gradingPath());
    if (!c.roster_.isEmpty()) {
        if (const FileResult w = writeFileAtomically(c.rosterPath(), roster); !w) {
            *error = QStringLiteral("%1: cannot write: %2").arg(c.rosterPath(), w.error);
            return std::nullopt;
        }
    }
    // class.json comes last: a failure in an earlier step leaves a folder that isClass() does not
    // take for a class.
    if (const ClassResult saved = c.save(); !saved) {
        *error = saved.error;
        return std::nullopt;
    }
    return c;
}

QList<Student> ClassFolder::roster(QString* error) const {
    if (roster_.isEmpty()) return {};
    const RosterResult read = readRosterFile(rosterPath());
    // With a null error a roster that cannot be read looks the same as having none; pass a string
    // to tell them apart.
    if (!read && error) *error = read.error;
    return read.students;
}

ClassResult ClassFolder::setRoster(const QString& rosterFile) {
    ClassResult result;
    const RosterResult read = readRosterFile(rosterFile);
    if (!read) {
        result.error = read.error;
        return result;
    }
    const BytesResult bytes = readWholeFile(rosterFile);
    const QString name = QStringLiteral("roster.csv");
    const QString target = QDir(path_).filePath(name);
    // When the file chosen is the class's own roster.csv there is nothing to copy, and only the
    // name and the notes are brought up to date.
    if (QFileInfo(rosterFile).absoluteFilePath() != target) {
        if (const FileResult w = writeFileAtomically(target, bytes.bytes); !w) {
            result.error = QStringLiteral("%1: cannot write: %2").arg(target, w.error);
            return result;
        }
    }
    roster_ = name;
    QSet<QString> ids;
    // IDs are trimmed because chooseSheet stores them trimmed.
    for (const Student& s : read.students) ids.insert(s.id.trimmed());
    for (const SheetChoice& c : choices_) {
        if (!ids.contains(c.studentId)) {
            result.notes << QStringLiteral(
                                "the sheet chosen for %1 is kept, but %1 is not on the "
                                "new roster")
                                .arg(c.studentId);
        }
    }
    const ClassResult saved = save();
    if (!saved) result.error = saved.error;
    return result;
}

// An empty list can mean a batch without rows or a failure. Callers tell them apart by the error
// string, which is written only on failure and so must be empty before the call.
QList<AnswerRow> ClassFolder::batchRows(const ClassBatch& batch, QString* error) const {
    const BytesResult bytes = readWholeFile(batchPath(batch));
    if (!bytes) {
        if (error)
            *error = QStringLiteral("%1: cannot read: %2").arg(batchPath(batch), bytes.error);
        return {};
    }
    const AnswersCsvResult read = readAnswersCsv(bytes.bytes);
    if (!read) {
        if (error)
            *error =
                QStringLiteral("%1:%2: %3").arg(batchPath(batch)).arg(read.line).arg(read.error);
        return {};
    }
    return read.rows;
}

ClassResult ClassFolder::addBatch(BatchKind kind, const QList<AnswerRow>& rows,
                                  const QString& source, const QString& sourceKey, bool replace,
                                  ClassBatch* added) {
    ClassResult result;
    std::optional<ClassBatch> old = batchFromSource(sourceKey);
    // Nothing has changed at this point, so the caller can ask the user and call again with
    // replace set.
    if (old && !replace) {
        result.needsConfirmation = true;
        result.error = QStringLiteral(
                           "batch %1 (%2, %3 rows) came from these pages already; "
                           "replacing it drops its rows and review decisions")
                           .arg(old->id, old->source)
                           .arg(old->rows);
        return result;
    }
    ClassBatch b;
    if (old) {
        // The replaced batch keeps its ID, kind and file, so the kind argument is ignored here and
        // choices that name the batch still find it.
        b = *old;
    } else {
        // Padded to three digits: 7 gives "007" and "batches/007-scan.csv" for a scan. 1000 is not
        // cut and gives "1000".
        b.id = QStringLiteral("%1").arg(nextBatch_, 3, 10, QLatin1Char('0'));
        b.kind = kind;
        b.file = QStringLiteral("%1/%2-%3.csv").arg(batchesFolder(), b.id, batchKindName(kind));
    }
    b.source = source;
    b.sourceKey = sourceKey;
    b.added = QDateTime::currentDateTime();
    b.rows = int(rows.size());
    QDir(path_).mkpath(batchesFolder());
    // The rows are written before the members change, so on failure the batch list and the next
    // number stay as they were and class.json does not name a file that was not written.
    if (const FileResult w = writeFileAtomically(batchPath(b), answersCsv(rows)); !w) {
        result.error = QStringLiteral("%1: cannot write: %2").arg(batchPath(b), w.error);
        return result;
    }
    if (old) {
        for (auto it = batches_.begin(); it != batches_.end(); ++it)
            if (it->id == b.id) *it = b;
        for (const SheetChoice& c : std::as_const(choices_)) {
            if (c.batch != b.id) continue;
            // A choice at row 27 falls away when the new batch has 25 rows, or when row 27 now
            // carries another ID. It is only noted, not removed: answers() tests it again each
            // time.
            if (c.row >= rows.size() || rows.at(c.row).studentId.trimmed() != c.studentId) {
                result.notes << QStringLiteral(
                                    "the sheet chosen for %1 was in batch %2, which was "
                                    "replaced; the choice no longer applies")
                                    .arg(c.studentId, b.id);
            }
        }
    } else {
        batches_ << b;
        ++nextBatch_;
    }
    // Filled before saving, so the caller gets the batch even when class.json cannot be written.
    if (added) *added = b;
    const ClassResult saved = save();
    if (!saved) result.error = saved.error;
    return result;
}

// Only the batch's CSV is rewritten. The number of rows and the choices stay the same, so
// class.json needs no save.
ClassResult ClassFolder::setRow(const QString& batchId, int row, const AnswerRow& answer) {
    ClassResult result;
    const std::optional<ClassBatch> b = batch(batchId);
    if (!b) {
        result.error = QStringLiteral("no batch %1 in the class").arg(batchId);
        return result;
    }
    QList<AnswerRow> rows = batchRows(*b, &result.error);
    if (!result.error.isEmpty()) return result;
    if (row < 0 || row >= rows.size()) {
        // Rows count from 0 in the code and from 1 in messages.
        result.error = QStringLiteral("batch %1 has no row %2").arg(batchId).arg(row + 1);
        return result;
    }
    // The old ID is kept from before the row is overwritten, so that a correction to the answers
    // alone gives no note about the choice.
    const QString before = rows.at(row).studentId.trimmed();
    rows[row] = answer;
    if (const FileResult w = writeFileAtomically(batchPath(*b), answersCsv(rows)); !w) {
        result.error = QStringLiteral("%1: cannot write: %2").arg(batchPath(*b), w.error);
        return result;
    }
    for (const SheetChoice& c : std::as_const(choices_)) {
        if (c.batch == batchId && c.row == row && before != answer.studentId.trimmed()) {
            result.notes << QStringLiteral(
                                "the sheet chosen for %1 now has the ID %2; the choice "
                                "no longer applies")
                                .arg(c.studentId, answer.studentId.trimmed());
        }
    }
    return result;
}

ClassResult ClassFolder::addTypedRow(const AnswerRow& answer) {
    for (const ClassBatch& b : std::as_const(batches_)) {
        if (b.kind != BatchKind::Typed) continue;
        ClassResult result;
        QList<AnswerRow> rows = batchRows(b, &result.error);
        // A typed batch that cannot be read stops the step; going on would replace its rows with
        // the new one alone.
        if (!result.error.isEmpty()) return result;
        rows << answer;
        // Replacing is right without asking, because rows holds the old rows as well as the new
        // one. The batch's own key leads addBatch back to it.
        return addBatch(BatchKind::Typed, rows, b.source, b.sourceKey, true);
    }
    return addBatch(BatchKind::Typed, {answer}, QStringLiteral("typed by hand"),
                    QStringLiteral("typed"), false);
}

ClassResult ClassFolder::chooseSheet(const QString& studentId, const QString& batchId, int row) {
    ClassResult result;
    const std::optional<ClassBatch> b = batch(batchId);
    if (!b) {
        result.error = QStringLiteral("no batch %1 in the class").arg(batchId);
        return result;
    }
    const QList<AnswerRow> rows = batchRows(*b, &result.error);
    if (!result.error.isEmpty()) return result;
    // The row is checked against the file as it is now, so a choice is stored only when it names a
    // sheet of this student.
    if (row < 0 || row >= rows.size() || rows.at(row).studentId.trimmed() != studentId.trimmed()) {
        result.error = QStringLiteral("row %1 of batch %2 is not a sheet of %3")
                           .arg(row + 1)
                           .arg(batchId, studentId);
        return result;
    }
    // Any earlier choice for the student goes first, so the new one is the only one left.
    choices_.erase(
        std::remove_if(choices_.begin(), choices_.end(),
                       [&](const SheetChoice& c) { return c.studentId == studentId.trimmed(); }),
        choices_.end());
    choices_ << SheetChoice{studentId.trimmed(), batchId, row};
    return save();
}

ClassAnswers ClassFolder::answers(QString* error) const {
    ClassAnswers out;
    out.csv = answersCsvHeading();
    out.csv += '\n';
    qint64 line = 2;
    QHash<QString, int> sheets;  // student ID -> number of sheets
    QHash<QString, QList<AnswerRow>> rowsOf;
    for (const ClassBatch& b : batches_) {
        QString fault;
        const QList<AnswerRow> rows = batchRows(b, &fault);
        if (!fault.isEmpty()) {
            // One unreadable batch gives up the whole result, so grading never works on a part of
            // the class's rows without notice.
            if (error) *error = fault;
            return {};
        }
        // Kept so that the choices can be checked below without reading the files a second time.
        rowsOf.insert(b.id, rows);
        // The reference stays valid through the inner loop because nothing is added to out.lines
        // there. It also gives a batch without rows an empty list.
        QList<qint64>& lines = out.lines[b.id];
        for (const AnswerRow& row : rows) {
            const QByteArray bytes = rowBytes(row);
            lines << line;
            line += bytes.count('\n');
            out.csv += bytes;
            sheets[row.studentId.trimmed()] += 1;
        }
    }
    for (const SheetChoice& c : choices_) {
        const QList<AnswerRow> rows = rowsOf.value(c.batch);
        // A batch that is no longer in the class gives an empty list here, so its choices fall
        // under the same test.
        if (c.row >= rows.size() || rows.at(c.row).studentId.trimmed() != c.studentId) {
            out.mootChoices << QStringLiteral(
                                   "the sheet chosen for %1 (batch %2, row %3) is no "
                                   "longer there; the first sheet counts")
                                   .arg(c.studentId, c.batch)
                                   .arg(c.row + 1);
            continue;
        }
        // The note does not drop the choice: it goes on into chosenSheets, where it names the
        // student's only sheet.
        if (sheets.value(c.studentId) < 2) {
            out.mootChoices << QStringLiteral(
                                   "%1 has one sheet now; the choice of sheet no longer "
                                   "matters")
                                   .arg(c.studentId);
        }
        out.chosenSheets.insert(c.studentId, out.lines.value(c.batch).value(c.row));
    }
    return out;
}

QString ClassAnswers::placeOf(qint64 line) const {
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        // Matches first lines only, so the heading and the later lines of a longer row give
        // nothing. Each first line is unique across batches, so the hash's order does not matter.
        const qsizetype row = it.value().indexOf(line);
        if (row >= 0) return QStringLiteral("batch %1, row %2").arg(it.key()).arg(row + 1);
    }
    return {};
}

QString pagesSourceKey(const QStringList& inputs, QString* error) {
    QStringList files;
    for (const QString& input : inputs) {
        if (QFileInfo(input).isDir()) {
            QDirIterator it(input, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) files << it.next();
        } else {
            files << input;
        }
    }
    QStringList parts;
    for (const QString& file : std::as_const(files)) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: cannot read: %2").arg(file, f.errorString());
            return {};
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Hashes straight from the open file, so a large scan is not held in memory whole.
        hash.addData(&f);
        // The name goes in without its folder, so moved pages keep their key, while a renamed or
        // changed file gives another.
        parts << QFileInfo(file).fileName() + QLatin1Char(':') +
                     QString::fromLatin1(hash.result().toHex());
    }
    // Folder listings and arguments can come in any order; sorting makes the key depend on the
    // files alone.
    parts.sort();
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(32));
}
