#pragma once
// The help viewer: one window for the whole run that shows the help's pages, with contents,
// back and forward, and a search over all pages.

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

namespace panolcd {

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // The run's viewer, made on first use; null when none has been made and `make` is false.
    static HelpViewer* Instance(bool make = true);

    // A topic's page; without one, the contents page and a word in the status line about it.
    void ShowTopic(int topic);
    // Lists the pages that hold every word of `words`.
    void Search(const QString& words);

    QTextBrowser* Browser() const { return browser_; }
    QListWidget* Hits() const { return hits_; }
    QString StatusText() const;

private:
    HelpViewer();
    bool ShowPage(const std::string& file);
    void ShowContents();

    QTextBrowser* browser_;
    QLineEdit* search_;
    QListWidget* hits_;
    QLabel* status_;
    QToolButton* back_;
    QToolButton* forward_;
};

// Shows a topic in the viewer, brought to the front.
void ShowHelpTopic(int topic);

} // namespace panolcd
