// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/StudentSheets.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <cmath>

#include "print/PrintFont.h"

namespace {

// Sets each graded student's result on a PDF page of its own. linesOf first turns the records,
// kept in the test's order, into lines with the numbers and letters of that student's paper;
// paintStudent then draws the page from the top down, with y as the place reached so far.
// studentSheetsPdf runs this for a list into one document in memory. writeStudentSheetFolder calls
// it with one student at a time and writes each result to its own file.
constexpr int kDpi = 300;
constexpr qreal kMarginMm = 18.0;
constexpr int kRowsPerColumn = 25;

QFont font(qreal points, bool bold = false) {
    return printfont::font({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("Noto Sans Thai"), QStringLiteral("sans-serif")},
                           points, bold);
}

// At 300 dpi, 2 mm come to about 23.6 units. The painter must be active, as the resolution is
// asked of its device.
qreal mm(const QPainter& painter, qreal millimetres) {
    return millimetres * painter.device()->logicalDpiY() / 25.4;
}

// What the student gave, for people.
QString shown(QChar c) {
    if (c == QLatin1Char('-')) return QStringLiteral("blank");
    if (c == QLatin1Char('*')) return QStringLiteral("unclear");
    return QString(c);
}

// One question as the student's paper numbered it.
struct Line {
    int number = 0;  // as printed
    QString answer;
    QString key;
    QString mark;  // ✓, ✗ or –
    QString note;
};

// Builds one line for each printed position from 1 to count. s.answers needs an entry for every
// record reached, since it is read with at().
QList<Line> linesOf(const GradedStudent& s, const TestProgram& test, int count,
                    const StudentSheetOptions& options) {
    // A version is used only when its number is in the list and it has exactly count questions.
    // Otherwise the pointer is null, and positions and letters stay those of the test.
    const Version* version = s.version >= 1 && s.version <= options.versions.size() &&
                                     options.versions.at(s.version - 1).size() == count
                                 ? &options.versions.at(s.version - 1)
                                 : nullptr;
    // Stands in when there are no decisions, so the loop needs no null test. It must live as long
    // as the reference below.
    const GradingDecisions none;
    const GradingDecisions& decided = options.decisions ? *options.decisions : none;
    QList<Line> lines;
    for (int p = 1; p <= count; ++p) {
        // p is the place on the paper, record the place in the test. Answers, marks, keys and
        // decisions all go by record; only the option order goes by p.
        const int record = version ? version->recordAt(p) : p;
        // A letter of the test's order as printed at p on this paper.
        auto printed = [&](QChar original) {
            // The signs for blank and unclear are no option letters and pass through unchanged.
            if (!version || original < QLatin1Char('A') || original > QLatin1Char('D'))
                return original;
            // Searches for the printed place that holds the original option. For C, which is 3, a
            // version with originalOption(p, 1) == 3 gives A.
            for (int o = 1; o <= 4; ++o) {
                if (version->originalOption(p, o) == original.unicode() - 'A' + 1)
                    return QChar(QLatin1Char(char('A' + o - 1)));
            }
            return original;
        };
        const QuestionDecision d = decided.at(record);
        Line line;
        line.number = p;
        line.answer = shown(printed(s.answers.at(record - 1)));
        if (d.rule == QuestionDecision::Accept) {
            QStringList keys;
            QString letters;
            for (int c = 0; c < 4; ++c) {
                if (d.accepted[std::size_t(c)]) letters += printed(QLatin1Char(char('A' + c)));
            }
            // Printed letters can come out of order: if A and C are accepted and stand at D and B
            // on this paper, "DB" is sorted to read "B or D".
            std::sort(letters.begin(), letters.end());
            for (const QChar c : letters) keys << QString(c);
            line.key = keys.join(QStringLiteral(" or "));
        } else {
            const QString key = test.TestQuestions(record).answer.trimmedText();
            // Only a key of one character is translated; a longer or empty one is shown as the
            // test has it.
            line.key = key.size() == 1 ? QString(printed(key.at(0))) : key;
        }
        // A dropped question gets the dash whatever the student answered.
        if (d.rule == QuestionDecision::Drop) {
            line.mark = QStringLiteral("–");
        } else {
            line.mark = s.right.value(record - 1) ? QStringLiteral("✓") : QStringLiteral("✗");
        }
        // Takes the same translation along, so letters in the note can match the paper too.
        line.note = questionDecisionText(d, printed);
        lines << line;
    }
    return lines;
}

void paintStudent(QPainter& painter, const GradedStudent& s, const TestProgram& test, int count,
                  const StudentSheetOptions& options) {
    const qreal width = painter.device()->width();
    qreal y = 0;
    // Measures the wrapped text first, then draws it in a box of that height and moves y below it.
    // The 1e9 leaves the width as the only limit while measuring.
    auto text = [&](const QString& t, const QFont& f, qreal indent = 0) {
        painter.setFont(f);
        const QRectF box =
            painter.boundingRect(QRectF(indent, 0, width - indent, 1e9), Qt::TextWordWrap, t);
        painter.drawText(QRectF(indent, y, width - indent, box.height()), Qt::TextWordWrap, t);
        y += box.height();
    };
    text(options.title.isEmpty() ? QStringLiteral("Result")
                                 : QStringLiteral("Result: %1").arg(options.title),
         font(15, true));
    y += mm(painter, 2);
    text(s.name.isEmpty() ? QStringLiteral("Student %1").arg(s.id)
                          : QStringLiteral("%1 (student %2)").arg(s.name, s.id),
         font(12, true));
    if (s.version > 0) text(QStringLiteral("Version %1").arg(s.version), font(10));
    y += mm(painter, 2);
    text(QStringLiteral("Score: %1 of %2 right (%3%)").arg(s.rightCount).arg(s.counted).arg(s.percent),
         font(11, true));
    if (options.decisions) {
        text(QStringLiteral("Points: %1 of %2 (%3%)")
                 .arg(pointsText(s.points), pointsText(s.maxPoints), pointsText(s.pointsPercent)),
             font(11, true));
        // Whether the student passed is told only when a pass mark is set.
        if (options.decisions->passMark)
            text(s.passed ? QStringLiteral("Passed (the pass mark is %1%)")
                                .arg(pointsText(*options.decisions->passMark))
                          : QStringLiteral("Not passed (the pass mark is %1%)")
                                .arg(pointsText(*options.decisions->passMark)),
                 font(10));
    }
    y += mm(painter, 4);

    // The questions in columns of at most 25, side by side.
    const QList<Line> lines = linesOf(s, test, count, options);
    // Rounds up twice: 60 questions give 3 columns of 20, and 26 give 2 columns of 13 rather than
    // 25 and 1. count must be at least 1, since columns is a divisor from here on.
    const int columns = (count + kRowsPerColumn - 1) / kRowsPerColumn;
    const int rowsPerColumn = (count + columns - 1) / columns;
    const bool notes = std::any_of(lines.cbegin(), lines.cend(),
                                   [](const Line& l) { return !l.note.isEmpty(); });
    const qreal size = columns > 2 ? 7.5 : 9;
    // Measured for the painter's device, so that the widths below are in the units of the page.
    const QFontMetricsF fm(font(size), painter.device());
    const qreal row = fm.height() * 1.3;
    const qreal columnWidth = width / columns;
    // Each cell is as wide as its sample text, whose trailing blanks make the gap to the next one.
    const qreal numberW = fm.horizontalAdvance(QStringLiteral("000  "));
    const qreal answerW = fm.horizontalAdvance(QStringLiteral("unclear  "));
    const qreal keyW = fm.horizontalAdvance(QStringLiteral("A or B or C  "));
    const qreal markW = fm.horizontalAdvance(QStringLiteral("✓  "));
    painter.setFont(font(size, true));
    const QStringList headings = {QStringLiteral("No."), QStringLiteral("Answer"),
                                  QStringLiteral("Key"), QString(),
                                  notes ? QStringLiteral("Decision") : QString()};
    // Left edges of the five cells within a column; the note begins at the last one.
    const qreal lefts[] = {0, numberW, numberW + answerW, numberW + answerW + keyW,
                           numberW + answerW + keyW + markW};
    for (int c = 0; c < columns; ++c) {
        for (int h = 0; h < 5; ++h)
            painter.drawText(QRectF(c * columnWidth + lefts[h], y, columnWidth, row),
                             Qt::AlignLeft | Qt::AlignVCenter, headings.at(h));
    }
    y += row;
    painter.setPen(QPen(Qt::black, mm(painter, 0.2)));
    painter.drawLine(QPointF(0, y), QPointF(width, y));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& l = lines.at(i);
        // Fills the columns downwards: with 20 rows each, index 45 lands in the third column,
        // sixth row.
        const qreal x = int(i / rowsPerColumn) * columnWidth;
        const qreal top = y + (i % rowsPerColumn) * row;
        const QStringList cells = {QString::number(l.number), l.answer, l.key, l.mark, l.note};
        for (int h = 0; h < 5; ++h) {
            painter.setFont(font(size, h == 3));
            // The note has no right neighbour and takes what is left of the column; text wider
            // than its cell is elided.
            const qreal w = h == 4 ? columnWidth - lefts[4] : lefts[h + 1] - lefts[h];
            painter.drawText(QRectF(x + lefts[h], top, w, row), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(painter.font(), painter.device())
                                 .elidedText(cells.at(h), Qt::ElideRight, w));
        }
    }
    // Drawing the table did not move y, so the height of a full column is added here.
    y += rowsPerColumn * row + mm(painter, 4);

