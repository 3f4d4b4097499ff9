// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/AnswerSheet.h"

#include <qrencode.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <memory>

#include "print/PrintFont.h"
#include "paper/SheetCode.h"
#include "paper/SheetLayout.h"

namespace {

constexpr int kDpi = 600;

using printfont::sans;

// Draws in millimetres of the sheet's frame on a page of device pixels.
class SheetPainter {
  public:
    SheetPainter(QPainter& painter, QPointF frameOrigin) : p_(painter), origin_(frameOrigin) {}

    qreal px(qreal mm) const { return mm * kDpi / 25.4; }
    QPointF at(QPointF mm) const { return origin_ + QPointF(px(mm.x()), px(mm.y())); }
    QRectF rect(const QRectF& mm) const {
        return QRectF(at(mm.topLeft()), QSizeF(px(mm.width()), px(mm.height())));
    }

    void fill(const QRectF& mm, const QColor& colour = Qt::black) { p_.fillRect(rect(mm), colour); }

    void text(const QRectF& mm, const QString& text, const QFont& font, int flags,
              const QColor& colour = Qt::black) {
        p_.setFont(font);
        p_.setPen(colour);
        // A line too long for its place ends in an ellipsis rather than a cut glyph.
        const QString shown = (flags & Qt::TextSingleLine)
                                  ? QFontMetricsF(font, p_.device())
                                        .elidedText(text, Qt::ElideRight, rect(mm).width())
                                  : text;
        p_.drawText(rect(mm), flags, shown);
    }

    void line(QPointF from, QPointF to, qreal widthMm, const QColor& colour = Qt::black) {
        p_.setPen(QPen(colour, px(widthMm)));
        p_.drawLine(at(from), at(to));
    }

    void bubble(QPointF centre, qreal diameter, const QString& label) {
        p_.setPen(QPen(Qt::black, px(0.25)));
        p_.setBrush(Qt::NoBrush);
        p_.drawEllipse(rect(sheet::circleAround(centre, diameter)));
        // The letter inside is a light grey, so that a filled bubble hides it
        // and an empty one still says what it is.
        text(sheet::circleAround(centre, diameter), label, sans(diameter * 1.3), Qt::AlignCenter,
             QColor(150, 150, 150));
    }

    void box(const QRectF& mm) {
        p_.setPen(QPen(Qt::black, px(0.25)));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(rect(mm));
    }

    // The QR code, its modules filling the square.
    void code(const QRectF& mm, const QByteArray& bytes) {
        QRcode* qr = QRcode_encodeData(int(bytes.size()),
                                       reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                                       QR_ECLEVEL_M);
        if (!qr) return;
        const int n = qr->width;
        const qreal module = mm.width() / n;
        QPainterPath dark;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                if (qr->data[y * n + x] & 1) {
                    dark.addRect(rect(
                        QRectF(mm.left() + x * module, mm.top() + y * module, module, module)));
                }
            }
        }
        QRcode_free(qr);
        p_.setPen(Qt::NoPen);
        p_.setBrush(Qt::black);
        p_.drawPath(dark.simplified());
    }

  private:
    QPainter& p_;
    QPointF origin_;
};

