/*
 * Builds the record window for one kind of bank from a BankWindowDef: a column of fields and the
 * record buttons, plus, for kinds with a file name field, a search button, a framed preview and,
 * for every such kind but fonts, a picture import. Edits of the file name, or of a font's preview
 * text, go through FileChanged, which asks BankPreview whether the named file changed and redraws.
 * Picture import reads a picture, lets a dialog turn it into an LCD bitmap, writes it as a .bmp
 * and puts its name into the record. It then broadcasts ecBankFileWritten so that every bank
 * window redraws its preview. RegisterBankWindows registers one form class per definition.
 */
#include "projectwindows/ui/bankwindow.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/ui/filedialogs.h"
#include "common/ui/qtext.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/ui/helpviewer.h"
#include "framework/windows/commands.h"
#include "framework/windows/windowmessages.h"
#include "project/bankfiles.h"
#include "project/projectcontext.h"
#include "project/projectmodel.h"
#include "project/recordview.h"
#include "project/ui/picturereader.h"
#include "projectwindows/ui/pictureimportdialog.h"
#include "projectwindows/ui/recordpanel.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace panolcd {

using namespace panellayout;
namespace {

// Asked again on each call rather than kept, so a project saved under another name is followed; an
// empty result means the project has no directory yet, which ImportTarget handles.
std::string ProjectDir() {
    return ProjectDirectory(ProjectFileName());
}

} // namespace

TBankForm::TBankForm(TTrMainForm* owner, const BankWindowDef& def)
    : TPanelForm(owner, def.dbTypeId, def.caption), def_(def) {
    setObjectName(QString::fromLatin1(def.className));
    fields_ = BankPanelFields(def);
    auto* client = new QWidget;
    // Gives the y coordinate below the last field; the rows added below start there.
    int bottom = BuildPanelColumn(client, fields_, widgets_);
    // Register windows get a cancel button with their own name and tooltip; the others get the
    // default set.
    const bool map = def.kind == BankWindowKind::Register;
    const int buttonsBottom =
        map ? AddRecordButtons(*this, client, kMargin, true,
                               {"Opustit_Butt", "Storno_Butt",
                                "Stornuje nepotvrzené editační změny v editačním panelu"})
            : AddRecordButtons(*this, client, kMargin, true);
    // Only kinds with a file name field get search, preview and import; for the rest preview_
    // stays null, which FileChanged relies on.
    if (const auto file = FileNameFieldOf(def.kind)) {
        fileEdit_ = qobject_cast<QLineEdit*>(widgets_[*file]);
        if (def.kind == BankWindowKind::Font)
            previewText_ = qobject_cast<QLineEdit*>(widgets_[2]);
        preview_ = std::make_unique<BankPreview>(def.kind);
        const bool font = def.kind == BankWindowKind::Font;
        auto* search = new QPushButton(Utf8("Vyhledej"), client);
        search->setObjectName(QStringLiteral("Vyhledej_Butt"));
        search->setToolTip(Utf8(font ? "Vyhledání souboru fontu" : "Vyhledání souboru BMP"));
        search->setGeometry(kControlLeft, bottom, kButtonWidth, kButtonHeight);
        connect(search, &QPushButton::clicked, this, [this] { Guarded([this] { Search(); }); });
        if (!font) {
            auto* import = new QPushButton(Utf8("Import obrázku…"), client);
            import->setObjectName(QStringLiteral("ImportPicture_Butt"));
            import->setToolTip(Utf8("Vytvoří bitmapu LCD z obrázku PNG, JPEG, GIF nebo BMP"));
            import->setGeometry(kControlLeft + kButtonWidth + 8, bottom, 132, kButtonHeight);
            connect(import, &QPushButton::clicked, this,
                    [this] { Guarded([this] { ChoosePicture(); }); });
        }
        bottom += kButtonHeight + 8;
        previewImage_ = new QLabel(client);
        previewImage_->setObjectName(
            QString::fromLatin1(font ? "PreviewFnt_Image" : "PreviewBmp_Image"));
        // Two pixels wider and taller than the preview area, leaving room for the box frame.
        previewImage_->setGeometry(kMargin, bottom, kPreviewWidth + 2, kPreviewHeight + 2);
        previewImage_->setFrameStyle(QFrame::Box);
        previewImage_->setStyleSheet(QStringLiteral("background: white"));
        bottom += kPreviewHeight + 2;
        // Typing in the file name redraws only when BankPreview sees a change; typing preview text
        // always redraws.
        connect(fileEdit_, &QLineEdit::textChanged, this,
                [this] { Guarded([this] { FileChanged(false); }); });
        if (previewText_ != nullptr)
            connect(previewText_, &QLineEdit::textChanged, this,
                    [this] { Guarded([this] { FileChanged(true); }); });
    }
    // The record number is limited to six characters, except in register windows.
    if (auto* number = qobject_cast<QLineEdit*>(widgets_[0]); number && !map)
        number->setMaxLength(6);
    // The window is as tall as the taller of the field column and the button column.
    bottom = std::max(bottom, buttonsBottom);
    setWidget(client);
    resize(kButtonsLeft + kButtonWidth + kMargin + 8, bottom + kMargin + 30);
    WatchEdits(widgets_);

    if (const auto file = FileNameFieldOf(def.kind)) {
        // A bank file in the project directory is stored without its directory, so the project
        // moves with its files.
        const std::size_t offset = PanelOffsetOf(fields_, *file);
        // Always returns true, so it never refuses a record; it only rewrites the stored file name
        // in the record buffer before it is saved.
        EditPan.OnValidate = [offset](TRecordValidator&, TrBuffer record) {
            const RecordView view(record);
            const std::string stored = view.Text(offset, kBankFileNameMax);
            view.SetText(offset, kBankFileNameMax, StoredBankFileName(stored, ProjectDir()));
            return true;
        };
    }
}

