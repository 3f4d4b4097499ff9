// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/GradebookModel.h"

#include <QColor>

// Turns graded rows into the cells, headers and colours of a table that views can only read.
// setRows swaps the whole content inside one model reset. After that the cell and header methods
// place a column by kFirstAnswer and firstAnswer(): fixed, decisions' or answer column, so all of
// them shift together when extra_ grows. Each row must hold an answer and a right mark for every
// question counted, as both are read by question index.
GradebookModel::GradebookModel(QObject* parent) : QAbstractTableModel(parent) {}

void GradebookModel::setRows(const QList<GradedStudent>& rows, int count,
                             const GradingDecisions* decisions) {
    beginResetModel();
    rows_ = rows;
    count_ = rows.isEmpty() ? 0 : count;
    extra_.clear();
    // Sized even without decisions, because text() and isWrong() index it for every answer column.
    dropped_ = QList<bool>(count_, false);
    if (decisions && count_ > 0) {
        extra_ << QStringLiteral("points") << QStringLiteral("points_percent");
        if (decisions->passMark) extra_ << QStringLiteral("passed");
        // Decisions number questions from 1, dropped_ from 0.
        for (int q = 0; q < count_; ++q)
            dropped_[q] = decisions->at(q + 1).rule == QuestionDecision::Drop;
    }
    endResetModel();
}

int GradebookModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int GradebookModel::columnCount(const QModelIndex& parent) const {
    // With 40 questions and all three decisions' columns this gives 5 + 3 + 40 = 48.
    return parent.isValid() || count_ == 0 ? 0 : firstAnswer() + count_;
}

QString GradebookModel::text(int row, int column) const {
    const GradedStudent& r = rows_.at(row);
    switch (column) {
    case 0: return r.id;
    case 1: return r.name;
    case 2: return r.version > 0 ? QString::number(r.version) : QString();
    case 3: return QString::number(r.rightCount);
    case 4: return QString::number(r.percent);
    default: break;
    }
    if (column < firstAnswer()) {
        const QString& extra = extra_.at(column - kFirstAnswer);
        if (extra == QLatin1String("points")) return pointsText(r.points);
        if (extra == QLatin1String("points_percent")) return pointsText(r.pointsPercent);
        return r.passed ? QStringLiteral("yes") : QStringLiteral("no");
    }
    const int q = column - firstAnswer();
    const QChar letter = r.answers.at(q);
    // Tested before the right mark, so a dropped question's answer is bracketed and never framed
    // by X; isWrong() likewise leaves it without the background.
    if (dropped_.at(q)) return QStringLiteral("(%1)").arg(letter);
    return r.right.at(q) ? QString(letter) : QStringLiteral("X%1X").arg(letter);
}

bool GradebookModel::isWrong(int row, int column) const {
    if (column < firstAnswer()) return false;
    const int q = column - firstAnswer();
    return !dropped_.at(q) && !rows_.at(row).right.at(q);
}

QVariant GradebookModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::BackgroundRole:
        if (isWrong(index.row(), index.column())) return QColor(0xf8, 0xd7, 0xda);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() != 1) return int(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

QVariant GradebookModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const kFixed[] = {"student_id", "name", "version", "right", "percent"};
    if (section < kFirstAnswer) return QString::fromLatin1(kFixed[section]);
    if (section < firstAnswer()) return extra_.at(section - kFirstAnswer);
    // With points and points_percent shown, firstAnswer() is 7, so section 7 becomes Q1.
    return QStringLiteral("Q%1").arg(section - firstAnswer() + 1);
}
