/*
 * Builds the Qt dialogs for editing the compiler and loader templates and for entering an error
 * position by hand, and registers them under the names the dialog runner is asked for. Each dialog
 * keeps its widgets and validators in matching order. MapDialogData hands both to TransferTo,
 * which moves the values between the widgets and the caller's byte buffer. The two template
 * dialogs share TToolCommandDlg and differ only in their texts and the object name of the edit.
 */
#include "build/ui/tooldialogs.h"

#include "build/commandline.h"
#include "build/tooldialogs.h"
#include "common/ui/filedialogs.h"
#include "common/ui/qtext.h"
#include "framework/environment/envcontext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace panolcd {

TToolCommandDlg::TToolCommandDlg(QWidget* owner, const char* caption, const char* label,
                                 const char* editName, const char* legend)
    : TTrValDialog(owner) {
    setWindowTitle(Utf8(caption));
    auto* text = new QLabel(Utf8(label), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QString::fromLatin1(editName));
    text->setBuddy(edit_);
    // One string validator serves the single edit. It is sized by kToolDialogTransferSize, the
    // size of the buffer that EditToolTemplate passes.
    validator_ = &AddValidator<TTrStringEdit_Validator>();
    validator_->DefAttributs(0, static_cast<std::uint16_t>(kToolDialogTransferSize));
    QDialogButtonBox* buttons = OkStornoButtons();
    QPushButton* browse =
        buttons->addButton(QStringLiteral("Vyhledej"), QDialogButtonBox::ActionRole);
    browse->setObjectName(QStringLiteral("Vyhledej"));
    connect(browse, &QPushButton::clicked, this, [this] {
        // Cancelling the file dialog leaves the edit as it was. A chosen program replaces the
        // template's own program through TemplateWithProgram, applied to the text now in the edit,
        // not to the stored template.
        const std::optional<std::string> program =
            AskProgramFileName(this, "Vyhledání programu", EnvCtx().app.WorkDir);
        if (program)
            edit_->setText(
                FileNameToQString(TemplateWithProgram(FromQString(edit_->text()), *program)));
    });
    auto* legendLine = new QLabel(Utf8(legend), this);
    legendLine->setObjectName(QStringLiteral("Legend"));
    legendLine->setTextFormat(Qt::PlainText); // "<překladač>" is no markup
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(edit_);
    layout->addWidget(legendLine);
    layout->addWidget(buttons);
    // As wide as the legend needs, never narrower than the classic 533.
    const QSize fits = sizeHint();
    setFixedSize(std::max(533, fits.width()), fits.height());
}

void TToolCommandDlg::MapDialogData(std::span<std::uint8_t> buffer) {
    TransferTo({edit_}, {validator_}, buffer);
}

TWCompileNameObj_Dlg::TWCompileNameObj_Dlg(QWidget* owner)
    : TToolCommandDlg(owner, "Překladač Vorn-Basicu",
                      "Příkazová řádka pro spuštění překladače Vorn-Basicu",
                      "EditPan_WCompilerCMDL_Edit",
                      "%s = úplná cesta k souboru programu (*.PRG); výsledek se čte ze souboru "
                      "<překladač>.ERR vedle překladače") {}

TVSLoaderNameObj_Dlg::TVSLoaderNameObj_Dlg(QWidget* owner)
    : TToolCommandDlg(owner, "Vornset - zavedení programu",
                      "Příkazová řádka pro spuštění zaváděcího programu",
                      "EditPan_VSLoaderCMDL_Edit",
                      "%s = úplná cesta k přeloženému programu (*.bin); žádný soubor s "
                      "výsledkem se nečte") {}

TFindCompilerErr_Dlg::TFindCompilerErr_Dlg(QWidget* owner) : TTrValDialog(owner) {
    setWindowTitle(QString::fromUtf8("Vyhledaní chybového řádku"));
    auto* group = new QGroupBox(QStringLiteral("Hledat v souboru"), this);
    auto* prg = new QRadioButton(QStringLiteral("*.PRG"), group);
    auto* pri = new QRadioButton(QStringLiteral("*.PRI"), group);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(prg);
    groupLayout->addWidget(pri);
    // The two radio validators serve one field, with 1 for *.PRG and 2 for *.PRI, as their
    // DefAttributs values show.
    auto& prgValidator = AddValidator<TTrByteRadio_Validator>();
    prgValidator.DefAttributs(0, 1, false);
    auto& priValidator = AddValidator<TTrByteRadio_Validator>();
    priValidator.DefAttributs(0, 2, true);
    // The order of widgets_ and validators_ is the order TransferTo receives: the file choice
    // first, then the line, begin and end.
    widgets_ = {prg, pri};
    validators_ = {&prgValidator, &priValidator};
    auto* fields = new QFormLayout;
    const struct {
        const char* label;
        std::int32_t min, max;
    } numbers[] = {{"Číslo řádku", 0, 32767}, {"Poč. pozice", -1, 255}, {"Kon. pozice", -1, 255}};
    for (const auto& number : numbers) {
        auto* edit = new QLineEdit(this);
        auto& validator = AddValidator<TTrIntegerEdit_Validator>();
        validator.DefAttributs(0, number.min, number.max);
        fields->addRow(QString::fromUtf8(number.label), edit);
        widgets_.push_back(edit);
        validators_.push_back(&validator);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(fields);
    layout->addWidget(OkStornoButtons());
}

void TFindCompilerErr_Dlg::MapDialogData(std::span<std::uint8_t> buffer) {
    TransferTo(widgets_, validators_, buffer);
}

// The compiler and loader names are the same constants EditToolTemplate compares against, so the
// dialog shown and the tool kind allowed agree.
void RegisterToolDialogs() {
    RegisterDialogClass<TWCompileNameObj_Dlg>(kCompilerDialogName);
    RegisterDialogClass<TVSLoaderNameObj_Dlg>(kLoaderDialogName);
    RegisterDialogClass<TFindCompilerErr_Dlg>("D_FCERR");
}

} // namespace panolcd