TBankForm::~TBankForm() = default;

// Passing true redraws even when the new record names the same file, because its preview text may
// differ.
void TBankForm::MapEditPan(int panel, TrBuffer buffer) {
    TPanelForm::MapEditPan(panel, buffer);
    FileChanged(true);
}

// Bank windows add no validators of their own; only the edit buffer is sized.
void TBankForm::CreateValidators() {
    SizeEditBuffer();
}

// Edit-capability queries get kBankWindowCaps, other messages go to TUDBForm, and of the edit
// commands only help and ecBankFileWritten do something; every edit command returns 0.
std::uint32_t TBankForm::HandleMessage(std::uint32_t message, std::uint32_t wParam,
                                       std::uint32_t lParam) {
    if (message == kWmQueryEditCaps)
        return kBankWindowCaps;
    if (message != kWmEditCmd)
        return TUDBForm::HandleMessage(message, wParam, lParam);
    if (wParam == ecHelp)
        ShowHelpTopic(def_.helpContext);
    if (wParam == ecBankFileWritten)
        Guarded([this] { FileChanged(true); });
    return 0;
}

void TBankForm::FileChanged(bool fromPreviewText) {
    if (preview_ == nullptr)
        return;
    // The name is resolved against the project directory, so a stored name without a directory
    // finds its file.
    const bool changed = preview_->FileNameChanged(FromQString(fileEdit_->text()), ProjectDir());
    if (changed || fromPreviewText)
        DrawPreview();
}

// Font windows render the current preview text, an empty one when there is no such field; other
// kinds show the bitmap, or an empty label when BankPreview has none.
void TBankForm::DrawPreview() {
    if (def_.kind == BankWindowKind::Font) {
        const std::string text = previewText_ ? FromQString(previewText_->text()) : std::string();
        previewImage_->setPixmap(QPixmap::fromImage(QImageOf(preview_->FontPreview(text))));
        return;
    }
    const BmpImage* picture = preview_->BitmapPreview();
    if (picture == nullptr)
        previewImage_->clear();
    else
        previewImage_->setPixmap(QPixmap::fromImage(QImageOf(*picture)));
}

void TBankForm::Search() {
    const bool font = def_.kind == BankWindowKind::Font;
    // The start directory is taken from the current file name, then the project directory, then
    // the application's work directory.
    const std::string start =
        SearchStartDirectory(FromQString(fileEdit_->text()), ProjectDir(), EnvCtx().app.WorkDir);
    // Font windows may pick any file; bitmap windows only .bmp, with BMP as the default extension.
    const auto chosen = font ? AskOpenFileName(this, "Vyhledání souboru fontu",
                                               "Font (*.fnt)|*.fnt|Všechny soubory|*.*", "", start)
                             : AskOpenFileName(this, "Vyhledání souboru BMP",
                                               "Bitmapy (*.bmp)|*.bmp", "BMP", start);
    if (chosen)
        TakeSearchedFile(*chosen);
}

