// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/ImportStream.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <cstring>

#include "formats/Aiken.h"
#include "formats/CsvImport.h"
#include "formats/Gift.h"
#include "formats/HtmlText.h"
#include "formats/MoodleXmlImport.h"

namespace {

// Passes an XML file on to the XML reader as it is read, dropping the content
// of every <file> element (its line breaks aside, so that lines keep their
// numbers), and checking on the way what the reader would otherwise need the
// whole file for: that the bytes are UTF-8, that no tag is crowded with
// attributes, and that no run of text is longer than MaxXmlTextRun.
class PayloadFilter : public QIODevice {
  public:
    explicit PayloadFilter(QIODevice& source) : source_(source) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    QString fault() const { return fault_; }
    int faultLine() const { return faultLine_; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        while (out_.isEmpty() && fault_.isEmpty()) {
            if (!refill()) break;
        }
        if (!fault_.isEmpty()) return -1;
        const qint64 n = qMin<qint64>(maxSize, out_.size() - outPos_);
        std::memcpy(data, out_.constData() + outPos_, std::size_t(n));
        outPos_ += n;
        if (outPos_ == out_.size()) {
            out_.resize(0);
            outPos_ = 0;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    enum State { Text, Tag, FileTag, Payload, Comment, CData };
    static constexpr qsizetype kPiece = 256 * 1024;
    static constexpr qsizetype kLookahead = 9;  // "<![CDATA["

    bool refill() {
        if (!end_) {
            const qsizetype had = in_.size();
            in_.resize(had + kPiece);
            const qint64 got = source_.read(in_.data() + had, kPiece);
            in_.resize(had + qMax<qint64>(got, 0));
            if (got < 0) {
                fail(QStringLiteral("cannot read it: %1").arg(source_.errorString()));
                return false;
            }
            end_ = got == 0;
        }
        // Markup is told apart by up to kLookahead bytes: those wait for the
        // next piece unless the file ends.
        const qsizetype until = end_ ? in_.size() : in_.size() - kLookahead;
        qsizetype i = inPos_;
        while (i < until && fault_.isEmpty()) {
            if (state_ == Payload && in_.at(i) != '<') {
                // The bulk of a picture: passed over to the next markup a
                // word at a time, its line breaks counted and kept.
                const char* from = in_.constData() + i;
                const void* lt = std::memchr(from, '<', std::size_t(until - i));
                const qsizetype stop = lt ? static_cast<const char*>(lt) - in_.constData() : until;
                for (const char* p = from;
                     (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(in_.constData() + stop - p))));
                     ++p) {
                    out_ += '\n';
                    ++line_;
                }
                i = stop;
                continue;
            }
            step(i);
            ++i;
        }
        inPos_ = i;
        in_.remove(0, inPos_);
        inPos_ = 0;
        return !(end_ && in_.isEmpty()) || !out_.isEmpty();
    }

    bool at(qsizetype i, const char* what) const {
        const qsizetype n = qsizetype(std::strlen(what));
        return in_.size() - i >= n && std::memcmp(in_.constData() + i, what, std::size_t(n)) == 0;
    }

    void fail(const QString& why) {
        if (fault_.isEmpty()) {
            fault_ = why;
            faultLine_ = line_;
        }
    }

    void checkUtf8(uchar c) {
        if (continuation_ > 0) {
            if ((c & 0xC0) != 0x80) return fail(QStringLiteral("not UTF-8 text"));
            --continuation_;
            return;
        }
        if (c < 0x80) return;
        if (c >= 0xC2 && c <= 0xDF) {
            continuation_ = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            continuation_ = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            continuation_ = 3;
        } else {
            fail(QStringLiteral("not UTF-8 text"));
        }
    }

    void emitSpan(qsizetype i, qsizetype n) { out_.append(in_.constData() + i, n); }

    // Steps over the byte at i (and, for markup it recognises, the bytes
    // after it, moving i to the last of them).
    void step(qsizetype& i) {
        const char c = in_.at(i);
        checkUtf8(uchar(c));
        if (c == '\n') ++line_;
        switch (state_) {
        case Text:
            if (c == '<') {
                run_ = 0;
                if (at(i, "<!--")) {
                    state_ = Comment;
                } else if (at(i, "<![CDATA[")) {
                    state_ = CData;
                } else if (at(i, "<file") && i + 5 < in_.size() &&
                           std::strchr(" \t\r\n>/", in_.at(i + 5))) {
                    state_ = FileTag;
                    attributes_ = 0;
                } else {
                    state_ = Tag;
                    attributes_ = 0;
                }
                quote_ = 0;
            } else if (++run_ > MaxXmlTextRun) {
                return fail(QStringLiteral("a text runs over %1 MB without markup, more than any "
                                           "question holds")
                                .arg(MaxXmlTextRun / (1024 * 1024)));
            }
            out_ += c;
            return;
        case Tag:
        case FileTag:
            out_ += c;
            if (quote_) {
                if (c == quote_) quote_ = 0;
            } else if (c == '"' || c == '\'') {
                quote_ = c;
            } else if (c == '=' && ++attributes_ > MaxTagAttributes) {
                fail(QStringLiteral("an element has more than %1 attributes, more than any quiz "
                                    "has")
                         .arg(MaxTagAttributes));
            } else if (c == '>') {
                const bool empty = i > 0 && in_.at(i - 1) == '/';
                state_ = state_ == FileTag && !empty ? Payload : Text;
                run_ = 0;
            }
            return;
        case Payload:
            // Dropped, its line breaks aside, up to the end tag.
            if (c == '<' && at(i, "</file")) {
                state_ = Tag;
                quote_ = 0;
                out_ += c;
            } else if (c == '\n') {
                out_ += c;
            }
            return;
        case Comment:
        case CData:
            out_ += c;
            if (++run_ > MaxXmlTextRun) {
                return fail(QStringLiteral("a text runs over %1 MB without markup, more than any "
                                           "question holds")
                                .arg(MaxXmlTextRun / (1024 * 1024)));
            }
            if (c == '>' && i >= 2 &&
                std::memcmp(in_.constData() + i - 2, state_ == Comment ? "--" : "]]", 2) == 0) {
                state_ = Text;
                run_ = 0;
            }
            return;
        }
    }

