/*
 * A modal dialog showing the program's icon, title, product line and version, centred one below
 * another, with a single OK button that accepts it. The version label is a member, built with the
 * dialog. The title text and version come from the program-title constants.
 */
#include "app/ui/aboutbox.h"

#include "common/programtitle.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace panolcd {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), version_(new QLabel(this)) {
    setObjectName("TAboutBox");
    setWindowTitle(QStringLiteral("Autorství programu"));
    setModal(true);
    auto* icon = new QLabel(this);
    icon->setObjectName("lblProgramIcon");
    // The icon is drawn at 48 by 48 pixels from the resource.
    icon->setPixmap(QIcon(QStringLiteral(":/icons/panolcd.svg")).pixmap(48, 48));
    auto* title = new QLabel(QString::fromUtf8(kProgramTitle), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // The title is bold and four points larger than the label's default font.
    titleFont.setPointSize(titleFont.pointSize() + 4);
    title->setFont(titleFont);
    auto* product = new QLabel(QStringLiteral("Vývojové prostředí Vornset"), this);
    version_->setText(QString::fromUtf8(kProgramVersion));
    auto* buttons = new QDialogButtonBox(this);
    // OK is the default button, so Enter closes the dialog through accept.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {icon, title, product, version_}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addWidget(buttons);
}

} // namespace panolcd
