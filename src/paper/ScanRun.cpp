// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/ScanRun.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QHash>
#include <QSet>

#include "paper/AnswerSheet.h"
#include "paper/ReviewPdf.h"
#include "paper/SheetLayout.h"

namespace {

// What a person needs to decide a sheet's undecided questions; their rows are
// cut out now, so a long scan keeps a few kilobytes a question, not every page.
SheetToReview toReview(const TestProgram& data, const ReadSheet& sheet, const ScanPage& page,
                       qsizetype row, const QString& idProblem) {
    SheetToReview review;
    review.row = row;
    review.page = page;
    review.pageName = pageName(page);
    review.studentId = idProblem.isEmpty() ? sheet.studentId : undecidedStudentId();
    review.idProblem = idProblem;
    if (!idProblem.isEmpty()) review.idGrid = sheet.straightened.copy(idGridRect());
    review.name = sheet.code.name;
    review.version = sheet.version;
    review.printed = sheet.printed;
    for (int p = 1; p <= sheet.printed.size(); ++p) {
        if (sheet.printed.at(p - 1) != QLatin1Char('*')) continue;
        UndecidedQuestion question;
        question.position = p;
        question.record = review.version.recordAt(p);
        const QuestionRecord printed = review.version.printedRecord(data, p);
        for (int option = 1; option <= 4; ++option) {
            if (sheetOffers(printed, option)) question.offered << option;
        }
        const QRect view = questionViewRect(p);
        question.row = sheet.straightened.copy(view);
        question.rowArea = questionRowRect(p).translated(-view.topLeft());
        review.questions << question;
    }
    // The whole sheet, small, to show where the row lies and what is around it.
    const QSize small = (sheet::kFrame * kSheetThumbScale).toSize();
    if (!sheet.straightened.isNull()) {
        review.sheet = sheet.straightened.convertToFormat(QImage::Format_Grayscale8)
                           .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return review;
}

// Why the student of a sheet cannot be decided, or empty when the ID stands.
// An ID printed on a roster's sheet came from the code and stands; one bubbled
// must be read whole and, with a roster, be one of the class's.
QString idProblem(const ReadSheet& sheet, const QSet<QString>& roster) {
    if (!sheet.code.studentId.isEmpty()) return {};
    if (sheet.idUndecided) return QStringLiteral("the student ID cannot be decided");
    if (sheet.studentId.isEmpty()) return QStringLiteral("the student ID is not filled in");
    if (!roster.isEmpty() && !roster.contains(sheet.studentId))
        return QStringLiteral("the student ID %1 is not on the roster").arg(sheet.studentId);
    return {};
}

}  // namespace

QRect idGridRect(double scale) {
    const QRectF mm = sheet::idGridArea();
    return QRect(QPoint(qRound(mm.left() * scale), qRound(mm.top() * scale)),
                 QPoint(qRound(mm.right() * scale), qRound(mm.bottom() * scale)) - QPoint(1, 1));
}

QString pageName(const ScanPage& page) {
    return page.page == 0 ? page.file : QStringLiteral("%1: page %2").arg(page.file).arg(page.page);
}

QRect questionRowRect(int position, double scale) {
    using namespace sheet;
    const QPointF a = answerBubbleCentre(position, 1);
    // The number is printed right-aligned in the kFirstBubble - 4 mm before
    // bubble A; 1 mm of paper is kept past bubble D.
    const QRectF mm(a.x() - kFirstBubble, a.y() - kRowPitch / 2,
                    kFirstBubble + 3 * kBubblePitch + kBubble / 2 + 1, kRowPitch);
    // Rounded edges, so neighbouring rows share no pixel and leave none out.
    const QPoint topLeft(qRound(mm.left() * scale), qRound(mm.top() * scale));
    const QPoint bottomRight(qRound(mm.right() * scale), qRound(mm.bottom() * scale));
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

QRect questionViewRect(int position, double scale) {
    using namespace sheet;
    // 2 mm before the number, 6 mm past bubble D (the next column is further),
    // and 0.4 of a row pitch above and below: the rings stand clear of the
    // edges and the neighbours' bubbles show cut through, never whole.
    const QPointF a = answerBubbleCentre(position, 1);
    const QRectF mm(a.x() - kFirstBubble - 2, a.y() - kRowPitch * 0.9,
                    2 + kFirstBubble + 3 * kBubblePitch + kBubble / 2 + 6, kRowPitch * 1.8);
    const QRect view(
        QPoint(qRound(mm.left() * scale), qRound(mm.top() * scale)),
        QPoint(qRound(mm.right() * scale), qRound(mm.bottom() * scale)) - QPoint(1, 1));
    const QRect sheetPixels(QPoint(0, 0), (kFrame * scale).toSize());
    return view.intersected(sheetPixels);
}

QString reviewedAnswers(const SheetToReview& sheet, const QList<QChar>& decisions) {
    QString printed = sheet.printed;
    for (qsizetype i = 0; i < sheet.questions.size() && i < decisions.size(); ++i)
        printed[sheet.questions.at(i).position - 1] = decisions.at(i);
    return sheet.version.toOriginalOrder(printed);
}

ScanSummary scanPages(const TestProgram& data, int count, const QString& fingerprint,
                      const QList<ScanPage>& pages, int dpi,
                      const std::function<void(int, int)>& progress, ReviewPdf* review) {
    ScanOptions options;
    options.dpi = dpi;
    options.progress = progress;
    options.review = review;
    return scanPages(data, count, fingerprint, pages, options);
}

ScanSummary scanPages(const TestProgram& data, int count, const QString& fingerprint,
                      const QList<ScanPage>& pages, const ScanOptions& options) {
    ScanSummary summary;
    // Inputs that gave no page are named among the pages not graded, but are
    // no pages.
    summary.pages = int(std::count_if(pages.cbegin(), pages.cend(),
                                      [](const ScanPage& page) { return page.problem.isEmpty(); }));
    const SheetReader reader(data, count, fingerprint);
    ScanPageLoader loader;
    QHash<QString, QString> seen;  // student ID -> the page it was read on
    QSet<QString> roster;
    for (const Student& student : options.roster) roster.insert(student.id.trimmed());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (options.cancelled && options.cancelled()) {
            summary.cancelled = true;
            break;
        }
        const ScanPage& page = pages.at(i);
        const QString name = pageName(page);
        // The page's time runs from the start of its loading; the scan's
        // cancel is heard within the page too.
        QElapsedTimer clock;
        clock.start();
        bool overTime = false;
        const std::function<bool()> stop = [&] {
            if (options.cancelled && options.cancelled()) return true;
            if (clock.elapsed() > options.pageBudgetMs) overTime = true;
            return overTime;
        };
        const auto cancelledNow = [&] { return options.cancelled && options.cancelled(); };
        const QString overTimeText =
            QStringLiteral("%1: took longer than %2 s to read; given up")
                .arg(name)
                .arg(double(options.pageBudgetMs) / 1000.0);
        const ScanPageImage loaded = loader.load(page, options.dpi, stop);
        if (cancelledNow()) {
            summary.cancelled = true;
            break;
        }
        if (!loaded) {
            summary.notGraded << (overTime ? overTimeText
                                           : QStringLiteral("%1: %2").arg(name, loaded.error));
        } else {
            const ReadSheet sheet = reader.read(loaded.image, stop);
            if (sheet.status == ReadSheet::Stopped && cancelledNow()) {
                summary.cancelled = true;
                break;
            }
            if (sheet.sheets > 1) {
                summary.notGraded << QStringLiteral("%1: %2 sheets on this page; only one was read")
                                         .arg(name)
                                         .arg(sheet.sheets);
            }
            const qsizetype leftOutBefore = summary.notGraded.size();
            QString again;
            const QString whyNoId =
                sheet.status == ReadSheet::Read ? idProblem(sheet, roster) : QString();
            if (sheet.status == ReadSheet::Stopped) {
                summary.notGraded << overTimeText;
            } else if (sheet.status != ReadSheet::Read) {
                summary.notGraded << QStringLiteral("%1: %2").arg(name, sheet.problem);
            } else {
                const QString id = whyNoId.isEmpty() ? sheet.studentId : undecidedStudentId();
                // A student's second sheet (a sheet fed twice, a student who
                // started again) is kept: grading counts the first unless the
                // teacher chooses this one.
                if (whyNoId.isEmpty() && seen.contains(id)) {
                    again = QStringLiteral(
                                "student %1 again (first on %2): both sheets are kept, "
                                "and grading counts the first unless another is "
                                "chosen")
                                .arg(id, seen.value(id));
                } else if (whyNoId.isEmpty()) {
                    seen.insert(id, name);
                }
                summary.rows.append({id, sheet.code.name, sheet.code.version, sheet.answers});
                if (!summary.seed) summary.seed = sheet.code.seed;
                const QStringList undecided = sheet.undecidedNumbers();
                const QString questions =
                    undecided.isEmpty()
                        ? QString()
                        : QStringLiteral("%1 %2 undecided")
                              .arg(undecided.size() == 1 ? QStringLiteral("question")
                                                         : QStringLiteral("questions"),
                                   undecided.join(QStringLiteral(", ")));
                if (!whyNoId.isEmpty()) {
                    summary.toReview
                        << QStringLiteral("%1: %2, written as %3%4")
                               .arg(name, whyNoId, id,
                                    questions.isEmpty() ? QString()
                                                        : QStringLiteral("; ") + questions);
                } else if (!again.isEmpty()) {
                    summary.toReview
                        << QStringLiteral("%1: %2%3")
                               .arg(name, again,
                                    questions.isEmpty() ? QString()
                                                        : QStringLiteral("; ") + questions);
                } else if (!questions.isEmpty()) {
                    summary.toReview << QStringLiteral("%1: student %2: %3")
                                            .arg(name, sheet.studentId, questions);
                }
                if (options.keepReview && (!whyNoId.isEmpty() || !questions.isEmpty())) {
                    summary.review << toReview(data, sheet, page, summary.rows.size() - 1, whyNoId);
                }
            }
            // The review has every sheet found; one left out says why, as above.
            if (options.review && sheet.status == ReadSheet::Read) {
                const QString why = summary.notGraded.size() > leftOutBefore
                                        ? summary.notGraded.last().mid(name.size() + 2)
                                        : QString();
                options.review->add(name, sheet, why, whyNoId,
                                    again.isEmpty()
                                        ? QString()
                                        : again.at(0).toUpper() + again.mid(1) + QLatin1Char('.'));
            }
        }
        if (options.progress) options.progress(int(i + 1), int(pages.size()));
    }
    return summary;
}
