// SPDX-License-Identifier: GPL-3.0-or-later
#include "handout/HandoutFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include "csv/Csv.h"
#include "handout/NewFile.h"
#include "versions/Versions.h"

namespace {

// Writes and reads a hand-out folder: a class file in JSON, the test, a roster if wanted and the
// drop folder for attempts. writeHandoutFolder checks the whole request before it writes, then
// puts the class file down last, since that file is what makes the folder a hand-out. Reading goes
// the other way: readHandoutFolder parses the class file, and the paths to everything else follow
// from its names. handoutStudentFault is the shared rule for IDs and names, used when a roster is
// written and when it is read.
constexpr int kFormatVersion = 1;
// No class file or roster of a class comes near these; a bigger file is not one.
constexpr qint64 kMaxClassFile = 64 * 1024;
// A roster past this size is an error, while one with too many students is cut.
constexpr qint64 kMaxRosterFile = 4 * 1024 * 1024;
// Reading stops here without an error; the students up to this point are given back.
constexpr int kMaxRosterStudents = 5000;

// Line and paragraph separators have categories of their own in Unicode, not Other_Control, so
// they are named apart. Without them a text could still break over two lines.
bool hasControl(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

// A name the class file gives for a file in the hand-out folder: one plain
// name, never a path that leads elsewhere.
bool plainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !hasControl(name);
}

std::optional<QByteArray> readSmallFile(const QString& path, qint64 limit, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot open: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Asking for one byte more than the limit shows that a file is too large while holding little
    // of it in memory. A file of exactly the limit passes.
    const QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit) {
        *error = QStringLiteral("%1: larger than %2 KiB, so it is none of ours")
                     .arg(path)
                     .arg(limit / 1024);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

// Gives the first fault in words for the student, or an empty text when both are fine. Lengths are
// those of the trimmed texts, in UTF-16 units, so a character outside the basic plane counts as
// two.
QString handoutStudentFault(const QString& id, const QString& name) {
    const QString trimmedId = id.trimmed();
    if (trimmedId.isEmpty()) return QStringLiteral("Type your student ID.");
    if (trimmedId == QLatin1String("*")) return QStringLiteral("\"*\" is not a student ID.");
    if (trimmedId.size() > 32) return QStringLiteral("A student ID has at most 32 characters.");
    // Looks at the untrimmed ID, so a line break or tab at either end is refused too, though
    // trimming would remove it. The name is treated the same way.
    if (hasControl(id)) return QStringLiteral("A student ID is one line of text.");
    if (name.trimmed().isEmpty()) return QStringLiteral("Type your name.");
    if (name.trimmed().size() > 60) return QStringLiteral("A name has at most 60 characters.");
    if (hasControl(name)) return QStringLiteral("A name is one line of text.");
    return {};
}

// The key names here and in parseClassFile have to stay alike. A change that older programs cannot
// read needs a higher kFormatVersion, which makes them refuse the file.
QByteArray classFileBytes(const ClassFile& file) {
    QJsonObject object;
    object.insert(QStringLiteral("format"), QStringLiteral("brevoxtest hand-out"));
    object.insert(QStringLiteral("version"), kFormatVersion);
    object.insert(QStringLiteral("title"), file.title);
    object.insert(QStringLiteral("classId"), file.classId);
    object.insert(QStringLiteral("test"), file.testFile);
    object.insert(QStringLiteral("fingerprint"), file.fingerprint);
    object.insert(QStringLiteral("showRoster"), file.showRoster);
    object.insert(QStringLiteral("dropFolder"), file.dropFolder);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Works from the outside in: JSON, the format mark, the version, then the fields. A field that is
// missing or of the wrong type reads as empty, so the single check at the end covers both cases.
std::optional<ClassFile> parseClassFile(const QByteArray& bytes, QString* error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("not a class file (%1)")
                     .arg(parse.error != QJsonParseError::NoError ? parse.errorString()
                                                                  : QStringLiteral("no object"));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("format")).toString() != QLatin1String("brevoxtest hand-out")) {
        *error = QStringLiteral("not a class file of a hand-out");
        return std::nullopt;
    }
    // Only a higher number is refused. A missing version reads as 0 and passes.
    if (object.value(QStringLiteral("version")).toInt() > kFormatVersion) {
        *error = QStringLiteral("written by a newer version of the program");
        return std::nullopt;
    }
    ClassFile file;
    file.title = object.value(QStringLiteral("title")).toString();
    file.classId = object.value(QStringLiteral("classId")).toString();
    file.testFile = object.value(QStringLiteral("test")).toString();
    file.fingerprint = object.value(QStringLiteral("fingerprint")).toString();
    // Without a clear true the roster stays hidden.
    file.showRoster = object.value(QStringLiteral("showRoster")).toBool(false);
    file.dropFolder = object.value(QStringLiteral("dropFolder")).toString();
    // The class key names a folder of attempts kept on a student's computer.
    const bool keyUsable = !QUuid::fromString(file.classId).isNull();
    // testPath and dropPath join these names to the folder as they are, so "../x" must be stopped
    // here. An empty title is accepted, since nothing is looked up by it.
    if (!keyUsable || !plainFileName(file.testFile) || !plainFileName(file.dropFolder) ||
        file.fingerprint.isEmpty() || hasControl(file.title)) {
        *error = QStringLiteral(
            "the class file lacks its class key, its test, its fingerprint or "
            "its drop folder, or names a file outside its folder");
        return std::nullopt;
    }
    return file;
}

QString HandoutFolder::testPath() const { return path + QLatin1Char('/') + info.testFile; }
QString HandoutFolder::dropPath() const { return path + QLatin1Char('/') + info.dropFolder; }
QString HandoutFolder::rosterPath() const {
    return path + QLatin1Char('/') + handoutRosterFileName();
}

// The path is made absolute, so the paths built from it hold even if the working directory changes
// later.
std::optional<HandoutFolder> readHandoutFolder(const QString& folder, QString* error) {
    const QString path = QFileInfo(folder).absoluteFilePath();
    const std::optional<QByteArray> bytes =
        readSmallFile(path + QLatin1Char('/') + classFileName(), kMaxClassFile, error);
    if (!bytes) return std::nullopt;
    // A separate text is used because parseClassFile does not know the path, which is put in front
    // below; the errors of readSmallFile name it already.
    QString why;
    const std::optional<ClassFile> file = parseClassFile(*bytes, &why);
    if (!file) {
        *error = QStringLiteral("%1/%2: %3").arg(path, classFileName(), why);
        return std::nullopt;
    }
    return HandoutFolder{path, *file};
}

// Has three outcomes: a folder when the test belongs to a hand-out, a fault when a class file is
// there but cannot be used, and neither for an ordinary test. Callers must look at fault before
// they take a test for an ordinary one.
HandoutLookup handoutFolderOf(const QString& testPath) {
    HandoutLookup lookup;
    const QFileInfo test(testPath);
    const QString classPath = test.absolutePath() + QLatin1Char('/') + classFileName();
    if (!QFileInfo::exists(classPath)) return lookup;
    QString error;
    std::optional<HandoutFolder> folder = readHandoutFolder(test.absolutePath(), &error);
    // Without a readable class file there is no telling whether this test is the class's, so the
    // fault is reported for whichever test lies beside it.
    if (!folder) {
        lookup.fault = error;
        return lookup;
    }
    // Another test beside a class file is not the class's.
    if (folder->info.testFile != test.fileName()) return lookup;
    lookup.folder = std::move(folder);
    return lookup;
}

// Both columns carry the formula guard, which readHandoutRoster takes off again; the two have to
// change together.
QByteArray handoutRosterBytes(const QList<HandoutStudent>& students) {
    QByteArray bytes = "student_id,name\n";
    for (const HandoutStudent& student : students) {
        bytes += csvField(student.id, CsvGuardFormula | CsvQuoteEdgeBlanks) + ',' +
                 csvField(student.name, CsvGuardFormula | CsvQuoteEdgeBlanks) + '\n';
    }
    return bytes;
}

// An empty list can mean a roster that is not shown, one that could not be read or one with no
// usable student. Only error tells the second from the others.
QList<HandoutStudent> readHandoutRoster(const HandoutFolder& folder, QString* error) {
    if (!folder.info.showRoster) return {};
    const std::optional<QByteArray> bytes =
        readSmallFile(folder.rosterPath(), kMaxRosterFile, error);
    if (!bytes) return {};
    QList<HandoutStudent> students;
    bool first = true;
    for (const CsvRecord& row : csvRecords(*bytes)) {
        // The exchange clears first at the first record, whether or not it is a heading. So a
        // roster without a heading loses no student, and the word in a later row is not skipped as
        // one.
        if (std::exchange(first, false) && row.fields.value(0) == "student_id") continue;
        // One broken row gives up the whole roster, including the students already read, so that a
        // damaged file does not pass for a shorter class.
        if (!row.error.isEmpty() || row.fields.size() != 2 || !row.fields[0].isValidUtf8() ||
            !row.fields[1].isValidUtf8()) {
            *error = QStringLiteral("%1:%2: not a row of student_id,name")
                         .arg(folder.rosterPath())
                         .arg(row.line);
            return {};
        }
        if (row.blank()) continue;
        const HandoutStudent student{csvUnguard(QString::fromUtf8(row.fields[0])).trimmed(),
                                     csvUnguard(QString::fromUtf8(row.fields[1])).trimmed()};
        // A well-formed row whose ID or name breaks the rule is passed over without an error, as
        // that student could not hand in under it: parseAttempt applies the same rule.
        if (!handoutStudentFault(student.id, student.name).isEmpty()) continue;
        students.append(student);
        if (students.size() >= kMaxRosterStudents) break;
    }
    return students;
}

// The checks come first and change nothing on disk, so a refused request leaves the folder as it
// was. A failure while writing does not undo earlier steps; written then names what was put there.
HandoutWriteResult writeHandoutFolder(const QString& folder, const HandoutRequest& request) {
    HandoutWriteResult result;
    const QString path = QFileInfo(folder).absoluteFilePath();
    QString error;
    // Any test file of the sizes the program reads fits; a bigger one is none.
    const std::optional<QByteArray> test =
        readSmallFile(request.testPath, 64 * 1024 * 1024, &error);
    if (!test) {
        result.error = error;
        return result;
    }
    // The roster is checked even when showRoster is false and it will not be written.
    for (const HandoutStudent& student : request.roster) {
        if (const QString fault = handoutStudentFault(student.id, student.name); !fault.isEmpty()) {
            result.error = QStringLiteral("the roster's student \"%1\" (%2): %3")
                               .arg(student.name, student.id, fault);
            return result;
        }
    }
    ClassFile info;
    info.testFile = QFileInfo(request.testPath).fileName();
    // For a blank title and a test called "unit.3.tst" the title becomes "unit.3": only the last
    // suffix goes.
    info.title = request.title.trimmed().isEmpty() ? QFileInfo(request.testPath).completeBaseName()
                                                   : request.title.trimmed();
    info.classId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Taken over the bytes in memory, the same ones placed below. Copying the file anew instead
    // could give students a test that differs from its fingerprint if it was saved in between.
    info.fingerprint = testFingerprint(*test);
    info.showRoster = request.showRoster;
    info.dropFolder = defaultDropFolderName();
    // parseClassFile refuses such a title, so without this check the program would write a class
    // file it cannot read.
    if (hasControl(info.title)) {
        result.error = QStringLiteral("the class's title is one line of text");
        return result;
    }
    // The test shares the folder with these names, and would otherwise take the place of the class
    // file, the roster or the drop folder.
    if (info.testFile == classFileName() || info.testFile == handoutRosterFileName() ||
        info.testFile == info.dropFolder) {
        result.error = QStringLiteral("%1: a test of this name cannot go into a hand-out folder")
                           .arg(info.testFile);
        return result;
    }
    const HandoutFolder handout{path, info};
    // Nothing that is there is replaced: a class file, a test or a drop folder
    // holding attempts belong to a class that may still be writing.
    QStringList present;
    // The roster's name is looked for even when none is to be written: one left from another class
    // would otherwise lie in the new hand-out.
    for (const QString& name :
         {classFileName(), info.testFile, handoutRosterFileName(), info.dropFolder}) {
        if (QFileInfo::exists(path + QLatin1Char('/') + name)) present << name;
    }
    if (!present.isEmpty()) {
        result.error = QStringLiteral(
                           "%1 holds %2 already; nothing was written (choose an empty "
                           "folder for a new hand-out)")
                           .arg(path, present.join(QStringLiteral(", ")));
        return result;
    }
    if (!QDir().mkpath(path)) {
        result.error = QStringLiteral("%1: cannot make the folder").arg(path);
        return result;
    }
    auto place = [&](const QString& file, const QByteArray& bytes) {
        const NewFileResult placed = placeNewFile(file, bytes);
        // Stricter than handIn, which is content with a file already in place. After the check
        // above nothing should be there, so any outcome but Placed means something else wrote to
        // the folder.
        if (placed.outcome != NewFileOutcome::Placed) {
            result.error = QStringLiteral("%1: cannot write: %2").arg(file, placed.reason);
            return false;
        }
        result.written << file;
        return true;
    };
    // The test and the roster first, the class file last: a folder without its
    // class file is no hand-out, so a student never meets half of one.
    if (!place(handout.testPath(), *test)) return result;
    if (request.showRoster && !place(handout.rosterPath(), handoutRosterBytes(request.roster)))
        return result;
    // The drop folder has to exist before the class file does, because handIn does not make it and
    // reports a missing one as out of reach.
    if (!QDir(path).mkdir(info.dropFolder)) {
        result.error = QStringLiteral("%1: cannot make the drop folder").arg(handout.dropPath());
        return result;
    }
    result.written << handout.dropPath();
    if (!place(path + QLatin1Char('/') + classFileName(), classFileBytes(info))) return result;
    // Set only when each step has succeeded, so a result with a folder is a complete hand-out.
    result.folder = handout;
    return result;
}
