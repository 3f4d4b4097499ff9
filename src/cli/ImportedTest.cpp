#include "cli/ImportedTest.h"

#include <QStringDecoder>

#include "model/Cp1252.h"

namespace {

template <int N>
void fit(FixedText<N>& field, const QString& text, const QString& what, int number, int line,
         QList<ImportNote>& warnings) {
    const QString stored = storableText(text);
    // storableText also turns " into a closing quote; that change loses nothing.
    QString quotesOnly = text;
    quotesOnly.replace(QChar(u'"'), QChar(0x201D));
    if (stored != quotesOnly) {
        warnings << ImportNote{line, QStringLiteral("question %1: characters of the %2 that a "
                                                    "test file cannot hold became \"?\"")
                                         .arg(number)
                                         .arg(what)};
    }
    if (stored.size() > N) {
        warnings << ImportNote{line, QStringLiteral("question %1: the %2 has %3 characters; "
                                                    "cut to %4")
                                         .arg(number)
                                         .arg(what)
                                         .arg(stored.size())
                                         .arg(N)};
    }
    field = stored;
}

}  // namespace

void fitQuestions(const QList<IncomingQuestion>& incoming, ImportedTest& test) {
    test.count = 0;
    test.data.ClearTestQuestions();
    if (incoming.isEmpty()) {
        test.error = QStringLiteral("no question could be imported");
        return;
    }
    if (incoming.size() > MaxQuestions) {
        test.error = QStringLiteral("%1 questions to import, but a test holds at most %2")
                         .arg(incoming.size())
                         .arg(MaxQuestions);
        return;
    }
    for (const IncomingQuestion& q : incoming) {
        const int number = ++test.count;
        QuestionRecord& r = test.data.TestQuestions(number);
        fit(r.question, q.question, QStringLiteral("question text"), number, q.line, test.warnings);
        fit(r.opt1, q.options[0], QStringLiteral("option A"), number, q.line, test.warnings);
        fit(r.opt2, q.options[1], QStringLiteral("option B"), number, q.line, test.warnings);
        fit(r.opt3, q.options[2], QStringLiteral("option C"), number, q.line, test.warnings);
        fit(r.opt4, q.options[3], QStringLiteral("option D"), number, q.line, test.warnings);
        r.answer = q.answer;
        r.type = q.type;
    }
}

bool decodeUtf8(const QByteArray& bytes, QString* text, int* badLine) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    *text = decoder.decode(bytes);
    if (!decoder.hasError()) {
        if (text->startsWith(QChar(0xFEFF))) text->remove(0, 1);
        return true;
    }
    // Find the line: decode one line at a time until one fails.
    int line = 1;
    for (const QByteArray& bytesOfLine : bytes.split('\n')) {
        QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = lineDecoder.decode(bytesOfLine);  // decoding happens on conversion
        if (lineDecoder.hasError()) break;
        ++line;
    }
    *badLine = line;
    return false;
}

QStringList importLines(const QString& text) {
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normal.split(QLatin1Char('\n'));
}

FileResult writeImportedTest(const ImportedTest& test, const QString& path) {
    return WriteTestAndCompanion(path, test.data, test.count);
}
