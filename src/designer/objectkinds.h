#pragma once
// What the designer does with each kind of screen object, in one table: the class that shows
// it, its colours, the property dialog it is edited in (or its own database window), and
// whether its dialog is a text dialog.

#include "designer/lcdobject.h"
#include "designer/objectdialogs.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace panolcd {

struct ObjectKindTraits {
    std::unique_ptr<TLCDObject> (*create)(int zoom);
    ObjectLook look;
    // None for the kinds edited in their own window.
    std::optional<ObjectDialogDef> dialog;
    // Font, position, symbols and text: the text dialogs' layout.
    bool textDialog = false;
    // A program construct edited in the database window of its record.
    bool ownWindow = false;
};

// The traits of a kind; a plain object of the default look for kinds never created.
const ObjectKindTraits& TraitsOf(std::uint8_t kind);

std::unique_ptr<TLCDObject> CreateObjectOfKind(std::uint8_t kind, int zoom);
ObjectLook LookOfKind(std::uint8_t kind);

} // namespace panolcd
