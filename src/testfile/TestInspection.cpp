// SPDX-License-Identifier: GPL-3.0-or-later
#include "testfile/TestInspection.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <memory>

#include "testfile/TestFile.h"

namespace {

// Field widths by item number as the items stand in the file.
constexpr int kItemWidth[ItemsPerGroup + 1] = {0, 250, 50, 50, 50, 50, 1, 1};

// Four byte values count as blank. Any other byte, even a NUL, makes the tail of a file count as
// the start of another question.
bool isBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether every byte from start to the end of the file is a blank or a line end.
bool onlyBlanksFrom(QIODevice& file, qint64 start) {
    // This moves the device's position, so a caller that reads on must seek again, as
    // inspectUnsorted does before its next pass. A failed seek or read gives false, so a tail that
    // could not be examined is not reported as blanks; a tail of no bytes gives true.
    if (!file.seek(start)) return false;
    char buffer[16 * 1024];
    for (;;) {
        const qint64 got = file.read(buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) return true;
        for (qint64 i = 0; i < got; ++i) {
            if (!isBlankByte(buffer[i])) return false;
        }
    }
}

QString quotedLetter(const QString& letter) { return QLatin1Char('"') + letter + QLatin1Char('"'); }

// Works on decoded text: trimmed() strips white space from both ends, so a field of nothing but
// spaces, tabs or line breaks is as blank as an empty one.
bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// Places the faults of a record, read as question number question, at the
// offsets its items were read from.
void checkRecord(const QuestionRecord& record, int question,
                 const std::array<qint64, ItemsPerGroup + 1>& offset, QList<Fault>& faults) {
    // Each fault is taken by value because its question and offset are filled in here. The offsets
    // must still be those of this record's own group, so the step calls this before the next
    // group's items overwrite the array. Items run from 1 to 7; slot 0 is unused.
    for (Fault fault : recordFaults(record)) {
        fault.question = question;
        fault.offset = offset[fault.item];
        faults << fault;
    }
}

}  // namespace

// The pointer leads into faults and holds only while that list lives unchanged. Which fault is
// first depends on the list's order; after inspectTestDevice has sorted it, that is the one
// nearest the start of the file.
const Fault* Inspection::stopping() const {
    for (const Fault& fault : faults) {
        if (fault.stopsReading()) return &fault;
    }
    return nullptr;
}

QString itemName(int item) {
    switch (item) {
        case ItemQuestion:
            return QStringLiteral("question");
        case ItemOpt1:
            return QStringLiteral("option A");
        case ItemOpt2:
            return QStringLiteral("option B");
        case ItemOpt3:
            return QStringLiteral("option C");
        case ItemOpt4:
            return QStringLiteral("option D");
        case ItemAnswer:
            return QStringLiteral("answer");
        case ItemType:
            return QStringLiteral("type");
    }
    return QStringLiteral("item %1").arg(item);
}

QList<Fault> recordFaults(const QuestionRecord& record) {
    QList<Fault> faults;
    auto fault = [&](Fault::Kind kind, int item, const QString& message) {
        faults << Fault{kind, 0, item, -1, message};
    };
    const QString type = record.type.trimmedText();
    const QString answer = record.answer.trimmedText();
    // The comparison is exact, so a lower-case "t" is reported as a wrong type and then judged by
    // the four-option rules.
    const bool trueFalse = type == QLatin1String("T");

    if (isBlank(record.question.text())) {
        fault(Fault::BlankQuestion, ItemQuestion, QStringLiteral("the question text is blank"));
    }
    if (type != QLatin1String("M") && !trueFalse) {
        fault(Fault::TypeLetter, ItemType,
              (type.isEmpty() ? QStringLiteral("the type is blank")
                              : QStringLiteral("the type is %1").arg(quotedLetter(type))) +
                  QStringLiteral(", not M (multiple choice) or T (true/false)"));
    }

    // The options that the test-taking window offers: A and B for true/false,
    // all four otherwise (an unknown type is shown as multiple choice).
    const FixedText<50>* options[] = {&record.opt1, &record.opt2, &record.opt3, &record.opt4};
    const int offered = trueFalse ? 2 : 4;
    const QString letters = QStringLiteral("ABCD").left(offered);
    // The empty answer must be caught first: contains() is true for an empty string and would let
    // it through as a valid letter. The chain reports at most one answer fault. With type T,
    // answer "C" passes the "ABCD" test, fails the one against "AB", and gets the true/false
    // message.
    if (answer.isEmpty()) {
        fault(Fault::AnswerLetter, ItemAnswer,
              QStringLiteral("the answer is blank, so no choice is ever counted correct"));
    } else if (!QStringLiteral("ABCD").contains(answer)) {
        fault(Fault::AnswerLetter, ItemAnswer,
              QStringLiteral("answer %1 is not one of A, B, C, D").arg(quotedLetter(answer)));
    } else if (!letters.contains(answer)) {
        fault(Fault::AnswerLetter, ItemAnswer,
              QStringLiteral("answer %1 names an option that a true/false question does "
                             "not offer")
                  .arg(quotedLetter(answer)));
    } else if (isBlank(options[answerOption(answer) - 1]->text())) {
        fault(Fault::BlankAnswer, ItemAnswer,
              QStringLiteral("answer %1 names %2, which is blank")
                  .arg(quotedLetter(answer), itemName(ItemOpt1 + answerOption(answer) - 1)));
    }

    // A blank option that a later one with text follows: a button without a
    // caption among the others, and a hole that formats without letters close up.
    int lastFilled = -1;
    // With text in A and C and blanks in B and D, lastFilled becomes 2, so B is reported as item 3
    // while the trailing blank D is not. If all are blank, lastFilled stays -1 and the next loop
    // does nothing.
    for (int k = 0; k < offered; ++k) {
        if (!isBlank(options[k]->text())) lastFilled = k;
    }
    for (int k = 0; k < lastFilled; ++k) {
        if (!isBlank(options[k]->text())) continue;
        fault(Fault::BlankOptionGap, ItemOpt1 + k,
              QStringLiteral("%1 is blank, but %2 after it holds text")
                  .arg(itemName(ItemOpt1 + k), itemName(ItemOpt1 + lastFilled)));
    }

    // Options C and D lie outside the gap check for a true/false question, since offered is 2.
    // Here each one that holds text gets its own fault, as item 4 or 5.
    if (trueFalse) {
        for (int k = 2; k < 4; ++k) {
            if (options[k]->trimmedText().isEmpty()) continue;
            fault(Fault::TrueFalseOptions, ItemOpt1 + k,
                  QStringLiteral("a true/false question offers no %1, but it holds text")
                      .arg(itemName(ItemOpt1 + k)));
        }
    }
    return faults;
}

