/*
 * Builds, once, a table indexed by object kind that holds, for each kind, a factory for its object
 * class, its colours, an optional property-dialog record and two flags saying whether it has a
 * text dialog or its own window. TraitsOf is the only reader of the table. CreateObjectOfKind,
 * LookOfKind and ObjectDialogOf each return one field of the entry TraitsOf picks. Kinds that are
 * never assigned below get the plain entry.
 */
#include "designer/objectkinds.h"

#include "designer/commandobjects.h"
#include "designer/graphicobjects.h"
#include "designer/textobjects.h"

#include <array>

namespace panolcd {
namespace {

// One instantiation per object class, so each table entry stores a plain function pointer that
// takes the zoom.
template <class T> std::unique_ptr<TLCDObject> Make(int zoom) {
    return std::make_unique<T>(zoom);
}

// The pen is always 1 pixel wide. The arguments are reordered to match Brush's field order (clear
// first, then colour).
constexpr ObjectLook Look(Colour brush, bool clear, Colour pen) {
    return ObjectLook{Brush{clear, brush}, Pen{pen, 1}};
}

// With a clear brush nothing is filled, so shapes show only their black outline.
constexpr ObjectLook kShape = Look(Colour::Red, true, Colour::Black);
constexpr ObjectLook kText = Look(Colour::Yellow, true, Colour::Black);
constexpr ObjectLook kFilled = Look(Colour::Yellow, false, Colour::Black);
constexpr ObjectLook kConstruct = Look(Colour::Silver, false, Colour::Black);
constexpr ObjectLook kGraph = Look(Colour::Yellow, true, Colour::Green);

// For kinds edited in a property dialog: the record type name and size go into the
// ObjectDialogDef, and ownWindow stays false.
ObjectKindTraits Dialog(std::unique_ptr<TLCDObject> (*create)(int), ObjectLook look,
                        const char* recordType, std::size_t size, bool text = false) {
    return {create, look, ObjectDialogDef{recordType, size}, text, false};
}

// For program constructs: no dialog, no text layout, and ownWindow set.
ObjectKindTraits OwnWindow(std::unique_ptr<TLCDObject> (*create)(int), ObjectLook look) {
    return {create, look, std::nullopt, false, true};
}

// The table has kObjCaseBmp + 1 entries, so every kind constant assigned below must be at most
// kObjCaseBmp.
std::array<ObjectKindTraits, kObjCaseBmp + 1> MakeTable() {
    const ObjectKindTraits plain{&Make<TLCDObject>, Look(Colour::Yellow, false, Colour::DarkGreen),
                                 std::nullopt, false, false};
    std::array<ObjectKindTraits, kObjCaseBmp + 1> table;
    // Filling first gives every index that is not assigned below, index 0 included unless some
    // kind uses it, a plain object with a filled yellow brush and a dark-green pen.
    table.fill(plain);
    // The multi-selection frame draws only a blue outline: its brush is clear.
    table[kObjMultiSelFrame] = {&Make<TLCDObject>, Look(Colour::Blue, true, Colour::Blue),
                                std::nullopt, false, false};
    table[kObjPoint] = Dialog(&Make<TLCDVectGrObj>, kShape, "TLCDObjPointPropDlgRec", 297);
    table[kObjLine] = Dialog(&Make<TLCDVectGrObj>, kShape, "TLCDObjLinePropDlgRec", 375);
    table[kObjRectangle] = Dialog(&Make<TLCDVectGrObj>, kShape, "TLCDObjRectPropDlgRec", 375);
    // Uses the same dialog record as the plain rectangle; only the look differs, with a filled
    // black brush.
    table[kObjFilledRect] = Dialog(&Make<TLCDVectGrObj>, Look(Colour::Black, false, Colour::Black),
                                   "TLCDObjRectPropDlgRec", 375);
    table[kObjCircle] = Dialog(&Make<TLCDVectGrObj>, kShape, "TLCDObjCirclePropDlgRec", 318);
    table[kObjText] = Dialog(&Make<TLCDTextObj>, kText, "TLCDObjTextPropDlgRec", 298, true);
    table[kObjPrintLine] =
        Dialog(&Make<TLCDPrintLineObj>, kText, "TLCDObjPrintLinePropDlgRec", 298, true);
    table[kObjEdit] = Dialog(&Make<TLCDEditObj>, Look(Colour::Green, false, Colour::Black),
                             "TLCDObjEditPropDlgRec", 298, true);
    table[kObjEditP] = Dialog(&Make<TLCDEditPObj>, Look(Colour::Cyan, false, Colour::Black),
                              "TLCDObjEditPPropDlgRec", 298, true);
    table[kObjEnum] = OwnWindow(&Make<TLCDEnumObj>, kFilled);
    table[kObjCmdCase] = OwnWindow(&Make<TLCDCaseObj>, kConstruct);
    table[kObjCmdOnKey] = OwnWindow(&Make<TLCDOnKeyObj>, kConstruct);
    table[kObjCmdWait] = OwnWindow(&Make<TLCDCmdWaitObj>, kConstruct);
    table[kObjEditEnter] = OwnWindow(&Make<TLCDEditEnterObj>, kConstruct);
    table[kObjGraph] = Dialog(&Make<TLCDGraphObj>, kGraph, "TLCDGraphObjPropDlgRec", 340);
    // Graph, XY graph and bar share one object class and one look; they differ only in their
    // dialog record and its size.
    table[kObjGraphXY] = Dialog(&Make<TLCDGraphObj>, kGraph, "TLCDGraphXYObjPropDlgRec", 340);
    table[kObjBar] = Dialog(&Make<TLCDGraphObj>, kGraph, "TLCDBarObjPropDlgRec", 376);
    table[kObjCaseBmp] = Dialog(&Make<TLCDCaseBmpObj>, kFilled, "TLCDCaseBmpObjPropDlgRec", 256);
    return table;
}

} // namespace

const ObjectKindTraits& TraitsOf(std::uint8_t kind) {
    // Built on the first call; a function-local static is initialised once, even when threads race
    // to it.
    static const std::array<ObjectKindTraits, kObjCaseBmp + 1> table = MakeTable();
    // An out-of-range kind reads entry 0. For example, kind 250 with a smaller table returns
    // table[0].
    return table[kind < table.size() ? kind : 0];
}

std::unique_ptr<TLCDObject> CreateObjectOfKind(std::uint8_t kind, int zoom) {
    // Never a null pointer: the fill and every assignment above give a factory.
    return TraitsOf(kind).create(zoom);
}

ObjectLook LookOfKind(std::uint8_t kind) {
    return TraitsOf(kind).look;
}

std::optional<ObjectDialogDef> ObjectDialogOf(std::uint8_t kind) {
    return TraitsOf(kind).dialog;
}

} // namespace panolcd
