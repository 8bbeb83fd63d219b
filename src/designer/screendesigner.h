#pragma once
// The screen design window without its widgets: every piece of its state (objects paired with
// their records, z-order, selection, layers, help mode, zoom, scroll, rubber band, group move)
// and every command. The view feeds it mouse and key events in window pixels and paints what it
// draws; whatever needs the user (menus, windows, messages) it asks of its host, after the event
// has been handled. Every change to the screen passes through Change() and becomes one step of
// its undo history. The class is written in files by job: screendesigner.cpp (showing the screen,
// selection, commands), screenundo.cpp (changes and their history), screeninput.cpp (mouse and
// keys), screenclipboard.cpp (copy and paste), screenediting.cpp (nudging, grid, guides,
// select all, duplicate).

#include "designer/designermenus.h"
#include "designer/screenhistory.h"
#include "designer/screenscene.h"
#include "designer/snapping.h"
#include "designer/terminalview.h"
#include "framework/windows/childwindow.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panolcd {

class TDataBase;
class TDBRecordObj;

// What the designer asks of the window it lives in.
class DesignerHost {
public:
    virtual ~DesignerHost() = default;
    // The screen record the window edits now; the record window may replace its copy, so the
    // designer never keeps it.
    virtual TDBRecordObj* ScreenRecord() = 0;
    virtual void Invalidate() = 0;
    virtual void SetCursor(Cursor cursor) = 0;
    // Stores the screen record (creating its objects database when it has none); false when the
    // record window refused.
    virtual bool StoreScreenRecord() = 0;
    // Opens the database window of a command object's record.
    virtual void OpenObjectWindow(TDBRecordObj& record) = 0;
    // The property dialog of an object; true when the user confirmed and the object changed.
    virtual bool EditObjectProperties(TLCDObject& object) = 0;
    // Runs the dialog of a record type on `record` (its bytes); true when the user confirmed and
    // `record` holds the edits.
    virtual bool RunRecordDialog(const char* recordType, std::vector<std::uint8_t>& record) = 0;
    virtual void CloseWindow() = 0;
    // Brings the window forward (a record window on one of its objects closed).
    virtual void RevealWindow() {}
    virtual void ScrollTo(int h, int v) = 0;
    // Reports to the main window: LCD position, selection, layers.
    virtual void ReportPosition(int lcdX, int lcdY) = 0;
    virtual void ReportSelection(const TLCDObject* object, const LcdCoords& selection) = 0;
    virtual void ReportLayers(std::uint32_t layers, std::uint8_t flags) = 0;
    // A word to the user in the status line (Windows-1250): what a command left undone and why.
    virtual void ShowHint(const std::string& /*text*/) {}
};

enum class DesignerKey {
    Delete,
    Insert,
    Enter,
    Escape,
    Space,
    Home,
    F11,
    F12,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    Y,
    Z,
    Other
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool None() const { return !shift && !ctrl && !alt; }
    bool operator==(const KeyModifiers&) const = default;
};

// The edit codes of the main window's edit commands.
inline constexpr std::uint32_t kEditCut = 3;
inline constexpr std::uint32_t kEditCopy = 4;
inline constexpr std::uint32_t kEditPaste = 5;
inline constexpr std::uint32_t kEditDelete = 6;
inline constexpr std::uint32_t kEditHelp = 10;
inline constexpr std::uint32_t kEditStore = 11;
inline constexpr std::uint32_t kScreenEditCaps = 0xC78;

// A guide line drawn while a drag sits on it: vertical at x = at, or horizontal at y = at.
struct GuideLine {
    bool vertical = true;
    int at = 0;
    bool operator==(const GuideLine&) const = default;
};

class ObjectsWatch;

// Presses of the same arrow this close together (ms), nothing else between, are one held key.
inline constexpr std::uint64_t kKeyBurstMs = 500;

class ScreenDesigner {
public:
    ScreenDesigner(DesignerHost& host, int zoom);
    ~ScreenDesigner();
    ScreenDesigner(const ScreenDesigner&) = delete;
    ScreenDesigner& operator=(const ScreenDesigner&) = delete;