    if (options.decisions) {
        const QStringList general = testDecisionTexts(*options.decisions);
        if (!general.isEmpty()) {
            text(QStringLiteral("How this test was graded"), font(10, true));
            for (const QString& g : general) text(QStringLiteral("• ") + g, font(9), mm(painter, 3));
        }
    }
}

// The caller owns the writer. The buffer must be open and outlive it.
QPdfWriter* newWriter(QBuffer& buffer, const StudentSheetOptions& options) {
    auto* writer = new QPdfWriter(&buffer);
    writer->setResolution(kDpi);
    writer->setPageLayout(QPageLayout(QPageSize(options.pageSize), QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                      QPageLayout::Millimeter));
    writer->setTitle(QStringLiteral("Results: %1").arg(options.title));
    writer->setCreator(QStringLiteral("Brevox Test"));
    return writer;
}

}  // namespace

QByteArray studentSheetsPdf(const QList<GradedStudent>& students, const TestProgram& test,
                            int count, const StudentSheetOptions& options) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and then the writer, which completes the PDF
        // before bytes is returned.
        std::unique_ptr<QPdfWriter> writer(newWriter(buffer, options));
        QPainter painter(writer.get());
        for (qsizetype i = 0; i < students.size(); ++i) {
            // The painter starts on a first page by itself, so a new one is asked for only from
            // the second student on.
            if (i > 0) writer->newPage();
            paintStudent(painter, students.at(i), test, count, options);
        }
    }
    return bytes;
}

