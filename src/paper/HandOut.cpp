// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/HandOut.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>
#include <memory>

#include "print/PrintFont.h"

namespace {

// The resolution set on every PDF writer here. Painter coordinates, and font metrics taken against
// the writer, are therefore in units of 1/300 inch, and mm() is right only while it uses this same
// number.
constexpr int kDpi = 300;
constexpr qreal kMarginMm = 20.0;

// An inch is 25.4 mm, so mm(0.8) gives about 9.4 units.
qreal mm(qreal millimetres) { return millimetres * kDpi / 25.4; }

using printfont::serif;

// A field's text for paper: trailing blanks gone, line breaks as LF, no line
// ending in blanks.
QString paperText(const QString& field) {
    QString text = field;
    // The pair goes first: replacing the lone CR before it would turn each CR LF into two line
    // breaks and put an empty line between the lines of a field.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // Blank lines at the start and in the middle are kept. A field of nothing but blanks comes out
    // empty, which is how handOutPdf knows an option to leave off.
    return lines.join(QLatin1Char('\n'));
}

// Measuring and drawing share these options; if they wrapped differently, the drawn text would not
// fill the height reserved for it. A word too long for the line is broken inside rather than run
// past the edge.
QTextOption wrapping() {
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// A PDF written into memory. Each member points at the one before it, so their order matters: they
// are destroyed from the last to the first, and the writer goes before the buffer and the buffer
// before its bytes.
struct Writer {
    QByteArray bytes;
    QBuffer buffer{&bytes};
    std::unique_ptr<QPdfWriter> pdf;

    Writer(const QString& title, QPageSize::PageSizeId paper) {
        buffer.open(QIODevice::WriteOnly);
        pdf = std::make_unique<QPdfWriter>(&buffer);
        pdf->setResolution(kDpi);
        // Set before a painter is opened on the writer, so that its origin is the corner inside
        // the margins and the device's width and height are the area between them: on A4, 210 - 40
        // = 170 mm, about 2008 units.
        pdf->setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                       QPageLayout::Millimeter));
        pdf->setTitle(title);
        pdf->setCreator(QStringLiteral("tsttool"));
    }
};

QString versionLabel(const Version& v) {
    return v.isOriginal() ? QString() : QStringLiteral("Version %1").arg(v.number());
}

// One option of a question as it stands on the paper, and its height.
struct OptionLine {
    QChar letter;
    QString text;
    // The height once wrapped to the width right of the letter, in the writer's units.
    qreal height = 0;
};

// One question as it stands on the paper, measured before it is placed.
struct Block {
    int number = 0;
    QString question;
    qreal questionHeight = 0;
    QList<OptionLine> options;
    qreal height = 0;  // the question and its options
    int page = 0;  // 0-based within its version
    // Distance from the top of the printable area of its own page, not of the version.
    qreal top = 0;
};

}  // namespace

