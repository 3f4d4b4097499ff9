// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include "formats/Conversion.h"
#include "formats/FileFormats.h"
#include "formats/ImportedTest.h"
#include "paper/PaperRequest.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The settings of tsttool's print and sheets, for the teacher's window: the
// number of versions (1 is the test's own order), the seed, the title, the
// paper, and the files to write (the hand-out and its keys, or the sheets and
// an optional roster). It only gathers them; the window does the work.
class PaperDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { HandOut, Sheets };

    // testPath names the open test: its base name is the default title, and
    // the outputs are proposed beside it. The versions, seed, paper and title
    // chosen when either dialog was last accepted for this test come back.
    PaperDialog(Kind kind, const QString& testPath, QWidget* parent = nullptr);

    // The settings as tsttool's options would give them; false with the reason
    // when a value cannot be used.
    bool read(PaperRequest* request, QString* error) const;
    QString outputPath() const;  // the hand-out or the sheets
    QString keyPath() const;     // the keys (hand-out only); empty: none
    QString rosterPath() const;  // the roster (sheets only); empty: blank sheets

    void accept() override;

private:
    void browseForPdf(QLineEdit* edit, const QString& caption);
    void browseForRoster();
    void restoreChoices();
    void saveChoices() const;

    Kind kind_;
    QString testPath_;
    QSpinBox* versions_ = nullptr;
    QLineEdit* seed_ = nullptr;
    QLineEdit* title_ = nullptr;
    QComboBox* paper_ = nullptr;
    QLineEdit* output_ = nullptr;
    QLineEdit* key_ = nullptr;
    QLineEdit* roster_ = nullptr;
    QLabel* error_ = nullptr;
};

// The settings of tsttool's import: the file to read and its format, the
// questions to take (as --questions N-M), and the test file to write.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportDialog(const QString& startFolder, QWidget* parent = nullptr);

    QString sourcePath() const;
    ImportFormat format() const;
    QString questions() const;  // "N-M", "N" or empty for all
    QString targetPath() const;

    // The format a file's name tells (.gift, .xml, .csv), if it tells one: a
    // .txt may hold GIFT or Aiken, and then its content tells (formatNote says which).
    static bool formatForFile(const QString& path, ImportFormat* format);

    void accept() override;

private:
    void sourceChosen(const QString& path);

    QLineEdit* source_ = nullptr;
    QComboBox* format_ = nullptr;
    QLineEdit* questions_ = nullptr;
    QLineEdit* target_ = nullptr;
    QLabel* formatNote_ = nullptr;
    QLabel* error_ = nullptr;
};
