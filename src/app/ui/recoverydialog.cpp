/*
 * Builds the recovery dialog as one table row per recovery copy, in the order given, so that row
 * and copies_ share an index. Each row shows the document's name, when the copy was made, the
 * state of the document's own file, and a combo box for the action. The combo's items follow
 * RecoveryAction's order, so an index converts straight to the enum, both in the "all" buttons and
 * in Choices. Choices reads the boxes only when the dialog was accepted.
 */
#include "app/ui/recoverydialog.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/ui/qtext.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace panolcd {
namespace {

// Table column indices; kColumns is their count and sets the table's column count.
enum Column { kDocument, kTime, kDisk, kAction, kColumns };

std::string DocumentText(const RecoveryEntry& copy) {
    if (!copy.original.empty())
        return FileNameToUtf8(copy.original);
    // A copy without an original file is named by its kind: "LCD" gives the project text, and any
    // other kind gives the program text.
    return copy.kind == "LCD" ? "(nový projekt)" : "(nový program)";
}

} // namespace

std::string DiskStateText(const RecoveryEntry& copy) {
    if (copy.original.empty())
        return "nikdy neuložen";
    // A file whose hash cannot be obtained counts as missing.
    const std::optional<std::uint64_t> now = FileContentHash(copy.original);
    if (!now)
        return "soubor chybí";
    // A loadHash of 0 skips the comparison, so an existing file then reads as unchanged. With
    // loadHash 5 and a current hash of 7, the changed text results.
    if (copy.loadHash != 0 && *now != copy.loadHash)
        return "soubor se od té doby změnil";
    return "beze změny";
}

TRecovery_Dlg::TRecovery_Dlg(QWidget* owner, std::vector<RecoveryEntry> copies)
    : QDialog(owner), copies_(std::move(copies)),
      table_(new QTableWidget(static_cast<int>(copies_.size()), kColumns, this)) {
    setWindowTitle(Utf8("Obnovení po neočekávaném ukončení"));
    auto* intro = new QLabel(
        Utf8("Program skončil, aniž se tyto dokumenty uložily. Obnovené se otevřou jako změněné "
             "a uloží se až klávesou F2; soubory na disku zůstanou, jak jsou."),
        this);
    intro->setWordWrap(true);
    table_->setObjectName(QStringLiteral("Copies_Table"));
    table_->setHorizontalHeaderLabels(
        {Utf8("Dokument"), Utf8("Kopie z"), Utf8("Soubor na disku"), Utf8("Co udělat")});
    table_->verticalHeader()->hide();
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const RecoveryEntry& copy = copies_[static_cast<std::size_t>(row)];
        table_->setItem(row, kDocument, new QTableWidgetItem(Utf8(DocumentText(copy))));
        table_->setItem(row, kTime,
                        new QTableWidgetItem(QDateTime::fromSecsSinceEpoch(copy.time).toString(
                            QStringLiteral("d. M. yyyy H:mm:ss"))));
        table_->setItem(row, kDisk, new QTableWidgetItem(Utf8(DiskStateText(copy))));
        auto* action = new QComboBox(table_);
        // The item order must stay Restore, Discard, Later: Choices casts the index to
        // RecoveryAction and the "all" buttons set it from the enum. A new box starts at index 0,
        // so restoring is preselected.
        action->addItems({Utf8("Obnovit"), Utf8("Zahodit"), Utf8("Později")});
        table_->setCellWidget(row, kAction, action);
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Utf8("Pokračovat"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Many copies are mostly decided alike.
    for (const auto& [label, action] : {std::pair{"&Obnovit vše", RecoveryAction::Restore},
                                        std::pair{"&Zahodit vše", RecoveryAction::Discard}}) {
        QPushButton* all = buttons->addButton(Utf8(label), QDialogButtonBox::ActionRole);
        // Keeps a focused "all" button from taking Enter away from the default Pokračovat button.
        all->setAutoDefault(false);
        // The action is captured by value, because the loop's structured binding does not outlive
        // the loop.
        connect(all, &QPushButton::clicked, this, [this, action = action] {
            for (int row = 0; row < table_->rowCount(); ++row)
                ActionBox(row)->setCurrentIndex(static_cast<int>(action));
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    // The height grows 30 per row, counting at most 10 rows. For example, 3 rows give 250 and 25
    // rows give 460.
    resize(760, 160 + 30 * std::min(table_->rowCount(), 10));
}

QComboBox* TRecovery_Dlg::ActionBox(int row) const {
    // Null when the cell holds no combo box.
    return qobject_cast<QComboBox*>(table_->cellWidget(row, kAction));
}

std::vector<RecoveryChoice> TRecovery_Dlg::Choices() const {
    std::vector<RecoveryChoice> choices;
    for (int row = 0; row < table_->rowCount(); ++row) {
        RecoveryAction action = RecoveryAction::Later;
        // Closed any other way than by accepting, every row stays Later.
        if (result() == QDialog::Accepted)
            action = static_cast<RecoveryAction>(ActionBox(row)->currentIndex());
        choices.push_back({copies_[static_cast<std::size_t>(row)], action});
    }
    return choices;
}

} // namespace panolcd
