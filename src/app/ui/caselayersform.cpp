/*
 * A tool window that stays on top, offering the case layers in one list and, below it, a grid with
 * one list of variants for each case construct. Choices made by the user are reported through
 * signals. Changes made by the program through SetEntries or SetChosen are silenced by the
 * `filling_` flag. SetPreviewCases rebuilds the grid only when the constructs or their constants
 * change; when only the shown variants move, it updates the existing lists with their signals
 * blocked, so no choice is reported back.
 */
#include "app/ui/caselayersform.h"

#include "common/ui/qtext.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace panolcd {

TCaseLayers_Form::TCaseLayers_Form(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), list_(new QComboBox(this)),
      previewBox_(new QWidget(this)), previewGrid_(new QGridLayout(previewBox_)) {
    setObjectName("TCaseLayers_Form");
    setWindowTitle(QStringLiteral("Case vrstva"));
    list_->setObjectName("CaseLayer_ComboBox");
    list_->setEditable(false);
    list_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    previewGrid_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(previewBox_);
    previewBox_->hide();
    resize(168, 50);
    // `filling_` keeps the index changes caused by clear, addItem and setCurrentIndex in
    // SetEntries and SetChosen from being reported as the user's choice.
    connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_)
            emit EntryChosen(index);
    });
}

void TCaseLayers_Form::SetEntries(const std::vector<std::string>& names, int chosen) {
    filling_ = true;
    list_->clear();
    for (const std::string& name : names)
        list_->addItem(ToQString(name));
    // A `chosen` of -1 leaves no entry current.
    list_->setCurrentIndex(chosen);
    filling_ = false;
}

void TCaseLayers_Form::SetChosen(int entry) {
    filling_ = true;
    list_->setCurrentIndex(entry);
    filling_ = false;
}

int TCaseLayers_Form::Chosen() const {
    return list_->currentIndex();
}

void TCaseLayers_Form::SetPreviewCases(const std::vector<PreviewCase>& cases) {
    // Identical cases change nothing, which keeps an open popup undisturbed.
    if (cases == previewCases_)
        return;
    // Compares the variables and constants, not which variant is shown.
    const bool sameLists =
        cases.size() == previewCases_.size() &&
        std::equal(cases.begin(), cases.end(), previewCases_.begin(),
                   [](const PreviewCase& a, const PreviewCase& b) {
                       return a.variable == b.variable && a.constants == b.constants;
                   });
    previewCases_ = cases;
    if (sameLists) {
        // Only the variants shown moved: the lists stay, the user's popup with them.
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // Blocked so that showing a variant does not emit PreviewVariantChosen.
            const QSignalBlocker quiet(previewLists_[i]);
            previewLists_[i]->setCurrentIndex(cases[i].shown);
        }
        return;
    }
    // The variant lists are deleted first. The grid is then emptied, and each remaining item's
    // widget, such as the labels, is deleted with it.
    for (QComboBox* list : previewLists_)
        delete list;
    previewLists_.clear();
    while (QLayoutItem* item = previewGrid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int row = static_cast<int>(i);
        auto* label = new QLabel(ToQString(cases[i].variable), previewBox_);
        auto* list = new QComboBox(previewBox_);
        list->setObjectName("PreviewCase_ComboBox");
        list->setFocusPolicy(Qt::NoFocus);
        for (const std::string& constant : cases[i].constants)
            list->addItem(ToQString(constant));
        list->setCurrentIndex(cases[i].shown);
        previewGrid_->addWidget(label, row, 0);
        previewGrid_->addWidget(list, row, 1);
        previewLists_.push_back(list);
        connect(list, &QComboBox::currentIndexChanged, this,
                [this, row](int variant) { emit PreviewVariantChosen(row, variant); });
    }
    // The box is hidden when there are no constructs, and the window shrinks or grows to fit.
    previewBox_->setVisible(!cases.empty());
    adjustSize();
}

QComboBox* TCaseLayers_Form::PreviewList(int construct) const {
    // Out-of-range indices, including negative ones, give nullptr.
    if (construct < 0 || static_cast<std::size_t>(construct) >= previewLists_.size())
        return nullptr;
    return previewLists_[static_cast<std::size_t>(construct)];
}

void TCaseLayers_Form::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Closed is emitted after the base class has handled the event.
    emit Closed();
}

} // namespace panolcd