// Each version is done in two passes: the first measures its questions and gives each a page and a
// top, the second draws them. The total in "Page N of M" is known only after the first.
QByteArray handOutPdf(const TestProgram& data, const QList<Version>& versions, const QString& title,
                      QPageSize::PageSizeId paper) {
    Writer writer(title, paper);
    {
        // The painter lives in an inner block because ending it completes the PDF; the bytes are
        // read only after that.
        QPainter painter(writer.pdf.get());
        const qreal width = painter.device()->width();
        const qreal height = painter.device()->height();
        // Metrics are taken against the writer, not the screen, so that they agree with what the
        // painter draws at 300 dpi.
        const QFontMetricsF body(serif(11), writer.pdf.get());
        const QFontMetricsF small(serif(9), writer.pdf.get());
        const qreal line = body.lineSpacing();
        const qreal numberWidth = body.horizontalAdvance(QStringLiteral("100.  "));
        const qreal letterWidth = body.horizontalAdvance(QStringLiteral("D   "));
        const qreal footer = small.lineSpacing() * 2;         // "Page N of M" and its gap
        const qreal runningHead = small.lineSpacing() * 2.5;  // title, version and a rule
        // The lowest a question may reach. The page number takes the last small line, and the
        // other line of the footer stays clear above it.
        const qreal bottom = height - footer;
        // Room beside the title for "Version N".
        const qreal side = QFontMetricsF(serif(11, true), writer.pdf.get())
                               .horizontalAdvance(QStringLiteral("Version 9999")) *
                           1.3;

        // Uses the painter's current font, so the font must be set before each call. The huge
        // height lets the text wrap to as many lines as it needs.
        auto measure = [&](const QString& text, qreal w) {
            return painter.boundingRect(QRectF(0, 0, w, 1e9), text, wrapping()).height();
        };

        bool firstVersion = true;
        for (const Version& version : versions) {
            // The writer already stands on its first page; a new page before the first version
            // would leave a blank sheet.
            if (!firstVersion) writer.pdf->newPage();
            firstVersion = false;

            // The first page's head: the title, the version, the name and date line.
            painter.setFont(serif(16, true));
            const qreal titleHeight = measure(title, width - side);
            // The name line's baseline is two lines below the title, which leaves one and a half
            // lines before the first question.
            const qreal firstTop = titleHeight + line * 3.5;

            // Lay the questions out first, so every page knows how many follow.
            painter.setFont(serif(11));
            QList<Block> blocks;
            int page = 0;
            qreal y = firstTop;
            for (int p = 1; p <= version.size(); ++p) {
                const QuestionRecord r = version.printedRecord(data, p);
                const bool trueFalse = isTrueFalse(r);
                Block block;
                block.number = p;
                block.question = paperText(r.question.text());
                // Empty text would measure nothing, and the first option would be drawn over the
                // question's number.
                if (block.question.isEmpty()) block.question = QStringLiteral(" ");
                const qreal textWidth = width - numberWidth;
                block.questionHeight = measure(block.question, textWidth);
                block.height = block.questionHeight;
                const FixedText<50>* fields[] = {&r.opt1, &r.opt2, &r.opt3, &r.opt4};
                for (int k = 0; k < (trueFalse ? 2 : 4); ++k) {
                    const QString text = paperText(fields[k]->text());
                    if (text.isEmpty()) continue;
                    const qreal height = measure(text, textWidth - letterWidth);
                    // The letter comes from the field's place, not from a count of the options
                    // kept: with the second blank, the others are still A, C and D, as the key has
                    // them.
                    block.options.append({QChar(u'A' + k), text, height});
                    block.height += height;
                }
                // A question and its options stay on one page; one taller than a
                // page runs over its foot, as nothing else could hold it.
                const qreal top = page == 0 ? firstTop : runningHead;
                // With the bottom at 3000, a block of 150 at 2900 would end at 3050 and moves on.
                // One already at the top stays whatever its height, since moving it would only
                // leave an empty page behind. The gap after a block is not counted.
                if (y > top && y + block.height > bottom) {
                    ++page;
                    y = runningHead;
                }
                block.page = page;
                block.top = y;
                y += block.height + line;
                blocks.append(block);
            }
            // A version without questions still has one page.
            const int pages = page + 1;

            // Changes the painter's font, so whoever draws after it must set the font again.
            auto drawPageFrame = [&](int index) {
                painter.setFont(serif(9));
                const QString pageText = QStringLiteral("Page %1 of %2").arg(index + 1).arg(pages);
                painter.drawText(
                    QRectF(0, height - small.lineSpacing(), width, small.lineSpacing()),
                    Qt::AlignHCenter | Qt::AlignBottom, pageText);
                if (index == 0) {
                    painter.setFont(serif(16, true));
                    painter.drawText(QRectF(0, 0, width - side, titleHeight), title, wrapping());
                    painter.setFont(serif(11, true));
                    // Level with the title's first line.
                    const qreal titleLine =
                        QFontMetricsF(serif(16, true), writer.pdf.get()).lineSpacing();
                    painter.drawText(QRectF(width - side, 0, side, titleLine),
                                     Qt::AlignRight | Qt::AlignVCenter, versionLabel(version));
                    // Name ______   Date ______
                    painter.setFont(serif(11));
                    // Text drawn at a point stands on its baseline, so the rules 0.8 mm lower run
                    // just beneath the words.
                    const qreal base = titleHeight + line * 2;
                    const QString name = QStringLiteral("Name:");
                    const QString date = QStringLiteral("Date:");
                    const qreal nameEnd = width * 0.62;
                    const qreal gap = body.horizontalAdvance(QStringLiteral("  "));
                    painter.drawText(QPointF(0, base), name);
                    painter.drawLine(QPointF(body.horizontalAdvance(name) + gap, base + mm(0.8)),
                                     QPointF(nameEnd, base + mm(0.8)));
                    const qreal dateLeft = nameEnd + gap * 2;
                    painter.drawText(QPointF(dateLeft, base), date);
                    painter.drawLine(
                        QPointF(dateLeft + body.horizontalAdvance(date) + gap, base + mm(0.8)),
                        QPointF(width, base + mm(0.8)));
                } else {
                    painter.setFont(serif(9));
                    const qreal h = small.lineSpacing();
                    // Cut to one line, unlike the wrapped title of the first page, because the
                    // running head has a fixed height.
                    painter.drawText(QRectF(0, 0, width * 0.7, h), Qt::AlignLeft | Qt::AlignTop,
                                     small.elidedText(title, Qt::ElideRight, width * 0.7));
                    painter.drawText(QRectF(width * 0.7, 0, width * 0.3, h),
                                     Qt::AlignRight | Qt::AlignTop, versionLabel(version));
                    painter.drawLine(QPointF(0, h * 1.4), QPointF(width, h * 1.4));
                }
            };

            int drawnPage = 0;
            drawPageFrame(0);
            for (const Block& block : blocks) {
                // Blocks are in page order, so pages are only ever added forwards.
                while (drawnPage < block.page) {
                    writer.pdf->newPage();
                    drawPageFrame(++drawnPage);
                }
                painter.setFont(serif(11));
                painter.drawText(QRectF(0, block.top, numberWidth, line),
                                 QStringLiteral("%1.").arg(block.number));
                qreal y = block.top;
                const qreal textWidth = width - numberWidth;
                painter.drawText(QRectF(numberWidth, y, textWidth, block.questionHeight),
                                 block.question, wrapping());
                // Adds up the same heights as the layout did, so the drawn block ends where the
                // next one was planned from.
                y += block.questionHeight;
                for (const OptionLine& option : block.options) {
                    painter.drawText(QRectF(numberWidth, y, letterWidth, line),
                                     QString(option.letter));
                    painter.drawText(QRectF(numberWidth + letterWidth, y, textWidth - letterWidth,
                                            option.height),
                                     option.text, wrapping());
                    y += option.height;
                }
            }
        }
    }
    return writer.bytes;
}

