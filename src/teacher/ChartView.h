// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

#include "classresults/ItemAnalysis.h"

// One of the class report's charts on screen, painted by the report's own
// chart functions into the widget, so the window shows what the PDF prints.
class ChartView : public QWidget {
    Q_OBJECT
public:
    enum Kind {
        Scores,     // the score histogram
        Questions,  // facility above, discrimination below
        Options,    // every question's option bars, one under another
    };

    explicit ChartView(Kind kind, QWidget* parent = nullptr);

    // Shows analysis, or the hint to grade a class when null. The analysis
    // must outlive its showing.
    void setAnalysis(const ClassAnalysis* analysis);
    const ClassAnalysis* analysis() const { return analysis_; }

    // The questions' texts, the first for question 1, shown above their option bars.
    void setQuestionTexts(const QStringList& texts);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    const ClassAnalysis* analysis_ = nullptr;
    QStringList questionTexts_;
};
