// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzzer's seed files: tests made by the writer itself, and the kinds
// of broken file that the reader must survive. Run once; its output is kept in
// the repository (fuzz/corpus/testfile), so the fuzzer starts from the same seeds everywhere.
//
//   fuzz_make_corpus DIR

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "testfile/TestFile.h"

namespace {

bool put(const QDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) return 1;

    TestProgram data;
    data.ClearTestQuestions();
    data.TestQuestions(1).set(QStringLiteral("Is water wet?"), {"True", "False"}, "A", "T");
    data.TestQuestions(2).set(
        storableText(QString::fromUtf8("Which, of these \"three\",\r\nis 5 €?")),
        {"one, two", "three", QString(60, 'x'), QString::fromUtf8("fünf")}, "D", "M");
    data.TestQuestions(3).set(QString(250, 'q'), {"a", "b", "c", "d"}, "C", "M");
    const QByteArray two = testFileBytes(data, 2);
    const QByteArray three = testFileBytes(data, 3);

    QByteArray tooMany;  // 101 groups of bare one-letter items
    for (int i = 0; i < 101 * ItemsPerGroup; ++i) tooMany += "a\r\n";

    bool ok = true;
    ok &= put(dir, "empty.tst", {});
    ok &= put(dir, "one.tst", testFileBytes(data, 1));
    ok &= put(dir, "two.tst", two);
    ok &= put(dir, "three.tst", three);
    ok &= put(dir, "cut-inside-question.tst", two.left(480 + 100));
    ok &= put(dir, "cut-before-type.tst", two.left(960 - 5));
    ok &= put(dir, "cut-inside-crlf.tst", two.left(960 - 1));
    ok &= put(dir, "trailing-empty-line.tst", testFileBytes(data, 1) + "\r\n");
    ok &= put(dir, "bare-items.tst", "What is 2+2?,3,4\n5,\"6\",B\rM\r\n");
    ok &= put(dir, "garbage-after-quote.tst",
              "\"Q\"xyz\r\n\"a\"  ,\"b\"\r\n\"c\"\r\n\"d\"\r\n\"A\"\r\n\"M\"");
    ok &= put(dir, "unterminated-quote.tst", "\"Q1\r\nstill the question, all of it");
    ok &= put(dir, "lf-only.tst", QByteArray(testFileBytes(data, 1)).replace("\r\n", "\n"));
    ok &= put(dir, "101-groups.tst", tooMany);
    return ok ? 0 : 1;
}
