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
    review.condition = sheet.condition;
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

namespace {

// What a scan keeps from page to page.
struct ScanState {
    const TestProgram& data;
    const ScanOptions& options;
    ScanSummary& summary;
    QHash<QString, QString> seen;  // student ID -> the page it was read on
    QSet<QString> roster;
};

// "N questions undecided", or empty.
QString undecidedText(const ReadSheet& sheet) {
    const QStringList undecided = sheet.undecidedNumbers();
    if (undecided.isEmpty()) return {};
    return QStringLiteral("%1 %2 undecided")
        .arg(undecided.size() == 1 ? QStringLiteral("question") : QStringLiteral("questions"),
             undecided.join(QStringLiteral(", ")));
}

// One sheet of a page: a row when it was read, else named among the pages not
// graded; and its page in the review.
void addSheet(ScanState& state, const ReadSheet& sheet, const ScanPage& page, const QString& name,
              const QString& overTimeText) {
    ScanSummary& summary = state.summary;
    const ScanOptions& options = state.options;
    const qsizetype leftOutBefore = summary.notGraded.size();
    QString again;
    const QString whyNoId =
        sheet.status == ReadSheet::Read ? idProblem(sheet, state.roster) : QString();
    if (sheet.status == ReadSheet::Stopped) {
        summary.notGraded << overTimeText;
    } else if (sheet.status != ReadSheet::Read) {
        summary.notGraded << QStringLiteral("%1: %2").arg(name, sheet.problem);
    } else {
        const QString id = whyNoId.isEmpty() ? sheet.studentId : undecidedStudentId();
        // A student's second sheet (a sheet fed twice, a student who started
        // again) is kept: grading counts the first unless the teacher chooses
        // this one.
        if (whyNoId.isEmpty() && state.seen.contains(id)) {
            again = QStringLiteral(
                        "student %1 again (first on %2): both sheets are kept, and grading "
                        "counts the first unless another is chosen")
                        .arg(id, state.seen.value(id));
        } else if (whyNoId.isEmpty()) {
            state.seen.insert(id, name);
        }
        summary.rows.append({id, sheet.code.name, sheet.code.version, sheet.answers});
        if (!summary.seed) summary.seed = sheet.code.seed;
        const QString questions = undecidedText(sheet);
        const QString more = questions.isEmpty() ? QString() : QStringLiteral("; ") + questions;
        if (!whyNoId.isEmpty()) {
            summary.toReview
                << QStringLiteral("%1: %2, written as %3%4").arg(name, whyNoId, id, more);
        } else if (!again.isEmpty()) {
            summary.toReview << QStringLiteral("%1: %2%3").arg(name, again, more);
        } else if (!questions.isEmpty()) {
            summary.toReview
                << QStringLiteral("%1: student %2: %3").arg(name, sheet.studentId, questions);
        }
        if (options.keepReview && (!whyNoId.isEmpty() || !questions.isEmpty())) {
            summary.review << toReview(state.data, sheet, page, summary.rows.size() - 1, whyNoId);
            summary.review.last().pageName = name;
        }
    }
    // The review has every sheet found; one left out says why, as above.
    if (options.review && sheet.status == ReadSheet::Read) {
        const QString why = summary.notGraded.size() > leftOutBefore
                                ? summary.notGraded.last().mid(name.size() + 2)
                                : QString();
        options.review->add(
            name, sheet, why, whyNoId,
            again.isEmpty() ? QString() : again.at(0).toUpper() + again.mid(1) + QLatin1Char('.'));
    }
}

}  // namespace

ScanSummary scanPages(const TestProgram& data, int count, const QString& fingerprint,
                      const QList<ScanPage>& pages, const ScanOptions& options) {
    ScanSummary summary;
    // Inputs that gave no page are named among the pages not graded, but are
    // no pages.
    summary.pages = int(std::count_if(pages.cbegin(), pages.cend(),
                                      [](const ScanPage& page) { return page.problem.isEmpty(); }));
    const SheetReader reader(data, count, fingerprint);
    ScanPageLoader loader;
    ScanState state{data, options, summary, {}, {}};
    for (const Student& student : options.roster) state.roster.insert(student.id.trimmed());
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
        const QString overTimeText = QStringLiteral("%1: took longer than %2 s to read; given up")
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
            const QList<ReadSheet> sheets = reader.readAll(loaded.image, stop);
            if (sheets.constLast().status == ReadSheet::Stopped && cancelledNow()) {
                summary.cancelled = true;
                break;
            }
            // Several sheets on one page: each named by its place, left to right.
            for (qsizetype k = 0; k < sheets.size(); ++k) {
                const QString sheetName = sheets.size() == 1 ? name
                                                             : QStringLiteral("%1, sheet %2 of %3")
                                                                   .arg(name)
                                                                   .arg(k + 1)
                                                                   .arg(sheets.size());
                addSheet(state, sheets.at(k), page, sheetName, overTimeText);
            }
        }
        if (options.progress) options.progress(int(i + 1), int(pages.size()));
    }
    return summary;
}
