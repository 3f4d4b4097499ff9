// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/PaperDialog.h"
#include "teacher/Named.h"
#include "formats/FormatDetection.h"
#include "teacher/Words.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A path field with its Browse button, one row of a form.
QWidget* pathRow(QLineEdit* edit, QPushButton* browse) {
    // The row has no parent yet: adding it to the form hands it over. Its layout makes the edit
    // and the button its children, which is how layOutForm() finds the edit again. The zero
    // margins keep the edit in line with the form's plain fields.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(browse);
    return row;
}

// Starts hidden, so the layout gives it no room until showProblem() has something to say.
QLabel* errorLabel() {
    auto* label = named(new QLabel, QStringLiteral("errorLabel"), QObject::tr("Problem"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #a00000"));
    label->setVisible(false);
    return label;
}

// The form, its problem line and Ok/Cancel, the Ok button named for what it
// does. Each label becomes its field's buddy, so a screen reader names the
// field too; a path row's field is its edit.
void layOutForm(QDialog* dialog, QFormLayout* form, QLabel* problem, const QString& okText,
                const QString& okName, const QString& okAccessibleName) {
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* labelItem = form->itemAt(row, QFormLayout::LabelRole);
        auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
        // A row added with an empty label text has no label widget, as with the import form's
        // format note, and is skipped.
        if (!label) continue;
        QWidget* field = form->itemAt(row, QFormLayout::FieldRole)->widget();
        // findChild() looks below the field: a path row yields the edit inside it, while a plain
        // line edit has no such child and stays the buddy itself.
        if (auto* edit = field->findChild<QLineEdit*>()) field = edit;
        label->setBuddy(field);
    }

    auto* buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel),
                          QStringLiteral("buttonBox"), QObject::tr("Buttons"));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(okText);
    ok->setObjectName(okName);
    ok->setAccessibleName(okAccessibleName);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QObject::tr("Cancel"));
    // accept() is virtual, so this reaches PaperDialog::accept() or ImportDialog::accept(), and
    // their checks run before the dialog may close.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    // This layout belongs to the dialog, so adding the form, the problem line and the buttons to
    // it makes the dialog the owner of their widgets.
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addWidget(problem);
    layout->addWidget(buttons);
    dialog->setMinimumWidth(520);
}

// An empty text clears and hides the line, so the same call reports a problem and takes an old one
// away.
void showProblem(QLabel* label, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

}  // namespace

