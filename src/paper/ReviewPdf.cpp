// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/ReviewPdf.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "print/PrintFont.h"
#include "paper/SheetLayout.h"

namespace {

// Writes a PDF page for a sheet: heading and state at the top, then the straightened image with
// the marks drawn over it. One painter serves the whole document: the first add opens it, later
// ones start a new page, and the destructor ends it, which completes the PDF. Sheet positions come
// in millimetres and pass through one scale worked out for the page, so image and overlays line
// up.
constexpr int kDpi = 150;

}  // namespace

// The device is not owned and must stay open until this object is destroyed. The layout is set
// before a painter exists, so it holds from the first page.
ReviewPdf::ReviewPdf(QIODevice* device) : writer_(std::make_unique<QPdfWriter>(device)) {
    writer_->setResolution(kDpi);
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(10, 8, 10, 8), QPageLayout::Millimeter));
    writer_->setTitle(QStringLiteral("Scan review"));
    writer_->setCreator(QStringLiteral("tsttool"));
}

ReviewPdf::~ReviewPdf() {
    if (painter_) painter_->end();
}

namespace {

// The undecided questions by the test's numbers, in that order, each with the
// number printed on the sheet where the version moved it.
QString undecidedText(const ReadSheet& sheet) {
    // Pairs sort by their first member, which puts the list in the test's order. Test question 12
    // printed third is kept as (12, 3) and reads "question 12 (printed as 3 on this sheet)".
    QList<std::pair<int, int>> undecided;  // (the test's number, printed position)
    for (int pos = 1; pos <= sheet.printed.size(); ++pos) {
        if (sheet.printed.at(pos - 1) == QLatin1Char('*'))
            undecided.append({sheet.version.recordAt(pos), pos});
    }
    if (undecided.isEmpty()) return QStringLiteral("Nothing undecided.");
    std::sort(undecided.begin(), undecided.end());
    QStringList items;
    for (const auto& [record, pos] : undecided) {
        QString item = QStringLiteral("question %1").arg(record);
        if (record != pos) item += QStringLiteral(" (printed as %1 on this sheet)").arg(pos);
        items << item;
    }
    return QStringLiteral("Undecided: %1.").arg(items.join(QStringLiteral("; ")));
}

}  // namespace

void ReviewPdf::add(const QString& pageName, const ReadSheet& sheet, const QString& notGraded,
                    const QString& idProblem, const QString& note) {
    // Opening the painter already starts page one; calling newPage there too would leave a blank
    // page in front.
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(writer_.get());
    } else {
        writer_->newPage();
    }
    ++pages_;
    QPainter& p = *painter_;
    const qreal width = writer_->width();
    const qreal height = writer_->height();

    const bool graded = notGraded.isEmpty();
    // The painter keeps its state from the sheet before, which may have ended in bold or at 7
    // points with a coloured pen, so font and pen are set afresh.
    p.setFont(printfont::sans(9));
    p.setPen(Qt::black);
    QString head = idProblem.isEmpty()
                       ? QStringLiteral("%1    student %2").arg(pageName, sheet.studentId)
                       : QStringLiteral("%1    student * (%2)").arg(pageName, idProblem);
    if (!sheet.code.name.isEmpty()) head += QStringLiteral(" (%1)").arg(sheet.code.name);
    if (sheet.code.version > 0) head += QStringLiteral("    version %1").arg(sheet.code.version);
    QString state =
        graded ? undecidedText(sheet) : QStringLiteral("Not graded: %1.").arg(notGraded);
    if (!note.isEmpty()) state += QLatin1Char(' ') + note;
    // Once a sheet: why more of it may be flagged than of a plain page.
    if (!sheet.condition.isEmpty())
        state += QStringLiteral(" Hard to read (%1): more of it may be flagged.")
                     .arg(sheet.condition);
    const int flags = Qt::AlignLeft | Qt::TextWordWrap;
    // The text is measured first, so a long page name that wraps pushes the state and the image
    // down and does not run into them.
    const QRectF headBox = p.boundingRect(QRectF(0, 0, width, height / 4), flags, head);
    p.drawText(headBox, flags, head);
    if (!graded) {
        QFont bold = p.font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(QColor(200, 0, 0));
    }
    const QRectF stateBox =
        p.boundingRect(QRectF(0, headBox.bottom(), width, height / 4), flags, state);
    p.drawText(stateBox, flags, state);
    p.setPen(Qt::black);
    const qreal headHeight = stateBox.bottom() + p.fontMetrics().lineSpacing() * 0.5;

    // The sheet, as large as the page allows.
    const QSizeF frame = sheet::kFrame;
    // Dots per millimetre, the smaller ratio so that both sides fit: if the width allows 6 and the
    // height left under the text 5, 5 is used and the sheet is centred across.
    const qreal scale = std::min(width / frame.width(), (height - headHeight) / frame.height());
    const QPointF origin((width - frame.width() * scale) / 2, headHeight);
    p.drawImage(QRectF(origin, frame * scale), sheet.straightened);
    // Maps millimetres from the frame's top left corner to page dots, whatever the image's own
    // resolution.
    auto at = [&](QPointF mm) { return origin + mm * scale; };
    if (!idProblem.isEmpty()) {
        const QRectF grid = sheet::idGridArea();
        p.fillRect(QRectF(at(grid.topLeft()), grid.size() * scale), QColor(255, 60, 60, 70));
    }

    // Positions count from 1, the lists from 0; printed must be at least as long as darkness.
    for (int pos = 1; pos <= sheet.darkness.size(); ++pos) {
        const bool open = sheet.printed.at(pos - 1) == QLatin1Char('*');
        // A sheet left out gets no highlight or label, but its marks are still ringed below.
        if (open && graded) {
            const QPointF first = sheet::answerBubbleCentre(pos, 1);
            // One row pitch high, from 1 mm inside the row's left edge to 3 mm past the centre of
            // bubble D; the low alpha lets the paper show through.
            p.fillRect(
                QRectF(at(first - QPointF(sheet::kFirstBubble - 1, sheet::kRowPitch / 2)),
                       QSizeF(sheet::kFirstBubble + 3 * sheet::kBubblePitch + 2, sheet::kRowPitch) *
                           scale),
                QColor(255, 60, 60, 70));
            // The test's number beside the row, in the space before the next column.
            const QPointF label = at(sheet::answerBubbleCentre(pos, 4) +
                                     QPointF(sheet::kBubble / 2 + 1.5, -sheet::kRowPitch / 2));
            p.setFont(printfont::sans(7));
            p.setPen(QColor(200, 0, 0));
            p.drawText(QRectF(label, QSizeF(9, sheet::kRowPitch) * scale),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Q%1").arg(sheet.version.recordAt(pos)));
        }
        for (int option = 1; option <= 4; ++option) {
            const double d = sheet.darkness.at(pos - 1)[option - 1];
            // Tested for each option by itself, so a decided question with two marks shows two
            // green rings.
            if (d < kAnyMark) continue;
            p.setPen(QPen(open ? QColor(220, 0, 0) : QColor(0, 150, 0), 0.5 * scale));
            p.setBrush(Qt::NoBrush);
            const QPointF c = at(sheet::answerBubbleCentre(pos, option));
            // The radius is 1 mm more than the bubble's; with a 0.5 mm pen the ring starts 0.75 mm
            // outside the bubble and leaves the mark uncovered.
            p.drawEllipse(c, (sheet::kBubble / 2 + 1) * scale, (sheet::kBubble / 2 + 1) * scale);
        }
    }
}
