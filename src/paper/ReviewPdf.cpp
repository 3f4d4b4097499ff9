// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/ReviewPdf.h"

#include <QPainter>

#include "print/PrintFont.h"
#include "paper/SheetLayout.h"

namespace {

constexpr int kDpi = 150;

}  // namespace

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

void ReviewPdf::add(const QString& pageName, const ReadSheet& sheet, const QString& idProblem) {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(writer_.get());
    } else {
        writer_->newPage();
    }
    ++pages_;
    QPainter& p = *painter_;
    const qreal width = writer_->width();
    const qreal height = writer_->height();

    const QStringList undecided = sheet.undecidedNumbers();
    p.setFont(printfont::sans(9));
    p.setPen(Qt::black);
    QString head = idProblem.isEmpty()
                       ? QStringLiteral("%1    student %2").arg(pageName, sheet.studentId)
                       : QStringLiteral("%1    student * (%2)").arg(pageName, idProblem);
    if (!sheet.code.name.isEmpty()) head += QStringLiteral(" (%1)").arg(sheet.code.name);
    if (sheet.code.version > 0) head += QStringLiteral("    version %1").arg(sheet.code.version);
    head += undecided.isEmpty() ? QStringLiteral("    nothing undecided")
                                : QStringLiteral("    undecided (test's numbers): %1")
                                      .arg(undecided.join(QStringLiteral(", ")));
    const qreal headHeight = p.fontMetrics().lineSpacing() * 2.5;
    p.drawText(QRectF(0, 0, width, headHeight), Qt::AlignLeft | Qt::TextWordWrap, head);

    // The sheet, as large as the page allows.
    const QSizeF frame = sheet::kFrame;
    const qreal scale = std::min(width / frame.width(), (height - headHeight) / frame.height());
    const QPointF origin((width - frame.width() * scale) / 2, headHeight);
    p.drawImage(QRectF(origin, frame * scale), sheet.straightened);
    auto at = [&](QPointF mm) { return origin + mm * scale; };
    if (!idProblem.isEmpty()) {
        const QRectF grid = sheet::idGridArea();
        p.fillRect(QRectF(at(grid.topLeft()), grid.size() * scale), QColor(255, 60, 60, 70));
    }

    for (int pos = 1; pos <= sheet.darkness.size(); ++pos) {
        const bool open = sheet.printed.at(pos - 1) == QLatin1Char('*');
        if (open) {
            const QPointF first = sheet::answerBubbleCentre(pos, 1);
            p.fillRect(
                QRectF(at(first - QPointF(sheet::kFirstBubble - 1, sheet::kRowPitch / 2)),
                       QSizeF(sheet::kFirstBubble + 3 * sheet::kBubblePitch + 2, sheet::kRowPitch) *
                           scale),
                QColor(255, 60, 60, 70));
        }
        for (int option = 1; option <= 4; ++option) {
            const double d = sheet.darkness.at(pos - 1)[option - 1];
            if (d < kAnyMark) continue;
            p.setPen(QPen(open ? QColor(220, 0, 0) : QColor(0, 150, 0), 0.5 * scale));
            p.setBrush(Qt::NoBrush);
            const QPointF c = at(sheet::answerBubbleCentre(pos, option));
            p.drawEllipse(c, (sheet::kBubble / 2 + 1) * scale, (sheet::kBubble / 2 + 1) * scale);
        }
    }
}