// Makes the rows both kinds share, then those of one kind. output_ is set in both, but key_ stays
// null in the sheets dialog and roster_ in the hand-out dialog, so code that uses either must
// allow for null. restoreChoices() comes last because it writes into the fields made here.
PaperDialog::PaperDialog(Kind kind, const QString& testPath, QWidget* parent)
    : QDialog(parent), kind_(kind), testPath_(testPath) {
    const QFileInfo test(testPath);
    // Only the last suffix goes: "unit.3.tst" gives the title "unit.3" and the hand-out
    // "unit.3-handout.pdf".
    const QString base = test.completeBaseName();
    setObjectName(kind == HandOut ? QStringLiteral("handOutDialog") : QStringLiteral("sheetsDialog"));
    setWindowTitle(kind == HandOut ? tr("Print Hand-out") : tr("Print Answer Sheets"));
    setAccessibleName(windowTitle());

    auto* form = new QFormLayout;
    versions_ = named(new QSpinBox, QStringLiteral("versionsSpin"), tr("Versions"));
    // The lowest value must stay 1, since a spin box shows its special text only at the minimum.
    versions_->setRange(1, MaxVersions);
    // One version is the test as it stands; from two on, each is scrambled.
    versions_->setSpecialValueText(tr("1 (the test's own order)"));
    form->addRow(tr("&Versions:"), versions_);

    seed_ = named(new QLineEdit, QStringLiteral("seedEdit"), tr("Seed"));
    seed_->setPlaceholderText(tr("taken from the test"));
    // Ten digits are the length of 4294967295, but the pattern also lets through 9999999999 and an
    // empty field, so read() still has to check the number with parseSeed().
    seed_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), seed_));
    seed_->setToolTip(tr("The same seed makes the same versions. Give the answer sheets and the "
                         "grading the same one."));
    // The spin box starts at 1, where a seed has no use. The connection below follows every later
    // change, including the one restoreChoices() makes.
    seed_->setEnabled(false);
    form->addRow(tr("&Seed:"), seed_);
    connect(versions_, &QSpinBox::valueChanged, this, [this](int n) { seed_->setEnabled(n > 1); });

    title_ = named(new QLineEdit(base), QStringLiteral("titleEdit"), tr("Title"));
    form->addRow(tr("&Title:"), title_);

    paper_ = named(new QComboBox, QStringLiteral("paperCombo"), tr("Paper"));
    // The page size travels as the item's data, so read() and the saved choices depend neither on
    // the item's position nor on its translated label.
    paper_->addItem(tr("A4"), int(QPageSize::A4));
    paper_->addItem(tr("US Letter"), int(QPageSize::Letter));
    // Index 1 is US Letter, as added above. Any other local paper falls back to A4.
    paper_->setCurrentIndex(localPaper() == QPageSize::Letter ? 1 : 0);
    form->addRow(tr("&Paper:"), paper_);

    const QDir folder = test.absoluteDir();
    if (kind == HandOut) {
        output_ = named(new QLineEdit(folder.filePath(base + QStringLiteral("-handout.pdf"))),
                        QStringLiteral("handOutEdit"), tr("Hand-out PDF"));
        auto* browse = named(new QPushButton(tr("&Browse...")), QStringLiteral("handOutBrowse"),
                             tr("Choose the hand-out PDF"));
        connect(browse, &QPushButton::clicked, this,
                [this] { browseForPdf(output_, tr("Hand-out PDF")); });
        form->addRow(tr("&Hand-out:"), pathRow(output_, browse));

        key_ = named(new QLineEdit(folder.filePath(base + QStringLiteral("-keys.pdf"))),
                     QStringLiteral("keyEdit"), tr("Keys PDF"));
        key_->setPlaceholderText(tr("no keys"));
        key_->setToolTip(tr("The answer keys, in a file of their own so they never travel with "
                            "the students' copies. Leave empty for none."));
        // The second Browse button takes R as its shortcut letter, because the first one already
        // has B.
        auto* browseKey = named(new QPushButton(tr("B&rowse...")), QStringLiteral("keyBrowse"),
                                tr("Choose the keys PDF"));
        connect(browseKey, &QPushButton::clicked, this,
                [this] { browseForPdf(key_, tr("Keys PDF")); });
        form->addRow(tr("&Keys:"), pathRow(key_, browseKey));
    } else {
        roster_ = named(new QLineEdit, QStringLiteral("rosterEdit"), tr("Roster CSV"));
        roster_->setPlaceholderText(tr("none: blank sheets to copy"));
        roster_->setToolTip(tr("A CSV of name and student ID: one sheet a student."));
        auto* browseRoster = named(new QPushButton(tr("B&rowse...")),
                                   QStringLiteral("rosterBrowse"), tr("Choose the roster CSV"));
        connect(browseRoster, &QPushButton::clicked, this, &PaperDialog::browseForRoster);
        form->addRow(tr("&Roster:"), pathRow(roster_, browseRoster));

        output_ = named(new QLineEdit(folder.filePath(base + QStringLiteral("-sheets.pdf"))),
                        QStringLiteral("sheetsEdit"), tr("Answer sheets PDF"));
        auto* browse = named(new QPushButton(tr("&Browse...")), QStringLiteral("sheetsBrowse"),
                             tr("Choose the answer sheets PDF"));
        connect(browse, &QPushButton::clicked, this,
                [this] { browseForPdf(output_, tr("Answer Sheets PDF")); });
        form->addRow(tr("S&heets:"), pathRow(output_, browse));
    }
    error_ = errorLabel();
    layOutForm(this, form, error_, tr("&Print"), QStringLiteral("printButton"), tr("Print"));
    restoreChoices();
}