void TBankForm::TakeSearchedFile(const std::string& fileName) {
    // Converted to the stored form first, so the refusal judges the name that would actually be
    // stored.
    const std::string stored = StoredBankFileName(fileName, ProjectDir());
    if (const auto refusal = UnstorableFileName(stored)) {
        MsgBox({}, *refusal, mb::kIconError | mb::kOk);
        return;
    }
    fileEdit_->setText(ToQString(stored));
    // Setting the text from code still marks panel 0 as modified, so the record is saved with the
    // new name.
    MarkEditPanModified(0);
}

// Unlike Search, the current file name plays no part in where the dialog starts.
void TBankForm::ChoosePicture() {
    const auto chosen = AskOpenFileName(
        this, "Import obrázku",
        "Obrázky (*.png;*.jpg;*.jpeg;*.gif;*.bmp)|*.png;*.jpg;*.jpeg;*.gif;*.bmp|Všechny "
        "soubory|*.*",
        "", SearchStartDirectory("", ProjectDir(), EnvCtx().app.WorkDir));
    if (chosen)
        ImportPicture(*chosen);
}

// Gives true only when a bitmap was written and taken into the record; a failed read or write
// shows its message, while a cancelled dialog or refused overwrite returns false silently.
// Example: picking photo.jpg in a project in /p/ writes /p/photo.bmp.
bool TBankForm::ImportPicture(const std::string& pictureFile) {
    std::string error;
    const std::optional<GreyImage> picture = ReadPictureWithQt(pictureFile, error);
    if (!picture) {
        MsgBox({}, error, mb::kIconError | mb::kOk);
        return false;
    }
    TPictureImport_Dlg dialog(this, *picture, ProjectCtx().lcdSize);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const auto output = ImportTarget(ChangeFileExt(ExtractFileName(pictureFile), ".bmp"));
    if (!output)
        return false;
    // WriteLcdBitmap returns a message on failure and none on success.
    if (const auto failure = WriteLcdBitmap(*output, dialog.Result())) {
        MsgBox({}, *failure, mb::kIconError | mb::kOk);
        return false;
    }
    TakeSearchedFile(*output);
    // The file name may be unchanged while the file's content is new, so the preview is redrawn
    // regardless.
    FileChanged(true);
    // Every other window showing the file shows what was written.
    Broadcast(Owner(), kWmEditCmd, ecBankFileWritten, 0);
    return true;
}

// Gives the path to write, or none when the user cancels the save dialog or declines to overwrite.
std::optional<std::string> TBankForm::ImportTarget(const std::string& name) {
    const std::string dir = ProjectDir();
    std::optional<std::string> chosen;
    if (dir.empty()) {
        // A project without a directory has no place for it yet: the user names one.
        chosen = AskSaveFileName(this, "Uložení bitmapy", "Bitmapy (*.bmp)|*.bmp", "BMP",
                                 FileNameFromQString(QDir::homePath()), name);
        if (!chosen)
            return std::nullopt;
    } else {
        // ProjectDir ends in a separator, as the plain concatenation assumes.
        chosen = dir + name;
    }
    // An existing file in another letter case is the one written, and the one asked about; the
    // save dialog has asked about the exact name already.
    const std::string output = ExistingSpelling(*chosen);
    // Example: in a project directory, /p/Logo.bmp with an existing /p/logo.bmp gives output
    // /p/logo.bmp and asked false, so the overwrite question comes; after the save dialog with no
    // such file, asked is true and nothing more is asked.
    const bool asked = dir.empty() && output == *chosen;
    if (!asked && FileExistsAnyCase(output) &&
        MsgBox({},
               Utf8ToCp1250("Soubor ") + FileNameText(output) + Utf8ToCp1250(" existuje. Přepsat?"),
               mb::kIconQuestion | mb::kYesNo | mb::kDefaultNo) != MsgResult::Yes)
        return std::nullopt;
    return output;
}

// Definitions whose form class is already registered are skipped, so calling this again adds
// nothing twice.
void RegisterBankWindows() {
    for (const BankWindowDef& def : BankWindows()) {
        if (FindUDBFormClass(def.formName) == nullptr)
            RegisterUDBFormWith<TBankForm>(def.formName, [&def](TTrMainForm* owner) {
                return std::make_unique<TBankForm>(owner, def);
            });
    }
}

} // namespace panolcd
