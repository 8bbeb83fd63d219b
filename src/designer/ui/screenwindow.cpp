/*
 * Shows one LCD screen record in an MDI record window and connects it to a ScreenDesigner, which
 * draws and edits the screen's objects. ScreenView, the scrolled viewport, turns Qt mouse, key,
 * focus and scroll events into designer calls. It also paints the designer's raster as an indexed
 * image and opens the menus the designer leaves pending. TLCDDisplay_Form owns the designer, loads
 * and stores the record, and remembers each screen's zoom, scroll and size per project. It also
 * routes edit commands and status-bar reports and answers the designer's requests for dialogs,
 * cursors and repaints. The form's destructor tells the view the form is going before it destroys
 * the designer.
 */
#include "designer/ui/screenwindow.h"

#include "common/cp1250.h"
#include "common/ui/qtext.h"
#include "designer/designermarks.h"
#include "designer/objectdialogs.h"
#include "designer/ui/propertydialogs.h"
#include "framework/environment/help.h"
#include "framework/environment/ui/helpviewer.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "framework/windows/commands.h"
#include "framework/windows/udbforms.h"
#include "project/bankfiles.h"
#include "project/dbtypes.h"
#include "project/projectcontext.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"

#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace panolcd {
namespace {

// Name under which the form class is registered and looked up.
constexpr const char* kFormName = "LCD_DISP";
// The design surface, in window pixels at any zoom.
constexpr int kSurfaceWidth = 2048;
constexpr int kSurfaceHeight = 1636;

// Buttons other than right and middle are passed on as left.
MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::Left;
    }
}

KeyModifiers ModifiersOf(Qt::KeyboardModifiers m) {
    return {(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0,
            (m & Qt::AltModifier) != 0};
}

// Only the keys the designer handles get their own value; every other key becomes Other, which
// KeyDown may leave unhandled so that the scroll area gets it.
DesignerKey KeyOf(int key) {
    switch (key) {
    case Qt::Key_Delete:
        return DesignerKey::Delete;
    case Qt::Key_Insert:
        return DesignerKey::Insert;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return DesignerKey::Enter;
    case Qt::Key_Escape:
        return DesignerKey::Escape;
    case Qt::Key_Space:
        return DesignerKey::Space;
    case Qt::Key_Home:
        return DesignerKey::Home;
    case Qt::Key_F11:
        return DesignerKey::F11;
    case Qt::Key_F12:
        return DesignerKey::F12;
    case Qt::Key_Left:
        return DesignerKey::Left;
    case Qt::Key_Right:
        return DesignerKey::Right;
    case Qt::Key_Up:
        return DesignerKey::Up;
    case Qt::Key_Down:
        return DesignerKey::Down;
    case Qt::Key_A:
        return DesignerKey::A;
    case Qt::Key_D:
        return DesignerKey::D;
    case Qt::Key_Y:
        return DesignerKey::Y;
    case Qt::Key_Z:
        return DesignerKey::Z;
    default:
        return DesignerKey::Other;
    }
}

// Designer cursors without a case of their own show the arrow.
Qt::CursorShape ShapeOf(Cursor cursor) {
    switch (cursor) {
    case Cursor::SizeNwSe:
        return Qt::SizeFDiagCursor;
    case Cursor::SizeNeSw:
        return Qt::SizeBDiagCursor;
    case Cursor::SizeNS:
        return Qt::SizeVerCursor;
    case Cursor::SizeWE:
        return Qt::SizeHorCursor;
    case Cursor::Cross:
        return Qt::CrossCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Converts the designer's raster into an 8-bit indexed image whose colour table lists every Colour
// in enum order, so each pixel stores the index of its colour.
QImage ImageOf(const Raster& raster) {
    QImage image(raster.Width(), raster.Height(), QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int c = 0; c < Index(Colour::Count); ++c) {
        const Rgb rgb = RgbOf(static_cast<Colour>(c));
        colours.push_back(qRgb(rgb.r, rgb.g, rgb.b));
    }
    image.setColorTable(colours);
    for (int y = 0; y < raster.Height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < raster.Width(); ++x)
            line[x] = Index(raster.At(x, y));
    }
    return image;
}

} // namespace

// ---- ScreenView

ScreenView::ScreenView(TLCDDisplay_Form& form) : QAbstractScrollArea(&form), form_(form) {
    // Mouse tracking delivers moves even with no button pressed, so the designer can follow the
    // pointer; strong focus lets the view take key presses.
    setObjectName(QStringLiteral("LCDScreenView"));
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
}

void ScreenView::UpdateScrollBars() {
    // Scroll values are in window pixels at the current zoom.
    const int zoom = form_.Designer().Zoom();
    for (auto [bar, page, surface] :
         {std::tuple(horizontalScrollBar(), viewport()->width(), kSurfaceWidth),
          std::tuple(verticalScrollBar(), viewport()->height(), kSurfaceHeight)}) {
        // The range and the page step are rounded down to whole multiples of the zoom. At zoom 3
        // with a 600-pixel-wide viewport, 2048 - 600 = 1448 becomes 1446. One step moves eight LCD
        // pixels.
        bar->setRange(0, std::max(0, surface - page) / zoom * zoom);
        bar->setSingleStep(zoom * 8);
        bar->setPageStep(std::max(zoom, page / zoom * zoom));
    }
    // The values are set last so the bars match the designer; a changed value comes back through
    // scrollContentsBy.
    const Scroll s = form_.Designer().ScrollPosition();
    horizontalScrollBar()->setValue(s.h);
    verticalScrollBar()->setValue(s.v);
}

void ScreenView::paintEvent(QPaintEvent* /*event*/) {
    Guarded([this] {
        // The raster has the size of the viewport and starts white; the designer paints the
        // visible part into it.
        Raster raster(viewport()->width(), viewport()->height(), Colour::White);
        form_.Designer().Paint(raster, &form_.TextRenderer());
        // One raster pixel a logical pixel; on a dense screen each is scaled without smoothing,
        // so the LCD's blocks stay sharp.
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QPoint(0, 0), ImageOf(raster));
    });
}