namespace {

// The print choices of one test, kept apart from every other test's: the
// hand-out and the sheets must agree, whichever dialog comes first.
QString choicesGroup(const QString& testPath) {
    // The absolute path makes one test share one group however its path was given:
    // "/tests/unit3.tst" becomes "printChoices/|tests|unit3.tst". Symbolic links are not followed,
    // so a link to a test has choices of its own.
    QString key = QFileInfo(testPath).absoluteFilePath();
    key.replace(QLatin1Char('/'), QLatin1Char('|'));  // QSettings takes '/' as a group
    return QStringLiteral("printChoices/") + key;
}

}  // namespace

void PaperDialog::restoreChoices() {
    QSettings settings;
    settings.beginGroup(choicesGroup(testPath_));
    // saveChoices() writes its four keys together, so without this one nothing was saved for the
    // test, and the constructor's defaults stay.
    if (!settings.contains(QStringLiteral("versions"))) return;
    // The spin box keeps the number within its range, so a stored value that is no number reads as
    // 0 and becomes 1. A value above 1 emits valueChanged, which enables the seed field; the
    // connection must therefore be made before this runs.
    versions_->setValue(settings.value(QStringLiteral("versions")).toInt());
    seed_->setText(settings.value(QStringLiteral("seed")).toString());
    // findData() gives -1 for a paper the list does not offer, and the local default then stays.
    const int paper = paper_->findData(settings.value(QStringLiteral("paper")).toInt());
    if (paper >= 0) paper_->setCurrentIndex(paper);
    // A title saved empty does not come back as empty: the field keeps the test's base name.
    if (const QString title = settings.value(QStringLiteral("title")).toString(); !title.isEmpty())
        title_->setText(title);
}

// Runs only after read() has accepted the values. The output, key and roster paths are not stored:
// the outputs are proposed afresh from the test's name each time. The seed is stored even with one
// version, so it is there again when the number goes up.
void PaperDialog::saveChoices() const {
    QSettings settings;
    settings.beginGroup(choicesGroup(testPath_));
    settings.setValue(QStringLiteral("versions"), versions_->value());
    settings.setValue(QStringLiteral("seed"), seed_->text().trimmed());
    settings.setValue(QStringLiteral("paper"), paper_->currentData().toInt());
    settings.setValue(QStringLiteral("title"), title_->text().trimmed());
}

// *request is reset first and filled step by step, so after a false return it may be half filled
// and must not be used. *error is written only on failure. The key and roster paths are not looked
// at, since both may be empty.
bool PaperDialog::read(PaperRequest* request, QString* error) const {
    *request = PaperRequest{};
    const int versions = versions_->value();
    // One version, the test's own order, is passed on as 0; from 2 on the number goes as it is.
    request->versions = versions > 1 ? versions : 0;
    const QString seed = seed_->text().trimmed();
    // A seed left behind in the disabled field does not count when there is one version. An empty
    // seed is no error: the request keeps its default.
    if (versions > 1 && !seed.isEmpty()) {
        const SeedResult value = parseSeed(seed);
        if (!value) {
            *error = tr("The seed is a number from 0 to 4294967295.");
            return false;
        }
        request->seed = value.seed;
    }
    request->title = title_->text().trimmed();
    request->paper = QPageSize::PageSizeId(paper_->currentData().toInt());
    // outputPath() trims, so a field holding only spaces is refused too.
    if (outputPath().isEmpty()) {
        *error = kind_ == HandOut ? tr("Choose where to write the hand-out.")
                                  : tr("Choose where to write the answer sheets.");
        return false;
    }
    return true;
}

QString PaperDialog::outputPath() const { return output_->text().trimmed(); }
// The sheets dialog has no key field and answers with an empty path, the same as a hand-out
// without keys. rosterPath() does likewise for the hand-out.
QString PaperDialog::keyPath() const { return key_ ? key_->text().trimmed() : QString(); }
QString PaperDialog::rosterPath() const { return roster_ ? roster_->text().trimmed() : QString(); }

// Runs on Print. The request read here is only a trial and is dropped; what matters is whether
// read() succeeds. On failure the dialog stays open with the reason shown, and nothing is saved.
void PaperDialog::accept() {
    PaperRequest request;
    QString error;
    if (!read(&request, &error)) {
        showProblem(error_, error);
        return;
    }
    showProblem(error_, QString());
    saveChoices();
    QDialog::accept();
}