void drawSheet(SheetPainter& s, const TestProgram& data, const Version& version,
               const QString& title, const SheetCode& code, const Student* student) {
    using namespace sheet;
    // Corner marks.
    for (const QPointF corner :
         {QPointF(0, 0), QPointF(kFrame.width() - kMark, 0), QPointF(0, kFrame.height() - kMark),
          QPointF(kFrame.width() - kMark, kFrame.height() - kMark)}) {
        s.fill(QRectF(corner, QSizeF(kMark, kMark)));
    }
    s.code(kCode, code.encoded());

    s.text(kTitle, title, sans(13, true), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    QString versionText = QStringLiteral("Answer sheet");
    if (!version.isOriginal()) versionText += QStringLiteral(", version %1").arg(version.number());
    s.text(kVersion, versionText, sans(10, true), Qt::AlignLeft | Qt::AlignVCenter);
    s.text(kInstructions,
           QStringLiteral("Fill one bubble a question completely with a dark pen or pencil. "
                          "To change an answer, erase it cleanly. Make no other marks in the "
                          "bubbles."),
           sans(8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);

    if (student) {
        s.text(QRectF(0, kNameBaseline - 6, 140, 7), QStringLiteral("Name: %1").arg(student->name),
               sans(12, true), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine);
        s.text(QRectF(0, kNameBaseline + 2, 140, 7),
               QStringLiteral("Student ID: %1").arg(student->id), sans(12, true),
               Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine);
    } else {
        s.text(QRectF(0, kNameBaseline - 6, 14, 6), QStringLiteral("Name:"), sans(11),
               Qt::AlignLeft | Qt::AlignBottom);
        s.line(QPointF(14, kNameBaseline), QPointF(140, kNameBaseline), 0.25);
        s.text(QRectF(kIdLeft, kIdBoxTop - 6, 80, 5),
               QStringLiteral("Student ID: write it in the boxes, then fill one bubble a digit"),
               sans(8), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine);
        for (int c = 0; c < kIdDigits; ++c) {
            const QPointF top = idBubbleCentre(c, 0);
            s.box(QRectF(top.x() - kIdPitch / 2, kIdBoxTop, kIdPitch, 5.5));
            for (int d = 0; d <= 9; ++d)
                s.bubble(idBubbleCentre(c, d), kIdBubble, QString::number(d));
        }
    }

    // The answers, in the version's order.
    for (int p = 1; p <= version.size(); ++p) {
        const QuestionRecord r = version.printedRecord(data, p);
        const QPointF a = answerBubbleCentre(p, 1);
        s.text(QRectF(a.x() - kFirstBubble, a.y() - kRowPitch / 2, kFirstBubble - 4, kRowPitch),
               QString::number(p), sans(9, true), Qt::AlignRight | Qt::AlignVCenter);
        for (int option = 1; option <= 4; ++option) {
            if (sheetOffers(r, option)) {
                s.bubble(answerBubbleCentre(p, option), kBubble, answerLetter(option));
            }
        }
    }
    // Faint rules every five rows help the eye along a row.
    for (int column = 0; column < kColumns && column * kRows < version.size(); ++column) {
        const int rows = qMin(kRows, version.size() - column * kRows);
        for (int row = 5; row < rows; row += 5) {
            const qreal y = kAnswerTop + (row - 0.5) * kRowPitch;
            s.line(QPointF(column * kColumnPitch + 2, y),
                   QPointF(column * kColumnPitch + kFirstBubble + 3 * kBubblePitch + 4, y), 0.15,
                   QColor(170, 170, 170));
        }
    }

    s.text(QRectF(kMark + 2, kFrame.height() - kMark, kFrame.width() - 2 * kMark - 4, kMark),
           QStringLiteral("%1  ·  test %2").arg(versionText, code.fingerprint), sans(7),
           Qt::AlignCenter, QColor(90, 90, 90));
}

}  // namespace

bool sheetOffers(const QuestionRecord& printed, int option) {
    if (option < 1 || option > 4) return false;
    if (isTrueFalse(printed)) return option <= 2;
    const FixedText<50>* fields[] = {&printed.opt1, &printed.opt2, &printed.opt3, &printed.opt4};
    bool anyFilled = false;
    for (const FixedText<50>* field : fields)
        anyFilled = anyFilled || !field->text().trimmed().isEmpty();
    return !anyFilled || !fields[option - 1]->text().trimmed().isEmpty();
}

QByteArray answerSheetsPdf(const TestProgram& data, const QList<Version>& versions,
                           const QString& title, const QString& fingerprint,
                           const QList<Student>& students, QPageSize::PageSizeId paper) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kDpi);
        writer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setTitle(QStringLiteral("Answer sheets: %1").arg(title));
        writer.setCreator(QStringLiteral("tsttool"));
        QPainter painter(&writer);
        const QSizeF pageMm = QPageSize(paper).size(QPageSize::Millimeter);
        SheetPainter s(painter, QPointF(0, 0));
        const QPointF origin(s.px((pageMm.width() - sheet::kFrame.width()) / 2),
                             s.px((pageMm.height() - sheet::kFrame.height()) / 2));
        SheetPainter framed(painter, origin);

        const int sheets = students.isEmpty() ? int(versions.size()) : int(students.size());
        for (int k = 0; k < sheets; ++k) {
            if (k > 0) writer.newPage();
            const Version& version =
                versions.at(students.isEmpty() ? k : versionIndexFor(k, int(versions.size())));
            SheetCode code;
            code.fingerprint = fingerprint;
            code.seed = version.seed();
            code.version = version.number();
            code.page = 1;
            const Student* student = students.isEmpty() ? nullptr : &students.at(k);
            if (student) {
                code.studentId = student->id;
                code.name = student->name;
            }
            drawSheet(framed, data, version, title, code, student);
        }
    }
    return bytes;
}
