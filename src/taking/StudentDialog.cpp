// SPDX-License-Identifier: GPL-3.0-or-later
#include "taking/StudentDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString shown(const HandoutStudent& student) {
    return QStringLiteral("%1 (%2)").arg(student.name, student.id);
}

}  // namespace

StudentDialog::StudentDialog(const QString& classTitle, const QList<HandoutStudent>& roster,
                             QWidget* parent)
    : QDialog(parent), roster_(roster) {
    setObjectName(QStringLiteral("dlgStudent"));
    setWindowTitle(QStringLiteral("Who Is Taking the Test?"));
    auto* layout = new QVBoxLayout(this);

    lblClass = new QLabel(QStringLiteral("Class: %1").arg(classTitle), this);
    lblClass->setObjectName(QStringLiteral("lblClass"));
    lblClass->setTextFormat(Qt::PlainText);
    lblClass->setAccessibleName(lblClass->text());
    QFont bold = lblClass->font();
    bold.setBold(true);
    lblClass->setFont(bold);
    layout->addWidget(lblClass);

    lblPrompt = new QLabel(roster.isEmpty()
                               ? QStringLiteral("Type your student ID and your name.")
                               : QStringLiteral("Find your name in the class list, or type your "
                                                "student ID and your name."),
                           this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    lblPrompt->setAccessibleName(lblPrompt->text());
    layout->addWidget(lblPrompt);

    auto* form = new QFormLayout;
    if (!roster.isEmpty()) {
        txtSearch = new QLineEdit(this);
        txtSearch->setObjectName(QStringLiteral("txtSearch"));
        txtSearch->setAccessibleName(QStringLiteral("Search the class list"));
        txtSearch->setClearButtonEnabled(true);
        txtSearch->installEventFilter(this);
        auto* searchLabel = new QLabel(QStringLiteral("&Search:"), this);
        searchLabel->setBuddy(txtSearch);
        form->addRow(searchLabel, txtSearch);

        lisStudents = new QListWidget(this);
        lisStudents->setObjectName(QStringLiteral("lisStudents"));
        lisStudents->setAccessibleName(QStringLiteral("Class list"));
        for (const HandoutStudent& student : roster) {
            auto* item = new QListWidgetItem(shown(student), lisStudents);
            item->setData(Qt::AccessibleTextRole, shown(student));
        }
        auto* listLabel = new QLabel(QStringLiteral("C&lass list:"), this);
        listLabel->setBuddy(lisStudents);
        form->addRow(listLabel, lisStudents);
        connect(txtSearch, &QLineEdit::textChanged, this, &StudentDialog::filter);
        connect(lisStudents, &QListWidget::currentRowChanged, this, &StudentDialog::picked);
        connect(lisStudents, &QListWidget::itemActivated, this, &StudentDialog::accept);
    }
    txtStudentId = new QLineEdit(this);
    txtStudentId->setObjectName(QStringLiteral("txtStudentId"));
    txtStudentId->setAccessibleName(QStringLiteral("Student ID"));
    txtStudentId->setMaxLength(32);
    auto* idLabel = new QLabel(QStringLiteral("Student &ID:"), this);
    idLabel->setBuddy(txtStudentId);
    form->addRow(idLabel, txtStudentId);

    txtStudentName = new QLineEdit(this);
    txtStudentName->setObjectName(QStringLiteral("txtStudentName"));
    txtStudentName->setAccessibleName(QStringLiteral("Name"));
    txtStudentName->setMaxLength(60);
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    nameLabel->setBuddy(txtStudentName);
    form->addRow(nameLabel, txtStudentName);
    layout->addLayout(form);

    lblFault = new QLabel(this);
    lblFault->setObjectName(QStringLiteral("lblFault"));
    lblFault->setTextFormat(Qt::PlainText);
    lblFault->setWordWrap(true);
    QPalette red = lblFault->palette();
    red.setColor(QPalette::WindowText, QColor(0xa0, 0x00, 0x00));
    lblFault->setPalette(red);
    lblFault->hide();
    layout->addWidget(lblFault);

    auto* buttons = new QDialogButtonBox(this);
    cmdStart = buttons->addButton(QStringLiteral("Start"), QDialogButtonBox::AcceptRole);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setAccessibleName(QStringLiteral("Start"));
    cmdStart->setDefault(true);
    cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAccessibleName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &StudentDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    if (txtSearch)
        txtSearch->setFocus();
    else
        txtStudentId->setFocus();
    setMinimumWidth(420);
}

HandoutStudent StudentDialog::student() const {
    return {txtStudentId->text().trimmed(), txtStudentName->text().trimmed()};
}

void StudentDialog::filter(const QString& text) {
    const QString wanted = text.trimmed();
    for (int row = 0; row < lisStudents->count(); ++row) {
        const HandoutStudent& student = roster_.at(row);
        const bool fits = wanted.isEmpty() || student.name.contains(wanted, Qt::CaseInsensitive) ||
                          student.id.contains(wanted, Qt::CaseInsensitive);
        lisStudents->item(row)->setHidden(!fits);
    }
    // A pick that the search hides is no longer what the student sees: it must
    // not be handed in by an Enter meant for the search.
    const int row = lisStudents->currentRow();
    if (row >= 0 && lisStudents->item(row)->isHidden()) {
        const HandoutStudent& hidden = roster_.at(row);
        lisStudents->setCurrentRow(-1);
        if (student() == hidden) {
            txtStudentId->clear();
            txtStudentName->clear();
        }
    }
}

void StudentDialog::picked() {
    const int row = lisStudents->currentRow();
    if (row < 0 || row >= roster_.size()) return;
    txtStudentId->setText(roster_.at(row).id);
    txtStudentName->setText(roster_.at(row).name);
    tell(QString());
}

void StudentDialog::tell(const QString& fault) {
    lblFault->setText(fault);
    lblFault->setAccessibleName(fault);
    lblFault->setVisible(!fault.isEmpty());
}

bool StudentDialog::eventFilter(QObject* watched, QEvent* event) {
    // Down from the search field goes to the first name the search left.
    if (watched == txtSearch && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        for (int row = 0; row < lisStudents->count(); ++row) {
            if (!lisStudents->item(row)->isHidden()) {
                lisStudents->setCurrentRow(row);
                break;
            }
        }
        lisStudents->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void StudentDialog::accept() {
    const HandoutStudent who = student();
    if (const QString fault = handoutStudentFault(who.id, who.name); !fault.isEmpty()) {
        tell(fault);
        (who.id.isEmpty() || fault.contains(QLatin1String("ID")) ? txtStudentId : txtStudentName)
            ->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<HandoutStudent> askStudent(QWidget* parent, const QString& classTitle,
                                         const QList<HandoutStudent>& roster) {
    StudentDialog dialog(classTitle, roster, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.student();
}
