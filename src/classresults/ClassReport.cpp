// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/ClassReport.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "classresults/ReportStyle.h"

using namespace reportstyle;

namespace {

// Lays blocks down the pages of a PDF, starting a new page when one does not fit.
class Pages {
  public:
    // total: the pages of the whole report ("Page 2 of 5"); 0 while it is not known.
    Pages(QPdfWriter& writer, QPainter& painter, int total)
        : writer_(writer),
          painter_(painter),
          total_(total),
          width_(painter.device()->width()),
          height_(painter.device()->height() - footer()) {
        drawFooter();
    }

    qreal width() const { return width_; }
    qreal y() const { return y_; }
    int page() const { return page_; }

    void ensure(qreal height) {
        if (y_ > 0 && y_ + height > height_) newPage();
    }
    void newPage() {
        writer_.newPage();
        ++page_;
        y_ = 0;
        drawFooter();
    }
    void skip(qreal h) { y_ += h; }

    // Wrapped text across the full width (or `indent` in from the left).
    void text(const QString& text, const QFont& f, qreal indent = 0) {
        painter_.setFont(f);
        const QRectF box =
            painter_.boundingRect(QRectF(indent, 0, width_ - indent, 1e9), Qt::TextWordWrap, text);
        ensure(box.height());
        painter_.drawText(QRectF(indent, y_, width_ - indent, box.height()), Qt::TextWordWrap,
                          text);
        y_ += box.height();
    }

