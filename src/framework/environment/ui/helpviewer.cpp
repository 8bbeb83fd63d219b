/*
 * Keeps one help window, reached through a QPointer. Because the window deletes itself on close,
 * the pointer becomes null and the next Instance call builds a new window. The contents button,
 * back and forward buttons and the search line drive a QTextBrowser. A search fills a list beside
 * the browser, and that list's current item sets the browser's page. The status line shows the
 * hovered link or a message, and it is cleared whenever the page changes. ShowHelpTopic is the
 * entry point: it moves the viewer under an open modal dialog, then shows the topic.
 */
#include "framework/environment/ui/helpviewer.h"

#include "common/ui/qtext.h"
#include "framework/environment/help.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace panolcd {
namespace {

QPointer<HelpViewer>& TheViewer() {
    // Made on the first call and null again once the viewer is deleted.
    static QPointer<HelpViewer> viewer;
    return viewer;
}

QToolButton* Button(QWidget* parent, const char* text, const char* hint) {
    auto* button = new QToolButton(parent);
    button->setText(Utf8(text));
    button->setToolTip(Utf8(hint));
    button->setAutoRaise(true);
    return button;
}

} // namespace

HelpViewer* HelpViewer::Instance(bool make) {
    QPointer<HelpViewer>& viewer = TheViewer();
    // With make false, callers can ask whether a viewer exists without creating one.
    if (viewer.isNull() && make)
        viewer = new HelpViewer;
    return viewer.data();
}

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    // Closing the window deletes it, which empties TheViewer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Utf8("Nápověda PanoLCD"));
    resize(900, 640);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QToolButton* contents = Button(this, "&Obsah", "Obsah nápovědy");
    back_ = Button(this, "&Zpět", "Předchozí stránka (Alt+šipka vlevo)");
    forward_ = Button(this, "&Vpřed", "Další stránka (Alt+šipka vpravo)");
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("HelpSearch"));
    search_->setPlaceholderText(Utf8("Hledat slova ve všech stránkách (Enter)"));
    search_->setClearButtonEnabled(true);
    bar->addWidget(contents);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(Utf8("&Hledat:"), this));
    bar->addWidget(search_, 1);
    // The label is the second-last widget because search_ was added after it. Its buddy makes
    // Alt+H focus the search line.
    static_cast<QLabel*>(bar->itemAt(bar->count() - 2)->widget())->setBuddy(search_);
    layout->addLayout(bar);

    auto* split = new QSplitter(this);
    hits_ = new QListWidget(split);
    hits_->setObjectName(QStringLiteral("HelpHits"));
    // The hit list stays hidden until a search with words.
    hits_->hide();
    browser_ = new QTextBrowser(split);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true); // web links go to the desktop's browser
    split->addWidget(hits_);
    split->addWidget(browser_);
    // The browser gets three times the hit list's share of any extra width.
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("HelpStatus"));
    layout->addWidget(status_);

    connect(contents, &QToolButton::clicked, this, [this] { ShowContents(); });
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    // The buttons start disabled, until the browser reports history in each direction.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    // Search relies on this clearing: the count is set only after the first hit's page is shown.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { status_->clear(); });
    connect(browser_, &QTextBrowser::highlighted, this,
            [this](const QUrl& link) { status_->setText(link.toString()); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { Search(search_->text()); });
    connect(hits_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The item is null while the list is being cleared.
        if (item != nullptr)
            browser_->setSource(item->data(Qt::UserRole).toUrl());
    });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, search_, [this] {
        search_->setFocus();
        search_->selectAll();
    });
    auto* home = new QShortcut(QKeySequence::HelpContents, this);
    connect(home, &QShortcut::activated, this, [this] { ShowContents(); });
}

QString HelpViewer::StatusText() const {
    return status_->text();
}

bool HelpViewer::ShowPage(const std::string& file) {
    if (file.empty())
        return false;
    browser_->setSource(QUrl::fromLocalFile(FileNameToQString(file)));
    return true;
}

void HelpViewer::ShowContents() {
    if (!ShowPage(HelpTopicPage(help_topic::kContents))) {
        // Without a contents page, the notice is shown as plain text.
        browser_->setPlainText(ToQString(HelpNotInstalledText()));
        status_->setText(Utf8("Nápověda není nainstalována"));
    }
}

void HelpViewer::ShowTopic(int topic) {
    if (ShowPage(HelpTopicPage(topic)))
        return;
    ShowContents();
    // An empty status means the contents page loaded. If it did not, the "not installed" line is
    // kept instead of this note.
    if (topic != help_topic::kContents && status_->text().isEmpty())
        status_->setText(
            Utf8("Téma %1 nemá v nápovědě svou stránku; zobrazen je obsah.").arg(topic));
}

void HelpViewer::Search(const QString& words) {
    // Setting the text shows the words in the field when the search comes from code.
    search_->setText(words);
    hits_->clear();
    const std::vector<HelpSearchHit> found = SearchHelpPages(HelpDir(), words.toStdString());
    for (const HelpSearchHit& hit : found) {
        auto* item = new QListWidgetItem(Utf8(hit.title), hits_);
        item->setData(Qt::UserRole, QUrl::fromLocalFile(FileNameToQString(hit.file)));
    }
    // Non-blank words show the list even when nothing is found, and blank words hide it.
    hits_->setVisible(!words.trimmed().isEmpty());
    // The first hit is shown before the count is put in the status line, which a new page clears.
    if (!found.empty())
        hits_->setCurrentRow(0);
    status_->setText(found.empty() ? Utf8("Slova „%1“ nejsou v žádné stránce.").arg(words.trimmed())
                                   : Utf8("Nalezeno stránek: %1").arg(found.size()));
}

void ShowHelpTopic(int topic) {
    // Called with make left true, so the viewer always exists here.
    HelpViewer* viewer = HelpViewer::Instance();
    // A modal dialog blocks every other window: while one is open the viewer is its child, so
    // that it can be read and scrolled; it is on its own again when the dialog closes.
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        modal != nullptr && viewer->parentWidget() != modal) {
        // Changing the parent hides the widget, which is why the viewer is shown again below and
        // when the dialog finishes.
        viewer->setParent(modal, Qt::Window);
        // The single-shot connection runs once per dialog. The parent check above keeps a second
        // call from connecting twice.
        QObject::connect(
            modal, &QDialog::finished, viewer,
            [viewer] {
                viewer->setParent(nullptr, Qt::Window);
                viewer->show();
            },
            Qt::SingleShotConnection);
    }
    // The topic is set before the window appears, so the window never shows the old page first.
    viewer->ShowTopic(topic);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace panolcd
