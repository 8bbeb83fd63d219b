#pragma once
// TCaseLayers_Form: the small tool window with the list of case layers. Choosing an entry and
// closing the window are reported; the main window decides what follows.

#include "framework/windows/childwindow.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QGridLayout;

namespace panolcd {

class TCaseLayers_Form final : public QWidget {
    Q_OBJECT
public:
    explicit TCaseLayers_Form(QWidget* parent = nullptr);

    // Texts in Windows-1250; `chosen` -1 for none.
    void SetEntries(const std::vector<std::string>& names, int chosen);
    void SetChosen(int entry);
    int Chosen() const;
    QComboBox* List() const { return list_; }
    // Below the list, while the terminal preview is on: a line for each case construct, its
    // control variable and a list of its variants' constants. Built anew only when they change.
    void SetPreviewCases(const std::vector<PreviewCase>& cases);
    // The list of a construct's variants; none for no such construct.
    QComboBox* PreviewList(int construct) const;

signals:
    void EntryChosen(int entry);
    void PreviewVariantChosen(int construct, int variant);
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QComboBox* list_;
    QWidget* previewBox_;
    QGridLayout* previewGrid_;
    std::vector<QComboBox*> previewLists_;
    std::vector<PreviewCase> previewCases_;
    bool filling_ = false;
};

} // namespace panolcd