    QIODevice& source_;
    QByteArray in_;
    qsizetype inPos_ = 0;
    QByteArray out_;
    qsizetype outPos_ = 0;
    bool end_ = false;
    State state_ = Text;
    char quote_ = 0;
    int attributes_ = 0;
    qint64 run_ = 0;
    int continuation_ = 0;
    int line_ = 1;
    QString fault_;
    int faultLine_ = 0;
};

// Reads the questions of device in format, each handed to take.
ImportedTest readAll(QIODevice& device, ImportFormat format, const QuestionSink& take) {
    ImportedTest test;
    if (format == ImportFormat::MoodleXml) {
        PayloadFilter filter(device);
        QXmlStreamReader xml(&filter);
        moodleXmlRead(xml, test, take);
        if (!filter.fault().isEmpty()) {
            test.error = filter.fault();
            test.errorLine = filter.faultLine();
        }
        return test;
    }
    const BytesResult read = readImportBytes(device);
    if (!read) {
        test.error = read.error;
        return test;
    }
    QString text;
    int badLine = 0;
    if (!decodeUtf8(read.bytes, &text, &badLine)) {
        test.error = QStringLiteral("not UTF-8 text");
        test.errorLine = badLine;
        return test;
    }
    switch (format) {
    case ImportFormat::Gift:
        return giftImport(text, {}, &take);
    case ImportFormat::Aiken:
        return aikenImport(text, {}, &take);
    case ImportFormat::Csv:
    case ImportFormat::MoodleXml:
        break;
    }
    return csvImport(text, {}, &take);
}

// A question that only counts: the place of one not wanted. It shows a text,
// so that fitQuestions counts it as one that can be imported.
IncomingQuestion standIn(const IncomingQuestion& q) {
    IncomingQuestion kept;
    kept.line = q.line;
    kept.question = QStringLiteral("?");
    return kept;
}

}  // namespace

ImportedTest importTestStream(QIODevice& device, ImportFormat format, const QuestionRange& range) {
    // Questions whose text shows nothing are kept whole, for fitQuestions to
    // name; of the others, those of the range, and a stand-in for each of the
    // rest, so that the count and the messages are those of the whole bank.
    QList<IncomingQuestion> incoming;
    int shown = 0;
    const QuestionSink take = [&](IncomingQuestion&& q) {
        if (!blankQuestionReason(q).isEmpty()) {
            incoming << std::move(q);
            return;
        }
        ++shown;
        const bool wanted = !range.isSet() ? shown <= MaxQuestions
                                           : shown >= range.first && shown <= range.last;
        incoming << (wanted ? std::move(q) : standIn(q));
    };
    ImportedTest test = readAll(device, format, take);
    if (!test.error.isEmpty()) return test;
    fitQuestions(incoming, test, range);  // it adds its own skips to the reader's, by line
    return test;
}

QString splitTestPath(const QString& path, int k) {
    const QFileInfo info(path);
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString name = QStringLiteral("%1-%2.tst").arg(base).arg(k);
    return info.path() == QLatin1String(".") && !path.startsWith(QLatin1String("./"))
               ? name
               : info.path() + QLatin1Char('/') + name;
}

SplitImport importSplit(QIODevice& device, ImportFormat format, const QString& path) {
    SplitImport split;
    QList<IncomingQuestion> window;
    QList<ImportNote> blank;
    auto writeWindow = [&] {
        if (window.isEmpty() || !split.error.isEmpty()) return;
        ImportedTest test;
        fitQuestions(window, test);
        window.clear();
        const QString target = splitTestPath(path, int(split.written.size()) + 1);
        if (!test.writable()) {
            split.error = test.error;
            return;
        }
        if (const FileResult written = writeImportedTest(test, target); !written) {
            split.error = QStringLiteral("%1: cannot write: %2").arg(written.path, written.error);
            return;
        }
        for (const ImportNote& note : test.warnings)
            split.warnings << ImportNote{note.line, QFileInfo(target).fileName() + QStringLiteral(": ") + note.message};
        split.written << target;
        split.counts << test.count;
    };
    const QuestionSink take = [&](IncomingQuestion&& q) {
        if (const QString why = blankQuestionReason(q); !why.isEmpty()) {
            blank << ImportNote{q.line, QStringLiteral("skipped: %1its question text %2; a test "
                                                       "question needs text")
                                            .arg(q.label, why)};
            return;
        }
        window << std::move(q);
        if (window.size() == MaxQuestions) writeWindow();
    };
    const ImportedTest read = readAll(device, format, take);
    if (!read.error.isEmpty()) {
        split.error = read.error;
        split.errorLine = read.errorLine;
        return split;
    }
    writeWindow();
    split.skipped = read.skipped + blank;
    std::stable_sort(split.skipped.begin(), split.skipped.end(),
                     [](const ImportNote& a, const ImportNote& b) { return a.line < b.line; });
    if (split.error.isEmpty() && split.written.isEmpty())
        split.error = QStringLiteral("no question could be imported");
    return split;
}