void ScreenView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// The deltas are ignored: the designer takes the absolute bar values and the viewport is redrawn.
void ScreenView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    Guarded([this] {
        form_.Designer().SetScroll({horizontalScrollBar()->value(), verticalScrollBar()->value()});
        viewport()->update();
    });
}

void ScreenView::mousePressEvent(QMouseEvent* event) {
    // A click takes focus so that later keys reach the designer.
    setFocus();
    const QPoint p = event->position().toPoint();
    Guarded([&] {
        form_.Designer().MouseDown(ButtonOf(event->button()),
                                   (event->modifiers() & Qt::ShiftModifier) != 0, p.x(), p.y());
    });
    // A press or release may leave a menu request, which runs after the designer call has
    // returned, outside Guarded.
    RunPendingMenu();
}

void ScreenView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Guarded([&] { form_.Designer().MouseMove(ModifiersOf(event->modifiers()), p.x(), p.y()); });
}

void ScreenView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Guarded([&] {
        form_.Designer().MouseUp(ButtonOf(event->button()),
                                 (event->modifiers() & Qt::ShiftModifier) != 0, p.x(), p.y());
    });
    RunPendingMenu();
}

void ScreenView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Guarded([&] {
        form_.Designer().DoubleClick(p.x(), p.y());
        // The press of the double click, as the platform sends it.
        form_.Designer().MouseDown(ButtonOf(event->button()),
                                   (event->modifiers() & Qt::ShiftModifier) != 0, p.x(), p.y());
    });
}

void ScreenView::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    Guarded([&] {
        handled = form_.Designer().KeyDown(KeyOf(event->key()), ModifiersOf(event->modifiers()),
                                           event->isAutoRepeat(), event->timestamp());
    });
    // Keys the designer does not handle go on to the scroll area.
    if (!handled)
        QAbstractScrollArea::keyPressEvent(event);
}

