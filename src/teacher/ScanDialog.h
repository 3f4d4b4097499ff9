// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

#include "model/TestProgram.h"
#include "paper/ScanRun.h"

class QIODevice;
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

// Reads pages on a worker thread under a progress dialog ("Reading page N of
// M"), the window kept responsive. Cancel stops within the page being read;
// then it returns false and *summary is to be thrown away. With reviewDevice, the review PDF
// is written to it as the scan goes (*reviewPages: its pages). pageRead is told
// on the window's thread after each page (pages done, pages in all). A bubbled
// ID not on roster (when given) is left undecided. Needs a QGuiApplication.
bool scanWithProgress(QWidget* parent, const TestProgram& data, int count,
                      const QString& fingerprint, const QList<ScanPage>& pages,
                      ScanSummary* summary, QIODevice* reviewDevice = nullptr,
                      int* reviewPages = nullptr,
                      const std::function<void(int, int)>& pageRead = {},
                      const QList<Student>& roster = {});
