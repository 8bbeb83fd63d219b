/*
 * Qt file dialogs driven by classic pipe-separated filter texts, with a process-wide switch that
 * makes every dialog return nothing without showing. NameFilters turns caption and pattern pairs
 * into Qt filter strings, and each Ask function hands them to a modal QFileDialog. The chosen path
 * comes back as a stored name through FileNameFromQString. The program dialog also installs a
 * proxy model that hides files that are not executable while its first filter is chosen.
 */
#include "common/ui/filedialogs.h"

#include "common/ui/qtext.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace panolcd {
namespace {

// Checked by all three Ask functions before any dialog is built.
bool fileDialogsSuppressed = false;

// Folders and executable files, while active.
class ExecutablesOnly final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetActive(bool active) {
        active_ = active;
        // invalidate makes the proxy run filterAcceptsRow again, so the listing changes at once.
        invalidate();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Every row passes while inactive or when the source is not a QFileSystemModel, so nothing
        // is hidden that cannot be inspected.
        if (!active_ || files == nullptr)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        // Directories always pass, so the user can still move between folders.
        return files->isDir(index) || files->fileInfo(index).isExecutable();
    }

private:
    // Starts active to match the first filter, which is the one the program dialog opens with.
    bool active_ = true;
};

} // namespace

void SuppressFileDialogs(bool suppressed) {
    fileDialogsSuppressed = suppressed;
}

bool FileDialogsSuppressed() {
    return fileDialogsSuppressed;
}

QStringList NameFilters(const char* filters) {
    const QStringList parts = QString::fromUtf8(filters).split('|');
    QStringList result;
    // The text is read as caption and pattern pairs. A trailing caption with no pattern part fails
    // i + 1 < size and is dropped. Example: "Texty (*.txt)|*.txt|All|*.*" gives "Texty (*.txt
    // *.TXT)" and "All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';')) {
            // Qt takes "*.*" literally, as names with a dot: most files here have none.
            if (pattern == "*.*" || pattern == "*") {
                patterns << "*";
                continue;
            }
            // Every other pattern is listed twice, as written and in upper case.
            patterns << pattern;
            patterns << pattern.toUpper();
        }
        QString caption = parts[i];
        // Removes a trailing parenthesised part from the caption, so the pattern list shown is
        // always the one built here, not the one the text wrote.
        caption.remove(QRegularExpression(R"(\s*\(.*\)$)"));
        result << caption + " (" + patterns.join(' ') + ")";
    }
    return result;
}

std::optional<std::string> AskOpenFileName(QWidget* parent, const char* title, const char* filters,
                                           const char* suffix, const std::string& initialDir) {
    if (fileDialogsSuppressed)
        return std::nullopt;
    QFileDialog dialog(parent, QString::fromUtf8(title), FileNameToQString(initialDir));
    dialog.setNameFilters(NameFilters(filters));
    dialog.setDefaultSuffix(QString::fromUtf8(suffix));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The modal result must be Accepted with at least one file selected; otherwise nullopt, the
    // same as a cancel. The three Ask functions share this shape.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileNameFromQString(dialog.selectedFiles().front());
}

std::optional<std::string> AskProgramFileName(QWidget* parent, const char* title,
                                              const std::string& initialDir) {
    if (fileDialogsSuppressed)
        return std::nullopt;
    QFileDialog dialog(parent, QString::fromUtf8(title), FileNameToQString(initialDir));
    dialog.setObjectName("AskProgramFileName");
    const QStringList filters =
        NameFilters("Programy (*)|*|Programy Windows (*.exe)|*.exe|Všechny soubory (*)|*");
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // "Programy" are the files this system may run; a Windows program runs through wine and is
    // rarely marked executable. QDir's permission filters cannot say "executable only".
    auto* executables = new ExecutablesOnly(&dialog);
    dialog.setProxyModel(executables);
    // Only the first filter turns the proxy on. The Windows and all-files filters show every file,
    // which leaves "*.exe" to Qt's own pattern filter.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [executables, first = filters.front()](const QString& filter) {
                         executables->SetActive(filter == first);
                     });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileNameFromQString(dialog.selectedFiles().front());
}

std::optional<std::string> AskSaveFileName(QWidget* parent, const char* title, const char* filters,
                                           const char* suffix, const std::string& initialDir,
                                           const std::string& fileName) {
    if (fileDialogsSuppressed)
        return std::nullopt;
    QFileDialog dialog(parent, QString::fromUtf8(title), FileNameToQString(initialDir));
    dialog.setNameFilters(NameFilters(filters));
    dialog.setDefaultSuffix(QString::fromUtf8(suffix));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // With an empty name the dialog starts without a file name filled in.
    if (!fileName.empty())
        dialog.selectFile(FileNameToQString(fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileNameFromQString(dialog.selectedFiles().front());
}

} // namespace panolcd
