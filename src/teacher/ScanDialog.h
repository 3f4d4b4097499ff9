// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

#include "jobs/ScanJob.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class QFileInfo;

// What a scan reads: a folder, or a PDF or image (PNG, JPEG, TIFF) by its name.
bool isScanInput(const QFileInfo& info);

// Choosing what to scan (PDFs, images, folders of them, added with the file
// dialogs or dropped onto the list) and the answers CSV to write.
class ScanInputsDialog : public QDialog {
    Q_OBJECT
  public:
    ScanInputsDialog(const QString& startFolder, const QString& suggestedAnswers,
                     QWidget* parent = nullptr);

    QStringList inputs() const;
    QString answersPath() const;
    QString reviewPath() const;  // empty: no review PDF
    QString rosterPath() const;  // empty: no roster to check bubbled IDs against
    void addInputs(const QStringList& paths);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void addFiles();
    void addFolder();
    // The save dialog for edit's file, starting from what is typed there.
    void chooseFileFor(QLineEdit* edit, const QString& caption, const QString& filter);
    QString typedPath(const QLineEdit* edit) const;
    void updateButtons();
    QString lastFolder() const;

    QString startFolder_;
    QListWidget* inputs_ = nullptr;
    QLineEdit* answers_ = nullptr;
    QLineEdit* review_ = nullptr;
    QLineEdit* roster_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* scan_ = nullptr;
};

// Runs the scan job on a worker thread under a progress dialog ("Reading page
// N of M"), the window kept responsive. Cancel stops within the page being
// read; the result is then cancelled and nothing was written. pageRead is told
// on the window's thread after each page (pages done, pages in all). Needs a
// QGuiApplication.
ScanResult scanWithProgress(QWidget* parent, ScanJob& job,
                            const std::function<void(int, int)>& pageRead = {});