// The picker starts from the file the field names now. Cancelling gives an empty path, which
// leaves the field as it was.
void PaperDialog::browseForPdf(QLineEdit* edit, const QString& caption) {
    const QString path =
        QFileDialog::getSaveFileName(this, caption, edit->text(), tr("PDF files (*.pdf)"));
    if (!path.isEmpty()) edit->setText(QDir::toNativeSeparators(path));
}

void PaperDialog::browseForRoster() {
    // With no roster named yet, the picker opens in the output file's folder, which is the test's
    // own unless the teacher changed it.
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Roster"), roster_->text().isEmpty() ? QFileInfo(output_->text()).absolutePath()
                                                      : roster_->text(),
        tr("CSV files (*.csv);;All files (*)"));
    if (!path.isEmpty()) roster_->setText(QDir::toNativeSeparators(path));
}

// ---- Import -----------------------------------------------------------------

namespace {
// One key for the whole program, unlike the print choices, which are kept for each test.
const char* const kLastImportKey = "import/lastSource";
}  // namespace

// A source that is browsed for, typed or restored from last time goes through sourceChosen() in
// each case. That method touches the format, the note and the target, so the restoring call must
// stay after all of them are made.
ImportDialog::ImportDialog(const QString& startFolder, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("importDialog"));
    setWindowTitle(tr("Import Questions"));
    setAccessibleName(windowTitle());
    auto* form = new QFormLayout;

    source_ = named(new QLineEdit, QStringLiteral("sourceEdit"), tr("File to import"));
    auto* browse = named(new QPushButton(tr("&Browse...")), QStringLiteral("sourceBrowse"),
                         tr("Choose the file to import"));
    // startFolder is captured by value because the click comes long after the constructor's
    // reference has gone.
    connect(browse, &QPushButton::clicked, this, [this, startFolder] {
        const QString path = QFileDialog::getOpenFileName(
            this, tr("Import Questions"), source_->text().isEmpty() ? startFolder : source_->text(),
            importDialogFilters());
        if (!path.isEmpty()) sourceChosen(path);
    });
    form->addRow(tr("&File:"), pathRow(source_, browse));

    format_ = named(new QComboBox, QStringLiteral("formatCombo"), tr("Format"));
    for (const FileFormat& f : fileFormats()) {
        // Only formats that have a reader are offered. The reader's number is the item's data, by
        // which sourceChosen() finds the item and format() gets the value back.
        if (f.reader) format_->addItem(f.choice, int(*f.reader));
    }
    form->addRow(tr("F&ormat:"), format_);
    // Which format was taken from the file's content, and why.
    formatNote_ = named(new QLabel, QStringLiteral("formatNote"), tr("Format recognised"));
    formatNote_->setWordWrap(true);
    formatNote_->setVisible(false);
    form->addRow(QString(), formatNote_);
    // activated comes from the user's own choice, not from setCurrentIndex(). The note therefore
    // goes when the teacher picks a format by hand, and it no longer explains the choice.
    connect(format_, &QComboBox::activated, formatNote_, [this] { formatNote_->setVisible(false); });

    questions_ = named(new QLineEdit, QStringLiteral("questionsEdit"), tr("Questions to import"));
    questions_->setPlaceholderText(tr("all (at most 100), or N-M"));
    questions_->setToolTip(tr("Only questions N to M of those that can be imported: a bank of "
                              "150 becomes two tests with 1-100 and 101-150."));
    form->addRow(tr("&Questions:"), questions_);

    target_ = named(new QLineEdit, QStringLiteral("targetEdit"), tr("Test file to write"));
    auto* browseTarget = named(new QPushButton(tr("B&rowse...")), QStringLiteral("targetBrowse"),
                               tr("Choose the test file to write"));
    connect(browseTarget, &QPushButton::clicked, this, [this, startFolder] {
        const QString path = QFileDialog::getSaveFileName(
            this, tr("Save the Test As"), target_->text().isEmpty() ? startFolder : target_->text(),
            tr("Tests (*.tst)"));
        if (!path.isEmpty()) target_->setText(QDir::toNativeSeparators(path));
    });
    form->addRow(tr("&Save as:"), pathRow(target_, browseTarget));
    // editingFinished comes on Enter or when the field loses the focus, so a half-typed path is
    // not looked up at every key.
    connect(source_, &QLineEdit::editingFinished, this, [this] { sourceChosen(source_->text()); });

    error_ = errorLabel();
    layOutForm(this, form, error_, tr("&Import"), QStringLiteral("importButton"), tr("Import"));
    // The bank imported last time comes back: a bank is often taken in parts.
    const QString last = QSettings().value(QLatin1String(kLastImportKey)).toString();
    // A bank that has been moved or deleted since is not proposed again.
    if (!last.isEmpty() && QFileInfo(last).isFile()) sourceChosen(last);
}

