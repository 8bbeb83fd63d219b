#pragma once
// The popup menus of the screen design window: which menu a click asks for, its items in order
// and the command each item gives back to the designer.

#include <vector>

namespace panolcd {

enum class PopupMenu { Object, LockedObject, MultiSelection, Unlock, Background };

enum class MenuCommand {
    None,
    Properties,       // "Parametry"
    Delete,           // "Zrušit"
    Lock,             // "Uzamknutí"
    Unlock,           // "Odemknutí"
    SendBack,         // "Do pozadí"
    BringFront,       // "Do popředí"
    Align,            // "Zarovnání" of a selection
    AlignOne,         // "Zarovnání" of one object: centring on the LCD
    Sizes,            // "Rozměry"
    ScreenParameters, // "Parametry obrazovky"
    ClearBitmap,      // "Vymaž BMP"
};

struct MenuItem {
    MenuCommand command;
    const char* caption; // UTF-8
};

// The items of a menu, in order; "Vymaž BMP" only while the bitmap layer is shown.
std::vector<MenuItem> MenuItems(PopupMenu menu, bool bitmapLayerShown);

} // namespace panolcd
