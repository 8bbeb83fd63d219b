#pragma once
// TSmartEditor: the editor control over Qt. It paints the model of editcore.h line by line in
// the colours of its elements (text with tabs expanded, marks for a lone CR and a bare LF, the
// selection, the last search hit, the blanks behind the text, the gutter with bookmark marks and
// line numbers, the right margin, the caret) and hands it keys, typed characters and mouse
// presses. Texts cross to Qt through the Windows-1250 table.

#include "editor/editcore.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>

#include <array>
#include <optional>

class QMimeData;

namespace panolcd {

// An element colour (0x00BBGGRR) for Qt.
QColor ColourOf(std::uint32_t bgr);
// The family an editor with this font name and size paints with.
QString EditorFontFamily(const std::string& name, int size);

class TSmartEditor : public QAbstractScrollArea, private EditorClipboard, private EditorPrompts {
    Q_OBJECT
public:
    explicit TSmartEditor(QWidget* parent = nullptr);

    SmartEditCore& Core() { return core_; }
    // The settings record in force, and a new one: the font is measured anew and all repainted.
    TSmartEditorSettings Settings() const { return core_.Settings(); }
    void ApplySettings(const TSmartEditorSettings& settings);
    // The gutter's width as painted: none without eoGutterVisible; with line numbers at least
    // what the last line's number needs beside the bookmark pictures.
    int GutterWidth() const;
    // While set, keys, typed characters and mouse presses change nothing (a sample to look at).
    void SetDisplayOnly(bool displayOnly) { displayOnly_ = displayOnly; }
    // After the model changed from outside: scroll bars and caret in view, repaint.
    void Refresh();
    // The same after the text may have changed anywhere (loaded, reloaded): its lines are
    // measured anew.
    void TextReplaced();
    // The text offset under a point of the viewport.
    std::size_t OffsetAt(const QPoint& point);
    // The element painted at a point of the viewport; the gutter is the gutter's element.
    int ElementAt(const QPoint& point);
    int LineHeight() const { return lineHeight_; }
    int CharWidth() const { return charWidth_; }

signals:
    // The text, the caret or the state shown to the user changed.
    void changed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Text dropped from elsewhere is inserted where it falls, as a paste would be.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Tab belongs to the text only while the editor edits; otherwise focus moves on.
    bool focusNextPrevChild(bool next) override;

private:
    // EditorClipboard: the system clipboard, converted with the shared table; LF for the system.
    std::string Text() override;
    void SetText(const std::string& text) override;
    // EditorPrompts: message boxes, and the confirmation placed near the hit, which is scrolled
    // into view and painted first.
    void Error(const std::string& text) override;
    void Information(const std::string& text) override;
    ReplaceAnswer ConfirmReplace(const std::string& findText) override;
    // Text an editable editor takes from a drag.
    bool TakesDrop(const QMimeData* data) const;
    // Where an offset's cell is painted in the viewport.
    QPoint PointOf(std::size_t offset);

    // The editor font in one of the 16 styles, made when first asked for.
    const QFont& FontOf(std::uint8_t style);
    void MeasureFont();
    // The font line numbers are painted in, in one of the two modes that show them.
    QFont NumberFont(ShowLineNumbers mode);
    // Scroll bars as eoActiveScrollBars says; only when the options change.
    void ApplyScrollBarPolicy();
    void UpdateScrollBars();
    // The widest line's display columns, measured again only where the text changed.
    int WidestColumns();
    void KeepCaretVisible();
    void PaintLine(QPainter& painter, std::size_t line, int y);
    void PaintGutter(QPainter& painter);
    // The mark of a lone CR ('\r') or a bare LF ('\n') in the cell at x, y.
    void PaintBreakMark(QPainter& painter, int x, int y, char mark) const;
    // The line of a viewport row; rows above the view give lines above the top.
    std::int64_t LineAtY(int y) const;

    SmartEditCore core_;
    QString family_;
    std::array<std::optional<QFont>, 16> fonts_;
    int lineHeight_ = 1;
    int charWidth_ = 1;
    int ascent_ = 0;
    // The widest digit of the line numbers in the editor font and in the small font.
    int digitWidth_ = 1;
    int smallDigitWidth_ = 1;
    int leftColumn_ = 0;
    // The widest line as last measured (-1: measure all), and the text as it was then.
    int widest_ = 0;
    std::int32_t widestLine_ = -1;
    struct {
        std::size_t length = 0;
        std::size_t lines = 0;
        std::int32_t caretLine = -1;
        std::size_t caretLineBytes = 0;
    } seen_;
    std::size_t anchor_ = 0;
    bool dragging_ = false;
    bool displayOnly_ = false;
};

} // namespace panolcd