    // Shows the host's screen record: layers, help mode and bitmaps from it, its objects when
    // there are none yet.
    void ShowScreen();
    TDBRecordObj* Screen() const { return host_.ScreenRecord(); }
    const ScreenScene& Scene() const { return scene_; }
    const TLCDObject& SelectionFrame() const { return frame_; }
    int Zoom() const { return scene_.Zoom(); }
    Scroll ScrollPosition() const { return scene_.ScrollPosition(); }
    std::uint32_t Layers() const { return scene_.Layers(); }
    bool HelpMode() const { return scene_.HelpMode(); }
    std::uint8_t Flags() const { return HelpMode() ? kObjFlagHelpScreen : 0; }
    int SelectedCount() const { return selectedCount_; }
    const LcdCoords& SelectionInLcd() const { return selectionLcd_; }
    TLCDObject* CurrentObject() const { return current_; }
    // Reports the selection to the host again, changed or not: the status bar showed another
    // window's meanwhile.
    void ReportSelectionAgain();
    // The caption: ScrSymb, "Help[ScrSymb]" in help mode, then "-" + ScrName.
    std::string Caption() const;

    // The window's scroll position changed (the view scrolls in multiples of the zoom).
    void SetScroll(Scroll scroll);
    void SetZoom(int zoom);
    void ShowLayer(int layer);
    void HideLayer(int layer);
    void HideLayers(std::uint32_t mask);
    void SetHelpMode(bool on);

    void InsertObject(std::uint8_t layer, std::uint8_t homeLayer, std::uint8_t helpFlag,
                      std::uint8_t kind);
    void DeleteSelection();
    // The objects of the help mode and layers shown, then the bitmap shown. Locked objects stay;
    // the status line says how many.
    void DeleteAll();
    // The number of locked objects left.
    int DeleteShownObjects();
    void ClearBitmap();
    // The selected objects of the shown layers go behind or in front of all others.
    void SendSelectionBack();
    void BringSelectionToFront();
    void LockSelection();
    void UnlockUnderCursor();
    bool Copy();
    void Cut();
    void Paste();
    void Properties(TLCDObject& object);
    // Every object into its record; false (and a message) when the lists disagree.
    bool StoreObjects();
    // After a window other than this one changed records of the objects database: the program
    // constructs show what their records and variants hold now.
    void RefreshFromDatabase();
    // Alignment of the selection (modes of the alignment dialog) and their sizes.
    void Align(int horizontal, int vertical);
    void CentreOnLcd(bool horizontal, bool vertical);
    void Size(int widthMode, int heightMode, int width, int height);
    // The screen parameters dialog (the help screen's in help mode); on OK the bitmap is shown
    // and the screen record stored.
    void EditScreenParameters();
    // The screen at zoom 1 as the terminal shows it (the preview's case variants), into the
    // project's folder; the file written or none (the user was told).
    std::optional<std::string> SaveScreenImage();

    // The edit capabilities, with undo and redo exactly when they would act: the history has a
    // step for them and no press is under way.
    std::uint32_t EditCaps() const;
    // Takes the last change back, or makes the last one taken back again: records, z-order,
    // selection and the screen's parameters as they were. A step whose records are gone (the
    // screen was changed where the history cannot follow) empties the history with a message.
    void Undo();
    void Redo();
    const ScreenHistory& History() const { return history_; }
    // How many changes passed through Change, and the last one's kind.
    int ChangeCount() const { return changeCount_; }
    ChangeKind LastChange() const { return lastChange_; }
    void EditCommand(std::uint32_t code);

    // Window pixels of the client area.
    void MouseDown(MouseButton button, bool shift, int x, int y);
    void MouseMove(bool shift, int x, int y);
    void MouseUp(MouseButton button, bool shift, int x, int y);
    void DoubleClick(int x, int y);
    // A press whose release will not come (a menu or a dialog took the mouse, the window lost
    // the focus) ends where the mouse last was, as if the button came up there.
    void EndPress();
    // True when the key was the window's.
    // A held key's repeats continue its first press: the arrows' moves join one undo step. So
    // does a press of the same arrow `time` ms after the last one (within kKeyBurstMs), with no
    // other input between: X11 sends a held key's repeats as release and press pairs, not
    // always flagged as repeats.
    bool KeyDown(DesignerKey key, KeyModifiers modifiers, bool repeat = false,
                 std::optional<std::uint64_t> time = std::nullopt);
    void KeyUp(KeyModifiers modifiers);

    // A menu the last event asked for, taken by the view to run it; then MenuChosen.
    std::optional<std::pair<PopupMenu, std::pair<int, int>>> TakePendingMenu();
    void MenuChosen(MenuCommand command);

    void Paint(Raster& raster, const GuiTextRenderer* text) const;

