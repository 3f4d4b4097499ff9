// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/ScanRun.h"

#include <QHash>

#include "paper/ReviewPdf.h"

QString pageName(const ScanPage& page) {
    return page.page == 0 ? page.file : QStringLiteral("%1: page %2").arg(page.file).arg(page.page);
}

ScanSummary scanPages(const TestProgram& data, int count, const QString& fingerprint,
                      const QList<ScanPage>& pages, int dpi,
                      const std::function<void(int, int)>& progress, ReviewPdf* review) {
    ScanSummary summary;
    summary.pages = int(pages.size());
    const SheetReader reader(data, count, fingerprint);
    QHash<QString, QString> seen;  // student ID -> the page it was read on
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const ScanPage& page = pages.at(i);
        const QString name = pageName(page);
        QString error;
        const QImage image = loadScanPage(page, dpi, &error);
        if (image.isNull()) {
            summary.notGraded << QStringLiteral("%1: %2").arg(name, error);
        } else {
            const ReadSheet sheet = reader.read(image);
            if (review && sheet.status == ReadSheet::Read) review->add(name, sheet);
            if (sheet.status != ReadSheet::Read) {
                summary.notGraded << QStringLiteral("%1: %2").arg(name, sheet.problem);
            } else if (sheet.idUndecided || sheet.studentId.isEmpty()) {
                summary.notGraded << QStringLiteral("%1: the student ID %2")
                                         .arg(name, sheet.idUndecided
                                                        ? QStringLiteral("cannot be decided")
                                                        : QStringLiteral("is not filled in"));
            } else if (seen.contains(sheet.studentId)) {
                summary.notGraded << QStringLiteral("%1: student %2 again (first on %3)")
                                         .arg(name, sheet.studentId, seen.value(sheet.studentId));
            } else {
                seen.insert(sheet.studentId, name);
                summary.rows.append(
                    {sheet.studentId, sheet.code.name, sheet.code.version, sheet.answers});
                QStringList undecided;
                for (int q = 0; q < sheet.answers.size(); ++q) {
                    if (sheet.answers.at(q) == QLatin1Char('*'))
                        undecided << QString::number(q + 1);
                }
                if (!undecided.isEmpty()) {
                    summary.toReview
                        << QStringLiteral("%1: student %2: %3 %4 undecided")
                               .arg(name, sheet.studentId,
                                    undecided.size() == 1 ? QStringLiteral("question")
                                                          : QStringLiteral("questions"),
                                    undecided.join(QStringLiteral(", ")));
                }
            }
        }
        if (progress) progress(int(i + 1), int(pages.size()));
    }
    return summary;
}