// On false *format is left untouched. sourceChosen() passes a variable with no value yet, so it
// must not read it in that case.
bool ImportDialog::formatForFile(const QString& path, ImportFormat* format) {
    const std::optional<ImportFormat> found = importFormatForFile(path);
    if (found) *format = *found;
    return found.has_value();
}

// Shows the path, sets the format and proposes a target. The format comes from the name, or
// failing that from the content; when neither tells, or the file cannot be opened, the format
// chosen before stays.
void ImportDialog::sourceChosen(const QString& path) {
    if (path.trimmed().isEmpty()) return;
    // setText() moves the cursor and clears the undo history, so it is left out when the field
    // already shows the path in its native form.
    if (source_->text() != QDir::toNativeSeparators(path))
        source_->setText(QDir::toNativeSeparators(path));
    ImportFormat format;
    // Takes away the note about an earlier file before this one is judged.
    formatNote_->setVisible(false);
    // The name is asked first, so a file is opened only when its name does not tell. At most its
    // first 1048576 bytes (1 << 20) are then read, so a huge file is not loaded whole.
    if (formatForFile(path, &format)) {
        format_->setCurrentIndex(format_->findData(int(format)));
    } else if (QFile file(path); file.open(QIODevice::ReadOnly)) {
        // A name that does not tell (.txt: GIFT or Aiken): the content does.
        if (const std::optional<DetectedFormat> detected = detectImportFormat(file.read(1 << 20))) {
            // The item must be selected before the note is written, because the note takes the
            // format's name from the combo's current text.
            format_->setCurrentIndex(format_->findData(int(detected->format)));
            setSpokenText(formatNote_, tr("%1, recognised from %2.")
                                           .arg(format_->currentText(), detected->reason));
            formatNote_->setVisible(true);
        }
    }
    // A target already in the field is kept, whether the teacher typed it or an earlier source
    // proposed it. Otherwise "bank.v2.txt" proposes "bank.v2.tst" in the same folder.
    if (target_->text().isEmpty()) {
        const QFileInfo file(path);
        target_->setText(QDir::toNativeSeparators(
            file.absoluteDir().filePath(file.completeBaseName() + QStringLiteral(".tst"))));
    }
}

QString ImportDialog::sourcePath() const { return source_->text().trimmed(); }
ImportFormat ImportDialog::format() const { return ImportFormat(format_->currentData().toInt()); }
QString ImportDialog::questions() const { return questions_->text().trimmed(); }
QString ImportDialog::targetPath() const { return target_->text().trimmed(); }

// Reports one problem at a time: the source, then the target, then the range. An empty range means
// all questions and is not parsed.
void ImportDialog::accept() {
    QString error;
    if (sourcePath().isEmpty()) {
        error = tr("Choose the file to import.");
    } else if (targetPath().isEmpty()) {
        error = tr("Choose where to save the test.");
    } else if (!questions().isEmpty()) {
        if (const QuestionRangeResult range = parseQuestionRange(questions()); !range)
            error = tr("Questions: %1").arg(range.error);
    }
    // Called with an empty error as well, which clears the message of an earlier try.
    showProblem(error_, error);
    if (!error.isEmpty()) return;
    // Remembered only once the import is accepted, and as an absolute path, so that it is found
    // again whatever folder the program starts in next time.
    QSettings().setValue(QLatin1String(kLastImportKey), QFileInfo(sourcePath()).absoluteFilePath());
    QDialog::accept();
}
