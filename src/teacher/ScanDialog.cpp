// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/ScanDialog.h"
#include "teacher/Named.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <memory>


namespace {

// Gathers the scanned sheets and the file names for a scan, and runs a scan on a thread of its own
// behind a progress dialog. In the inputs dialog, pickers and drops both feed one list through
// addInputs(), and Scan is enabled only while there is an input and an answers path.
// scanWithProgress() takes a job from its caller and holds the caller until the worker has ended.
// The worker's figures come back as queued calls on the window's thread; the two threads share a
// stop flag and the result.
QStringList droppedInputs(const QMimeData* mime) {
    QStringList paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile() && isScanInput(QFileInfo(url.toLocalFile())))
            paths << url.toLocalFile();
    }
    return paths;
}

}  // namespace

bool isScanInput(const QFileInfo& info) {
    // As listScanPages takes them.
    static const QStringList kinds{QStringLiteral("pdf"), QStringLiteral("png"),
                                   QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("tif"), QStringLiteral("tiff")};
    // A folder passes whatever it holds. A file is judged by its last suffix without regard to
    // case: "Page1.TIFF" passes, "notes.txt" does not. A path that does not exist is neither and
    // is refused.
    return info.isDir() || (info.isFile() && kinds.contains(info.suffix().toLower()));
}

// startFolder has two uses: the pickers open there while nothing else is chosen, and typedPath()
// puts names typed without a folder there.
ScanInputsDialog::ScanInputsDialog(const QString& startFolder, const QString& suggestedAnswers,
                                   QWidget* parent)
    : QDialog(parent), startFolder_(startFolder) {
    setObjectName(QStringLiteral("scanInputsDialog"));
    setWindowTitle(tr("Scan Answer Sheets"));
    setAcceptDrops(true);

    auto* layout = new QVBoxLayout(this);
    auto* inputsLabel = named(
        new QLabel(tr("&Scanned sheets: a scanner's PDF, images (PNG, JPEG, TIFF), or folders "
                      "of them. Add them below or drop them here.")),
        QStringLiteral("scanInputsLabel"), tr("Scanned sheets"));
    inputsLabel->setWordWrap(true);
    layout->addWidget(inputsLabel);

    auto* row = new QHBoxLayout;
    inputs_ = named(new QListWidget, QStringLiteral("scanInputList"), tr("Scanned sheets"));
    inputs_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The buddy makes the label's shortcut, Alt+S, move the focus to the list, which has no
    // caption of its own to carry one.
    inputsLabel->setBuddy(inputs_);
    row->addWidget(inputs_, 1);
    auto* buttons = new QVBoxLayout;
    auto* addFiles = named(new QPushButton(tr("Add &Files...")),
                           QStringLiteral("addScanFilesButton"), tr("Add Files"));
    auto* addFolder = named(new QPushButton(tr("Add F&older...")),
                            QStringLiteral("addScanFolderButton"), tr("Add Folder"));
    remove_ = named(new QPushButton(tr("&Remove")), QStringLiteral("removeScanInputButton"),
                    tr("Remove"));
    buttons->addWidget(addFiles);
    buttons->addWidget(addFolder);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);

    auto* answersRow = new QHBoxLayout;
    auto* answersLabel = named(new QLabel(tr("&Answers file:")), QStringLiteral("answersFileLabel"),
                               tr("Answers file"));
    answers_ = named(new QLineEdit(suggestedAnswers), QStringLiteral("answersFileEdit"),
                     tr("Answers file"));
    answersLabel->setBuddy(answers_);
    auto* browse = named(new QPushButton(tr("&Browse...")), QStringLiteral("answersBrowseButton"),
                         tr("Browse for the answers file"));
    answersRow->addWidget(answersLabel);
    answersRow->addWidget(answers_, 1);
    answersRow->addWidget(browse);
    layout->addLayout(answersRow);

    auto* reviewRow = new QHBoxLayout;
    auto* reviewLabel = named(new QLabel(tr("Review &PDF (optional):")),
                              QStringLiteral("reviewFileLabel"), tr("Review PDF"));
    review_ = named(new QLineEdit, QStringLiteral("reviewFileEdit"), tr("Review PDF"));
    review_->setPlaceholderText(tr("every sheet with its marks circled"));
    reviewLabel->setBuddy(review_);
    auto* reviewBrowse =
        named(new QPushButton(tr("Bro&wse...")), QStringLiteral("reviewBrowseButton"),
              tr("Browse for the review PDF"));
    reviewRow->addWidget(reviewLabel);
    reviewRow->addWidget(review_, 1);
    reviewRow->addWidget(reviewBrowse);
    layout->addLayout(reviewRow);

    auto* rosterRow = new QHBoxLayout;
    auto* rosterLabel = named(new QLabel(tr("R&oster (optional):")),
                              QStringLiteral("scanRosterLabel"), tr("Roster"));
    roster_ = named(new QLineEdit, QStringLiteral("scanRosterEdit"), tr("Roster"));
    roster_->setPlaceholderText(tr("the class: a bubbled ID not on it is left to you"));
    rosterLabel->setBuddy(roster_);
    auto* rosterBrowse =
        named(new QPushButton(tr("Brow&se...")), QStringLiteral("scanRosterBrowseButton"),
              tr("Browse for the roster"));
    rosterRow->addWidget(rosterLabel);
    rosterRow->addWidget(roster_, 1);
    rosterRow->addWidget(rosterBrowse);
    layout->addLayout(rosterRow);

    auto* box = named(new QDialogButtonBox(QDialogButtonBox::Cancel),
                      QStringLiteral("scanInputsButtons"), tr("Scan or cancel"));
    // The accept role makes this button send the box's accepted signal, as a standard Ok would.
    scan_ = named(box->addButton(tr("S&can"), QDialogButtonBox::AcceptRole),
                  QStringLiteral("startScanButton"), tr("Scan"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelScanInputsButton"));
    box->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Cancel"));
    layout->addWidget(box);

    connect(addFiles, &QPushButton::clicked, this, &ScanInputsDialog::addFiles);
    connect(addFolder, &QPushButton::clicked, this, &ScanInputsDialog::addFolder);
    connect(remove_, &QPushButton::clicked, this, [this] {
        // Deleting an item also takes it out of its list widget. selectedItems() returns a list of
        // its own, so it does not change while the items go. The buttons are refreshed afterwards
        // because Scan must go off when the last sheet is removed.
        qDeleteAll(inputs_->selectedItems());
        updateButtons();
    });
    connect(browse, &QPushButton::clicked, this,
            [this] { chooseFileFor(answers_, tr("Answers File"), tr("CSV files (*.csv)")); });
    // A roster is only read, so this opens an existing file. The answers file and the review PDF
    // go through a save dialog, which can also name a new file.
    connect(rosterBrowse, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, tr("Roster"), lastFolder(), tr("CSV files (*.csv)"));
        if (!path.isEmpty()) roster_->setText(QDir::toNativeSeparators(path));
    });
    connect(reviewBrowse, &QPushButton::clicked, this,
            [this] { chooseFileFor(review_, tr("Review PDF"), tr("PDF files (*.pdf)")); });
    connect(inputs_, &QListWidget::itemSelectionChanged, this, &ScanInputsDialog::updateButtons);
    connect(answers_, &QLineEdit::textChanged, this, &ScanInputsDialog::updateButtons);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The list starts empty, so without this call Remove and Scan would be enabled until the first
    // change.
    updateButtons();
    resize(620, 380);
}

