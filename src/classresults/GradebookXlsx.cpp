// SPDX-License-Identifier: GPL-3.0-or-later
#include "classresults/GradebookXlsx.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <xlsxwriter.h>

namespace {

// xlsx holds at most this many rows; the heading takes one.
constexpr lxw_row_t kMaxRows = 1048576;

// Rounds to the nearest hundredth, halves away from zero: 66.666 becomes 6666.6, then 6667, then
// 66.67.
double twoDecimals(double value) { return std::round(value * 100) / 100; }

}  // namespace

struct GradebookXlsx::State {
    int count = 0;
    // Not owned, and read again for each graded student, so it must outlive the gradebook.
    const GradingDecisions* decisions = nullptr;
    QTemporaryDir dir;
    QString file;
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* bold = nullptr;
    // Zero-based row that text and number write to; it moves on only once a student's cells are
    // done.
    lxw_row_t row = 0;
    QString error;
    // One rule for each question, with Q1 at index 0.
    std::vector<QuestionDecision::Rule> rules;

    // Keeps the first error only. Once it is set, ok() is false, so later rows are skipped and
    // save reports that first cause.
    void fail(lxw_error e) {
        if (e != LXW_NO_ERROR && error.isEmpty())
            error = QString::fromUtf8(lxw_strerror(e));
    }
    void text(lxw_col_t col, const QString& value, lxw_format* format = nullptr) {
        fail(worksheet_write_string(sheet, row, col, value.toUtf8().constData(), format));
    }
    void number(lxw_col_t col, double value) {
        fail(worksheet_write_number(sheet, row, col, value, nullptr));
    }
};

GradebookXlsx::GradebookXlsx(int count, const GradingDecisions* decisions)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.count = count;
    s.decisions = decisions;
    for (int q = 1; q <= count; ++q)
        s.rules.push_back(decisions ? decisions->at(q).rule : QuestionDecision::Key);
    // Returning here leaves workbook null, which tells the destructor there is nothing to close.
    if (!s.dir.isValid()) {
        s.error = QStringLiteral("cannot make a temporary folder: %1").arg(s.dir.errorString());
        return;
    }
    s.file = s.dir.filePath(QStringLiteral("gradebook.xlsx"));
    // tmpdir below points into this buffer, so it has to live until workbook_new_opt has returned.
    const QByteArray tmp = s.dir.path().toLocal8Bit();
    lxw_workbook_options options = {};
    // In this mode the library flushes a row when a later one is begun, so rows must be written
    // top to bottom and never revisited.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmp.constData());
    s.workbook = workbook_new_opt(QFile::encodeName(s.file).constData(), &options);
    if (!s.workbook) {
        s.error = QStringLiteral("cannot start the spreadsheet");
        return;
    }
    s.sheet = workbook_add_worksheet(s.workbook, "Gradebook");
    s.bold = workbook_add_format(s.workbook);
    format_set_bold(s.bold);
    QStringList heading = {QStringLiteral("student_id"), QStringLiteral("name"),
                           QStringLiteral("version"), QStringLiteral("right"),
                           QStringLiteral("percent")};
    // These conditions must match those in add, or the values would slide under the wrong
    // headings.
    if (decisions) {
        heading << QStringLiteral("points") << QStringLiteral("points_percent");
        if (decisions->passMark) heading << QStringLiteral("passed");
    }
    for (int q = 1; q <= count; ++q) heading << QStringLiteral("Q%1").arg(q);
    for (qsizetype c = 0; c < heading.size(); ++c) s.text(lxw_col_t(c), heading.at(c), s.bold);
    worksheet_freeze_panes(s.sheet, 1, 2);
    s.row = 1;
}

GradebookXlsx::~GradebookXlsx() {
    if (state_->workbook) {
        // Closing writes the file; it is in the temporary folder and goes with it.
        workbook_close(state_->workbook);
    }
}

bool GradebookXlsx::ok() const { return state_->error.isEmpty(); }
QString GradebookXlsx::error() const { return state_->error; }

void GradebookXlsx::add(const GradedStudent& student) {
    State& s = *state_;
    if (!ok()) return;
    // Rows count from zero, so 1048575 is the last usable one, and with the heading in row 0 that
    // leaves room for 1048575 students.
    if (s.row >= kMaxRows) {
        s.error = QStringLiteral("more than %1 students: past what a spreadsheet holds")
                      .arg(kMaxRows - 1);
        return;
    }
    lxw_col_t c = 0;
    s.text(c++, student.id);
    s.text(c++, student.name);
    if (student.version > 0) s.number(c, student.version);
    // Steps past the version column even when it was left blank, keeping the later values under
    // their headings.
    ++c;
    s.number(c++, student.rightCount);
    s.number(c++, student.percent);
    if (s.decisions) {
        s.number(c++, twoDecimals(student.points));
        s.number(c++, twoDecimals(student.pointsPercent));
        if (s.decisions->passMark)
            s.text(c++, student.passed ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    for (int q = 0; q < s.count; ++q) {
        const QChar a = student.answers.at(q);
        QString cell;
        // Drop is tested first, so a dropped question shows as (B) whether or not the answer was
        // right; otherwise a right B stays B and a wrong one becomes XBX.
        if (s.rules[std::size_t(q)] == QuestionDecision::Drop) {
            cell = QStringLiteral("(%1)").arg(a);
        } else if (student.right.value(q)) {
            cell = a;
        } else {
            cell = QStringLiteral("X%1X").arg(a);
        }
        s.text(c++, cell);
    }
    ++s.row;
}

void GradebookXlsx::addAbsent(const QString& id, const QString& name, const QString& mark) {
    State& s = *state_;
    if (!ok()) return;
    if (s.row >= kMaxRows) {
        s.error = QStringLiteral("more than %1 students: past what a spreadsheet holds")
                      .arg(kMaxRows - 1);
        return;
    }
    s.text(0, id);
    s.text(1, name);
    // Column 3 is "right"; column 2, the version, stays empty.
    s.text(3, mark);
    ++s.row;
}

// Call it once, after the last row, since closing frees the workbook and its sheet.
FileResult GradebookXlsx::save(const QString& path) {
    State& s = *state_;
    if (!ok()) return FileResult::failure(s.error);
    const lxw_error closed = workbook_close(s.workbook);
    // Cleared before the result is checked, because the workbook is freed even when closing fails
    // and the destructor would close it again.
    s.workbook = nullptr;
    if (closed != LXW_NO_ERROR)
        return FileResult::failure(QString::fromUtf8(lxw_strerror(closed)));
    QFile file(s.file);
    if (!file.open(QIODevice::ReadOnly)) return FileResult::failure(file.errorString());
    return writeFileAtomically(path, file.readAll());
}
