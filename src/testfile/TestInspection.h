// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "model/TestProgram.h"

// One thing wrong with a test file, and where it is.
struct Fault {
    enum Kind {
        CannotOpen,        // the file could not be opened at all
        CutShort,          // the file ends inside a question's group
        TooManyQuestions,  // a 101st group begins
        TrailingBytes,     // blank lines or blanks after the last complete group
        ItemTooLong,       // an item holds more than its field; the rest is dropped on reading
        BytesAfterQuote,   // bytes between a closing quote and the line end, dropped on reading
        AnswerLetter,      // the answer is not one of A to D (A or B for true/false)
        TypeLetter,        // the type is neither M nor T
        TrueFalseOptions,  // a true/false question has text in option C or D
        BlankQuestion,     // the question text is blank
        BlankAnswer,       // the right answer names an option that is blank
        BlankOptionGap,    // a blank option that a later option with text follows
    };

    Kind kind = CannotOpen;
    int question = 0;   // 1-based; 0 when the fault lies outside any question
    int item = 0;       // 1 to 7 as in the file; 0 when no single item is meant
    qint64 offset = 0;  // byte offset in the file; -1 when there is no place
    QString message;    // what is wrong, without file or place

    // The program refuses to open a file with such a fault.
    bool stopsReading() const {
        return kind == CannotOpen || kind == CutShort || kind == TooManyQuestions ||
               kind == TrailingBytes;
    }
};

struct Inspection {
    QString path;
    int questions = 0;  // complete groups in the file, also those past the 100th
    QList<Fault> faults;

    // The first fault that makes the program refuse the file, or null.
    const Fault* stopping() const;
};

// "option A" for item 2, and so on.
QString itemName(int item);

// The faults that one record shows by itself, whatever file it came from: its
// type and answer letters, a blank question, a right answer that names a blank
// option, a blank option before one with text, text in a true/false question's
// options C and D. Each names its item; question and offset are left 0 and -1.
// check reports them with their places, print warns of them.
QList<Fault> recordFaults(const QuestionRecord& record);

// Reads a test file with the program's own reader and reports every fault with
// its place. When data is given, it receives records 1..100 as the program reads
// them, and count their number.
Inspection inspectTestFile(const QString& path, TestProgram* data = nullptr,
                           qint16* count = nullptr);

// The same for a test already open on a random-access device (standard input
// after it was copied to a file); name stands for the file in the faults.
Inspection inspectTestDevice(QIODevice& device, const QString& name, TestProgram* data = nullptr,
                             qint16* count = nullptr);

// "path: byte 1685: question 3, item 6 (answer): ..." on one line.
QString faultLine(const QString& path, const Fault& fault);

// What loading a test came to: how many records hold it, or why the program
// would refuse the file.
struct TestLoadResult {
    qint16 count = 0;  // records 1..count of data hold the test, as far as it was read
    QString error;     // one line naming the file and the place; empty when it loads

    explicit operator bool() const { return error.isEmpty(); }
};

// Loads a test into data as the program does. On failure the error is set.
TestLoadResult loadTestFile(const QString& path, TestProgram& data);