QString studentSheetFileName(const QString& id) {
    QString name;
    for (const QChar c : id.trimmed()) {
        // isLetterOrNumber() accepts letters of every script, so the limit of 0x80 is what keeps
        // names to ASCII.
        const bool kept = (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('-') ||
                          c == QLatin1Char('_') || c == QLatin1Char('.');
        name += kept ? c : QLatin1Char('_');
    }
    // An empty ID gives "student.pdf", and ".x" gives "student.x.pdf".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QLatin1String("student"));
    return name + QStringLiteral(".pdf");
}

FileResult writeStudentSheetFolder(const QString& folder, const QList<GradedStudent>& students,
                                   const TestProgram& test, int count,
                                   const StudentSheetOptions& options) {
    if (!QDir().mkpath(folder)) {
        FileResult failed = FileResult::failure(QStringLiteral("cannot make the folder"));
        failed.path = folder;
        return failed;
    }
    const QDir dir(folder);
    // Names in lower case, so that "ab1" and "AB1" get separate files even where the file system
    // ignores case. It knows only the names of this call.
    QSet<QString> used;
    for (const GradedStudent& s : students) {
        QString name = studentSheetFileName(s.id);
        // Takes ".pdf" off again, so that the counter goes before it.
        const QString stem = name.chopped(4);
        // Tries on until a name is free, since an earlier ID may itself have been "7-2".
        for (int n = 2; used.contains(name.toLower()); ++n)
            name = QStringLiteral("%1-%2.pdf").arg(stem).arg(n);
        used.insert(name.toLower());
        const QString path = dir.filePath(name);
        FileResult written = writeFileAtomically(path, studentSheetsPdf({s}, test, count, options));
        // Files written before the failure stay in the folder.
        if (!written) {
            written.path = path;
            return written;
        }
    }
    return {};
}