// Accepting a ShortcutOverride makes Qt deliver the key to this view as a normal key press instead
// of firing a window shortcut.
bool ScreenView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Ctrl+A (the editors' replace) and Ctrl+D select and duplicate here, Ctrl+Z and
        // Ctrl+Shift+Z undo and redo this window's changes, as Ctrl+Y (the editors' line
        // deletion) does here; the arrows edit.
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool ctrlLetter =
            (mods == Qt::ControlModifier && (key->key() == Qt::Key_A || key->key() == Qt::Key_D ||
                                             key->key() == Qt::Key_Y || key->key() == Qt::Key_Z)) ||
            (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key->key() == Qt::Key_Z);
        // Arrows count with any modifiers except Alt.
        const bool arrow = (mods & Qt::AltModifier) == 0 &&
                           (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                            key->key() == Qt::Key_Up || key->key() == Qt::Key_Down);
        if (ctrlLetter || arrow) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void ScreenView::keyReleaseEvent(QKeyEvent* event) {
    Guarded([&] { form_.Designer().KeyUp(ModifiersOf(event->modifiers())); });
    QAbstractScrollArea::keyReleaseEvent(event);
}

void ScreenView::focusOutEvent(QFocusEvent* event) {
    // Once the form's destructor has started, the designer is being destroyed and must not be
    // called.
    if (!formGone_)
        Guarded([this] { form_.Designer().EndPress(); });
    QAbstractScrollArea::focusOutEvent(event);
}

// Returning false keeps Tab and Backtab from moving focus out of the view.
bool ScreenView::focusNextPrevChild(bool /*next*/) {
    return false;
}

void ScreenView::RunPendingMenu() {
    // menu.exec runs a nested event loop; this flag keeps mouse events arriving there from opening
    // a second menu.
    if (inMenu_)
        return;
    const auto pending = form_.Designer().TakePendingMenu();
    if (!pending)
        return;
    inMenu_ = true;
    QMenu menu(this);
    // The menu's items depend on the object kind in the request and on whether the bitmap layer is
    // shown.
    const bool bitmapShown = (form_.Designer().Layers() & kBitmapLayerBit) != 0;
    for (const MenuItem& item : MenuItems(pending->first, bitmapShown)) {
        QAction* action = menu.addAction(QString::fromUtf8(item.caption));
        // The command travels as the action's int data and is cast back when the action is chosen.
        action->setData(static_cast<int>(item.command));
    }
    const QPoint at =
        viewport()->mapToGlobal(QPoint(pending->second.first, pending->second.second));
    QAction* chosen = menu.exec(at);
    inMenu_ = false;
    // A menu closed without a choice does nothing.
    if (chosen == nullptr)
        return;
    Guarded([&] { form_.Designer().MenuChosen(static_cast<MenuCommand>(chosen->data().toInt())); });
    // The screen parameters may have renamed the screen.
    form_.UpdateCaption();
}

// ---- TLCDDisplay_Form

TLCDDisplay_Form::TLCDDisplay_Form(TTrMainForm* owner) : TUDBForm(owner, kDBScreens) {
    setObjectName(QStringLiteral("TLCDDisplay_Form"));
    // The first zoom comes from the main window, or is 1 when there is no main window.
    designer_ = std::make_unique<ScreenDesigner>(*this, owner != nullptr ? owner->ScreenZoom() : 1);
    view_ = new ScreenView(*this);
    setWidget(view_);
    resize(560, 360);
}

TLCDDisplay_Form::~TLCDDisplay_Form() {
    view_->FormGone();
    // The objects go before the record window lets its record go.
    designer_.reset();
}

void TLCDDisplay_Form::ReadTransferBuff() {
    TUDBForm::ReadTransferBuff();
    std::string unusable;
    {
        // While noticed is alive it collects the bank files met while drawing; they are read
        // before it goes out of scope.
        const NoticedFiles noticed;
        designer_->ShowScreen();
        unusable = UnusableBankFilesText(noticed.files, ProjectDirectory(ProjectFileName()));
    }
    // Drawn without them, but not without a word.
    if (StatusPort* status = MainStatusBar(); status != nullptr && !unusable.empty())
        status->ShowHint(unusable);
    UpdateCaption();
    view_->UpdateScrollBars();
    // The remembered zoom, scroll and size are applied only on the first load, not when the record
    // is loaded again later.
    if (!placeRestored_) {
        placeRestored_ = true;
        RestorePlace();
    }
}

// Places are kept per project file and screen number; with no edited record there is no place.
std::optional<ScreenPlace> TLCDDisplay_Form::RememberedPlace() {
    TDBRecordObj* screen = EditValidator().EditedCopy();
    if (screen == nullptr)
        return std::nullopt;
    return DesignerCtx().screenPlaces.Recall(ProjectFileName(),
                                             ScreenRecordView(screen->RecData).ScrNum());
}

void TLCDDisplay_Form::RestorePlace() {
    const std::optional<ScreenPlace> place = RememberedPlace();
    if (!place)
        return;
    designer_->SetZoom(place->zoom);
    designer_->SetScroll(place->scroll);
    // A stored size of zero keeps the current window size.
    if (place->width > 0 && place->height > 0)
        resize(place->width, place->height);
    view_->UpdateScrollBars();
}

void TLCDDisplay_Form::RememberPlace() {
    TDBRecordObj* screen = EditValidator().EditedCopy();
    if (screen == nullptr)
        return;
    // Width and height start at 0, which means the size is not known.
    ScreenPlace place{designer_->Zoom(), 0, 0, designer_->ScrollPosition()};
    // A maximized or minimized window leaves the size a normal one had.
    if (!isMaximized() && !isMinimized()) {
        place.width = width();
        place.height = height();
    } else if (const std::optional<ScreenPlace> before = RememberedPlace()) {
        place.width = before->width;
        place.height = before->height;
    }
    DesignerCtx().screenPlaces.Remember(ProjectFileName(),
                                        ScreenRecordView(screen->RecData).ScrNum(), place);
}

void TLCDDisplay_Form::UpdateCaption() {
    SetCaption(designer_->Caption());
}

bool TLCDDisplay_Form::CanCloseMore() {
    // When CloseWindow started the close, the objects are not stored again here.
    if (!closingStored_)
        Guarded([this] { designer_->StoreObjects(); });
    Guarded([this] { RememberPlace(); });
    // The window closes: the selection it reported goes with it.
    if (StatusPort* status = MainStatusBar())
        status->ClearObjectInfo();
    // This method never refuses the close.
    return true;
}

std::uint32_t TLCDDisplay_Form::HandleMessage(std::uint32_t message, std::uint32_t wParam,
                                              std::uint32_t lParam) {
    // Edit capability queries go straight to the designer; other messages that are not edit
    // commands go to the base form.
    if (message == kWmQueryEditCaps)
        return designer_->EditCaps();
    if (message != kWmEditCmd)
        return TUDBForm::HandleMessage(message, wParam, lParam);
    Guarded([&] {
        switch (wParam) {
        case ecHelp:
            ShowHelpTopic(help_topic::kScreenWindow);
            break;
        case ecCommitEdits:
            designer_->StoreObjects();
            break;
        case ecAfterSave:
            UpdateCaption();
            break;
        case ecBankFileWritten: // the cache holds the new picture
            Invalidate();
            break;
        default:
            // Every other edit command code is handled by the designer.
            designer_->EditCommand(wParam);
            // An undo may have given the screen its old identifier or name.
            UpdateCaption();
            break;
        }
    });
    // Edit commands always return 0.
    return 0;
}

void TLCDDisplay_Form::SetZoom(int zoom) {
    designer_->SetZoom(zoom);
    view_->UpdateScrollBars();
    Invalidate();
}

void TLCDDisplay_Form::ShowLayer(int layer) {
    designer_->ShowLayer(layer);
}

void TLCDDisplay_Form::HideLayer(int layer) {
    designer_->HideLayer(layer);
}

void TLCDDisplay_Form::HideLayers(std::uint32_t mask) {
    designer_->HideLayers(mask);
}

void TLCDDisplay_Form::SetPreviewCaseLayer(std::uint8_t layer) {
    designer_->SetPreviewCaseLayer(layer);
    // A case layer change shows only in terminal preview, so the view is repainted only then.
    if (designer_->TerminalPreview())
        Invalidate();
}

void TLCDDisplay_Form::ChoosePreviewVariant(int construct, int variant) {
    // A negative construct index selects nothing.
    if (construct >= 0)
        designer_->ChoosePreviewVariant(static_cast<std::size_t>(construct), variant);
}

void TLCDDisplay_Form::SetHelpMode(bool on) {
    designer_->SetHelpMode(on);
    UpdateCaption();
}

void TLCDDisplay_Form::InsertObject(std::uint8_t layer, std::uint8_t homeLayer,
                                    std::uint8_t helpFlag, std::uint8_t kind) {
    designer_->InsertObject(layer, homeLayer, helpFlag, kind);
}

void TLCDDisplay_Form::DeleteAll() {
    designer_->DeleteAll();
}

void TLCDDisplay_Form::SelectedToBack() {
    designer_->SendSelectionBack();
}

void TLCDDisplay_Form::SelectedToFront() {
    designer_->BringSelectionToFront();
}

void TLCDDisplay_Form::Invalidate() {
    // Does nothing until the view exists.
    if (view_ != nullptr)
        view_->viewport()->update();
}

void TLCDDisplay_Form::SetCursor(Cursor cursor) {
    view_->viewport()->setCursor(ShapeOf(cursor));
}

// The panel number is ignored because there is only one buffer. It is resized and zeroed only when
// the edited record's transfer size differs; otherwise its contents stay.
TrBuffer TLCDDisplay_Form::GetEditPanBuff(int /*panel*/) {
    if (TDBRecordObj* copy = EditValidator().EditedCopy()) {
        if (editBuffer_.size() != copy->GetTrBuffSize())
            editBuffer_.assign(copy->GetTrBuffSize(), 0);
    }
    return editBuffer_;
}

bool TLCDDisplay_Form::StoreScreenRecord() {
    TDBRecordObj* copy = EditValidator().EditedCopy();
    if (copy == nullptr)
        return false;
    // The panel carries what the record holds now, so that applying it changes nothing back.
    const TrBuffer panel = GetEditPanBuff(0);
    copy->FreeTrBuffRec(panel.data());
    copy->PutDataToTrBuff(panel.data());
    // The objects database comes with the first store that needs it.
    const ScreenRecordView view(copy->RecData);
    // EnsureSubDataBase may give a new link, which is written back into the record before the
    // action is applied.
    std::int16_t link = view.ObjectsLink();
    if (copy->GetDBTidDataBase(kDBScreenObjects) == nullptr) {
        EditValidator().EnsureSubDataBase(kDBScreenObjects, link);
        view.SetObjectsLink(link);
    }
    return ApplyAction();
}

void TLCDDisplay_Form::OpenObjectWindow(TDBRecordObj& record) {
    TDBRecordObj* screen = EditValidator().EditedCopy();
    TDataBase* objects = screen != nullptr ? screen->GetDBTidDataBase(kDBScreenObjects) : nullptr;
    // Without an objects database, the object window is not opened.
    if (objects != nullptr)
        OpenUDBForm(record.EditFormName(), objects, &record, -1, 0, -1);
}

bool TLCDDisplay_Form::EditObjectProperties(TLCDObject& object) {
    return EditInPropertyDialog(object, designer_->ScrollPosition());
}

bool TLCDDisplay_Form::RunRecordDialog(const char* recordType, std::vector<std::uint8_t>& record) {
    return EditDialogRecord(recordType, record);
}

void TLCDDisplay_Form::CloseWindow() {
    // Marks that CanCloseMore need not store the objects before the window closes.
    closingStored_ = true;
    close();
}

void TLCDDisplay_Form::ScrollTo(int h, int v) {
    // setValue goes through scrollContentsBy, which passes the new values to the designer.
    view_->horizontalScrollBar()->setValue(h);
    view_->verticalScrollBar()->setValue(v);
}

void TLCDDisplay_Form::ReportPosition(int lcdX, int lcdY) {
    if (StatusPort* status = MainStatusBar())
        status->ShowCursorPosition(lcdX, lcdY);
}

void TLCDDisplay_Form::ReportSelection(const TLCDObject* object, const LcdCoords& s) {
    StatusPort* status = MainStatusBar();
    // A window behind the active one reports when it comes forward.
    if (status == nullptr || (mdiArea() != nullptr && mdiArea()->currentSubWindow() != this))
        return;
    // With nothing selected, the object info is cleared. Otherwise the status bar shows the
    // selection's corners and, when an object is given, its kind name followed by notes on the
    // selection's marks.
    if (designer_->SelectedCount() == 0)
        status->ClearObjectInfo();
    else
        status->ShowObjectInfo(
            s.x1, s.y1, s.x2, s.y2,
            (object != nullptr ? std::string(object->KindName()) : std::string()) +
                MarkNotes(SelectionMarks(designer_->Scene())));
}

void TLCDDisplay_Form::ShowHint(const std::string& text) {
    if (StatusPort* status = MainStatusBar())
        status->ShowHint(text);
}

void TLCDDisplay_Form::ReportLayers(std::uint32_t /*layers*/, std::uint8_t /*flags*/) {
    // The main window reads the layers when the window becomes active.
}

void RegisterScreenWindow() {
    // The form class is registered only once; the property dialogs do their own check for names
    // already registered.
    if (FindUDBFormClass(kFormName) == nullptr)
        RegisterUDBFormClass<TLCDDisplay_Form>(kFormName);
    RegisterPropertyDialogs();
}

} // namespace panolcd
