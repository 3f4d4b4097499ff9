// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/Csv.h"

#include <QBuffer>
#include <cstring>

namespace {

constexpr qint64 kChunk = 64 * 1024;

// The fields of one row as its lines come in.
struct RowParse {
    char separator = ',';
    QList<QByteArray> fields;
    QByteArray field;
    bool inQuotes = false;
    bool quoted = false;  // the current field began with a quote
    bool junk = false;    // text after a closing quote, as in "a"b

    void add(const QByteArray& line, const QByteArray& end) {
        if (!inQuotes && line.indexOf('"') < 0) {
            // The common row without quotes: cut at the separators.
            qsizetype start = 0;
            for (qsizetype at; (at = line.indexOf(separator, start)) >= 0; start = at + 1) {
                fields << field + line.mid(start, at - start);
                field.clear();
                quoted = false;
            }
            field += line.mid(start);
            return;
        }
        const qsizetype size = line.size();
        for (qsizetype i = 0; i < size; ++i) {
            const char c = line.at(i);
            if (inQuotes) {
                if (c != '"') {
                    field += c;
                } else if (i + 1 < size && line.at(i + 1) == '"') {
                    field += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else if (c == separator) {
                fields << field;
                field.clear();
                quoted = false;
            } else if (c == '"' && field.isEmpty() && !quoted) {
                inQuotes = true;
                quoted = true;
            } else {
                if (quoted) junk = true;
                field += c;
            }
        }
        if (inQuotes) field += end;  // the line break inside the quotes
    }
    QList<QByteArray> finished() const { return QList<QByteArray>(fields) << field; }
};

const QString& formulaStarts() {
    static const QString starts = QStringLiteral("=+-@\t\r");
    return starts;
}

}  // namespace

bool CsvRecord::blank() const {
    for (const QByteArray& f : fields) {
        if (!f.trimmed().isEmpty()) return false;
    }
    return true;
}

QStringList CsvRecord::texts() const {
    QStringList texts;
    texts.reserve(fields.size());
    for (const QByteArray& f : fields) texts << QString::fromUtf8(f);
    return texts;
}

CsvReader::CsvReader(QIODevice& device, const CsvFormat& format)
    : device_(device), format_(format) {}

bool CsvReader::next(CsvRecord& row) {
    Line first;
    do {
        if (!takeLine(first)) return false;
    } while (!first.overlong && first.bytes.isEmpty());
    return finishRow(first, row);
}

bool CsvReader::nextView(QVarLengthArray<QByteArrayView, 8>& views, qint64* line,
                         CsvRecord& row) {
    views.clear();
    if (!pending_.empty()) return next(row);
    for (;;) {
        qsizetype start = 0, size = 0, endSize = 0;
        bool overlong = false;
        qint64 number = 0;
        if (!scanLine(&start, &size, &endSize, &overlong, &number)) return false;
        const char* data = buffer_.constData() + start;
        if (!overlong && size == 0) continue;
        if (overlong || std::memchr(data, '"', std::size_t(size))) {
            Line first;
            first.number = number;
            first.overlong = overlong;
            if (!overlong) first.bytes = QByteArray(data, size);
            first.end = QByteArray(data + size, endSize);
            return finishRow(first, row);
        }
        *line = number;
        const char* end = data + size;
        for (const char* p = data;;) {
            const char* cut =
                static_cast<const char*>(std::memchr(p, format_.separator, std::size_t(end - p)));
            if (!cut) {
                views.append(QByteArrayView(p, end - p));
                break;
            }
            views.append(QByteArrayView(p, cut - p));
            p = cut + 1;
        }
        return true;
    }
}

bool CsvReader::finishRow(const Line& first, CsvRecord& row) {
    row = CsvRecord{};
    row.line = first.number;
    if (first.overlong) {
        row.fault = CsvFault::TooLong;
        row.error = QStringLiteral("the row is longer than %1 bytes").arg(kMaxRow);
        return true;
    }
    RowParse parse;
    parse.separator = format_.separator;
    parse.add(first.bytes, first.end);
    if (!parse.inQuotes) {
        row.fields = parse.finished();
        return true;
    }

    // A quoted field runs past the line: take the lines it needs, but only as
    // far as the format lets a row go; otherwise the first line alone is named.
    const QList<QByteArray> firstLine = parse.finished();
    std::vector<Line> taken;
    qsizetype size = first.bytes.size() + first.end.size();
    CsvFault fault = CsvFault::None;
    while (parse.inQuotes) {
        if (!format_.multiline(int(parse.fields.size())) ||
            int(taken.size()) + 1 >= format_.maxLines) {
            fault = CsvFault::QuoteNotClosed;
            break;
        }
        Line more;
        if (!takeLine(more)) {
            fault = CsvFault::QuoteNeverClosed;
            break;
        }
        taken.push_back(more);
        size += more.bytes.size() + more.end.size();
        if (more.overlong || size > kMaxRow) {
            fault = CsvFault::QuoteNotClosed;
            break;
        }
        parse.add(more.bytes, more.end);
    }
    if (fault == CsvFault::None) {
        row.fields = parse.finished();
        if (!parse.junk && (format_.fields == 0 || row.fields.size() == format_.fields))
            return true;
        fault = CsvFault::QuoteNotClosed;
    }
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) pending_.push_front(*it);
    row.fields = firstLine;
    row.fault = fault;
    row.error = fault == CsvFault::QuoteNeverClosed
                    ? QStringLiteral("a quoted field is never closed")
                    : QStringLiteral("a quoted field is not closed on its line");
    return true;
}

bool CsvReader::takeLine(Line& line) {
    if (pending_.empty()) return readLine(line);
    line = pending_.front();
    pending_.pop_front();
    return true;
}

// One physical line; false at the end of the device. A line longer than kMaxRow
// is read to its end and dropped, marked overlong.
bool CsvReader::readLine(Line& line) {
    line = Line{};
    qsizetype start = 0, size = 0, endSize = 0;
    if (!scanLine(&start, &size, &endSize, &line.overlong, &line.number)) return false;
    if (!line.overlong) line.bytes = buffer_.mid(start, size);
    line.end = buffer_.mid(start + size, endSize);
    return true;
}

bool CsvReader::scanLine(qsizetype* start, qsizetype* size, qsizetype* endSize, bool* overlong,
                         qint64* number) {
    *overlong = false;
    *endSize = 0;
    qsizetype scanned = 0;  // bytes after pos_ already known to hold no line end
    for (;;) {
        const char* data = buffer_.constData();
        const qsizetype have = buffer_.size();
        qsizetype i = pos_ + scanned;
        // The first LF, then a CR before it: both searches run a word at a time.
        if (const void* lf = std::memchr(data + i, '\n', std::size_t(have - i))) {
            const qsizetype at = static_cast<const char*>(lf) - data;
            const void* cr = std::memchr(data + i, '\r', std::size_t(at - i));
            i = cr ? static_cast<const char*>(cr) - data : at;
        } else {
            const void* cr = std::memchr(data + i, '\r', std::size_t(have - i));
            i = cr ? static_cast<const char*>(cr) - data : have;
        }
        scanned = i - pos_;
        if (i < have) {
            // A CR last in the buffer: whether LF follows decides the line end.
            if (data[i] == '\r' && i + 1 == have && !end_) {
                fill();
                continue;
            }
            *endSize = data[i] == '\r' && i + 1 < have && data[i + 1] == '\n' ? 2 : 1;
            if (i - pos_ > kMaxRow) *overlong = true;
            *start = *overlong ? i : pos_;
            *size = *overlong ? 0 : i - pos_;
            pos_ = i + *endSize;
            break;
        }
        if (have - pos_ > kMaxRow) {
            *overlong = true;
            pos_ = have;  // dropped; the rest of the line is read and dropped too
            scanned = 0;
        }
        if (end_) {
            if (pos_ >= have && !*overlong) return false;
            *start = *overlong ? have : pos_;
            *size = *overlong ? 0 : have - pos_;
            pos_ = have;
            break;
        }
        fill();
    }
    *number = ++lines_;
    if (*number == 1 && !*overlong && *size >= 3 &&
        std::memcmp(buffer_.constData() + *start, "\xEF\xBB\xBF", 3) == 0) {
        *start += 3;
        *size -= 3;
    }
    return true;
}

bool CsvReader::fill() {
    // Bytes already read are dropped once they are many, or all of them.
    if (pos_ > 0 && (pos_ >= kChunk || pos_ == buffer_.size())) {
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
    const qsizetype old = buffer_.size();
    buffer_.resize(old + kChunk);
    const qint64 n = device_.read(buffer_.data() + old, kChunk);
    buffer_.resize(old + qsizetype(qMax<qint64>(n, 0)));
    if (n <= 0) end_ = true;
    return n > 0;
}

QList<CsvRecord> csvRecords(const QByteArray& bytes, const CsvFormat& format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer, format);
    QList<CsvRecord> rows;
    CsvRecord row;
    while (reader.next(row)) rows << row;
    return rows;
}

char csvSeparator(const QByteArray& head, int fields) {
    int commas = 0;
    int semicolons = 0;
    bool inQuotes = false;
    bool anyText = false;
    bool firstRow = true;
    // The separator a row decides on, or 0 when it leaves the question open.
    auto decide = [&]() -> char {
        if (firstRow) {
            firstRow = false;
            const bool commaFits = commas == fields - 1;
            const bool semicolonFits = semicolons == fields - 1;
            if (commaFits != semicolonFits) return commaFits ? ',' : ';';
        }
        if (commas != semicolons) return commas > semicolons ? ',' : ';';
        return 0;
    };
    for (const char c : head) {
        if (c == '"') {
            inQuotes = !inQuotes;  // "" inside quotes flips twice
        } else if (inQuotes) {
            continue;
        } else if (c == ',') {
            ++commas;
        } else if (c == ';') {
            ++semicolons;
        } else if (c == '\n' || c == '\r') {
            if (anyText || commas > 0 || semicolons > 0) {
                if (const char separator = decide()) return separator;
                commas = semicolons = 0;
                anyText = false;
            }
            continue;
        }
        if (c != ' ' && c != '\t') anyText = true;
    }
    if (anyText || commas > 0 || semicolons > 0) {
        if (const char separator = decide()) return separator;
    }
    return ',';
}

QByteArray csvField(const QString& text, int flags) {
    QString safe = text;
    // A text that already begins with apostrophes before such a character gets
    // one more, so that csvUnguard gives it back as it was.
    if ((flags & CsvGuardFormula) && !safe.isEmpty() &&
        (formulaStarts().contains(safe.front()) || csvUnguard(safe) != safe))
        safe.prepend(QLatin1Char('\''));
    QByteArray bytes = safe.toUtf8();
    bool quote = bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') ||
                 bytes.contains('\r');
    if (flags & CsvQuoteEdgeBlanks)
        quote = quote || (!safe.isEmpty() && (safe.front().isSpace() || safe.back().isSpace()));
    if (!quote) return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

QString csvUnguard(const QString& text) {
    // One apostrophe off a run of them before = + - @ tab or CR: the writer adds
    // one to such a run too.
    qsizetype quotes = 0;
    while (quotes < text.size() && text.at(quotes) == QLatin1Char('\'')) ++quotes;
    if (quotes > 0 && quotes < text.size() && formulaStarts().contains(text.at(quotes)))
        return text.mid(1);
    return text;
}