// Reads the absolute path kept as each item's data, not the item's text, which is in the
// platform's native form.
QStringList ScanInputsDialog::inputs() const {
    QStringList paths;
    for (int i = 0; i < inputs_->count(); ++i)
        paths << inputs_->item(i)->data(Qt::UserRole).toString();
    return paths;
}

// A name typed without a folder goes next to the test, not into the folder
// the program happened to start in.
QString ScanInputsDialog::typedPath(const QLineEdit* edit) const {
    // With the start folder "/tests", "marks.csv" becomes "/tests/marks.csv", while an absolute
    // path keeps its own folder. An empty field stays empty, which updateButtons() relies on to
    // tell that no answers file is named.
    const QString typed = edit->text().trimmed();
    return typed.isEmpty() ? typed
                           : QDir(startFolder_).absoluteFilePath(QDir::fromNativeSeparators(typed));
}

QString ScanInputsDialog::answersPath() const { return typedPath(answers_); }
QString ScanInputsDialog::reviewPath() const { return typedPath(review_); }

QString ScanInputsDialog::rosterPath() const { return typedPath(roster_); }

void ScanInputsDialog::addInputs(const QStringList& paths) {
    const QStringList present = inputs();
    for (const QString& path : paths) {
        // Made absolute before the comparison, so a sheet already in the list is recognised even
        // when its path is given in relative form.
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (present.contains(absolute)) continue;
        // Passing the list as the parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(QDir::toNativeSeparators(absolute), inputs_);
        item->setData(Qt::UserRole, absolute);
    }
    // Adding items need not change the selection, so the selection signal cannot be relied on to
    // enable Scan.
    updateButtons();
}

QString ScanInputsDialog::lastFolder() const {
    const QStringList paths = inputs();
    if (paths.isEmpty()) return startFolder_;
    // For a folder in the list this is its parent: "/scans/class1" gives "/scans", where the next
    // class's folder is likely to be.
    return QFileInfo(paths.last()).absolutePath();
}

void ScanInputsDialog::addFiles() {
    // A cancelled picker returns an empty list, which adds nothing.
    addInputs(QFileDialog::getOpenFileNames(
        this, tr("Add Scanned Sheets"), lastFolder(),
        tr("Scans (*.pdf *.png *.jpg *.jpeg *.tif *.tiff);;All files (*)")));
}