namespace {

// Reads in passes of up to MaxQuestions groups. The observer notes where items lie and the faults
// of reading them, the step adds the faults of each complete record, and the read status then
// decides whether to finish or start another pass. Offsets within a pass count from its start, so
// base is added to each. The device must stand at its beginning on entry and be able to seek.
// Faults are left in the order found, which is not file order.
Inspection inspectUnsorted(QIODevice& file, const QString& path, TestProgram* data, qint16* count) {
    Inspection result;
    result.path = path;
    qint16 ownCount = 0;
    qint16& programCount = count ? *count : ownCount;
    programCount = 0;

    std::unique_ptr<TestProgram> own;
    TestProgram* records = data;
    if (!records) {
        own = std::make_unique<TestProgram>();
        records = own.get();
    }
    // The program stops at the 101st group; check goes on past it, a hundred
    // groups at a time, so that every fault in the file is found.
    std::unique_ptr<TestProgram> beyond;
    int before = 0;   // questions read in the earlier passes
    qint64 base = 0;  // file offset where this pass began
    for (;;) {
        // The first pass fills the caller's records. Later passes reuse the spare set, so records
        // 1 to 100 are not overwritten by groups beyond the limit.
        TestProgram& pass = before == 0 ? *records : *beyond;
        qint16 passCount = 0;

        // The group being read: where its items lie, and its faults, which are
        // kept back until it is known whether it is a question at all.
        std::array<qint64, ItemsPerGroup + 1> offset{};
        qint64 groupStart = base;
        int lastItem = 0;
        bool lastTerminated = true;
        QList<Fault> pending;

        auto observer = [&](int item, const ItemInfo& info) {
            const qint64 at = base + info.offset;
            // passCount has already gone up when a group's items arrive, so this is the number of
            // the group being read: with before at 100 and passCount at 5, question 105.
            const int question = before + passCount;
            if (item == ItemQuestion) {
                groupStart = at;
                pending.clear();
            }
            offset[item] = at;
            lastItem = item;
            lastTerminated = info.terminated;
            // An item without its closing quote runs to the end of the file, so its length says
            // nothing about the field; it is reported as cut short instead. A closed option of 63
            // characters against a width of 50 is reported here.
            if (info.terminated && info.length > kItemWidth[item]) {
                pending << Fault{Fault::ItemTooLong, question, item, at,
                                 QStringLiteral("the item holds %1 characters, its field %2; "
                                                "the rest is dropped on reading")
                                     .arg(info.length)
                                     .arg(kItemWidth[item])};
            }
            if (info.skipped > 0) {
                pending << Fault{Fault::BytesAfterQuote, question, item, at,
                                 QStringLiteral("%1 bytes between the closing quote and the line "
                                                "end are dropped on reading (a double quote "
                                                "inside the text?)")
                                     .arg(info.skipped)};
            }
        };
        // Runs for complete groups alone, which is what turns pending faults into reported ones.
        // The index counts within the pass, so it picks the record as it stands, while before is
        // added for the number in the file.
        auto step = [&](int index) {
            result.faults << pending;
            pending.clear();
            checkRecord(pass.TestQuestions(index), before + index, offset, result.faults);
        };

        const ReadResult read = ReadTestQuestions(file, pass, passCount, step, observer);
        // The caller's count comes from the first pass alone, matching the records in data. It
        // includes a group that was begun but not finished.
        if (before == 0) programCount = passCount;

        if (read.status == ReadStatus::Ok) {
            result.questions = before + passCount;
            return result;
        }
        if (read.status == ReadStatus::EndInsideGroup) {
            // The unfinished group was counted, so it is taken off: three whole questions and a
            // cut fourth give passCount 4 and questions 3.
            result.questions = before + passCount - 1;
            // Empty lines at the end are read as items and so look like a new group. If nothing
            // but blanks follows that group's start, its pending faults are discarded and the tail
            // is reported once.
            if (onlyBlanksFrom(file, groupStart)) {
                result.faults << Fault{
                    Fault::TrailingBytes, 0, 0, groupStart,
                    QStringLiteral("%1 bytes of blanks or empty lines follow the "
                                   "last question; the program fails on them")
                        .arg(file.size() - groupStart)};
                return result;
            }
            result.faults << pending;
            const int question = before + passCount;
            if (!lastTerminated) {
                result.faults << Fault{Fault::CutShort, question, lastItem, offset[lastItem],
                                       QStringLiteral("the question is cut short: the file ends "
                                                      "inside this item, before its closing "
                                                      "quote")};
            } else {
                // The missing item has no byte of its own, so the fault is placed at the end of
                // the file. If items 1 to 5 were read, it names item 6.
                result.faults << Fault{Fault::CutShort, question, lastItem + 1, file.size(),
                                       QStringLiteral("the question is cut short: the file ends "
                                                      "before this item")};
            }
            return result;
        }
        // A group begins after the hundredth of this pass.
        const qint64 next = base + read.offset;
        if (onlyBlanksFrom(file, next)) {
            result.questions = before + passCount;
            result.faults << Fault{Fault::TrailingBytes, 0, 0, next,
                                   QStringLiteral("%1 bytes of blanks or empty lines follow the "
                                                  "last question; the program fails on them")
                                       .arg(file.size() - next)};
            return result;
        }
        // Reported in the first pass only, so a file of 250 questions gets this fault once, at
        // question 101.
        if (before == 0) {
            result.faults << Fault{Fault::TooManyQuestions, MaxQuestions + 1, 0, next,
                                   QStringLiteral("a test holds at most %1 questions; the program "
                                                  "stops reading here with an error")
                                       .arg(MaxQuestions)};
        }
        before += passCount;
        base = next;
        if (!beyond) beyond = std::make_unique<TestProgram>();
        // The seek is needed because the reader takes whole buffers and the blank check has moved
        // the position too. On failure, before already includes this pass's questions.
        if (!file.seek(base)) {
            result.questions = before;
            result.faults << Fault{Fault::CannotOpen, 0, 0, base,
                                   QStringLiteral("cannot read on: %1").arg(file.errorString())};
            return result;
        }
    }
}

}  // namespace