    // The terminal preview: the LCD as the terminal shows it, one bit a pixel at the window's
    // zoom, of each case construct the variant of the case layer the case-layer window chose.
    // Editing rests while it is on (mouse, editing keys, commands, menus); the selection and the
    // scroll position stay as they were. F12 turns it on and off.
    bool TerminalPreview() const { return preview_; }
    void SetTerminalPreview(bool on);
    void SetPreviewCaseLayer(std::uint8_t layer) { previewCaseLayer_ = layer; }
    // The variant the preview shows of each case construct (list order), as --case chooses one
    // per construct: `variant` indexes the construct's variants, -1 gives the choice back to the
    // case layer above.
    void ChoosePreviewVariant(std::size_t construct, int variant);
    std::vector<PreviewCase> PreviewCases() const;
    // The layers the preview shows.
    std::uint32_t PreviewLayers() const;
    // The variant the preview shows of each construct.
    std::vector<int> PreviewVariants(const std::vector<CaseConstruct>& constructs) const;

    // The grid, in LCD pixels (1..32): shown as dots and snapped to while on.
    void SetGrid(int step, bool on);
    int GridStep() const { return gridStep_; }
    bool GridOn() const { return gridOn_; }
    // A mouse move that knows Ctrl (no snapping) and Shift (after the press: one axis only).
    void MouseMove(KeyModifiers modifiers, int x, int y);
    // The guides the drag under way sits on.
    const std::vector<GuideLine>& Guides() const { return guides_; }
    // The selection by LCD pixels: moved, or its right and bottom edges moved (an object never
    // gets smaller than one LCD pixel); each call is one change.
    void Nudge(int dx, int dy, bool continuesLast = false);
    void ResizeSelection(int dw, int dh, bool continuesLast = false);
    // Every shown object that is not locked.
    void SelectAll();
    // Copies of the selection a grid step away (right and down, back where the LCD ends), the
    // copies selected; one change.
    void DuplicateSelection();

private:
    // A fault the user is told of.
    static void ShowError(const std::string& text);
    // A window other than this one changed the objects database or a construct's variants.
    void DatabaseChanged();
    // Follows the objects database the screen record has now, and the variants' databases of
    // its program constructs.
    void WatchObjects();
    // The background and help bitmaps the screen record names.
    void ShowScreenBitmaps();
    // Runs one change of the screen and keeps it as one undo step (joined to the last step of
    // its kind with `continuesLast`): a fault is reported and the screen repainted as it is.
    bool Change(ChangeKind kind, const std::function<void()>& change, bool continuesLast = false);
    // The screen's records as they are now, every object stored first.
    ScreenSnapshot Snapshot();
    std::vector<TDBRecordObj*> SelectedRecords() const;
    void RecordStep(ChangeKind kind, bool continuesLast);
    void Restore(bool undo);
    // The windows an undo (or redo) would close while they hold edits not applied: the user has
    // each applied first or thrown away; false when the undo is not to be done.
    bool SettleTypedInput(bool undo);
    // A mouse press is under way: nothing is restored meanwhile.
    bool PressUnderWay() const { return pressing_ || buttonDown_ || captured_ != nullptr; }
    // Builds the objects anew from the records, with these records' objects selected.
    void ReloadObjects(const std::vector<TDBRecordObj*>& selected);
    void MoveSelectionInOrder(bool toFront);
    TDataBase* ObjectsDatabase(bool create);
    TLCDObject& Adopt(std::unique_ptr<TLCDObject> object, TDBRecordObj* record);
    // Links an object to this window's handlers.
    void Wire(TLCDObject& object);
    void Delete(const std::vector<TLCDObject*>& objects);
    std::vector<TLCDObject*> SelectedVisible() const;
    bool IsSelectedVisible(const TLCDObject& object) const;
    void DeselectAll(const TLCDObject* except = nullptr);
    void ApplyLayers();
    // Counts the selection and reports it when what the status bar shows of it changed (always
    // when `force`d).
    void RefreshSelection(const TLCDObject* cause, bool force = false);
    void UpdateSelectionFrame();
    void SelectByBand();
    void StoreEnums();
    // One object into its record, telling the windows open on the record when it changed.
    void Store(const SceneObject& entry, TDataBase& objects) const;
    void ReportPosition(const TLCDObject* object, int x, int y);
    // What a cut or paste left undone, in the status line (Windows-1250; empty: nothing).
    void SayOfClipboard(const std::string& text);
    void AskMenu(PopupMenu menu, int x, int y);

    // A right press on a locked object: its menu, which unlocks it.
    void LockedDown(TLCDObject& object, int x, int y);
    void ObjectDown(TLCDObject& object, MouseButton button, bool shift, int x, int y);
    void ObjectMove(TLCDObject& object, bool shift, int x, int y);
    void ObjectUp(TLCDObject& object, MouseButton button, bool shift, int x, int y);
    void EmptyDown(MouseButton button, bool shift, int x, int y);
    void EmptyMove(int x, int y);
    void EmptyUp(int x, int y);
    void FinishPress();