void ScanInputsDialog::addFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Add a Folder of Scans"), lastFolder());
    if (!folder.isEmpty()) addInputs({folder});
}

void ScanInputsDialog::chooseFileFor(QLineEdit* edit, const QString& caption,
                                     const QString& filter) {
    // The picker starts at the file the field names, completed by typedPath(), or in the start
    // folder while the field is empty. Cancelling leaves the field alone.
    const QString typed = typedPath(edit);
    const QString path = QFileDialog::getSaveFileName(
        this, caption, typed.isEmpty() ? startFolder_ : typed, filter);
    if (!path.isEmpty()) edit->setText(QDir::toNativeSeparators(path));
}

void ScanInputsDialog::updateButtons() {
    remove_->setEnabled(!inputs_->selectedItems().isEmpty());
    // answersPath() is trimmed, so a field holding only spaces keeps Scan off.
    scan_->setEnabled(inputs_->count() > 0 && !answersPath().isEmpty());
}

void ScanInputsDialog::dragEnterEvent(QDragEnterEvent* event) {
    // One usable file or folder is enough to take the drag; the rest are left out at the drop.
    // Without the acceptance here, Qt would not deliver the drop at all.
    if (!droppedInputs(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void ScanInputsDialog::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedInputs(event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    addInputs(paths);
}

// Returns only when the worker has ended, but runs an event loop meanwhile, so the progress dialog
// keeps painting and Cancel works. pageRead may be empty; when given, it is called on the thread
// that called this function, not on the worker.
ScanResult scanWithProgress(QWidget* parent, ScanJob& job,
                            const std::function<void(int, int)>& pageRead) {
    // prepare() runs here, before the worker starts, because the bar's range needs the number of
    // pages.
    const int total = int(job.prepare().pages.size());
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("scanProgress"));
    progress.setAccessibleName(QObject::tr("Scan progress"));
    progress.setWindowTitle(QObject::tr("Scanning"));
    auto* cancel = named(new QPushButton(QObject::tr("Cancel")), QStringLiteral("cancelScanButton"),
                         QObject::tr("Cancel the scan"));
    progress.setCancelButton(cancel);  // the dialog takes these three
    auto* label = named(new QLabel, QStringLiteral("scanProgressLabel"), QObject::tr("Scan progress"));
    progress.setLabel(label);
    // What the line says now, for a screen reader: its name stays "Scan progress".
    auto setLabelText = [&progress, label](const QString& text) {
        progress.setLabelText(text);
        label->setAccessibleDescription(text);
    };
    progress.setBar(
        named(new QProgressBar, QStringLiteral("scanProgressBar"), QObject::tr("Pages read")));
    // Modal for the whole program: the test must not change under the scan.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // With these two left on, the dialog would reset and hide itself on reaching the last page,
    // while the worker may still be busy.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setRange(0, total);
    progress.setValue(0);
    setLabelText(QObject::tr("Reading page %1 of %2").arg(1).arg(total));
    progress.show();

    // Set on the window's thread, read by the scan before each page and between
    // the steps of reading one.
    std::atomic<bool> stop{false};
    // This only asks the scan to stop. The worker goes on until it next looks at the flag, and the
    // label says so in the meantime.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        stop = true;
        setLabelText(QObject::tr("Stopping..."));
    });

    // On the scan's thread: hand the figures to the window's.
    const JobProgress progressed = [&](qint64 done, qint64 all) {
        // Widgets may be touched only on their own thread, so the call is queued to the dialog's.
        // done and all are copied because they are gone by the time it runs. The other captures
        // are references to things that outlive the worker, as this function waits for it.
        QMetaObject::invokeMethod(
            &progress,
            [&, done = int(done), all = int(all)] {
                progress.setValue(done);
                // done counts the pages already read: after 3 of 10 the line says page 4 of 10. At
                // 10 of 10 there is no next page to name, and after a cancel "Stopping..." must
                // not be overwritten.
                if (!stop && done < all)
                    setLabelText(QObject::tr("Reading page %1 of %2").arg(done + 1).arg(all));
                if (pageRead) pageRead(done, all);
            },
            Qt::QueuedConnection);
    };

    ScanResult result;
    // The worker writes result with no lock. That holds only because this thread does not touch it
    // until wait() has returned.
    std::unique_ptr<QThread> thread(QThread::create(
        [&] { result = job.run(progressed, [&stop] { return stop.load(); }); }));
    QEventLoop loop;
    // Connected before start(), so that even a very short scan cannot finish unseen and leave the
    // loop running for good. The signal comes from the worker and is queued, so it also takes
    // effect if sent before exec().
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // finished is sent just before the thread really ends. Waiting makes result complete, and lets
    // the thread object be destroyed without still running.
    thread->wait();
    // The last page's figures, still queued, before the dialog goes.
    QCoreApplication::sendPostedEvents(&progress, QEvent::MetaCall);
    // Even when the last page was read before the scan saw it.
    if (stop) result.cancelled = true;
    return result;
}
