// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/PrintedOrder.h"

// Installs on options a callback that finds a row's version by number and rewrites its answers in
// place, refusing with a reason a number not in versions or a count that differs from the
// version's size.
void gradeInPrintedOrder(ClassGradingOptions& options, const QList<Version>& versions) {
    // The list is captured by value, so the callback stays usable after versions is gone.
    options.toOriginalOrder = [versions](int number, QString& answers, QString* error) {
        for (const Version& version : versions) {
            if (version.number() != number) continue;
            if (answers.size() != version.size()) {
                *error = QStringLiteral("%1 answers for a test of %2 questions")
                             .arg(answers.size())
                             .arg(version.size());
                return false;
            }
            answers = version.toOriginalOrder(answers);
            return true;
        }
        *error = QStringLiteral("no version %1 was printed").arg(number);
        return false;
    };
}
