// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for what a hand-out folder's readers take from a share: an
// attempt file (the drop folder) and the class file. Any bytes read without a
// crash, a leak or undefined behaviour; whatever reads writes back to bytes
// that read as the same.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "handout/HandIn.h"
#include "handout/HandoutFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    if (const std::optional<Attempt> attempt = parseAttempt(bytes, &error)) {
        FUZZ_CHECK(handoutStudentFault(attempt->studentId, attempt->name).isEmpty());
        FUZZ_CHECK(!attemptFileName(*attempt).contains(QLatin1Char('/')));
        QString again;
        const std::optional<Attempt> back = parseAttempt(attemptFileBytes(*attempt), &again);
        FUZZ_CHECK(back && *back == *attempt);
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    error.clear();
    if (const std::optional<ClassFile> file = parseClassFile(bytes, &error)) {
        // A class file names files inside its own folder only.
        FUZZ_CHECK(!file->testFile.contains(QLatin1Char('/')) && file->testFile != "..");
        FUZZ_CHECK(!file->dropFolder.contains(QLatin1Char('/')) && file->dropFolder != "..");
        QString again;
        const std::optional<ClassFile> back = parseClassFile(classFileBytes(*file), &again);
        FUZZ_CHECK(back && back->testFile == file->testFile && back->classId == file->classId &&
                   back->fingerprint == file->fingerprint && back->title == file->title &&
                   back->dropFolder == file->dropFolder && back->showRoster == file->showRoster);
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    return 0;
}