    DesignerHost& host_;
    ScreenScene scene_;
    TLCDObject frame_;
    TLCDObject* current_ = nullptr;
    TLCDObject* captured_ = nullptr;
    std::vector<TLCDObject*> underCursor_;
    LcdRect selectionBounds_{};
    LcdCoords selectionLcd_{};
    bool clipboardSaid_ = false;
    // What the last report named: the kind (-1 none) and the marks.
    int reportedKind_ = -1;
    std::uint8_t reportedMarks_ = 0;
    int selectedCount_ = 0;
    int bandState_ = 0; // 0 none, 1 armed, 2 dragging
    LcdRect band_{};
    int groupStartX_ = 0;
    int groupStartY_ = 0;
    bool groupMoving_ = false;
    bool buttonDown_ = false;
    bool shiftSelecting_ = false;
    // Between MouseDown and MouseUp, with the button pressed and where the mouse last was.
    bool pressing_ = false;
    MouseButton pressButton_ = MouseButton::Left;
    int lastX_ = 0;
    int lastY_ = 0;
    // The last arrow press, while nothing else happened after it.
    struct ArrowPress {
        DesignerKey key;
        KeyModifiers modifiers;
        std::uint64_t time;
        int changes;
    };
    std::optional<ArrowPress> lastArrow_;
    std::optional<std::pair<PopupMenu, std::pair<int, int>>> pendingMenu_;
    // The frames when a press began, to tell whether the drag changed the screen.
    std::vector<std::pair<TLCDObject*, Frame>> pressFrames_;
    int changeCount_ = 0;
    // Changes of the designer's own under way: the database's reports of them are not news.
    int ownChanges_ = 0;
    std::vector<std::unique_ptr<ObjectsWatch>> watches_;
    ScreenHistory history_;
    // The screen after the last step the history holds.
    ScreenSnapshot snapshot_;
    bool historyStarted_ = false;
    // The records the change under way took out of the database, for its step to keep.
    std::vector<std::unique_ptr<TDBRecordObj>> removed_;
    ChangeKind lastChange_ = ChangeKind::Insert;

    // Editing helpers (screenediting.cpp).
    // The box of an object's LCD pixels in window pixels: a circle's square, a point's pixel.
    LcdRect ReferenceBox(const TLCDObject& object) const;
    // The LCD in window pixels.
    LcdRect LcdBox() const;
    // The edges and centres of the shown objects not dragged, and of the LCD.
    std::vector<int> GuideTargets(bool across, const std::vector<const TLCDObject*>& dragged) const;
    // Where a press begins a drag; after each move of the dragged object, its snapped place.
    void BeginDrag(TLCDObject* target, bool shift);
    void SnapDraggedObject(TLCDObject& object);
    // The group move's delta snapped and held to one axis as the modifiers say.
    void SnapGroupDelta(int& dx, int& dy);
    // One axis of a box (x when `across`): the delta that snaps it, to a guide first, then to
    // the grid; the guide reached joins Guides().
    int SnapAxis(bool across, const LcdRect& box, DragEdges edges,
                 const std::vector<const TLCDObject*>& dragged);
    // How far copies of `copies` go, in window pixels: where they are while that leaves them on
    // the LCD, else onto it; landing exactly on objects of `present`, a grid step right and down
    // (back on an axis where the LCD ends) and on past earlier copies while the LCD lets them.
    // One rule for every copy: the paste and the duplicate.
    std::pair<int, int> CopyOffset(const std::vector<const TLCDObject*>& copies,
                                   const std::vector<const TLCDObject*>& present) const;
    // Puts a new object's top-left on the grid.
    void SnapToGridOnInsert(TLCDObject& object) const;
    void PaintGrid(Raster& raster) const;

    int gridStep_ = kGridStepDefault;
    bool gridOn_ = false;
    KeyModifiers dragModifiers_;
    bool shiftAtPress_ = false;
    // The dragged object's frame as the mouse alone would have put it, before snapping.
    TLCDObject* dragged_ = nullptr;
    Frame draggedRaw_{};
    Frame dragPress_{};
    LcdRect groupBox_{};
    int groupDx_ = 0;
    int groupDy_ = 0;
    std::vector<GuideLine> guides_;
    bool preview_ = false;
    std::uint8_t previewCaseLayer_ = kFirstCaseLayer;
    std::vector<int> previewVariants_; // per case construct, -1 for none chosen
};

} // namespace panolcd
