#pragma once
// "Obnovení po neočekávaném ukončení": the recovery copies a run that ended without saving left
// behind, each with its document, the time of the copy and whether the file changed since, and
// what to do with it — Obnovit, Zahodit or Později. Closed without Pokračovat, every copy waits
// for a later start.

#include "recovery/recoverystore.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QTableWidget;

namespace panolcd {

enum class RecoveryAction { Restore, Discard, Later };

struct RecoveryChoice {
    RecoveryEntry copy;
    RecoveryAction action = RecoveryAction::Later;
};

class TRecovery_Dlg final : public QDialog {
public:
    TRecovery_Dlg(QWidget* owner, std::vector<RecoveryEntry> copies);

    std::vector<RecoveryChoice> Choices() const;
    QTableWidget* Table() const { return table_; }
    // The choice of row `row` (Obnovit, Zahodit, Později).
    QComboBox* ActionBox(int row) const;

private:
    std::vector<RecoveryEntry> copies_;
    QTableWidget* table_;
};

// What the document's own file says about the copy: unchanged since it was loaded, changed
// since, missing; for a document never saved, what it is (Czech, UTF-8).
std::string DiskStateText(const RecoveryEntry& copy);

} // namespace panolcd
