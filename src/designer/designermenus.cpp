/*
 * Maps each popup menu to its fixed list of command and caption pairs. Only the background menu
 * varies, depending on whether the bitmap layer is shown.
 */
#include "designer/designermenus.h"

namespace panolcd {

std::vector<MenuItem> MenuItems(PopupMenu menu, bool bitmapLayerShown) {
    switch (menu) {
    case PopupMenu::Object:
        return {{MenuCommand::Properties, "Parametry"}, {MenuCommand::AlignOne, "Zarovnání"},
                {MenuCommand::SendBack, "Do pozadí"},   {MenuCommand::BringFront, "Do popředí"},
                {MenuCommand::Lock, "Uzamknutí"},       {MenuCommand::Delete, "Zrušit"}};
    case PopupMenu::LockedObject:
    // A locked object and the explicit unlock menu offer the same single item.
    case PopupMenu::Unlock:
        return {{MenuCommand::Unlock, "Odemknutí"}};
    case PopupMenu::MultiSelection:
        return {{MenuCommand::Align, "Zarovnání"},    {MenuCommand::Sizes, "Rozměry"},
                {MenuCommand::SendBack, "Do pozadí"}, {MenuCommand::BringFront, "Do popředí"},
                {MenuCommand::Lock, "Uzamknutí"},     {MenuCommand::Delete, "Zrušit"}};
    case PopupMenu::Background:
        if (bitmapLayerShown)
            return {{MenuCommand::ScreenParameters, "Parametry obrazovky"},
                    {MenuCommand::ClearBitmap, "Vymaž BMP"}};
        return {{MenuCommand::ScreenParameters, "Parametry obrazovky"}};
    }
    // Reached only for a value outside the enumerators, which gives an empty menu.
    return {};
}

} // namespace panolcd