  private:
    qreal footer() const { return QFontMetricsF(font(8), painter_.device()).height() * 2; }
    void drawFooter() {
        painter_.save();
        painter_.setFont(font(8));
        painter_.drawText(QRectF(0, height_ + footer() / 2, width_, footer() / 2),
                          Qt::AlignRight | Qt::AlignBottom,
                          total_ > 0 ? QStringLiteral("Page %1 of %2").arg(page_).arg(total_)
                                     : QStringLiteral("Page %1").arg(page_));
        painter_.restore();
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    int total_ = 0;
    qreal width_, height_;
    qreal y_ = 0;
    int page_ = 1;
};

}  // namespace

namespace {

// One drawing of the report: the page writer and what every section needs.
struct Report {
    QPdfWriter& writer;
    QPainter& painter;
    Pages& pages;
    const ClassAnalysis& analysis;
    const TestProgram& test;
    const ClassReportOptions& options;
    qreal gap;
};

// The title, the class's size, the teacher's decisions and what they leave out.
void drawHeading(Report& r) {
    Pages& pages = r.pages;
    const TestStatistics& t = r.analysis.test;
    pages.text(QStringLiteral("Class results: %1").arg(r.options.title), font(16, true));
    pages.skip(r.gap / 2);
    pages.text(QStringLiteral("%1 graded on %2.")
                   .arg(counted(t.students, "student", "students"),
                        counted(t.questions, "question", "questions")),
               font(10));
    pages.skip(r.gap);

    // The teacher's decisions, all of them, before any figure that they change.
    if (!r.options.decisions.isEmpty()) {
        pages.text(QStringLiteral("Grading decisions"), font(11, true));
        pages.skip(r.gap / 4);
        for (const QString& decision : r.options.decisions)
            pages.text(QStringLiteral("• ") + decision, font(9.5), mm(r.painter, 4));
        pages.skip(r.gap / 2);
    }
    if (!r.analysis.leftOut.isEmpty()) {
        QStringList left;
        for (const LeftOutItem& item : r.analysis.leftOut)
            left << QStringLiteral("question %1 (%2)").arg(item.question).arg(item.reason);
        pages.text(QStringLiteral("Left out of the figures and the analysis below: %1.")
                       .arg(left.join(QStringLiteral(", "))),
                   font(9.5));
        pages.skip(r.gap);
    }
}

// The test's figures, each with what it means.
void drawFigures(Report& r) {
    const TestStatistics& t = r.analysis.test;
    QPainter& painter = r.painter;
    Pages& pages = r.pages;
    const double k = std::max(1, t.questions);
    const QList<std::pair<QString, QString>> figures = {
        {QStringLiteral("Mean"), QStringLiteral("%1 right (%2%)")
                                     .arg(number(t.mean, 2))
                                     .arg(number(t.mean / k * 100, 1))},
        {QStringLiteral("Median"), QStringLiteral("%1 right").arg(number(t.median, 1))},
        {QStringLiteral("Standard deviation"),
         QStringLiteral("%1 questions: how far scores spread around the mean")
             .arg(number(t.standardDeviation, 2))},
        {QStringLiteral("Reliability (KR-20)"),
         std::isnan(t.kr20)
             ? QStringLiteral("none: it needs two questions or more and scores that differ")
             : reliabilityCaveat(t).isEmpty()
             ? QStringLiteral("%1: 0 to 1, how consistently the questions measure the same "
                              "thing; 0.7 or more is usual for a class test")
                   .arg(number(t.kr20, 2))
             : QStringLiteral("%1: %2").arg(number(t.kr20, 2), reliabilityCaveat(t))},
        {QStringLiteral("Standard error of measurement"),
         std::isnan(t.standardError)
             ? QStringLiteral("none: it needs the reliability")
             : reliabilityCaveat(t).isEmpty()
             ? QStringLiteral("%1 questions: a student's score could well lie this much "
                              "higher or lower on another day")
                   .arg(number(t.standardError, 2))
             : QStringLiteral("%1 questions: from the reliability, so it means as little")
                   .arg(number(t.standardError, 2))},
    };
    painter.setFont(font(10, true));
    qreal nameWidth = 0;
    for (const auto& f : figures)
        nameWidth = std::max(nameWidth,
                             QFontMetricsF(painter.font(), &r.writer).horizontalAdvance(f.first));
    nameWidth += mm(painter, 4);
    for (const auto& [name, value] : figures) {
        painter.setFont(font(10));
        const QRectF box = painter.boundingRect(
            QRectF(nameWidth, 0, pages.width() - nameWidth, 1e9), Qt::TextWordWrap, value);
        pages.ensure(box.height());
        painter.setFont(font(10, true));
        painter.drawText(QRectF(0, pages.y(), nameWidth, box.height()), Qt::AlignLeft, name);
        painter.setFont(font(10));
        painter.drawText(QRectF(nameWidth, pages.y(), pages.width() - nameWidth, box.height()),
                         Qt::TextWordWrap, value);
        pages.skip(box.height() + mm(painter, 1));
    }
    pages.skip(r.gap);
}

// The charts of the class, each with a line on how to read it.
void drawCharts(Report& r) {
    const TestStatistics& t = r.analysis.test;
    QPainter& painter = r.painter;
    Pages& pages = r.pages;
    const qreal chartHeight = mm(painter, 75);
    auto chart = [&](const QString& title, auto paint) {
        QFontMetricsF fm(font(11, true), &r.writer);
        pages.ensure(fm.height() * 1.5 + chartHeight);
        pages.text(title, font(11, true));
        pages.skip(fm.height() * 0.5);
        paint(painter, QRectF(0, pages.y(), pages.width(), chartHeight), r.analysis);
        pages.skip(chartHeight + r.gap);
    };
    chart(QStringLiteral("Scores"), paintScoreHistogram);
    chart(QStringLiteral("Facility: the share of students right on each question"),
          paintFacilityChart);
    pages.text(QStringLiteral("Dashed lines: %1% and %2%, below and above which a question is "
                              "flagged as almost no one or almost everyone right.")
                   .arg(std::lround(kHardFacility * 100))
                   .arg(std::lround(kEasyFacility * 100)),
               font(8.5));
    pages.skip(r.gap);
    chart(QStringLiteral("Discrimination: how well each question tells strong students from "
                         "weak"),
          paintDiscriminationChart);
    pages.text(QStringLiteral("Bars: the point-biserial correlation of the question with the "
                              "rest of the test. Dots: the upper-lower index, the facility "
                              "in the top %1% of the class minus that in the bottom %1% "
                              "(%2 each). Above 0.2 is good; below 0 is a warning.")
                   .arg(std::lround(kGroupShare * 100))
                   .arg(counted(qint64(t.groupSize), "student", "students")),
               font(8.5));
}

// One question: its figures, its options as bars, its flags.
void drawQuestion(Report& r, const ItemStatistics& item) {
    const TestStatistics& t = r.analysis.test;
    QPainter& painter = r.painter;
    Pages& pages = r.pages;
    const QString question =
        plainQuestion(r.test.TestQuestions(item.question).question.text());
    const QFontMetricsF body(font(9), &r.writer);
    painter.setFont(font(9));
    const QRectF questionBox = painter.boundingRect(
        QRectF(0, 0, pages.width(), body.height() * 2), Qt::TextWordWrap,
        question.isEmpty() ? QStringLiteral(" ") : question);
    qreal flagsHeight = 0;
    for (const ItemFlag& flag : item.flags)
        flagsHeight += painter
                           .boundingRect(QRectF(0, 0, pages.width() - mm(painter, 4), 1e9),
                                         Qt::TextWordWrap, flag.text)
                           .height();
    // At most two lines of the question: enough to recognise it.
    const qreal qh = std::min(questionBox.height(), body.height() * 2);
    const qreal bars = optionBarsHeight(painter, item);
    const qreal block = QFontMetricsF(font(10.5, true), &r.writer).height() + qh +
                        body.height() * 1.4 + bars + flagsHeight + r.gap;
    pages.ensure(block);
    pages.text(QStringLiteral("Question %1").arg(item.question), font(10.5, true));
    painter.setFont(font(9));
    const QString shown = body.elidedText(question, Qt::ElideRight,
                                          pages.width() * 2 - body.averageCharWidth() * 8);
    painter.drawText(QRectF(0, pages.y(), pages.width(), qh), Qt::TextWordWrap, shown);
    pages.skip(qh);
    pages.text(QStringLiteral("Right: %1 (%2 of %3)    Point-biserial: %4    "
                              "Upper-lower: %5")
                   .arg(percentText(item.facility))
                   .arg(item.right)
                   .arg(t.students)
                   .arg(number(item.pointBiserial, 2))
                   .arg(number(item.discrimination, 2)),
               font(9, true));
    pages.skip(body.height() * 0.2);
    paintOptionBars(
        painter,
        QRectF(mm(painter, 4), pages.y(),
               std::min(pages.width() - mm(painter, 4), mm(painter, 140)), bars),
        item);
    pages.skip(bars);
    for (const ItemFlag& flag : item.flags)
        pages.text(QStringLiteral("• ") + flag.text, font(9), mm(painter, 4));
    pages.skip(r.gap);
}

// Each question in turn, under a heading.
void drawQuestions(Report& r) {
    QPainter& painter = r.painter;
    Pages& pages = r.pages;
    pages.skip(r.gap * 2);
    pages.ensure(mm(painter, 60));
    pages.text(QStringLiteral("Question by question"), font(14, true));
    pages.skip(r.gap / 2);
    for (const ItemStatistics& item : r.analysis.items) drawQuestion(r, item);
}

// How each figure is counted, so that a teacher can check it by hand.
void drawMethods(Report& r) {
    QPainter& painter = r.painter;
    Pages& pages = r.pages;
    pages.skip(r.gap);
    pages.ensure(mm(painter, 40));
    pages.text(QStringLiteral("How the figures are counted"), font(11, true));
    pages.skip(r.gap / 2);
    for (const QString& line : classReportMethods()) pages.text(QStringLiteral("• ") + line, font(9));
}

// Draws the report into device; returns its number of pages. total is put in
// every footer ("Page 1 of total"), 0 for none.
int drawReport(QIODevice& device, const ClassAnalysis& analysis, const TestProgram& test,
               const ClassReportOptions& options, int total) {
    QPdfWriter writer(&device);
    writer.setResolution(kDpi);
    writer.setPageLayout(QPageLayout(QPageSize(options.pageSize), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    writer.setTitle(QStringLiteral("Class results: %1").arg(options.title));
    writer.setCreator(QStringLiteral("Brevox Test"));
    QPainter painter(&writer);
    Pages pages(writer, painter, total);
    Report report{writer, painter, pages, analysis, test, options, mm(painter, 4)};
    drawHeading(report);
    drawFigures(report);
    drawCharts(report);
    drawQuestions(report);
    drawMethods(report);
    return pages.page();
}

}  // namespace

QStringList classReportMethods() {
    return {
        QStringLiteral("Standard deviation: of the number right, over the class as it is "
                       "(divided by the number of students, not one less)."),
        QStringLiteral("KR-20: from that same standard deviation and each question's share "
                       "right. Under %1 students, or below 0, it means little.")
            .arg(kFewStudents),
        QStringLiteral("Standard error of measurement: that standard deviation times the "
                       "square root of 1 - KR-20."),
        QStringLiteral("Upper and lower groups: each has max(1, round(0.27 x students)) "
                       "students by number right; students tied at a group's edge share its "
                       "last places equally."),
        QStringLiteral("Upper-lower index: the share right in the upper group minus that in "
                       "the lower group. \"The weakest students did better\" means it is below 0."),
        QStringLiteral("Point-biserial: the correlation of right (1) or not (0) with the number "
                       "right on the other questions; \"–\" when every score is the same."),
        QStringLiteral("Likely wrong key: the upper group chose a wrong option strictly more "
                       "often than the key."),
        QStringLiteral("Percentages: whole percents, a half rounded to the even percent (as the "
                       "gradebook rounds), so a question's options can add up to 99% or 101%; "
                       "a decimal is shown where a whole percent would cross a flag's "
                       "threshold (%1 and %2).")
            .arg(percentText(kHardFacility), percentText(kEasyFacility)),
    };
}

QByteArray classReportPdf(const ClassAnalysis& analysis, const TestProgram& test,
                          const ClassReportOptions& options) {
    // Laid out twice: first to count the pages, then with "Page N of M" in the footers.
    QByteArray counting;
    QBuffer countBuffer(&counting);
    countBuffer.open(QIODevice::WriteOnly);
    const int total = drawReport(countBuffer, analysis, test, options, 0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    drawReport(buffer, analysis, test, options, total);
    return bytes;
}