Inspection inspectTestFile(const QString& path, TestProgram* data, qint16* count) {
    QFile file;
    // A file that does not open still yields an Inspection, with one fault. Its offset of -1 keeps
    // faultLine from printing a byte position.
    if (FileResult opened = openTestFile(file, path); !opened) {
        if (count) *count = 0;
        Inspection result;
        result.path = path;
        result.faults << Fault{Fault::CannotOpen, 0, 0, -1,
                               QStringLiteral("cannot open: %1").arg(opened.error)};
        return result;
    }
    return inspectTestDevice(file, path, data, count);
}

Inspection inspectTestDevice(QIODevice& device, const QString& name, TestProgram* data,
                             qint16* count) {
    // The stable sort keeps faults at the same offset in the order found, so an item's reading
    // faults stay ahead of those from its record.
    Inspection result = inspectUnsorted(device, name, data, count);
    // A record's letters are checked after its whole group; report in file order.
    std::stable_sort(result.faults.begin(), result.faults.end(),
                     [](const Fault& a, const Fault& b) { return a.offset < b.offset; });
    return result;
}

// Parts without a value are left out: trailing blanks have question 0 and show just the byte, and
// a 101st question has item 0 and shows no item.
QString faultLine(const QString& path, const Fault& fault) {
    QString line = path + QStringLiteral(": ");
    if (fault.offset >= 0) line += QStringLiteral("byte %1: ").arg(fault.offset);
    if (fault.question > 0) {
        line += QStringLiteral("question %1").arg(fault.question);
        if (fault.item > 0)
            line += QStringLiteral(", item %1 (%2)").arg(fault.item).arg(itemName(fault.item));
        line += QStringLiteral(": ");
    }
    return line + fault.message;
}

TestLoadResult loadTestFile(const QString& path, TestProgram& data) {
    TestLoadResult result;
    const Inspection inspection = inspectTestFile(path, &data, &result.count);
    // Only faults that stop reading become an error; a test with, say, a blank answer still loads.
    // After an error, count and data keep what was read before it.
    if (const Fault* fault = inspection.stopping()) result.error = faultLine(path, *fault);
    return result;
}
