#include "cli/PdfPrint.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

#include "cli/TestView.h"

namespace {

constexpr int kDpi = 300;
constexpr qreal kMarginMm = 20.0;

QFont bodyFont(qreal points, bool bold = false) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"),
                      QStringLiteral("serif")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Lays text blocks down a page and starts a new page when one does not fit.
class PageFlow {
  public:
    PageFlow(QPdfWriter& writer, QPainter& painter)
        : writer_(writer),
          painter_(painter),
          width_(painter.device()->width()),
          height_(painter.device()->height()) {}

    qreal width() const { return width_; }

    // Height of text wrapped to width in the painter's current font.
    qreal measure(const QString& text, qreal width) const {
        return painter_.boundingRect(QRectF(0, 0, width, 1e9), text, wrapping()).height();
    }

    void draw(const QString& text, qreal left, qreal width) {
        const qreal h = measure(text, width);
        painter_.drawText(QRectF(left, y_, width, h), text, wrapping());
        y_ += h;
    }

    // Makes room for a block of the given height, on a new page if need be.
    void reserve(qreal height) {
        if (y_ > 0 && y_ + height > height_) newPage();
    }

    void skip(qreal height) { y_ += height; }

    void newPage() {
        writer_.newPage();
        y_ = 0;
    }

    qreal y() const { return y_; }
    qreal pageHeight() const { return height_; }

  private:
    static QTextOption wrapping() {
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return option;
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    qreal width_;
    qreal height_;
    qreal y_ = 0;
};

}  // namespace

QByteArray testPdf(const TestProgram& data, int count, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kDpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("tsttool"));

        QPainter painter(&writer);
        PageFlow flow(writer, painter);
        const qreal line = [&] {
            painter.setFont(bodyFont(11));
            return QFontMetricsF(painter.font(), &writer).lineSpacing();
        }();
        const qreal numberWidth =
            QFontMetricsF(bodyFont(11), &writer).horizontalAdvance(QStringLiteral("100.  "));
        const qreal letterWidth =
            QFontMetricsF(bodyFont(11), &writer).horizontalAdvance(QStringLiteral("D   "));

        painter.setFont(bodyFont(16, true));
        flow.draw(title, 0, flow.width());
        flow.skip(line);

        for (int i = 1; i <= count; ++i) {
            const QuestionRecord& r = data.TestQuestions(i);
            const bool trueFalse = r.type.trimmedText() == QLatin1String("T");
            const QString question = readableText(r.question.text());
            // Letters stay with their options; a blank option is left off the paper.
            QList<std::pair<QChar, QString>> options;
            const FixedText<50>* fields[] = {&r.opt1, &r.opt2, &r.opt3, &r.opt4};
            for (int k = 0; k < (trueFalse ? 2 : 4); ++k) {
                const QString text = readableText(fields[k]->text());
                if (!text.isEmpty()) options.append({QChar(u'A' + k), text});
            }

            // Keep a question and its options on one page.
            painter.setFont(bodyFont(11));
            const qreal textWidth = flow.width() - numberWidth;
            const qreal optionWidth = textWidth - letterWidth;
            qreal height =
                flow.measure(question.isEmpty() ? QStringLiteral(" ") : question, textWidth);
            for (const auto& option : options) height += flow.measure(option.second, optionWidth);
            flow.reserve(height + line);

            const qreal top = flow.y();
            painter.drawText(QRectF(0, top, numberWidth, line), QStringLiteral("%1.").arg(i));
            flow.draw(question.isEmpty() ? QStringLiteral(" ") : question, numberWidth, textWidth);
            for (const auto& [letter, text] : options) {
                painter.drawText(QRectF(numberWidth, flow.y(), letterWidth, line), QString(letter));
                flow.draw(text, numberWidth + letterWidth, optionWidth);
            }
            flow.skip(line);
        }

        // The key: one line a question, in columns down the page.
        flow.newPage();
        painter.setFont(bodyFont(16, true));
        flow.draw(QStringLiteral("Answer key: %1").arg(title), 0, flow.width());
        flow.skip(line);
        painter.setFont(bodyFont(11));
        constexpr int kColumns = 4;
        const qreal columnWidth = flow.width() / kColumns;
        // Rows on this page: as many as fit, but no more than the rest needs,
        // so that a short key fills its columns evenly.
        auto rowsFor = [&](qreal top, int first) {
            const int fit = qMax(1, static_cast<int>((flow.pageHeight() - top) / line));
            const int needed = (count - first + kColumns) / kColumns;
            return qMin(fit, needed);
        };
        qreal top = flow.y();
        int rows = rowsFor(top, 1);
        int slot = 0;
        for (int i = 1; i <= count; ++i, ++slot) {
            if (slot == rows * kColumns) {
                flow.newPage();
                top = 0;
                rows = rowsFor(top, i);
                slot = 0;
            }
            const qreal x = (slot / rows) * columnWidth;
            const qreal y = top + (slot % rows) * line;
            QString answer = data.TestQuestions(i).answer.trimmedText();
            if (answer.isEmpty()) answer = QStringLiteral("(blank)");
            painter.drawText(QRectF(x, y, columnWidth, line),
                             QStringLiteral("%1.  %2").arg(i).arg(answer));
        }
    }
    return bytes;
}