// Entries run down each of four columns, then on to the next page.
QByteArray keyPdf(const TestProgram& data, const QList<Version>& versions, const QString& title,
                  QPageSize::PageSizeId paper) {
    Writer writer(QStringLiteral("Answer key: %1").arg(title), paper);
    {
        QPainter painter(writer.pdf.get());
        const qreal width = painter.device()->width();
        const qreal height = painter.device()->height();
        const QFontMetricsF body(serif(11), writer.pdf.get());
        const qreal line = body.lineSpacing();
        constexpr int kColumns = 4;
        const qreal columnWidth = width / kColumns;

        bool firstVersion = true;
        for (const Version& version : versions) {
            if (!firstVersion) writer.pdf->newPage();
            firstVersion = false;

            painter.setFont(serif(16, true));
            QString heading = QStringLiteral("Answer key: %1").arg(title);
            if (!version.isOriginal())
                heading += QStringLiteral(", version %1").arg(version.number());
            const qreal headingHeight =
                painter.boundingRect(QRectF(0, 0, width, 1e9), heading, wrapping()).height();
            painter.drawText(QRectF(0, 0, width, headingHeight), heading, wrapping());
            qreal top = headingHeight + line;
            painter.setFont(serif(11));
            if (!version.isOriginal()) {
                painter.drawText(QRectF(0, top, width, line * 2), Qt::TextWordWrap,
                                 QStringLiteral("Seed %1. In brackets: the question's number in "
                                                "the test file.")
                                     .arg(version.seed()));
                // Two lines for the note, which may wrap, and one of space.
                top += line * 3;
            }

            const int count = version.size();
            // Rows on this page: as many as fit, but no more than the rest needs,
            // so that a short key fills its columns evenly.
            auto rowsFor = [&](qreal from, int first) {
                // At least one row, since the slot is divided by the rows below.
                const int fit = qMax(1, static_cast<int>((height - from) / line));
                // The entries left, count - first + 1, divided by the columns and rounded up: 50
                // entries from the first give 53 / 4 = 13 rows, so columns of 13, 13, 13 and 11.
                const int needed = (count - first + kColumns) / kColumns;
                return qMin(fit, needed);
            };
            int rows = rowsFor(top, 1);
            int slot = 0;
            for (int p = 1; p <= count; ++p, ++slot) {
                // The page is full. The next has no heading, so it starts at 0, and its rows are
                // worked out again from the entries still to come.
                if (slot == rows * kColumns) {
                    writer.pdf->newPage();
                    top = 0;
                    rows = rowsFor(top, p);
                    slot = 0;
                }
                // Whole-number division picks the column and the remainder the row: with 13 rows,
                // slot 14 (question 15) is in the second column, second row.
                const qreal x = (slot / rows) * columnWidth;
                const qreal y = top + (slot % rows) * line;
                QString answer = version.printedRecord(data, p).answer.trimmedText();
                if (answer.isEmpty()) answer = QStringLiteral("(blank)");
                QString entry = QStringLiteral("%1.  %2").arg(p).arg(answer);
                if (!version.isOriginal())
                    entry += QStringLiteral("  (%1)").arg(version.recordAt(p));
                painter.drawText(QRectF(x, y, columnWidth, line), entry);
            }
        }
    }
    return writer.bytes;
}
